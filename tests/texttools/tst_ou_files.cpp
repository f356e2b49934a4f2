/*
 * Checks the writer and reader of the archive of spoken units, in its binary and text forms,
 * against expected files that must match byte for byte. Units always pass through encodeOuUnits
 * first. Its encoded bytes and issues then feed buildOuBin or buildOuCsl, and readOuBin reads the
 * binary result back in both fixed and tolerant mode. Each expected binary file is assembled as
 * the header text, two 32-bit words, the 32-bit offset of the key table, the object records and,
 * at the end, the 114-byte key table. The helpers supply a fixed stamp, units that share one file
 * and line, and bytes written as hex.
 */
#include "texttools/ou_data.h"
#include "texttools/ou_files.h"

#include <QTest>

using namespace vx;

namespace {

// Spaces only group the bytes for reading and are removed before decoding, so "0400 0500" yields
// four bytes.
QByteArray hex(const char* h)
{
    return QByteArray::fromHex(QByteArray(h).replace(' ', ""));
}

// A fixed stamp keeps the date and user lines equal to those in binHeader, so whole files can be
// compared.
OuFileStamp stamp()
{
    OuFileStamp s;
    s.DateTime = QStringLiteral("22.08.2014 12:00:00");
    s.Bits = 64;
    s.Version = TVersion{4, 9, 0};
    s.VersionName = QStringLiteral("Brimhollowed");
    return s;
}

// Header text with LF line ends, as buildOuBin writes it for stamp(). Its length hl is the base of
// every offset computed below.
const QByteArray binHeader = "ZenGin Archive\nver 1\nzCArchiverBinSafe\nBIN_SAFE\nsaveGame 0\n"
                             "date 22.08.2014 12:00:00\nuser Vyxtrelda 64bit, v4.9 Brimhollowed\nEND\n";

// Expected key table, written as hex runs followed by key names. keyHashesAndTable checks that
// ouKeyTable returns exactly these bytes.
const QByteArray keyTable = hex("07000000") + hex("0400 0500 0d000000") + "text" + hex("0b00 0200 27000000") +
                            "numOfBlocks" + hex("0400 0600 29000000") + "name" + hex("0900 0300 32000000") +
                            "subBlock0" + hex("0900 0100 44000000") + "blockName" + hex("0700 0400 4a000000") +
                            "subType" + hex("0a00 0000 5d000000") + "NumOfItems";

TOUData units(const QList<std::pair<QString, QString>>& list)
{
    TOUData d;
    for (const auto& [name, text] : list) {
        TOUDataItem u;
        u.Name = name;
        u.NameUp = ouNameKey(name);
        u.Text = text;
        u.FileName = QStringLiteral("/g/DIA.d");
        u.Line = 7;
        d.Data.append(u);
    }
    return d;
}

// Writes v as four little-endian bytes, so 0x12345678 becomes 78 56 34 12.
QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

}  // namespace

class OuFilesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keyHashesAndTable();
    void emptyBinIsGolden();
    void oneUnitBinIsGolden();
    void tenthUnitHasObjectNumbers28To30();
    void roundTripThroughBothReaders();
    void readerToleratesCrLfHeadersAndStopsAtTheEnd();
    void longAndUnencodableStringsAreReported();
    void cslIsGolden();
    void stampFollowsTheLocale();
};

void OuFilesTest::keyHashesAndTable()
{
    const struct {
        const char* key;
        quint32 hash;
    } cases[] = {{"text", 13},      {"numOfBlocks", 39}, {"name", 41},       {"subBlock0", 50},
                 {"blockName", 68}, {"subType", 74},     {"NumOfItems", 93}};
    for (const auto& c : cases)
        QCOMPARE(ouKeyHash(c.key), c.hash);
    // The table's length is fixed, which lets the other tests find the key table as the last 114
    // bytes of a file.
    QCOMPARE(ouKeyTable().size(), 114);
    QCOMPARE(ouKeyTable(), keyTable);
}

void OuFilesTest::emptyBinIsGolden()
{
    const QByteArray file = buildOuBin(encodeOuUnits(TOUData{}, "windows-1252"), stamp(), "windows-1252");
    const qsizetype hl = binHeader.size();
    // After the header come the words 2 and 1, then the key table offset hl + 45. The 45 bytes are
    // 12 for the words and offset, 18 for the library tag, 10 for its fields and 5 for the closing
    // "[]". Each string is led by 01 and a 16-bit little-endian length, such as 0f00 for the 15
    // characters of "[% zCCSLib 0 0]".
    const QByteArray expected = binHeader + hex("02000000 01000000") + le32(quint32(hl + 45)) + hex("01 0f00") +
                                "[% zCCSLib 0 0]" + hex("12 00000000 02 00000000") + hex("01 0200") + "[]" +
                                keyTable;
    // 159 is the 45 bytes before the key table plus the table's 114.
    QCOMPARE(file.size(), hl + 159);
    QCOMPARE(file, expected);
}

