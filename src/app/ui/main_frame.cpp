/*
 * Builds the main window's menu bar, popup menus and toolbars, its panels and its status lines. It
 * also holds the handlers that show, hide, move and resize those pieces. Every action is created
 * through item, submenu or top, which give it an object name and record it in actions_, so other
 * code and the language table reach items by name. The constructor's order matters: the menus
 * exist before their check marks are set and before the popups reuse their shortcuts, and
 * placeSidePanels runs after the panels are built. Each piece toggle updates the widget, the menu
 * check and the Settings field, then calls SaveRule.
 */
#include "app/ui/main_frame.h"

#include "analysis/speller.h"
#include "app/ui/controls.h"

#include "app/ui/flow_bar.h"
#include "app/ui/frame_icons.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "app/ui/sliding_panel.h"
#include "editor/ui/code_editor.h"
#include "gamefiles/game_folders.h"
#include "generators/npc/ui/code_template_menu.h"
#include "generators/npc/ui/dialog_page.h"
#include "generators/npc/ui/npc_page.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Appends " ..." to a caption: "Open" becomes "Open ...".
QString withDots(const QString& s) { return s + QStringLiteral(" ..."); }

}  // namespace

TMainFrame::TMainFrame(TForm1* form) : QObject(form), form_(form) {
    setObjectName(QStringLiteral("MainFrame"));
    buildMenus();
    // These items start checked because buildMenus has just created them unchecked. They cover the
    // shown-by-default toolbars, panels and lower lines, and the third width preset (285) of the
    // tree and folder views.
    for (QAction* a : {MenuItem52, MenuItem65, MenuItem298, MenuItem49, MenuItem131, MenuItem186, MenuItem51,
                       MenuItem53, MenuItem192, MenuItem193, MenuItem133, MenuItem190})
        a->setChecked(true);
    buildPopups();
    buildToolbars();
    buildPanels();
    buildStatusLines();
    placeSidePanels();
}

// ---------------------------------------------------------------------------------------
// Building blocks

QAction* TMainFrame::item(QMenu* menu, const QString& name, const QString& text, const QString& icon,
                          const QKeySequence& keys, bool checkable) {
    // The menu is the action's parent and so owns it.
    auto* a = new QAction(text, menu);
    a->setObjectName(name);
    if (!icon.isEmpty())
        a->setIcon(FrameIcon(icon));
    if (!keys.isEmpty())
        a->setShortcut(keys);
    a->setCheckable(checkable);
    menu->addAction(a);
    // actions_ is keyed by object name; inserting an existing name replaces the earlier entry,
    // though both actions stay in their menus.
    actions_.insert(name, a);
    return a;
}

QMenu* TMainFrame::submenu(QMenu* menu, const QString& name, const QString& text) {
    QMenu* m = menu->addMenu(text);
    // The QMenu gets the name plus "Menu" and its menu action the plain name, so the plain name
    // reaches the translatable caption and the suffixed one reaches the menu itself.
    m->setObjectName(name + QStringLiteral("Menu"));
    m->menuAction()->setObjectName(name);
    actions_.insert(name, m->menuAction());
    return m;
}

QToolButton* TMainFrame::toolButton(QToolBar* bar, const QString& name, const QString& hint, const QIcon& icon,
                                    const std::function<void()>& handler, bool checkable) {
    auto* b = new QToolButton(bar);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setIcon(icon);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCheckable(checkable);
    // The lambda copies handler; form_ is the context object, so the connection ends when the main
    // window is destroyed.
    if (handler)
        connect(b, &QToolButton::clicked, form_, [handler] { handler(); });
    AddToToolBar(bar, b);
    return b;
}

QToolButton* TMainFrame::sideButton(QBoxLayout* layout, const QString& name, const QString& hint, const QIcon& icon,
                                    const std::function<void()>& handler) {
    // Created without a parent; adding it to a layout reparents it to the widget that the layout
    // is installed on.
    auto* b = new QToolButton;
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setIcon(icon);
    b->setIconSize(QSize(18, 18));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    if (handler)
        connect(b, &QToolButton::clicked, form_, [handler] { handler(); });
    layout->addWidget(b, 0, Qt::AlignHCenter);
    return b;
}

QToolButton* TMainFrame::closeButton(const QString& name, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(FrameIcon(QStringLiteral("x")));
    b->setIconSize(QSize(12, 12));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    // closeButton, panelHeader and panelTitle are dynamic properties, which style sheets can
    // select with attribute selectors.
    b->setProperty("closeButton", true);
    return b;
}

QWidget* TMainFrame::panelHeader(QWidget* panel, const QString& title, QToolButton* close, QAction* follows) {
    auto* header = new QWidget(panel);
    header->setProperty("panelHeader", true);
    // A plain QWidget paints no style-sheet background unless WA_StyledBackground is set.
    header->setAttribute(Qt::WA_StyledBackground, true);
    auto* l = new QHBoxLayout(header);
    l->setContentsMargins(8, 2, 2, 2);
    auto* caption = new QLabel(title, header);
    caption->setProperty("panelTitle", true);
    // Stretch factor 1 gives the caption all free width and pushes the close button to the right
    // edge.
    l->addWidget(caption, 1);
    // The caption reads as the View menu item that shows and hides the panel, in every language.
    if (follows) {
        caption->setText(follows->text());
        // QAction::changed also fires when the text changes, so a retranslated menu item updates
        // the header; the caption as context object ends the connection when the header is
        // destroyed.
        connect(follows, &QAction::changed, caption, [caption, follows] { caption->setText(follows->text()); });
    }
    if (close)
        l->addWidget(close);
    return header;
}

// findChild is recursive, so any named descendant widget of the main window is found; the result
// is nullptr when there is none.
QWidget* TMainFrame::Control(const QString& name) const { return form_->findChild<QWidget*>(name); }

int TMainFrame::PresetWidth(int index) {
    // The index is clamped to 0..3: -1 gives 200, 7 gives 320.
    static const int widths[] = {200, 240, 285, 320};
    return widths[qBound(0, index, 3)];
}

// A checked menu item whose handler inverts the check mark itself: the automatic toggle of
// the click is taken back first, so a click and a direct call of the handler act alike.
void TMainFrame::bindToggle(QAction* a, void (TForm1::*handler)()) {
    BindCheckHandler(a, form_, [this, handler] { (form_->*handler)(); });
}

// ---------------------------------------------------------------------------------------
// Menu bar

