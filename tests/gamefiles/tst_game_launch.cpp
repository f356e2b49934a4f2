/*
 * Tests the launch of a mod and the way the game folder is put back afterwards. planLaunch turns a
 * request (the mod INI's name and text, the game kind and the options) plus a snapshot of the
 * folder into steps, arguments, a program and a dump name. journalOfPlan turns the plan into a
 * journal; carryOutLaunch performs its steps, markGameStarting records the start, and
 * restoreGameFolder undoes the steps and stores the run's dump. Most tests build a fresh Gothic II
 * tree with standardTree and compare whole-folder maps from folderTree before and after. Other
 * tests round-trip journals through bytes, check symlinks leading out of the folder, inject
 * full-disk faults, and stop a driver process dead at each point.
 */
#include "gamefiles/game_launch.h"
#include "platform/file_io.h"
#include "support/program_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <system_error>

// The launch plan computed from a mod INI and the game folder, the journal, and the folder
// put back exactly as it was after the game, after a failed start and after a crash.
class GameLaunchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void plan_data();
    void plan();
    void argumentsInTheirOrder_data();
    void argumentsInTheirOrder();
    void programOfEachGameKind();
    void stepsOfAGothic2LaunchWithABase();
    void gothic1LaunchLeavesTheDumpAlone();
    void folderIsBackAfterTheGame();
    void failedStepPutsEverythingBack();
    void restoringTwiceIsHarmless();
    void copyChangedAfterTheLaunchIsKept();
    void runDumpStoredOnlyWhenTheGameRan_data();
    void runDumpStoredOnlyWhenTheGameRan();
    void journalRoundTrip();
    void hostileJournalIsRefused_data();
    void hostileJournalIsRefused();
    void snapshotFindsFoldersIgnoringCase();
    void everyPlannedNameFitsTheJournal_data();
    void everyPlannedNameFitsTheJournal();
    void journalOfAnotherFolderIsRefused();
    void linkLeadingOutIsRefusedBeforeAnythingMoves_data();
    void linkLeadingOutIsRefusedBeforeAnythingMoves();
    void linkInsideIsWrittenThroughAndStaysALink();
    void restoreNeverActsThroughALinkOut();
    void fullDiskOnRestoreKeepsTheRunsDump();
    void dumpThatCannotBeStoredStaysWhereItIs();
    void leftoverTemporariesAreRemoved();
    void filesPutBackAreReported();
    void interruptedAtAnyPointTheFolderComesBack();

private:
    // Needs dir to be set first, by standardTree or directly; until then dir is null.
    QString game() const { return dir->path(); }
    void put(const QString& relative, const QByteArray& bytes);
    QByteArray get(const QString& relative) const;
    // Maps each file's path relative to the game folder to its bytes, so a single comparison
    // checks every file at once.
    QMap<QString, QByteArray> tree() const;
    // Snapshots the game folder as it is at the moment of the call, so the plan sees any file a
    // test has just changed.
    vx::LaunchPlan planFor(const QString& iniName, const QByteArray& iniText, bool gothic2 = true,
                           const vx::TGothic& options = {});
    void standardTree();
    vx::LaunchJournal standardJournal();
    vx::LaunchJournal gameRanAndLeftItsDump(const QString& journalPath);
    void link(const QString& relative, const QString& target);
    // Held by pointer so that a test can start again on a new empty folder; replacing it deletes
    // the old folder.
    std::unique_ptr<QTemporaryDir> dir;
};

namespace {

// Builds a snapshot by hand with no disk behind it. Data and ModVDF are marked as existing, and
// every other field keeps its default.
vx::GameFolderSnapshot snapshot(const QStringList& data, const QStringList& parked, const QStringList& system,
                                const QStringList& root)
{
    vx::GameFolderSnapshot s;
    s.dataExists = true;
    s.modVdfExists = true;
    s.dataFiles = data;
    s.modVdfFiles = parked;
    s.systemFiles = system;
    s.rootFiles = root;
    return s;
}

// Joins with single spaces so that each plan row can state a whole list as one string; an empty
// list gives "".
QString join(const QStringList& l) { return l.join(u' '); }

}  // namespace

void GameLaunchTest::put(const QString& relative, const QByteArray& bytes)
{
    QVERIFY(writeTestFile(dir->filePath(relative), bytes));
}

QByteArray GameLaunchTest::get(const QString& relative) const { return readTestFile(dir->filePath(relative)); }

QMap<QString, QByteArray> GameLaunchTest::tree() const { return folderTree(game()); }

// The INI bytes are decoded as UTF-8 before planning.
vx::LaunchPlan GameLaunchTest::planFor(const QString& iniName, const QByteArray& iniText, bool gothic2,
                                       const vx::TGothic& options)
{
    vx::LaunchRequest r;
    r.iniName = iniName;
    r.iniText = QString::fromUtf8(iniText);
    r.gothic2 = gothic2;
    r.options = options;
    return vx::planLaunch(r, vx::snapshotGameFolder(game()));
}

// A Gothic II folder: two parked archives of the mod, one active archive of another mod, the
// vanilla dump, the mod's dump, and a file named like the mod's Base.
void GameLaunchTest::standardTree()
{
    // Each call starts from a new empty folder, so the calls within one test do not see each
    // other's files.
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    put(QStringLiteral("Data/Worlds.vdf"), "worlds");
    put(QStringLiteral("Data/c.mod"), "c");
    put(QStringLiteral("Data/ModVDF/a.mod"), "a");
    put(QStringLiteral("Data/ModVDF/b.MOD"), "b");
    put(QStringLiteral("System/Gothic2.exe"), "exe");
    put(QStringLiteral("System/GOTHIC.INI"), "[GAME]");
    // The mod INI names both parked archives in a different case from each other and sets
    // Base=B.ini, with CRLF line ends. B.ini already exists, so the launch must keep the user's
    // file aside before copying over it.
    put(QStringLiteral("System/MyMod.ini"), "[INFO]\r\nTitle=My VDF mod\r\n[FILES]\r\nVDF=a.mod b.MOD\r\nBase=B.ini\r\n");
    put(QStringLiteral("System/B.ini"), "the user's own B");
    // VDFS.DMP is the game's own dump, and vdfs_B.dmp is the mod's dump, named after its Base.
    put(QStringLiteral("VDFS.DMP"), "vanilla dump");
    put(QStringLiteral("vdfs_B.dmp"), "mod dump");
}

vx::LaunchJournal GameLaunchTest::standardJournal()
{
    // Needs standardTree first: it plans from the System/MyMod.ini written there.
    return vx::journalOfPlan(planFor(QStringLiteral("MyMod.ini"), get(QStringLiteral("System/MyMod.ini"))), game(),
                             QStringLiteral("MyMod.ini"), true);
}

// The standard launch carried out, its game started and ended, leaving "dump of the run".
vx::LaunchJournal GameLaunchTest::gameRanAndLeftItsDump(const QString& journalPath)
{
    vx::LaunchJournal j = standardJournal();
    // Both are called with the same journal path, so the start mark goes into the journal that the
    // launch wrote.
    const QString launched = vx::carryOutLaunch(j, journalPath);
    const QString marked = vx::markGameStarting(j, journalPath);
    // qFatal ends the whole run: a helper that returns a value cannot use QVERIFY, which needs a
    // function returning void.
    if (!launched.isEmpty() || !marked.isEmpty())
        qFatal("the launch failed: %s%s", qPrintable(launched), qPrintable(marked));
    // Written after the start mark, this stands for the dump that the game itself leaves.
    put(QStringLiteral("VDFS.DMP"), "dump of the run");
    return j;
}

