/*
 * Wires the main window's game entries, found by object name, to their work. Go To Folder items
 * open sub-folders of the current game, and file-list submenus are rebuilt from the game folder
 * each time they are about to show. The launch popup hands a chosen mod INI to the launcher, while
 * the other lists open the chosen file in the editor. Buttons start outside programs or open
 * script-library catalogs. Entries of outside programs are enabled only while their program file
 * exists; this is checked again when the main window is shown or activated and when the menus
 * holding MenuItem366 or MenuItem354 open. The game folder is read from the shell service at each
 * use and not kept here.
 */
#include "gamefiles/ui/game_menus.h"

#include "app/shell_service.h"
#include "app/ui/dialog_service.h"
#include "app/ui/frame_icons.h"
#include "editor/editor_service.h"
#include "gamefiles/ui/game_launcher.h"
#include "gamefiles/ui/game_start_options.h"
#include "platform/program_runner.h"
#include "platform/shell.h"

#include <QAbstractButton>
#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QFileInfo>
#include <QMenu>
#include <QWidget>

namespace {

// Where each program is started from.
struct ProgramEntry {
    // The object name of the entry below the main window; it may name an action or a widget such
    // as a button.
    const char* control;
    vx::OutsideProgram program;
};
// These four entries are the ones RefreshPrograms enables or disables, each by the existence of
// its program file.
const ProgramEntry ProgramEntries[] = {
    {"SpeedButton28", vx::OutsideProgram::VdfsTool},
    {"SpeedButton9", vx::OutsideProgram::NpcViewer},
    {"MenuItem366", vx::OutsideProgram::Quintrel},
    {"MenuItem354", vx::OutsideProgram::MusicPlayer},
};

// The short text drawn on the icon of every entry of a list; a value outside the switch gives an
// empty text.
QString badgeOf(vx::GameFileList kind)
{
    switch (kind) {
    case vx::GameFileList::LaunchInis: return QStringLiteral("G");
    case vx::GameFileList::Inis: return QStringLiteral("INI");
    case vx::GameFileList::Vms: return QStringLiteral("VM");
    case vx::GameFileList::Srcs: return QStringLiteral("SRC");
    case vx::GameFileList::Pmls: return QStringLiteral("PML");
    case vx::GameFileList::Mdss: return QStringLiteral("MDS");
    case vx::GameFileList::Ascs: return QStringLiteral("ASC");
    }
    return {};
}

// A submenu left without entries gets one empty entry, so that it stays a submenu.
void finishMenu(QMenu* menu)
{
    // A submenu that already has entries is left as it is.
    if (!menu->actions().isEmpty())
        return;
    // The placeholder is disabled so that choosing it does nothing; FindFilesOfExt clears it with
    // the rest before refilling.
    auto* empty = new QAction(QString(), menu);
    empty->setEnabled(false);
    menu->addAction(empty);
}

// Removes every entry; the entries the menu owns are deleted with it.
void clearMenu(QMenu* menu) { menu->clear(); }

}  // namespace

