/*
 * Checks the VDFS volume reader and the extraction of its entries to disk. Volumes are built as
 * bytes, from raw table entries with vdfsBytes or from a node tree with vdfsBytesOf, which writes
 * empty folders' offsets in five ways; they are then loaded from a QBuffer or opened from a
 * temporary file. Reading is checked through a bracket text of the tree, entry paths, bytes read
 * and, where it is built in, PhysicsFS. Extraction runs extractVdfs into temporary folders and
 * checks the files left, the problems reported and the count written, while a fault hook, a driver
 * process and a small file system make writes, syncs and runs fail.
 */
#include "gamefiles/vdfs.h"
#include "platform/file_io.h"
#include "platform/stopped_batches.h"
#include "support/failing_syncs.h"
#include "support/small_file_system.h"
#include "support/vdfs_writer.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#ifdef VX_HAVE_PHYSFS
#include <physfs.h>
#endif

using namespace vx;
using namespace vxtest;

// Registers the step type with the meta-type system, which QTest::addColumn needs in
// failingSyncKeepsTheOldFiles_data.
Q_DECLARE_METATYPE(vx::AtomicWriteStep)

namespace {

// "A(B,C(d)),x": names with their children in brackets.
QString treeText(const VdfsVolume& v, const QList<int>& nodes)
{
    QStringList parts;
    for (int i : nodes) {
        QString s = v.name(i);
        // Only a folder with entries gets brackets, so an empty folder prints like a file: "E"
        // alone.
        if (!v.children(i).isEmpty())
            s += u'(' + treeText(v, v.children(i)) + u')';
        parts.append(s);
    }
    return parts.join(u',');
}

QString treeText(const VdfsVolume& v)
{
    return treeText(v, v.topLevel());
}

// Loads from an in-memory buffer that ends with this function. Checks that read entry data
// afterwards use an opened file or a buffer of their own, as tableIsReadInPieces does.
bool loadBytes(VdfsVolume& v, const QByteArray& bytes)
{
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    return v.load(b);
}

QString writeVolume(const QTemporaryDir& dir, const QByteArray& bytes, const QString& name = QStringLiteral("t.vdf"))
{
    const QString path = dir.filePath(name);
    QFile f(path);
    // A short write counts as a failure too; either way the path comes back empty for the caller
    // to check.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return path;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // A missing file reads as "<missing>" rather than as no bytes, so it cannot pass for an empty
    // file in a comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every file below `root` with its bytes, by relative path.
QMap<QString, QByteArray> filesBelow(const QString& root)
{
    QMap<QString, QByteArray> out;
    // Hidden files are included too. The keys are relative to root with '/' between parts, as in
    // "SUB/B.WAV".
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        out.insert(QDir(root).relativeFilePath(p), fileBytes(p));
    }
    return out;
}

// "path=bytes" lines as a map of the files.
QMap<QString, QByteArray> pathsAndBytes(const QStringList& lines)
{
    QMap<QString, QByteArray> files;
    for (const QString& line : lines)
        files.insert(line.section(u'=', 0, 0), line.section(u'=', 1).toLatin1());
    return files;
}

int indexOfName(const VdfsVolume& v, const QString& name)
{
    // The first entry by index with that name wins; -1 when no entry has it.
    for (int i = 0; i < v.count(); ++i)
        if (v.name(i) == name)
            return i;
    return -1;
}

QByteArray pattern(int size, char seed)
{
    QByteArray b(size, '\0');
    // Byte i is seed + 7·i, wrapping within a char, so files of other lengths or seeds differ in
    // their bytes.
    for (int i = 0; i < size; ++i)
        b[i] = char(seed + i * 7);
    return b;
}

// A volume of the kinds real ones hold: nested folders, a folder with both files and
// subfolders, names with spaces, files of one block, one block and a byte, and no bytes.
QList<VdfsNode> sampleTree()
{
    // Seven files in all. readingMatchesPhysicsFs and extractionWritesWholeFiles check their paths
    // and bytes against this tree.
    return {
        VdfsNode::dir("_WORK", {
            VdfsNode::dir("DATA", {
                VdfsNode::dir("SOUND", {
                    VdfsNode::dir("SPEECH", {
                        VdfsNode::file("MY FILE.WAV", pattern(5000, 'a')),
                        VdfsNode::file("DIA_1.WAV", pattern(300, 'b')),
                    }),
                    VdfsNode::file("README.TXT", "sound notes"),
                }),
                VdfsNode::dir("TEXTURES", {
                    VdfsNode::dir("_COMPILED", {VdfsNode::file("A-C.TEX", pattern(4096, 'c'))}),
                    VdfsNode::file("B.TGA", pattern(4097, 'd')),
                    VdfsNode::dir("EMPTYFILE", {VdfsNode::file("ZERO.DAT", {})}),
                }),
            }),
        }),
        VdfsNode::file("TOP.TXT", "top"),
    };
}

}  // namespace

class VdfsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entryCountHasABound_data();
    void entryCountHasABound();
    void tableIsReadInPieces();
    void treeOfTheVolume_data();
    void treeOfTheVolume();
    void emptyFolders_data();
    void emptyFolders();
    void randomTreesReadWithoutDoubt();
    void namesLoseTheirSpaces();
    void entryPaths_data();
    void entryPaths();
    void hostileVolumes_data();
    void hostileVolumes();
    void entryBeyondTheEndIsNeverRead();
    void readingMatchesPhysicsFs_data();
    void readingMatchesPhysicsFs();
    void extractionWritesWholeFiles();
    void progressMaximum();
    void dataSizeOfASelection();
    void twoEntriesOnOnePathAreNamed_data();
    void twoEntriesOnOnePathAreNamed();
    void extractionStaysInsideTheFolder_data();
    void extractionStaysInsideTheFolder();
    void extractionRefusesLinksLeadingOutside();
    void entryBeyondTheEndLeavesNoFile();
    void fullDiskIsReportedWithTheSystemsReason();
    void failingSyncKeepsTheOldFiles_data();
    void failingSyncKeepsTheOldFiles();
    void copiesLeftByAKilledExtractionGo();
    void everyFolderWrittenIntoIsSyncedOnce();
    void foldersTheSystemDoesNotSyncLeaveFilesWrittenNotConfirmed();
    void killedExtractionLeavesOldOrNewFiles();
    void fullDiskFromAnotherFileSystem_data();
    void fullDiskFromAnotherFileSystem();
};

