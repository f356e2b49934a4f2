/*
 * Checks that TGameMenus connects the main window's named menus, actions and tool buttons to their
 * work. init builds a temporary tree with game1, game2 and program folders and points a
 * FakeShellService at it. It also installs a runner that records program starts and a
 * default-handler hook that records opened paths. Then it creates bare QMenu, QAction and
 * QToolButton objects under one widget, found later by object name, and only then constructs
 * TGameMenus over that widget. Each test triggers those objects and compares what the fakes
 * recorded. cleanup drops the widget tree before the services and then clears the hooks.
 */
#include "gamefiles/ui/game_launcher.h"
#include "gamefiles/ui/game_menus.h"
#include "gamefiles/ui/game_start_options.h"
#include "platform/shell.h"
#include "support/fake_services.h"
#include "support/program_files.h"
#include "support/scripted_dialogs.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// The main window's game entries, given their work by name: the file lists, the launch
// popup, Go To Folder, the outside programs and the game choice.
class GameMenusTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void fileListsAreRebuiltWhenOpened();
    void launchPopupOffersTheModInis();
    void goToFolderOpensTheSubFolder();
    void missingProgramsAreDisabled();
    void gameChoiceSwitchesTheFolder();
    void restoreEntryWithNothingToDo();
    void catalogsNeedTheScriptLibrary();

private:
    void put(const QString& relative);
    // Both lookups search main's whole child tree by object name and return null for a name init
    // did not create, so each test depends on init having made the object it asks for.
    QMenu* menu(const QString& name) const { return main->findChild<QMenu*>(name); }
    QAction* item(const QString& name) const { return main->findChild<QAction*>(name); }
    // Lists the texts of m's actions in order; an entry with no text contributes an empty string.
    QStringList captions(QMenu* m) const;

    // Records each startDetached call instead of starting a program and reports success, so tests
    // read the program, working folder and arguments back in call order.
    struct RecordingRunner : vx::DesktopProgramRunner {
        QList<vx::ProgramCall> calls;
        bool startDetached(const vx::ProgramCall& call, QString*) override
        {
            calls.append(call);
            return true;
        }
    };

    // runner is only an observer: init moves the object it points to into shell->Runner, so it
    // lives exactly as long as shell.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<FakeShellService> shell;
    std::unique_ptr<FakeEditorService> editor;
    ScriptedDialogs* dialogs = nullptr;
    RecordingRunner* runner = nullptr;
    std::unique_ptr<QWidget> main;
    TGameMenus* menus = nullptr;
    // opened collects every path given to the default-handler hook, and gameChanges counts calls
    // of the callback passed to TGameMenus; init resets both for each test.
    QStringList opened;
    int gameChanges = 0;
};

// Writes an empty file at a path relative to the temporary folder; a failing QVERIFY returns only
// from put, so the failure is recorded but the calling test keeps running.
void GameMenusTest::put(const QString& relative)
{
    QVERIFY(writeTestFile(dir->filePath(relative), {}));
}

QStringList GameMenusTest::captions(QMenu* m) const
{
    QStringList l;
    for (QAction* a : m->actions())
        l << a->text();
    return l;
}

