/*
 * Checks vx::TabFileLoad, which reads a file for an editor tab in blocks of a chosen size and
 * hands out pieces of UTF-8 text. It compares the result with readTextForEditor or
 * readBytesForEditor, which read the same file in one go. loadAll drives a load the way the editor
 * does: it calls open, then calls next until next returns false, and before each append it cuts
 * the text built so far to the piece's keep. Other tests read ahead with measureRest, either to
 * the end or stopped part way. They also inject read faults through setFileReadFaultForTesting,
 * and they compare longestLineBytes and a binary's shape figures with counts made in the test.
 */
#include "editor/file_text.h"
#include "editor/tab_file_load.h"
#include "platform/file_io.h"
#include "platform/file_reader.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cmath>

using namespace vx;

// A file read into a tab block by block gives the very text, encoding and stamp that reading
// it whole gives, wherever the blocks are cut.
class TabFileLoadTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void piecesMakeTheWholeText_data();
    void piecesMakeTheWholeText();
    void readAheadLeavesTheLoadAsItWas_data();
    void readAheadLeavesTheLoadAsItWas();
    void readAheadStopsBetweenTwoBlocks();
    void readFailureEndsTheLoad();
    void readInNamesWhatASaveWrites_data();
    void readInNamesWhatASaveWrites();
    void longestLineOfAFile_data();
    void longestLineOfAFile();
    void textOfABinaryUnlikeItsFirstBlock_data();
    void textOfABinaryUnlikeItsFirstBlock();
};