void VdfsTest::treeOfTheVolume_data()
{
    QTest::addColumn<QByteArray>("volume");
    QTest::addColumn<QString>("tree");
    // Tells whether the tree was built from the folders' offsets or, when those fail, from the
    // order of the blocks.
    QTest::addColumn<bool>("fromOffsets");
    QTest::addColumn<bool>("claimedTwice");  // a block that two folders' offsets point at
    const QByteArray x("xxx");

    // Directory offsets left at 0: the blocks are placed by their order.
    QTest::newRow("one dir, one file") << vdfsBytes({vdfsRawDir("A", true), vdfsRawFile("B", true, x)})
                                       << "A(B)" << false << false;
    // Each bool marks the last entry of its block. With offsets left at 0, the top block runs to
    // its first entry marked last, here A, B, x, and each folder in turn takes the next block: A
    // gets y and B gets z.
    QTest::newRow("two dirs and a file at the top")
        << vdfsBytes({vdfsRawDir("A", false), vdfsRawDir("B", false), vdfsRawFile("x", true, x),
                      vdfsRawFile("y", true, x), vdfsRawFile("z", true, x)})
        << "A(y),B(z),x" << false << false;
    // A's block holds B and C; then B takes b and C takes c.
    QTest::newRow("deeper by order")
        << vdfsBytes({vdfsRawDir("A", true), vdfsRawDir("B", false), vdfsRawDir("C", true), vdfsRawFile("b", true, x),
                      vdfsRawFile("c", true, x)})
        << "A(B(b),C(c))" << false << false;

    // The same trees with the offsets the tools write.
    QTest::newRow("one dir by offsets")
        << vdfsBytesOf({VdfsNode::dir("A", {VdfsNode::file("B", x)})}) << "A(B)" << true << false;
    // vdfsBytesOf writes the offsets the tools write, so these trees come from the offsets.
    QTest::newRow("two dirs by offsets")
        << vdfsBytesOf({VdfsNode::dir("A", {VdfsNode::file("y", x)}), VdfsNode::dir("B", {VdfsNode::file("z", x)}),
                        VdfsNode::file("x", x)})
        << "A(y),B(z),x" << true << false;
    // A folder holding both files and subfolders comes out right from the offsets.
    QTest::newRow("mixed folder")
        << vdfsBytesOf({VdfsNode::dir("A", {VdfsNode::dir("S", {VdfsNode::file("s1", x)}), VdfsNode::file("f1", x),
                                            VdfsNode::dir("T", {VdfsNode::dir("U", {VdfsNode::file("u1", x)})}),
                                            VdfsNode::file("f2", x)}),
                        VdfsNode::file("top", x)})
        << "A(S(s1),f1,T(U(u1)),f2),top" << true << false;
    // An empty table counts as a tree from offsets, with nothing in it.
    QTest::newRow("empty table") << vdfsBytes({}) << "" << true << false;

    // Offsets that point back, past the table or twice at one block: placed by order.
    QTest::newRow("offset points back")
        << vdfsBytes({vdfsRawDir("A", true, 0), vdfsRawFile("B", true, x)}) << "A(B)" << false << false;
    // Offset 7 lies past both entries, so the order decides, as it does for the offset of 0 that
    // points back at A itself.
    QTest::newRow("offset past the table")
        << vdfsBytes({vdfsRawDir("A", true, 7), vdfsRawFile("B", true, x)}) << "A(B)" << false << false;
    // A block two folders point at belongs to the later one; the other is empty, as a folder
    // given the index of the next block is.
    QTest::newRow("two dirs point at one block")
        << vdfsBytes({vdfsRawDir("A", false, 2), vdfsRawDir("B", true, 2), vdfsRawFile("y", true, x)}) << "A,B(y)"
        << true << false;
    // E's offset 1 lands on A, inside the top block, so E is read as empty and A keeps its block.
    QTest::newRow("offset inside a block")
        << vdfsBytes({vdfsRawDir("E", false, 1), vdfsRawDir("A", true, 2), vdfsRawFile("y", true, x)}) << "E,A(y)"
        << true << false;
    // y is not marked last, so A's block has no end and the order decides.
    QTest::newRow("block without an end")
        << vdfsBytes({vdfsRawDir("A", true, 1), vdfsRawFile("y", false, x)}) << "A(y)" << false << false;
    // z is met by no folder and goes to the top, and the tree comes from the order.
    QTest::newRow("entry left over")
        << vdfsBytes({vdfsRawDir("A", true, 1), vdfsRawFile("y", true, x), vdfsRawFile("z", true, x)}) << "A(y),z"
        << false << false;

    // Empty folders claim nothing: each writer's way reads without a doubt (more in emptyFolders).
    const QList<VdfsNode> emptyFirst{VdfsNode::dir("E", {}), VdfsNode::dir("A", {VdfsNode::file("a1", x)})};
    // Each of the five ways a writer may give an empty folder's offset reads as a tree from
    // offsets.
    for (const auto& [name, how] : {std::pair{"empty folder, offset 0", EmptyFolderOffset::Zero},
                                    std::pair{"empty folder, offset backwards", EmptyFolderOffset::Backwards},
                                    std::pair{"empty folder, its own index", EmptyFolderOffset::Own},
                                    std::pair{"empty folder, offset of the next block", EmptyFolderOffset::NextEntry},
                                    std::pair{"empty folder, offset past the table", EmptyFolderOffset::TableEnd}})
        QTest::newRow(name) << vdfsBytesOf(emptyFirst, how) << "E,A(a1)" << true << false;
    // Laid out breadth first with E given the next index, A's block would go to E; but the
    // bytes are those of a volume where A is empty and E holds the block, read exactly.
    QTest::newRow("the next block after an empty folder")
        << vdfsBytes({vdfsRawDir("A", false, 3), vdfsRawDir("E", false, 3), vdfsRawDir("B", true, 4),
                      vdfsRawFile("a1", true, x), vdfsRawFile("b1", true, x)})
        << "A,E(a1),B(b1)" << true << false;

    // A folder points past B, which holds a block of its own, at C's block: it may hold that
    // block itself, with C the empty one.
    QTest::newRow("a folder with entries between")
        << vdfsBytes({vdfsRawDir("A", false, 4), vdfsRawDir("B", false, 3), vdfsRawDir("C", true, 4),
                      vdfsRawFile("b1", true, x), vdfsRawFile("c1", true, x)})
        << "A,B(b1),C(c1)" << true << true;
    // Deeper: the folder inside A points at C's block, past A's other folder B.
    QTest::newRow("a folder with entries between, deeper")
        << vdfsBytes({vdfsRawDir("A", false, 2), vdfsRawDir("C", true, 6), vdfsRawDir("E", false, 6),
                      vdfsRawDir("B", false, 5), vdfsRawFile("a1", true, x), vdfsRawFile("b1", true, x),
                      vdfsRawFile("c1", true, x)})
        << "A(E,B(b1),a1),C(c1)" << true << true;
    // Two folders with entries point at one block: the other block is met by no folder, and
    // the blocks are placed by their order.
    QTest::newRow("two folders with entries, one block")
        << vdfsBytes({vdfsRawDir("A", false, 3), vdfsRawDir("B", false, 3), vdfsRawFile("x", true, x),
                      vdfsRawFile("a1", true, x), vdfsRawFile("b1", true, x)})
        << "A(a1),B(b1),x" << false << false;
}

void VdfsTest::treeOfTheVolume()
{
    QFETCH(QByteArray, volume);
    QFETCH(QString, tree);
    QFETCH(bool, fromOffsets);
    QFETCH(bool, claimedTwice);
    VdfsVolume v;
    QVERIFY(loadBytes(v, volume));
    QCOMPARE(treeText(v), tree);
    QCOMPARE(v.treeFromOffsets(), fromOffsets);
    QCOMPARE(v.blockClaimedTwice(), claimedTwice);
    // Every entry stands in the tree exactly once.
    int placed = 0;
    QList<int> work = v.topLevel();
    while (!work.isEmpty()) {
        ++placed;
        work.append(v.children(work.takeLast()));
    }
    QCOMPARE(placed, v.count());
}

void VdfsTest::emptyFolders_data()
{
    QTest::addColumn<QByteArray>("volume");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QStringList>("files");  // path=bytes, every file of the volume

    // Two files of one name in two folders, each holding its own path.
    const auto x = [](const char* path) { return VdfsNode::file("x.d", path); };
    const VdfsNode a = VdfsNode::dir("A", {VdfsNode::dir("A1", {x("A/A1/x.d")})});
    const VdfsNode b = VdfsNode::dir("B", {x("B/x.d")});
    const VdfsNode e = VdfsNode::dir("E", {});
    const QStringList ab{"A/A1/x.d=A/A1/x.d", "B/x.d=B/x.d"};
    // The shapes place the empty folder E first, between, last, nested or deepest among folders
    // holding files, beside a second empty folder, or alone.
    const struct {
        const char* name;
        QList<VdfsNode> top;
        const char* tree;
        QStringList files;
    } shapes[] = {
        {"first", {e, a, b}, "E,A(A1(x.d)),B(x.d)", ab},
        {"between", {a, e, b}, "A(A1(x.d)),E,B(x.d)", ab},
        {"last", {a, b, e}, "A(A1(x.d)),B(x.d),E", ab},
        {"nested last", {VdfsNode::dir("A", {VdfsNode::dir("A1", {x("A/A1/x.d")}), e}), b},
         "A(A1(x.d),E),B(x.d)", ab},
        {"nested first", {VdfsNode::dir("A", {e, VdfsNode::dir("A1", {x("A/A1/x.d")})}), b},
         "A(E,A1(x.d)),B(x.d)", ab},
        {"deepest", {VdfsNode::dir("A", {VdfsNode::dir("A1", {e}), x("A/x.d")}), b}, "A(A1(E),x.d),B(x.d)",
         {"A/x.d=A/x.d", "B/x.d=B/x.d"}},
        {"two in a row", {VdfsNode::dir("F", {}), e, b}, "F,E,B(x.d)", {"B/x.d=B/x.d"}},
        {"nothing else", {e}, "E", {}},
    };
    const struct {
        const char* name;
        EmptyFolderOffset how;
    } writers[] = {{"offset 0", EmptyFolderOffset::Zero},
                   {"offset backwards", EmptyFolderOffset::Backwards},
                   {"its own index", EmptyFolderOffset::Own},
                   {"offset of the next entry", EmptyFolderOffset::NextEntry},
                   {"offset past the table", EmptyFolderOffset::TableEnd}};
    // 8 shapes × 5 writers give 40 rows.
    for (const auto& shape : shapes)
        for (const auto& writer : writers)
            QTest::addRow("%s, %s", shape.name, writer.name)
                << vdfsBytesOf(shape.top, writer.how) << QString::fromLatin1(shape.tree) << shape.files;
}