void GameMenusTest::init()
{
    // A fresh temporary folder per test keeps files put by one test, such as the program files in
    // missingProgramsAreDisabled, out of the next.
    dir = std::make_unique<QTemporaryDir>();
    shell = std::make_unique<FakeShellService>();
    editor = std::make_unique<FakeEditorService>();
    dialogs = ScriptedDialogs::install();
    auto r = std::make_unique<RecordingRunner>();
    // The raw pointer is taken before the move because afterwards shell->Runner owns the runner
    // and r is empty.
    runner = r.get();
    shell->Runner = std::move(r);
    // The trailing slash matters: later expectations join ProgramFolder and a relative name by
    // plain concatenation, e.g. ProgramFolder + "library/catalogs/...".
    shell->ProgramFolder = dir->filePath(QStringLiteral("program/"));
    shell->Settings.PathGothic2 = dir->filePath(QStringLiteral("game2"));
    shell->Settings.PathGothic1 = dir->filePath(QStringLiteral("game1"));
    // PathGothic is the current game folder; starting it equal to the game2 path with UseGothic2
    // set makes game2 current, which gameChoiceSwitchesTheFolder flips to game1 and back.
    shell->Settings.PathGothic = shell->Settings.PathGothic2;
    shell->Settings.UseGothic2 = true;
    opened.clear();
    // Each path is recorded and reported as opened, so Go To Folder and the catalog buttons can be
    // checked without a desktop program starting.
    vx::setDefaultHandlerOverride([this](const QString& url) {
        opened.append(url);
        return true;
    });
    // game2 gets two INI files in system and one script under Scripts/Content; game1 gets no
    // files, and no program exists until a test puts one.
    put(QStringLiteral("game2/system/Gothic.ini"));
    put(QStringLiteral("game2/system/MyMod.ini"));
    put(QStringLiteral("game2/_work/data/Scripts/Content/Gothic.src"));

    // The named entries, as the main window's frame makes them.
    main = std::make_unique<QWidget>();
    // The submenu itself is named with a Menu suffix while its menuAction carries the bare name,
    // so tests address the list as, e.g., MenuItem327Menu.
    const auto sub = [this](const QString& name) {
        auto* m = new QMenu(main.get());
        m->setObjectName(name + QStringLiteral("Menu"));
        m->menuAction()->setObjectName(name);
        return m;
    };
    for (const char* name : {"MenuItem327", "MenuItem329", "MenuItem331", "MenuItem333", "MenuItem335", "MenuItem337"})
        sub(QLatin1String(name));
    for (const char* name : {"PopupMenu5", "PopupMenu6"}) {
        auto* m = new QMenu(main.get());
        m->setObjectName(QLatin1String(name));
    }
    auto* tools = new QMenu(main.get());
    // The tools entries sit in an unnamed QMenu under main, so item() still reaches them through
    // the child tree.
    for (const char* name : {"MenuItem366", "MenuItem354", "MenuItemRestoreGame", "MenuItem198"}) {
        auto* a = new QAction(QLatin1String(name), tools);
        a->setObjectName(QLatin1String(name));
        tools->addAction(a);
    }
    // One action per goToFolderEntries entry, named by its item field, so the Go To Folder test
    // can trigger MenuItem309 and the others by name.
    for (const vx::GameSubFolder& f : vx::goToFolderEntries()) {
        auto* a = new QAction(QLatin1String(f.caption), main.get());
        a->setObjectName(QLatin1String(f.item));
    }
    for (const char* name : {"SpeedButton10", "SpeedButton11", "SpeedButton28", "SpeedButton9", "BitBtn21",
                             "BitBtn22", "BitBtn23", "BitBtn24"}) {
        auto* b = new QToolButton(main.get());
        b->setObjectName(QLatin1String(name));
    }
    gameChanges = 0;
    // Constructed only after every named object exists; the callback counts game changes for
    // gameChoiceSwitchesTheFolder.
    menus = new TGameMenus(main.get(), [this] { ++gameChanges; });
}

void GameMenusTest::cleanup()
{
    // main goes first so the widgets are destroyed while shell and editor still exist; menus is
    // nulled with it.
    main.reset();
    menus = nullptr;
    editor.reset();
    shell.reset();
    vx::setDefaultHandlerOverride({});
    DialogService::install(nullptr);
}

