/*
 * Checks how scripts are read into the editor and how their saves are planned. readTextForEditor
 * decodes a file with an ANSI code page, and readBytesForEditor shows every byte as one character
 * through a RawByteView. planAnsiSave and planRawSave turn edited text back into bytes and list
 * the characters they could not write. The file also checks how a zero byte is shown and written,
 * the DiskStamp hash that tells whether a file changed since it was read, path comparison through
 * isSameFile, and the removal of copies left by unfinished saves when a script is opened. Fixtures
 * come from VX_TEST_DATA_DIR, and other files are made in a QTemporaryDir for each test.
 */
#include "editor/file_text.h"
#include "platform/file_io.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vx;

class FileTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ansiFileOpensAndSavesWithTheSameBytes();
    void utf8WithMarkAndAsciiOnlyIsSavedWithoutTheMark();
    void byteForByteRoundTrip_data();
    void byteForByteRoundTrip();
    void byteViewShowsLettersOfItsCodePage();
    void editedByteViewReportsWhatItCannotWrite();
    void lossySaveIsReportedAndUtf8WithMarkKeepsTheText();
    void unreadableFileFails_data();
    void unreadableFileFails();
    void zeroStandInIsNoCharacterOfText();
    void diskStateAgainstAStamp_data();
    void diskStateAgainstAStamp();
    void stampOfEveryByteHoweverCut_data();
    void stampOfEveryByteHoweverCut();
    void sameFileUnderAnotherName();
    void openingTakesAwayCopiesLeftByStoppedSaves();
};

// Reads a fixture whole. A missing fixture stops the whole test program through qFatal, not just
// one case.
static QByteArray fixture(const QString& name)
{
    const ReadResult r = readWholeFile(QStringLiteral(VX_TEST_DATA_DIR "/encodings/") + name);
    if (!r.ok)
        qFatal("missing fixture %s", qPrintable(name));
    return r.bytes;
}

static QString fixturePath(const QString& name)
{
    return QStringLiteral(VX_TEST_DATA_DIR "/encodings/") + name;
}

void FileTextTest::ansiFileOpensAndSavesWithTheSameBytes()
{
    // The ANSI page is passed explicitly, so the result does not depend on the machine's locale.
    const OpenedText opened = readTextForEditor(fixturePath("cp1252_umlauts.d"), "windows-1252");
    QVERIFY(opened.ok);
    QVERIFY(opened.text.contains(QStringLiteral("Mäuse")));
    QVERIFY(opened.text.contains(QStringLiteral("Grüße, Öl und Äpfel")));
    const SavePlan plan = planAnsiSave(opened.text, "windows-1252");
    QVERIFY(plan.lossless());
    // Saving the decoded text unchanged must give the fixture byte for byte.
    QCOMPARE(plan.bytes, fixture("cp1252_umlauts.d"));
}

void FileTextTest::utf8WithMarkAndAsciiOnlyIsSavedWithoutTheMark()
{
    const OpenedText opened = readTextForEditor(fixturePath("utf8_bom_ascii.d"), "windows-1252");
    QVERIFY(opened.ok);
    const SavePlan plan = planAnsiSave(opened.text, "windows-1252");
    QVERIFY(plan.lossless());
    // The fixture starts with the three-byte UTF-8 mark. Saved in Windows-1252, ASCII-only text
    // gives the rest of the file, mid(3).
    QCOMPARE(plan.bytes, fixture("utf8_bom_ascii.d").mid(3));
}

void FileTextTest::byteForByteRoundTrip_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("viewCodePage");
    // Four files, among them invalid UTF-8 and UCS-2, are each crossed with three single-byte
    // pages and windows-936. forCodePage replaces windows-936 with Latin-1.
    for (const char* file : {"cp1250_czech.d", "invalid_utf8.bin", "ucs2le_multiline.txt", "cp1252_umlauts.d"}) {
        for (const char* cp : {"windows-1252", "windows-1250", "windows-1251", "windows-936"})
            QTest::addRow("%s via %s", file, cp) << QString::fromLatin1(file) << QByteArray(cp);
    }
}

