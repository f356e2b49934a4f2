/*
 * Exercises the Gothic Starter's helpers on data the tests build themselves: temporary game
 * folders with System subfolders for the mod list and its messages, literal strings for links,
 * icon values and RTF descriptions, and programs from the support writer for icon extraction. Each
 * test sets up its files or bytes, calls one helper and compares the exact result, so the expected
 * values record each helper's rules. The icon tests also damage a valid program, by cutting it
 * short or overwriting fields, and expect an empty result rather than a crash or a read past the
 * end.
 */
#include "gamefiles/gothic_starter.h"
#include "gamefiles/pe_icon.h"
#include "gamefiles/rtf_description.h"
#include "support/pe_writer.h"
#include "support/program_files.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

// What the Gothic Starter reads of the mod INIs and their files: the list, the wrap of the
// arrow keys, the links, the description, the linked description file and program icons.
class GothicStarterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listingLeavesOutTheGamesOwnInis();
    void uncheckedGamesGiveHeadingsOnly();
    void arrowKeysWrapPastTheHeadings();
    void playWithoutAModSaysWhy_data();
    void playWithoutAModSaysWhy();
    void webLinks_data();
    void webLinks();
    void onlyWebAddressesOpen_data();
    void onlyWebAddressesOpen();
    void iconValueLosesItsIndex();
    void rtfToPlain_data();
    void rtfToPlain();
    void descriptionLinkStaysInTheGameFolder();
    void picturesBesideTheIni();
    void iconOfAProgram();
    void iconOfAPe32PlusProgram();
    void truncatedProgramsGiveNoIcon();
    void hostileProgramsGiveNoIcon();
};

namespace {

// Only the file's existence matters to the listing, so the content defaults to one byte. A failed
// QVERIFY returns from this helper alone, after recording the failure.
void put(const QString& path, const QByteArray& bytes = "x")
{
    QVERIFY(writeTestFile(path, bytes));
}

// A square of one colour, so a single pixel check tells which picture the icon reader picked.
QImage filled(int size, QColor colour)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Two pictures of different size and colour: a green pixel in the result shows that the 32-pixel
// one was chosen.
QByteArray twoIconProgram()
{
    return vxtest::makeProgram({vxtest::iconOf(filled(16, Qt::red)), vxtest::iconOf(filled(32, Qt::green))});
}

}  // namespace

void GothicStarterTest::listingLeavesOutTheGamesOwnInis()
{
    QTemporaryDir g2, g1;
    // The Gothic 2 folder's subfolder is spelt in lower case to check that it is found regardless
    // of case; of these names only alpha.INI and Zeta.ini are expected to be listed.
    for (const char* name : {"GOTHIC.INI", "DefaultMod.ini", "gothic.ini", "Zeta.ini", "alpha.INI", "Readme.txt",
                             ".hidden.ini", "Mod.ini.bak"})
        put(g2.filePath(QStringLiteral("system/") + QLatin1String(name)));
    put(g1.filePath(QStringLiteral("System/Old.ini")));
    put(g1.filePath(QStringLiteral("System/DEFAULTMOD.INI")));
    vx::StarterListing l;
    l.gothic2Folder = g2.path();
    l.gothic1Folder = g1.path();
    const QList<vx::StarterItem> items =
        vx::buildStarterList(l, [](const QString& path) -> QString { return QStringLiteral("T:") + QFileInfo(path).fileName(); });
    QStringList lines;
    for (const vx::StarterItem& i : items)
        lines << QString::number(i.gothic) + u' ' + i.line;
    // Layout: a blank line, a heading, the mods sorted without regard to case (alpha before Zeta),
    // a blank line, and likewise for Gothic 1; gothic is 0 for blanks and headings and 1 or 2 for
    // a mod.
    QCOMPARE(lines, (QStringList{"0 ", "0 <=> Gothic 2 <=>", "2 T:alpha.INI", "2 T:Zeta.ini", "0 ",
                                 "0 <=> Gothic 1 <=>", "1 T:Old.ini", "0 "}));
    QCOMPARE(items.at(2).fullPath, g2.filePath(QStringLiteral("system/alpha.INI")));
    l.fileNames = true;
    // With fileNames set, the line is the INI name without its extension, so an empty title
    // function is enough here.
    QCOMPARE(vx::buildStarterList(l, {}).at(2).line, QStringLiteral("alpha"));
}