// A volume with empty folders is read from its offsets without a doubt: the tree is the one
// packed, and every file is read and extracted at its own path.
void VdfsTest::emptyFolders()
{
    QFETCH(QByteArray, volume);
    QFETCH(QString, tree);
    QFETCH(QStringList, files);
    QTemporaryDir dir;
    const QString path = writeVolume(dir, volume);
    VdfsVolume v;
    QVERIFY(v.open(path));
    QVERIFY(v.treeFromOffsets());
    QVERIFY(!v.blockClaimedTwice());
    QCOMPARE(treeText(v), tree);
    const QMap<QString, QByteArray> expected = pathsAndBytes(files);
    QMap<QString, QByteArray> read;
    // Because each file's bytes are its path, a file placed in the wrong folder makes path and
    // bytes disagree.
    for (int i : v.files())
        read.insert(v.entryPath(i), v.read(i));
    QCOMPARE(read, expected);

    const QString out = dir.filePath(QStringLiteral("out"));
    const VdfsExtractResult r = extractVdfs(v, v.topLevel(), out);
    QVERIFY(r.Problems.isEmpty());
    QCOMPARE(filesBelow(out), expected);
    // filesBelow sees only files, so each folder, empty ones included, is checked separately to
    // exist as a folder.
    for (int i = 0; i < v.count(); ++i)
        if (v.isDirectory(i))
            QVERIFY2(QFileInfo(out + u'/' + v.entryPath(i)).isDir(), qPrintable(v.entryPath(i)));
}

namespace {

// The same bracket text built from the nodes that were packed, to compare with the volume's.
QString treeText(const QList<VdfsNode>& nodes)
{
    QStringList parts;
    for (const VdfsNode& n : nodes)
        parts.append(QString::fromLatin1(n.Name) + (n.Children.isEmpty() ? QString() : u'(' + treeText(n.Children) + u')'));
    return parts.join(u',');
}

// A folder's entries: up to five, folders among them while `depth` lasts, many of them empty.
QList<VdfsNode> randomFolder(QRandomGenerator& random, int depth)
{
    QList<VdfsNode> nodes;
    // At the top a folder holds 1 to 5 entries, below it 0 to 5, so empty folders are frequent.
    const int count = random.bounded(depth == 0 ? 1 : 0, 6);
    for (int i = 0; i < count; ++i) {
        // Entries are named by their position, so siblings never share a name.
        const QByteArray name = QByteArray::number(i);
        // Above depth 5, half the entries on average are folders; at depth 5 all entries are
        // files, which bounds the depth.
        if (depth < 5 && random.bounded(2))
            nodes.append(VdfsNode::dir("D" + name, randomFolder(random, depth + 1)));
        else
            nodes.append(VdfsNode::file("F" + name, QByteArray(random.bounded(4), char('a' + i))));
    }
    return nodes;
}

}  // namespace

// Trees of every shape, written depth first with each empty folder's Offset given in any of
// the writers' ways, mixed within one volume: read exactly and without a doubt.
void VdfsTest::randomTreesReadWithoutDoubt()
{
    // The fixed seed gives the same 2000 trees on every run, so a failure repeats.
    QRandomGenerator random(79803);
    const EmptyFolderOffset ways[] = {EmptyFolderOffset::Zero, EmptyFolderOffset::Backwards, EmptyFolderOffset::Own,
                                      EmptyFolderOffset::NextEntry, EmptyFolderOffset::TableEnd};
    int withEmptyFolders = 0;
    for (int round = 0; round < 2000; ++round) {
        const QList<VdfsNode> top = randomFolder(random, 0);
        int empty = 0;
        // The callback runs for each empty folder, counting it and picking one of the five ways at
        // random, so one volume mixes them.
        const QByteArray bytes = vdfsBytes(vdfsEntriesOf(top, [&] {
            ++empty;
            return ways[random.bounded(5)];
        }));
        withEmptyFolders += empty > 0;
        VdfsVolume v;
        QVERIFY(loadBytes(v, bytes));
        // On failure, the packed tree is printed.
        QVERIFY2(v.treeFromOffsets(), qPrintable(treeText(top)));
        QCOMPARE(treeText(v), treeText(top));
        QVERIFY2(!v.blockClaimedTwice(), qPrintable(treeText(top)));
    }
    // More than half of the rounds had at least one empty folder.
    QVERIFY(withEmptyFolders > 1000);
}

void VdfsTest::namesLoseTheirSpaces()
{
    VdfsVolume v;
    // The stored name ends at the first zero byte, so the bytes after it are not part of the name.
    QByteArray zeroEnded("SHORT.WAV");
    zeroEnded.append('\0');
    zeroEnded.append("GARBAGE");
    QVERIFY(loadBytes(v, vdfsBytes({vdfsRawFile("MY FILE.WAV", false, "x"), vdfsRawFile(zeroEnded, true, "y")})));
    // The name drops its blank, vdfsStoredName still gives the stored name, and paths use the name
    // without the blank.
    QCOMPARE(v.name(0), QStringLiteral("MYFILE.WAV"));
    QCOMPARE(vdfsStoredName(v.entry(0)), QStringLiteral("MY FILE.WAV"));
    QCOMPARE(vdfsExtension(v.name(0)), QStringLiteral(".WAV"));
    QCOMPARE(v.name(1), QStringLiteral("SHORT.WAV"));
    QCOMPARE(v.entryPath(0), QStringLiteral("MYFILE.WAV"));
}

void VdfsTest::entryPaths_data()
{
    QTest::addColumn<QByteArray>("volume");
    QTest::addColumn<QString>("file");  // the name of the file entry
    QTest::addColumn<QString>("path");

    QTest::newRow("spaces in every name")
        << vdfsBytesOf({VdfsNode::dir("MY DIR", {VdfsNode::dir(" SUB DIR ", {VdfsNode::file("MY FILE.WAV", "x")})})})
        << "MYFILE.WAV" << "MYDIR/SUBDIR/MYFILE.WAV";
    // Names that are empty or all blanks become empty parts of the path: "/A//x".
    QTest::newRow("nameless folders")
        << vdfsBytesOf({VdfsNode::dir("   ", {VdfsNode::dir("A", {VdfsNode::dir("", {VdfsNode::file("x", "x")})})})})
        << "x" << "/A//x";
    VdfsNode deep = VdfsNode::file("END.TXT", "x");
    QString path = QStringLiteral("END.TXT");
    // The chain is built from the inside out, so L0 is the outermost folder and the path reads
    // L0/L1/…/L999/END.TXT; the blank in each "L n" is dropped.
    for (int level = 999; level >= 0; --level) {
        deep = VdfsNode::dir("L " + QByteArray::number(level), {deep});
        path.prepend(QStringLiteral("L%1/").arg(level));
    }
    QTest::newRow("a thousand folders deep") << vdfsBytesOf({deep}) << "END.TXT" << path;
}

void VdfsTest::entryPaths()
{
    QFETCH(QByteArray, volume);
    QFETCH(QString, file);
    QFETCH(QString, path);
    VdfsVolume v;
    QVERIFY(loadBytes(v, volume));
    QVERIFY(v.treeFromOffsets());
    QCOMPARE(v.entryPath(indexOfName(v, file)), path);
}

void VdfsTest::hostileVolumes_data()
{
    QTest::addColumn<QByteArray>("volume");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("entries");

    // A sound volume with one file, which the rows below cut or patch.
    const QByteArray good = vdfsBytes({vdfsRawFile("A", true, "abc")});
    QTest::newRow("empty file") << QByteArray() << int(VdfsError::TooShort) << 0;
    // The header takes 296 bytes, and the table starts there; 295 bytes are too few.
    QTest::newRow("header cut") << good.left(295) << int(VdfsError::TooShort) << 0;
    // The three numbers set, as the row names show, the entry count, the table offset and the size
    // of one entry. 2^30 entries of 80 bytes cannot lie inside the file.
    QTest::newRow("huge entry count") << vdfsBytes({vdfsRawFile("A", true, "abc")}, {1u << 30, 296, 80})
                                      << int(VdfsError::TableOutside) << 0;
    QTest::newRow("largest entry count") << vdfsBytes({}, {0xFFFFFFFFu, 296, 80}) << int(VdfsError::TableOutside) << 0;
    // The table would start near the top of the 32-bit range, far past the end of the file.
    QTest::newRow("table offset past the end") << vdfsBytes({vdfsRawFile("A", true, "abc")}, {0, 0xFFFFFFF0u, 80})
                                               << int(VdfsError::TableOutside) << 0;
    // One 80-byte entry at 296 needs 376 bytes; 375 are one short.
    QTest::newRow("table one byte short") << good.left(296 + 79) << int(VdfsError::TableOutside) << 0;
    // An entry size of 160 is reported as Compressed.
    QTest::newRow("other entry size") << vdfsBytes({vdfsRawFile("A", true, "abc")}, {0, 296, 160})
                                      << int(VdfsError::Compressed) << 0;
    QTest::newRow("zero-length table") << vdfsBytes({}) << int(VdfsError::None) << 0;
    // Bytes 272 to 275 hold the entry count; with them zeroed, a bare header loads with nothing.
    QTest::newRow("header only, count 0") << good.left(296).replace(272, 4, QByteArray(4, '\0'))
                                          << int(VdfsError::None) << 0;
    QTest::newRow("sound") << good << int(VdfsError::None) << 1;
}