void OuFilesTest::oneUnitBinIsGolden()
{
    const QByteArray file = buildOuBin(encodeOuUnits(units({{"X_01", "Hello!"}}), "windows-1252"), stamp(),
                                       "windows-1252");
    // One unit adds three objects, a block, an atomic block and a message, numbered 1 to 3 after
    // the library's 0. Its speech file name is the unit name plus ".WAV".
    const QByteArray block = hex("01 1100") + "[% zCCSBlock 0 1]" + hex("12 01000000 01 0400") + "X_01" +
                             hex("12 02000000 02 01000000 12 03000000 03 00000000 01 1700") +
                             "[% zCCSAtomicBlock 0 2]" + hex("01 3500") +
                             "[% oCMsgConversation:oCNpcMessage:zCEventMessage 0 3]" +
                             hex("12 04000000 11 00000000 12 05000000 01 0600") + "Hello!" +
                             hex("12 06000000 01 0800") + "X_01.WAV" + hex("01 0200") + "[]" + hex("01 0200") + "[]" +
                             hex("01 0200") + "[]";
    QCOMPARE(block.size(), 189);
    const qsizetype hl = binHeader.size();
    // The second word rises from 1 to 4 objects, the library's item count becomes 1, and the key
    // table moves back by the 189 block bytes.
    const QByteArray expected = binHeader + hex("02000000 04000000") + le32(quint32(hl + 45 + 189)) +
                                hex("01 0f00") + "[% zCCSLib 0 0]" + hex("12 00000000 02 01000000") + block +
                                hex("01 0200") + "[]" + keyTable;
    QCOMPARE(file, expected);
}

void OuFilesTest::tenthUnitHasObjectNumbers28To30()
{
    QList<std::pair<QString, QString>> list;
    for (int i = 0; i < 10; ++i)
        list.append({QStringLiteral("U_%1").arg(i), QStringLiteral("t")});
    // Objects are numbered from 0 for the library, three per unit, so the unit with index 9 gets
    // 3*9+1 = 28 through 30.
    const QByteArray file = buildOuBin(encodeOuUnits(units(list), "windows-1252"), stamp(), "windows-1252");
    QVERIFY(file.contains("[% zCCSBlock 0 28]" "\x12"));
    QVERIFY(file.contains("[% zCCSAtomicBlock 0 29]"));
    QVERIFY(file.contains("zCEventMessage 0 30]"));
    // The object count word at hl + 4 is 1 + 3*10 = 31.
    QCOMPARE(file.mid(binHeader.size() + 4, 4), le32(31));
    // The offset is assembled little-endian from the three low bytes of the word at hl + 8. For a
    // file of this size the top byte does not matter.
    const quint32 offset = quint32(quint8(file[binHeader.size() + 8])) | quint32(quint8(file[binHeader.size() + 9])) << 8 |
                           quint32(quint8(file[binHeader.size() + 10])) << 16;
    QCOMPARE(qsizetype(offset), file.size() - 114);
}

void OuFilesTest::roundTripThroughBothReaders()
{
    QList<std::pair<QString, QString>> list;
    for (int i = 0; i < 10; ++i)
        list.append({QStringLiteral("DIA_Zofie_%1_16_%2").arg(i).arg(i, 2, 10, QLatin1Char('0')),
                     QString::fromUtf8(" Příliš žluťoučký kůň úpěl ďábelské ódy [%1]. ").arg(i)});
    list.append({QStringLiteral("EMPTY_TEXT"), QString()});
    list.append({QStringLiteral("LONG"), QString(40000, u'x')});  // lengths above 32,767 read unsigned
    const TOUData data = units(list);
    const OuEncodedUnits encoded = encodeOuUnits(data, "windows-1250");
    QVERIFY(encoded.Issues.isEmpty());
    const QByteArray file = buildOuBin(encoded, stamp(), "windows-1250");
    QVERIFY(file.contains(QByteArray("P\xf8\xedli\x9a")));  // the text in Windows-1250

    QStringList names, texts;
    for (const auto& [n, t] : list) {
        names << n;
        texts << t;
    }
    // Both reader modes must return the same contents from the same file.
    for (bool tolerant : {false, true}) {
        const OuBinContents c = readOuBin(file, tolerant, "windows-1250");
        QVERIFY2(c.ok(), tolerant ? "tolerant" : "fixed");
        QCOMPARE(c.Names, names);
        QCOMPARE(c.Texts, texts);
        // 12 blocks are the ten Czech units plus the empty and the long one, and the object count
        // is 1 + 3*12 = 37.
        QCOMPARE(c.Blocks, 12u);
        QCOMPARE(c.Objects, 37u);
        QCOMPARE(qsizetype(c.KeyTableOffset), file.size() - 114);
        QCOMPARE(c.At, QStringLiteral("22.08.2014 12:00:00"));
        QCOMPARE(c.CreatedBy, QStringLiteral("Vyxtrelda 64bit, v4.9 Brimhollowed"));
        QVERIFY(!c.HeaderCrLf);
        QCOMPARE(c.HeaderText.split(u'\n').size(), 8);
    }
}