void FileTextTest::byteForByteRoundTrip()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, viewCodePage);
    const RawByteView view = RawByteView::forCodePage(viewCodePage);
    const OpenedText opened = readBytesForEditor(fixturePath(file), view);
    QVERIFY(opened.ok);
    // A NUL in the text would mean the view let a zero byte through unchanged, instead of showing
    // it as nulStandIn().
    QVERIFY(!opened.text.contains(QChar(0)));  // an editor cannot hold NUL
    const SavePlan plan = planRawSave(opened.text, view);
    QVERIFY(plan.lossless());
    QCOMPARE(plan.bytes, fixture(file));

    // Every byte value, through the view and back.
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = char(b);
    QCOMPARE(view.toText(all).toUcs4().size(), 256);  // one character per byte
    QCOMPARE(view.toBytes(view.toText(all)).bytes, all);
}

void FileTextTest::byteViewShowsLettersOfItsCodePage()
{
    // In a single-byte page the view shows that page's own letters, not Latin-1.
    QCOMPARE(RawByteView::forCodePage("windows-1250").toText("\xE8\x9E"), QStringLiteral("čž"));
    QCOMPARE(RawByteView::forCodePage("windows-1250").codePage(), QByteArray("windows-1250"));
    // A code page with multi-byte characters cannot map bytes one to one: Latin-1 instead.
    const RawByteView fallback = RawByteView::forCodePage("windows-936");
    QCOMPARE(fallback.codePage(), QByteArray("ISO-8859-1"));
    QCOMPARE(fallback.toText("\xE8"), QStringLiteral("è"));
}

void FileTextTest::editedByteViewReportsWhatItCannotWrite()
{
    const RawByteView view = RawByteView::forCodePage("windows-1250");
    // The view turns 0xE8 into 'č', which the next line replaces as if typed.
    QString text = view.toText("x = \xE8;");
    text.replace(QStringLiteral("č"), QStringLiteral("ř€Ω"));  // typed: two the page holds, one it does not
    const SavePlan plan = planRawSave(text, view);
    QCOMPARE(plan.unencodable, (QList<char32_t>{U'Ω'}));
    // Each replacement character takes one byte: two from the page, and '?' for 'Ω'. The bytes
    // around them are kept.
    QCOMPARE(plan.bytes, QByteArray("x = \xF8\x80?;"));
}

void FileTextTest::lossySaveIsReportedAndUtf8WithMarkKeepsTheText()
{
    const QString text = QStringLiteral("Žluťoučký kůň\r\nПривет");
    const SavePlan plan = planAnsiSave(text, "windows-1252");
    QVERIFY(!plan.lossless());
    QVERIFY(plan.unencodable.contains(U'ť'));
    QVERIFY(plan.unencodable.contains(U'П'));
    // listCharacters of a non-empty list gives non-empty text.
    QVERIFY(!listCharacters(plan.unencodable).isEmpty());
    // No best-fit letters: a character the page lacks is never written as a look-alike.
    const SavePlan bestFit = planAnsiSave(QStringLiteral("\u0101\u2212\uFF21\u00A0"), "windows-1252");
    // U+00A0 exists in Windows-1252 and is written as 0xA0. The other three are each listed and
    // written as '?', in the order they appear.
    QCOMPARE(bestFit.unencodable, (QList<char32_t>{U'\u0101', U'\u2212', U'\uFF21'}));
    QCOMPARE(bestFit.bytes, QByteArray("???\xA0"));
    const QByteArray utf8 = utf8WithBom(text);
    QVERIFY(utf8.startsWith("\xEF\xBB\xBF"));
    // Decoding with Windows-1252 given as the page still returns the original text, so the marked
    // UTF-8 loses nothing.
    QCOMPARE(decodeText(utf8, "windows-1252").text, text);
}

void FileTextTest::unreadableFileFails_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("folder") << "folder";
    QTest::newRow("dangling link") << "link";
}

void FileTextTest::unreadableFileFails()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.d"));
    // Each kind leaves a path that cannot be read as a file: nothing at all, a folder, or a
    // symlink to a file that was never made.
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));
    if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.d")), path));
    const OpenedText t = readTextForEditor(path, "windows-1252");
    QVERIFY(!t.ok);
    // A failure must come with an error text to show.
    QVERIFY(!t.error.isEmpty());
    // The byte-view reader fails on the same paths.
    QVERIFY(!readBytesForEditor(path, RawByteView::latin1()).ok);
}

