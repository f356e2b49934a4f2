/*
 * Sets up the Settings submenus for the syntax highlighter and the auto completor. Actions the
 * main window already has are reused by object name, and only missing ones are created. Menu items
 * only emit highlighterChosen or autoCompletorChosen. The Set* methods write a choice into the
 * Edits entry of the active tab, and Highlighter ticks the menu items to match that tab. The
 * active tab comes from the activeIndex_ callback, and an index outside Edits means there is no
 * tab. One completion popup, SynCompletion1, is attached to the active editor, and only while that
 * tab's completor is AutoGothic.
 */
#include "editor/ui/highlighter_menus.h"

#include "app/app_paths.h"
#include "app/ui/globals.h"
#include "editor/highlighters.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/completion_popup.h"
#include "editor/ui/daedalus_highlighter.h"
#include "editor/ui/edit_tab.h"
#include "editor/ui/editor_highlighter.h"
#include "editor/ui/stock_highlighters.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

// Captions of the highlighter items; None takes language line 60.
QString highlighterCaption(int highlight)
{
    switch (highlight) {
    case vx::HighGothic: return QStringLiteral("Gothic File (*.d, *.src, *.mds, *.asc, *.pml, *.zen)");
    case vx::HighPascal: return QStringLiteral("Pascal");
    case vx::HighFreePascal: return QStringLiteral("Free Pascal (*.pas, *.dpr, *.dpk, *.inc)");
    case vx::HighCpp: return QStringLiteral("C++ (*.c, *.cpp, *.h, *.hpp, *.hh)");
    case vx::HighJava: return QStringLiteral("Java (*.java)");
    case vx::HighTex: return QStringLiteral("TeX (*.tex)");
    case vx::HighVB: return QStringLiteral("Visual Basic (*.bas)");
    case vx::HighPerl: return QStringLiteral("Perl (*.pl, *.pm, *.cgi)");
    case vx::HighHTML: return QStringLiteral("HTML (*.html, *.htm)");
    case vx::HighXML: return QStringLiteral("XML (*.xml, *.xsd, *.xsl, *.xslt, *.dtd)");
    case vx::HighLFM: return QStringLiteral("Form Files (*.lfm)");
    case vx::HighSQL: return QStringLiteral("SQL (*.sql)");
    case vx::HighUnixShell: return QStringLiteral("UNIX Shell Script (*.sh)");
    case vx::HighCSS: return QStringLiteral("CSS (*.css)");
    case vx::HighPHP: return QStringLiteral("PHP (*.php, *.php3, *.phtml)");
    case vx::HighPython: return QStringLiteral("Python (*.py)");
    case vx::HighIni: return QStringLiteral("Ini File (*.ini, *.vm)");
    default: return QStringLiteral("None");
    }
}

QString textOr(const QString& text, const char* fallback)
{
    // An empty language string falls back to the English text given.
    return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

}  // namespace

THighlighterMenus::THighlighterMenus(QMainWindow* window, std::function<QString(int)> lang,
                                     std::function<int()> activeIndex)
    : QObject(window), window_(window), lang_(std::move(lang)), activeIndex_(std::move(activeIndex))
{
    // createMenus runs before the popup exists, and the popup loads its words from the data folder
    // under ApplicationFolder.
    setObjectName(QStringLiteral("HighlighterMenus"));
    createMenus();
    SynCompletion1 = new TCompletionPopup(this);
    SynCompletion1->LoadWords(ApplicationFolder + vx::FolderData);
}

void THighlighterMenus::createMenus()
{
    // Settings > Syntax Highlighter and Settings > Auto Completor: the frame may have made them.
    // A submenu is found by its own name or by the name of the item that opens it.
    auto findSubmenu = [this](const QString& name) -> QMenu* {
        if (auto* m = window_->findChild<QMenu*>(name))
            return m;
        for (QAction* a : window_->findChildren<QAction*>(name))
            if (a->menu())
                return a->menu();
        return nullptr;
    };
    MenuItem78 = findSubmenu(QStringLiteral("MenuItem78"));
    MenuItem96 = findSubmenu(QStringLiteral("MenuItem96"));
    // The Settings menu is matched by its title with '&' removed, so "&Settings" matches. It is
    // only searched for or created when a submenu is still missing.
    if (!MenuItem78 || !MenuItem96) {
        QMenu* settingsMenu = nullptr;
        for (QAction* a : window_->menuBar()->actions()) {
            if (a->menu() && a->menu()->title().remove(QLatin1Char('&')) == QLatin1String("Settings")) {
                settingsMenu = a->menu();
                break;
            }
        }
        if (!settingsMenu) {
            settingsMenu = window_->menuBar()->addMenu(QStringLiteral("Settings"));
            settingsMenu->setObjectName(QStringLiteral("MenuSettings"));
        }
        if (!MenuItem78) {
            MenuItem78 = settingsMenu->addMenu(textOr(lang_(57), "Syntax Highlighter"));
            MenuItem78->setObjectName(QStringLiteral("MenuItem78"));
        }
        if (!MenuItem96) {
            MenuItem96 = settingsMenu->addMenu(textOr(lang_(58), "Auto Completor"));
            MenuItem96->setObjectName(QStringLiteral("MenuItem96"));
        }
    }
    // An item found anywhere in the window by its highlighter name is reused, and only missing
    // items are added to MenuItem78. Both reused and new items are made checkable and connected
    // here.
    for (int h : vx::highlighterMenuOrder()) {
        const QString name = vx::highlighterMenuItemName(h);
        QAction* item = window_->findChild<QAction*>(name);
        if (!item) {
            item = MenuItem78->addAction(h == vx::HighNone ? textOr(lang_(60), "None") : highlighterCaption(h));
            item->setObjectName(name);
        }
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, h] { Q_EMIT highlighterChosen(h); });
    }
    MenuItem97 = window_->findChild<QAction*>(QStringLiteral("MenuItem97"));
    if (!MenuItem97) {
        MenuItem97 = MenuItem96->addAction(textOr(lang_(60), "None"));
        MenuItem97->setObjectName(QStringLiteral("MenuItem97"));
    }
    MenuItem98 = window_->findChild<QAction*>(QStringLiteral("MenuItem98"));
    if (!MenuItem98) {
        MenuItem98 = MenuItem96->addAction(QStringLiteral("Gothic Scripts"));
        MenuItem98->setObjectName(QStringLiteral("MenuItem98"));
    }
    MenuItem97->setCheckable(true);
    MenuItem98->setCheckable(true);
    // These only emit signals. Changing the tab is left to SetAutoCompletorOfActiveTab.
    connect(MenuItem97, &QAction::triggered, this, [this] { Q_EMIT autoCompletorChosen(vx::AutoNone); });
    connect(MenuItem98, &QAction::triggered, this, [this] { Q_EMIT autoCompletorChosen(vx::AutoGothic); });
}

