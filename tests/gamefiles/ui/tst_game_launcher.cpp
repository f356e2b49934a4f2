#include "gamefiles/game_launch.h"
#include "gamefiles/ui/game_launcher.h"
#include "platform/file_io.h"
#include "platform/process_probe.h"
#include "platform/program_runner.h"
#include "support/fake_services.h"
#include "support/program_files.h"
#include "support/scripted_dialogs.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <system_error>

#ifndef Q_OS_WIN
#include <signal.h>
#endif

// The game launch in a game folder of its own, with a fake game (a script standing in for
// Wine that records how it was started, looks at the folder and waits to be let go). Whatever
// a test does, no stand-in outlives it: each one lets go of the test's output, ends by itself
// after a minute, and is ended when its test is over.
class GameLauncherTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void launchRunsTheModAndPutsTheFolderBack();
    void declinedLaunchTouchesNothing();
    void refusedBaseIsTold_data();
    void refusedBaseIsTold();
    void missingGameTouchesNothing();
    void gameThatCannotStartIsRolledBack();
    void zSpyStartsAPauseBeforeTheGame();
    void closingInTheZSpyPausePutsTheFolderBack();
    void closedProgramLeavesTheGameAndTheNextStartRestores();
    void nextStartWaitsForAGameStillRunning();
    void crashBeforeTheGameStartedIsPutBack();
    void unreadableJournalIsSetAside();
    void restoreWithNothingToDo();
    void journalTable_data();
    void journalTable();

private:
    void put(const QString& relative, const QByteArray& bytes);
    QByteArray get(const QString& relative) const;
    QMap<QString, QByteArray> tree() const;
    QStringList log(const QString& program) const;
    void release();
    void endStandIns();
    QString game() const { return gameDir->path(); }
    QString journal() const { return programDir->filePath(QStringLiteral("data/launch_journal.json")); }

    std::unique_ptr<QTemporaryDir> gameDir;
    std::unique_ptr<QTemporaryDir> programDir;
    std::unique_ptr<QTemporaryDir> logDir;
    std::unique_ptr<FakeShellService> shell;
    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<TGameLauncher> launcher;
};

namespace {

// A runner that finds every program but cannot start the game.
class NoStartRunner : public vx::DesktopProgramRunner {
public:
    using vx::DesktopProgramRunner::DesktopProgramRunner;
    std::unique_ptr<QProcess> startWatched(const vx::ProgramCall&, QString* error) override
    {
        *error = QStringLiteral("refused by the test");
        return nullptr;
    }
};

// The desktop runner, noting what the launch journal holds at the moment the game starts.
class JournalAtStartRunner : public vx::DesktopProgramRunner {
public:
    JournalAtStartRunner(const QString& wine, QString journal) : DesktopProgramRunner(wine), journal_(std::move(journal)) {}
    std::unique_ptr<QProcess> startWatched(const vx::ProgramCall& call, QString* error) override
    {
        AtStart = vx::readWholeFile(journal_).bytes;
        return DesktopProgramRunner::startWatched(call, error);
    }
    QByteArray AtStart;

private:
    QString journal_;
};

}  // namespace

void GameLauncherTest::put(const QString& relative, const QByteArray& bytes)
{
    QVERIFY(writeTestFile(gameDir->filePath(relative), bytes));
}

QByteArray GameLauncherTest::get(const QString& relative) const { return readTestFile(gameDir->filePath(relative)); }

QMap<QString, QByteArray> GameLauncherTest::tree() const { return folderTree(game()); }