// The folder before the launch, with the run's dump stored as the mod's.
static QMap<QString, QByteArray> withRunDump(QMap<QString, QByteArray> before)
{
    // Takes the map by value, so the caller's map is left unchanged.
    before[QStringLiteral("vdfs_B.dmp")] = "dump of the run";
    return before;
}

// A link at `relative` (its old file removed) to `target`, an absolute path or one relative
// to the link's folder.
void GameLaunchTest::link(const QString& relative, const QString& target)
{
    const QString path = dir->filePath(relative);
    // QFile::link does not replace an existing file, so the old one is removed first. mkpath makes
    // sure the link's folder exists.
    QFile::remove(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A relative target is resolved from the link's own folder, not from the game folder.
    QVERIFY(QFile::link(target, path));
}

void GameLaunchTest::plan_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QStringList>("data");
    QTest::addColumn<QStringList>("parked");
    QTest::addColumn<QString>("activated");
    QTest::addColumn<QString>("parks");
    QTest::addColumn<QString>("notFound");
    QTest::addColumn<QString>("gameName");
    QTest::addColumn<int>("refusal");

    // The other mod's c.mod is the archive to park. Worlds.vdf is never parked in any row.
    const QStringList data{"c.mod", "Worlds.vdf"};
    const QStringList parked{"a.mod", "b.MOD"};
    const int ok = int(vx::LaunchRefusal::None);
    // Columns in order: the INI text, the Data and ModVDF listings, the archives activated, those
    // parked, those not found, the -game name, and the refusal.
    QTest::newRow("two archives") << "VDF=a.mod b.MOD" << data << parked << "a.mod b.MOD" << "c.mod" << "" << "M.ini" << ok;
    // A trailing blank in the value names no extra archive.
    QTest::newRow("trailing blank") << "VDF=a.mod " << data << parked << "a.mod" << "c.mod" << "" << "M.ini" << ok;
    // Names match ignoring case, and the plan reports the spelling found on disk.
    QTest::newRow("names in another case") << "VDF=A.MOD" << data << parked << "a.mod" << "c.mod" << "" << "M.ini" << ok;
    // x.mo is neither activated nor listed as not found. As in the next row, the Base line is not
    // used, and the game runs under the mod INI's own name.
    QTest::newRow("four characters: nothing, no Base") << "VDF=x.mo\r\nBase=B.ini" << data << parked << "" << "c.mod" << ""
                                                        << "M.ini" << ok;
    QTest::newRow("empty value") << "VDF=\r\nBase=B.ini" << data << parked << "" << "c.mod" << "" << "M.ini" << ok;
    // Only a line whose key is VDF counts; the word VDF inside the title's value does not.
    QTest::newRow("a title naming VDF hides nothing")
        << "Title=My VDF mod\r\nVDF=a.mod" << data << parked << "a.mod" << "c.mod" << "" << "M.ini" << ok;
    // A line beginning with a semicolon is skipped, so only a.mod is named.
    QTest::newRow("commented VDF line skipped") << "; VDF=b.mod\r\nVDF=a.mod" << data << parked << "a.mod" << "c.mod" << ""
                                                << "M.ini" << ok;
    // An archive that is already in Data is listed as activated but is neither moved nor parked.
    QTest::newRow("an archive already active stays") << "VDF=c.mod a.mod" << data << parked << "c.mod a.mod" << "" << ""
                                                     << "M.ini" << ok;
    // z.mod is reported as not found, while the duplicate A.mod is dropped without being reported.
    QTest::newRow("missing and duplicate archives") << "VDF=a.mod z.mod A.mod" << data << parked << "a.mod" << "c.mod"
                                                    << "z.mod" << "M.ini" << ok;
    // Names with path parts are reported as not found just as written, even though a.mod and b.MOD
    // exist parked.
    QTest::newRow("archive path refused") << "VDF=..\\a.mod sub/b.MOD" << data << parked << "" << "c.mod"
                                          << "..\\a.mod sub/b.MOD" << "M.ini" << ok;
    // ModVDF already holds C.MOD, so parking c.mod would collide ignoring case; c.mod stays in
    // Data and nothing is parked.
    QTest::newRow("same name parked already") << "VDF=a.mod" << QStringList{"c.mod"} << QStringList{"a.mod", "C.MOD"}
                                              << "a.mod" << "" << "" << "M.ini" << ok;
    // The blank is taken out of the Base name, so the game runs as MyBase.ini and the dump becomes
    // vdfs_MyBase.dmp.
    QTest::newRow("Base with a blank") << "VDF=a.mod\r\nBase=My Base.ini" << data << parked << "a.mod" << "c.mod" << ""
                                       << "MyBase.ini" << ok;
    // A Base that does not end in .ini is ignored rather than refused.
    QTest::newRow("Base not an INI") << "VDF=a.mod\r\nBase=base.txt" << data << parked << "a.mod" << "c.mod" << ""
                                     << "M.ini" << ok;
    // The rows from here on are refusals. Base names the mod INI itself (m.INI against M.ini),
    // Gothic.ini, a path, or a name with a colon. A refused plan has no steps and names what it
    // refused.
    QTest::newRow("Base is the INI itself") << "VDF=a.mod\r\nBase=m.INI" << data << parked << "" << "" << "" << ""
                                            << int(vx::LaunchRefusal::BaseIsModIni);
    QTest::newRow("Base is GOTHIC.INI") << "VDF=a.mod\r\nBase=Gothic.ini" << data << parked << "" << "" << "" << ""
                                        << int(vx::LaunchRefusal::BaseIsGothicIni);
    QTest::newRow("Base outside the folder") << "VDF=a.mod\r\nBase=..\\x.ini" << data << parked << "" << "" << "" << ""
                                             << int(vx::LaunchRefusal::BaseNotPlain);
    QTest::newRow("Base into a sub-folder") << "VDF=a.mod\r\nBase=sub/x.ini" << data << parked << "" << "" << "" << ""
                                            << int(vx::LaunchRefusal::BaseNotPlain);
    QTest::newRow("Base with a colon") << "VDF=a.mod\r\nBase=a:b.ini" << data << parked << "" << "" << "" << ""
                                       << int(vx::LaunchRefusal::BaseNotPlain);
    // An archive name with a colon is reported as not found even though a file of that name is
    // listed as parked.
    QTest::newRow("archive with a colon") << "VDF=a:b.mod a.mod" << data << QStringList{"a.mod", "a:b.mod"} << "a.mod"
                                          << "c.mod" << "a:b.mod" << "M.ini" << ok;
}

