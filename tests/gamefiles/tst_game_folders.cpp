/*
 * Tests the game-folder helpers used by the menus against one temporary game folder: trimming a
 * leading path with deletePath, the seven extension lists from findFilesOfExt, the Go-to-folder
 * table with its case-insensitive sub-folder lookup, and where each outside program and its
 * working folder lie. initTestCase fills the folder once and every later test only reads it, so
 * the tests do not depend on their order. Each data-driven test takes its rows from the _data
 * method of the same name.
 */
#include "gamefiles/game_folders.h"
#include "support/program_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The game folder as the menus see it: sub-folders found ignoring case, the seven file
// lists and where the outside programs lie.
class GameFoldersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void deletePath_data();
    void deletePath();
    void fileLists_data();
    void fileLists();
    void missingFolderGivesNoList();
    void goToFolderEntries();
    void outsidePrograms();

private:
    // Writes an empty file at a path relative to the shared game folder. A failed write fails the
    // current test, but QVERIFY only returns from this helper, so the caller goes on.
    void put(const QString& relative);
    // Created with the test object and shared by all tests; QTemporaryDir removes it when the
    // object is destroyed.
    QTemporaryDir game;
};

void GameFoldersTest::put(const QString& relative)
{
    QVERIFY(writeTestFile(game.filePath(relative), {}));
}

void GameFoldersTest::initTestCase()
{
    QVERIFY(game.isValid());
    // Mixed-case extensions, nested folders, hidden files, a .git folder and near misses such as
    // x.vmx and Readme.txt. The fileLists rows show what each list keeps: system/sub/Deep.ini and
    // system/.hidden.ini are in no INI list, and .git/x.asc is not among the ASC files.
    for (const char* f : {"system/Gothic.ini", "system/MyMod.ini", "system/zeta.INI", "system/Readme.txt",
                          "system/sub/Deep.ini", "system/.hidden.ini",
                          "_WORK/tools/vdfs/Mod.vm", "_WORK/tools/vdfs/a.VM", "_WORK/tools/vdfs/x.vmx",
                          "_WORK/data/scripts/Content/Gothic.src", "_WORK/data/scripts/Content/AI/Fight.SRC",
                          "_WORK/data/scripts/Camera.src", "_WORK/data/scripts/content/b.src",
                          "_WORK/tools/DATA/Materials.pml",
                          "_WORK/data/anims/Humans.mds", "_WORK/data/anims/_compiled/Old.mds",
                          "_WORK/data/anims/Humans/Walk.asc", "_WORK/data/anims/Hum_Body.ASC",
                          "_WORK/data/anims/.git/x.asc"})
        put(QLatin1String(f));
}

void GameFoldersTest::deletePath_data()
{
    QTest::addColumn<QString>("str");
    QTest::addColumn<int>("howMuch");
    QTest::addColumn<QString>("rest");
    // The prefix "C:\Gothic\" is ten characters long, so cutting ten leaves "x.src".
    QTest::newRow("a prefix") << "C:\\Gothic\\x.src" << 10 << "x.src";
    QTest::newRow("all of it") << "abcde" << 5 << "";
    // A count beyond the string's length gives an empty string rather than failing.
    QTest::newRow("more than all") << "abcde" << 9 << "";
    QTest::newRow("nothing") << "abcde" << 0 << "abcde";
}

void GameFoldersTest::deletePath()
{
    QFETCH(QString, str);
    QFETCH(int, howMuch);
    QFETCH(QString, rest);
    QCOMPARE(vx::deletePath(str, howMuch), rest);
}

void GameFoldersTest::fileLists_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("captions");
    // The launch popup lists the INI files without Gothic.ini; the plain INI list keeps it.
    QTest::newRow("launch popup") << int(vx::GameFileList::LaunchInis) << QStringList{"MyMod.ini", "zeta.INI"};
    QTest::newRow("INI") << int(vx::GameFileList::Inis) << QStringList{"Gothic.ini", "MyMod.ini", "zeta.INI"};
    QTest::newRow("VM") << int(vx::GameFileList::Vms) << QStringList{"a.VM", "Mod.vm"};
    // SRC files are found in every sub-folder, and the caption keeps the path below the searched
    // folder as it is spelled on disk. "Content" and "content" count as two separate folders here.
    QTest::newRow("SRC, sub-folders where they stand")
        << int(vx::GameFileList::Srcs)
        << QStringList{"Camera.src", "Content/AI/Fight.SRC", "Content/Gothic.src", "content/b.src"};
    QTest::newRow("PML") << int(vx::GameFileList::Pmls) << QStringList{"Materials.pml"};
    // MDS files are also found in sub-folders, _compiled among them.
    QTest::newRow("MDS") << int(vx::GameFileList::Mdss) << QStringList{"_compiled/Old.mds", "Humans.mds"};
    QTest::newRow("ASC") << int(vx::GameFileList::Ascs) << QStringList{"Hum_Body.ASC", "Humans/Walk.asc"};
}