void FileTextTest::zeroStandInIsNoCharacterOfText()
{
    // U+2400 is an ordinary character, kept apart from what nulStandIn() returns.
    const QString sign = QStringLiteral("\u2400");
    // Read: a zero byte becomes the stand-in, "\u2400" stays itself.
    const QString shown = withNulSymbols(QString(QChar(0)) + sign);
    QCOMPARE(shown, nulStandIn() + sign);
    // withNulCharacters reverses withNulSymbols and touches only what nulStandIn() returns.
    QCOMPARE(withNulCharacters(shown), QString(QChar(0)) + sign);
    // Written: the stand-in is the zero byte; "\u2400" is a character a code page may lack.
    const SavePlan ansi = planAnsiSave(shown, "windows-1252");
    // The shown zero becomes byte 0. U+2400 is absent from Windows-1252, so it becomes '?' and is
    // reported.
    QCOMPARE(ansi.bytes, QByteArray("\0?", 2));
    QCOMPARE(ansi.unencodable, (QList<char32_t>{U'\u2400'}));
    const RawByteView view = RawByteView::forCodePage("windows-1252");
    QCOMPARE(view.toText(QByteArray("a\0b", 3)), QStringLiteral("a") + nulStandIn() + QStringLiteral("b"));
    // The byte view writes the same way as the ANSI save.
    const EncodedText raw = view.toBytes(shown);
    QCOMPARE(raw.bytes, QByteArray("\0?", 2));
    QCOMPARE(raw.unencodable, (QList<char32_t>{U'\u2400'}));
}

void FileTextTest::diskStateAgainstAStamp_data()
{
    QTest::addColumn<QByteArray>("read");     // what the stamp was taken of; "-" for no stamp
    QTest::addColumn<QByteArray>("onDisk");   // "-" for no file
    QTest::addColumn<int>("state");
    // The stamp records the size and hash of what was read. 'tset' and 'test' have the same size,
    // so only the hash tells them apart.
    QTest::newRow("unchanged") << QByteArray("tset") << QByteArray("tset") << int(DiskState::Same);
    QTest::newRow("same size, other bytes") << QByteArray("tset") << QByteArray("test") << int(DiskState::Changed);
    QTest::newRow("other size") << QByteArray("tset") << QByteArray("tset!") << int(DiskState::Changed);
    QTest::newRow("gone") << QByteArray("tset") << QByteArray("-") << int(DiskState::Missing);
    // With no stamp, an existing file, even an empty one, counts as changed. Missing is given only
    // when there is no file.
    QTest::newRow("never read, a file is there") << QByteArray("-") << QByteArray("") << int(DiskState::Changed);
    QTest::newRow("never read, no file") << QByteArray("-") << QByteArray("-") << int(DiskState::Missing);
}

void FileTextTest::diskStateAgainstAStamp()
{
    QFETCH(QByteArray, read);
    QFETCH(QByteArray, onDisk);
    QFETCH(int, state);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.d"));
    if (onDisk != "-") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(onDisk);
    }
    // A default-built DiskStamp stands for a file that was never read.
    const DiskStamp stamp = read == "-" ? DiskStamp{} : DiskStamp::of(read);
    QCOMPARE(int(diskStateOf(stamp, path)), state);
}

void FileTextTest::stampOfEveryByteHoweverCut_data()
{
    // Sizes the hash takes in different ways (up to 3, 8, 16, 128 and 240 bytes at once; else in
    // stripes of 64 within blocks of 1,024, with a buffer of 256 bytes between pieces).
    QTest::addColumn<int>("size");
    // changed is the index of the byte to flip, -1 for none. Rows such as 240 and 241 sit on the
    // borders named above.
    QTest::addColumn<int>("changed");
    QTest::newRow("empty") << 0 << -1;
    QTest::newRow("3 bytes, the last") << 3 << 2;
    QTest::newRow("8 bytes, the first") << 8 << 0;
    QTest::newRow("16 bytes, the ninth") << 16 << 8;
    QTest::newRow("111 bytes, in the middle") << 111 << 60;
    QTest::newRow("240 bytes, the last") << 240 << 239;
    QTest::newRow("241 bytes, the first") << 241 << 0;
    QTest::newRow("1500 bytes, in the second block") << 1500 << 1100;
    QTest::newRow("5000 bytes, the last") << 5000 << 4999;
}