QStringList GameLauncherTest::log(const QString& program) const
{
    QFile f(logDir->filePath(program + QStringLiteral(".log")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void GameLauncherTest::release()
{
    QFile f(logDir->filePath(QStringLiteral("release")));
    QVERIFY(f.open(QIODevice::WriteOnly));
}

void GameLauncherTest::init()
{
#ifdef Q_OS_WIN
    QSKIP("a shell script stands in for the game");
#endif
    gameDir = std::make_unique<QTemporaryDir>();
    programDir = std::make_unique<QTemporaryDir>();
    logDir = std::make_unique<QTemporaryDir>();
    dialogs = ScriptedDialogs::install();
    shell = std::make_unique<FakeShellService>();
    shell->ProgramFolder = programDir->path() + u'/';

    // The stand-in for Wine: records the program, its folder and its arguments; the game
    // notes what Data/ holds, waits to be let go (a minute at most) and leaves its dump behind;
    // told to exit at once (the file exit-at-once holds the code), it ends as a failing start
    // does, touching nothing.
    // It holds none of the test's output open, so a test that fails never keeps its runner
    // waiting for the stand-in's end.
    const QString logs = logDir->path();
    const QString wine = logDir->filePath(QStringLiteral("wine"));
    QFile script(wine);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\n"
                                "exec </dev/null >/dev/null 2>&1\n"
                                "prog=$(basename \"$1\"); shift\n"
                                "log='%1'/\"$prog\".log\n"
                                "pwd > \"$log.tmp\"\n"
                                "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$log.tmp\"; done\n"
                                "[ \"$prog\" = zSpy.exe ] && { mv \"$log.tmp\" \"$log\"; exit 0; }\n"
                                "[ -e '%1'/exit-at-once ] && { mv \"$log.tmp\" \"$log\"; exit $(cat '%1'/exit-at-once); }\n"
                                "LC_ALL=C ls ../Data > '%1'/data-during.txt\n"
                                "mv \"$log.tmp\" \"$log\"\n"
                                "end=$(( $(date +%s) + 60 ))\n"
                                "while [ ! -e '%1'/release ] && [ $(date +%s) -lt $end ]; do sleep 0.02; done\n"
                                "printf 'run dump' > ../VDFS.DMP\n")
                     .arg(logs)
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    shell->Runner = std::make_unique<vx::DesktopProgramRunner>(wine);

    put(QStringLiteral("Data/Worlds.vdf"), "worlds");
    put(QStringLiteral("Data/c.mod"), "c");
    put(QStringLiteral("Data/ModVDF/a.mod"), "a");
    put(QStringLiteral("Data/ModVDF/b.MOD"), "b");
    put(QStringLiteral("System/Gothic2.exe"), "exe");
    put(QStringLiteral("System/GothicMod.exe"), "exe");
    put(QStringLiteral("System/GOTHIC.INI"), "[GAME]");
    put(QStringLiteral("System/MyMod.ini"), "[INFO]\r\nTitle=My VDF mod\r\n[FILES]\r\nVDF=a.mod b.MOD\r\nBase=B.ini\r\n");
    put(QStringLiteral("System/B.ini"), "the user's own B");
    put(QStringLiteral("VDFS.DMP"), "vanilla dump");
    put(QStringLiteral("vdfs_B.dmp"), "mod dump");
    shell->Settings.PathGothic2 = game();
    launcher = std::make_unique<TGameLauncher>();
}

// Ends every stand-in game of this test's game folder that still runs.
void GameLauncherTest::endStandIns()
{
#ifndef Q_OS_WIN
    if (!gameDir)
        return;
    for (const char* program : {"Gothic2.exe", "GothicMod.exe", "Spacer2.exe", "Spacer.exe"}) {
        for (qint64 pid : vx::processesOfProgram(gameDir->filePath(QStringLiteral("System/") + QLatin1String(program))))
            ::kill(pid_t(pid), SIGKILL);
    }
#endif
}

void GameLauncherTest::cleanup()
{
    if (logDir)
        release();
    if (launcher && launcher->GameRunning()) {
        QSignalSpy ended(launcher.get(), &TGameLauncher::GameEnded);
        ended.wait(5000);
    }
    // A test that failed may have left a game that was never let go, or whose end went unseen.
    endStandIns();
    launcher.reset();
    shell.reset();
    DialogService::install(nullptr);
    vx::setAtomicWriteFaultForTesting({});
}

void GameLauncherTest::launchRunsTheModAndPutsTheFolderBack()
{
    const QMap<QString, QByteArray> before = tree();
    shell->Settings.Gothic.NoSound = true;
    shell->SureAnswers = {true, true};
    QSignalSpy started(launcher.get(), &TGameLauncher::GameStarted);
    QSignalSpy ended(launcher.get(), &TGameLauncher::GameEnded);
    QVERIFY(launcher->MenuItemIni(game(), true, QStringLiteral("MyMod.ini")));
    // The question says what will happen: the game starts with this mod.
    QCOMPARE(shell->SureAsked, QList<int>{1072});
    QCOMPARE(shell->SureArgs, QList<QStringList>{{"MyMod.ini"}});
    QCOMPARE(started.size(), 1);
    QCOMPARE(shell->MusicCalls, QStringList{"before"});  // the music rests while the game runs
    QTRY_VERIFY(!log(QStringLiteral("Gothic2.exe")).isEmpty());

    // The game was started in System/ with its switches, and saw only the mod's archives.
    QCOMPARE(log(QStringLiteral("Gothic2.exe")),
             (QStringList{QFileInfo(gameDir->filePath(QStringLiteral("System"))).canonicalFilePath(),
                          "-game:B.ini", "-znosound"}));
    QFile during(logDir->filePath(QStringLiteral("data-during.txt")));
    QVERIFY(during.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(during.readAll()).split(u'\n', Qt::SkipEmptyParts),
             (QStringList{"ModVDF", "Worlds.vdf", "a.mod", "b.MOD"}));
    QCOMPARE(get(QStringLiteral("System/B.ini")), get(QStringLiteral("System/MyMod.ini")));
    QCOMPARE(get(QStringLiteral("VDFS.DMP")), QByteArray("mod dump"));
    QVERIFY(QFile::exists(journal()));
    vx::LaunchJournal j;
    QVERIFY(vx::journalFromBytes(vx::readWholeFile(journal()).bytes, {game()}, &j, nullptr));
    QVERIFY(j.gameStarted);
    QVERIFY(vx::processIsRunning(j.pid, j.processMark));

    // A second launch while the game runs is refused before it asks anything.
    QVERIFY(!launcher->MenuItemIni(game(), true, QStringLiteral("MyMod.ini")));
    QCOMPARE(shell->SureAsked.size(), 1);
    QVERIFY(dialogs->lastAsked().contains(QLatin1String("L1260")));

    release();
    QVERIFY(ended.wait(5000));
    QVERIFY(!launcher->GameRunning());
    QCOMPARE(shell->MusicCalls, (QStringList{"before", "after"}));
    QVERIFY(!QFile::exists(journal()));
    QMap<QString, QByteArray> expected = before;
    expected[QStringLiteral("vdfs_B.dmp")] = "run dump";  // the mod keeps the dump of its run
    QCOMPARE(tree(), expected);
}

void GameLauncherTest::declinedLaunchTouchesNothing()
{
    const QMap<QString, QByteArray> before = tree();
    shell->SureAnswers = {false};
    QVERIFY(!launcher->MenuItemIni(game(), true, QStringLiteral("MyMod.ini")));
    QCOMPARE(tree(), before);
    QVERIFY(!QFile::exists(journal()));
    QVERIFY(dialogs->asked.isEmpty());
    QVERIFY(shell->MusicCalls.isEmpty());
}

void GameLauncherTest::refusedBaseIsTold_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("line");
    QTest::newRow("GOTHIC.INI") << QByteArray("VDF=a.mod\r\nBase=gothic.ini") << "L1261";
    QTest::newRow("the INI itself") << QByteArray("VDF=a.mod\r\nBase=MyMod.ini") << "L1261";
    QTest::newRow("a path") << QByteArray("VDF=a.mod\r\nBase=..\\..\\x.ini") << "L1262";
}

void GameLauncherTest::refusedBaseIsTold()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, line);
    put(QStringLiteral("System/MyMod.ini"), ini);
    const QMap<QString, QByteArray> before = tree();
    shell->SureAnswers = {true};
    QVERIFY(!launcher->MenuItemIni(game(), true, QStringLiteral("MyMod.ini")));
    QCOMPARE(tree(), before);
    QCOMPARE(dialogs->asked.size(), 1);
    QVERIFY2(dialogs->asked.first().startsWith(QStringLiteral("error: ") + line), qPrintable(dialogs->asked.first()));
    QVERIFY(!QFile::exists(journal()));
}