void GameLaunchTest::plan()
{
    QFETCH(QString, ini);
    QFETCH(QStringList, data);
    QFETCH(QStringList, parked);
    QFETCH(QString, activated);
    QFETCH(QString, parks);
    QFETCH(QString, notFound);
    QFETCH(QString, gameName);
    QFETCH(int, refusal);
    vx::LaunchRequest r;
    r.iniName = QStringLiteral("M.ini");
    r.iniText = ini;
    // System holds the mod INI and Gothic2.exe; the root listing is empty.
    const vx::LaunchPlan p = vx::planLaunch(r, snapshot(data, parked, {"M.ini", "Gothic2.exe"}, {}));
    QCOMPARE(int(p.refusal), refusal);
    if (refusal != int(vx::LaunchRefusal::None)) {
        QVERIFY(p.steps.isEmpty());
        QVERIFY(!p.refusedName.isEmpty());
        return;
    }
    QCOMPARE(join(p.activated), activated);
    QCOMPARE(join(p.parked), parks);
    QCOMPARE(join(p.notFound), notFound);
    QCOMPARE(p.gameName, gameName);
    // The game name is always the first argument.
    QCOMPARE(p.arguments.first(), QStringLiteral("-game:") + gameName);
    // The dump is derived from the game name: for M.ini, completeBaseName gives "M" and the dump
    // is vdfs_M.dmp.
    QCOMPARE(p.dump, QStringLiteral("vdfs_") + QFileInfo(gameName).completeBaseName() + QStringLiteral(".dmp"));
}

void GameLaunchTest::argumentsInTheirOrder_data()
{
    QTest::addColumn<int>("zSpy");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QStringList>("expected");
    // The arguments always come in this fixed order. Spacer adds none, and zSpy level 8 gives
    // "-zlog:8,s".
    QTest::newRow("every option, zSpy 8")
        << 8 << true
        << QStringList{"-game:B.ini",      "-zreparse",          "-zwindow",           "-znomusic",
                       "-znosound",        "-zlog:8,s",          "-ztexconvert",       "-zautoconvertdata",
                       "-zconvertall",     "-vdfs:physicalfirst", "-zmaxframerate:50"};
    QTest::newRow("nothing, zSpy 0") << 0 << false << QStringList{"-game:B.ini"};
    QTest::newRow("zSpy 10 alone") << 10 << false << QStringList{"-game:B.ini", "-zlog:10,s"};
}

void GameLaunchTest::argumentsInTheirOrder()
{
    QFETCH(int, zSpy);
    QFETCH(bool, all);
    QFETCH(QStringList, expected);
    vx::TGothic o;
    // Every flag is set to the same value, so each row has either all options or none.
    o.NoSound = o.NoMusic = o.Reparse = o.Window = o.ConvertTextures = o.ConvertData = o.ConvertAll =
        o.VDFSPhysFirst = o.FPSLimit = o.Spacer = all;
    o.ZSpy = zSpy;
    // gameArguments called on its own and the plan built through planLaunch must give the same
    // list.
    QCOMPARE(vx::gameArguments(QStringLiteral("B.ini"), o), expected);

    vx::LaunchRequest r;
    r.iniName = QStringLiteral("M.ini");
    r.iniText = QStringLiteral("VDF=a.mod\r\nBase=B.ini");
    r.options = o;
    // a.mod lies parked and Base=B.ini, so the game name is B.ini in both ways.
    const vx::LaunchPlan p = vx::planLaunch(r, snapshot({}, {"a.mod"}, {}, {}));
    QCOMPARE(p.arguments, expected);
    // zSpy starts with any level but 0.
    QCOMPARE(p.zSpy.isEmpty(), zSpy == 0);
}

void GameLaunchTest::programOfEachGameKind()
{
    // The program depends on the game kind and on the second flag: Gothic2, Spacer2, GothicMod or
    // Spacer.
    QCOMPARE(vx::gameProgramName(true, false), QStringLiteral("Gothic2.exe"));
    QCOMPARE(vx::gameProgramName(true, true), QStringLiteral("Spacer2.exe"));
    QCOMPARE(vx::gameProgramName(false, false), QStringLiteral("GothicMod.exe"));
    QCOMPARE(vx::gameProgramName(false, true), QStringLiteral("Spacer.exe"));
    vx::LaunchRequest r;
    r.iniName = QStringLiteral("M.ini");
    r.gothic2 = false;
    r.options.ZSpy = 4;
    // The program is listed in another case, in a System folder spelled "system".
    vx::GameFolderSnapshot s = snapshot({}, {}, {"gothicmod.EXE"}, {});
    s.system = QStringLiteral("system");
    const vx::LaunchPlan p = vx::planLaunch(r, s);
    // The plan joins the System folder's name with the listed file name as it is spelled on disk.
    QCOMPARE(p.program, QStringLiteral("system/gothicmod.EXE"));  // the real name of a file that exists
    // For Gothic I, any zSpy level but 0 takes its zSpy from the snapshot's zSpyGothic1 field.
    QCOMPARE(p.zSpy, s.zSpyGothic1);
}

void GameLaunchTest::stepsOfAGothic2LaunchWithABase()
{
    standardTree();
    const vx::LaunchPlan plan = planFor(QStringLiteral("MyMod.ini"), get(QStringLiteral("System/MyMod.ini")));
    using S = vx::LaunchStep;
    // The expected order is: park the other mod's archive, activate both of this mod's archives,
    // keep the user's B.ini aside, copy the mod INI to B.ini, keep a copy of the game's dump, then
    // copy the mod's dump over it. Restoring undoes these steps.
    const QList<S> expected{
        {S::Move, "Data/c.mod", "Data/ModVDF/c.mod", {}},
        {S::Move, "Data/ModVDF/a.mod", "Data/a.mod", {}},
        {S::Move, "Data/ModVDF/b.MOD", "Data/b.MOD", {}},
        {S::KeepAside, "System/B.ini", "System/B.ini.vxkeep", {}},
        {S::Copy, "System/MyMod.ini", "System/B.ini", {}},
        {S::KeepCopy, "VDFS.DMP", "VDFS.DMP.vxkeep", {}},
        {S::Copy, "vdfs_B.dmp", "VDFS.DMP", {}},
    };
    QCOMPARE(plan.steps, expected);
    // With a Base, the game runs under the Base's name, not the mod INI's.
    QCOMPARE(plan.arguments, QStringList{"-game:B.ini"});
    QCOMPARE(plan.program, QStringLiteral("System/Gothic2.exe"));
    QCOMPARE(plan.dump, QStringLiteral("vdfs_B.dmp"));
}

void GameLaunchTest::gothic1LaunchLeavesTheDumpAlone()
{
    standardTree();
    vx::LaunchJournal j = vx::journalOfPlan(planFor(QStringLiteral("MyMod.ini"), get(QStringLiteral("System/MyMod.ini")), false),
                                            game(), QStringLiteral("MyMod.ini"), false);
    for (const vx::LaunchStep& s : std::as_const(j.steps)) {
        QVERIFY(!s.from.contains(QLatin1String("DMP"), Qt::CaseInsensitive));
        QVERIFY(!s.to.contains(QLatin1String("DMP"), Qt::CaseInsensitive));
    }
    QVERIFY(j.dump.isEmpty());
    // An empty journal path is used wherever the test does not check the journal file.
    QCOMPARE(vx::carryOutLaunch(j, {}), QString());
    put(QStringLiteral("VDFS.DMP"), "written by the game");
    // The start is set by hand here instead of through markGameStarting.
    j.gameStarted = true;
    QVERIFY(vx::restoreGameFolder(j, {}).ok());
    // For Gothic I, the dump that the game wrote stays where it is, and the mod's dump is left
    // untouched.
    QCOMPARE(get(QStringLiteral("VDFS.DMP")), QByteArray("written by the game"));
    QCOMPARE(get(QStringLiteral("vdfs_B.dmp")), QByteArray("mod dump"));
}