void FileTextTest::stampOfEveryByteHoweverCut()
{
    QFETCH(int, size);
    QFETCH(int, changed);
    QByteArray bytes(size, Qt::Uninitialized);
    // i * 7 + 3 makes bytes that vary along the buffer, so a flipped or shifted byte changes what
    // the hash sees.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + 3);
    const DiskStamp whole = DiskStamp::of(bytes);
    QCOMPARE(whole.size, size);
    QVERIFY(whole.matches(bytes));
    // Handed over in pieces, as a file is read: the same stamp.
    for (const int cut : {1, 5, 31, 64, 65, 255, 256, 1024, 4096}) {
        DiskStampBuilder b;
        for (int i = 0; i < bytes.size(); i += cut)
            b.add(QByteArrayView(bytes).sliced(i, std::min<int>(cut, bytes.size() - i)));
        QCOMPARE(b.result().size, whole.size);
        QCOMPARE(b.result().hash, whole.hash);
    }
    // One bit changed, or a byte more: another stamp.
    if (changed >= 0) {
        QByteArray other = bytes;
        other[changed] = char(other[changed] ^ 1);
        // Flipping the lowest bit of one byte must change the hash wherever that byte sits.
        QVERIFY(DiskStamp::of(other).hash != whole.hash);
        QVERIFY(!whole.matches(other));
    }
    // A trailing zero byte changes the size, so matches fails even though the first bytes agree.
    QVERIFY(!whole.matches(bytes + '\0'));
}

void FileTextTest::sameFileUnderAnotherName()
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.d"));
    QFile f(a);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    // sub/a.d is a symlink to a.d, so isSameFile has to follow links to call them the same.
    QVERIFY(QFile::link(a, dir.filePath(QStringLiteral("sub/a.d"))));
    QVERIFY(isSameFile(a, a));
    // A doubled slash still names the same file.
    QVERIFY(isSameFile(a, dir.path() + QStringLiteral("//a.d")));
    QVERIFY(isSameFile(a, dir.filePath(QStringLiteral("sub/a.d"))));
    // sub/../b.d does not exist, and a.d is not the same as a missing file.
    QVERIFY(!isSameFile(a, dir.filePath(QStringLiteral("sub/../b.d"))));
    // Two paths to files that do not exist are not the same, even with the same name.
    QVERIFY(!isSameFile(dir.filePath(QStringLiteral("x.d")), dir.filePath(QStringLiteral("sub/x.d"))));
}

// A save that the program never finished leaves its copy beside the script; opening the
// script, as text or byte for byte, takes it away, and nothing that belongs to another file.
void FileTextTest::openingTakesAwayCopiesLeftByStoppedSaves()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("B_Story.d"));
    // An empty string from writeFileAtomically means the write succeeded.
    QCOMPARE(writeFileAtomically(path, "func void B_Story() {};\r\n"), QString());
    // Runs once for each reader. The leftovers are written again each round, because opening
    // removed B_Story's copy in the round before.
    for (bool bytes : {false, true}) {
        // Both copies carry the same suffix. Only the one named after B_Story.d may be removed by
        // opening it.
        for (const char* name : {"B_Story.d.vxsave-k3Jd9a", "B_Other.d.vxsave-k3Jd9a"})
            QCOMPARE(writeFileAtomically(dir.filePath(QLatin1String(name)), "half"), QString());
        const OpenedText opened = bytes ? readBytesForEditor(path, RawByteView::forCodePage("windows-1252"))
                                        : readTextForEditor(path, "windows-1252");
        QVERIFY(opened.ok);
        // After opening, B_Story's copy is gone and the other file's copy is still there.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
                 (QStringList{"B_Other.d.vxsave-k3Jd9a", "B_Story.d"}));
        // Removed so that the next round's listing again shows only what that round left.
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("B_Other.d.vxsave-k3Jd9a"))));
    }
}

QTEST_GUILESS_MAIN(FileTextTest)
#include "tst_file_text.moc"