namespace {

// Concatenates unit the given number of times, to build files that span many blocks from one short
// line.
QByteArray repeated(const QByteArray& unit, int times)
{
    QByteArray out;
    for (int i = 0; i < times; ++i)
        out += unit;
    return out;
}

// Writes each UTF-16 code unit of text with the low byte first. A character outside the BMP comes
// out as its two surrogate units, as QString stores it.
QByteArray utf16le(const QString& text, bool mark)
{
    // The two bytes put in front when mark is set are the UTF-16 little-endian byte order mark.
    QByteArray out = mark ? QByteArray("\xFF\xFE", 2) : QByteArray();
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// What the editor holds after every piece: `keep` cuts what it was given before.
struct Loaded {
    // True only when open succeeded, every keep fitted the text received so far, and the load
    // ended at the file's end with no error.
    bool ok = false;
    QByteArray text;
    // The number of pieces appended, which shows how far a load got before it failed.
    int pieces = 0;
    // Points at the load that was driven; Loaded does not own it.
    TabFileLoad* load = nullptr;
};

Loaded loadAll(TabFileLoad& load)
{
    Loaded r;
    r.load = &load;
    // An error from open leaves ok false and text empty.
    if (!load.open().isEmpty())
        return r;
    TabFileLoad::Piece p;
    while (load.next(p)) {
        // A negative keep means the piece only appends. Otherwise the text is first cut back to
        // keep bytes, which lets a later piece replace text that was already given.
        if (p.keep >= 0) {
            // A keep beyond what was received cannot be applied, so the load counts as failed.
            if (p.keep > r.text.size())
                return r;
            r.text.truncate(p.keep);
        }
        r.text.append(p.utf8.data(), p.utf8.size());
        ++r.pieces;
    }
    // Both conditions are needed, because next can stop early with an error set instead of at the
    // end of the file.
    r.ok = load.error().isEmpty() && load.atEnd();
    return r;
}

}  // namespace

void TabFileLoadTest::piecesMakeTheWholeText_data()
{
    // Each row pairs a file's bytes with the ANSI code page that the readers fall back to. The
    // bytes are chosen so that block edges fall inside multi-byte characters, surrogate pairs, CR
    // LF pairs and runs of zero bytes.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("codePage");  // the ANSI code page
    QTest::addColumn<bool>("byteView");         // byte for byte through the code page

    const QByteArray script = "instance PC_Hero (C_NPC)\r\n{\r\n\tname = \"Held\";\r\n};\r\n";
    const QByteArray umlauts = "// K\xC3\xA4se und \xC3\xB6l \xE2\x82\xAC \xF0\x9F\x98\x80\r\n";  // UTF-8
    QTest::newRow("ascii script") << repeated(script, 40) << QByteArray("windows-1252") << false;
    QTest::newRow("utf-8, characters cut by the blocks") << repeated(umlauts, 60) << QByteArray("windows-1252") << false;
    QTest::newRow("utf-8 with a mark") << QByteArray("\xEF\xBB\xBF") + repeated(umlauts, 30)
                                       << QByteArray("windows-1252") << false;
    QTest::newRow("utf-8 mark, bytes that are not utf-8")
        << QByteArray("\xEF\xBB\xBF") + repeated("ok \xE4\xC3 \xE2\x82 \x80\x80 end\r\n", 30)
        << QByteArray("windows-1252") << false;
    // The bytes outside ASCII come only after a hundred copies of the script, far past the first
    // blocks. An encoding chosen from the early blocks can therefore differ from the whole read's
    // choice, and the pieces must still add up to the same text.
    QTest::newRow("windows-1252 after a long stretch of ascii")
        << repeated(script, 100) + "// K\xE4se \x80 \x81\r\n" + repeated(script, 5) << QByteArray("windows-1252")
        << false;
    QTest::newRow("windows-1252 from the first byte") << repeated("\xE4\xF6\xFC\xDF\r\n", 200)
                                                      << QByteArray("windows-1252") << false;
    // The file starts as valid UTF-8 and ends with bytes that are not, so the choice again depends
    // on the last block.
    QTest::newRow("windows-1250, utf-8 at first, then not")
        << repeated(umlauts, 40) + "\xE8\x9A\r\n" << QByteArray("windows-1250") << false;
    QTest::newRow("code page of two-byte characters")
        << repeated(script, 20) + repeated("\x82\xA0\x82\xA2 \x93\xFA\x96\x7B\r\n", 50) << QByteArray("Shift_JIS")
        << false;
    QTest::newRow("utf-16 le with a mark and surrogate pairs")
        << utf16le(QString::fromUtf8(repeated(umlauts, 40)), true) << QByteArray("windows-1252") << false;
    QTest::newRow("utf-16 le without a mark") << utf16le(QString::fromUtf8(repeated(script, 40)), false)
                                              << QByteArray("windows-1252") << false;
    // The guess of an unmarked UTF-16 looks at the first 2,048 bytes, however small the blocks.
    QTest::newRow("utf-16 le only in the first bytes") << repeated(QByteArray("A\0", 2), 32) + repeated(script, 60)
                                                       << QByteArray("windows-1252") << false;
    QTest::newRow("utf-16 le after the first bytes")
        << "// Ein Skript.\r\n" + utf16le(QString::fromUtf8(repeated(script, 40)), false) << QByteArray("windows-1252")
        << false;
    QTest::newRow("utf-32 be with a mark")
        << QByteArray("\x00\x00\xFE\xFF\x00\x00\x00\x41\x00\x01\xF6\x00\x00\x00\x00\x0A", 16)
        << QByteArray("windows-1252") << false;

    // Zero bytes: at the start, spread, at the end, only zeros.
    QByteArray spread = repeated(script, 30);
    // Puts a zero byte every 97 bytes starting at offset 5, so zeros land at changing positions
    // relative to each block size.
    for (qsizetype i = 5; i < spread.size(); i += 97)
        spread[i] = '\0';
    // The 5,000 leading zeros reach past the 2,048 bytes that the guess examines, so the guess
    // sees nothing but zeros.
    QTest::newRow("zero bytes at the start") << QByteArray(5000, '\0') + repeated(script, 10)
                                             << QByteArray("windows-1252") << false;
    QTest::newRow("zero bytes spread") << spread << QByteArray("windows-1252") << false;
    QTest::newRow("zero bytes at the end") << repeated(script, 10) + QByteArray(3000, '\0')
                                           << QByteArray("windows-1252") << false;
    QTest::newRow("only zero bytes") << QByteArray(9000, '\0') << QByteArray("windows-1252") << false;
    QTest::newRow("zero bytes in windows-1252") << spread + "\xE4\0\xF6" << QByteArray("windows-1252") << false;
    QByteArray binary(20000, Qt::Uninitialized);
    // A fixed seed gives the same binary on every run. A roll below 64 of 256 forces a zero, so
    // about a quarter of the bytes are zero, plus any zeros the second draw produces.
    QRandomGenerator random(50);
    for (char& c : binary)
        c = char(random.bounded(256) < 64 ? 0 : random.bounded(256));
    QTest::newRow("a binary") << binary << QByteArray("windows-1252") << false;
    // Rows with byteView read through RawByteView, byte for byte through the code page. Encoding
    // and readIn are not compared for these rows (see below).
    QTest::newRow("a binary byte for byte") << binary << QByteArray("windows-1252") << true;
    QTest::newRow("utf-8 byte for byte") << repeated(umlauts, 30) << QByteArray("windows-1250") << true;

    // Line breaks where the blocks cut them.
    QTest::newRow("cr only") << repeated("a\rb\r", 300) << QByteArray("windows-1252") << false;
    QTest::newRow("lf only") << repeated("a\nb\n", 300) << QByteArray("windows-1252") << false;
    QTest::newRow("cr lf late") << repeated("a\rb\n", 300) + "\r\n" << QByteArray("windows-1252") << false;
    // The empty file has to give empty text and a successful load at every block size.
    QTest::newRow("empty") << QByteArray() << QByteArray("windows-1252") << false;
}

void TabFileLoadTest::piecesMakeTheWholeText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, codePage);
    QFETCH(bool, byteView);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.d"));
    QCOMPARE(writeFileAtomically(path, bytes), QString());

    const std::optional<RawByteView> view =
        byteView ? std::optional<RawByteView>(RawByteView::forCodePage(codePage)) : std::nullopt;
    const OpenedText whole = byteView ? readBytesForEditor(path, *view) : readTextForEditor(path, codePage);
    QVERIFY(whole.ok);
    // The whole read is the reference: the pieces must add up to its text encoded as UTF-8.
    const QByteArray expected = whole.text.toUtf8();

    // Block sizes run from a single byte up to TabLoadBlockBytes, so that cuts fall inside
    // multi-byte sequences, CR LF pairs and the window the encoding guess examines.
    for (qint64 block : {qint64(1), qint64(2), qint64(3), qint64(5), qint64(64), qint64(1000), qint64(4096),
                         TabLoadBlockBytes}) {
        TabFileLoad load(path, codePage, view, block);
        const Loaded r = loadAll(load);
        QVERIFY2(r.ok, qPrintable(QStringLiteral("block %1").arg(block)));
        QCOMPARE(r.text, expected);
        QCOMPARE(load.size(), bytes.size());
        // The stamp's size and hash must not depend on how the file was cut into blocks.
        QCOMPARE(load.stamp().size, whole.stamp.size);
        QCOMPARE(load.stamp().hash, whole.stamp.hash);
        if (!byteView) {
            QCOMPARE(load.encoding(), whole.encoding);
            QCOMPARE(load.readIn(), whole.readIn);
        }
        const LineBreaksSeen breaks = load.lineBreaks();
        // CR LF is always compared. The separate lf and cr flags are compared only for text that
        // holds no CR LF.
        QCOMPARE(breaks.crLf, whole.text.contains(QLatin1String("\r\n")));
        if (!breaks.crLf) {
            QCOMPARE(breaks.lf, whole.text.contains(u'\n'));
            QCOMPARE(breaks.cr, whole.text.contains(u'\r'));
        }
    }
}