void GameLaunchTest::folderIsBackAfterTheGame()
{
    standardTree();
    const QMap<QString, QByteArray> before = tree();
    QTemporaryDir program;
    // The journal lives in the program's folder, in a data sub-folder that does not exist yet, so
    // carryOutLaunch has to make that folder.
    const QString journalPath = program.filePath(QStringLiteral("data/launch_journal.json"));
    vx::LaunchJournal j = vx::journalOfPlan(planFor(QStringLiteral("MyMod.ini"), get(QStringLiteral("System/MyMod.ini"))),
                                            game(), QStringLiteral("MyMod.ini"), true);
    QCOMPARE(vx::carryOutLaunch(j, journalPath), QString());
    QVERIFY(QFile::exists(journalPath));

    // While the game runs: only the mod's archives in Data/, the Base copy, the mod's dump.
    QVERIFY(QFile::exists(dir->filePath(QStringLiteral("Data/a.mod"))));
    QVERIFY(QFile::exists(dir->filePath(QStringLiteral("Data/b.MOD"))));
    QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("Data/c.mod"))));
    QCOMPARE(get(QStringLiteral("Data/ModVDF/c.mod")), QByteArray("c"));
    QCOMPARE(get(QStringLiteral("System/B.ini")), get(QStringLiteral("System/MyMod.ini")));
    QCOMPARE(get(QStringLiteral("VDFS.DMP")), QByteArray("mod dump"));
    QCOMPARE(get(QStringLiteral("vdfs_B.dmp")), QByteArray("mod dump"));  // copied, never moved away

    // The game writes its dump and ends.
    put(QStringLiteral("VDFS.DMP"), "dump of the mod's run");
    j.gameStarted = true;
    QVERIFY(vx::restoreGameFolder(j, journalPath).ok());
    // A restore that succeeds deletes the journal.
    QVERIFY(!QFile::exists(journalPath));

    QMap<QString, QByteArray> expected = before;
    // After the restore, the only difference from the folder before the launch is that the mod's
    // dump now holds the run's dump.
    expected[QStringLiteral("vdfs_B.dmp")] = "dump of the mod's run";
    QCOMPARE(tree(), expected);
}

void GameLaunchTest::failedStepPutsEverythingBack()
{
    standardTree();
    vx::LaunchJournal j = vx::journalOfPlan(planFor(QStringLiteral("MyMod.ini"), get(QStringLiteral("System/MyMod.ini"))),
                                            game(), QStringLiteral("MyMod.ini"), true);
    // b.MOD vanishes between the plan and the launch: its move fails after others were made.
    QVERIFY(QFile::remove(dir->filePath(QStringLiteral("Data/ModVDF/b.MOD"))));
    // Taken after the removal, so b.MOD is not part of what must come back.
    const QMap<QString, QByteArray> before = tree();
    const QString why = vx::carryOutLaunch(j, {});
    // The error names the file whose step failed.
    QVERIFY(why.contains(QLatin1String("b.MOD")));
    QVERIFY(QFile::exists(dir->filePath(QStringLiteral("Data/a.mod"))));  // done before the failure
    // gameStarted was never set: the restore only undoes the moves that were made, and no dump is
    // stored.
    QVERIFY(vx::restoreGameFolder(j, {}).ok());
    QCOMPARE(tree(), before);
}

void GameLaunchTest::restoringTwiceIsHarmless()
{
    standardTree();
    const QMap<QString, QByteArray> before = tree();
    vx::LaunchJournal j = vx::journalOfPlan(planFor(QStringLiteral("MyMod.ini"), get(QStringLiteral("System/MyMod.ini"))),
                                            game(), QStringLiteral("MyMod.ini"), true);
    QCOMPARE(vx::carryOutLaunch(j, {}), QString());
    j.gameStarted = true;
    put(QStringLiteral("VDFS.DMP"), "dump of the run");
    QVERIFY(vx::restoreGameFolder(j, {}).ok());
    // The first pass records that the dump was stored. The second pass finds VDFS.DMP vanilla
    // again and must not copy it over the mod's dump.
    QVERIFY(j.dumpSaved);
    // A second pass (a retry after a crash during the first) changes nothing, and does not
    // store the vanilla dump as the mod's.
    QVERIFY(vx::restoreGameFolder(j, {}).ok());
    QCOMPARE(tree(), withRunDump(before));
}

void GameLaunchTest::copyChangedAfterTheLaunchIsKept()
{
    standardTree();
    // With no B.ini of the user's, the plan copies the mod INI to B.ini without keeping anything
    // aside.
    QVERIFY(QFile::remove(dir->filePath(QStringLiteral("System/B.ini"))));
    vx::LaunchJournal j = vx::journalOfPlan(planFor(QStringLiteral("MyMod.ini"), get(QStringLiteral("System/MyMod.ini"))),
                                            game(), QStringLiteral("MyMod.ini"), true);
    QCOMPARE(vx::carryOutLaunch(j, {}), QString());
    // Somebody edits the Base copy while the game runs: it is no longer only our copy.
    put(QStringLiteral("System/B.ini"), "edited");
    // gameStarted is not set, so only the steps are undone here.
    vx::RestoreReport report = vx::restoreGameFolder(j, {});
    QVERIFY(report.ok());
    QCOMPARE(get(QStringLiteral("System/B.ini")), QByteArray("edited"));
    // The edited copy stays in place, and the report names it.
    QCOMPARE(report.changedCopiesKept, QStringList{"System/B.ini"});  // and the user is told
    // Without the edit, the copy goes.
    QVERIFY(QFile::remove(dir->filePath(QStringLiteral("System/B.ini"))));
    // A new journal for a second launch on the same folder, this time without an edit.
    j = vx::journalOfPlan(planFor(QStringLiteral("MyMod.ini"), get(QStringLiteral("System/MyMod.ini"))), game(),
                          QStringLiteral("MyMod.ini"), true);
    QCOMPARE(vx::carryOutLaunch(j, {}), QString());
    QVERIFY(QFile::exists(dir->filePath(QStringLiteral("System/B.ini"))));
    report = vx::restoreGameFolder(j, {});
    QVERIFY(report.ok());
    QVERIFY(report.changedCopiesKept.isEmpty());
    // An untouched copy was made by the launch alone, so the restore removes it.
    QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("System/B.ini"))));

    // With the user's own B.ini kept aside: the own file comes back, and the edited copy is
    // kept beside it under a name no other file has.
    standardTree();
    // B.ini.edited is already taken, so the edited copy must be kept under the next free name,
    // B.ini.edited2.
    put(QStringLiteral("System/B.ini.edited"), "an earlier edit");
    QMap<QString, QByteArray> expected = tree();
    expected[QStringLiteral("System/B.ini.edited2")] = "edited";
    j = standardJournal();
    QCOMPARE(vx::carryOutLaunch(j, {}), QString());
    put(QStringLiteral("System/B.ini"), "edited");
    report = vx::restoreGameFolder(j, {});
    QVERIFY2(report.ok(), qPrintable(report.problems.join(u'\n')));
    QCOMPARE(report.changedCopiesKept, QStringList{"System/B.ini.edited2"});
    QCOMPARE(tree(), expected);
    // Once the own file is back it is the user's: a second pass neither moves nor reports it.
    report = vx::restoreGameFolder(j, {});
    QVERIFY(report.ok());
    QVERIFY(report.changedCopiesKept.isEmpty());
    QCOMPARE(tree(), expected);
}