void GameLauncherTest::missingGameTouchesNothing()
{
    QVERIFY(QFile::remove(gameDir->filePath(QStringLiteral("System/Gothic2.exe"))));
    const QMap<QString, QByteArray> before = tree();
    shell->SureAnswers = {true};
    QVERIFY(!launcher->MenuItemIni(game(), true, QStringLiteral("MyMod.ini")));
    QCOMPARE(tree(), before);
    QVERIFY(dialogs->asked.first().startsWith(QStringLiteral("error: L1263")));
    // The world editor is another program.
    shell->Settings.Gothic.Spacer = true;
    shell->SureAnswers = {true};
    QVERIFY(!launcher->MenuItemIni(game(), true, QStringLiteral("MyMod.ini")));
    QVERIFY(dialogs->lastAsked().contains(QLatin1String("Spacer2.exe")));
}

void GameLauncherTest::gameThatCannotStartIsRolledBack()
{
    shell->Runner = std::make_unique<NoStartRunner>(logDir->filePath(QStringLiteral("wine")));
    const QMap<QString, QByteArray> before = tree();
    shell->SureAnswers = {true};
    QVERIFY(!launcher->MenuItemIni(game(), true, QStringLiteral("MyMod.ini")));
    QCOMPARE(tree(), before);
    QVERIFY(!QFile::exists(journal()));
    QVERIFY(!launcher->GameRunning());
    QVERIFY(dialogs->lastAsked().contains(QLatin1String("refused by the test")));
    QCOMPARE(shell->MusicCalls, (QStringList{"before", "after"}));
}

void GameLauncherTest::zSpyStartsAPauseBeforeTheGame()
{
    put(QStringLiteral("_work/tools/zSpy/zSpy.exe"), "zspy");
    shell->Settings.Gothic.ZSpy = 8;
    shell->SureAnswers = {true};
    launcher->TimerZSpy->setInterval(300);
    QSignalSpy started(launcher.get(), &TGameLauncher::GameStarted);
    QVERIFY(launcher->MenuItemIni(game(), true, QStringLiteral("MyMod.ini")));
    // zSpy runs and the window goes on; the game follows after the pause.
    QVERIFY(launcher->TimerZSpy->isActive());
    QVERIFY(launcher->GameRunning());
    QCOMPARE(started.size(), 0);
    QTRY_COMPARE(log(QStringLiteral("zSpy.exe")).size(), 1);  // its folder, no arguments
    QVERIFY(started.wait(3000));
    QTRY_VERIFY(!log(QStringLiteral("Gothic2.exe")).isEmpty());
    QCOMPARE(log(QStringLiteral("Gothic2.exe")).mid(1), (QStringList{"-game:B.ini", "-zlog:8,s"}));
}

