// Toolbars, side panels, status lines and notice panels of the main window's frame.

#include "analysis/ui/dialog_settings_window.h"
#include "app/ui/controls.h"
#include "app/ui/flow_bar.h"
#include "app/ui/frame_icons.h"
#include "app/ui/globals.h"
#include "app/ui/link_label.h"
#include "app/ui/main_frame.h"
#include "app/ui/main_window.h"
#include "app/ui/sliding_panel.h"
#include "editor/ui/code_editor.h"
#include "generators/npc/ui/dialog_page.h"
#include "generators/npc/ui/npc_page.h"
#include "generators/npc/ui/section_note_window.h"
#include "generators/npc/ui/upper_note_window.h"
#include "generators/npc/ui/preview_pictures.h"
#include "generators/items/ui/animal_page.h"
#include "generators/items/ui/item_page.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

const QColor kDialogue(62, 112, 178);
const QColor kDiary(140, 105, 55);
const QColor kNpc(56, 130, 86);
const QColor kQuintrel(128, 78, 140);
const QColor kCheck(160, 72, 62);
const QColor kTool(78, 92, 112);
const QColor kGame(150, 110, 40);

// Start width of Panel3 in pixels, and the floor of TDialogPanelFit::fit: wider tab captions or
// page contents can raise the width, but fit never sets it below this value.
constexpr int kDialogPanelWidth = 259;

