/*
 * Tests vx::FolderTree and the vx folder-view helpers against a real folder on disk. init builds a
 * fresh Scripts tree in a new temporary folder before each test. The tree holds script files in
 * mixed letter case, a text file, dot-names, a folder named like a .d file and an empty folder.
 * init then points the shared tree at that folder with default settings, and cleanup deletes the
 * folder. Tests that change the disk afterwards call reset or forgetChildren so that the tree
 * reads the folder again.
 */
#include "editor/folder_tree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The folder view's model on a small game folder on disk.
class FolderTreeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void defaultFiltersListFoldersFirstAndScriptFiles();
    void anyListsEveryFileWithItsPicture();
    void picturesAndFiltersByExtension_data();
    void picturesAndFiltersByExtension();
    void rootOfTheGameFolder_data();
    void rootOfTheGameFolder();
    void foldersAreReadWhenAskedFor();
    void searchIsDepthFirstAndExact();
    void pathsOfNodes();
    void createdEntriesAreAddedOnce();
    void linkBackUpTheTreeEndsTheWalk();
    void removingAFolderLeavesWhatItsLinksPointTo();
    void removingALinkRemovesOnlyTheLink();
    void failuresAreReported();

private:
    // Creates every missing parent folder of the path first, so one call can place a file at any
    // depth; the default single byte keeps each file non-empty.
    void write(const QString& relative, const QByteArray& bytes = "x");
    // Names of a node's children in the tree's order; asking for children reads the folder if it
    // is not read yet, so this helper adds to foldersRead.
    QStringList namesOf(int node);
    // Joins with exactly one slash and keeps a trailing slash in relative, so at("Scripts/")
    // matches the root and folder paths, which end in a slash.
    QString at(const QString& relative) const { return dir->path() + QLatin1Char('/') + relative; }

    // Held by pointer so init can make a new temporary folder for each test and cleanup can delete
    // it, with everything the test wrote, before the next one.
    std::unique_ptr<QTemporaryDir> dir;
    // One tree serves every test; init's reset is what ties it to the current temporary folder.
    vx::FolderTree tree;
};

void FolderTreeTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    // Scripts/
    //   Content/ (Story/ Dialoge/ NPC/ ...), System/, x.d/ (a folder), .git/
    //   b.SRC  a.d  C.INI  notes.txt  .hidden.d  Z.D
    write(QStringLiteral("Scripts/Content/Story/Dialoge/DIA_A.d"));
    write(QStringLiteral("Scripts/Content/Story/NPC/BAU_1.d"));
    write(QStringLiteral("Scripts/Content/Story/Startup.d"));
    write(QStringLiteral("Scripts/Content/NPC/Other.d"));
    write(QStringLiteral("Scripts/Content/Gothic.src"));
    write(QStringLiteral("Scripts/System/Menu.d"));
    write(QStringLiteral("Scripts/x.d/inner.d"));
    write(QStringLiteral("Scripts/.git/config.d"));
    write(QStringLiteral("Scripts/b.SRC"));
    write(QStringLiteral("Scripts/a.d"));
    write(QStringLiteral("Scripts/C.INI"));
    write(QStringLiteral("Scripts/notes.txt"));
    write(QStringLiteral("Scripts/.hidden.d"));
    write(QStringLiteral("Scripts/Z.D"));
    // Made with no file inside, so the listing must show folders even when they are empty.
    QDir(dir->path()).mkpath(QStringLiteral("Scripts/Empty"));
    // Default settings list .d, .src and .ini files; the root path is given with its trailing
    // slash.
    tree.reset(at(QStringLiteral("Scripts/")), vx::TFolderViewSettings{});
}

void FolderTreeTest::cleanup()
{
    // Deleting the QTemporaryDir removes the folder from disk, including any links made by the
    // test.
    dir.reset();
}