void TabFileLoadTest::readAheadLeavesTheLoadAsItWas_data()
{
    // Reuses every row of piecesMakeTheWholeText.
    piecesMakeTheWholeText_data();
}

// The file read ahead for its longest line, before the load or at any point of it: the load
// then gives the same text, encoding and stamp, and the longest line is that of the file.
void TabFileLoadTest::readAheadLeavesTheLoadAsItWas()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, codePage);
    QFETCH(bool, byteView);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.d"));
    QCOMPARE(writeFileAtomically(path, bytes), QString());
    const std::optional<RawByteView> view =
        byteView ? std::optional<RawByteView>(RawByteView::forCodePage(codePage)) : std::nullopt;
    const OpenedText whole = byteView ? readBytesForEditor(path, *view) : readTextForEditor(path, codePage);
    QVERIFY(whole.ok);
    // longestLineBytes reads the file on its own, and its answer is the reference for the longest
    // line.
    const qint64 longest = longestLineBytes(path);
    for (const qint64 block : {qint64(5), qint64(64), qint64(1000)}) {
        for (const int after : {0, 1, 3}) {  // pieces taken before the read ahead
            TabFileLoad load(path, codePage, view, block);
            QVERIFY(load.open().isEmpty());
            // Before measureRest, the load counts as measured only when the whole file fitted in
            // the head it read during open.
            QCOMPARE(load.measured(), bytes.size() <= load.head().size());
            QByteArray text;
            TabFileLoad::Piece p;
            for (int i = 0; i < after && load.next(p); ++i) {
                if (p.keep >= 0)
                    text.truncate(p.keep);
                text.append(p.utf8.data(), p.utf8.size());
            }
            // With no stop flag given, measureRest has to run to the end and return true. The
            // stamp hash then already covers the whole file, even though pieces are still waiting
            // to be taken.
            QVERIFY(load.measureRest());
            QVERIFY(load.measured());
            QCOMPARE(load.shape().longestLine, longest);
            QCOMPARE(load.stamp().hash, whole.stamp.hash);
            // The remaining pieces continue where the earlier ones stopped, so the joined text
            // still matches the whole read.
            while (load.next(p)) {
                if (p.keep >= 0)
                    text.truncate(p.keep);
                text.append(p.utf8.data(), p.utf8.size());
            }
            QVERIFY(load.error().isEmpty());
            QCOMPARE(text, whole.text.toUtf8());
            QCOMPARE(load.stamp().size, whole.stamp.size);
            QCOMPARE(load.stamp().hash, whole.stamp.hash);
            QCOMPARE(load.shape().longestLine, longest);
            if (!byteView)
                QCOMPARE(load.encoding(), whole.encoding);
        }
    }
}