void GameMenusTest::fileListsAreRebuiltWhenOpened()
{
    QMenu* inis = menu(QStringLiteral("MenuItem327Menu"));
    // Before the first aboutToShow the list holds one entry with no text, matched by a list of one
    // empty QString.
    QCOMPARE(captions(inis), QStringList{QString()});  // a submenu before it is opened
    // Opening twice and getting the same two names each time shows that opening rebuilds the list
    // instead of appending to it.
    for (int i = 0; i < 2; ++i) {
        Q_EMIT inis->aboutToShow();
        QCOMPARE(captions(inis), (QStringList{"Gothic.ini", "MyMod.ini"}));
    }
    Q_EMIT menu(QStringLiteral("MenuItem331Menu"))->aboutToShow();
    QCOMPARE(captions(menu(QStringLiteral("MenuItem331Menu"))), QStringList{"Content/Gothic.src"});
    // The caption shows only the part below Scripts, but the editor receives the script's full
    // path under game2/_work/data/Scripts.
    menu(QStringLiteral("MenuItem331Menu"))->actions().first()->trigger();
    QCOMPARE(editor->Opened, QStringList{dir->filePath(QStringLiteral("game2/_work/data/Scripts/Content/Gothic.src"))});
    // A list whose folder is missing keeps one empty entry.
    QMenu* vms = menu(QStringLiteral("MenuItem329Menu"));
    Q_EMIT vms->aboutToShow();
    QCOMPARE(captions(vms), QStringList{QString()});
    QVERIFY(!vms->actions().first()->isEnabled());
}

void GameMenusTest::launchPopupOffersTheModInis()
{
    QMenu* popup = menu(QStringLiteral("PopupMenu5"));
    // Only MyMod.ini is offered: the popup is filled from game2/system, and Gothic.ini, the other
    // INI there, is left out.
    menus->SpeedButton10Click();
    QCOMPARE(captions(popup), QStringList{"MyMod.ini"});
    popup->close();
    // Triggering the entry does not start anything at once; the shell records question number 1072
    // with the mod's file name as its only argument.
    popup->actions().first()->trigger();
    QCOMPARE(shell->SureAsked, QList<int>{1072});  // the launch asks first, naming the mod
    QCOMPARE(shell->SureArgs, QList<QStringList>{{"MyMod.ini"}});
    // Without a game folder nothing happens.
    shell->Settings.PathGothic = dir->filePath(QStringLiteral("nowhere"));
    popup->clear();
    menus->SpeedButton10Click();
    QVERIFY(popup->actions().isEmpty());
}

void GameMenusTest::goToFolderOpensTheSubFolder()
{
    // Each entry opens its sub-folder of the current game folder through the hook, in trigger
    // order; MenuItem305 opens the game folder itself.
    item(QStringLiteral("MenuItem309"))->trigger();
    item(QStringLiteral("MenuItem314"))->trigger();
    item(QStringLiteral("MenuItem305"))->trigger();
    QCOMPARE(opened, (QStringList{dir->filePath(QStringLiteral("game2/Data/ModVDF")),
                                  dir->filePath(QStringLiteral("game2/_work/data/Scripts")),
                                  dir->filePath(QStringLiteral("game2"))}));
}