void FolderTreeTest::write(const QString& relative, const QByteArray& bytes)
{
    const QString p = at(relative);
    // For example, "Scripts/Content/Story/Dialoge/DIA_A.d" first creates
    // "Scripts/Content/Story/Dialoge".
    QDir().mkpath(QFileInfo(p).path());
    QFile f(p);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList FolderTreeTest::namesOf(int node)
{
    QStringList names;
    for (int c : tree.children(node))
        names << tree.name(c);
    return names;
}

void FolderTreeTest::defaultFiltersListFoldersFirstAndScriptFiles()
{
    // Folders first (also empty ones, and x.d once, as a folder), then .d, .src and .ini in
    // any letter case, each group in name order ignoring case; no dot-names.
    QCOMPARE(namesOf(vx::FolderTree::Root),
             QStringList({"Content", "Empty", "System", "x.d", "a.d", "b.SRC", "C.INI", "Z.D"}));
    // x.d ends like a script file but is a folder on disk, so it must sort and show as a folder.
    const int xd = tree.childNamed(vx::FolderTree::Root, QStringLiteral("x.d"));
    QVERIFY(tree.isFolder(xd));
    QCOMPARE(tree.image(xd), int(vx::FolderImageFolder));
    // childNamed gives -1 for a name that is not listed.
    QCOMPARE(tree.childNamed(vx::FolderTree::Root, QStringLiteral(".git")), -1);
    // Nothing below a dot-folder is found either.
    QCOMPARE(tree.findFirst(QStringLiteral("config.d")), -1);
}

void FolderTreeTest::anyListsEveryFileWithItsPicture()
{
    vx::TFolderViewSettings any;
    any.LookForAnyFile = true;
    any.LookForDFiles = any.LookForSrcFiles = any.LookForIniFiles = false;  // not consulted
    tree.reset(at(QStringLiteral("Scripts/")), any);
    QCOMPARE(namesOf(vx::FolderTree::Root),
             QStringList({"Content", "Empty", "System", "x.d", "a.d", "b.SRC", "C.INI", "notes.txt", "Z.D"}));
    QList<int> images;
    for (int c : tree.children(vx::FolderTree::Root))
        images << tree.image(c);
    // Pictures follow the listing order: 5 for each of the four folders, 6 for a.d, 7 for b.SRC, 8
    // for C.INI, 9 for notes.txt, and 6 again for Z.D, because the extension matches in any letter
    // case.
    QCOMPARE(images, QList<int>({5, 5, 5, 5, 6, 7, 8, 9, 6}));
}

void FolderTreeTest::picturesAndFiltersByExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("image");
    QTest::addColumn<bool>("onlyD");  // listed with only the .D filter on
    QTest::newRow("d") << "a.d" << 6 << true;
    QTest::newRow("D") << "A.D" << 6 << true;
    QTest::newRow("src any case") << "Gothic.Src" << 7 << false;
    QTest::newRow("ini") << "x.ini" << 8 << false;
    // Only the last extension counts: a.d.bak is an other file, and a.dd is not a .d file.
    QTest::newRow("double extension") << "a.d.bak" << 9 << false;
    QTest::newRow("no extension") << "README" << 9 << false;
    QTest::newRow("dd") << "a.dd" << 9 << false;
}

void FolderTreeTest::picturesAndFiltersByExtension()
{
    QFETCH(QString, name);
    QFETCH(int, image);
    QFETCH(bool, onlyD);
    QCOMPARE(vx::folderViewFileImage(name), image);
    vx::TFolderViewSettings f;
    // The default settings list .d files, so switching off .src and .ini leaves only .d names
    // listed.
    f.LookForSrcFiles = f.LookForIniFiles = false;
    QCOMPARE(vx::folderViewListsFile(name, f), onlyD);
}

void FolderTreeTest::rootOfTheGameFolder_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("scripts");
    QTest::addColumn<QString>("root");  // "<dir>" stands for the temporary folder
    QTest::newRow("game folder") << "<dir>/Game" << false << "<dir>/Game/";
    QTest::newRow("trailing separators") << "<dir>/Game//" << false << "<dir>/Game/";
    QTest::newRow("backslashes") << "<dir>\\Game" << false << "<dir>/Game/";
    // With scripts set, the script folder is found under the game folder in the letter case it has
    // on disk.
    QTest::newRow("script folder in another case") << "<dir>/Game" << true << "<dir>/Game/_Work/data/SCRIPTS/";
    QTest::newRow("empty") << "" << false << "";
    // A drive-letter path is kept only on Windows; elsewhere it gives an empty root, like the
    // empty and relative rows.
    QTest::newRow("Windows default here") << "C:\\Program Files\\Gothic II" << false
#ifdef Q_OS_WIN
                                          << "C:/Program Files/Gothic II/";
#else
                                          << "";
#endif
    QTest::newRow("relative") << "Game" << true << "";
}

void FolderTreeTest::rootOfTheGameFolder()
{
    QFETCH(QString, stored);
    QFETCH(bool, scripts);
    QFETCH(QString, root);
    // Made for every row, so the script folder exists whichever row runs.
    QDir(dir->path()).mkpath(QStringLiteral("Game/_Work/data/SCRIPTS"));
    const QString base = dir->path();
    stored.replace(QLatin1String("<dir>"), base);
    root.replace(QLatin1String("<dir>"), base);
    QCOMPARE(vx::folderViewRoot(stored, scripts), root);
}

