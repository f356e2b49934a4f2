/*
 * Checks the repair of invisible items in ZenGin archives: an oCItem whose itemInstance value has
 * fewer than three characters gets its vob name written there, and the other bytes are left alone.
 * Archives are built from the header and item helpers with a chosen line ending. repairs covers
 * line endings, key case, empty values and walks that stop early, where Found.Complete turns false
 * but earlier repairs stay. Further tests compare character counting in a UTF-8 document with raw
 * bytes, read the archive mode from the header, and tell a compiled world by its MeshAndBsp chunk.
 */
#include "gamefiles/zen_repair.h"

#include <QTest>

using namespace vx;

class ZenRepairTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void worldWithTwoItemsIsRepairedByteForByte();
    void repairs_data();
    void repairs();
    void charactersCountByTheTextsForm();
    void archiveModes_data();
    void archiveModes();
    void compiledWorlds();
};

namespace {

// A literal with its zero bytes.
template <qsizetype N>
QByteArray bytesOf(const char (&s)[N])
{
    // N counts the terminating zero, which is dropped here; building from the pointer alone would
    // stop at the first embedded zero byte.
    return QByteArray(s, N - 1);
}

// The header ends with an empty line, and eol sets the line ending of every header line.
QByteArray header(const QByteArray& mode, const QByteArray& eol = "\n")
{
    return "ZenGin Archive" + eol + "ver 1" + eol + "zCArchiverGeneric" + eol + mode + eol + "saveGame 0" + eol +
           "date 1.2.2004 10:11:12" + eol + "user builder" + eol + "END" + eol + "objects 3" + eol + "END" + eol + eol;
}

// Builds one item block: vobName fills vobName and, with .3DS appended, visual; instance fills
// itemInstance; each line ends with eol.
QByteArray item(const QByteArray& vobName, const QByteArray& instance, const QByteArray& eol = "\n")
{
    return "\t\t[% oCItem:zCVob 47105 12]" + eol + "\t\t\tpack=int:0" + eol + "\t\t\tvobName=string:" + vobName +
           eol + "\t\t\tvisual=string:" + vobName + ".3DS" + eol + "\t\t\titemInstance=string:" + instance + eol +
           "\t\t[]" + eol;
}

}  // namespace

void ZenRepairTest::worldWithTwoItemsIsRepairedByteForByte()
{
    // A compiled world: its mesh is binary data between the text lines, with zero bytes,
    // lone CRs and bytes above 127 that no repair may touch.
    const QByteArray blob = bytesOf("\x00\x01\r\x00\xff\r\r\n\x80\x00");
    // Only the first item's two-character instance IT changes to ITMW_SWORD; the apple keeps
    // ITMW_SWORD, which is ten characters long, and the zCVob block between the two items is not
    // an item.
    const QByteArray before = header("ASCII") + "\t[MeshAndBsp % 0 0]\n" + blob + "\n\t[]\r\n" +
                              item("ITMW_SWORD", "IT", "\r\n") + "\t\t[% zCVob 12289 13]\n" +
                              item("ITFO_APPLE", "ITMW_SWORD") + "\t[]\n";
    const QByteArray expected = header("ASCII") + "\t[MeshAndBsp % 0 0]\n" + blob + "\n\t[]\r\n" +
                                item("ITMW_SWORD", "ITMW_SWORD", "\r\n") + "\t\t[% zCVob 12289 13]\n" +
                                item("ITFO_APPLE", "ITMW_SWORD") + "\t[]\n";

    const ZenRepairResult r = repairInvisibleItems(before);
    QCOMPARE(r.count(), 1);
    QVERIFY(r.Found.Complete);
    QCOMPARE(r.Bytes, expected);
}