void GameLauncherTest::closingInTheZSpyPausePutsTheFolderBack()
{
    put(QStringLiteral("_work/tools/zSpy/zSpy.exe"), "zspy");
    const QMap<QString, QByteArray> before = tree();
    shell->Settings.Gothic.ZSpy = 4;
    shell->SureAnswers = {true};
    launcher->TimerZSpy->setInterval(60000);
    QVERIFY(launcher->MenuItemIni(game(), true, QStringLiteral("MyMod.ini")));
    QVERIFY(QFile::exists(gameDir->filePath(QStringLiteral("Data/a.mod"))));
    // The program ends (its services first) before the game was started.
    shell.reset();
    launcher.reset();
    QCOMPARE(tree(), before);
    QVERIFY(!QFile::exists(journal()));
    QVERIFY(log(QStringLiteral("Gothic2.exe")).isEmpty());
}

void GameLauncherTest::closedProgramLeavesTheGameAndTheNextStartRestores()
{
    const QMap<QString, QByteArray> before = tree();
    shell->SureAnswers = {true};
    QVERIFY(launcher->MenuItemIni(game(), true, QStringLiteral("MyMod.ini")));
    QTRY_VERIFY(!log(QStringLiteral("Gothic2.exe")).isEmpty());
    vx::LaunchJournal j;
    QVERIFY(vx::journalFromBytes(vx::readWholeFile(journal()).bytes, {game()}, &j, nullptr));

    // The program ends while the game runs: the game goes on, the journal stays.
    launcher.reset();
    QVERIFY(vx::processIsRunning(j.pid, j.processMark));
    QVERIFY(QFile::exists(journal()));
    release();
    QTRY_VERIFY(!vx::processIsRunning(j.pid, j.processMark));
    QCOMPARE(get(QStringLiteral("VDFS.DMP")), QByteArray("run dump"));

    // The next start puts the folder back and keeps the dump of the run for the mod.
    launcher = std::make_unique<TGameLauncher>();
    launcher->RecoverOnStart();
    QVERIFY(!launcher->GameRunning());
    QVERIFY(dialogs->lastAsked().startsWith(QStringLiteral("inform: L1265")));
    QVERIFY(!QFile::exists(journal()));
    QMap<QString, QByteArray> expected = before;
    expected[QStringLiteral("vdfs_B.dmp")] = "run dump";
    QCOMPARE(tree(), expected);
}

void GameLauncherTest::nextStartWaitsForAGameStillRunning()
{
    const QMap<QString, QByteArray> before = tree();
    shell->SureAnswers = {true, true};
    QVERIFY(launcher->MenuItemIni(game(), true, QStringLiteral("MyMod.ini")));
    QTRY_VERIFY(!log(QStringLiteral("Gothic2.exe")).isEmpty());
    launcher.reset();

    // The game of the earlier run still runs: it is watched, and nothing moves until it ends.
    launcher = std::make_unique<TGameLauncher>();
    launcher->TimerG->setInterval(50);
    launcher->RecoverOnStart();
    QVERIFY(launcher->GameRunning());
    QVERIFY(launcher->TimerG->isActive());
    QCOMPARE(shell->MusicCalls.last(), QStringLiteral("before"));
    QVERIFY(!launcher->MenuItemIni(game(), true, QStringLiteral("MyMod.ini")));
    QVERIFY(dialogs->lastAsked().contains(QLatin1String("L1260")));
    QVERIFY(QFile::exists(gameDir->filePath(QStringLiteral("Data/a.mod"))));
    QSignalSpy ended(launcher.get(), &TGameLauncher::GameEnded);
    release();
    QVERIFY(ended.wait(5000));
    QVERIFY(!launcher->GameRunning());
    QCOMPARE(shell->MusicCalls.last(), QStringLiteral("after"));
    QMap<QString, QByteArray> expected = before;
    expected[QStringLiteral("vdfs_B.dmp")] = "run dump";
    QCOMPARE(tree(), expected);
}

void GameLauncherTest::crashBeforeTheGameStartedIsPutBack()
{
    const QMap<QString, QByteArray> before = tree();
    // A launch that got as far as moving the files, written as the launch writes it.
    vx::LaunchRequest r;
    r.iniName = QStringLiteral("MyMod.ini");
    r.iniText = QString::fromUtf8(get(QStringLiteral("System/MyMod.ini")));
    vx::LaunchJournal j = vx::journalOfPlan(vx::planLaunch(r, vx::snapshotGameFolder(game())), game(), r.iniName, true);
    QCOMPARE(vx::carryOutLaunch(j, journal()), QString());
    put(QStringLiteral("VDFS.DMP"), "something");  // not the game's: it never started
    launcher->RecoverOnStart();
    QVERIFY(!QFile::exists(journal()));
    QCOMPARE(get(QStringLiteral("vdfs_B.dmp")), QByteArray("mod dump"));
    QCOMPARE(tree(), before);
}