void TabFileLoadTest::readAheadStopsBetweenTwoBlocks()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.d"));
    const QByteArray bytes = repeated("func void B () {};\r\n", 2000);
    QCOMPARE(writeFileAtomically(path, bytes), QString());
    std::atomic<bool> stop = false;
    std::atomic<qint64> done = 0;
    int reads = 0;
    int readsAfterStop = 0;
    // The hook never injects a fault here. It only counts Read steps and raises stop during the
    // fourth one, so the read ahead has to end after that block without starting a fifth.
    setFileReadFaultForTesting([&](const QString&, FileReadStep step, qint64, qint64) {
        if (step == FileReadStep::Read) {
            ++reads;
            if (stop)
                ++readsAfterStop;
            if (reads == 4)
                stop = true;  // while the fourth block is read
        }
        return std::error_code();
    });
    // The file is 2,000 copies of a 20-byte line, 40,000 bytes in all, read in blocks of 4096.
    TabFileLoad load(path, "windows-1252", std::nullopt, 4096);
    QVERIFY(load.open().isEmpty());
    // Once stopped, measureRest returns false and leaves the load unmeasured, with a longest line
    // of -1 and no error.
    QVERIFY(!load.measureRest(&stop, &done));
    setFileReadFaultForTesting({});
    QCOMPARE(readsAfterStop, 0);
    QVERIFY(!load.measured());
    QCOMPARE(load.shape().longestLine, qint64(-1));
    // done counts the bytes read ahead: four blocks of 4096, which is 16384.
    QCOMPARE(done.load(), qint64(4096 * 4));
    QVERIFY(load.error().isEmpty());
    // The load goes on from where it was.
    QByteArray text;
    TabFileLoad::Piece p;
    // The load then runs to the end and gives every byte, because this plain ASCII comes out
    // unchanged as UTF-8. Having read everything, it is measured with a longest line of 18, the
    // 20-byte line minus its CR LF.
    while (load.next(p))
        text.append(p.utf8.data(), p.utf8.size());
    QCOMPARE(text, bytes);
    QVERIFY(load.measured());
    QCOMPARE(load.shape().longestLine, qint64(18));
}