// The game's dump becomes the mod's only when the game really ran: its process was seen, or
// VDFS.DMP no longer holds what the launch left there. A start mark alone is not enough: the
// program may have ended between the mark and the game's start.
void GameLaunchTest::runDumpStoredOnlyWhenTheGameRan_data()
{
    QTest::addColumn<bool>("vanilla");    // VDFS.DMP before the launch
    QTest::addColumn<bool>("modDump");    // vdfs_B.dmp before the launch
    QTest::addColumn<bool>("gameWrote");  // the game left a dump of its run
    QTest::addColumn<bool>("seen");       // the game's process was seen
    QTest::addColumn<QByteArray>("stored");  // vdfs_B.dmp afterwards; null: none
    const QByteArray none;
    QTest::newRow("no dump of its own, never ran") << true << false << false << false << none;
    QTest::newRow("no dump of its own, ran unseen") << true << false << true << false << QByteArray("dump of the run");
    // A game that ran and left the dump as it was (one that ended at once, as a failing start
    // does) has no dump of its own to keep.
    QTest::newRow("no dump of its own, seen running, dump unchanged") << true << false << false << true << none;
    QTest::newRow("no dump of its own, seen running") << true << false << true << true << QByteArray("dump of the run");
    QTest::newRow("its own dump, seen running, dump unchanged") << true << true << false << true << QByteArray("mod dump");
    QTest::newRow("no dump at all, seen running, none written") << false << false << false << true << none;
    QTest::newRow("its own dump, never ran") << true << true << false << false << QByteArray("mod dump");
    QTest::newRow("its own dump, ran unseen") << true << true << true << false << QByteArray("dump of the run");
    QTest::newRow("no dump at all, ran unseen") << false << false << true << false << QByteArray("dump of the run");
    QTest::newRow("no dump at all, never ran") << false << false << false << false << none;
}

void GameLaunchTest::runDumpStoredOnlyWhenTheGameRan()
{
    QFETCH(bool, vanilla);
    QFETCH(bool, modDump);
    QFETCH(bool, gameWrote);
    QFETCH(bool, seen);
    QFETCH(QByteArray, stored);
    standardTree();
    if (!vanilla)
        QVERIFY(QFile::remove(dir->filePath(QStringLiteral("VDFS.DMP"))));
    if (!modDump)
        QVERIFY(QFile::remove(dir->filePath(QStringLiteral("vdfs_B.dmp"))));
    // The expected folder is the folder before the launch, with vdfs_B.dmp either replaced by the
    // stored bytes or absent when stored is null. In every row, vdfs_B.dmp ends with the run's
    // dump exactly when gameWrote is set, and as it was before the launch otherwise.
    QMap<QString, QByteArray> expected = tree();
    expected.remove(QStringLiteral("vdfs_B.dmp"));
    if (!stored.isNull())
        expected[QStringLiteral("vdfs_B.dmp")] = stored;

    QTemporaryDir program;
    const QString journalPath = program.filePath(QStringLiteral("launch_journal.json"));
    vx::LaunchJournal j = standardJournal();
    QCOMPARE(vx::carryOutLaunch(j, journalPath), QString());
    QCOMPARE(vx::markGameStarting(j, journalPath), QString());
    // A pid in the journal stands for a game process that was seen; the number itself means
    // nothing.
    if (seen)
        j.pid = 4242;
    if (gameWrote)
        put(QStringLiteral("VDFS.DMP"), "dump of the run");
    // The next start reads the journal from the disk.
    vx::LaunchJournal read;
    // markGameStarting has put the start mark in the journal, so the copy read back has it too.
    QVERIFY(vx::journalFromBytes(vx::journalToBytes(j), {game()}, &read, nullptr));
    const vx::RestoreReport report = vx::restoreGameFolder(read, journalPath);
    QVERIFY2(report.ok(), qPrintable(report.problems.join(u'\n') + report.dumpError));
    QCOMPARE(tree(), expected);
}

void GameLaunchTest::journalRoundTrip()
{
    standardTree();
    vx::LaunchJournal j = vx::journalOfPlan(planFor(QStringLiteral("MyMod.ini"), get(QStringLiteral("System/MyMod.ini"))),
                                            game(), QStringLiteral("MyMod.ini"), true);
    const QString path = dir->filePath(QStringLiteral("j.json"));
    QCOMPARE(vx::carryOutLaunch(j, path), QString());
    j.gameStarted = true;
    j.pid = 4242;
    // The pid and process mark are set after the journal was written, so the file on disk does not
    // hold them.
    j.processMark = QStringLiteral("123456");
    // Reads the journal file that carryOutLaunch wrote.
    const vx::ReadResult r = vx::readWholeFile(path);
    QVERIFY(r.ok);
    vx::LaunchJournal read;
    QString why;
    QVERIFY(vx::journalFromBytes(r.bytes, {game()}, &read, &why));
    QVERIFY(!read.gameStarted);  // written before the game started
    read.gameStarted = true;
    read.pid = 4242;
    read.processMark = QStringLiteral("123456");
    // Once the fields set after writing are copied over, the journal read back equals the one in
    // memory, field for field.
    QCOMPARE(read, j);
    // Step 4 is the Copy of MyMod.ini to System/B.ini in the expected step list of
    // stepsOfAGothic2LaunchWithABase.
    QVERIFY(!j.steps.at(4).digest.isEmpty());  // the Base copy knows what it holds
    QVERIFY(vx::journalFromBytes(vx::journalToBytes(j), {game()}, &read, &why));
    QCOMPARE(read, j);
}

void GameLaunchTest::hostileJournalIsRefused_data()
{
    QTest::addColumn<QByteArray>("json");
    // A valid journal head whose steps array each row completes, so that only the tail differs
    // from row to row.
    const QByteArray head = R"({"kind":"vyxtrelda-launch-journal","version":1,"game":"/g","steps":[)";
    QTest::newRow("not json") << QByteArray("garbage");
    QTest::newRow("other kind") << QByteArray(R"({"kind":"x","version":1,"game":"/g","steps":[]})");
    QTest::newRow("relative game") << QByteArray(R"({"kind":"vyxtrelda-launch-journal","version":1,"game":"g","steps":[]})");
    QTest::newRow("up and out") << head + R"({"kind":"move","from":"../x","to":"Data/x"}]})";
    QTest::newRow("absolute") << head + R"({"kind":"created","to":"/etc/passwd"}]})";
    // A backslash is refused like a slash, so ".." cannot be reached through either separator.
    QTest::newRow("backslash") << head + R"({"kind":"move","from":"Data\\..\\..\\x","to":"Data/x"}]})";
    QTest::newRow("unknown step") << head + R"({"kind":"delete","to":"Data/x"}]})";
    QTest::newRow("dump outside") << QByteArray(R"({"kind":"vyxtrelda-launch-journal","version":1,"game":"/g","dump":"../d","steps":[]})");
}