void VdfsTest::hostileVolumes()
{
    QFETCH(QByteArray, volume);
    QFETCH(int, error);
    QFETCH(int, entries);
    VdfsVolume v;
    // load succeeds exactly when there is no error, and a refused volume keeps no entries.
    QCOMPARE(loadBytes(v, volume), error == int(VdfsError::None));
    QCOMPARE(int(v.error()), error);
    QCOMPARE(v.count(), entries);
    QCOMPARE(v.topLevel().size(), entries);
}

void VdfsTest::entryCountHasABound_data()
{
    QTest::addColumn<quint32>("count");
    QTest::addColumn<bool>("read");
    // VdfsMaxEntries is still read; one more is refused with TooManyEntries.
    QTest::newRow("the largest count read") << VdfsMaxEntries << true;
    QTest::newRow("one more") << VdfsMaxEntries + 1 << false;
    QTest::newRow("2^20") << (1u << 20) << false;
}

void VdfsTest::entryCountHasABound()
{
    // The table fits in the (sparse) file every time: only the count decides.
    QFETCH(quint32, count);
    QFETCH(bool, read);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.vdf"));
    if (!writeSparseVolume(path, count))
        QSKIP("this file system holds no file that large");
    VdfsVolume v;
    QCOMPARE(v.open(path), read);
    QCOMPARE(v.error(), read ? VdfsError::None : VdfsError::TooManyEntries);
    QCOMPARE(v.count(), read ? int(count) : 0);
    // The header's count is kept even when the volume is refused.
    QCOMPARE(v.header().Params.EntryCount, count);
}

void VdfsTest::tableIsReadInPieces()
{
    // More entries than one piece of the table holds, each with its own name, size and data.
    QList<VdfsRawEntry> entries;
    const int n = 10000;
    // Only the last entry is marked last, so all entries lie at the top. Data lengths cycle
    // through 0..6 and letters through a..z, so each entry differs from its neighbours.
    for (int i = 0; i < n; ++i)
        entries.append(vdfsRawFile("F" + QByteArray::number(i) + ".DAT", i + 1 == n, QByteArray(i % 7, char('a' + i % 26))));
    VdfsVolume v;
    QVERIFY(loadBytes(v, vdfsBytes(entries)));
    QCOMPARE(v.count(), n);
    // A second buffer with the same bytes to read entry data from, since the buffer loadBytes used
    // is gone.
    QBuffer volume;
    volume.setData(vdfsBytes(entries));
    volume.open(QIODevice::ReadOnly);
    for (int i = 0; i < n; ++i) {
        QCOMPARE(v.name(i), QStringLiteral("F%1.DAT").arg(i));
        QCOMPARE(v.entry(i).Name, "F" + QByteArray::number(i) + ".DAT");
        // Only the last entry's Flags hold VdfsFlagLast.
        QCOMPARE(v.entry(i).Flags, i + 1 == n ? VdfsFlagLast : 0u);
        QCOMPARE(v.read(volume, i), QByteArray(i % 7, char('a' + i % 26)));
    }
    QCOMPARE(v.topLevel().size(), n);
}

void VdfsTest::entryBeyondTheEndIsNeverRead()
{
    QList<VdfsRawEntry> entries{vdfsRawFile("GOOD", false, "good"), vdfsRawFile("FAR", false, {}),
                                vdfsRawFile("WRAP", true, {})};
    entries[1].HasData = false;
    entries[1].Offset = 100;
    // FAR starts at 100 and claims 2 GiB, far past the end of the volume.
    entries[1].Size = 1u << 31;
    entries[2].HasData = false;
    // WRAP's offset plus size is 0x1_0000_0010, which wraps to 0x10 when held in 32 bits and would
    // look like a place inside the file. It must still count as beyond the end.
    entries[2].Offset = 0xFFFFFFF0u;
    entries[2].Size = 0x20;
    VdfsVolume v;
    QBuffer b;
    b.setData(vdfsBytes(entries));
    b.open(QIODevice::ReadOnly);
    QVERIFY(v.load(b));
    QCOMPARE(v.entriesBeyondEnd(), (QList<int>{1, 2}));
    QString why;
    QCOMPARE(v.read(b, 0, &why), QByteArray("good"));
    QVERIFY(why.isEmpty());
    QVERIFY(v.read(b, 1, &why).isEmpty());
    // A refused read gives no bytes and says why.
    QVERIFY(!why.isEmpty());
    QVERIFY(v.read(b, 2, &why).isEmpty());
    // An index past the table gives no bytes either.
    QVERIFY(v.read(b, 7, &why).isEmpty());
}

void VdfsTest::readingMatchesPhysicsFs_data()
{
    QTest::addColumn<QByteArray>("volume");
    QTest::newRow("as the tools write it") << vdfsBytesOf(sampleTree());
    // The same files with empty folders among them, as each kind of writer gives them.
    QList<VdfsNode> tree = sampleTree();
    // After the prepend, tree[1] is _WORK and its first child is DATA; EMPTY goes between SOUND
    // and TEXTURES, and LAST after them.
    tree.prepend(VdfsNode::dir("CUTSCENE", {}));
    tree[1].Children[0].Children.insert(1, VdfsNode::dir("EMPTY", {}));
    tree[1].Children[0].Children.append(VdfsNode::dir("LAST", {}));
    // Three of the five ways are given here.
    for (const auto& [name, how] : {std::pair{"empty folders, offset 0", EmptyFolderOffset::Zero},
                                    std::pair{"empty folders, offset backwards", EmptyFolderOffset::Backwards},
                                    std::pair{"empty folders, offset of the next entry", EmptyFolderOffset::NextEntry}})
        QTest::newRow(name) << vdfsBytesOf(tree, how);
}

void VdfsTest::readingMatchesPhysicsFs()
{
    QFETCH(QByteArray, volume);
    QTemporaryDir dir;
    const QString path = writeVolume(dir, volume);
    VdfsVolume v;
    QVERIFY(v.open(path));
    QVERIFY(v.treeFromOffsets());
    QMap<QString, QByteArray> ours;
    for (int i : v.files()) {
        QString why;
        ours.insert(v.entryPath(i), v.read(i, &why));
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
    // The seven files of sampleTree; empty folders add none.
    QCOMPARE(ours.size(), 7);
    QCOMPARE(ours.value(QStringLiteral("_WORK/DATA/SOUND/SPEECH/MYFILE.WAV")), pattern(5000, 'a'));
    QCOMPARE(ours.value(QStringLiteral("_WORK/DATA/TEXTURES/B.TGA")), pattern(4097, 'd'));

#ifdef VX_HAVE_PHYSFS
    // PhysicsFS is set up, given the volume at its root, and walked folder by folder, breadth
    // first from the root.
    QVERIFY(PHYSFS_init(nullptr));
    QVERIFY2(PHYSFS_mount(QFile::encodeName(path).constData(), "/", 0), PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode()));
    QMap<QString, QByteArray> theirs;
    QStringList folders{QString()};
    while (!folders.isEmpty()) {
        const QString folder = folders.takeFirst();
        char** list = PHYSFS_enumerateFiles(folder.toLatin1().constData());
        for (char** p = list; p && *p; ++p) {
            const QString full = folder.isEmpty() ? QString::fromLatin1(*p) : folder + u'/' + QString::fromLatin1(*p);
            PHYSFS_Stat st;
            // stat tells folders, which are queued, from files, which are read whole.
            QVERIFY(PHYSFS_stat(full.toLatin1().constData(), &st));
            if (st.filetype == PHYSFS_FILETYPE_DIRECTORY) {
                folders.append(full);
                continue;
            }
            PHYSFS_File* f = PHYSFS_openRead(full.toLatin1().constData());
            QVERIFY(f);
            // A buffer of the file's length, which the read must fill.
            QByteArray bytes(qsizetype(PHYSFS_fileLength(f)), '\0');
            QCOMPARE(PHYSFS_readBytes(f, bytes.data(), PHYSFS_uint64(bytes.size())), PHYSFS_sint64(bytes.size()));
            PHYSFS_close(f);
            // The other reader keeps blanks inside names; ours drops them.
            theirs.insert(QString(full).remove(u' '), bytes);
        }
        PHYSFS_freeList(list);
    }
    PHYSFS_deinit();
    // The other reader lists every file of a volume by its name alone, without folders.
    QMap<QString, QByteArray> oursByName;
    for (auto it = ours.cbegin(); it != ours.cend(); ++it)
        oursByName.insert(it.key().section(u'/', -1), it.value());
    // The keys are compared first, so a missing or extra name shows before the bytes are compared.
    QCOMPARE(theirs.keys(), oursByName.keys());
    QCOMPARE(theirs, oursByName);
#else
    QSKIP("PhysicsFS is not installed");
#endif
}