QAction* THighlighterMenus::HighlighterMenuItem(int Highlight) const
{
    // The item is looked up by name on every call and is null when none exists, so every caller
    // checks it.
    return window_->findChild<QAction*>(vx::highlighterMenuItemName(Highlight));
}

void THighlighterMenus::HighlighterOnStart()
{
    // Without an active tab this returns at once, leaving the menus and the popup untouched,
    // unlike Highlighter, which detaches the popup.
    const int i = activeIndex_();
    if (i < 0 || i >= Edits.size())
        return;
    TEdit& e = Edits[i];
    // The highlighter and completor are derived from the file name and always stored in the tab,
    // but the editor's highlighter is reapplied only when changesEditor is set.
    const vx::HighlighterChoice choice = vx::highlighterForFileName(e.FileName);
    e.Highlight = choice.highlight;
    e.AutoCompletor = choice.autoCompletor;
    if (choice.changesEditor && e.Edit)
        TEditorHighlighter::Of(e.Edit)->SetHighlight(e.Highlight);
    SynCompletion1->SetEditor(e.AutoCompletor == vx::AutoGothic ? e.Edit : nullptr);
    // Highlighter repeats the popup attachment and also ticks the menu items for the values just
    // stored.
    Highlighter();
}

void THighlighterMenus::Highlighter()
{
    const int i = activeIndex_();
    if (i < 0 || i >= Edits.size()) {
        // With no tab, the popup is detached and the menu ticks are left as they were.
        SynCompletion1->SetEditor(nullptr);
        return;
    }
    const TEdit& e = Edits[i];
    // Clearing first leaves only the tab's own highlighter item and completor item ticked.
    ClearMenuHighlighter();
    ClearMenuAutoCompletor();
    ChooseHighlighter(e.Highlight, e.AutoCompletor);
    SynCompletion1->SetEditor(e.AutoCompletor == vx::AutoGothic ? e.Edit : nullptr);
}

void THighlighterMenus::ChooseHighlighter(int Highlight, int AutoC)
{
    if (QAction* item = HighlighterMenuItem(Highlight))
        item->setChecked(true);
    (AutoC == vx::AutoGothic ? MenuItem98 : MenuItem97)->setChecked(true);
}

void THighlighterMenus::ClearMenuHighlighter()
{
    // This walks every value from 0 to HighCount-1 and skips values that have no menu item.
    for (int h = 0; h < vx::HighCount; ++h)
        if (QAction* item = HighlighterMenuItem(h))
            item->setChecked(false);
}

void THighlighterMenus::ClearMenuAutoCompletor()
{
    MenuItem97->setChecked(false);
    MenuItem98->setChecked(false);
}

void THighlighterMenus::SetHighlighterOfActiveTab(int Highlight)
{
    ClearMenuHighlighter();
    const int i = activeIndex_();
    if (i >= 0 && i < Edits.size()) {
        Edits[i].Highlight = Highlight;
        if (Edits[i].Edit)
            TEditorHighlighter::Of(Edits[i].Edit)->SetHighlight(Highlight);
    }
    // The chosen item is ticked even when there is no active tab to store the choice in.
    if (QAction* item = HighlighterMenuItem(Highlight))
        item->setChecked(true);
}

void THighlighterMenus::SetAutoCompletorOfActiveTab(int AutoC)
{
    ClearMenuAutoCompletor();
    const int i = activeIndex_();
    const bool on = AutoC == vx::AutoGothic;
    if (i >= 0 && i < Edits.size()) {
        // Any value other than AutoGothic is stored as AutoNone, so the tab only ever holds one of
        // those two values.
        Edits[i].AutoCompletor = on ? vx::AutoGothic : vx::AutoNone;
        SynCompletion1->SetEditor(on ? Edits[i].Edit : nullptr);
    } else {
        SynCompletion1->SetEditor(nullptr);
    }
    (on ? MenuItem98 : MenuItem97)->setChecked(true);
}

void THighlighterMenus::SetAllHighlighters()
{
    // The user's colours were applied with the settings; the stock highlighters take the
    // Daedalus comment colour and the fixed theme, once per start.
    TDaedalusColors::instance().SetFromSettings(Settings.Hight);
    SetStockCommentColor(TDaedalusColors::instance().Color(vx::DaedalusStyle::Comment));
    SetStockUserColours(false);
    ReapplyStockColours();
}