void TabFileLoadTest::readFailureEndsTheLoad()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.d"));
    QCOMPARE(writeFileAtomically(path, repeated("abc\r\n", 1000)), QString());
    // Every read that starts at offset 3000 or later fails with an I/O error.
    setFileReadFaultForTesting([](const QString&, FileReadStep step, qint64 offset, qint64) {
        return step == FileReadStep::Read && offset >= 3000 ? std::make_error_code(std::errc::io_error)
                                                            : std::error_code();
    });
    // (The first read takes what the guess of the encoding looks at: 2,048 bytes.)
    TabFileLoad load(path, "windows-1252", std::nullopt, 1000);
    const Loaded r = loadAll(load);
    setFileReadFaultForTesting({});
    QVERIFY(!r.ok);
    QVERIFY(!load.error().isEmpty());
    // With a first read of 2,048 bytes and later blocks of 1000, the read at 2048 succeeds and the
    // one at 3048 fails, which leaves two pieces.
    QCOMPARE(r.pieces, 2);

    TabFileLoad missing(dir.filePath(QStringLiteral("none.d")), "windows-1252");
    // open returns a message both for a path that does not exist and for a folder.
    QVERIFY(!missing.open().isEmpty());
    TabFileLoad folder(dir.path(), "windows-1252");
    QVERIFY(!folder.open().isEmpty());
}

void TabFileLoadTest::readInNamesWhatASaveWrites_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("readIn");  // with the ANSI code page windows-1250
    const QByteArray ascii = repeated("var int x;\r\n", 300);
    // Plain ASCII and an empty file are both said to be read in the ANSI code page.
    QTest::newRow("plain ascii") << ascii << QByteArray("windows-1250");
    QTest::newRow("empty") << QByteArray() << QByteArray("windows-1250");
    // The UTF-8 appears only after 3,600 bytes of ASCII (300 lines of 12 bytes), many 64-byte
    // blocks in, and it still makes the file count as UTF-8.
    QTest::newRow("ascii, then utf-8 in a later block") << ascii + "// K\xC3\xA4se" << QByteArray("UTF-8");
    QTest::newRow("ascii behind a utf-8 mark") << "\xEF\xBB\xBF" + ascii << QByteArray("UTF-8");
    QTest::newRow("letters of the code page") << ascii + "// \x9Elu\x9Dou\xE8k\xFD" << QByteArray("windows-1250");
    QTest::newRow("utf-16 le with a mark") << QByteArray("\xFF\xFEh\0i\0", 6) << QByteArray("UTF-16LE");
}

// What a file is said to be read in, whole or in blocks.
void TabFileLoadTest::readInNamesWhatASaveWrites()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, readIn);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.d"));
    QCOMPARE(writeFileAtomically(path, bytes), QString());
    QCOMPARE(readTextForEditor(path, "windows-1250").readIn, readIn);
    // With 64-byte blocks, the bytes that decide readIn arrive many blocks after the first one.
    TabFileLoad load(path, "windows-1250", std::nullopt, 64);
    QVERIFY(loadAll(load).ok);
    QCOMPARE(load.readIn(), readIn);
}