void VdfsTest::extractionWritesWholeFiles()
{
    QTemporaryDir dir;
    const QString path = writeVolume(dir, vdfsBytesOf(sampleTree()));
    VdfsVolume v;
    QVERIFY(v.open(path));
    const QString out = dir.filePath(QStringLiteral("out"));

    // A target that exists already is replaced.
    QVERIFY(QDir().mkpath(out + QStringLiteral("/_WORK/DATA/TEXTURES")));
    QFile old(out + QStringLiteral("/_WORK/DATA/TEXTURES/B.TGA"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    // The 9000 old bytes are more than B.TGA's 4097, so a write that kept the old length would
    // leave a tail behind.
    old.write(QByteArray(9000, 'o'));
    old.close();

    int steps = 0;
    QStringList foldersSeenByFiles;
    // The callback runs once per entry, folders included.
    const VdfsExtractResult r = extractVdfs(v, v.topLevel(), out, [&] { ++steps; });
    QVERIFY(r.Opened);
    QVERIFY(r.Problems.isEmpty());
    QCOMPARE(r.FilesWritten, 7);
    QCOMPARE(steps, v.count());
    const QMap<QString, QByteArray> got = filesBelow(out);
    QCOMPARE(got.size(), 7);
    QCOMPARE(got.value(QStringLiteral("_WORK/DATA/SOUND/SPEECH/MYFILE.WAV")), pattern(5000, 'a'));
    QCOMPARE(got.value(QStringLiteral("_WORK/DATA/TEXTURES/_COMPILED/A-C.TEX")), pattern(4096, 'c'));
    QCOMPARE(got.value(QStringLiteral("_WORK/DATA/TEXTURES/B.TGA")), pattern(4097, 'd'));
    QCOMPARE(got.value(QStringLiteral("_WORK/DATA/TEXTURES/EMPTYFILE/ZERO.DAT")), QByteArray());
    QCOMPARE(got.value(QStringLiteral("TOP.TXT")), QByteArray("top"));

    // A single file of a subfolder lands directly in the chosen folder.
    const QString one = dir.filePath(QStringLiteral("one"));
    // The single file is extracted without its folders.
    const VdfsExtractResult r1 = extractVdfs(v, {indexOfName(v, QStringLiteral("MYFILE.WAV"))}, one);
    QCOMPARE(r1.FilesWritten, 1);
    QCOMPARE(filesBelow(one).keys(), QStringList{QStringLiteral("MYFILE.WAV")});
}

void VdfsTest::dataSizeOfASelection()
{
    VdfsVolume v;
    QVERIFY(loadBytes(v, vdfsBytesOf({VdfsNode::dir("D", {VdfsNode::file("f1", "12345"),
                                                          VdfsNode::dir("S", {VdfsNode::file("deep", "1234567")})}),
                                      VdfsNode::file("a", "abc")})));
    const int d = indexOfName(v, QStringLiteral("D"));
    const int deep = indexOfName(v, QStringLiteral("deep"));
    const int a = indexOfName(v, QStringLiteral("a"));
    QCOMPARE(v.dataSize({a}), qint64(3));
    // 5 + 7 bytes.
    QCOMPARE(v.dataSize({d}), qint64(12));          // every file below the folder
    // 12 + 3 bytes, with deep counted once.
    QCOMPARE(v.dataSize({d, deep, a}), qint64(15)); // a file inside a chosen folder counts once
    QCOMPARE(v.dataSize({}), qint64(0));
    // Indices out of range add nothing.
    QCOMPARE(v.dataSize({-1, v.count()}), qint64(0));
}

void VdfsTest::progressMaximum()
{
    // A directory with two files: the folder and both files.
    VdfsVolume v;
    QVERIFY(loadBytes(v, vdfsBytesOf({VdfsNode::dir("D", {VdfsNode::file("f1", "1"), VdfsNode::file("f2", "2")}),
                                      VdfsNode::file("a", "a"), VdfsNode::file("b", "b")})));
    const int d = indexOfName(v, QStringLiteral("D"));
    // One step for the folder and one for each file: 3.
    QCOMPARE(vdfsProgressMaximum(v, {d}), 3);
    QCOMPARE(vdfsProgressMaximum(v, {indexOfName(v, QStringLiteral("a")), indexOfName(v, QStringLiteral("b"))}), 2);
    // countBelow counts the entries below the folder, not the folder itself: 2. An invalid index
    // gives 0.
    QCOMPARE(v.countBelow(d), 2);
    QCOMPARE(v.countBelow(-1), 0);

    // The folder is made before its files.
    QTemporaryDir dir;
    const QString path = writeVolume(dir, vdfsBytesOf({VdfsNode::dir("D", {VdfsNode::file("f1", "1"),
                                                                          VdfsNode::file("f2", "2")})}));
    // The same volume object is opened again, now on a file, for the extraction.
    QVERIFY(v.open(path));
    QStringList seen;
    const QString out = dir.filePath(QStringLiteral("out"));
    // After each step, records whether D, D/f1 and D/f2 exist, as three digits.
    extractVdfs(v, {0}, out, [&] {
        seen.append(QString::number(QFileInfo::exists(out + QStringLiteral("/D"))) +
                    QString::number(QFileInfo::exists(out + QStringLiteral("/D/f1"))) +
                    QString::number(QFileInfo::exists(out + QStringLiteral("/D/f2"))));
    });
    // The folder's own step comes first and makes it; each file's step then adds one file.
    QCOMPARE(seen, (QStringList{"100", "110", "111"}));
}

void VdfsTest::twoEntriesOnOnePathAreNamed_data()
{
    QTest::addColumn<QByteArray>("volume");
    QTest::addColumn<QStringList>("written");  // path=bytes
    QTest::addColumn<QStringList>("named");    // the entries named as problems

    QTest::newRow("two files of one name")
        << vdfsBytesOf({VdfsNode::file("X.D", "one"), VdfsNode::file("X.D", "two")}) << QStringList{"X.D=one"}
        << QStringList{"X.D"};
    // The blank is dropped, so both entries land on MYFILE.D.
    QTest::newRow("names that differ in a blank")
        << vdfsBytesOf({VdfsNode::file("MY FILE.D", "one"), VdfsNode::file("MYFILE.D", "two")})
        << QStringList{"MYFILE.D=one"} << QStringList{"MYFILE.D"};
    // The file comes first and stays; the folder S and the IN.D inside it are not written, and
    // only S is named.
    QTest::newRow("a file, then a folder of its name")
        << vdfsBytesOf({VdfsNode::file("S", "file"), VdfsNode::dir("S", {VdfsNode::file("IN.D", "in")})})
        << QStringList{"S=file"} << QStringList{"S"};
    // The folder comes first, with its file; the later file S is named.
    QTest::newRow("a folder, then a file of its name")
        << vdfsBytesOf({VdfsNode::dir("S", {VdfsNode::file("IN.D", "in")}), VdfsNode::file("S", "file")})
        << QStringList{"S/IN.D=in"} << QStringList{"S"};
    // Two folders of one name make one folder; only their files can meet.
    QTest::newRow("two folders of one name")
        << vdfsBytesOf({VdfsNode::dir("D", {VdfsNode::file("A.D", "a"), VdfsNode::file("X.D", "first")}),
                        VdfsNode::dir("D", {VdfsNode::file("B.D", "b"), VdfsNode::file("X.D", "second")})})
        << QStringList{"D/A.D=a", "D/B.D=b", "D/X.D=first"} << QStringList{"D/X.D"};
    // A tree placed by the order of its blocks (the offsets lead nowhere), where the block
    // after the last folder's goes back to the top.
    QTest::newRow("placed by order")
        << vdfsBytes({vdfsRawDir("A", false), vdfsRawFile("x", true, "top"), vdfsRawFile("x", true, "A's"),
                      vdfsRawFile("x", true, "extra")})
        << QStringList{"A/x=A's", "x=top"} << QStringList{"x"};
}

// No extraction writes two entries to one path unseen: the first stays, the other is named.
void VdfsTest::twoEntriesOnOnePathAreNamed()
{
    QFETCH(QByteArray, volume);
    QFETCH(QStringList, written);
    QFETCH(QStringList, named);
    QTemporaryDir dir;
    VdfsVolume v;
    QVERIFY(v.open(writeVolume(dir, volume)));
    const QString out = dir.filePath(QStringLiteral("out"));
    int steps = 0;
    const VdfsExtractResult r = extractVdfs(v, v.topLevel(), out, [&] { ++steps; });
    // Progress still counts every step, skipped entries included.
    QCOMPARE(steps, vdfsProgressMaximum(v, v.topLevel()));
    QStringList problems;
    for (const VdfsExtractProblem& p : r.Problems) {
        QCOMPARE(int(p.What), int(VdfsExtractProblem::Kind::SamePath));
        // Detail is the cleaned target path of the entry.
        QCOMPARE(p.Detail, QDir::cleanPath(out) + u'/' + p.Name);
        problems.append(p.Name);
    }
    QCOMPARE(problems, named);
    const QMap<QString, QByteArray> expected = pathsAndBytes(written);
    QCOMPARE(filesBelow(out), expected);
    // Only the files actually written are counted.
    QCOMPARE(r.FilesWritten, int(expected.size()));

    // The same entry given twice is written once, without a word.
    const QString again = dir.filePath(QStringLiteral("again"));
    const int first = v.files().first();
    const VdfsExtractResult twice = extractVdfs(v, {first, first}, again);
    QVERIFY(twice.Problems.isEmpty());
    QCOMPARE(twice.FilesWritten, 1);
}

void VdfsTest::extractionStaysInsideTheFolder_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("directory");
    // Each name gives two rows, one as a file and one as a folder: 16 rows.
    for (const char* n : {"..", ".", "a/b", "..\\x", "C:x", "", "   ", "../../evil"}) {
        QTest::addRow("file '%s'", n) << QByteArray(n) << false;
        QTest::addRow("dir '%s'", n) << QByteArray(n) << true;
    }
}

void VdfsTest::extractionStaysInsideTheFolder()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, directory);
    QTemporaryDir dir;
    // A badly named folder holds a file whose name starts with the folder's name.
    const QByteArray inner = name + "INNER";
    const QList<VdfsNode> tree{
        directory ? VdfsNode::dir(name, {VdfsNode::file(inner, "payload"), VdfsNode::file("X", "payload")})
                  : VdfsNode::file(name, "payload"),
        VdfsNode::file("OK.TXT", "fine"),
    };
    const QString path = writeVolume(dir, vdfsBytesOf(tree), QStringLiteral("v.mod"));
    VdfsVolume v;
    QVERIFY(v.open(path));
    // Two levels deep, so a name climbing one or two folders up would still land inside the
    // temporary folder, where the check below sees it.
    const QString out = dir.filePath(QStringLiteral("deep/out"));
    QVERIFY(QDir().mkpath(out));

    int steps = 0;
    const VdfsExtractResult r = extractVdfs(v, v.topLevel(), out, [&] { ++steps; });
    QCOMPARE(steps, vdfsProgressMaximum(v, v.topLevel()));
    // A bad folder is refused as a whole, one problem with its two files.
    QCOMPARE(r.Problems.size(), 1);
    QCOMPARE(int(r.Problems.first().What), int(VdfsExtractProblem::Kind::UnsafeName));
    // Only the harmless sibling is written, and nothing at all outside the chosen folder.
    QCOMPARE(filesBelow(out).keys(), QStringList{QStringLiteral("OK.TXT")});
    // Everything in the temporary folder except the volume itself.
    QMap<QString, QByteArray> everything = filesBelow(dir.path());
    everything.remove(QStringLiteral("v.mod"));
    QCOMPARE(everything.keys(), QStringList{QStringLiteral("deep/out/OK.TXT")});
}