void FolderTreeTest::foldersAreReadWhenAskedFor()
{
    // Nothing is read from disk until a listing is asked for, not even the root.
    QCOMPARE(tree.foldersRead(), 0);
    tree.children(vx::FolderTree::Root);
    QCOMPARE(tree.foldersRead(), 1);
    const int content = tree.childNamed(vx::FolderTree::Root, QStringLiteral("Content"));
    // Finding Content among the root's children does not read Content itself.
    QVERIFY(!tree.isListed(content));
    tree.children(content);
    tree.children(content);
    // Asking twice reads once; the second call uses the stored listing.
    QCOMPARE(tree.foldersRead(), 2);
    // A file added on disk after a folder was read shows after the folder is read again.
    write(QStringLiteral("Scripts/Content/New.d"));
    // The stored listing does not see the new file.
    QVERIFY(!namesOf(content).contains(QStringLiteral("New.d")));
    // Dropping the stored listing makes the next children call read the folder again.
    tree.forgetChildren(content);
    QVERIFY(namesOf(content).contains(QStringLiteral("New.d")));
}

void FolderTreeTest::searchIsDepthFirstAndExact()
{
    // "Dialoge" stands deep below Content and shallow below System, which comes later: the
    // whole of Content is searched first.
    write(QStringLiteral("Scripts/System/Dialoge/DIA_B.d"));
    // Reset so that the tree reads the folders with the new System/Dialoge in place.
    tree.reset(at(QStringLiteral("Scripts/")), vx::TFolderViewSettings{});
    QCOMPARE(tree.path(tree.findFirst(QStringLiteral("Dialoge"))), at(QStringLiteral("Scripts/Content/Story/Dialoge")));
    // Among siblings the list order counts: Content/NPC before Content/Story/NPC.
    QCOMPARE(tree.path(tree.findFirst(QStringLiteral("NPC"))), at(QStringLiteral("Scripts/Content/NPC")));
    QCOMPARE(tree.path(tree.findFirst(QStringLiteral("Startup.d"))), at(QStringLiteral("Scripts/Content/Story/Startup.d")));
    QCOMPARE(tree.findFirst(QStringLiteral("startup.d")), -1);  // letter case counts
    QCOMPARE(tree.findFirst(QStringLiteral("Missing")), -1);
    // A name the filters hide is never found, even though the file exists.
    QCOMPARE(tree.findFirst(QStringLiteral("notes.txt")), -1);  // filtered out
}

void FolderTreeTest::pathsOfNodes()
{
    const int story = tree.findFirst(QStringLiteral("Story"));
    const int startup = tree.findFirst(QStringLiteral("Startup.d"));
    QCOMPARE(tree.path(vx::FolderTree::Root), at(QStringLiteral("Scripts/")));
    // For a folder, folderOf gives the folder's own path with a slash; for a file it gives the
    // parent folder, as with Startup.d and a.d.
    QCOMPARE(tree.folderOf(vx::FolderTree::Root), at(QStringLiteral("Scripts/")));
    QCOMPARE(tree.folderOf(story), at(QStringLiteral("Scripts/Content/Story/")));
    QCOMPARE(tree.folderOf(startup), at(QStringLiteral("Scripts/Content/Story/")));
    QCOMPARE(tree.folderOf(tree.childNamed(vx::FolderTree::Root, QStringLiteral("a.d"))), at(QStringLiteral("Scripts/")));
}

void FolderTreeTest::createdEntriesAreAddedOnce()
{
    const int story = tree.findFirst(QStringLiteral("Story"));
    // Listed by the filters: the folder's listing holds it already after the write.
    tree.forgetChildren(story);
    write(QStringLiteral("Scripts/Content/Story/x.src"));
    // addCreated reads the folder, which already holds x.src, and returns that node rather than
    // adding a second one.
    const int src = tree.addCreated(story, QStringLiteral("x.src"), false);
    QCOMPARE(tree.image(src), int(vx::FolderImageSrc));
    QCOMPARE(namesOf(story).count(QStringLiteral("x.src")), 1);
    // A repeat call returns the same node and adds nothing.
    QCOMPARE(tree.addCreated(story, QStringLiteral("x.src"), false), src);
    // Not listed by the filters: shown all the same, until the folder is read again.
    write(QStringLiteral("Scripts/Content/Story/x.txt"));
    const int txt = tree.addCreated(story, QStringLiteral("x.txt"), false);
    QCOMPARE(tree.image(txt), int(vx::FolderImageOther));
    // A file the filters hide is appended at the end instead of being sorted in.
    QCOMPARE(namesOf(story).last(), QStringLiteral("x.txt"));
    tree.forgetChildren(story);
    QVERIFY(!namesOf(story).contains(QStringLiteral("x.txt")));

    // The node and everything below it leave the tree; findFirst no longer reaches Story.
    tree.remove(story);
    QVERIFY(!tree.isNode(story));
    QCOMPARE(tree.findFirst(QStringLiteral("Story")), -1);
}