void OuFilesTest::readerToleratesCrLfHeadersAndStopsAtTheEnd()
{
    const QByteArray lf = buildOuBin(encodeOuUnits(units({{"A_1", "one"}, {"B_2", "two"}}), "windows-1252"), stamp(),
                                     "windows-1252");
    QByteArray crlf = lf;
    // Only the header gets CR LF line ends. The binary part follows unchanged, so the reader must
    // find it after the longer header.
    crlf.replace(0, binHeader.size(), QByteArray(binHeader).replace("\n", "\r\n"));
    for (bool tolerant : {false, true}) {
        const OuBinContents c = readOuBin(crlf, tolerant, "windows-1252");
        QVERIFY(c.ok());
        QVERIFY(c.HeaderCrLf);
        QCOMPARE(c.Names, (QStringList{"A_1", "B_2"}));
        QCOMPARE(c.Texts, (QStringList{"one", "two"}));
        QCOMPARE(c.At, QStringLiteral("22.08.2014 12:00:00"));

        // Cut inside the second block: the first stays, the end is reported.
        const OuBinContents cut = readOuBin(lf.left(lf.size() - 119 - 60), tolerant, "windows-1252");
        QCOMPARE(cut.Error, OuBinError::Truncated);
        QCOMPARE(cut.Names, (QStringList{"A_1", "B_2"}));
        QCOMPARE(cut.Texts, QStringList{"one"});

        // Forty bytes stop before the END line, so the header never ends. The complete header with
        // nothing after it counts as truncated instead.
        const OuBinContents header = readOuBin(binHeader.left(40), tolerant, "windows-1252");
        QCOMPARE(header.Error, OuBinError::NoHeaderEnd);
        QCOMPARE(readOuBin(binHeader, tolerant, "windows-1252").Error, OuBinError::Truncated);
        QCOMPARE(readOuBin(QByteArray(), tolerant, "windows-1252").Error, OuBinError::NoHeaderEnd);
    }
    // A block count far beyond the data ends at the end of the file.
    QByteArray lying = lf;
    // Past the header come 12 bytes of words and offset, 18 of the library tag with its lead
    // bytes, and 6 more. The 4 bytes at that point hold the library's item count, 2 in this file.
    const qsizetype countAt = binHeader.size() + 12 + 18 + 6;
    lying.replace(countAt, 4, hex("ffffffff"));
    for (bool tolerant : {false, true}) {
        const OuBinContents c = readOuBin(lying, tolerant, "windows-1252");
        QCOMPARE(c.Error, OuBinError::Truncated);
        QCOMPARE(c.Names.mid(0, 2), (QStringList{"A_1", "B_2"}));
    }
}

void OuFilesTest::longAndUnencodableStringsAreReported()
{
    // "ř" is not in Windows-1252; 70,000 bytes do not fit a 16-bit length.
    const TOUData data = units({{"OK_1", "plain"}, {QString::fromUtf8("ŘEKA_1"), QString::fromUtf8("řeka ř €")},
                                {"LONG_1", QString(70000, u'y')}});
    const OuEncodedUnits e = encodeOuUnits(data, "windows-1252");
    // Only two issues are reported. "€" is in Windows-1252 as 0x80, so it is neither reported nor
    // replaced.
    QCOMPARE(e.Issues.size(), 2);
    QCOMPARE(e.Issues.at(0).What, OuUnitIssue::Kind::Unencodable);
    QCOMPARE(e.Issues.at(0).Unit, 1);
    // Each missing character is listed once, in order of first appearance across name and text: Ř
    // from the name, then ř, although the text holds it twice.
    QCOMPARE(e.Issues.at(0).Characters, (QList<char32_t>{U'Ř', U'ř'}));
    QCOMPARE(e.Issues.at(1).What, OuUnitIssue::Kind::Cut);
    QCOMPARE(e.Issues.at(1).Unit, 2);
    QCOMPARE(e.Issues.at(1).Bytes, 70000);
    QCOMPARE(e.Units.at(1).Text, QByteArray("?eka ? \x80"));
    // The text is cut to OuBinMaxString, while Bytes keeps the original 70,000.
    QCOMPARE(e.Units.at(2).Text.size(), OuBinMaxString);

    const OuBinContents c = readOuBin(buildOuBin(e, stamp(), "windows-1252"), false, "windows-1252");
    QVERIFY(c.ok());
    QCOMPARE(c.Names.at(1), QStringLiteral("?EKA_1"));
    QCOMPARE(c.Texts.at(2).size(), OuBinMaxString);

    // The name's speech file NAME.WAV must fit the same limit: a name 4 bytes short of it is
    // already too long.
    for (const auto& [length, cut] : {std::pair{65531, false}, std::pair{65532, true}, std::pair{65533, true}}) {
        const OuEncodedUnits n = encodeOuUnits(units({{QString(length, u'N'), "text"}}), "windows-1252");
        QCOMPARE(n.Units.at(0).Name.size(), qsizetype(OuBinMaxString - 4));
        QCOMPARE(n.Issues.size(), qsizetype(cut ? 1 : 0));
        if (cut) {
            QCOMPARE(n.Issues.at(0).What, OuUnitIssue::Kind::Cut);
            QCOMPARE(n.Issues.at(0).Bytes, length);
        }
    }

    // A cut never splits a character of a multi-byte code page.
    const OuEncodedUnits wide = encodeOuUnits(units({{"W", QString(40000, QChar(0x65E5))}}), "Shift_JIS");
    // 40,000 two-byte characters make 80,000 bytes. The cut falls at 65,534 rather than 65,535, so
    // the last character stays whole.
    QCOMPARE(wide.Units.at(0).Text.size(), 65534);
}