void VdfsTest::extractionRefusesLinksLeadingOutside()
{
    QTemporaryDir dir;
    const QString path = writeVolume(dir, vdfsBytesOf({VdfsNode::dir("LINKDIR", {VdfsNode::file("A", "a")}),
                                                        VdfsNode::file("LINKFILE", "b"), VdfsNode::file("C", "c")}));
    VdfsVolume v;
    QVERIFY(v.open(path));
    const QString out = dir.filePath(QStringLiteral("out"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(out));
    QVERIFY(QDir().mkpath(elsewhere));
    QFile victim(elsewhere + QStringLiteral("/victim"));
    QVERIFY(victim.open(QIODevice::WriteOnly));
    victim.write("keep");
    victim.close();
    // Before extracting, out gets a link LINKDIR to the other folder and a link LINKFILE to the
    // file there, where the volume has a folder and a file of those names.
    if (!QFile::link(elsewhere, out + QStringLiteral("/LINKDIR")) ||
        !QFile::link(elsewhere + QStringLiteral("/victim"), out + QStringLiteral("/LINKFILE")))
        QSKIP("links cannot be made here");

    const VdfsExtractResult r = extractVdfs(v, v.topLevel(), out);
    // The folder link is not entered; the file link is replaced by the file, not followed.
    QCOMPARE(r.Problems.size(), 1);
    QCOMPARE(int(r.Problems.first().What), int(VdfsExtractProblem::Kind::OutsideDestination));
    QCOMPARE(r.Problems.first().Name, QStringLiteral("LINKDIR"));
    QCOMPARE(fileBytes(elsewhere + QStringLiteral("/victim")), QByteArray("keep"));
    // No file went into the linked folder.
    QVERIFY(!QFileInfo::exists(elsewhere + QStringLiteral("/A")));
    // LINKFILE is now a plain file holding the volume's bytes.
    QVERIFY(!QFileInfo(out + QStringLiteral("/LINKFILE")).isSymLink());
    QCOMPARE(fileBytes(out + QStringLiteral("/LINKFILE")), QByteArray("b"));
    QCOMPARE(fileBytes(out + QStringLiteral("/C")), QByteArray("c"));
}

void VdfsTest::entryBeyondTheEndLeavesNoFile()
{
    QList<VdfsRawEntry> entries{vdfsRawFile("CUT.WAV", false, {}), vdfsRawFile("GOOD.WAV", true, "good")};
    entries[0].HasData = false;
    QTemporaryDir dir;
    QByteArray bytes = vdfsBytes(entries);
    // CUT.WAV claims 100 bytes starting 10 bytes before the end.
    putLe32(bytes, 296 + 64, quint32(bytes.size() - 10));
    putLe32(bytes, 296 + 68, 100);
    const QString path = writeVolume(dir, bytes);
    VdfsVolume v;
    QVERIFY(v.open(path));
    QCOMPARE(v.entriesBeyondEnd(), QList<int>{0});
    const QString out = dir.filePath(QStringLiteral("out"));
    const VdfsExtractResult r = extractVdfs(v, v.topLevel(), out);
    QCOMPARE(r.Problems.size(), 1);
    QCOMPARE(int(r.Problems.first().What), int(VdfsExtractProblem::Kind::DataBeyondEnd));
    QCOMPARE(r.Problems.first().Name, QStringLiteral("CUT.WAV"));
    // No file, not even an empty one, is written for CUT.WAV.
    QCOMPARE(filesBelow(out).keys(), QStringList{QStringLiteral("GOOD.WAV")});

    // A volume that is gone by the time of the extraction.
    QVERIFY(QFile::remove(path));
    const VdfsExtractResult gone = extractVdfs(v, v.topLevel(), out);
    // Opened is false, and a reason is given.
    QVERIFY(!gone.Opened);
    QVERIFY(!gone.OpenError.isEmpty());
}

void VdfsTest::fullDiskIsReportedWithTheSystemsReason()
{
    QTemporaryDir dir;
    const QString path = writeVolume(dir, vdfsBytesOf({VdfsNode::file("A.WAV", pattern(5000, 'a')),
                                                        VdfsNode::file("B.WAV", pattern(10, 'b'))}));
    VdfsVolume v;
    QVERIFY(v.open(path));
    const QString out = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    // An old A.WAV is in place before the extraction.
    QVERIFY(writeVolume(dir, "old a", QStringLiteral("out/A.WAV")).size() > 0);

    // Every data write fails with the no-space error, for both files.
    setAtomicWriteFaultForTesting([](AtomicWriteStep step, qint64) {
        return step == AtomicWriteStep::Write ? std::make_error_code(std::errc::no_space_on_device) : std::error_code();
    });
    const VdfsExtractResult r = extractVdfs(v, v.topLevel(), out);
    // The hook is cleared at once, so no later check meets the fault.
    setAtomicWriteFaultForTesting({});
    // The reason as the system words it; each Detail must end with it.
    const QString reason = QString::fromLocal8Bit(std::make_error_code(std::errc::no_space_on_device).message().c_str());
    QCOMPARE(r.Problems.size(), 2);
    for (const VdfsExtractProblem& p : r.Problems) {
        QCOMPARE(int(p.What), int(VdfsExtractProblem::Kind::CannotWrite));
        QVERIFY2(p.Detail.endsWith(QStringLiteral(": ") + reason), qPrintable(p.Detail));
    }
    QCOMPARE(r.FilesWritten, 0);
    // The old file stays and nothing half written is left beside it.
    QCOMPARE(filesBelow(out), (QMap<QString, QByteArray>{{QStringLiteral("A.WAV"), QByteArray("old a")}}));
}

void VdfsTest::failingSyncKeepsTheOldFiles_data()
{
    QTest::addColumn<int>("replaced");
    QTest::addColumn<AtomicWriteStep>("step");
    // Sync or WriteBack fails, with one or six of the eight files already present.
    for (AtomicWriteStep step : {AtomicWriteStep::Sync, AtomicWriteStep::WriteBack}) {
        const char* what = step == AtomicWriteStep::Sync ? "sync" : "write-back";
        QTest::addRow("one file replaced, %s fails", what) << 1 << step;
        QTest::addRow("six files replaced, %s fails", what) << 6 << step;
    }
}

// Files that replace others reach the disk before they do: when the disk fails as they are
// written back or synced, each of them is reported with the system's reason and the old files
// stay; new files land.
void VdfsTest::failingSyncKeepsTheOldFiles()
{
    QFETCH(int, replaced);
    QFETCH(AtomicWriteStep, step);
    QList<VdfsNode> nodes;
    // Eight files of different lengths and bytes.
    for (int i = 0; i < 8; ++i)
        nodes.append(VdfsNode::file(QByteArray("F") + QByteArray::number(i) + ".WAV", pattern(3000 + i, char('a' + i))));
    QTemporaryDir dir;
    const QString path = writeVolume(dir, vdfsBytesOf(nodes));
    VdfsVolume v;
    QVERIFY(v.open(path));
    const QString out = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    QMap<QString, QByteArray> expected;
    for (int i = 0; i < 8; ++i) {
        const QString name = QStringLiteral("F%1.WAV").arg(i);
        // The first `replaced` files exist beforehand and must keep "old"; the others are new and
        // must land.
        if (i < replaced) {
            QVERIFY(!writeVolume(dir, "old", QStringLiteral("out/") + name).isEmpty());
            expected.insert(name, "old");
        } else {
            expected.insert(name, pattern(3000 + i, char('a' + i)));
        }
    }

    int failed = 0;
    setAtomicWriteFaultForTesting([&](AtomicWriteStep s, qint64) {
        // ++failed is at least 1, so each call at the chosen step fails, and && leaves failed
        // counting only those calls.
        return s == step && ++failed ? std::make_error_code(std::errc::io_error) : std::error_code();
    });
    const VdfsExtractResult r = extractVdfs(v, v.topLevel(), out);
    setAtomicWriteFaultForTesting({});
    QCOMPARE(failed, replaced);  // asked once for each file that replaces one
    QCOMPARE(r.FilesWritten, 8 - replaced);
    QCOMPARE(r.Problems.size(), replaced);
    const QString reason = QString::fromLocal8Bit(std::make_error_code(std::errc::io_error).message().c_str());
    for (int i = 0; i < replaced; ++i) {
        const VdfsExtractProblem& p = r.Problems.at(i);
        QCOMPARE(int(p.What), int(VdfsExtractProblem::Kind::CannotWrite));
        // Problems come in file order.
        QCOMPARE(p.Name, QStringLiteral("F%1.WAV").arg(i));
        QCOMPARE(p.Detail, QDir::cleanPath(out) + QStringLiteral("/F%1.WAV: ").arg(i) + reason);
    }
    QCOMPARE(filesBelow(out), expected);  // and no copy left beside them
}

// The names of an extraction's files reach the disk with their folders: every folder it wrote
// into or made, and the folders those were made in, are synced once, at the end. When the
// disk fails to take them, each is named as written, not confirmed, with the system's reason;
// the files are in place and counted.
void VdfsTest::everyFolderWrittenIntoIsSyncedOnce()
{
    QTemporaryDir dir;
    const QString path = writeVolume(dir, vdfsBytesOf({VdfsNode::dir("SUB", {VdfsNode::file("B.WAV", "b")}),
                                                        VdfsNode::file("A.WAV", "a"),
                                                        VdfsNode::dir("EMPTY", {})}));
    VdfsVolume v;
    QVERIFY(v.open(path));
    const QString root = QDir::cleanPath(dir.path());
    // out sits two levels below root, inside a folder the extraction makes itself.
    const QString out = root + QStringLiteral("/made/out");
    // The five folders expected: root and made, where folders were made, then out and the two
    // folders inside it.
    const QStringList folders{root, root + QStringLiteral("/made"), out, out + QStringLiteral("/EMPTY"),
                              out + QStringLiteral("/SUB")};
    for (bool failing : {false, true}) {
        // made is removed before each run, so both runs make made and out afresh.
        QDir(root + QStringLiteral("/made")).removeRecursively();
        int synced = 0;
        setAtomicWriteFaultForTesting([&](AtomicWriteStep s, qint64) {
            if (s != AtomicWriteStep::SyncFolder)
                return std::error_code();
            ++synced;
            return failing ? std::make_error_code(std::errc::io_error) : std::error_code();
        });
        const VdfsExtractResult r = extractVdfs(v, v.topLevel(), out);
        setAtomicWriteFaultForTesting({});
        // Five syncs, one per folder, whether they fail or not.
        QCOMPARE(synced, folders.size());
        QCOMPARE(r.FilesWritten, 2);
        QCOMPARE(filesBelow(out), (QMap<QString, QByteArray>{{QStringLiteral("A.WAV"), "a"},
                                                             {QStringLiteral("SUB/B.WAV"), "b"}}));
        QStringList named;
        for (const VdfsExtractProblem& p : r.Problems) {
            QCOMPARE(int(p.What), int(VdfsExtractProblem::Kind::NotConfirmed));
            named.append(p.Name + QStringLiteral(": ") + p.Detail);
        }
        QStringList expected;
        if (failing)
            for (const QString& folder : folders)
                expected.append(folder + QStringLiteral(": ") +
                                QString::fromLocal8Bit(std::make_error_code(std::errc::io_error).message().c_str()));
        // When the syncs fail, each folder is named in that order with the reason; otherwise
        // nothing is named.
        QCOMPARE(named, expected);
    }
}

// The system itself refuses to sync every folder (a failing stick): the extraction puts every
// file in place and counts it, and names each folder as written, not confirmed, with the
// system's reason, never as a file that cannot be written.
void VdfsTest::foldersTheSystemDoesNotSyncLeaveFilesWrittenNotConfirmed()
{
#ifndef VX_FAIL_SYNC_SHIM
    QSKIP("the system's calls can be made to fail on Linux only");
#else
    QTemporaryDir dir;
    QList<VdfsNode> speech;
    QList<VdfsNode> top;
    // Files whose number divides by 3 go to the top (0, 3, 6, 9); the other eight go into SPEECH.
    for (int i = 0; i < 12; ++i)
        (i % 3 ? speech : top).append(VdfsNode::file("SVM_" + QByteArray::number(i) + ".WAV", pattern(2000 + i, char('a' + i))));
    top.prepend(VdfsNode::dir("SPEECH", speech));
    const QString volume = writeVolume(dir, vdfsBytesOf(top));
    const QString out = QDir::cleanPath(dir.filePath(QStringLiteral("out")));
    // out and SPEECH exist beforehand, so the extraction makes no folder, and these two are the
    // only folders named.
    QVERIFY(QDir().mkpath(out + QStringLiteral("/SPEECH")));
    QVERIFY(!writeVolume(dir, "old", QStringLiteral("out/SVM_0.WAV")).isEmpty());  // one replaced, the rest new

    QProcess driver;
    // The driver runs with an environment that makes fsync on folders fail with the I/O error.
    driver.setProcessEnvironment(failingSyncEnvironment(QStringLiteral(VX_FAIL_SYNC_SHIM), QStringLiteral("fsync"),
                                                        std::errc::io_error, QStringLiteral("folder")));
    // The driver extracts once and prints one line per problem, then "files=" with the count.
    driver.start(QStringLiteral(VX_SAVE_DRIVER), {QStringLiteral("extractonce"), volume, out});
    QVERIFY(driver.waitForFinished(60000));
    QCOMPARE(driver.exitCode(), 0);
    const QByteArray reason(std::make_error_code(std::errc::io_error).message().c_str());
    const QByteArray notConfirmed = "problem=" + QByteArray::number(int(VdfsExtractProblem::Kind::NotConfirmed)) + ' ';
    QList<QByteArray> said = driver.readAllStandardOutput().trimmed().split('\n');
    // All twelve files are counted.
    QCOMPARE(said.takeLast(), QByteArray("files=12"));
    QCOMPARE(said, (QList<QByteArray>{notConfirmed + out.toUtf8() + ": " + reason,
                                      notConfirmed + out.toUtf8() + "/SPEECH: " + reason}));
    QMap<QString, QByteArray> expected;
    for (int i = 0; i < 12; ++i)
        expected.insert((i % 3 ? QStringLiteral("SPEECH/") : QString()) + QStringLiteral("SVM_%1.WAV").arg(i),
                        pattern(2000 + i, char('a' + i)));
    QCOMPARE(filesBelow(out), expected);
#endif
}

// Copies left beside their files by an extraction that was killed go when those files are
// extracted again; a copy of another file stays.
void VdfsTest::copiesLeftByAKilledExtractionGo()
{
    QTemporaryDir dir;
    const QString path = writeVolume(dir, vdfsBytesOf({VdfsNode::dir("SUB", {VdfsNode::file("B.WAV", "b")}),
                                                        VdfsNode::file("A.WAV", "a")}));
    VdfsVolume v;
    QVERIFY(v.open(path));
    const QString out = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out + QStringLiteral("/SUB")));
    // Leftover copies are named after a file, followed by ".vxsave-" and a tag; Z.WAV is not in
    // the volume.
    for (const char* stale : {"out/A.WAV.vxsave-k1ll3d", "out/SUB/B.WAV.vxsave-abc123", "out/Z.WAV.vxsave-abc123"})
        QVERIFY(!writeVolume(dir, "half", QLatin1String(stale)).isEmpty());
    const VdfsExtractResult r = extractVdfs(v, v.topLevel(), out);
    QCOMPARE(r.FilesWritten, 2);
    // The copies beside A.WAV and B.WAV are gone; Z's stays.
    QCOMPARE(filesBelow(out), (QMap<QString, QByteArray>{{QStringLiteral("A.WAV"), "a"},
                                                         {QStringLiteral("SUB/B.WAV"), "b"},
                                                         {QStringLiteral("Z.WAV.vxsave-abc123"), "half"}}));
}