// Both child objects are made before any handler is connected, since the launch entries and
// RecoverOnStart reach Launcher; Options is parented to the main window, Launcher to this object.
TGameMenus::TGameMenus(QWidget* mainWindow, std::function<void()> gameChanged)
    : QObject(mainWindow), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("GameMenus"));
    Options = new TGameStartOptions(mainWindow, std::move(gameChanged));
    Launcher = new TGameLauncher(this);

    // Each Go To Folder entry keeps its own relative path in the lambda, so one slot serves them
    // all; an entry not found by name is skipped.
    for (const vx::GameSubFolder& f : vx::goToFolderEntries()) {
        if (QAction* a = Item(QLatin1String(f.item)))
            connect(a, &QAction::triggered, this, [this, path = QString::fromLatin1(f.path)] { OpenGameFolder(path); });
    }
    // Every kind whose enum value lies from Inis to Ascs has its submenu refilled on each opening;
    // the placeholder is added at once so that the entry shows as a submenu before its first
    // opening.
    for (int k = int(vx::GameFileList::Inis); k <= int(vx::GameFileList::Ascs); ++k) {
        const auto kind = vx::GameFileList(k);
        if (QMenu* m = Menu(QLatin1String(vx::gameFileListSpec(kind).item) + QStringLiteral("Menu"))) {
            finishMenu(m);
            connect(m, &QMenu::aboutToShow, this, [this, kind] { FindFilesOfExt(kind); });
        }
    }
    // Connects a button found by name to a handler; a button that is not found is skipped.
    const auto button = [this](const char* name, void (TGameMenus::*handler)()) {
        if (auto* b = mainWindow_->findChild<QAbstractButton*>(QLatin1String(name)))
            connect(b, &QAbstractButton::clicked, this, handler);
    };
    button("SpeedButton10", &TGameMenus::SpeedButton10Click);
    button("SpeedButton11", &TGameMenus::SpeedButton11Click);
    button("SpeedButton28", &TGameMenus::SpeedButton28Click);
    button("SpeedButton9", &TGameMenus::SpeedButton9Click);
    // The catalog entry is captured by reference, so it has to stay alive as long as the button's
    // connection.
    for (const vx::LibraryCatalog& c : vx::libraryCatalogs()) {
        if (auto* b = mainWindow_->findChild<QAbstractButton*>(QLatin1String(c.button)))
            connect(b, &QAbstractButton::clicked, this, [this, &c] { OpenCatalog(c); });
    }
    if (QAction* a = Item(QStringLiteral("MenuItem366")))
        connect(a, &QAction::triggered, this, &TGameMenus::MenuItem366Click);
    // Restore Game Folder goes straight to the launcher.
    if (QAction* a = Item(QStringLiteral("MenuItemRestoreGame")))
        connect(a, &QAction::triggered, Launcher, &TGameLauncher::RestoreNow);

    // The program entries follow what is installed whenever the window or a menu opens.
    mainWindow_->installEventFilter(this);
    // The refresh is connected to the nearest QMenu among the item's parents; an item with no menu
    // among its parents gets no such connection.
    for (const char* name : {"MenuItem366", "MenuItem354"}) {
        if (QAction* a = Item(QLatin1String(name))) {
            for (QObject* p = a->parent(); p; p = p->parent()) {
                if (auto* menu = qobject_cast<QMenu*>(p)) {
                    connect(menu, &QMenu::aboutToShow, this, &TGameMenus::RefreshPrograms);
                    break;
                }
            }
        }
    }
}

// findChild searches all descendants and gives the first object of that name and type, or nullptr.
QMenu* TGameMenus::Menu(const QString& name) const { return mainWindow_->findChild<QMenu*>(name); }

// Goes through FindMenuItem, so the name of a submenu yields that submenu's action.
QAction* TGameMenus::Item(const QString& name) const { return FindMenuItem(mainWindow_, name); }

bool TGameMenus::eventFilter(QObject* watched, QEvent* event)
{
    // Only the main window's activation and showing refresh the entries; no event is consumed,
    // every one goes on to the default filter.
    if (watched == mainWindow_ && (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show))
        RefreshPrograms();
    return QObject::eventFilter(watched, event);
}

void TGameMenus::RefreshPrograms()
{
    // Without a shell service there are no folders to check, so the entries keep their state.
    if (!vx::hasShellService())
        return;
    vx::ShellService& shell = vx::shellService();
    for (const ProgramEntry& e : ProgramEntries) {
        // This is the same lookup StartProgram uses, so an entry is enabled exactly when a click
        // would find its program file.
        const vx::OutsideProgramCall call = vx::outsideProgram(e.program, shell.gameFolder(), shell.programFolder());
        const bool present = QFileInfo(call.program).isFile();
        // The control may be a menu action or a widget; each is enabled through its own type, and
        // a name found as neither is left alone.
        QObject* o = mainWindow_->findChild<QObject*>(QLatin1String(e.control));
        if (auto* a = qobject_cast<QAction*>(o))
            a->setEnabled(present);
        else if (auto* w = qobject_cast<QWidget*>(o))
            w->setEnabled(present);
    }
}

void TGameMenus::RecoverOnStart()
{
    Launcher->RecoverOnStart();
}

void TGameMenus::OpenGameFolder(const QString& Relative)
{
    // A game folder of only spaces counts as none, so nothing opens.
    const QString game = vx::shellService().gameFolder();
    if (game.trimmed().isEmpty())
        return;
    OpenOrTell(vx::shellService().mainWindow(), vx::gameSubFolder(game, Relative));
}