void GothicStarterTest::uncheckedGamesGiveHeadingsOnly()
{
    QTemporaryDir g2;
    put(g2.filePath(QStringLiteral("System/Mod.ini")));
    vx::StarterListing l;
    l.gothic2 = false;
    l.gothic1 = false;
    l.gothic2Folder = g2.path();
    const QList<vx::StarterItem> items = vx::buildStarterList(l, {});
    // An unchecked game keeps its heading but lists none of its mods, even when the folder holds
    // some.
    QCOMPARE(items.size(), 5);  // two headings and three empty lines
    // With no mod line to move to, the next line is -1.
    QCOMPARE(vx::nextStarterLine(items, 0, 1), -1);
    // A missing folder gives an empty section too.
    l.gothic2 = true;
    l.gothic2Folder = g2.filePath(QStringLiteral("nowhere"));
    QCOMPARE(vx::buildStarterList(l, {}).size(), 5);
}

// Placeholders in the folder columns and in the expected text are replaced by real temporary paths
// in the test body.
void GothicStarterTest::playWithoutAModSaysWhy_data()
{
    // Game folders: <mods> holds a mod INI, <empty> a System folder without one, <missing>
    // does not exist.
    QTest::addColumn<bool>("gothic2");
    QTest::addColumn<bool>("gothic1");
    QTest::addColumn<QString>("g2Folder");
    QTest::addColumn<QString>("g1Folder");
    QTest::addColumn<int>("selected");  // -10: nothing chosen
    QTest::addColumn<QString>("said");
    // Index 2 is the first mod line, after the leading blank and the Gothic 2 heading; with a mod
    // chosen nothing is said.
    QTest::newRow("a mod chosen") << true << true << "<mods>" << "<empty>" << 2 << "";
    QTest::newRow("mods listed, none chosen") << true << true << "<mods>" << "<empty>" << -10 << "L1152";
    QTest::newRow("a heading chosen") << true << true << "<mods>" << "<empty>" << 1 << "L1152";
    // With neither game listed, only the first text is given and no folders are named.
    QTest::newRow("no game listed") << false << false << "<empty>" << "<empty>" << -10 << "L1152";
    QTest::newRow("no mod INI in either folder")
        << true << true << "<empty>" << "<empty>" << -10
        << "L1152\n\nL1153\nGothic 2: <empty>/System\nGothic 1: <empty>/System";
    // Gothic 2 holds a mod but is unchecked, so the list has none and only the Gothic 1 folder is
    // reported.
    QTest::newRow("Gothic II not listed") << false << true << "<mods>" << "<empty>" << -10
                                          << "L1152\n\nL1153\nGothic 1: <empty>/System";
    QTest::newRow("a game folder that does not exist")
        << true << true << "<missing>" << "<empty>" << -10
        << "L1152\n\nL1153\nGothic 2: <missing>/System (L1154)\nGothic 1: <empty>/System";
    // An empty folder setting gives no path at all, just the missing-folder note.
    QTest::newRow("no game folder set") << true << false << "" << "<mods>" << -10 << "L1152\n\nL1153\nGothic 2: (L1154)";
}

// Play with no mod to start says so, and when the list holds no mod, which folders were searched.
void GothicStarterTest::playWithoutAModSaysWhy()
{
    QFETCH(bool, gothic2);
    QFETCH(bool, gothic1);
    QFETCH(QString, g2Folder);
    QFETCH(QString, g1Folder);
    QFETCH(int, selected);
    QFETCH(QString, said);
    QTemporaryDir mods, empty;
    put(mods.filePath(QStringLiteral("System/Mod.ini")));
    put(empty.filePath(QStringLiteral("System/Readme.txt")));
    // The string is taken by value, so replace changes only the copy; the same mapping is applied
    // to the expected text so both sides hold identical paths.
    const auto folder = [&](QString f) {
        return f.replace(QStringLiteral("<mods>"), mods.path())
            .replace(QStringLiteral("<empty>"), empty.path())
            .replace(QStringLiteral("<missing>"), empty.filePath(QStringLiteral("nowhere")));
    };
    vx::StarterListing l;
    l.gothic2 = gothic2;
    l.gothic1 = gothic1;
    l.gothic2Folder = folder(g2Folder);
    l.gothic1Folder = folder(g1Folder);
    const QList<vx::StarterItem> items = vx::buildStarterList(l, {});
    // Texts are given as "L" plus their number and games as "Gothic" plus theirs, so the expected
    // strings show which texts are used and in what order.
    QCOMPARE(vx::starterNothingToPlay(l, items, selected, [](int n) { return QStringLiteral("L%1").arg(n); },
                                      [](int g) { return QStringLiteral("Gothic %1").arg(g); }),
             folder(said));
}