void OuFilesTest::cslIsGolden()
{
    // The text form has a CR LF header naming zCArchiverGeneric and ASCII, followed by an objects
    // line and a second END.
    const QByteArray head = "ZenGin Archive\r\nver 1\r\nzCArchiverGeneric\r\nASCII\r\nsaveGame 0\r\n"
                            "date 22.08.2014 12:00:00\r\nuser Vyxtrelda 64bit, v4.9 Brimhollowed\r\nEND\r\n";
    // With no units there is only the library object, so objects is 1 and NumOfItems is 0.
    QCOMPARE(buildOuCsl(encodeOuUnits(TOUData{}, "windows-1252"), stamp(), "windows-1252"),
             head + "objects 1\r\nEND\r\n\r\n[% zCCSLib 0 0]\r\n\tNumOfItems=int:0\r\n[]\r\n");

    const TOUData three = units({{"A_1", " Hi"}, {"B_2", QString::fromUtf8(" Grüß dich")}, {"C_3", ""}});
    QByteArray expected = head + "objects 10\r\nEND\r\n\r\n[% zCCSLib 0 0]\r\n\tNumOfItems=int:3\r\n";
    const char* const texts[] = {" Hi", " Gr\xfc\xdf dich", ""};
    const char* const names[] = {"A_1", "B_2", "C_3"};
    // Unit i takes objects 3i+1 to 3i+3, so three units give 10 objects. "ü" and "ß" come out as
    // the single bytes 0xFC and 0xDF, and an empty text still writes "text=string:" with nothing
    // after it.
    for (int i = 0; i < 3; ++i) {
        expected += "[% zCCSBlock 0 " + QByteArray::number(3 * i + 1) + "]\r\nblockName=string:" + names[i] +
                    "\r\nnumOfBlocks=int:1\r\nsubBlock0=float:0\r\n[% zCCSAtomicBlock 0 " +
                    QByteArray::number(3 * i + 2) + "]\r\n[% oCMsgConversation:oCNpcMessage:zCEventMessage 0 " +
                    QByteArray::number(3 * i + 3) + "]\r\nsubType=enum:0\r\ntext=string:" + texts[i] +
                    "\r\nname=string:" + names[i] + ".WAV\r\n[]\r\n[]\r\n[]\r\n";
    }
    expected += "[]\r\n";
    QCOMPARE(buildOuCsl(encodeOuUnits(three, "windows-1252"), stamp(), "windows-1252"), expected);
}

void OuFilesTest::stampFollowsTheLocale()
{
    const QDateTime when(QDate(2014, 8, 22), QTime(9, 5, 7));
    const OuFileStamp s = makeOuStamp(when, 64, TVersion{4, 9, 0}, QStringLiteral("Name"), QLocale(QLocale::German));
    // The German short date has a two-digit year, and the time is padded with zeros.
    QCOMPARE(ouDateLine(s), QStringLiteral("date 22.08.14 09:05:07"));
    QCOMPARE(ouUserLine(s), QStringLiteral("user Vyxtrelda 64bit, v4.9 Name"));
    // The date line must not carry a time zone name.
    QVERIFY(!makeOuStamp(when, 64, {}, {}, QLocale(QLocale::English)).DateTime.contains(u"UTC"));
}

QTEST_GUILESS_MAIN(OuFilesTest)
#include "tst_ou_files.moc"