// Set once on the whole form in buildToolbars, so it reaches every child built later. Its rules
// select by objectName (#Panel42, #Label6, #PageControl1, #Panel53Content and so on) and by the
// boolean properties set in this file (panelHeader, panelTitle, closeButton, slideHandle,
// smallButton, navButton, pageButton, flowSeparator). Renaming a control or dropping its property
// quietly loses its look. The sizes in the Panel53Content rules, 17 pixels per button and 28 for
// BitBtn28, are what let the ten bookmark buttons fit whole.
const char* kFrameStyle = R"(
QToolBar { background: #2b2d31; border: none; border-bottom: 1px solid #1e1f22; spacing: 1px; padding: 2px 4px; }
QToolBar QToolButton { padding: 2px; border-radius: 4px; }
QToolBar QToolButton:hover, QWidget#Panel42 QToolButton:hover { background: #3d4046; }
QToolBar::separator { background: #3a3d42; width: 1px; margin: 4px 5px; }
QFrame[flowSeparator="true"] { background: #3a3d42; margin: 4px 5px; }
QWidget[panelHeader="true"] { background: #25272b; border-bottom: 1px solid #1a1b1e; }
QLabel[panelTitle="true"] { color: #aeb3bb; font-weight: bold; }
QToolButton[closeButton="true"] { border-radius: 3px; padding: 1px; }
QToolButton[closeButton="true"]:hover { background: #a03a32; }
QToolButton[slideHandle="true"] { background: #34373c; border: none; border-radius: 2px; color: #9aa0a8;
                                  font-weight: bold; padding: 0; }
QToolButton[slideHandle="true"]:hover { background: #3d7ed6; color: white; }
QWidget#Panel3, QWidget#Panel9, QWidget#Panel31 { background: #232427; }
QWidget#Panel42 { background: #2b2d31; border-left: 1px solid #1e1f22; }
QWidget#Panel2, QWidget#Panel4 { background: #1f2023; border-top: 1px solid #34363b; }
QWidget#Panel2 QLabel, QWidget#Panel4 QLabel { color: #b8bcc4; padding: 0 6px; }
QLabel#Label6 { color: #e0b050; font-weight: bold; }
QWidget#Panel8 { background: #6b2e18; }
QWidget#Panel6 { background: #1e1f22; border-bottom: 1px solid #34363b; }
QWidget#Panel6 QLabel { color: #8a8f98; font-size: 15px; padding: 18px; }
QWidget#Panel8 QLabel { color: white; font-weight: bold; }
QWidget#Panel36 { background: #232427; border-top: 1px solid #34363b; }
QWidget#Panel11 { background: #1f2023; border-top: 1px solid #34363b; }
QTreeWidget { background: #1e1f22; border: none; }
QTabWidget#PageControl1::pane { border: none; }
QTabWidget#PageControl1 QTabBar::tab { background: #2b2d31; color: #a9adb5; padding: 5px 10px; border: none;
                                       border-right: 1px solid #1e1f22; }
QTabWidget#PageControl1 QTabBar::tab:selected { background: #1e1f22; color: #ffffff; border-top: 2px solid #3d7ed6; }
QTabWidget#PageControl1 QTabBar::tab:hover:!selected { background: #34373c; }
QTabWidget#ExtendedNotebook2::pane { border: none; border-top: 1px solid #34363b; }
QPushButton[navButton="true"] { min-width: 22px; max-width: 28px; padding: 2px 3px; }
QPushButton[smallButton="true"] { padding: 1px 4px; min-width: 18px; }
QPushButton[pageButton="true"] { padding: 1px 4px; }
QWidget#Panel53Content QPushButton { padding: 1px 0; min-width: 17px; max-width: 17px; }
QWidget#Panel53Content QPushButton#BitBtn28 { min-width: 28px; max-width: 28px; }
)";

// Builds a status-line label with its name and tooltip and no parent layout. A positive minWidth
// reserves that many pixels even while the text is shorter. Zero or a negative value leaves the
// label's own minimum.
QLabel* statusLabel(QWidget* parent, const QString& name, const QString& tip, int minWidth = 0) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setToolTip(tip);
    if (minWidth > 0)
        l->setMinimumWidth(minWidth);
    return l;
}

// Tags the button with the smallButton property for the style sheet. NoFocus means a click leaves
// keyboard focus where it was, for example in the editor.
QPushButton* smallButton(QWidget* parent, const QString& name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setProperty("smallButton", true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Keeps the Dialog Panel 259 pixels wide, or wider where the captions of a language need
// it, so that no control of its pages and no tab caption is cut: the pages scroll up and
// down, never across.
class TDialogPanelFit : public QObject {
public:
    // The QObject parent is the panel, so the fitter is deleted with Panel3 and needs no other
    // owner. Only scroll areas that already exist at this point get the filter. A page added later
    // does not start a refit through its own layout requests, though fit still measures it.
    TDialogPanelFit(QWidget* panel, QTabWidget* pages) : QObject(panel), panel_(panel), pages_(pages)
    {
        // A content widget receives LayoutRequest when its layout is invalidated, for example when
        // its size hint changes. Those events reach eventFilter below.
        for (QScrollArea* area : pages->findChildren<QScrollArea*>())
            if (area->widget())
                area->widget()->installEventFilter(this);
        // New tab captions ask the tab widget for a new layout; a language change reaches the
        // panel while its pages may be hidden.
        pages->installEventFilter(this);
        // Only events on panel_ can set refresh_. A LanguageChange on any other watched object is
        // ignored unless it is also a layout request.
        panel->installEventFilter(this);
        // First fit at construction, from sizes measured before anything is shown. Later layout
        // requests correct it once the widgets are really laid out.
        fit();
    }

protected:
    // Never swallows an event: it returns the base result, so the watched widgets still run their
    // own layout and language handling.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A page's contents or the tabs changed their size (new captions): fit once the
        // layouts settled.
        const bool language = event->type() == QEvent::LanguageChange && watched == panel_;
        // refresh_ is sticky. A language change stays remembered until the next fit runs, even if
        // several layout requests arrive before then.
        refresh_ = refresh_ || language;
        const bool changed = event->type() == QEvent::LayoutRequest || language;
        // pending_ merges bursts. Many layout requests in one pass of the event loop, as when
        // every page lays out again for new captions, queue only one fit. The zero-delay timer
        // runs it later from the event loop. Because `this` is the timer's context, the call is
        // dropped if the fitter is destroyed first.
        if (changed && !pending_) {
            pending_ = true;
            QTimer::singleShot(0, this, [this] {
                pending_ = false;
                fit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Takes the largest of four widths and makes it the panel's fixed width: 259, the full tab bar
    // plus the layout margins, and for each page its minimum content width plus scroll bar, frame
    // and the room around the visible area. Example: the panel is 259 wide and the visible area
    // 259, so around is 0. A tab bar hint of 230 leaves 259. A content minimum of 250 plus a 14
    // scroll bar plus a frame of 2×1 gives 266, so the panel becomes 266. If the content later
    // needs less, it shrinks back, never below 259.
    void fit()
    {
        // Looked up again on every fit, so scroll areas created after the constructor are measured
        // too, even though they are not watched.
        const QList<QScrollArea*> areas = pages_->findChildren<QScrollArea*>();
        // New captions: the pages not in view are laid out for them too, so that what they
        // need is measured and not what they needed before (a hidden page keeps the sizes
        // of its rows from its last layout), at the first start as after a switch.
        if (std::exchange(refresh_, false))
            for (QScrollArea* area : areas)
                if (area->widget())
                    RefitLayouts(area->widget());
        // What lies between a page's scroll area and the panel's edges, measured on the page
        // in view.
        int around = 0;
        // If several areas were visible, the last one found would set around. If none is visible,
        // for example while the panel is hidden, around stays 0 and the result can be narrower
        // than when shown.
        for (QScrollArea* area : areas)
            if (area->isVisible())
                around = std::max(0, panel_->width() - area->width());
        // The tabs with their whole captions, and the panel's margins beside them.
        const QMargins margins = panel_->layout() ? panel_->layout()->contentsMargins() : QMargins();
        // The tab bar cannot scroll (buildPanels turns scroll buttons off), so its whole size hint
        // must fit inside the panel.
        int needed = std::max(kDialogPanelWidth, pages_->tabBar()->sizeHint().width() + margins.left() + margins.right());
        for (QScrollArea* area : areas) {
            // The contents (with their style applied, even on a page not shown yet), the scroll
            // bar beside them and the frame.
            QWidget* content = area->widget();
            // Polishing first applies the style sheet's paddings and fonts, so minimumSizeHint is
            // right even for a page that has never been shown.
            if (content)
                content->ensurePolished();
            // A scroll area without a content widget adds nothing to the width.
            if (content)
                needed = std::max(needed, content->minimumSizeHint().width() +
                                              area->verticalScrollBar()->sizeHint().width() +
                                              2 * area->frameWidth() + around);
        }
        // Sets the width only when it changes, so a fit that finds the same width does not resize
        // the panel again.
        if (panel_->width() != needed)
            panel_->setFixedWidth(needed);
    }

    // The widget whose fixed width fit sets. Its own layout margins are added beside the tab bar.
    QWidget* panel_;
    // The generator notebook. fit searches it for scroll areas and measures its tab bar.
    QTabWidget* pages_;
    // True from the moment a fit is queued until that fit starts. It stops a second fit from being
    // queued.
    bool pending_ = false;
    bool refresh_ = false;  // the captions changed since the pages were last laid out
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Toolbars

void TMainFrame::buildToolbars() {
    // f is copied into the click lambdas below. The buttons are children of the form's toolbars,
    // so the form outlives every lambda that captures f.
    TForm1* f = form_;
    // Set before any child exists, so every toolbar, panel and label built later is styled by
    // kFrameStyle.
    form_->setStyleSheet(QString::fromLatin1(kFrameStyle));

    // First toolbar row. The break after it puts ToolBar2 on a row of its own below.
    ToolBar1 = new QToolBar(QStringLiteral("Main Toolbar"), form_);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    // Neither toolbar can be dragged or floated. Their toggle actions are hidden, so showing and
    // hiding goes through the frame's View items and buttons, not the window's own toolbar list.
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(20, 20));
    ToolBar1->toggleViewAction()->setVisible(false);
    form_->addToolBar(Qt::TopToolBarArea, ToolBar1);
    // Without this break both toolbars would share one row in the top area.
    form_->addToolBarBreak(Qt::TopToolBarArea);
    ToolBar2 = new QToolBar(QStringLiteral("Dialog Toolbar"), form_);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setMovable(false);
    ToolBar2->setFloatable(false);
    ToolBar2->setIconSize(QSize(20, 20));
    ToolBar2->toggleViewAction()->setVisible(false);
    form_->addToolBar(Qt::TopToolBarArea, ToolBar2);
    // Together with the hidden toggle actions, a right-click on the toolbar area opens no list of
    // toolbars.
    form_->setContextMenuPolicy(Qt::NoContextMenu);

    // Main toolbar: file, edit, view, help. Like the dialogue toolbar below, its controls wrap
    // onto a second row rather than hide behind an overflow arrow in a narrow window; the
    // language bar keeps to the right end.
    QToolBar* t = ToolBar1;
    // Added before any button. The icon-size pass at the end of this block looks among mainFlow's
    // children, so the toolbar's buttons end up inside this flow.
    auto* mainFlow = new TFlowBar(QStringLiteral("ToolBar1Flow"), t);
    t->addWidget(mainFlow);
    // Each lambda just calls the form's named handler, so the toolbar button and the matching menu
    // item run the same code.
    toolButton(t, QStringLiteral("ToolButton2"), QStringLiteral("New"), FrameIcon(QStringLiteral("new")),
               [f] { f->Button3Click(); });
    toolButton(t, QStringLiteral("ToolButton3"), QStringLiteral("Open"), FrameIcon(QStringLiteral("open")));
    toolButton(t, QStringLiteral("ToolButton4"), QStringLiteral("Save"), FrameIcon(QStringLiteral("save")));
    toolButton(t, QStringLiteral("ToolButton5"), QStringLiteral("Save As"), FrameIcon(QStringLiteral("saveas")));
    toolButton(t, QStringLiteral("ToolButton6"), QStringLiteral("Save All"), FrameIcon(QStringLiteral("saveall")));
    toolButton(t, QStringLiteral("ToolButton7"), QStringLiteral("Close"), FrameIcon(QStringLiteral("close")),
               [f] { f->MenuItem24Click(); });
    toolButton(t, QStringLiteral("ToolButton1"), QStringLiteral("Close All"), FrameIcon(QStringLiteral("closeall")),
               [f] { f->MenuItem25Click(); });
    AddToolBarSeparator(t);
    toolButton(t, QStringLiteral("ToolButton20"), QStringLiteral("Undo"), FrameIcon(QStringLiteral("undo")),
               [f] { f->MenuItem6Click(); });
    toolButton(t, QStringLiteral("ToolButton10"), QStringLiteral("Redo"), FrameIcon(QStringLiteral("redo")),
               [f] { f->MenuItem7Click(); });
    toolButton(t, QStringLiteral("ToolButton12"), QStringLiteral("Cut"), FrameIcon(QStringLiteral("cut")),
               [f] { f->MenuItem1Click(); });
    toolButton(t, QStringLiteral("ToolButton13"), QStringLiteral("Copy"), FrameIcon(QStringLiteral("copy")),
               [f] { f->MenuItem2Click(); });
    toolButton(t, QStringLiteral("ToolButton14"), QStringLiteral("Paste"), FrameIcon(QStringLiteral("paste")),
               [f] { f->MenuItem3Click(); });
    toolButton(t, QStringLiteral("ToolButton16"), QStringLiteral("Select All"), FrameIcon(QStringLiteral("selectall")),
               [f] { f->MenuItem5Click(); });
    AddToolBarSeparator(t);
    toolButton(t, QStringLiteral("ToolButton17"), QStringLiteral("Find"), FrameIcon(QStringLiteral("find")),
               [f] { f->MenuItem43Click(); });
    toolButton(t, QStringLiteral("ToolButton47"), QStringLiteral("Project Operations"),
               FrameIcon(QStringLiteral("project")), [f] { f->MenuItem123Click(); });
    toolButton(t, QStringLiteral("ToolButton46"), QStringLiteral("Text Ex-Importer"),
               FrameIcon(QStringLiteral("texts")), [f] { f->MenuItem120Click(); });
    AddToolBarSeparator(t);
    // The game: launch with a mod INI, its options, the game's VDFS tool and the NPC viewer
    // (gamefiles/ui/game_menus.h gives them their work).
    for (const auto& [name, text, hint] : {std::tuple{"SpeedButton10", "Gothic", "Gothic"},
                                          std::tuple{"SpeedButton11", "", "Game-start options"},
                                          std::tuple{"SpeedButton28", "VDFS", "GothicVDFS"},
                                          std::tuple{"SpeedButton9", "NPC", "NPC-View"}}) {
        // Built with an empty icon. Text-only style shows the entry's text (Gothic, VDFS, NPC)
        // instead.
        QToolButton* b = toolButton(t, QLatin1String(name), QLatin1String(hint), QIcon(), {});
        b->setText(QLatin1String(text));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // The entry with no text becomes a 14-pixel arrow-only button beside the launch button,
        // which holds the game-start options.
        if (QLatin1String(name) == QLatin1String("SpeedButton11")) {
            b->setArrowType(Qt::DownArrow);
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
            b->setFixedWidth(14);
        }
    }
    AddToolBarSeparator(t);
    toolButton(t, QStringLiteral("ToolButton23"), QStringLiteral("Main Toolbar"), FrameIcon(QStringLiteral("toolbar")),
               [f] { f->MenuItem52Click(); });
    toolButton(t, QStringLiteral("ToolButton34"), QStringLiteral("Dialog Toolbar"),
               FrameIcon(QStringLiteral("toolbar2")), [f] { f->MenuItem65Click(); });
    toolButton(t, QStringLiteral("ToolButton21"), QStringLiteral("Dialog Panel"),
               FrameIcon(QStringLiteral("panel-left")), [f] { f->MenuItem49Click(); });
    toolButton(t, QStringLiteral("ToolButton45"), QStringLiteral("TreeView Panel"), FrameIcon(QStringLiteral("tree")),
               [f] { f->MenuItem131Click(); });
    toolButton(t, QStringLiteral("ToolButton63"), QStringLiteral("FolderView Panel"),
               FrameIcon(QStringLiteral("folders")), [f] { f->MenuItem186Click(); });
    toolButton(t, QStringLiteral("ToolButton65"), QStringLiteral("Right Toolbar"),
               FrameIcon(QStringLiteral("panel-right-narrow")), [f] { f->MenuItem298Click(); });
    toolButton(t, QStringLiteral("ToolButton24"), QStringLiteral("Lower Line"),
               FrameIcon(QStringLiteral("panel-bottom")), [f] { f->MenuItem51Click(); });
    toolButton(t, QStringLiteral("ToolButton25"), QStringLiteral("Lower Line 2"),
               FrameIcon(QStringLiteral("panel-bottom2")), [f] { f->MenuItem53Click(); });
    AddToolBarSeparator(t);
    toolButton(t, QStringLiteral("ToolButton64"), QStringLiteral("Editor Settings"),
               FrameIcon(QStringLiteral("editor-settings")), [f] { f->MenuItem294Click(); });
    toolButton(t, QStringLiteral("ToolButton62"), QStringLiteral("Advanced Settings"),
               FrameIcon(QStringLiteral("advanced")), [f] { f->MenuItem158Click(); });
    AddToolBarSeparator(t);
    toolButton(t, QStringLiteral("ToolButton29"), QStringLiteral("Help"), FrameIcon(QStringLiteral("help")),
               [f] { f->ToolButton29Click(); });
    toolButton(t, QStringLiteral("ToolButton9"), QStringLiteral("Contribute"), FrameIcon(QStringLiteral("contribute")),
               [f] { f->ToolButton9Click(); });
    toolButton(t, QStringLiteral("ToolButton30"), QStringLiteral("About"), FrameIcon(QStringLiteral("about")),
               [f] { f->MenuItem64Click(); });

    // Language bar: flags in the order English, German, Czech, Slovak, Polish, Russian (French hidden).
    Panel5 = new TSlidingPanel(QStringLiteral("Panel5"), QStringLiteral("SpeedButton27"), QStringLiteral("TimerLang"),
                               167, 4000, t);
    // Array order sets the flags' positions from left to right, and language picks the icon only.
    // That is why Polish (5) is listed before Russian (4), matching the order named above.
    const struct {
        const char* name;
        const char* hint;
        int language;
    } flags[] = {{"SpeedButton2", "English", 0},
                 {"SpeedButton3", "Deutsch", 1},
                 {"SpeedButton1", "\u010Ce\u0161tina", 2},
                 {"SpeedButton4", "Sloven\u010Dina", 3},
                 {"SpeedButton7", "Polski", 5},
                 {"SpeedButton6", "P\u0443\u0441\u0441\u043A\u0438\u0439", 4},
                 {"SpeedButton5", "Fran\u00E7ais", 6}};
    // Each flag is a plain QToolButton in the panel's content, named so that the language
    // switching can find it. Auto-raise draws no frame until hover.
    for (const auto& fl : flags) {
        auto* b = new QToolButton(Panel5->Content());
        b->setObjectName(QLatin1String(fl.name));
        b->setToolTip(QString::fromUtf8(fl.hint));
        b->setIcon(FlagIcon(fl.language));
        b->setIconSize(QSize(22, 15));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        Panel5->ContentLayout()->addWidget(b);
        // French (6) is still built and named, so lookups by name find it, but it starts hidden.
        if (fl.language == 6)
            b->setVisible(false);
    }
    // The stretch keeps the flags packed to the left inside the content.
    Panel5->ContentLayout()->addStretch();
    AddToToolBar(t, Panel5);
    // Marks the language bar as the flow's trailing widget, so it stays at the right end while the
    // other buttons wrap.
    mainFlow->Flow()->SetTrailing(Panel5);
    // In the flow the buttons no longer take the toolbar's icon size.
    for (QToolButton* b : mainFlow->findChildren<QToolButton*>())
        if (!Panel5->isAncestorOf(b))
            b->setIconSize(t->iconSize());

    // Dialogue toolbar: dialogue lines, notes, diary, NPCs, checks, catalogue, tab navigation.
    t = ToolBar2;
    // Its controls wrap onto a second row rather than hide behind an overflow arrow when the
    // window is narrow or the captions are long.
    auto* flow = new TFlowBar(QStringLiteral("ToolBar2Flow"), t);
    // As on the main toolbar, the flow is added before the buttons, so they are placed inside it.
    t->addWidget(flow);
    // The dialogue buttons run the Dialog page's handlers.
    const auto page = [this](void (TDialogPage::*handler)()) {
        return [this, handler] {
            if (DialogPage)
                (DialogPage->*handler)();
        };
    };
    toolButton(t, QStringLiteral("ToolButton36"), QStringLiteral("Dialog Start"),
               BadgeIcon(QStringLiteral("DS"), kDialogue), page(&TDialogPage::Button7Click));
    toolButton(t, QStringLiteral("ToolButton35"), QStringLiteral("Hero Talks"),
               BadgeIcon(QStringLiteral("H"), kDialogue), page(&TDialogPage::Button17Click));
    toolButton(t, QStringLiteral("ToolButton38"), QStringLiteral("NPC Talks"),
               BadgeIcon(QStringLiteral("N"), kDialogue), page(&TDialogPage::Button18Click));
    toolButton(t, QStringLiteral("ToolButton37"), QStringLiteral("Dialog End"),
               BadgeIcon(QStringLiteral("DE"), kDialogue), page(&TDialogPage::Button8Click));
    toolButton(t, QStringLiteral("ToolButton19"), QStringLiteral("Dialog Option End"),
               BadgeIcon(QStringLiteral("OE"), kDialogue), page(&TDialogPage::Button120Click));
    AddToolBarSeparator(t);
    // Upper Note, Note and Dialog Settings (below) go through the frame's Show methods, which show
    // their window only while a tab is open.
    toolButton(t, QStringLiteral("ToolButton31"), QStringLiteral("Upper Note"), BadgeIcon(QStringLiteral("UN"), kTool),
               [this] { ShowUpperNote(); });
    toolButton(t, QStringLiteral("ToolButton32"), QStringLiteral("Note"), BadgeIcon(QStringLiteral("No"), kTool),
               [this] { ShowSectionNote(); });
    toolButton(t, QStringLiteral("ToolButton33"), QStringLiteral("End Dialog"), BadgeIcon(QStringLiteral("ED"), kTool),
               page(&TDialogPage::Button6Click));
    AddToolBarSeparator(t);
    toolButton(t, QStringLiteral("ToolButton50"), QStringLiteral("Diary Start"),
               BadgeIcon(QStringLiteral("D+"), kDiary), page(&TDialogPage::Button9Click));
    toolButton(t, QStringLiteral("ToolButton51"), QStringLiteral("Diary Note"),
               BadgeIcon(QStringLiteral("Dn"), kDiary), page(&TDialogPage::Button45Click));
    toolButton(t, QStringLiteral("ToolButton52"), QStringLiteral("Diary End Good"),
               BadgeIcon(QStringLiteral("D\u2713"), kDiary), page(&TDialogPage::Button19Click));
    toolButton(t, QStringLiteral("ToolButton53"), QStringLiteral("Diary End Bad"),
               BadgeIcon(QStringLiteral("D\u2717"), kDiary), page(&TDialogPage::Button20Click));
    AddToolBarSeparator(t);
    // Same pattern as page(): NpcPage is checked when clicked, so the button stays harmless until
    // buildPanels has created the page.
    toolButton(t, QStringLiteral("ToolButton58"), QStringLiteral("Create NPC"), BadgeIcon(QStringLiteral("NPC"), kNpc),
               [this] {
                   if (NpcPage)
                       NpcPage->Button23Click();
               });
    // The same handler runs from the right toolbar's SpeedButton25 and from the NPC page's
    // moreNpcRequested signal.
    toolButton(t, QStringLiteral("ToolButton59"), QStringLiteral("More NPC"), BadgeIcon(QStringLiteral("NPCs"), kNpc),
               [f] { f->Button145Click(); });
    toolButton(t, QStringLiteral("ToolButton61"), QStringLiteral("Campsite"), BadgeIcon(QStringLiteral("Cmp"), kNpc),
               [f] { f->MenuItem149Click(); });
    AddToolBarSeparator(t);
    toolButton(t, QStringLiteral("ToolButton55"), QStringLiteral("Syntax Check"),
               BadgeIcon(QStringLiteral("SC"), kCheck));
    toolButton(t, QStringLiteral("ToolButton56"), QStringLiteral("Show / Hide"),
               BadgeIcon(QStringLiteral("S/H"), kCheck));
    // The spell checks beside the syntax check (the spell checking binds them by name).
    for (const auto& [name, text] : {std::pair{"BitBtnSpell", "Spell > Auto"}, std::pair{"BitBtnSpell1", "Spell Full > Set"},
                                     std::pair{"BitBtnSpell2", "Spell Full > Full"}}) {
        // Each is a plain text-only tool button with a name and tooltip; no handler is connected
        // here.
        auto* b = new QToolButton(t);
        b->setObjectName(QLatin1String(name));
        b->setText(QLatin1String(text));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(QStringLiteral("Only for testing! Not actual spell check! Don't click!!! Extremely dangerous!!!"));
        AddToToolBar(t, b);
    }
    AddToolBarSeparator(t);
    toolButton(t, QStringLiteral("ToolButton41"), QStringLiteral("Quintrel C->P"),
               BadgeIcon(QStringLiteral("C\u2192P"), kQuintrel));
    toolButton(t, QStringLiteral("ToolButton40"), QStringLiteral("Quintrel P->C"),
               BadgeIcon(QStringLiteral("P\u2192C"), kQuintrel));
    toolButton(t, QStringLiteral("ToolButton39"), QStringLiteral("Check Quintrel"),
               BadgeIcon(QStringLiteral("Q?"), kQuintrel));
    toolButton(t, QStringLiteral("ToolButton27"), QStringLiteral("Dialog Settings"),
               BadgeIcon(QStringLiteral("DS\u2699"), kTool), [this] { ShowDialogSettings(); });
    AddToolBarSeparator(t);

    // Catalogue sliding panel in the dialogue toolbar. Its handle SpeedButton29 and timer TimerCat
    // are named for lookups.
    Panel15 = new TSlidingPanel(QStringLiteral("Panel15"), QStringLiteral("SpeedButton29"), QStringLiteral("TimerCat"),
                                229, 10000, t);
    // Buttons are placed in list order, TEX, MOB, PFX, VOB, not in the order of their numbers.
    for (const auto& [name, text] : {std::pair{"BitBtn22", "TEX"}, std::pair{"BitBtn23", "MOB"},
                                     std::pair{"BitBtn24", "PFX"}, std::pair{"BitBtn21", "VOB"}})
        Panel15->ContentLayout()->addWidget(smallButton(Panel15->Content(), QLatin1String(name), QLatin1String(text)));
    Panel15->ContentLayout()->addStretch();
    AddToToolBar(t, Panel15);

    // The notice lies in a holder, so that its owner can show and hide it like any panel.
    auto* holder16 = new QWidget(t);
    // Zero margins, so the holder takes no room of its own beside the notice.
    auto* h16 = new QHBoxLayout(holder16);
    h16->setContentsMargins(0, 0, 0, 0);
    Panel16 = new QWidget(holder16);
    h16->addWidget(Panel16);
    Panel16->setObjectName(QStringLiteral("Panel16"));
    auto* p16 = new QHBoxLayout(Panel16);
    p16->setContentsMargins(6, 0, 6, 0);
    // The label's text and tooltip are set here. No click handler is connected in this file.
    auto* label22 = new QLabel(QStringLiteral("Update available"), Panel16);
    label22->setObjectName(QStringLiteral("Label22"));
    label22->setToolTip(QStringLiteral("Download Now"));
    label22->setCursor(Qt::PointingHandCursor);
    p16->addWidget(label22);
    AddToToolBar(t, holder16);
    Panel16->setVisible(false);

    // Tab navigation and quick search keep to the right end.
    auto* trailing = new QWidget(t);
    trailing->setObjectName(QStringLiteral("ToolBar2End"));
    auto* end = new QHBoxLayout(trailing);
    end->setContentsMargins(0, 0, 0, 0);
    end->setSpacing(0);

    // Tab navigation.
    Panel20 = new QWidget(trailing);
    Panel20->setObjectName(QStringLiteral("Panel20"));
    auto* nav = new QHBoxLayout(Panel20);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(2);
    // The lambda captures by reference and is used only while this function runs. Each button
    // connects straight to a TForm1 member with the form as context, so the connection ends when
    // the form is destroyed.
    auto navButton = [&](const QString& name, const QString& text, void (TForm1::*handler)()) {
        auto* b = new QPushButton(text, Panel20);
        b->setObjectName(name);
        b->setProperty("navButton", true);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, f, handler);
        nav->addWidget(b);
        return b;
    };
    navButton(QStringLiteral("Button152"), QStringLiteral("|<"), &TForm1::Button152Click);
    navButton(QStringLiteral("Button153"), QStringLiteral("<<"), &TForm1::Button153Click);
    navButton(QStringLiteral("Button155"), QStringLiteral("<"), &TForm1::Button155Click);
    // Kept as a member so its caption can be updated; it starts as "Tabs (0)". The minimum width
    // of 80 reserves room for longer counts.
    Button150 = new QPushButton(QStringLiteral("Tabs (0)"), Panel20);
    Button150->setObjectName(QStringLiteral("Button150"));
    Button150->setFocusPolicy(Qt::NoFocus);
    Button150->setMinimumWidth(80);
    connect(Button150, &QPushButton::clicked, f, &TForm1::Button150Click);
    nav->addWidget(Button150);
    navButton(QStringLiteral("Button156"), QStringLiteral(">"), &TForm1::Button156Click);
    navButton(QStringLiteral("Button154"), QStringLiteral(">>"), &TForm1::Button154Click);
    navButton(QStringLiteral("Button151"), QStringLiteral(">|"), &TForm1::Button151Click);
    end->addWidget(Panel20);

    // Quick search: the box's text in the active tab, with the Search and Replace window's options.
    auto* quick = new QWidget(trailing);
    quick->setObjectName(QStringLiteral("QuickSearch"));
    auto* q = new QHBoxLayout(quick);
    q->setContentsMargins(6, 0, 2, 0);
    q->setSpacing(2);
    // Fixed at 150 pixels. The built-in clear button empties the box with one click.
    LabeledEdit11 = new QLineEdit(quick);
    LabeledEdit11->setObjectName(QStringLiteral("LabeledEdit11"));
    LabeledEdit11->setFixedWidth(150);
    LabeledEdit11->setClearButtonEnabled(true);
    q->addWidget(LabeledEdit11);
    BitBtn25 = smallButton(quick, QStringLiteral("BitBtn25"), QStringLiteral("Find"));
    BitBtn25->setFocusPolicy(Qt::NoFocus);
    q->addWidget(BitBtn25);
    // Clicking Find and pressing Return in the box run the same handler, BitBtn25Click.
    connect(BitBtn25, &QPushButton::clicked, f, &TForm1::BitBtn25Click);
    connect(LabeledEdit11, &QLineEdit::returnPressed, f, &TForm1::BitBtn25Click);
    end->addWidget(quick);
    AddToToolBar(t, trailing);
    // Makes the navigation and search group the flow's trailing widget.
    flow->Flow()->SetTrailing(trailing);
}

// ---------------------------------------------------------------------------------------
// Windows of the Dialog page

void TMainFrame::ShowUpperNote() {
    // Form3 is a global window and may be null. ActiveTabIndex below 0 means no tab is open. In
    // either case nothing is shown and nothing is reported.
    if (Form3 && form_->ActiveTabIndex() >= 0)
        Form3->ShowModal();
}

void TMainFrame::ShowSectionNote() {
    // Same rule as ShowUpperNote, for Form4.
    if (Form4 && form_->ActiveTabIndex() >= 0)
        Form4->ShowModal();
}

void TMainFrame::ShowDialogSettings() {
    // Same rule for Form5. The toolbar button ToolButton27 and the Dialog page's
    // dialogSettingsRequested signal both end here.
    if (Form5 && form_->ActiveTabIndex() >= 0)
        Form5->ShowModal();
}

// ---------------------------------------------------------------------------------------
// Side panels, editor area, right toolbar

void TMainFrame::buildPanels() {
    TForm1* f = form_;
    // The central widget holds one vertical layout. The body row comes first, and buildStatusLines
    // later appends the two status lines below it.
    auto* central = new QWidget(form_);
    central->setObjectName(QStringLiteral("FrameCentral"));
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    // Stretch 1 gives the body every pixel of height the status lines leave free.
    outer->addLayout(body, 1);
    // Both side layouts start empty. placeSidePanels fills them, so until it runs Panel3, Panel9
    // and Panel31 are only children of central and lie in no layout.
    leftSide_ = new QHBoxLayout;
    leftSide_->setSpacing(0);
    rightSide_ = new QHBoxLayout;
    rightSide_->setSpacing(0);

    // Dialogue-generator panel.
    Panel3 = new QWidget(central);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    // WA_StyledBackground lets the style sheet's background for #Panel3 paint on a plain QWidget.
    Panel3->setAttribute(Qt::WA_StyledBackground, true);
    // Start width only; TDialogPanelFit may widen it for long captions or contents.
    Panel3->setFixedWidth(kDialogPanelWidth);
    auto* p3 = new QVBoxLayout(Panel3);
    p3->setContentsMargins(0, 0, 0, 0);
    p3->setSpacing(0);
    QToolButton* close22 = closeButton(QStringLiteral("SpeedButton22"), Panel3);
    connect(close22, &QToolButton::clicked, f, &TForm1::SpeedButton22Click);
    // MenuItem49 is read now. If buildMenus has not run yet it is still null, which is the same as
    // the default for follows.
    p3->addWidget(panelHeader(Panel3, QStringLiteral("Dialog Panel"), close22, MenuItem49));
    // The letter conversion of the active tab.
    auto* conversion = new QHBoxLayout;
    conversion->setContentsMargins(6, 4, 6, 2);
    conversion->setSpacing(4);
    // Stretch 1 each, so the two conversion buttons share the row's width equally.
    Button13 = smallButton(Panel3, QStringLiteral("Button13"), QStringLiteral("Quintrel C->P"));
    Button14 = smallButton(Panel3, QStringLiteral("Button14"), QStringLiteral("Quintrel P->C"));
    conversion->addWidget(Button13, 1);
    conversion->addWidget(Button14, 1);
    p3->addLayout(conversion);
    // The generator notebook: Dialog and NPC built in the loop, then Item and Animal.
    auto* generators = new QTabWidget(Panel3);
    generators->setObjectName(QStringLiteral("ExtendedNotebook2"));
    generators->setDocumentMode(true);
    // All four page tabs stay in view in every language: no scroll arrows that hide a tab.
    generators->setUsesScrollButtons(false);
    generators->setElideMode(Qt::ElideRight);
    for (const auto& [name, text] : {std::pair{"TabSheet5", "Dialog"}, std::pair{"TabSheet6", "NPC"}}) {
        auto* page = new QWidget(generators);
        page->setObjectName(QLatin1String(name));
        auto* pageLayout = new QVBoxLayout(page);
        generators->addTab(page, QLatin1String(text));
        // Pages are told apart by name. Dialog and NPC get zero margins so each page fills its
        // tab.
        if (page->objectName() == QLatin1String("TabSheet5")) {
            pageLayout->setContentsMargins(0, 0, 0, 0);
            DialogPage = new TDialogPage(page);
            pageLayout->addWidget(DialogPage);
        }
        if (page->objectName() == QLatin1String("TabSheet6")) {
            pageLayout->setContentsMargins(0, 0, 0, 0);
            NpcPage = new TNpcPage(page);
            pageLayout->addWidget(NpcPage);
        }
    }
    // Connected after the loop, once NpcPage exists. The NPC page's "more NPC" request runs the
    // same handler as ToolButton59 and SpeedButton25.
    connect(NpcPage, &TNpcPage::moreNpcRequested, f, &TForm1::Button145Click);
    generators->addTab(new TItemPage(generators), QStringLiteral("Item"));
    generators->addTab(new TAnimalPage(generators), QStringLiteral("Animal"));
    // The page's requests go through the frame's Show methods, so they follow the same open-tab
    // rule as the toolbar buttons.
    connect(DialogPage, &TDialogPage::upperNoteRequested, this, &TMainFrame::ShowUpperNote);
    connect(DialogPage, &TDialogPage::sectionNoteRequested, this, &TMainFrame::ShowSectionNote);
    connect(DialogPage, &TDialogPage::dialogSettingsRequested, this, &TMainFrame::ShowDialogSettings);
    p3->addWidget(generators, 1);
    // Built after all four tabs exist, so its constructor finds their scroll areas and watches
    // them. Panel3 is its parent and owns it.
    new TDialogPanelFit(Panel3, generators);
    // Scrolling a page over its pickers scrolls the page; a picker takes the wheel once it
    // was clicked or tabbed into.
    KeepWheelForFocusedPickers(Panel3);
    // Fixed 45-pixel strip at the bottom of Panel3 with three plain-text lines for the
    // letter-conversion status.
    Panel11 = new QWidget(Panel3);
    Panel11->setObjectName(QStringLiteral("Panel11"));
    Panel11->setAttribute(Qt::WA_StyledBackground, true);
    Panel11->setFixedHeight(45);
    auto* p11 = new QVBoxLayout(Panel11);
    p11->setContentsMargins(8, 4, 8, 4);
    p11->setSpacing(1);
    for (const char* name : {"Label3", "Label4", "Label5"}) {
        auto* l = new QLabel(Panel11);
        l->setObjectName(QLatin1String(name));
        l->setTextFormat(Qt::PlainText);
        p11->addWidget(l);
    }
    // Label5 starts hidden and disabled, already holding its text, until something shows it.
    if (auto* label5 = Panel11->findChild<QLabel*>(QStringLiteral("Label5"))) {
        label5->setText(QStringLiteral("Download newer"));
        label5->setEnabled(false);
        label5->hide();
    }
    p11->addStretch();
    p3->addWidget(Panel11);

    // Symbol tree.
    Panel9 = new QWidget(central);
    Panel9->setObjectName(QStringLiteral("Panel9"));
    Panel9->setAttribute(Qt::WA_StyledBackground, true);
    // Preset index 2 is only the start width. The View width items change it later through
    // PresetWidth.
    Panel9->setFixedWidth(PresetWidth(2));
    auto* p9 = new QVBoxLayout(Panel9);
    p9->setContentsMargins(0, 0, 0, 0);
    p9->setSpacing(0);
    QToolButton* close23 = closeButton(QStringLiteral("SpeedButton23"), Panel9);
    connect(close23, &QToolButton::clicked, f, &TForm1::SpeedButton23Click);
    p9->addWidget(panelHeader(Panel9, QStringLiteral("TreeView Panel"), close23, MenuItem131));
    TreeView1 = new QTreeWidget(Panel9);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    p9->addWidget(TreeView1, 1);

    // Folder view.
    Panel31 = new QWidget(central);
    Panel31->setObjectName(QStringLiteral("Panel31"));
    Panel31->setAttribute(Qt::WA_StyledBackground, true);
    // Same start width as the symbol tree.
    Panel31->setFixedWidth(PresetWidth(2));
    auto* p31 = new QVBoxLayout(Panel31);
    p31->setContentsMargins(0, 0, 0, 0);
    p31->setSpacing(0);
    QToolButton* close24 = closeButton(QStringLiteral("SpeedButton24"), Panel31);
    connect(close24, &QToolButton::clicked, f, &TForm1::SpeedButton24Click);
    p31->addWidget(panelHeader(Panel31, QStringLiteral("FolderView Panel"), close24, MenuItem186));
    // The create bar starts hidden. Its own close button SpeedButton20 calls the form's
    // SpeedButton20Click.
    Panel39 = new QWidget(Panel31);
    Panel39->setObjectName(QStringLiteral("Panel39"));
    auto* p39 = new QHBoxLayout(Panel39);
    p39->setContentsMargins(4, 2, 2, 2);
    QToolButton* close20 = closeButton(QStringLiteral("SpeedButton20"), Panel39);
    connect(close20, &QToolButton::clicked, f, &TForm1::SpeedButton20Click);
    p39->addWidget(close20);
    Panel39->setVisible(false);
    p31->addWidget(Panel39);
    // The tree, its buttons and the missing-folder notice are added by the folder view.

    // Editor area: new-version notice, tabs and the result panel below them.
    auto* panel1 = new QWidget(central);
    // Panel1 is the editor area: the new-version notice, the no-file notice and the splitter,
    // stacked from top to bottom.
    panel1->setObjectName(QStringLiteral("Panel1"));
    auto* p1 = new QVBoxLayout(panel1);
    p1->setContentsMargins(0, 0, 0, 0);
    p1->setSpacing(0);
    Panel8 = new QWidget(panel1);
    Panel8->setObjectName(QStringLiteral("Panel8"));
    Panel8->setAttribute(Qt::WA_StyledBackground, true);
    auto* p8 = new QHBoxLayout(Panel8);
    p8->setContentsMargins(10, 6, 10, 6);
    Label9 = new TLinkLabel(QStringLiteral("New version of Vyxtrelda available. Download here."), Panel8);
    Label9->setObjectName(QStringLiteral("Label9"));
    p8->addWidget(Label9, 1);
    // hide keeps the TLinkLabel type so its clicked signal can be connected. The Label10 member is
    // only a QLabel pointer.
    auto* hide = new TLinkLabel(QStringLiteral("Hide"), Panel8);
    Label10 = hide;
    Label10->setObjectName(QStringLiteral("Label10"));
    connect(hide, &TLinkLabel::clicked, f, &TForm1::Label10Click);
    p8->addWidget(Label10);
    // The new-version notice starts hidden.
    Panel8->setVisible(false);
    p1->addWidget(Panel8);

    Panel6 = new QWidget(panel1);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel6->setAttribute(Qt::WA_StyledBackground, true);
    auto* p6 = new QVBoxLayout(Panel6);
    auto* noFile = new QLabel(QStringLiteral("No file opened at the moment."), Panel6);
    noFile->setObjectName(QStringLiteral("Label97"));
    noFile->setAlignment(Qt::AlignCenter);
    p6->addWidget(noFile);
    // The no-file notice starts hidden.
    Panel6->setVisible(false);
    p1->addWidget(Panel6);

    // The enlarged preview of the generator pages' pictures lies over the editor area.
    Panel54 = new TEnlargedPreview(panel1);
    // A click on an NPC page picture runs the preview's Image8Click.
    connect(NpcPage, &TNpcPage::pictureClicked, Panel54, &TEnlargedPreview::Image8Click);

    EditorSplitter = new QSplitter(Qt::Vertical, panel1);
    EditorSplitter->setObjectName(QStringLiteral("EditorSplitter"));
    // Neither the tabs nor the result panel can be dragged down to zero height.
    EditorSplitter->setChildrenCollapsible(false);
    // PageControl1 must already exist on the form. Adding it moves it into the splitter as the
    // upper pane.
    EditorSplitter->addWidget(form_->PageControl1);
    Panel36 = new QWidget(EditorSplitter);
    Panel36->setObjectName(QStringLiteral("Panel36"));
    Panel36->setAttribute(Qt::WA_StyledBackground, true);
    auto* p36 = new QVBoxLayout(Panel36);
    p36->setContentsMargins(0, 0, 0, 0);
    p36->setSpacing(0);
    // Header bar of the result panel, styled as a panel header through its property. The stretch
    // pushes its buttons to the right.
    auto* resultBar = new QWidget(Panel36);
    resultBar->setProperty("panelHeader", true);
    resultBar->setAttribute(Qt::WA_StyledBackground, true);
    auto* rb = new QHBoxLayout(resultBar);
    rb->setContentsMargins(6, 2, 4, 2);
    rb->addStretch();
    rb->addWidget(smallButton(resultBar, QStringLiteral("Button308"), QStringLiteral("Re-Check")));
    Button309 = smallButton(resultBar, QStringLiteral("Button309"), QStringLiteral("Advanced"));
    // Advanced runs the same handler as the right toolbar's SpeedButton33.
    connect(Button309, &QPushButton::clicked, f, &TForm1::SpeedButton33Click);
    rb->addWidget(Button309);
    Button306 = smallButton(resultBar, QStringLiteral("Button306"), QStringLiteral("Close"));
    connect(Button306, &QPushButton::clicked, f, &TForm1::Button306Click);
    rb->addWidget(Button306);
    p36->addWidget(resultBar);
    auto* results = new TCodeEditor(Panel36);
    results->setObjectName(QStringLiteral("SynEdit1"));
    results->UseAsOutputPane();
    SynEdit1 = results;
    // Six pixels of left text margin, so the result lines don't touch the panel's edge.
    SynEdit1->SendScintilla(QsciScintillaBase::SCI_SETMARGINLEFT, 0, 6);
    p36->addWidget(SynEdit1, 1);
    EditorSplitter->addWidget(Panel36);
    // When the splitter resizes, extra height is shared 4:1. For example, 500 extra pixels give
    // 400 to the tabs and 100 to the results.
    EditorSplitter->setStretchFactor(0, 4);
    EditorSplitter->setStretchFactor(1, 1);
    // The result panel starts hidden; once shown, it gets its share of the height.
    Panel36->setVisible(false);
    p1->addWidget(EditorSplitter, 1);

    // Right toolbar: one button per tool window.
    Panel42 = new QWidget(central);
    Panel42->setObjectName(QStringLiteral("Panel42"));
    Panel42->setAttribute(Qt::WA_StyledBackground, true);
    // Fixed 26 pixels wide. Its icon-only buttons are centred in that column.
    Panel42->setFixedWidth(26);
    auto* p42 = new QVBoxLayout(Panel42);
    p42->setContentsMargins(0, 2, 0, 2);
    p42->setSpacing(2);
    QToolButton* close21 = closeButton(QStringLiteral("SpeedButton21"), Panel42);
    connect(close21, &QToolButton::clicked, f, &TForm1::SpeedButton21Click);
    // The close button sits at the top, centred, and calls SpeedButton21Click.
    p42->addWidget(close21, 0, Qt::AlignHCenter);
    sideButton(p42, QStringLiteral("SpeedButton14"), QStringLiteral("Syntax Check"),
               BadgeIcon(QStringLiteral("SC"), kCheck));
    sideButton(p42, QStringLiteral("SpeedButton33"), QStringLiteral("Advanced Syntax Check"),
               BadgeIcon(QStringLiteral("ASC"), kCheck), [f] { f->SpeedButton33Click(); });
    sideButton(p42, QStringLiteral("SpeedButton25"), QStringLiteral("More NPC"),
               BadgeIcon(QStringLiteral("NPCs"), kNpc), [f] { f->Button145Click(); });
    sideButton(p42, QStringLiteral("SpeedButton15"), QStringLiteral("Define Camp"),
               BadgeIcon(QStringLiteral("Cmp"), kNpc), [f] { f->MenuItem149Click(); });
    sideButton(p42, QStringLiteral("SpeedButton31"), QStringLiteral("NPC Appearance Updater"),
               BadgeIcon(QStringLiteral("App"), kNpc), [f] { f->MenuItem341Click(); });
    sideButton(p42, QStringLiteral("SpeedButton26"), QStringLiteral("Basic Scripts Creator"),
               BadgeIcon(QStringLiteral("BSC"), kNpc), [f] { f->MenuItem323Click(); });
    sideButton(p42, QStringLiteral("SpeedButton8"), QStringLiteral("Quintrel C->P"),
               BadgeIcon(QStringLiteral("C\u2192P"), kQuintrel));
    sideButton(p42, QStringLiteral("SpeedButton12"), QStringLiteral("Quintrel P->C"),
               BadgeIcon(QStringLiteral("P\u2192C"), kQuintrel));
    // The tooltip says OU Updater, but it runs the handler named SpeedButton8Click.
    sideButton(p42, QStringLiteral("SpeedButton16"), QStringLiteral("OU Updater"),
               BadgeIcon(QStringLiteral("OU"), kTool), [f] { f->SpeedButton8Click(); });
    sideButton(p42, QStringLiteral("SpeedButton17"), QStringLiteral("OU Im/Exporter"),
               BadgeIcon(QStringLiteral("OU\u21C4"), kTool), [f] { f->MenuItem232Click(); });
    sideButton(p42, QStringLiteral("SpeedButton18"), QStringLiteral("Export Texts For Speakers"),
               BadgeIcon(QStringLiteral("Spk"), kTool), [f] { f->MenuItem295Click(); });
    sideButton(p42, QStringLiteral("SpeedButton13"), QStringLiteral("All Text Im/Export Transfer"),
               BadgeIcon(QStringLiteral("Txt"), kTool), [f] { f->MenuItem120Click(); });
    sideButton(p42, QStringLiteral("SpeedButton19"), QStringLiteral("INI Creator"),
               BadgeIcon(QStringLiteral("INI"), kGame), [f] { f->MenuItem297Click(); });
    sideButton(p42, QStringLiteral("SpeedButton30"), QStringLiteral("ZEN Files Updater"),
               BadgeIcon(QStringLiteral("ZU"), kGame), [f] { f->MenuItem340Click(); });
    sideButton(p42, QStringLiteral("SpeedButton32"), QStringLiteral("ZEN Repairer"),
               BadgeIcon(QStringLiteral("ZR"), kGame), [f] { f->MenuItem342Click(); });
    sideButton(p42, QStringLiteral("SpeedButton35"), QStringLiteral("Textures Converter"),
               BadgeIcon(QStringLiteral("TEX"), kGame), [f] { f->MenuItem352Click(); });
    sideButton(p42, QStringLiteral("SpeedButton36"), QStringLiteral("VDFS Reader"),
               BadgeIcon(QStringLiteral("VDF"), kGame), [f] { f->MenuItem409Click(); });
    // The stretch pushes the badges below it to the bottom of the column.
    p42->addStretch();
    Panel50 = new QWidget(Panel42);
    Panel50->setObjectName(QStringLiteral("Panel50"));
    auto* p50 = new QVBoxLayout(Panel50);
    p50->setContentsMargins(0, 0, 0, 0);
    // The RC and UP badges start hidden.
    for (const auto& [name, text] : {std::pair{"Label67", "RC"}, std::pair{"Label71", "UP"}}) {
        auto* l = new QLabel(QLatin1String(text), Panel50);
        l->setObjectName(QLatin1String(name));
        l->setAlignment(Qt::AlignCenter);
        l->setVisible(false);
        p50->addWidget(l);
    }
    p42->addWidget(Panel50);

    // From left to right: left panels, editor (stretch 1, taking all free width), right panels,
    // right toolbar. So a panel placed on the right lies between the editor and Panel42.
    body->addLayout(leftSide_);
    body->addWidget(panel1, 1);
    body->addLayout(rightSide_);
    body->addWidget(Panel42);
    // The form owns the central widget from here on.
    form_->setCentralWidget(central);
}

// ---------------------------------------------------------------------------------------
// Status lines

void TMainFrame::buildStatusLines() {
    TForm1* f = form_;
    // Relies on buildPanels: the central widget must exist and its layout must be the QVBoxLayout
    // outer. The cast is not checked, so buildStatusLines has to run after buildPanels.
    auto* central = form_->centralWidget();
    auto* outer = static_cast<QVBoxLayout*>(central->layout());

    Panel2 = new QWidget(central);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setAttribute(Qt::WA_StyledBackground, true);
    auto* p2 = new QHBoxLayout(Panel2);
    p2->setContentsMargins(4, 2, 4, 2);
    p2->setSpacing(0);
    // Line and column get tooltips and reserve 44 and 36 pixels. The next three labels reserve 70,
    // 64 and 80 pixels and have no tooltip.
    Label1 = statusLabel(Panel2, QStringLiteral("Label1"), QStringLiteral("Line"), 44);
    Label2 = statusLabel(Panel2, QStringLiteral("Label2"), QStringLiteral("Column"), 36);
    Label6 = statusLabel(Panel2, QStringLiteral("Label6"), QString(), 70);
    Label18 = statusLabel(Panel2, QStringLiteral("Label18"), QString(), 64);
    Label19 = statusLabel(Panel2, QStringLiteral("Label19"), QString(), 80);
    Label7 = statusLabel(Panel2, QStringLiteral("Label7"), QString());
    // Its text can be selected with the mouse, so the message can be copied.
    Label7->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (QLabel* l : {Label1, Label2, Label6, Label18, Label19})
        p2->addWidget(l);
    // Stretch 1 lets Label7 take the free width, which pushes the New button to the right end.
    p2->addWidget(Label7, 1);
    BitBtn2 = smallButton(Panel2, QStringLiteral("BitBtn2"), QStringLiteral("New"));
    BitBtn2->setIcon(FrameIcon(QStringLiteral("new")));
    connect(BitBtn2, &QPushButton::clicked, f, &TForm1::BitBtn2Click);
    p2->addWidget(BitBtn2);

    Panel4 = new QWidget(central);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setAttribute(Qt::WA_StyledBackground, true);
    auto* p4 = new QHBoxLayout(Panel4);
    p4->setContentsMargins(4, 2, 4, 2);
    p4->setSpacing(4);
    // Bookmark sliding panel in the second status line, held to 22 pixels high.
    Panel53 = new TSlidingPanel(QStringLiteral("Panel53"), QStringLiteral("SpeedButton34"), QStringLiteral("TimerBook"),
                                229, 8000, Panel4);
    Panel53->setFixedHeight(22);
    // Ten buttons share the open panel (see the style sheet: Del a little wider, the
    // numbers narrow, so that all of them fit whole).
    Panel53->ContentLayout()->addWidget(
        smallButton(Panel53->Content(), QStringLiteral("BitBtn28"), QStringLiteral("Del")));
    // i from 1 to 9 gives BitBtn29 to BitBtn37 with the captions "1" to "9". With BitBtn28 ("Del")
    // that makes the ten buttons.
    for (int i = 1; i <= 9; ++i)
        Panel53->ContentLayout()->addWidget(
            smallButton(Panel53->Content(), QStringLiteral("BitBtn%1").arg(28 + i), QString::number(i)));
    Panel53->ContentLayout()->addStretch();
    p4->addWidget(Panel53);
    // A long summary is shortened in its own room, never drawn over the Change button.
    Label8 = new TElidedLabel(Panel4);
    Label8->setObjectName(QStringLiteral("Label8"));
    p4->addWidget(Label8, 1);
    BitBtn4 = smallButton(Panel4, QStringLiteral("BitBtn4"), QStringLiteral("Change"));
    p4->addWidget(BitBtn4);
    // Reserves 90 pixels. Its text is set elsewhere.
    Label84 = statusLabel(Panel4, QStringLiteral("Label84"), QString(), 90);
    p4->addWidget(Label84);
    // The spell language; a click offers the languages (the spell checking binds it).
    auto* label85 = statusLabel(Panel4, QStringLiteral("Label85"), QString(), 90);
    label85->setCursor(Qt::PointingHandCursor);
    p4->addWidget(label85);

    // Added after the body row, so both status lines sit under everything else, with Panel2 above
    // Panel4.
    outer->addWidget(Panel2);
    outer->addWidget(Panel4);
}

// ---------------------------------------------------------------------------------------
// Side placement: panels aligned left lie at the window's edge in the order dialogue,
// tree, folders; panels aligned right mirror that order.

void TMainFrame::placeSidePanels() {
    // Each panel is taken out of both layouts first. removeWidget does nothing on a layout that
    // doesn't hold the widget, so calling this again after any toggle never leaves a panel in two
    // layouts.
    for (QWidget* w : {Panel3, Panel9, Panel31}) {
        leftSide_->removeWidget(w);
        rightSide_->removeWidget(w);
    }
    // Reads the On Right items, so buildMenus and buildPanels must both have run before this.
    const bool dialogRight = MenuItem76->isChecked();
    const bool treeRight = MenuItem192->isChecked();
    const bool folderRight = MenuItem193->isChecked();
    // Example: only TreeView On Right is checked. The left layout gets Panel3, then Panel31, and
    // the right layout gets Panel9.
    if (!dialogRight)
        leftSide_->addWidget(Panel3);
    if (!treeRight)
        leftSide_->addWidget(Panel9);
    if (!folderRight)
        leftSide_->addWidget(Panel31);
    // Right-side panels are added in reverse order. With all three on the right the order is
    // Panel31, Panel9, Panel3, so the dialogue panel sits at the outer edge beside Panel42, just
    // as it does on the left.
    if (folderRight)
        rightSide_->addWidget(Panel31);
    if (treeRight)
        rightSide_->addWidget(Panel9);
    if (dialogRight)
        rightSide_->addWidget(Panel3);
}