void ZenRepairTest::repairs_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("repaired");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("complete");

    // A plain zCVob block has no item to repair, so the text comes back unchanged.
    QTest::newRow("no item") << QByteArray(header("ASCII") + "\t\t[% zCVob 1 1]\n\t\t\tvobName=string:X\n")
                             << QByteArray() << 0 << true;
    QTest::newRow("empty text") << QByteArray() << QByteArray() << 0 << true;
    // AB has two characters and becomes A_LONG, while ABC has three and is left alone, so the
    // count is 1.
    QTest::newRow("two characters are repaired, three are kept")
        << item("A_LONG", "AB") + item("B_LONG", "ABC")
        << item("A_LONG", "A_LONG") + item("B_LONG", "ABC") << 1 << true;
    QTest::newRow("an empty instance is repaired") << item("ITMI_GOLD", "") << item("ITMI_GOLD", "ITMI_GOLD") << 1
                                                   << true;
    // An empty vob name is copied in too, which leaves the instance empty, and it still counts as
    // one repair.
    QTest::newRow("an empty vob name still counts")
        << item("", "X") << item("", "") << 1 << true;
    QTest::newRow("keys in any letter case")
        << QByteArray("[% OCITEM:zCVob 1 2]\nVOBNAME=string:ITAR_X\nITEMINSTANCE=string:I\n")
        << QByteArray("[% OCITEM:zCVob 1 2]\nVOBNAME=string:ITAR_X\nITEMINSTANCE=string:ITAR_X\n") << 1 << true;
    QTest::newRow("CR line endings") << item("ITRW_BOW", "x", "\r") << item("ITRW_BOW", "ITRW_BOW", "\r") << 1 << true;
    QTest::newRow("CR LF line endings")
        << item("ITRW_BOW", "x", "\r\n") << item("ITRW_BOW", "ITRW_BOW", "\r\n") << 1 << true;
    // A bare oCItem line is enough to start an item here, and a value that runs to the end of the
    // text is still repaired.
    QTest::newRow("last line without a line break")
        << QByteArray("oCItem\nvobName=string:ITKE_KEY\nitemInstance=string:")
        << QByteArray("oCItem\nvobName=string:ITKE_KEY\nitemInstance=string:ITKE_KEY") << 1 << true;
    QTest::newRow("every invisible item")
        << item("ITMW_AXE", "i") + item("ITFO_BEER", "no")
        << item("ITMW_AXE", "ITMW_AXE") + item("ITFO_BEER", "ITFO_BEER") << 2 << true;
    QTest::newRow("bytes above 127 are copied as they are")
        << item("ITWR_\xe4\xf6\xfc", "\xe9") << item("ITWR_\xe4\xf6\xfc", "ITWR_\xe4\xf6\xfc") << 1 << true;
    // Complete turns false once an item lacks its instance line, but the earlier axe repair stays
    // in Bytes.
    QTest::newRow("an item without an instance line ends the walk; earlier repairs stay")
        << item("ITMW_AXE", "a") + "\t\t[% oCItem:zCVob 1 3]\n\t\t\tvobName=string:LAST\n"
        << item("ITMW_AXE", "ITMW_AXE") + "\t\t[% oCItem:zCVob 1 3]\n\t\t\tvobName=string:LAST\n" << 1 << false;
    QTest::newRow("an item without a vob name ends the walk")
        << QByteArray("oCItem\nitemInstance=string:A\n") << QByteArray() << 0 << false;
    // itemInstance=string without its colon stops the walk before any repair is made.
    QTest::newRow("a key without its colon ends the walk")
        << QByteArray("oCItem\nvobName=string:A\nitemInstance=string") << QByteArray() << 0 << false;
}

void ZenRepairTest::repairs()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, repaired);
    QFETCH(int, count);
    QFETCH(bool, complete);
    const ZenRepairResult r = repairInvisibleItems(text);
    // A row that gives no repaired text and a count of zero expects the input back byte for byte.
    QCOMPARE(r.Bytes, repaired.isEmpty() && count == 0 ? text : repaired);
    QCOMPARE(r.count(), count);
    QCOMPARE(r.Found.Complete, complete);
}