void GameLaunchTest::hostileJournalIsRefused()
{
    QFETCH(QByteArray, json);
    vx::LaunchJournal j;
    QString why;
    // /g is an allowed folder, so each refusal comes from the journal's content and not from its
    // folder.
    QVERIFY(!vx::journalFromBytes(json, {QStringLiteral("/g")}, &j, &why));
    // Every refusal must give a reason.
    QVERIFY(!why.isEmpty());
}

void GameLaunchTest::snapshotFindsFoldersIgnoringCase()
{
    dir = std::make_unique<QTemporaryDir>();
    put(QStringLiteral("data/modvdf/a.mod"), "a");
    // The hidden file is not listed, and neither is the modvdf folder, so the Data listing is
    // empty.
    put(QStringLiteral("data/.hidden.mod"), "h");
    put(QStringLiteral("SYSTEM/m.ini"), "VDF=A.MOD");
    const vx::GameFolderSnapshot s = vx::snapshotGameFolder(game());
    // The snapshot keeps the spelling found on disk for each folder.
    QCOMPARE(s.data, QStringLiteral("data"));
    QCOMPARE(s.modVdf, QStringLiteral("data/modvdf"));
    QCOMPARE(s.system, QStringLiteral("SYSTEM"));
    QVERIFY(s.dataExists && s.modVdfExists);
    QCOMPARE(s.dataFiles, QStringList{});
    QCOMPARE(s.modVdfFiles, QStringList{"a.mod"});
    const vx::LaunchPlan p = planFor(QStringLiteral("m.ini"), "VDF=A.MOD");
    QCOMPARE(p.activated, QStringList{"a.mod"});
    // The steps use those spellings, so the move works on case-sensitive file systems.
    QCOMPARE(p.steps.first().from, QStringLiteral("data/modvdf/a.mod"));
    QCOMPARE(p.steps.first().to, QStringLiteral("data/a.mod"));

    // A missing ModVDF folder is made when something is parked, and removed again afterwards.
    dir = std::make_unique<QTemporaryDir>();
    put(QStringLiteral("Data/c.mod"), "c");
    put(QStringLiteral("System/m.ini"), "VDF=");
    const QMap<QString, QByteArray> before = tree();
    // "VDF=" names no archive; the only step needed is to park c.mod, and ModVDF has to be made
    // first.
    vx::LaunchJournal j = vx::journalOfPlan(planFor(QStringLiteral("m.ini"), "VDF="), game(), QStringLiteral("m.ini"), false);
    QCOMPARE(j.steps.first().kind, vx::LaunchStep::MakeFolder);
    QCOMPARE(vx::carryOutLaunch(j, {}), QString());
    QCOMPARE(get(QStringLiteral("Data/ModVDF/c.mod")), QByteArray("c"));
    QVERIFY(vx::restoreGameFolder(j, {}).ok());
    QCOMPARE(tree(), before);
}

// Whatever name the plan lets through, the journal of the launch can be read back: a crash
// never leaves a folder that the next start cannot put back.
void GameLaunchTest::everyPlannedNameFitsTheJournal_data()
{
    QTest::addColumn<QString>("name");
    // Names with a colon, a drive-like prefix, a stream-like suffix, a non-ASCII letter and a
    // control character. Each must survive the journal round trip if the plan accepts it.
    for (const char* n : {"B.ini", "a:b.ini", "a..b.ini", "C:b.ini", "x.ini:stream", "Ümlaut b.ini", ".ini", "\x01.ini"})
        QTest::newRow(n) << QString::fromUtf8(n);
}

void GameLaunchTest::everyPlannedNameFitsTheJournal()
{
    QFETCH(QString, name);
    // Each name is tried once as the Base and once as the mod INI's own name.
    for (const bool asBase : {true, false}) {
        vx::LaunchRequest r;
        r.iniName = asBase ? QStringLiteral("M.ini") : name;
        // chopped(4) drops ".ini", so "a:b.ini" also names the archive "a:b.mod".
        r.iniText = QStringLiteral("VDF=a.mod ") + (asBase ? QString() : name.chopped(4) + QStringLiteral(".mod")) +
                    QStringLiteral("\r\nBase=") + (asBase ? name : QStringLiteral("B.ini"));
        const QStringList files{"a.mod", name.chopped(4) + QStringLiteral(".mod")};
        // Both archives are listed in Data and in ModVDF, and the name in System, so that nothing
        // is missing for the plan.
        const vx::LaunchPlan p = vx::planLaunch(r, snapshot(files, files, {"M.ini", name}, {"VDFS.DMP"}));
        // Only names the plan accepts have to fit the journal; a refused plan writes none.
        if (p.refusal != vx::LaunchRefusal::None)
            continue;
        // The journal is built for /g, which need not exist: reading it back only checks its
        // content against the allowed folders.
        const vx::LaunchJournal j = vx::journalOfPlan(p, QStringLiteral("/g"), r.iniName, true);
        vx::LaunchJournal read;
        QString why;
        QVERIFY2(vx::journalFromBytes(vx::journalToBytes(j), {QStringLiteral("/g")}, &read, &why), qPrintable(why));
        QCOMPARE(read, j);
    }
}

void GameLaunchTest::journalOfAnotherFolderIsRefused()
{
    standardTree();
    QTemporaryDir other;
    vx::LaunchJournal j = standardJournal();
    const QByteArray bytes = vx::journalToBytes(j);
    vx::LaunchJournal read;
    bool otherFolder = false;
    // The journal's folder is among the allowed folders; a trailing separator on the allowed path
    // still matches.
    QVERIFY(vx::journalFromBytes(bytes, {other.path(), game() + u'/'}, &read, nullptr, &otherFolder));
    QVERIFY(!otherFolder);
    QString why;
    read = {};
    // With only another folder allowed, the journal is refused, but otherFolder tells the caller
    // that it belongs elsewhere, and the reason names its folder.
    QVERIFY(!vx::journalFromBytes(bytes, {other.path()}, &read, &why, &otherFolder));
    QVERIFY(otherFolder);
    QVERIFY(why.contains(game()));
    QCOMPARE(read, j);  // kept for its folder, it can still be put back
    // With no allowed folder at all, no journal is accepted.
    QVERIFY(!vx::journalFromBytes(bytes, {}, &read, nullptr));

    // A journal that names another folder and a path out of it is not one to keep.
    j.steps.append({vx::LaunchStep::Created, {}, QStringLiteral("../victim.txt"), {}});
    QVERIFY(!vx::journalFromBytes(vx::journalToBytes(j), {other.path()}, &read, &why, &otherFolder));
    // otherFolder stays false: a journal with a path leading out is refused outright, whichever
    // folder it names.
    QVERIFY(!otherFolder);
}

void GameLaunchTest::linkLeadingOutIsRefusedBeforeAnythingMoves_data()
{
    QTest::addColumn<QString>("linked");
    QTest::addColumn<bool>("folder");
    // Each row swaps one file or folder that the launch touches for a link to a target outside the
    // game folder.
    QTest::newRow("the game's dump") << "VDFS.DMP" << false;
    QTest::newRow("the mod's dump") << "vdfs_B.dmp" << false;
    QTest::newRow("the parking folder") << "Data/ModVDF" << true;
    QTest::newRow("the System folder") << "System" << true;
}