void TMainFrame::buildMenus() {
    MainMenu1 = form_->menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // top does for the menu bar's own menus what submenu does for nested ones: the name plus
    // "Menu" for the QMenu, the plain name for its action.
    auto top = [this](const QString& name, const QString& text) {
        QMenu* m = MainMenu1->addMenu(text);
        m->setObjectName(name + QStringLiteral("Menu"));
        m->menuAction()->setObjectName(name);
        actions_.insert(name, m->menuAction());
        return m;
    };
    TForm1* f = form_;

    // File
    QMenu* file = top(QStringLiteral("MenuItem9"), QStringLiteral("File"));
    // item returns the action, so it is created and connected in one statement; items created
    // without a connect get no handler in this file.
    connect(item(file, QStringLiteral("MenuItem15"), withDots(QStringLiteral("New")), QStringLiteral("new"),
                 QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QAction::triggered, f, &TForm1::Button3Click);
    item(file, QStringLiteral("MenuItem17"), withDots(QStringLiteral("Open")), QStringLiteral("open"),
         QKeySequence(Qt::CTRL | Qt::Key_O));
    item(file, QStringLiteral("MenuItem406"), QStringLiteral("Open ANSI ..."));
    submenu(file, QStringLiteral("MenuItem19"), QStringLiteral("Reopen"));  // holds the reopen entries only
    file->addSeparator();
    item(file, QStringLiteral("MenuItem18"), QStringLiteral("Save"), QStringLiteral("save"),
         QKeySequence(Qt::CTRL | Qt::Key_S));
    item(file, QStringLiteral("MenuItem407"), QStringLiteral("Save ANSI"));
    item(file, QStringLiteral("MenuItem21"), withDots(QStringLiteral("Save As")), QStringLiteral("saveas"));
    item(file, QStringLiteral("MenuItem408"), QStringLiteral("Save As ANSI ..."));
    item(file, QStringLiteral("MenuItem22"), QStringLiteral("Save All"), QStringLiteral("saveall"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    file->addSeparator();
    connect(item(file, QStringLiteral("MenuItem30"), withDots(QStringLiteral("Rename"))), &QAction::triggered, f,
            &TForm1::MenuItem30Click);
    file->addSeparator();
    QMenu* gameFiles = submenu(file, QStringLiteral("MenuItem326"), QStringLiteral("Game Files"));
    // The game's file lists; each is filled when it opens (gamefiles/ui/game_menus.h).
    submenu(gameFiles, QStringLiteral("MenuItem327"), QStringLiteral("Open INI Files"));
    submenu(gameFiles, QStringLiteral("MenuItem329"), QStringLiteral("Open VM Files (of VDFS)"));
    submenu(gameFiles, QStringLiteral("MenuItem331"), QStringLiteral("Open SRC Files"));
    submenu(gameFiles, QStringLiteral("MenuItem333"), QStringLiteral("Open PML Files (of materials)"));
    submenu(gameFiles, QStringLiteral("MenuItem335"), QStringLiteral("Open MDS Files (animations)"));
    submenu(gameFiles, QStringLiteral("MenuItem337"), QStringLiteral("Open ASC Files (animations)"));
    file->addSeparator();
    connect(item(file, QStringLiteral("MenuItem24"), QStringLiteral("Close"), QStringLiteral("close"),
                 QKeySequence(Qt::CTRL | Qt::Key_W)),
            &QAction::triggered, f, &TForm1::MenuItem24Click);
    connect(item(file, QStringLiteral("MenuItem25"), QStringLiteral("Close All"), QStringLiteral("closeall")),
            &QAction::triggered, f, &TForm1::MenuItem25Click);
    file->addSeparator();
    connect(item(file, QStringLiteral("MenuItem29"), QStringLiteral("Exit")), &QAction::triggered, f,
            &TForm1::Button5Click);

    // Edit
    QMenu* edit = top(QStringLiteral("MenuItem10"), QStringLiteral("Edit"));
    connect(item(edit, QStringLiteral("MenuItem31"), QStringLiteral("Undo"), QStringLiteral("undo"),
                 QKeySequence(Qt::CTRL | Qt::Key_Z)),
            &QAction::triggered, f, &TForm1::MenuItem6Click);
    connect(item(edit, QStringLiteral("MenuItem32"), QStringLiteral("Redo"), QStringLiteral("redo"),
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)),
            &QAction::triggered, f, &TForm1::MenuItem7Click);
    edit->addSeparator();
    connect(item(edit, QStringLiteral("MenuItem34"), QStringLiteral("Cut"), QStringLiteral("cut"),
                 QKeySequence(Qt::CTRL | Qt::Key_X)),
            &QAction::triggered, f, &TForm1::MenuItem1Click);
    connect(item(edit, QStringLiteral("MenuItem35"), QStringLiteral("Copy"), QStringLiteral("copy"),
                 QKeySequence(Qt::CTRL | Qt::Key_C)),
            &QAction::triggered, f, &TForm1::MenuItem2Click);
    connect(item(edit, QStringLiteral("MenuItem36"), QStringLiteral("Paste"), QStringLiteral("paste"),
                 QKeySequence(Qt::CTRL | Qt::Key_V)),
            &QAction::triggered, f, &TForm1::MenuItem3Click);
    connect(item(edit, QStringLiteral("MenuItem37"), QStringLiteral("Select All"), QStringLiteral("selectall"),
                 QKeySequence(Qt::CTRL | Qt::Key_A)),
            &QAction::triggered, f, &TForm1::MenuItem5Click);
    edit->addSeparator();
    connect(item(edit, QStringLiteral("MenuItem363"), QStringLiteral("Delete File Content")), &QAction::triggered, f,
            &TForm1::MenuItem363Click);

    // Search
    QMenu* search = top(QStringLiteral("MenuItem11"), QStringLiteral("Search"));
    // Find opens the Search and Replace window, as the toolbar's Find button does.
    connect(item(search, QStringLiteral("MenuItem39"), withDots(QStringLiteral("Find")), QStringLiteral("find"),
                 QKeySequence(Qt::CTRL | Qt::Key_F)),
            &QAction::triggered, f, &TForm1::MenuItem39Click);
    // An empty icon name ({}) skips the icon, since item sets an icon only for a non-empty name.
    connect(item(search, QStringLiteral("MenuItem40"), withDots(QStringLiteral("Find in Files")), {},
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)),
            &QAction::triggered, f, &TForm1::MenuItem40Click);
    connect(item(search, QStringLiteral("MenuItem41"), QStringLiteral("Find Next")),
            &QAction::triggered, f, &TForm1::MenuItem41Click);
    connect(item(search, QStringLiteral("MenuItem42"), QStringLiteral("Find Previous"), {},
                 QKeySequence(Qt::SHIFT | Qt::Key_F3)),
            &QAction::triggered, f, &TForm1::MenuItem42Click);
    search->addSeparator();
    connect(item(search, QStringLiteral("MenuItem43"), withDots(QStringLiteral("Replace")), QStringLiteral("replace"),
                 QKeySequence(Qt::CTRL | Qt::Key_R)),
            &QAction::triggered, f, &TForm1::MenuItem43Click);
    connect(item(search, QStringLiteral("MenuItem45"), withDots(QStringLiteral("Go To")), QStringLiteral("goto"),
                 QKeySequence(Qt::CTRL | Qt::Key_G)),
            &QAction::triggered, f, &TForm1::MenuItem45Click);
    // Sub-folders of the game, opened with the desktop's handler (gamefiles/ui/game_menus.h).
    QMenu* goToFolder = submenu(search, QStringLiteral("MenuItem304"), QStringLiteral("Go To Folder"));
    // One item per entry of goToFolderEntries, named by the entry's item field, so the submenu
    // follows that list in length and order.
    for (const vx::GameSubFolder& folder : vx::goToFolderEntries())
        item(goToFolder, QLatin1String(folder.item), QLatin1String(folder.caption));
    search->addSeparator();
    // The help list's information strip (bound by the main window).
    item(search, QStringLiteral("MenuItem154"), QStringLiteral("Object Information"), {}, QKeySequence(Qt::Key_F1));
    item(search, QStringLiteral("MenuItem155"), QStringLiteral("Object Descrition"), {}, QKeySequence(Qt::Key_F2));
    item(search, QStringLiteral("MenuItem156"), QStringLiteral("Go For Definition"), {}, QKeySequence(Qt::Key_F3));
    item(search, QStringLiteral("MenuItem157"), QStringLiteral("Close Description"), {}, QKeySequence(Qt::Key_F4));

    // View
    QMenu* view = top(QStringLiteral("MenuItem12"), QStringLiteral("View"));
    // Kept in a member so ToggleAlwaysOnTop can flip its check mark directly.
    MenuItem46 = item(view, QStringLiteral("MenuItem46"), QStringLiteral("Always On Top"), {}, {}, true);
    bindToggle(MenuItem46, &TForm1::MenuItem46Click);
    view->addSeparator();
    MenuItem52 = item(view, QStringLiteral("MenuItem52"), QStringLiteral("Main Toolbar"), {}, {}, true);
    bindToggle(MenuItem52, &TForm1::MenuItem52Click);
    MenuItem65 = item(view, QStringLiteral("MenuItem65"), QStringLiteral("Dialog Toolbar"), {}, {}, true);
    bindToggle(MenuItem65, &TForm1::MenuItem65Click);
    MenuItem298 = item(view, QStringLiteral("MenuItem298"), QStringLiteral("Right Toolbar"), {}, {}, true);
    bindToggle(MenuItem298, &TForm1::MenuItem298Click);
    view->addSeparator();
    MenuItem49 = item(view, QStringLiteral("MenuItem49"), QStringLiteral("Dialog Panel"), {}, {}, true);
    bindToggle(MenuItem49, &TForm1::MenuItem49Click);
    MenuItem76 = item(view, QStringLiteral("MenuItem76"), QStringLiteral("Dialog Panel On Right"), {}, {}, true);
    bindToggle(MenuItem76, &TForm1::MenuItem76Click);
    view->addSeparator();
    MenuItem131 = item(view, QStringLiteral("MenuItem131"), QStringLiteral("TreeView Panel"), {}, {}, true);
    bindToggle(MenuItem131, &TForm1::MenuItem131Click);
    MenuItem192 = item(view, QStringLiteral("MenuItem192"), QStringLiteral("TreeView On Right"), {}, {}, true);
    bindToggle(MenuItem192, &TForm1::MenuItem192Click);
    QMenu* treeWidth = submenu(view, QStringLiteral("MenuItem132"), QStringLiteral("TreeView Panel Width"));
    // A QActionGroup is exclusive by default, so checking one width clears the other three; the
    // frame owns the group.
    treeWidths_ = new QActionGroup(this);
    MenuItem134 = item(treeWidth, QStringLiteral("MenuItem134"), QStringLiteral("200"), {}, {}, true);
    MenuItem135 = item(treeWidth, QStringLiteral("MenuItem135"), QStringLiteral("240"), {}, {}, true);
    // MenuItem133 comes third although its number is lowest; the position, not the name, is the
    // preset index, so 285 is index 2.
    MenuItem133 = item(treeWidth, QStringLiteral("MenuItem133"), QStringLiteral("285"), {}, {}, true);
    MenuItem136 = item(treeWidth, QStringLiteral("MenuItem136"), QStringLiteral("320"), {}, {}, true);
    for (QAction* a : {MenuItem134, MenuItem135, MenuItem133, MenuItem136})
        treeWidths_->addAction(a);
    // Each width item has its own handler on the main window; these are plain triggered
    // connections, not bindToggle.
    connect(MenuItem133, &QAction::triggered, f, &TForm1::MenuItem133Click);
    connect(MenuItem134, &QAction::triggered, f, &TForm1::MenuItem134Click);
    connect(MenuItem135, &QAction::triggered, f, &TForm1::MenuItem135Click);
    connect(MenuItem136, &QAction::triggered, f, &TForm1::MenuItem136Click);
    view->addSeparator();
    MenuItem186 = item(view, QStringLiteral("MenuItem186"), QStringLiteral("FolderView Panel"), {}, {}, true);
    bindToggle(MenuItem186, &TForm1::MenuItem186Click);
    MenuItem193 = item(view, QStringLiteral("MenuItem193"), QStringLiteral("FolderView On Right"), {}, {}, true);
    bindToggle(MenuItem193, &TForm1::MenuItem193Click);
    QMenu* folderWidth = submenu(view, QStringLiteral("MenuItem187"), QStringLiteral("FolderView Panel Width"));
    // A second exclusive group, separate from the tree widths, so the two panels keep independent
    // presets.
    folderWidths_ = new QActionGroup(this);
    MenuItem188 = item(folderWidth, QStringLiteral("MenuItem188"), QStringLiteral("200"), {}, {}, true);
    MenuItem189 = item(folderWidth, QStringLiteral("MenuItem189"), QStringLiteral("240"), {}, {}, true);
    MenuItem190 = item(folderWidth, QStringLiteral("MenuItem190"), QStringLiteral("285"), {}, {}, true);
    MenuItem191 = item(folderWidth, QStringLiteral("MenuItem191"), QStringLiteral("320"), {}, {}, true);
    for (QAction* a : {MenuItem188, MenuItem189, MenuItem190, MenuItem191})
        folderWidths_->addAction(a);
    connect(MenuItem188, &QAction::triggered, f, &TForm1::MenuItem188Click);
    connect(MenuItem189, &QAction::triggered, f, &TForm1::MenuItem189Click);
    connect(MenuItem190, &QAction::triggered, f, &TForm1::MenuItem190Click);
    connect(MenuItem191, &QAction::triggered, f, &TForm1::MenuItem191Click);
    view->addSeparator();
    MenuItem51 = item(view, QStringLiteral("MenuItem51"), QStringLiteral("Lower Line"), {}, {}, true);
    bindToggle(MenuItem51, &TForm1::MenuItem51Click);
    MenuItem53 = item(view, QStringLiteral("MenuItem53"), QStringLiteral("Lower Line 2"), {}, {}, true);
    bindToggle(MenuItem53, &TForm1::MenuItem53Click);
    view->addSeparator();
    item(view, QStringLiteral("MenuItem428"), QStringLiteral("Split Window"));

    // Dialog
    QMenu* dialog = top(QStringLiteral("MenuItem66"), QStringLiteral("Dialog"));
    // The entries of the Dialog page's operations run the page's handlers.
    const auto pageItem = [&](const char* name, const QString& text, void (TDialogPage::*handler)()) {
        // DialogPage is read when the item fires, not when it is built, so the items do nothing
        // while it is null and work once the page exists.
        connect(item(dialog, QLatin1String(name), text), &QAction::triggered, this, [this, handler] {
            if (DialogPage)
                (DialogPage->*handler)();
        });
    };
    pageItem("MenuItem121", QStringLiteral("Dialog Start"), &TDialogPage::Button7Click);
    pageItem("MenuItem122", QStringLiteral("Hero Talks"), &TDialogPage::Button17Click);
    pageItem("MenuItem124", QStringLiteral("NPC Talks"), &TDialogPage::Button18Click);
    pageItem("MenuItem125", QStringLiteral("Dialog End"), &TDialogPage::Button8Click);
    pageItem("MenuItem126", QStringLiteral("Dialog Option End"), &TDialogPage::Button120Click);
    dialog->addSeparator();
    connect(item(dialog, QStringLiteral("MenuItem67"), withDots(QStringLiteral("Upper Note"))), &QAction::triggered,
            this, &TMainFrame::ShowUpperNote);
    connect(item(dialog, QStringLiteral("MenuItem73"), withDots(QStringLiteral("Note"))), &QAction::triggered, this,
            &TMainFrame::ShowSectionNote);
    pageItem("MenuItem74", QStringLiteral("End Dialog"), &TDialogPage::Button6Click);
    dialog->addSeparator();
    pageItem("MenuItem141", QStringLiteral("Diary Start"), &TDialogPage::Button9Click);
    pageItem("MenuItem142", QStringLiteral("Diary Note"), &TDialogPage::Button45Click);
    pageItem("MenuItem143", QStringLiteral("Diary End Good"), &TDialogPage::Button19Click);
    pageItem("MenuItem144", QStringLiteral("Diary End Bad"), &TDialogPage::Button20Click);
    dialog->addSeparator();
    // NpcPage is checked at trigger time in the same way.
    connect(item(dialog, QStringLiteral("MenuItem146"), QStringLiteral("Create NPC")), &QAction::triggered, this, [this] {
        if (NpcPage)
            NpcPage->Button23Click();
    });
    connect(item(dialog, QStringLiteral("MenuItem147"), withDots(QStringLiteral("More NPC"))), &QAction::triggered, f,
            &TForm1::Button145Click);
    connect(item(dialog, QStringLiteral("MenuItem341"), withDots(QStringLiteral("NPC Appearance Updater"))),
            &QAction::triggered, f, &TForm1::MenuItem341Click);
    dialog->addSeparator();
    item(dialog, QStringLiteral("MenuItem69"), QStringLiteral("Quintrel C->P"));
    item(dialog, QStringLiteral("MenuItem70"), QStringLiteral("Quintrel P->C"));
    item(dialog, QStringLiteral("MenuItem72"), QStringLiteral("Check Quintrel"));
    item(dialog, QStringLiteral("MenuItem366"), QStringLiteral("Start Quintrel"));
    dialog->addSeparator();
    connect(item(dialog, QStringLiteral("MenuItem61"), withDots(QStringLiteral("Dialog Settings"))),
            &QAction::triggered, this, &TMainFrame::ShowDialogSettings);

    // Project
    QMenu* project = top(QStringLiteral("MenuItem115"), QStringLiteral("Project"));
    connect(item(project, QStringLiteral("MenuItem123"), withDots(QStringLiteral("Project Operations")),
                 QStringLiteral("project")),
            &QAction::triggered, f, &TForm1::MenuItem123Click);

    // Tools
    QMenu* tools = top(QStringLiteral("MenuItem68"), QStringLiteral("Tools"));
    item(tools, QStringLiteral("MenuItem138"), QStringLiteral("Syntax Check"), {}, QKeySequence(Qt::SHIFT | Qt::Key_F5));
    item(tools, QStringLiteral("MenuItem139"), QStringLiteral("Show / Hide"), {}, QKeySequence(Qt::SHIFT | Qt::Key_F6));
    connect(item(tools, QStringLiteral("MenuItem343"), withDots(QStringLiteral("Advanced Syntax Check"))),
            &QAction::triggered, f, &TForm1::SpeedButton33Click);
    // Spell Checker: its switches and languages; the spell checking binds them by name.
    QMenu* spell = submenu(tools, QStringLiteral("MenuItem372"), QStringLiteral("Spell Checker"));
    item(spell, QStringLiteral("MenuItem373"), QStringLiteral("Activated"), {}, {}, true);
    QMenu* spellLanguage = submenu(spell, QStringLiteral("MenuItem374"), QStringLiteral("Language"));
    // The entry whose index is LangAuto gets the fixed caption "Auto"; every other entry uses its
    // caption decoded as UTF-8.
    for (const vx::SpellLanguageItem& l : vx::spellLanguageItems())
        item(spellLanguage, QLatin1String(l.menuItem),
             l.index == vx::LangAuto ? QStringLiteral("Auto") : QString::fromUtf8(l.caption), {}, {}, true);
    spell->addSeparator();
    item(spell, QStringLiteral("MenuItem375"), QStringLiteral("None-D files Full Check"), {}, {}, true);
    item(spell, QStringLiteral("MenuItem376"), QStringLiteral("Body of File Check"), {}, {}, true);
    item(spell, QStringLiteral("MenuItem377"), QStringLiteral("Strings Check"), {}, {}, true);
    item(spell, QStringLiteral("MenuItem378"), QStringLiteral("Short Comments Check"), {}, {}, true);
    item(spell, QStringLiteral("MenuItem379"), QStringLiteral("Long Comment Check"), {}, {}, true);
    item(spell, QStringLiteral("MenuItem400"), QStringLiteral("Check Entire File By Auto Check"), {}, {}, true);
    item(spell, QStringLiteral("MenuItem390"), QStringLiteral("50 Lines Only"), {}, {}, true);
    item(spell, QStringLiteral("MenuItem401"), QStringLiteral("Super Glow"), {}, {}, true);
    tools->addSeparator();
    connect(item(tools, QStringLiteral("MenuItem149"), withDots(QStringLiteral("Define Camp"))), &QAction::triggered, f,
            &TForm1::MenuItem149Click);
    connect(item(tools, QStringLiteral("MenuItem323"), withDots(QStringLiteral("Basic Scripts Creator"))),
            &QAction::triggered, f, &TForm1::MenuItem323Click);
    tools->addSeparator();
    connect(item(tools, QStringLiteral("MenuItem161"), withDots(QStringLiteral("OU Updater"))), &QAction::triggered, f,
            &TForm1::SpeedButton8Click);
    connect(item(tools, QStringLiteral("MenuItem232"), withDots(QStringLiteral("OU Im/Exporter"))), &QAction::triggered,
            f, &TForm1::MenuItem232Click);
    connect(item(tools, QStringLiteral("MenuItem295"), withDots(QStringLiteral("Export Texts For Speakers"))),
            &QAction::triggered, f, &TForm1::MenuItem295Click);
    connect(item(tools, QStringLiteral("MenuItem120"), withDots(QStringLiteral("All Text Im/Export Transfer")),
                 QStringLiteral("texts")),
            &QAction::triggered, f, &TForm1::MenuItem120Click);
    tools->addSeparator();
    connect(item(tools, QStringLiteral("MenuItem297"), withDots(QStringLiteral("INI Creator"))), &QAction::triggered, f,
            &TForm1::MenuItem297Click);
    connect(item(tools, QStringLiteral("MenuItem340"), withDots(QStringLiteral("ZEN Files Updater"))),
            &QAction::triggered, f, &TForm1::MenuItem340Click);
    connect(item(tools, QStringLiteral("MenuItem342"), withDots(QStringLiteral("ZEN Repairer"))), &QAction::triggered,
            f, &TForm1::MenuItem342Click);
    connect(item(tools, QStringLiteral("MenuItem352"), withDots(QStringLiteral("Textures Converter"))),
            &QAction::triggered, f, &TForm1::MenuItem352Click);
    connect(item(tools, QStringLiteral("MenuItem409"), QStringLiteral("VDFS Reader ...")), &QAction::triggered, f,
            &TForm1::MenuItem409Click);

    // Gothic: the game-start options (PopupMenu6, also shown by the arrow beside the "Gothic"
    // button); gamefiles/ui/game_start_options.h gives the items their work.
    QMenu* gothic = top(QStringLiteral("MenuGothic"), QStringLiteral("Gothic"));
    // top named this menu "MenuGothicMenu"; renaming it makes "PopupMenu6" find the QMenu, while
    // its menu action keeps "MenuGothic".
    gothic->setObjectName(QStringLiteral("PopupMenu6"));
    // item returns the action, so the first game option is checked in the same statement.
    item(gothic, QStringLiteral("MenuItem198"), QStringLiteral("Gothic 2"), {}, {}, true)->setChecked(true);
    gothic->addSeparator();
    item(gothic, QStringLiteral("MenuItem194"), QStringLiteral("No Sound"), {}, {}, true);
    item(gothic, QStringLiteral("MenuItem195"), QStringLiteral("No Music"), {}, {}, true);
    item(gothic, QStringLiteral("MenuItem199"), QStringLiteral("Window Mode"), {}, {}, true);
    item(gothic, QStringLiteral("MenuItem196"), QStringLiteral("Parse Scripts"), {}, {}, true);
    item(gothic, QStringLiteral("MenuItem197"), QStringLiteral("Run Spacer"), {}, {}, true);
    QMenu* zspy = submenu(gothic, QStringLiteral("MenuItem200"), QStringLiteral("zSpy"));
    // The submenu's own action is made checkable, so it carries a check mark besides opening the
    // level list.
    zspy->menuAction()->setCheckable(true);
    const char* const levels[][2] = {{"MenuItem201", "0"}, {"MenuItem202", "4"}, {"MenuItem203", "5"},
                                     {"MenuItem204", "8"}, {"MenuItem205", "10"}};
    for (const auto& level : levels)
        item(zspy, QLatin1String(level[0]), QLatin1String(level[1]), {}, {}, true);
    // actions_.value gives nullptr for an unknown name, so this call relies on MenuItem201 having
    // been created by the loop just above.
    actions_.value(QStringLiteral("MenuItem201"))->setChecked(true);
    item(gothic, QStringLiteral("MenuItem206"), QStringLiteral("Convert Textures"), {}, {}, true);
    item(gothic, QStringLiteral("MenuItem207"), QStringLiteral("Convert Data"), {}, {}, true);
    item(gothic, QStringLiteral("MenuItem208"), QStringLiteral("Convert All"), {}, {}, true);
    item(gothic, QStringLiteral("MenuItem209"), QStringLiteral("VDFS physical first"), {}, {}, true);
    // addSeparator returns the separator's action, which is named so that it can be found by name
    // like any item.
    gothic->addSeparator()->setObjectName(QStringLiteral("MenuItem423"));
    item(gothic, QStringLiteral("MenuItem424"), QStringLiteral("FPS Limit of 50"), {}, {}, true);
    gothic->addSeparator();
    item(gothic, QStringLiteral("MenuItemRestoreGame"), QStringLiteral("Restore Game Folder"));

    // User
    QMenu* user = top(QStringLiteral("MenuItem353"), QStringLiteral("User"));
    connect(item(user, QStringLiteral("MenuItem358"), QStringLiteral("User Panel")), &QAction::triggered, f,
            &TForm1::MenuItem358Click);
    connect(item(user, QStringLiteral("MenuItem367"), QStringLiteral("Gothic Starter")), &QAction::triggered, f,
            &TForm1::MenuItem367Click);
    item(user, QStringLiteral("MenuItem354"), QStringLiteral("Gothic Music Player"));
    user->addSeparator();
    item(user, QStringLiteral("MenuItem355"), QStringLiteral("I Am Only User"), {}, {}, true);
    item(user, QStringLiteral("MenuItem356"), QStringLiteral("Show User Panel On Start"), {}, {}, true);
    item(user, QStringLiteral("MenuItem360"), QStringLiteral("FAQ"));

    // Settings
    QMenu* settings = top(QStringLiteral("MenuItem13"), QStringLiteral("Settings"));
    QMenu* language = submenu(settings, QStringLiteral("MenuItem59"), QStringLiteral("Language"));
    // An exclusive group, so only one language stays checked.
    auto* languages = new QActionGroup(this);
    // index picks the flag icon and fkey is passed to LanguageShortcuts; they differ for two
    // entries (index 5 with fkey 5, index 4 with fkey 6), so the listing order is not the index
    // order.
    const struct {
        const char* name;
        const char* text;
        int index;
        int fkey;
    } langs[] = {{"MenuItem60", "English", 0, 1},
                 {"MenuItem99", "Deutsch", 1, 2},
                 {"MenuItem100", "\u010Ce\u0161tina", 2, 3},
                 {"MenuItem127", "Sloven\u010Dina", 3, 4},
                 {"MenuItem128", "Polski", 5, 5},
                 {"MenuItem129", "P\u0443\u0441\u0441\u043A\u0438\u0439", 4, 6},
                 {"MenuItem130", "Fran\u00E7ais", 6, 7}};
    for (const auto& l : langs) {
        QAction* a = item(language, QLatin1String(l.name), QString::fromUtf8(l.text), {}, {}, true);
        a->setShortcuts(LanguageShortcuts(l.fkey));
        a->setIcon(FlagIcon(l.index));
        languages->addAction(a);
        // The entry with index 6 is created, named and grouped but hidden, so it can still be
        // found and checked by name.
        if (l.index == 6)
            a->setVisible(false);
    }
    // The first language starts checked; the group unchecks it when another is chosen.
    actions_.value(QStringLiteral("MenuItem60"))->setChecked(true);
    QMenu* highlighter = submenu(settings, QStringLiteral("MenuItem78"), QStringLiteral("Syntax Highlighter"));
    item(highlighter, QStringLiteral("MenuItem79"), QStringLiteral("None"), {}, {}, true);
    QMenu* completor = submenu(settings, QStringLiteral("MenuItem96"), QStringLiteral("Auto Completor"));
    item(completor, QStringLiteral("MenuItem97"), QStringLiteral("None"), {}, {}, true);
    QMenu* encoding = submenu(settings, QStringLiteral("MenuItem234"), QStringLiteral("Encoding"));
    item(encoding, QStringLiteral("MenuItem238"), QStringLiteral("Apply Encoding to Actual File Only"), {}, {}, true);
    item(encoding, QStringLiteral("MenuItem293"), QStringLiteral("Save File If Changed"), {}, {}, true);
    settings->addSeparator();
    // Two settings start checked; the others start unchecked as item creates them.
    item(settings, QStringLiteral("MenuItem103"), QStringLiteral("Settings Saved On Change"), {}, {}, true)
        ->setChecked(true);
    item(settings, QStringLiteral("MenuItem102"), QStringLiteral("Open Last Tabs On Start"), {}, {}, true)
        ->setChecked(true);
    item(settings, QStringLiteral("MenuItem113"), QStringLiteral("Reopen Active"), {}, {}, true);
    item(settings, QStringLiteral("MenuItem114"), QStringLiteral("Clear All Reopens"));
    // Start Maximalized, Texts Moving To The Right and Moving Texts Stopped are kept in members
    // because their toggle handlers flip the marks directly.
    MenuItem150 = item(settings, QStringLiteral("MenuItem150"), QStringLiteral("Start Maximalized"), {}, {}, true);
    bindToggle(MenuItem150, &TForm1::MenuItem150Click);
    MenuItem361 =
        item(settings, QStringLiteral("MenuItem361"), QStringLiteral("Texts Moving To The Right"), {}, {}, true);
    bindToggle(MenuItem361, &TForm1::MenuItem361Click);
    MenuItem368 = item(settings, QStringLiteral("MenuItem368"), QStringLiteral("Moving Texts Stopped"), {}, {}, true);
    bindToggle(MenuItem368, &TForm1::MenuItem368Click);
    item(settings, QStringLiteral("MenuItem233"), QStringLiteral("Search For Updates"), {}, {}, true)->setChecked(true);
    settings->addSeparator();
    connect(item(settings, QStringLiteral("MenuItem294"), withDots(QStringLiteral("Editor Settings")),
                 QStringLiteral("editor-settings")),
            &QAction::triggered, f, &TForm1::MenuItem294Click);
    connect(item(settings, QStringLiteral("MenuItem158"), withDots(QStringLiteral("Advanced Settings")),
                 QStringLiteral("advanced")),
            &QAction::triggered, f, &TForm1::MenuItem158Click);
    connect(item(settings, QStringLiteral("MenuItem410"), withDots(QStringLiteral("Plugins"))), &QAction::triggered, f,
            &TForm1::MenuItem410Click);

    // Help
    QMenu* help = top(QStringLiteral("MenuItem14"), QStringLiteral("Help"));
    // F1 is Object Information (Search menu).
    connect(item(help, QStringLiteral("MenuItem62"), QStringLiteral("Help"), QStringLiteral("help")),
            &QAction::triggered, f, &TForm1::ToolButton29Click);
    item(help, QStringLiteral("MenuItem225"), QStringLiteral("Feature List"));
    help->addSeparator();
    item(help, QStringLiteral("MenuItem228"), QStringLiteral("Discussion About Vyxtrelda"));
    item(help, QStringLiteral("MenuItem229"), QStringLiteral("Suggest New Feature"));
    item(help, QStringLiteral("MenuItem230"), QStringLiteral("Bug Tracker"));
    item(help, QStringLiteral("MenuItem231"), QStringLiteral("New Version Announcer"));
    item(help, QStringLiteral("MenuItem325"), QStringLiteral("Homepage"));
    help->addSeparator();
    connect(item(help, QStringLiteral("MenuItem26"), QStringLiteral("Contribute"), QStringLiteral("contribute")),
            &QAction::triggered, f, &TForm1::ToolButton9Click);
    connect(item(help, QStringLiteral("MenuItem64"), QStringLiteral("About"), QStringLiteral("about")),
            &QAction::triggered, f, &TForm1::MenuItem64Click);
}

// ---------------------------------------------------------------------------------------
// Popup menus

void TMainFrame::buildPopups() {
    // Many popup items reuse the main window's handlers, so a popup command and its menu-bar
    // counterpart run the same code.
    TForm1* f = form_;
    // Editor popup: the commands of the Edit menu and more.
    PopupMenu1 = new QMenu(form_);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // First the spelling suggestions for the word under the mouse (filled when the menu opens).
    submenu(PopupMenu1, QStringLiteral("MenuItem370"), QStringLiteral("Suggestions"))->menuAction()->setEnabled(false);
    PopupMenu1->addSeparator();
    connect(item(PopupMenu1, QStringLiteral("MenuItem6"), QStringLiteral("Undo"), QStringLiteral("undo")),
            &QAction::triggered, f, &TForm1::MenuItem6Click);
    connect(item(PopupMenu1, QStringLiteral("MenuItem7"), QStringLiteral("Redo"), QStringLiteral("redo")),
            &QAction::triggered, f, &TForm1::MenuItem7Click);
    PopupMenu1->addSeparator();
    connect(item(PopupMenu1, QStringLiteral("MenuItem1"), QStringLiteral("Cut"), QStringLiteral("cut")),
            &QAction::triggered, f, &TForm1::MenuItem1Click);
    connect(item(PopupMenu1, QStringLiteral("MenuItem2"), QStringLiteral("Copy"), QStringLiteral("copy")),
            &QAction::triggered, f, &TForm1::MenuItem2Click);
    connect(item(PopupMenu1, QStringLiteral("MenuItem3"), QStringLiteral("Paste"), QStringLiteral("paste")),
            &QAction::triggered, f, &TForm1::MenuItem3Click);
    connect(item(PopupMenu1, QStringLiteral("MenuItem5"), QStringLiteral("Select All"), QStringLiteral("selectall")),
            &QAction::triggered, f, &TForm1::MenuItem5Click);
    PopupMenu1->addSeparator();
    connect(item(PopupMenu1, QStringLiteral("MenuItem223"), QStringLiteral("UPPERCASE")), &QAction::triggered, f,
            &TForm1::MenuItem223Click);
    connect(item(PopupMenu1, QStringLiteral("MenuItem224"), QStringLiteral("lowercase")), &QAction::triggered, f,
            &TForm1::MenuItem224Click);
    connect(item(PopupMenu1, QStringLiteral("MenuItem365"), QStringLiteral("Delete File Content")), &QAction::triggered,
            f, &TForm1::MenuItem365Click);
    PopupMenu1->addSeparator();
    item(PopupMenu1, QStringLiteral("MenuItem396"), QStringLiteral("Spell File > Auto"), {}, QKeySequence(Qt::Key_F9));
    item(PopupMenu1, QStringLiteral("MenuItem399"), QStringLiteral("Spell Entire File > On Settings"), {},
         QKeySequence(Qt::Key_F10));
    item(PopupMenu1, QStringLiteral("MenuItem397"), QStringLiteral("Spell Entire File > Full Method"), {},
         QKeySequence(Qt::Key_F11));

    // Tab popup.
    PopupMenu2 = new QMenu(form_);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    // The tab popup's Close runs the same handler as File > Close (MenuItem24Click).
    connect(item(PopupMenu2, QStringLiteral("MenuItem47"), QStringLiteral("Close"), QStringLiteral("close")),
            &QAction::triggered, f, &TForm1::MenuItem24Click);
    connect(item(PopupMenu2, QStringLiteral("MenuItem50"), QStringLiteral("Close All But This"), {},
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W)),
            &QAction::triggered, f, &TForm1::MenuItem50Click);
    connect(item(PopupMenu2, QStringLiteral("MenuItem220"), QStringLiteral("Close All to the Left")),
            &QAction::triggered, f, &TForm1::MenuItem220Click);
    connect(item(PopupMenu2, QStringLiteral("MenuItem221"), QStringLiteral("Close All to the Right")),
            &QAction::triggered, f, &TForm1::MenuItem221Click);
    PopupMenu2->addSeparator();
    item(PopupMenu2, QStringLiteral("MenuItem219"), QStringLiteral("Reopen Last Closed File"));
    PopupMenu2->addSeparator();
    item(PopupMenu2, QStringLiteral("MenuItem55"), QStringLiteral("Save"), QStringLiteral("save"));
    item(PopupMenu2, QStringLiteral("MenuItem56"), withDots(QStringLiteral("Save As")), QStringLiteral("saveas"));
    connect(item(PopupMenu2, QStringLiteral("MenuItem57"), withDots(QStringLiteral("Rename"))), &QAction::triggered, f,
            &TForm1::MenuItem30Click);
    item(PopupMenu2, QStringLiteral("MenuItem58"), QStringLiteral("Reload"));
    PopupMenu2->addSeparator();
    item(PopupMenu2, QStringLiteral("MenuItem118"), QStringLiteral("Add To Project"));
    PopupMenu2->addSeparator();
    item(PopupMenu2, QStringLiteral("MenuItem426"), QStringLiteral("Copy to Split Window"));
    // The popups show the keys of their commands; the menu bar's items answer them.
    const struct {
        const char* name;
        QKeySequence keys;
    } shown[] = {{"MenuItem47", QKeySequence(Qt::CTRL | Qt::Key_W)},  {"MenuItem55", QKeySequence(Qt::CTRL | Qt::Key_S)},
                 {"MenuItem6", QKeySequence(Qt::CTRL | Qt::Key_Z)},   {"MenuItem7", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
                 {"MenuItem1", QKeySequence(Qt::CTRL | Qt::Key_X)},   {"MenuItem2", QKeySequence(Qt::CTRL | Qt::Key_C)},
                 {"MenuItem3", QKeySequence(Qt::CTRL | Qt::Key_V)},   {"MenuItem5", QKeySequence(Qt::CTRL | Qt::Key_A)}};
    for (const auto& k : shown) {
        // Every name listed is created earlier in this method, so value never returns nullptr
        // here.
        QAction* a = actions_.value(QLatin1String(k.name));
        a->setShortcut(k.keys);
        // WidgetShortcut limits each key to the popup itself, so it does not clash with the
        // menu-bar item holding the same key, which would make the shortcut ambiguous at window
        // level.
        a->setShortcutContext(Qt::WidgetShortcut);
    }
    // The window carries the popup's shortcuts, so they work while the popup is closed.
    form_->addAction(actions_.value(QStringLiteral("MenuItem50")));

    // The mod INIs of the game, filled when the "Gothic" button is pressed.
    PopupMenu5 = new QMenu(form_);
    // Created empty here, with no items.
    PopupMenu5->setObjectName(QStringLiteral("PopupMenu5"));

    // Code templates of the status bar's New button; the templates fill it.
    PopupMenu4 = new QMenu(form_);
    PopupMenu4->setObjectName(QStringLiteral("PopupMenu4"));
    FillCodeTemplateMenu(PopupMenu4);
}

// ---------------------------------------------------------------------------------------
// Handlers

void TMainFrame::SaveRule() {
    // SettingsWrites counts only the saves that SettingsSaveByRule reports as made.
    if (form_->SettingsSaveByRule())
        ++SettingsWrites;
}

// Maps a piece to its View menu item, its widget and the Settings flag that remembers it; the show
// and hide handlers act only through this triple.
TMainFrame::PieceRow TMainFrame::row(Piece piece) {
    vx::TPanels& p = Settings.Panels;
    switch (piece) {
        case Piece::MainToolbar:
            return {MenuItem52, ToolBar1, &p.MainToolbar};
        case Piece::DialogToolbar:
            // The setting names do not follow the piece names: the dialog toolbar is stored in
            // p.Toolbar1.
            return {MenuItem65, ToolBar2, &p.Toolbar1};
        case Piece::RightToolbar:
            return {MenuItem298, Panel42, &p.RightToolbar};
        case Piece::DialogPanel:
            return {MenuItem49, Panel3, &p.DialogPanel};
        case Piece::TreeViewPanel:
            return {MenuItem131, Panel9, &p.TreeViewPanel};
        case Piece::FolderViewPanel:
            return {MenuItem186, Panel31, &p.FolderViewPanel};
        case Piece::LowerLine1:
            return {MenuItem51, Panel2, &p.LowerLine1};
        case Piece::LowerLine2:
            return {MenuItem53, Panel4, &p.LowerLine2};
    }
    // Reached only for a value outside the enumerators; it falls back to the main toolbar.
    return {MenuItem52, ToolBar1, &p.MainToolbar};
}

void TMainFrame::TogglePiece(Piece piece) {
    const PieceRow r = row(piece);
    // The new state comes from the widget, not from the menu check, so the check mark and the
    // setting are brought into line with what is actually shown.
    const bool show = r.control->isHidden();
    r.control->setVisible(show);
    if (piece == Piece::LowerLine2)
        BitBtn4->setVisible(show);
    r.item->setChecked(show);
    *r.setting = show;
    SaveRule();
}

// Unlike TogglePiece, this only hides, so calling it on a hidden piece leaves the same state.
void TMainFrame::ClosePiece(Piece piece) {
    const PieceRow r = row(piece);
    r.control->setVisible(false);
    r.item->setChecked(false);
    *r.setting = false;
    SaveRule();
}

void TMainFrame::ToggleSide(Side side) {
    // Dialog and TreeView are tested explicitly; any other side is treated as FolderView.
    QAction* item = side == Side::Dialog ? MenuItem76 : side == Side::TreeView ? MenuItem192 : MenuItem193;
    bool& setting = side == Side::Dialog     ? Settings.Panels.DialogOnRight
                    : side == Side::TreeView ? Settings.Panels.TreeViewOnRight
                                             : Settings.Panels.FolderViewOnRight;
    // Here the check mark is flipped first and the setting is copied from it; placeSidePanels then
    // moves the panels to match the flags.
    item->setChecked(!item->isChecked());
    setting = item->isChecked();
    placeSidePanels();
    SaveRule();
}

static int presetFromCaption(QAction* item, int index) {
    bool ok = false;
    // Mnemonic ampersands are removed before parsing, so a translated caption such as "&240" still
    // gives 240; a caption that is not a positive number falls back to the preset for the index.
    const int width = item->text().remove(QLatin1Char('&')).trimmed().toInt(&ok);
    return ok && width > 0 ? width : TMainFrame::PresetWidth(index);
}

void TMainFrame::SetTreeViewWidth(QAction* item) {
    const QList<QAction*> order{MenuItem134, MenuItem135, MenuItem133, MenuItem136};
    // The list order is the preset index. An action not in the list changes nothing.
    const int index = int(order.indexOf(item));
    if (index < 0)
        return;
    // Checking it through the exclusive group unchecks the other presets, even when this is called
    // directly rather than from a click.
    item->setChecked(true);
    Panel9->setFixedWidth(presetFromCaption(item, index));
    // The setting stores the preset index, not the pixel width taken from the caption.
    Settings.Panels.TreeViewWidth = index;
    SaveRule();
}

void TMainFrame::SetFolderViewWidth(QAction* item) {
    const QList<QAction*> order{MenuItem188, MenuItem189, MenuItem190, MenuItem191};
    const int index = int(order.indexOf(item));
    if (index < 0)
        return;
    item->setChecked(true);
    Panel31->setFixedWidth(presetFromCaption(item, index));
    Settings.Panels.FolderViewWidth = index;
    SaveRule();
}

void TMainFrame::ToggleAlwaysOnTop() {
    // The new state is read from the window flag itself.
    const bool onTop = !form_->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    const bool wasVisible = form_->isVisible();
    form_->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // Changing a window flag hides a visible window, so it is shown again only if it was visible
    // before.
    if (wasVisible)
        form_->show();
    // The menu check is flipped on its own and the setting copied from it, just as in the three
    // handlers below.
    MenuItem46->setChecked(!MenuItem46->isChecked());
    Settings.AlwaysOnTop = MenuItem46->isChecked();
    SaveRule();
}

void TMainFrame::ToggleStartMaximized() {
    MenuItem150->setChecked(!MenuItem150->isChecked());
    // The Settings field names differ from the handler names, so they are matched here by hand.
    Settings.StartMaximilized = MenuItem150->isChecked();
    SaveRule();
}

void TMainFrame::ToggleTextsGoingRight() {
    MenuItem361->setChecked(!MenuItem361->isChecked());
    Settings.TextsGoingToTheRight = MenuItem361->isChecked();
    SaveRule();
}

void TMainFrame::ToggleMovingTextsStopped() {
    MenuItem368->setChecked(!MenuItem368->isChecked());
    Settings.MovingTextsStopped = MenuItem368->isChecked();
    SaveRule();
}