void ZenRepairTest::charactersCountByTheTextsForm()
{
    // An editor's document holds the file's bytes as UTF-8: "\xe4\xf6" (two bytes of the
    // file) are four bytes there and still two characters, so the item is invisible.
    const QByteArray file = item("ITMW_SWORD", "\xe4\xf6") + item("ITFO_APPLE", "ITMW_SWORD");
    // fromLatin1 maps each file byte to one character, so toUtf8 turns each byte above 127 into
    // two bytes.
    const QByteArray document = QString::fromLatin1(file).toUtf8();
    const ZenItemRepairs inDocument = findInvisibleItems(document, ZenTextForm::Utf8);
    QCOMPARE(inDocument.Repairs.size(), 1);
    const ZenItemRepair& r = inDocument.Repairs.at(0);
    // Start and Length mark the instance value to overwrite, four bytes here, while ValueStart and
    // ValueLength mark the vob name to copy in.
    QCOMPARE(document.mid(r.Start, r.Length), QByteArray("\xc3\xa4\xc3\xb6"));
    QCOMPARE(document.mid(r.ValueStart, r.ValueLength), QByteArray("ITMW_SWORD"));
    // Counted as bytes, the file's two-byte instance is invisible too.
    QCOMPARE(findInvisibleItems(file, ZenTextForm::Bytes).Repairs.size(), 1);

    // Three characters are visible in either form, however many bytes they take.
    const QByteArray three = QString::fromLatin1(item("ITMW_SWORD", "\xe4\xf6\xfc")).toUtf8();
    // The instance takes six UTF-8 bytes but is three characters long, so the item is not
    // invisible.
    QVERIFY(findInvisibleItems(three, ZenTextForm::Utf8).Repairs.isEmpty());
}

void ZenRepairTest::archiveModes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("mode");
    QTest::newRow("ASCII") << header("ASCII") << int(ZenArchiveMode::Ascii);
    QTest::newRow("ASCII, CR LF") << header("ASCII", "\r\n") << int(ZenArchiveMode::Ascii);
    QTest::newRow("BINARY") << header("BINARY") + bytesOf("\x00\x01\x02") << int(ZenArchiveMode::Binary);
    QTest::newRow("BIN_SAFE")
        << bytesOf("ZenGin Archive\nver 2\nzCArchiverBinSafe\nBIN_SAFE\nsaveGame 0\nEND\n\x02\x00\x00")
        << int(ZenArchiveMode::BinSafe);
    // The zCArchiverBinSafe archiver line alone is enough to give BinSafe.
    QTest::newRow("BinSafe archiver without its mode line")
        << QByteArray("ZenGin Archive\nver 2\nzCArchiverBinSafe\nsaveGame 0\nEND\n") << int(ZenArchiveMode::BinSafe);
    // A mode word after the header's END is not read.
    QTest::newRow("no mode line") << QByteArray("ZenGin Archive\nver 1\nEND\nASCII\n") << int(ZenArchiveMode::Unknown);
    // Without "ZenGin Archive" as the first line, the text is not an archive, even though it has
    // an ASCII line.
    QTest::newRow("not an archive") << QByteArray("// a script\nASCII\n") << int(ZenArchiveMode::NotAnArchive);
    QTest::newRow("empty") << QByteArray() << int(ZenArchiveMode::NotAnArchive);
    // The first line alone makes it an archive, but of unknown mode.
    QTest::newRow("only the first line") << QByteArray("ZenGin Archive") << int(ZenArchiveMode::Unknown);
    // BINARY sits after more than 5000 bytes, beyond where the mode is looked for.
    QTest::newRow("mode far beyond the header")
        << QByteArray("ZenGin Archive\n") + QByteArray(5000, 'x') + "\nBINARY\n" << int(ZenArchiveMode::Unknown);
}

void ZenRepairTest::archiveModes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, mode);
    QCOMPARE(int(zenArchiveMode(bytes)), mode);
}

void ZenRepairTest::compiledWorlds()
{
    // A MeshAndBsp chunk marks a compiled world, while a header followed only by items does not.
    QVERIFY(isCompiledZen(header("ASCII") + "\t[MeshAndBsp % 0 0]\n\x01\x02"));
    QVERIFY(!isCompiledZen(header("ASCII") + item("ITMW_SWORD", "IT")));
}

QTEST_MAIN(ZenRepairTest)
#include "tst_zen_repair.moc"