void GothicStarterTest::arrowKeysWrapPastTheHeadings()
{
    // Blank lines and headings carry gothic 0; indices 2, 3 and 6 are the only mod lines.
    const QList<vx::StarterItem> items{{}, {"h2", {}, 0}, {"a", "a", 2}, {"b", "b", 2}, {}, {"h1", {}, 0},
                                       {"c", "c", 1}, {}};
    QCOMPARE(vx::nextStarterLine(items, 2, 1), 3);
    QCOMPARE(vx::nextStarterLine(items, 3, 1), 6);   // past the Gothic 1 heading
    QCOMPARE(vx::nextStarterLine(items, 6, 1), 2);   // from the last mod to the first
    QCOMPARE(vx::nextStarterLine(items, 2, -1), 6);  // from the first mod to the last
    // Starting on a trailing blank line still lands on a mod line.
    QCOMPARE(vx::nextStarterLine(items, 7, 1), 2);   // the start of the list
    const QList<vx::StarterItem> one{{}, {"a", "a", 2}};
    // A single mod wraps onto itself in either direction.
    QCOMPARE(vx::nextStarterLine(one, 1, 1), 1);
}

void GothicStarterTest::webLinks_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("links");
    // The result always has three entries: a fourth link is dropped and the comma after A is
    // removed.
    QTest::newRow("four links, a comma") << "A, B C D" << QStringList{"A", "B", "C"};
    QTest::newRow("runs of blanks and commas") << "http://a.example  ,, https://b.example"
                                               << QStringList{"http://a.example", "https://b.example", ""};
    QTest::newRow("one") << "www.x.example" << QStringList{"www.x.example", "", ""};
    QTest::newRow("commas inside are dropped") << "a,b" << QStringList{"ab", "", ""};
    // A leading blank, unlike a run between links, leaves the first slot empty.
    QTest::newRow("leading blank") << " A B" << QStringList{"", "A", "B"};
    QTest::newRow("empty") << "" << QStringList{"", "", ""};
}

void GothicStarterTest::webLinks()
{
    QFETCH(QString, value);
    QFETCH(QStringList, links);
    QCOMPARE(vx::splitWebLinks(value), links);
}

void GothicStarterTest::onlyWebAddressesOpen_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("opened");
    QTest::newRow("http") << "http://mods.example/a" << "http://mods.example/a";
    QTest::newRow("https any case") << "HTTPS://mods.example" << "HTTPS://mods.example";
    QTest::newRow("www") << "www.mods.example" << "http://www.mods.example";
    QTest::newRow("a program") << "C:\\Windows\\system32\\cmd.exe" << "";
    QTest::newRow("a file url") << "file:///etc/passwd" << "";
    QTest::newRow("another scheme") << "javascript:alert(1)" << "";
    QTest::newRow("a relative name") << "readme.txt" << "";
    QTest::newRow("scheme only") << "http://" << "";
    QTest::newRow("empty") << "" << "";
}

void GothicStarterTest::onlyWebAddressesOpen()
{
    QFETCH(QString, link);
    QFETCH(QString, opened);
    QCOMPARE(vx::openableWebLink(link), opened);
}

void GothicStarterTest::iconValueLosesItsIndex()
{
    // Only the part after the last comma is dropped; a value without a comma is kept whole.
    QCOMPARE(vx::iconFileOfValue(QStringLiteral("app.exe,1")), QStringLiteral("app.exe"));
    QCOMPARE(vx::iconFileOfValue(QStringLiteral("..\\System\\Mod.ico")), QStringLiteral("..\\System\\Mod.ico"));
    QCOMPARE(vx::iconFileOfValue(QStringLiteral("a,b.exe,0")), QStringLiteral("a,b.exe"));
}