// An extraction over a folder that holds every file already, killed at one moment after
// another: each file is whole, as one volume or the other has it, and the copies left beside
// them are all that remains besides; the next start takes those away.
void VdfsTest::killedExtractionLeavesOldOrNewFiles()
{
    QTemporaryDir dir;
    // Two volumes with the same names; their files differ in bytes and in size.
    const auto volume = [&](char seed, int grow) {
        QList<VdfsNode> speech;
        QList<VdfsNode> top;
        for (int i = 0; i < 24; ++i) {
            const QByteArray name = "SVM_" + QByteArray::number(i) + ".WAV";
            const QByteArray bytes = pattern(20000 + i * 3001 + grow, char(seed + i));
            (i % 3 ? speech : top).append(VdfsNode::file(name, bytes));
        }
        top.prepend(VdfsNode::dir("SPEECH", speech));
        return vdfsBytesOf(top);
    };
    const QString a = writeVolume(dir, volume('a', 0), QStringLiteral("a.vdf"));
    const QString b = writeVolume(dir, volume('B', 777), QStringLiteral("b.vdf"));
    const QString out = dir.filePath(QStringLiteral("out"));
    // The records folder, where the driver keeps its notes of unfinished work.
    const QString records = dir.filePath(QStringLiteral("program/data/unfinished"));
    QVERIFY(QDir().mkpath(out));
    // Every file as each volume has it.
    QMap<QString, QSet<QByteArray>> allowed;
    // Each volume is extracted once, undisturbed, to collect the bytes each path may hold.
    for (const QString& path : {a, b}) {
        const QString once = dir.filePath(QStringLiteral("once"));
        QDir(once).removeRecursively();
        VdfsVolume v;
        QVERIFY(v.open(path));
        QVERIFY(extractVdfs(v, v.topLevel(), once).Problems.isEmpty());
        const QMap<QString, QByteArray> files = filesBelow(once);
        QCOMPARE(files.size(), 24);
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            allowed[it.key()].insert(it.value());
    }
    int leftCopies = 0;
    // Ten kill moments, from at once to 100 ms.
    for (int delayMs : {0, 2, 5, 9, 14, 20, 30, 45, 70, 100}) {
        QProcess driver;
        driver.start(QStringLiteral(VX_SAVE_DRIVER), {QStringLiteral("extractloop"), out, a, b, records});
        QVERIFY(driver.waitForStarted(10000));
        QVERIFY(driver.waitForReadyRead(60000));
        // "ready" marks the point the delay counts from.
        QCOMPARE(driver.readLine().trimmed(), QByteArray("ready"));
        QTest::qSleep(delayMs);
        driver.kill();
        QVERIFY(driver.waitForFinished(10000));

        QMap<QString, QByteArray> files = filesBelow(out);
        // Leftover copies are counted and set aside.
        for (auto it = files.begin(); it != files.end();) {
            if (isSaveTemporaryName(QFileInfo(it.key()).fileName())) {
                ++leftCopies;
                it = files.erase(it);
            } else {
                ++it;
            }
        }
        // Every path is there, and no other.
        QCOMPARE(files.keys(), allowed.keys());
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            QVERIFY2(allowed.value(it.key()).contains(it.value()),
                     qPrintable(QStringLiteral("%1 is damaged after a kill at %2 ms").arg(it.key()).arg(delayMs)));
        // The next start: nothing of the stopped extraction is left once its note's folder is
        // cleared, and no note of it.
        setBatchRecordFolder(records);
        QCOMPARE(putBackStoppedBatches().size(), 0);
        clearNotedCopies(copiesNotes());
        setBatchRecordFolder({});
        // Once the noted copies are cleared, what is left is exactly the files without the copies.
        QCOMPARE(filesBelow(out), files);
        QCOMPARE(QDir(records).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
    // The number is only reported, not checked.
    qInfo("copies left by the kills: %d", leftCopies);
}

void VdfsTest::fullDiskFromAnotherFileSystem_data()
{
    QTest::addColumn<int>("leaveFree");
    // Ten rows: 0, 2048, then steps of 4096 up to 32768.
    for (int leaveFree : {0, 2048, 4096, 8192, 12288, 16384, 20480, 24576, 28672, 32768})
        QTest::addRow("%d bytes free", leaveFree) << leaveFree;
}

// The volume lies on one file system, the folder on a small one that fills up: at every fill
// level each file either lands whole or is reported with the system's reason, and the old
// file is either kept or replaced whole.
void VdfsTest::fullDiskFromAnotherFileSystem()
{
    QFETCH(int, leaveFree);
    QTemporaryDir dir;
    // Three files of 12000, 9000 and 100 bytes.
    const QString volume = writeVolume(dir, vdfsBytesOf({VdfsNode::file("A.WAV", pattern(12000, 'a')),
                                                          VdfsNode::dir("SUB", {VdfsNode::file("B.WAV", pattern(9000, 'b'))}),
                                                          VdfsNode::file("C.WAV", pattern(100, 'c'))}));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("disk")));
    // Runs the driver's "extract" on a 64k file system mounted at disk, leaving leaveFree bytes
    // free; there is no result where no such file system can be mounted.
    const std::optional<QByteArray> out =
        runOnSmallFileSystem(QStringLiteral(VX_SAVE_DRIVER), QStringLiteral("extract"), dir.filePath(QStringLiteral("disk")),
                             QStringLiteral("64k"), {volume, QString::number(leaveFree)});
    if (!out)
        QSKIP("no small file system can be mounted here");
    int problems = 0;
    int files = -1;
    for (const QByteArray& line : out->trimmed().split('\n')) {
        if (line.startsWith("problem=")) {
            ++problems;
            // Each problem must carry the system's reason.
            QVERIFY2(line.endsWith(": No space left on device"), line.constData());
        } else if (line.startsWith("files=")) {
            files = line.mid(6).toInt();
        } else if (line.startsWith("A=")) {
            // The line about A must never say damaged.
            QVERIFY2(line != "A=damaged", out->constData());
        } else if (line.startsWith("entries=")) {
            // The listing of entries must show no leftover copy.
            QVERIFY2(!line.contains(".vxsave-"), line.constData());
        }
    }
    // Each of the three files is either written or reported.
    QCOMPARE(files + problems, 3);
    // With no room left, every file is reported.
    if (leaveFree == 0)
        QCOMPARE(problems, 3);
}

// Builds main around a QCoreApplication, with no GUI, and runs every slot of the class.
QTEST_GUILESS_MAIN(VdfsTest)
#include "tst_vdfs.moc"