void TabFileLoadTest::longestLineOfAFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("longest");
    // One full TabLoadBlockBytes of 'x', so that the rows below can place a line across a block
    // boundary of the read.
    const QByteArray block(int(TabLoadBlockBytes), 'x');
    // Lengths are in bytes and do not include the break. A file with no break is a single line, so
    // 1000 zero bytes give 1000.
    QTest::newRow("empty") << QByteArray() << qint64(0);
    QTest::newRow("no line break") << QByteArray(1000, '\0') << qint64(1000);
    QTest::newRow("LF, longest first") << QByteArray(37, 'a') + "\n" + QByteArray(5, 'b') + "\n" << qint64(37);
    QTest::newRow("CR LF, longest last") << "ab\r\ncd\r\n" + QByteArray(21, 'c') << qint64(21);
    QTest::newRow("CR alone") << QByteArray(9, 'a') + "\r" + QByteArray(17, 'b') + "\r" + QByteArray(3, 'c') << qint64(17);
    // A lone CR ends a line too: 10 a, LF, 12 b, CR, 9 c gives lines of 10, 12 and 9, so the
    // answer is 12.
    QTest::newRow("CR splits the longest stretch") << QByteArray(10, 'a') + "\n" + QByteArray(12, 'b') + "\r" + QByteArray(9, 'c') + "\n" << qint64(12);
    QTest::newRow("CR in a shorter stretch") << QByteArray(20, 'a') + "\n" + QByteArray(12, 'b') + "\r" + QByteArray(5, 'c') << qint64(20);
    // Nothing but breaks: every line is empty, so the answer is 0.
    QTest::newRow("breaks every byte") << repeated("\r\n", 100) << qint64(0);
    // A line that goes on from one block of the read into the next.
    QTest::newRow("across blocks") << "a\n" + block + QByteArray(11, 'y') + "\nz" << qint64(block.size() + 11);
    // The same for a line whose part in the first block is shorter than a line before it.
    const QByteArray before = QByteArray(1000, 'a') + "\n" + QByteArray("x\n").repeated((block.size() - 1501) / 2);
    // before holds one 1000-byte line, then short "x\n" lines, and ends about 500 bytes short of
    // the block's end. firstPart is that remainder, shorter than 1000. The next line therefore
    // only beats 1000 if its parts on both sides of the block edge are added together (about 500 +
    // 700).
    const qint64 firstPart = block.size() - before.size();
    QTest::newRow("across blocks, after a longer line")
        << before + QByteArray(firstPart + 700, 'c') + "\n" << qint64(firstPart + 700);
    // A CR in the part of a line before a block's end, that part shorter than a line before it.
    QTest::newRow("across blocks, CR before the block's end")
        << before + QByteArray(200, 'b') + "\r" + QByteArray(firstPart - 201, 'c') + QByteArray(800, 'd') + "\n"
        << qint64(firstPart - 201 + 800);
}

void TabFileLoadTest::longestLineOfAFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, longest);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.d"));
    QCOMPARE(writeFileAtomically(path, bytes), QString());
    QCOMPARE(longestLineBytes(path), longest);
    // The small files in small blocks too, so that their lines cross the blocks' ends.
    for (const qint64 block : {qint64(1), qint64(2), qint64(5), qint64(16)}) {
        // Only files under 4096 bytes are scanned again with these small block sizes. Every block
        // size must give the same answer as the default.
        if (bytes.size() < 4096)
            QCOMPARE(longestLineBytes(path, block), longest);
    }
    // A file that cannot be read gives -1.
    QCOMPARE(longestLineBytes(dir.filePath(QStringLiteral("none.d"))), qint64(-1));
}