void GothicStarterTest::rtfToPlain_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("centred");
    // The blank ending a control word stays in the text, hence the leading space; \qc sets centred
    // and \par starts a new line, leaving an empty first line.
    QTest::newRow("centred, blank after par") << "{\\rtf1\\ansi\\qc\\par Hello}" << QStringList{"", " Hello"} << true;
    QTest::newRow("two paragraphs") << "{\\rtf1 A\\par B}" << QStringList{" A", " B"} << false;
    // Control words vanish but the blank that ends each one is kept.
    QTest::newRow("words dropped, blank kept") << "{\\rtf1\\b bold\\b0 x}" << QStringList{" bold x"} << false;
    QTest::newRow("nested groups as text") << "{\\rtf1 {x;} y}" << QStringList{" {x;} y"} << false;
    // Text following a control word without a blank counts as part of it, so nothing is left.
    QTest::newRow("text right after a word is part of it") << "{\\rtf1{\\colortbl;\\red0;}x}" << QStringList{""} << false;
    QTest::newRow("command words in any case") << "{\\rtf1\\PAR\\QC y}" << QStringList{"", " y"} << true;
    QTest::newRow("too short to read") << "{" << QStringList{""} << false;
}

void GothicStarterTest::rtfToPlain()
{
    QFETCH(QString, rtf);
    QFETCH(QStringList, lines);
    QFETCH(bool, centred);
    const vx::PlainDescription d = vx::rtfToPlain(rtf);
    QCOMPARE(d.lines, lines);
    QCOMPARE(d.centred, centred);
}

void GothicStarterTest::descriptionLinkStaysInTheGameFolder()
{
    QTemporaryDir root;
    const QString game = root.filePath(QStringLiteral("Gothic"));
    const QString system = game + QStringLiteral("/System");
    put(system + QStringLiteral("/About.txt"), "about");
    put(game + QStringLiteral("/Docs/more.txt"), "more");
    put(root.filePath(QStringLiteral("secret.txt")), "secret");
    // link.txt lies inside System but points to a file outside the game folder.
    QVERIFY(QFile::link(root.filePath(QStringLiteral("secret.txt")), system + QStringLiteral("/link.txt")));

    // Values are read relative to the System folder with backslash separators and resolved to a
    // canonical path that must stay inside the game folder; the "!<SYMLINK>" prefix is matched in
    // any case.
    const auto target = [&](const char* value) { return vx::descriptionLinkTarget(QLatin1String(value), system, game); };
    QCOMPARE(target("!<SYMLINK>about.txt"), QFileInfo(system + QStringLiteral("/About.txt")).canonicalFilePath());
    QCOMPARE(target("!<symlink>..\\Docs\\more.txt"), QFileInfo(game + QStringLiteral("/Docs/more.txt")).canonicalFilePath());
    QCOMPARE(target("!<SYMLINK>..\\..\\secret.txt"), QString());  // outside the game folder
    QCOMPARE(target("!<SYMLINK>link.txt"), QString());            // a link leading outside
    QCOMPARE(target("!<SYMLINK>absent.txt"), QString());
    QCOMPARE(target("about.txt"), QString());                     // no link at all
    QCOMPARE(target("!<SYMLINK>"), QString());
}

void GothicStarterTest::picturesBesideTheIni()
{
    QTemporaryDir dir;
    put(dir.filePath(QStringLiteral("MyMod1.JPG")));
    // Five candidate pictures are named after the INI; only MyMod1.JPG exists.
    const QStringList files = vx::starterPictureFiles(dir.filePath(QStringLiteral("MyMod.ini")));
    QCOMPARE(files.size(), 5);
    QCOMPARE(files.at(0), dir.filePath(QStringLiteral("MyMod1.JPG")));  // found ignoring case
    // A candidate that is not on disk is still listed, with a lower-case extension.
    QCOMPARE(files.at(4), dir.filePath(QStringLiteral("MyModB.jpg")));
}

void GothicStarterTest::iconOfAProgram()
{
    const QByteArray ico = vx::programIconFile(twoIconProgram());
    QVERIFY(!ico.isEmpty());
    QImage image;
    QVERIFY(image.loadFromData(ico));
    // The group's largest picture.
    QCOMPARE(image.size(), QSize(32, 32));
    QCOMPARE(QColor(image.pixel(5, 5)), QColor(Qt::green));
    // A program without resources has no icon.
    QByteArray plain = twoIconProgram();
    // Zeroes the resource entry of the data directories: 64 is where these tests take the PE
    // header to start, 24 skips the signature and file header, 96 reaches the data directories of
    // a PE32 optional header, and 16 selects the third, resource, entry.
    qToLittleEndian<quint32>(0, plain.data() + 64 + 24 + 96 + 16);
    QVERIFY(vx::programIconFile(plain).isEmpty());
    QVERIFY(vx::programIconFile("MZ not a program").isEmpty());
}