void GameLauncherTest::unreadableJournalIsSetAside()
{
    QDir().mkpath(programDir->filePath(QStringLiteral("data")));
    QFile f(journal());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("{\"kind\":\"vyxtrelda-launch-journal\",\"version\":1,\"game\":\"" + game().toUtf8() +
            "\",\"steps\":[{\"kind\":\"created\",\"to\":\"../etc\"}]}");
    f.close();
    launcher->RecoverOnStart();
    QVERIFY(dialogs->lastAsked().startsWith(QStringLiteral("error: L1270")));
    QVERIFY(!QFile::exists(journal()));
    QVERIFY(QFile::exists(journal() + QStringLiteral(".unreadable")));
    // Launches go on.
    shell->SureAnswers = {true};
    QVERIFY(launcher->MenuItemIni(game(), true, QStringLiteral("MyMod.ini")));
}

void GameLauncherTest::restoreWithNothingToDo()
{
    launcher->RestoreNow();
    QVERIFY(dialogs->lastAsked().startsWith(QStringLiteral("inform: L1269")));
}

namespace {

enum Scenario {
    KilledAfterStartMarkGameRuns,
    KilledAfterStartMarkGameNeverRan,
    KilledAfterStartMarkNoDumpOfItsOwn,
    JournalWriteFails,
    JournalOfAnotherFolder,
    AnotherFolderThenBackAtStart,
    AnotherFolderThenBackByRestore,
    AnotherFolderPutBackOnChoice,
    AnotherFolderGone,
    TwoJournalsSetAside,
    EditedBaseCopy,
    LinksInsideTheGameFolder,
    BaseWithAColon,
    FullDiskOnRestore,
    RestoreWithOneProblem,
    ExitsAtOnce,            // the stand-in ends at once with the row's code
    ExitsAtOnceNoDumpOfItsOwn,
};

std::error_code fullDisk(vx::AtomicWriteStep, qint64) { return std::make_error_code(std::errc::no_space_on_device); }

}  // namespace

// The launch journal through what can go wrong between a launch and the next start. Unless
// the row says otherwise, the folder ends exactly as before the launch, and the mod keeps the
// dump the game left (`dump`; null: the mod has none).
void GameLauncherTest::journalTable_data()
{
    QTest::addColumn<int>("scenario");
    QTest::addColumn<QString>("message");  // how the last message begins; empty: none
    QTest::addColumn<bool>("journalKept");
    QTest::addColumn<QByteArray>("dump");  // vdfs_B.dmp at the end
    QTest::addColumn<int>("exitCode");     // of a game that ends at once
    QTest::newRow("killed after the start mark, the game runs on")
        << int(KilledAfterStartMarkGameRuns) << "" << false << QByteArray("run dump") << 0;
    QTest::newRow("killed after the start mark, the game never ran")
        << int(KilledAfterStartMarkGameNeverRan) << "inform: L1265" << false << QByteArray("mod dump") << 0;
    QTest::newRow("killed after the start mark, the game never ran, no dump of the mod's own")
        << int(KilledAfterStartMarkNoDumpOfItsOwn) << "inform: L1265" << false << QByteArray() << 0;
    QTest::newRow("the start mark cannot be written")
        << int(JournalWriteFails) << "error: L1074" << false << QByteArray("mod dump") << 0;
    QTest::newRow("an edited journal names another folder")
        << int(JournalOfAnotherFolder) << "choice: L1075" << false << QByteArray("mod dump") << 0;
    QTest::newRow("another folder in the settings, then back: the next start puts it back")
        << int(AnotherFolderThenBackAtStart) << "inform: L1265" << false << QByteArray("run dump") << 0;
    QTest::newRow("another folder in the settings, then back: Restore Game Folder puts it back")
        << int(AnotherFolderThenBackByRestore) << "inform: L1265" << false << QByteArray("run dump") << 0;
    QTest::newRow("another folder in the settings: put back on the user's choice")
        << int(AnotherFolderPutBackOnChoice) << "inform: L1265" << false << QByteArray("run dump") << 0;
    QTest::newRow("another folder in the settings, its folder gone: the journal stays")
        << int(AnotherFolderGone) << "error: L1277" << false << QByteArray("mod dump") << 0;
    QTest::newRow("two journals set aside, both kept")
        << int(TwoJournalsSetAside) << "error: L1270" << false << QByteArray("mod dump") << 0;
    QTest::newRow("the Base copy edited while the game ran is kept and named")
        << int(EditedBaseCopy) << "inform: L1276" << false << QByteArray("run dump") << 0;
    QTest::newRow("links inside the game folder")
        << int(LinksInsideTheGameFolder) << "" << false << QByteArray("run dump") << 0;
    QTest::newRow("Base=a:b.ini") << int(BaseWithAColon) << "error: L1262" << false << QByteArray("mod dump") << 0;
    QTest::newRow("full disk when the game has ended")
        << int(FullDiskOnRestore) << "" << false << QByteArray("run dump") << 0;
    QTest::newRow("a restore with one problem keeps the journal and says so")
        << int(RestoreWithOneProblem) << "error: L1266" << true << QByteArray("run dump") << 0;
    // A game that ends at once ran not: the dump it leaves is the original, not the mod's.
    QTest::newRow("the game exits at once with 0") << int(ExitsAtOnce) << "" << false << QByteArray("mod dump") << 0;
    QTest::newRow("the game exits at once with 1")
        << int(ExitsAtOnce) << "error: L1238" << false << QByteArray("mod dump") << 1;
    QTest::newRow("the game exits at once with 0, no dump of the mod's own")
        << int(ExitsAtOnceNoDumpOfItsOwn) << "" << false << QByteArray() << 0;
    QTest::newRow("the game exits at once with 1, no dump of the mod's own")
        << int(ExitsAtOnceNoDumpOfItsOwn) << "error: L1238" << false << QByteArray() << 1;
}