void FolderTreeTest::linkBackUpTheTreeEndsTheWalk()
{
    // System/Up points back at Scripts, which would make the walk endless if it were followed.
    QVERIFY(QFile::link(at(QStringLiteral("Scripts")), at(QStringLiteral("Scripts/System/Up"))));
    tree.reset(at(QStringLiteral("Scripts/")), vx::TFolderViewSettings{});
    const int up = tree.findFirst(QStringLiteral("Up"));
    QVERIFY(up >= 0);
    QVERIFY(tree.isFolder(up));
    // A link to a folder above it shows as a folder with no children, so neither listing nor
    // search goes round the loop.
    QVERIFY(tree.children(up).isEmpty());
    // A search for a missing name must still finish despite the loop.
    QCOMPARE(tree.findFirst(QStringLiteral("Nowhere")), -1);  // ends
}

void FolderTreeTest::removingAFolderLeavesWhatItsLinksPointTo()
{
    write(QStringLiteral("Outside/keep.d"), "keep");
    write(QStringLiteral("Outside/Sub/keep2.d"), "keep");
    QVERIFY(QFile::link(at(QStringLiteral("Outside")), at(QStringLiteral("Scripts/Content/Story/LinkedFolder"))));
    QVERIFY(QFile::link(at(QStringLiteral("Outside/keep.d")), at(QStringLiteral("Scripts/Content/LinkedFile.d"))));
    // Points at a file that does not exist, so the link dangles.
    QVERIFY(QFile::link(at(QStringLiteral("Outside/gone.d")), at(QStringLiteral("Scripts/Content/Dangling.d"))));

    // An empty list means that nothing failed.
    QCOMPARE(vx::removeEntry(at(QStringLiteral("Scripts/Content"))), QStringList());
    QVERIFY(!QFileInfo::exists(at(QStringLiteral("Scripts/Content"))));
    // isSymLink is checked because exists() follows the link and would be false even if the
    // dangling link were left behind.
    QVERIFY(!QFileInfo(at(QStringLiteral("Scripts/Content/Dangling.d"))).isSymLink());
    QVERIFY(QFileInfo::exists(at(QStringLiteral("Outside/keep.d"))));
    QVERIFY(QFileInfo::exists(at(QStringLiteral("Outside/Sub/keep2.d"))));
    QVERIFY(QFileInfo::exists(at(QStringLiteral("Scripts/System/Menu.d"))));
}

void FolderTreeTest::removingALinkRemovesOnlyTheLink()
{
    write(QStringLiteral("Outside/keep.d"), "keep");
    const QString link = at(QStringLiteral("Scripts/Linked"));
    QVERIFY(QFile::link(at(QStringLiteral("Outside")), link));
    QCOMPARE(vx::removeEntry(link), QStringList());
    // entryExists looks at the link itself, because Outside, its target, still exists.
    QVERIFY(!vx::entryExists(link));
    QVERIFY(QFileInfo::exists(at(QStringLiteral("Outside/keep.d"))));
}

void FolderTreeTest::failuresAreReported()
{
    // A missing path gives one failure, written as the path, ": " and a reason.
    const QStringList failures = vx::removeEntry(at(QStringLiteral("Scripts/none.d")));
    QCOMPARE(failures.size(), 1);
    QVERIFY(failures.first().startsWith(at(QStringLiteral("Scripts/none.d")) + QStringLiteral(": ")));
    // The reason after the separator is not empty.
    QVERIFY(failures.first().size() > at(QStringLiteral("Scripts/none.d: ")).size());

    // createFolder returns an empty string on success and a message on failure.
    QVERIFY(!vx::createFolder(at(QStringLiteral("Scripts/Content"))).isEmpty());  // exists
    QVERIFY(!vx::createFolder(at(QStringLiteral("Scripts/No/Such"))).isEmpty());  // no parent
    QCOMPARE(vx::createFolder(at(QStringLiteral("Scripts/Fresh"))), QString());
    QVERIFY(QFileInfo(at(QStringLiteral("Scripts/Fresh"))).isDir());

    QVERIFY(vx::entryExists(at(QStringLiteral("Scripts/a.d"))));
    QVERIFY(QFile::link(at(QStringLiteral("nowhere")), at(QStringLiteral("Scripts/dangling"))));
    // Unlike QFileInfo::exists, entryExists counts a dangling link as present.
    QVERIFY(vx::entryExists(at(QStringLiteral("Scripts/dangling"))));
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(FolderTreeTest)
#include "tst_folder_tree.moc"