void GothicStarterTest::iconOfAPe32PlusProgram()
{
    // Same check with makeProgram's extra argument set; a single 24-pixel blue picture shows the
    // lone image was extracted.
    const QByteArray ico = vx::programIconFile(vxtest::makeProgram({vxtest::iconOf(filled(24, Qt::blue))}, true));
    QImage image;
    QVERIFY(image.loadFromData(ico));
    QCOMPARE(image.size(), QSize(24, 24));
    QCOMPARE(QColor(image.pixel(1, 1)), QColor(Qt::blue));
}

void GothicStarterTest::truncatedProgramsGiveNoIcon()
{
    const QByteArray program = twoIconProgram();
    const QByteArray whole = vx::programIconFile(program);
    QVERIFY(!whole.isEmpty());
    // The file ends with the icon group (6 + 2 * 14 = 34 bytes) and two bytes that pad it to
    // a multiple of four, which the reader does not need.
    const qsizetype needed = program.size() - 2;
    // Every shorter prefix is tried, from empty up to one byte short of the whole file.
    for (qsizetype length = 0; length < program.size(); ++length) {
        const QByteArray ico = vx::programIconFile(program.left(length));
        // A cut that leaves every byte the reader needs still gives the icon; none reads past the end.
        if (length >= needed)
            QCOMPARE(ico, whole);
        else
            QVERIFY2(ico.isEmpty(), qPrintable(QString::number(length)));
    }
}

void GothicStarterTest::hostileProgramsGiveNoIcon()
{
    const QByteArray program = twoIconProgram();
    // Returns a copy of the program with one little-endian 32-bit field overwritten.
    const auto with32 = [&](int at, quint32 value) {
        QByteArray b = program;
        qToLittleEndian<quint32>(value, b.data() + at);
        return b;
    };
    // File offset at which these offsets take the resource section's bytes to start.
    const int rsrc = 512;
    // Offsets follow the PE layout: after the header at 64 come 24 bytes of signature and file
    // header, then a 224-byte PE32 optional header whose data directory count sits at 92, then the
    // section table, whose raw-data pointer is at 20 and virtual address at 12 within an entry.
    const QList<QByteArray> hostile{
        with32(0x3C, 0x7ffffff0),                      // the PE header far past the end
        with32(64 + 24 + 92, 2),                       // too few data directories for resources
        with32(64 + 24 + 224 + 20, 0xfffffff0),        // section bytes past the end
        with32(64 + 24 + 224 + 12, 0x2000),            // resources in no section
        with32(rsrc + 12, 0xffffffff),                 // 65535 + 65535 entries
        with32(rsrc + 20, 0x80000000u),                // the icon folder is the root again
        with32(rsrc + 28, 0x80000000u | 0x7ffffff0),   // a folder far away
        with32(rsrc + 16 + 2 * 8 + 16 + 2 * 8 + 16 + 8 + 3 * 24 + 2 * 16 + 4, 0x7fffffff),  // a huge group
    };
    for (const QByteArray& b : hostile)
        QVERIFY(vx::programIconFile(b).isEmpty());

    // Random damage anywhere: never a crash, never more bytes than the file holds.
    quint32 seed = 12345;
    // A fixed seed makes the damage identical on every run; each round changes four bytes.
    for (int round = 0; round < 3000; ++round) {
        QByteArray b = program;
        for (int k = 0; k < 4; ++k) {
            seed = seed * 1664525u + 1013904223u;
            // The state picks the position by modulo and its top byte is the value written.
            b[int(seed % quint32(b.size()))] = char(seed >> 24);
        }
        // The bound allows the extracted icon to exceed the damaged input by 22 bytes at most,
        // which catches any output built from bytes the file does not hold.
        QVERIFY(vx::programIconFile(b).size() <= b.size() + 22);
    }
}

QTEST_MAIN(GothicStarterTest)
#include "tst_gothic_starter.moc"