void GameLaunchTest::linkLeadingOutIsRefusedBeforeAnythingMoves()
{
    QFETCH(QString, linked);
    QFETCH(bool, folder);
    standardTree();
    QTemporaryDir outside;
    const QString target = outside.filePath(QStringLiteral("target"));
    if (folder) {
        // The folder's content moves out, and the link takes its place.
        QVERIFY(QDir().rename(dir->filePath(linked), target));
    } else {
        QVERIFY(writeTestFile(target, "outside"));
    }
    // The link takes the name that the launch would use.
    link(linked, target);
    const QMap<QString, QByteArray> before = tree();
    const QMap<QString, QByteArray> outsideBefore = folderTree(outside.path());

    vx::LaunchJournal j = standardJournal();
    // pathLeadingOut names the offending path, starting from the link's own name.
    QVERIFY(vx::pathLeadingOut(j).startsWith(linked));
    const QString why = vx::carryOutLaunch(j, dir->filePath(QStringLiteral("journal.json")));
    // The refusal names the link.
    QVERIFY2(why.startsWith(linked) && why.contains(QLatin1String("link")), qPrintable(why));
    // The journal is never written, because the refusal comes before any step.
    QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("journal.json"))));
    // Neither the game folder nor the folder outside may change.
    QCOMPARE(tree(), before);
    QCOMPARE(folderTree(outside.path()), outsideBefore);
}

void GameLaunchTest::linkInsideIsWrittenThroughAndStaysALink()
{
    standardTree();
    // The game's dump lives in a sub-folder and is linked; so is the Base's own file.
    put(QStringLiteral("Dumps/real.dmp"), "vanilla dump");
    // Both links point to the same file inside the game folder: VDFS.DMP from the root, and B.ini
    // through "../" from System.
    link(QStringLiteral("VDFS.DMP"), QStringLiteral("Dumps/real.dmp"));
    link(QStringLiteral("System/B.ini"), QStringLiteral("../Dumps/real.dmp"));
    const QMap<QString, QByteArray> before = tree();

    vx::LaunchJournal j = standardJournal();
    // Links whose targets stay inside the game folder are allowed.
    QCOMPARE(vx::pathLeadingOut(j), QString());
    QCOMPARE(vx::carryOutLaunch(j, {}), QString());
    // The launch writes through the link: VDFS.DMP stays a link, and its target receives the mod's
    // dump.
    QVERIFY(QFileInfo(dir->filePath(QStringLiteral("VDFS.DMP"))).isSymLink());
    QCOMPARE(get(QStringLiteral("Dumps/real.dmp")), QByteArray("mod dump"));  // the target took the mod's dump
    put(QStringLiteral("VDFS.DMP"), "dump of the run");                          // the game writes through it
    j.gameStarted = true;
    const vx::RestoreReport report = vx::restoreGameFolder(j, {});
    QVERIFY2(report.ok(), qPrintable(report.problems.join(u'\n') + report.dumpError));

    // After the restore, both names are links again, not plain files.
    for (const QString& l : {QStringLiteral("VDFS.DMP"), QStringLiteral("System/B.ini")})
        QVERIFY2(QFileInfo(dir->filePath(l)).isSymLink(), qPrintable(l));
    // Dumps/real.dmp holds the vanilla dump again; only the mod's dump changed, to the run's dump.
    QMap<QString, QByteArray> expected = before;
    expected[QStringLiteral("vdfs_B.dmp")] = "dump of the run";
    QCOMPARE(tree(), expected);
}

// A journal that is good, in a folder where a link leading out appeared later: the restore
// acts on nothing behind it.
void GameLaunchTest::restoreNeverActsThroughALinkOut()
{
    // The journal is built by hand and read back through journalFromBytes, which accepts it: every
    // path looks as if it lay inside the game folder.
    dir = std::make_unique<QTemporaryDir>();
    QTemporaryDir outside;
    QVERIFY(writeTestFile(outside.filePath(QStringLiteral("victim.txt")), "keep me"));
    QVERIFY(writeTestFile(outside.filePath(QStringLiteral("copy.ini")), "copied"));
    QVERIFY(writeTestFile(outside.filePath(QStringLiteral("parked.mod")), "parked"));
    // Out is a link to the outside folder, so every path below Out leads out.
    link(QStringLiteral("Out"), outside.path());
    put(QStringLiteral("System/M.ini"), "copied");
    using S = vx::LaunchStep;
    vx::LaunchJournal j;
    j.gameFolder = game();
    // One Move, one Copy and one Created step, all with targets behind the link. The Copy's digest
    // matches the bytes of the outside copy.ini, so only the link check stops its removal.
    j.steps = {{S::Move, "Data/parked.mod", "Out/parked.mod", {}},
               {S::Copy, "System/M.ini", "Out/copy.ini", QCryptographicHash::hash("copied", QCryptographicHash::Sha256)},
               {S::Created, {}, "Out/victim.txt", {}}};
    QVERIFY(vx::journalFromBytes(vx::journalToBytes(j), {game()}, &j, nullptr));
    const QMap<QString, QByteArray> outsideBefore = folderTree(outside.path());
    const vx::RestoreReport report = vx::restoreGameFolder(j, {});
    // Each of the three steps is refused on its own, and each problem names the link.
    QCOMPARE(report.problems.size(), 3);
    for (const QString& p : report.problems)
        QVERIFY2(p.contains(QLatin1String("link")), qPrintable(p));
    QCOMPARE(folderTree(outside.path()), outsideBefore);
    // The parked archive is not moved back from outside either.
    QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("Data/parked.mod"))));
}

// The disk is full when the game has ended: storing the run's dump needs no room, and the
// folder comes back exactly as it was.
void GameLaunchTest::fullDiskOnRestoreKeepsTheRunsDump()
{
    standardTree();
    const QMap<QString, QByteArray> before = tree();
    QTemporaryDir program;
    const QString journalPath = program.filePath(QStringLiteral("launch_journal.json"));
    vx::LaunchJournal j = gameRanAndLeftItsDump(journalPath);
    // From here on, every atomic write fails with "no space"; the hook is cleared right after the
    // restore so that other tests are not affected.
    vx::setAtomicWriteFaultForTesting(
        [](vx::AtomicWriteStep, qint64) { return std::make_error_code(std::errc::no_space_on_device); });
    const vx::RestoreReport report = vx::restoreGameFolder(j, journalPath);
    vx::setAtomicWriteFaultForTesting({});
    // The restore still succeeds, deletes the journal and stores the run's dump.
    QVERIFY2(report.ok(), qPrintable(report.problems.join(u'\n') + report.dumpError));
    QVERIFY(!QFile::exists(journalPath));
    QCOMPARE(tree(), withRunDump(before));
}