void GameMenusTest::missingProgramsAreDisabled()
{
    auto* vdfs = main->findChild<QToolButton*>(QStringLiteral("SpeedButton28"));
    auto* npc = main->findChild<QToolButton*>(QStringLiteral("SpeedButton9"));
    // With none of the three programs on disk their button and menu entries are disabled, and a
    // direct SpeedButton9Click still records no call.
    menus->RefreshPrograms();
    QVERIFY(!vdfs->isEnabled());
    QVERIFY(!npc->isEnabled());
    QVERIFY(!item(QStringLiteral("MenuItem366"))->isEnabled());
    menus->SpeedButton9Click();
    QVERIFY(runner->calls.isEmpty());

    // The VDFS tool is looked for under the game folder, NPC-View and the quintrelToolName program
    // under the program folder.
    put(QStringLiteral("game2/_work/tools/vdfs/GothicVDFS.exe"));
    put(QStringLiteral("program/progs/NPC_View/NPC-View.exe"));
    put(QStringLiteral("program/") + vx::quintrelToolName());
    menus->RefreshPrograms();
    QVERIFY(vdfs->isEnabled());
    QVERIFY(npc->isEnabled());
    QVERIFY(item(QStringLiteral("MenuItem366"))->isEnabled());
    // MenuItem354 stays disabled after the refresh: none of the three files put here enables it.
    QVERIFY(!item(QStringLiteral("MenuItem354"))->isEnabled());
    vdfs->click();
    npc->click();
    item(QStringLiteral("MenuItem366"))->trigger();
    // Three calls in click order; the VDFS tool and NPC-View each start in their own folder, and
    // NPC-View gets no arguments.
    QCOMPARE(runner->calls.size(), 3);
    QCOMPARE(runner->calls[0].program, dir->filePath(QStringLiteral("game2/_work/tools/vdfs/GothicVDFS.exe")));
    QCOMPARE(runner->calls[0].workingFolder, dir->filePath(QStringLiteral("game2/_work/tools/vdfs/")));
    QCOMPARE(runner->calls[1].workingFolder, dir->filePath(QStringLiteral("program/progs/NPC_View/")));
    QVERIFY(runner->calls[1].arguments.isEmpty());
    QCOMPARE(runner->calls[2].program, dir->filePath(QStringLiteral("program/") + vx::quintrelToolName()));
}

void GameMenusTest::gameChoiceSwitchesTheFolder()
{
    QAction* gothic2 = item(QStringLiteral("MenuItem198"));
    // MenuItem198 toggles the game: the first trigger switches to game1, sets PathGothic to the
    // game1 path, unchecks the action, calls the change callback once and saves settings once; the
    // second trigger brings game2 back.
    gothic2->trigger();
    QVERIFY(!shell->Settings.UseGothic2);
    QCOMPARE(shell->Settings.PathGothic, dir->filePath(QStringLiteral("game1")));
    QVERIFY(!gothic2->isChecked());
    QCOMPARE(gameChanges, 1);
    QCOMPARE(shell->Saves, 1);
    gothic2->trigger();
    QVERIFY(shell->Settings.UseGothic2);
    QCOMPARE(shell->Settings.PathGothic, dir->filePath(QStringLiteral("game2")));
    QVERIFY(gothic2->isChecked());
}

void GameMenusTest::restoreEntryWithNothingToDo()
{
    item(QStringLiteral("MenuItemRestoreGame"))->trigger();
    // With nothing to restore the entry only informs, and the message the scripted dialogs record
    // starts with L1269.
    QVERIFY(dialogs->lastAsked().startsWith(QStringLiteral("inform: L1269")));
}

void GameMenusTest::catalogsNeedTheScriptLibrary()
{
    auto* tex = main->findChild<QToolButton*>(QStringLiteral("BitBtn22"));
    // A plugin under key 0 older than 1.0.0 blocks the texture catalog: one missing-library notice
    // naming 1.0.0 is shown and nothing opens.
    shell->InstalledPlugins.insert(0, vx::TVersion{0, 9, 9});
    tex->click();
    QCOMPARE(shell->MissingShown, QStringList{"library 1.0.0"});
    QVERIFY(opened.isEmpty());
    // At 1.0.0 both catalog buttons open their files under ProgramFolder/library/catalogs, and no
    // second notice appears.
    shell->InstalledPlugins.insert(0, vx::TVersion{1, 0, 0});
    tex->click();
    main->findChild<QToolButton*>(QStringLiteral("BitBtn21"))->click();
    QCOMPARE(opened, (QStringList{shell->ProgramFolder + QStringLiteral("library/catalogs/Texture Library/Texturkatalog.chm"),
                                  shell->ProgramFolder + QStringLiteral("library/catalogs/VOBcatalog/vobcatalog.htm")}));
    QCOMPARE(shell->MissingShown.size(), 1);
}

QTEST_MAIN(GameMenusTest)
#include "tst_game_menus.moc"