void TabFileLoadTest::textOfABinaryUnlikeItsFirstBlock_data()
{
    // The bytes of a program: its first block (the head) of one mix of zero bytes, bytes
    // above 127 and ASCII, the rest of another, read in the code page or byte for byte.
    QTest::addColumn<int>("headZeros");  // in a hundred bytes
    QTest::addColumn<int>("headHigh");
    QTest::addColumn<int>("restZeros");
    QTest::addColumn<int>("restHigh");
    QTest::addColumn<bool>("byteView");
    // Mixes are percentages per byte: 45 zeros and 10 high bytes in the head, 15 and 35 in the
    // rest. Figures taken from the head alone would therefore be far from those of the whole file.
    QTest::newRow("headers, then code") << 45 << 10 << 15 << 35 << false;
    QTest::newRow("headers, then code, byte for byte") << 45 << 10 << 15 << 35 << true;
    QTest::newRow("code, then zeros") << 10 << 40 << 80 << 5 << false;
    QTest::newRow("alike") << 25 << 25 << 25 << 25 << false;
}

// A load makes room for the text it expects before it reads; the figures of a binary, which
// are read to its end before it opens, give the size of the whole text, whatever its first
// block holds.
void TabFileLoadTest::textOfABinaryUnlikeItsFirstBlock()
{
    QFETCH(int, headZeros);
    QFETCH(int, headHigh);
    QFETCH(int, restZeros);
    QFETCH(int, restHigh);
    QFETCH(bool, byteView);
    QRandomGenerator random(79);
    // Each byte comes from a roll of 0 to 99. Below zeros gives a zero byte, below zeros + high
    // gives a byte from 0x80 to 0xFF, and anything else gives printable ASCII from 0x20 to 0x7E.
    const auto bytesOf = [&random](qint64 size, int zeros, int high) {
        QByteArray b;
        b.reserve(size);
        while (b.size() < size) {
            const int kind = int(random.bounded(100));
            b.append(kind < zeros ? char(0)
                     : kind < zeros + high ? char(0x80 + random.bounded(128))
                                           : char(0x20 + random.bounded(0x5f)));
        }
        return b;
    };
    // Four fixed bytes and the head fill exactly one block, followed by three blocks of the other
    // mix, four blocks in all.
    const QByteArray bytes = QByteArray("MZ\0\0", 4) + bytesOf(TabLoadBlockBytes - 4, headZeros, headHigh) +
                             bytesOf(3 * TabLoadBlockBytes, restZeros, restHigh);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tool.exe"));
    QCOMPARE(writeFileAtomically(path, bytes), QString());
    const QByteArray codePage = "windows-1252";
    const std::optional<RawByteView> view =
        byteView ? std::optional<RawByteView>(RawByteView::forCodePage(codePage)) : std::nullopt;
    TabFileLoad load(path, codePage, view);
    QCOMPARE(load.open(), QString());
    // The load already decides during open that this file is a binary.
    QVERIFY(load.shape().binary);
    // measureRest reads to the end first, so shape() then holds figures for the whole file.
    QVERIFY(load.measureRest());
    const FileShape shape = load.shape();
    qint64 text = 0;
    TabFileLoad::Piece p;
    while (load.next(p)) {
        // Only the length is tracked here: a keep lowers it to at most keep before the piece's
        // size is added.
        if (p.keep >= 0)
            text = std::min(text, p.keep);
        text += p.utf8.size();
    }
    QVERIFY(load.error().isEmpty() && load.atEnd());
    // The file size times textPerByte predicts the length of the UTF-8 text, and it must lie
    // within 0.1% of what the pieces actually gave.
    const double expected = double(shape.size) * shape.textPerByte;
    const QString said = QStringLiteral("%1 for %2").arg(qint64(expected)).arg(text);
    QVERIFY2(std::abs(expected - double(text)) <= 0.001 * double(text), qPrintable(said));
    // For byte views only the text size is compared. zeroShare is checked only for code page
    // reads.
    if (byteView)
        return;
    // zeroShare must match, to within 0.001, the share of zero bytes across the whole file as
    // counted here.
    const double zeros = double(std::count(bytes.cbegin(), bytes.cend(), '\0')) / double(bytes.size());
    QVERIFY2(std::abs(shape.zeroShare - zeros) < 0.001, qPrintable(QString::number(shape.zeroShare)));
}

QTEST_GUILESS_MAIN(TabFileLoadTest)
#include "tst_tab_file_load.moc"