// The run's dump cannot be stored (here a folder took the mod dump's name): it stays as
// VDFS.DMP, the original stays aside, the journal stays, and the next try finishes.
void GameLaunchTest::dumpThatCannotBeStoredStaysWhereItIs()
{
    standardTree();
    const QMap<QString, QByteArray> before = tree();
    QTemporaryDir program;
    const QString journalPath = program.filePath(QStringLiteral("launch_journal.json"));
    vx::LaunchJournal j = gameRanAndLeftItsDump(journalPath);
    // A folder now stands where the mod's dump must be stored.
    QVERIFY(QFile::remove(dir->filePath(QStringLiteral("vdfs_B.dmp"))));
    QVERIFY(QDir().mkpath(dir->filePath(QStringLiteral("vdfs_B.dmp"))));

    vx::RestoreReport report = vx::restoreGameFolder(j, journalPath);
    // The restore fails, but it reports where the run's dump and the original were left, both
    // relative to the game folder.
    QVERIFY(!report.ok());
    QCOMPARE(report.dumpKeptAt, QStringLiteral("VDFS.DMP"));
    QCOMPARE(report.originalKeptAt, QStringLiteral("VDFS.DMP.vxkeep"));
    QVERIFY(!report.dumpError.isEmpty());
    QCOMPARE(get(QStringLiteral("VDFS.DMP")), QByteArray("dump of the run"));
    QCOMPARE(get(QStringLiteral("VDFS.DMP.vxkeep")), QByteArray("vanilla dump"));
    QCOMPARE(get(QStringLiteral("System/B.ini")), QByteArray("the user's own B"));  // the rest is back
    // The journal stays, so the next start can finish the restore.
    QVERIFY(QFile::exists(journalPath));

    // The next start, from the journal on the disk, once the way is clear.
    QVERIFY(QDir().rmdir(dir->filePath(QStringLiteral("vdfs_B.dmp"))));
    vx::LaunchJournal again;
    // Read from the disk, as the next start would read it.
    QVERIFY(vx::journalFromBytes(vx::readWholeFile(journalPath).bytes, {game()}, &again, nullptr));
    report = vx::restoreGameFolder(again, journalPath);
    QVERIFY2(report.ok(), qPrintable(report.problems.join(u'\n') + report.dumpError));
    QVERIFY(!QFile::exists(journalPath));
    QCOMPARE(tree(), withRunDump(before));
}

// Open tabs learn of every file whose bytes the restore changed, so none keeps showing the
// launch's copy.
void GameLaunchTest::filesPutBackAreReported()
{
    standardTree();
    vx::LaunchJournal j = standardJournal();
    QCOMPARE(vx::carryOutLaunch(j, {}), QString());
    const QMap<QString, QByteArray> launched = tree();
    QSet<QString> reported;
    // The observer receives absolute paths, so they are made relative to compare them with the
    // tree. It is cleared again after the restore.
    vx::setFileWrittenObserver([&](const QString& path) { reported.insert(QDir(game()).relativeFilePath(path)); });
    const bool restored = vx::restoreGameFolder(j, {}).ok();
    vx::setFileWrittenObserver({});
    QVERIFY(restored);
    QStringList changed;
    const QMap<QString, QByteArray> after = tree();
    // Only files present after the restore are compared; a file the restore deleted is not checked
    // here.
    for (auto f = after.cbegin(); f != after.cend(); ++f)
        if (launched.value(f.key()) != f.value())
            changed.append(f.key());
    // The Base copy is one of the files whose bytes change.
    QVERIFY(changed.contains(QStringLiteral("System/B.ini")));
    for (const QString& f : std::as_const(changed))
        QVERIFY2(reported.contains(f), qPrintable(f));
}

void GameLaunchTest::leftoverTemporariesAreRemoved()
{
    standardTree();
    const QMap<QString, QByteArray> before = tree();
    vx::LaunchJournal j = standardJournal();
    QCOMPARE(vx::carryOutLaunch(j, {}), QString());
    // What a launch killed in the middle of its copies leaves.
    put(QStringLiteral("VDFS.DMP.vxkeep.vxsave-a1b2c3"), "half");
    put(QStringLiteral("System/B.ini.vxsave-Zz9Yy8"), "half");
    // The restore removes them as well, so the folder matches its state before the launch.
    QVERIFY(vx::restoreGameFolder(j, {}).ok());
    QCOMPARE(tree(), before);
}

// A launch, and then a restore, stopped dead at every point where they can be interrupted:
// the next start always puts the folder back exactly, keeping the dump of the game's run.
void GameLaunchTest::interruptedAtAnyPointTheFolderComesBack()
{
#ifndef VX_LAUNCH_DRIVER
    // The driver's path comes from VX_LAUNCH_DRIVER; without it, the test is skipped.
    QSKIP("the launch driver is not built");
#else
    QTemporaryDir program;
    const QString journalPath = program.filePath(QStringLiteral("launch_journal.json"));
    // Runs the driver with a mode, the game folder, the journal path and the point at which to
    // stop. It gives up after 20 seconds and returns "hung".
    const auto drive = [&](const char* mode, int point) {
        QProcess driver;
        driver.start(QStringLiteral(VX_LAUNCH_DRIVER),
                     {QLatin1String(mode), game(), journalPath, QString::number(point)});
        if (!driver.waitForFinished(20000))
            return QByteArray("hung");
        // Stopped dead: nothing; through: "done"; anything else went wrong.
        if (driver.exitCode() == 9)
            return QByteArray();
        return driver.exitCode() == 0 ? driver.readAllStandardOutput().trimmed()
                                      : "exit " + QByteArray::number(driver.exitCode());
    };
    // The next start: the journal, if there is one, is put back.
    const auto nextStart = [&]() -> QString {
        if (!QFile::exists(journalPath))
            return {};
        vx::LaunchJournal j;
        QString why;
        if (!vx::journalFromBytes(vx::readWholeFile(journalPath).bytes, {game()}, &j, &why))
            return why;
        const vx::RestoreReport r = vx::restoreGameFolder(j, journalPath);
        return r.problems.join(u'\n') + r.dumpError;
    };

    int launchPoints = 0;
    // Stops the launch at point 1, 2 and so on until the driver runs through and prints "done".
    // Each stop must be undone completely by the next start, and the journal must be gone
    // afterwards.
    for (int point = 1; point < 200; ++point) {
        standardTree();
        const QMap<QString, QByteArray> before = tree();
        const QByteArray out = drive("launch", point);
        if (out == "done")
            break;
        QCOMPARE(out, QByteArray());
        launchPoints = point;
        QCOMPARE(nextStart(), QString());
        QVERIFY2(tree() == before, qPrintable(QStringLiteral("launch stopped at point %1").arg(point)));
        QVERIFY(!QFile::exists(journalPath));
    }
    // The launch must offer more than ten points at which it can be stopped.
    QVERIFY(launchPoints > 10);

    int restorePoints = 0;
    for (int point = 1; point < 200; ++point) {
        standardTree();
        const QMap<QString, QByteArray> expected = withRunDump(tree());
        // The launch and the game's dump happen in this process; only the restore runs in the
        // driver and is stopped.
        gameRanAndLeftItsDump(journalPath);
        const QByteArray out = drive("restore", point);
        if (out == "done") {
            // A restore that runs through must also leave the folder as expected.
            QCOMPARE(tree(), expected);
            break;
        }
        QCOMPARE(out, QByteArray());
        restorePoints = point;
        QCOMPARE(nextStart(), QString());
        QVERIFY2(tree() == expected, qPrintable(QStringLiteral("restore stopped at point %1").arg(point)));
    }
    // The restore must offer more than five points at which it can be stopped.
    QVERIFY(restorePoints > 5);
    qInfo("launch stopped at %d points, restore at %d", launchPoints, restorePoints);
#endif
}

QTEST_GUILESS_MAIN(GameLaunchTest)
#include "tst_game_launch.moc"