void GameLauncherTest::journalTable()
{
    QFETCH(int, scenario);
    QFETCH(QString, message);
    QFETCH(bool, journalKept);
    QFETCH(QByteArray, dump);
    QFETCH(int, exitCode);
    const auto launch = [&] {
        shell->SureAnswers = {true};
        QVERIFY(launcher->MenuItemIni(game(), true, QStringLiteral("MyMod.ini")));
        QTRY_VERIFY(!log(QStringLiteral("Gothic2.exe")).isEmpty());
    };
    const auto gameEnds = [&] {
        QSignalSpy ended(launcher.get(), &TGameLauncher::GameEnded);
        release();
        QVERIFY(ended.wait(5000));
    };
    QTemporaryDir other;
    const QString victim = other.filePath(QStringLiteral("victim.txt"));

    if (scenario == LinksInsideTheGameFolder) {
        put(QStringLiteral("Dumps/real.dmp"), "vanilla dump");
        QVERIFY(QFile::remove(gameDir->filePath(QStringLiteral("VDFS.DMP"))));
        QVERIFY(QFile::link(QStringLiteral("Dumps/real.dmp"), gameDir->filePath(QStringLiteral("VDFS.DMP"))));
    } else if (scenario == BaseWithAColon) {
        put(QStringLiteral("System/MyMod.ini"), "VDF=a.mod b.MOD\r\nBase=a:b.ini\r\n");
    } else if (scenario == KilledAfterStartMarkNoDumpOfItsOwn || scenario == ExitsAtOnceNoDumpOfItsOwn) {
        QVERIFY(QFile::remove(gameDir->filePath(QStringLiteral("vdfs_B.dmp"))));
    }
    QMap<QString, QByteArray> expected = tree();
    expected.remove(QStringLiteral("vdfs_B.dmp"));
    if (!dump.isNull())
        expected[QStringLiteral("vdfs_B.dmp")] = dump;
    // The program ends while the game runs, the game ends, and the next start finds the
    // settings naming another game folder: the journal is kept for its folder, which stays
    // as the launch left it, and launches in other folders are free to go.
    const auto keptForAnotherFolder = [&](const QVariant& answer) {
        launch();
        vx::LaunchJournal j;
        QVERIFY(vx::journalFromBytes(vx::readWholeFile(journal()).bytes, {game()}, &j, nullptr));
        launcher.reset();
        release();
        QTRY_VERIFY(!vx::processIsRunning(j.pid, j.processMark));
        shell->Settings.PathGothic2 = other.path();
        launcher = std::make_unique<TGameLauncher>();
        if (answer.isValid())
            dialogs->answers = {answer};
        launcher->RecoverOnStart();
        const QStringList told = dialogs->asked.filter(QStringLiteral("choice: L1075"));
        QVERIFY2(told.size() == 1 && told.first().contains(game()), qPrintable(dialogs->asked.join(u'\n')));
    };
    const auto lastAsked = [&] { return dialogs->asked.isEmpty() ? QString() : dialogs->lastAsked(); };
    const auto stillSwitched = [&] {
        QVERIFY(!launcher->JournalPending());
        QCOMPARE(launcher->WaitingJournals().size(), 1);
        QCOMPARE(get(QStringLiteral("System/B.ini")), get(QStringLiteral("System/MyMod.ini")));
        QCOMPARE(get(QStringLiteral("System/B.ini.vxkeep")), QByteArray("the user's own B"));
        QCOMPARE(get(QStringLiteral("VDFS.DMP")), QByteArray("run dump"));
        QCOMPARE(get(QStringLiteral("Data/a.mod")), QByteArray("a"));
    };

    switch (scenario) {
    case KilledAfterStartMarkGameRuns: {
        auto* runner = new JournalAtStartRunner(logDir->filePath(QStringLiteral("wine")), journal());
        shell->Runner.reset(runner);
        launch();
        // The start was on record before the game ran.
        vx::LaunchJournal atStart;
        QVERIFY(vx::journalFromBytes(runner->AtStart, {game()}, &atStart, nullptr));
        QVERIFY(atStart.gameStarted);
        // The program died after marking the start, before it could note the game's process.
        vx::LaunchJournal j;
        QVERIFY(vx::journalFromBytes(vx::readWholeFile(journal()).bytes, {game()}, &j, nullptr));
        j.pid = 0;
        j.processMark.clear();
        QVERIFY(vx::writeFileAtomically(journal(), vx::journalToBytes(j)).isEmpty());
        launcher.reset();
        launcher = std::make_unique<TGameLauncher>();
        launcher->TimerG->setInterval(50);
        launcher->RecoverOnStart();
        // Nothing moves under the running game: it is found and waited for.
        QVERIFY(launcher->GameRunning());
        QCOMPARE(get(QStringLiteral("Data/a.mod")), QByteArray("a"));
        gameEnds();
        break;
    }
    case KilledAfterStartMarkGameNeverRan:
    case KilledAfterStartMarkNoDumpOfItsOwn: {
        vx::LaunchRequest r;
        r.iniName = QStringLiteral("MyMod.ini");
        r.iniText = QString::fromUtf8(get(QStringLiteral("System/MyMod.ini")));
        vx::LaunchJournal j = vx::journalOfPlan(vx::planLaunch(r, vx::snapshotGameFolder(game())), game(), r.iniName, true);
        QCOMPARE(vx::carryOutLaunch(j, journal()), QString());
        QCOMPARE(vx::markGameStarting(j, journal()), QString());
        launcher->RecoverOnStart();
        QVERIFY(!launcher->GameRunning());
        break;
    }
    case JournalWriteFails: {
        // zSpy's pause lies between preparing the folder and marking the start.
        put(QStringLiteral("_work/tools/zSpy/zSpy.exe"), "zspy");
        expected = tree();
        shell->Settings.Gothic.ZSpy = 4;
        shell->SureAnswers = {true};
        launcher->TimerZSpy->setInterval(50);
        QVERIFY(launcher->MenuItemIni(game(), true, QStringLiteral("MyMod.ini")));
        vx::setAtomicWriteFaultForTesting(fullDisk);
        QTRY_VERIFY(!launcher->GameRunning());
        vx::setAtomicWriteFaultForTesting({});
        QTRY_COMPARE(log(QStringLiteral("zSpy.exe")).size(), 1);
        QVERIFY(log(QStringLiteral("Gothic2.exe")).isEmpty());
        QCOMPARE(shell->MusicCalls, (QStringList{"before", "after"}));
        break;
    }
    case JournalOfAnotherFolder: {
        QVERIFY(writeTestFile(victim, "keep me"));
        vx::LaunchJournal j;
        j.gameFolder = other.path();
        j.steps = {{vx::LaunchStep::Created, {}, QStringLiteral("victim.txt"), {}}};
        QVERIFY(writeTestFile(journal(), vx::journalToBytes(j)));
        launcher->RecoverOnStart();  // the question is dismissed
        QVERIFY(lastAsked().contains(other.path()));
        QCOMPARE(readTestFile(victim), QByteArray("keep me"));
        QCOMPARE(launcher->WaitingJournals().size(), 1);
        QVERIFY(!QFile::exists(journal() + QStringLiteral(".unreadable")));
        // Launches in the game folder of the settings go on.
        shell->SureAnswers = {true};
        QVERIFY(launcher->MenuItemIni(game(), true, QStringLiteral("MyMod.ini")));
        QTRY_VERIFY(!log(QStringLiteral("Gothic2.exe")).isEmpty());
        gameEnds();
        expected[QStringLiteral("vdfs_B.dmp")] = "run dump";
        QCOMPARE(launcher->WaitingJournals().size(), 1);
        QCOMPARE(readTestFile(victim), QByteArray("keep me"));
        break;
    }
    case AnotherFolderThenBackAtStart: {
        keptForAnotherFolder({});
        stillSwitched();
        // Started again with the other folder: nothing more is said, nothing moves.
        const qsizetype told = dialogs->asked.size();
        launcher = std::make_unique<TGameLauncher>();
        launcher->RecoverOnStart();
        QCOMPARE(dialogs->asked.size(), told);
        stillSwitched();
        // The settings name the folder again: the next start puts it back.
        shell->Settings.PathGothic2 = game();
        launcher = std::make_unique<TGameLauncher>();
        launcher->RecoverOnStart();
        QVERIFY(launcher->WaitingJournals().isEmpty());
        break;
    }
    case AnotherFolderThenBackByRestore:
        keptForAnotherFolder({});
        // Restore Game Folder offers it again while the settings name the other folder.
        launcher->RestoreNow();
        QVERIFY(lastAsked().startsWith(QStringLiteral("choice: L1075")));
        stillSwitched();
        shell->Settings.PathGothic2 = game();
        launcher->RestoreNow();
        QVERIFY(launcher->WaitingJournals().isEmpty());
        break;
    case AnotherFolderPutBackOnChoice:
        keptForAnotherFolder(0);  // Restore Game Folder
        QVERIFY(launcher->WaitingJournals().isEmpty());
        break;
    case AnotherFolderGone: {
        vx::LaunchJournal j;
        j.gameFolder = other.filePath(QStringLiteral("gone"));
        j.steps = {{vx::LaunchStep::Created, {}, QStringLiteral("victim.txt"), {}}};
        QVERIFY(writeTestFile(journal(), vx::journalToBytes(j)));
        dialogs->answers = {0};  // Restore Game Folder
        launcher->RecoverOnStart();
        QVERIFY(lastAsked().contains(j.gameFolder));
        QCOMPARE(launcher->WaitingJournals().size(), 1);
        break;
    }
    case TwoJournalsSetAside:
        for (const QByteArray& text : {QByteArray("first"), QByteArray("second")}) {
            QVERIFY(writeTestFile(journal(), text));
            launcher->RecoverOnStart();
        }
        QCOMPARE(readTestFile(journal() + QStringLiteral(".unreadable")), QByteArray("first"));
        QCOMPARE(readTestFile(journal() + QStringLiteral(".unreadable2")), QByteArray("second"));
        QVERIFY(lastAsked().contains(journal() + QStringLiteral(".unreadable2")));
        break;
    case EditedBaseCopy:
        launch();
        put(QStringLiteral("System/B.ini"), "edited while the game ran");
        gameEnds();
        expected[QStringLiteral("System/B.ini.edited")] = "edited while the game ran";
        QVERIFY(lastAsked().contains(gameDir->filePath(QStringLiteral("System/B.ini.edited"))));
        break;
    case LinksInsideTheGameFolder:
        launch();
        gameEnds();
        QVERIFY(QFileInfo(gameDir->filePath(QStringLiteral("VDFS.DMP"))).isSymLink());
        break;
    case BaseWithAColon:
        shell->SureAnswers = {true};
        QVERIFY(!launcher->MenuItemIni(game(), true, QStringLiteral("MyMod.ini")));
        break;
    case FullDiskOnRestore:
        launch();
        vx::setAtomicWriteFaultForTesting(fullDisk);
        gameEnds();
        vx::setAtomicWriteFaultForTesting({});
        break;
    case ExitsAtOnce:
    case ExitsAtOnceNoDumpOfItsOwn: {
        QVERIFY(writeTestFile(logDir->filePath(QStringLiteral("exit-at-once")), QByteArray::number(exitCode)));
        QSignalSpy ended(launcher.get(), &TGameLauncher::GameEnded);
        shell->SureAnswers = {true};
        launcher->MenuItemIni(game(), true, QStringLiteral("MyMod.ini"));
        QVERIFY(!ended.isEmpty() || ended.wait(5000));
        QCOMPARE(log(QStringLiteral("Gothic2.exe")).mid(1), QStringList{"-game:B.ini"});  // it was started
        // The reason is the runner's.
        if (exitCode != 0)
            QVERIFY2(lastAsked().contains(vx::endedReason(QStringLiteral("Gothic2.exe"), false, exitCode)),
                     qPrintable(lastAsked()));
        break;
    }
    case RestoreWithOneProblem:
        launch();
        put(QStringLiteral("Data/c.mod"), "a new c");  // where the parked c.mod goes back
        gameEnds();
        QVERIFY(dialogs->lastAsked().contains(QLatin1String("Data/ModVDF/c.mod")));
        QCOMPARE(get(QStringLiteral("Data/ModVDF/c.mod")), QByteArray("c"));
        expected[QStringLiteral("Data/c.mod")] = "a new c";
        expected[QStringLiteral("Data/ModVDF/c.mod")] = "c";
        break;
    }

    if (message.isEmpty())
        QVERIFY2(dialogs->asked.isEmpty(), qPrintable(dialogs->asked.join(u'\n')));
    else
        QVERIFY2(!dialogs->asked.isEmpty() && dialogs->lastAsked().startsWith(message),
                 qPrintable(dialogs->asked.join(u'\n')));
    QCOMPARE(QFile::exists(journal()), journalKept);
    QVERIFY(!launcher->GameRunning());
    QCOMPARE(tree(), expected);
}

QTEST_MAIN(GameLauncherTest)
#include "tst_game_launcher.moc"