void TGameMenus::FindFilesOfExt(vx::GameFileList Kind)
{
    const vx::GameFileListSpec& spec = vx::gameFileListSpec(Kind);
    // LaunchInis fills the launch popup PopupMenu5; every other kind fills the submenu named by
    // its item followed by "Menu", the name the constructor looked up.
    QMenu* menu = Kind == vx::GameFileList::LaunchInis
                      ? Menu(QStringLiteral("PopupMenu5"))
                      : Menu(QLatin1String(spec.item) + QStringLiteral("Menu"));
    if (!menu)
        return;
    // Clearing first keeps the entries from piling up over repeated openings.
    clearMenu(menu);
    const QString game = vx::shellService().gameFolder();
    const QIcon icon = BadgeIcon(badgeOf(Kind), QColor(70, 96, 128));
    if (!game.trimmed().isEmpty()) {
        for (const vx::GameFileEntry& e : vx::findFilesOfExt(game, Kind)) {
            auto* a = new QAction(icon, e.caption, menu);
            a->setData(e.path);
            // A launch entry keeps the game folder and the current game as they were when the menu
            // was filled, and passes only the INI's file name.
            if (Kind == vx::GameFileList::LaunchInis) {
                const bool gothic2 = vx::shellService().isGothic2();
                connect(a, &QAction::triggered, this, [this, game, gothic2, name = QFileInfo(e.path).fileName()] {
                    Launcher->MenuItemIni(game, gothic2, name);
                });
            } else {
                // Other entries open their file in the editor by its full path.
                connect(a, &QAction::triggered, this, [path = e.path] { vx::editorService().openFile(path); });
            }
            menu->addAction(a);
        }
    }
    // The launch popup is left empty when no INI is found, so SpeedButton10Click sees that and
    // does not pop it up; the other submenus get the placeholder.
    if (Kind != vx::GameFileList::LaunchInis)
        finishMenu(menu);
}

void TGameMenus::SpeedButton10Click()
{
    const QString game = vx::shellService().gameFolder();
    // With an empty relative path, gameSubFolder gives the game folder itself; when that folder
    // does not exist the button does nothing.
    if (game.trimmed().isEmpty() || !QFileInfo(vx::gameSubFolder(game, QString())).isDir())
        return;
    FindFilesOfExt(vx::GameFileList::LaunchInis);
    if (QMenu* menu = Menu(QStringLiteral("PopupMenu5")); menu && !menu->actions().isEmpty())
        menu->popup(QCursor::pos());
}

void TGameMenus::SpeedButton11Click()
{
    if (QMenu* menu = Menu(QStringLiteral("PopupMenu6")))
        menu->popup(QCursor::pos());
}

void TGameMenus::StartProgram(vx::OutsideProgram Which)
{
    vx::ShellService& shell = vx::shellService();
    const vx::OutsideProgramCall call = vx::outsideProgram(Which, shell.gameFolder(), shell.programFolder());
    // A missing program makes the entries be checked again, which disables the clicked control,
    // and nothing is started.
    if (!QFileInfo(call.program).isFile()) {
        RefreshPrograms();
        return;
    }
    QString why;
    // The program starts without arguments in its working folder; the reason for a failure is
    // shown to the user.
    if (!shell.programs().startDetached({call.program, {}, call.workingFolder}, &why))
        DialogService::instance().showError(shell.mainWindow(), why);
}

void TGameMenus::OpenCatalog(const vx::LibraryCatalog& Catalog)
{
    vx::ShellService& shell = vx::shellService();
    // Without the script library the missing-library window is shown instead of the catalog.
    if (!shell.IsPluginOfVersionAvailable(0, 1, 0, 0)) {
        shell.ShowMissingLibrary(1, 0, 0);
        return;
    }
    // The catalog file lies in the catalogs folder below the plugin path.
    OpenOrTell(vx::shellService().mainWindow(), shell.GetPluginPath(0) + QStringLiteral("catalogs/") + QLatin1String(Catalog.file));
}

void TGameMenus::SpeedButton28Click() { StartProgram(vx::OutsideProgram::VdfsTool); }
void TGameMenus::SpeedButton9Click() { StartProgram(vx::OutsideProgram::NpcViewer); }
void TGameMenus::MenuItem366Click() { StartProgram(vx::OutsideProgram::Quintrel); }