void GameFoldersTest::fileLists()
{
    QFETCH(int, kind);
    QFETCH(QStringList, captions);
    QStringList got;
    // Every entry must name an existing file whose path ends with its caption, so the caption is
    // always the tail of the full path.
    for (const vx::GameFileEntry& e : vx::findFilesOfExt(game.path(), vx::GameFileList(kind))) {
        got << e.caption;
        QVERIFY2(QFileInfo(e.path).isFile(), qPrintable(e.path));
        QVERIFY(e.path.endsWith(e.caption));
    }
    QCOMPARE(got, captions);
    // Built anew each time: the same list twice, not appended.
    QCOMPARE(int(vx::findFilesOfExt(game.path(), vx::GameFileList(kind)).size()), int(captions.size()));
}

void GameFoldersTest::missingFolderGivesNoList()
{
    // A folder that does not exist and an empty path both give an empty list rather than an error.
    QVERIFY(vx::findFilesOfExt(game.filePath(QStringLiteral("nowhere")), vx::GameFileList::Srcs).empty());
    QVERIFY(vx::findFilesOfExt(QString(), vx::GameFileList::Inis).empty());
}

void GameFoldersTest::goToFolderEntries()
{
    const std::vector<vx::GameSubFolder>& entries = vx::goToFolderEntries();
    QCOMPARE(int(entries.size()), 19);
    QCOMPARE(QLatin1String(entries.front().item), QLatin1String("MenuItem305"));
    QCOMPARE(QLatin1String(entries.back().item), QLatin1String("MenuItem315"));
    // Each existing part of the path is matched ignoring case, and the result uses the spelling
    // found on disk.
    QCOMPARE(vx::gameSubFolder(game.path(), QStringLiteral("_work/Tools/VDFS")), game.filePath(QStringLiteral("_WORK/tools/vdfs")));
    // A folder that does not exist keeps its written name below what exists.
    QCOMPARE(vx::gameSubFolder(game.path(), QStringLiteral("_work/Data/Video")), game.filePath(QStringLiteral("_WORK/data/Video")));
    // A trailing separator on the game path and an empty sub-path give the game folder itself,
    // with no separator added.
    QCOMPARE(vx::gameSubFolder(game.path() + u'/', QString()), game.path());
}

void GameFoldersTest::outsidePrograms()
{
    const QString app = QStringLiteral("/opt/vyxtrelda/");
    const vx::OutsideProgramCall npc = vx::outsideProgram(vx::OutsideProgram::NpcViewer, game.path(), app);
    QCOMPARE(npc.program, QStringLiteral("/opt/vyxtrelda/progs/NPC_View/NPC-View.exe"));
    QCOMPARE(npc.workingFolder, QStringLiteral("/opt/vyxtrelda/progs/NPC_View/"));  // no doubled separator
    const vx::OutsideProgramCall vdfs = vx::outsideProgram(vx::OutsideProgram::VdfsTool, game.path(), app);
    // The VDFS tool lies below the game folder, not the program's folder, in the tools folder as
    // it is spelled on disk.
    QCOMPARE(vdfs.program, game.filePath(QStringLiteral("_WORK/tools/vdfs/GothicVDFS.exe")));
    QCOMPARE(vdfs.workingFolder, game.filePath(QStringLiteral("_WORK/tools/vdfs/")));
    QCOMPARE(vx::outsideProgram(vx::OutsideProgram::Quintrel, game.path(), app).program,
             QStringLiteral("/opt/vyxtrelda/") + vx::quintrelToolName());
    // An app folder given without a trailing separator still gets exactly one in the working
    // folder.
    QCOMPARE(vx::outsideProgram(vx::OutsideProgram::MusicPlayer, game.path(), QStringLiteral("/opt/v")).workingFolder,
             QStringLiteral("/opt/v/"));
}

QTEST_GUILESS_MAIN(GameFoldersTest)
#include "tst_game_folders.moc"
