/*
 * Checks how the editor converts a text's encoding: the table of encodings, conversion of bytes
 * into UTF-8 text, conversion of UTF-8 into another encoding, and what each conversion reports
 * about loss. Each case sets the system locale through SystemLocaleForTest, because the Ansi, Sys
 * and Console entries take their converter name from it. A conversion yields an
 * EncodingConversion, and the tests check its applied flag, text, bytes, viewCodePage and the two
 * lists unencodable and undecodable. lossless() is expected to agree with both lists being empty.
 * Away from UTF-8, the result's text written back through viewCodePage must give the converted
 * bytes again.
 */
#include "editor/encodings.h"
#include "editor/raw_bytes.h"

#include <QSet>
#include "support/system_locale.h"
#include "support/text_bytes.h"

#include <QTest>

using namespace vx;

class EncodingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tableHasEveryCodeOnceWithKnownCodecs();
    void towardsUtf8_data();
    void towardsUtf8();
    void awayFromUtf8_data();
    void awayFromUtf8();
    void awayFromUtf8ReportsWhatTheTargetCannotHold();
    void whatIsNoCharacterOfTheSourceIsReported_data();
    void whatIsNoCharacterOfTheSourceIsReported();
    void otherTargetsShowThroughTheAnsiPage();
    void unknownCodeOrDirectionChangesNothing();
    void textWithoutFileConvertsTheTextItself();
};

void EncodingsTest::tableHasEveryCodeOnceWithKnownCodecs()
{
    // The table is indexed by code, so each row's code must equal its position; otherwise a code
    // would pick the wrong row.
    const QList<EncodingInfo>& table = encodingTable();
    QCOMPARE(table.size(), EncodingCount);
    // Both items of every row go into one set. If the set ends at 2 * EncodingCount, no item text
    // repeats across rows or directions.
    QSet<QString> items;
    for (int i = 0; i < table.size(); ++i) {
        QCOMPARE(table.at(i).code, i);
        items.insert(QString::fromLatin1(table.at(i).itemFromUtf8));
        items.insert(QString::fromLatin1(table.at(i).itemToUtf8));
        // Converter names are resolved under four locales, because some entries follow the
        // system's locale. Every name must be a known code page under each of them.
        for (const char* locale : {"de_DE", "cs_CZ", "ru_RU", "ja_JP"}) {
            const SystemLocaleForTest system(locale);
            const QByteArray name = encodingConverterName(i);
            QVERIFY2(isKnownCodePage(name), name.constData());
        }
    }
    QCOMPARE(items.size(), 2 * EncodingCount);
    QCOMPARE(encodingConverterName(EncKoi8), QByteArray("KOI8-R"));
    // Ansi, Sys and Console are the system's.
    const SystemLocaleForTest russian("ru_RU.UTF-8");
    // Under a Russian locale the Ansi and Sys entries resolve to the same name and Console to a
    // different one, so the three entries are not interchangeable.
    QCOMPARE(encodingConverterName(EncAnsi), QByteArray("windows-1251"));
    QCOMPARE(encodingConverterName(EncSys), QByteArray("windows-1251"));
    QCOMPARE(encodingConverterName(EncConsole), QByteArray("ibm-866"));
}

void EncodingsTest::towardsUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("locale");  // of the system
    QTest::addColumn<QString>("text");

    // The row name and the expected text tell the case. The bytes are read in the chosen page, and
    // the text must match exactly.
    QTest::newRow("cp1250 E8 is č") << QByteArray("a\xE8") << int(EncCp1250) << "" << QStringLiteral("ač");
    // The three leading mark bytes are dropped. The next row, without them, must decode to the
    // same text, so a missing mark is not an error.
    QTest::newRow("bom stripped") << QByteArray("\xEF\xBB\xBFK\xC3\xA4se") << int(EncUtf8Bom) << ""
                                  << QStringLiteral("Käse");
    QTest::newRow("no bom unchanged") << QByteArray("K\xC3\xA4se") << int(EncUtf8Bom) << "" << QStringLiteral("Käse");
    // Line ends stay as they are, mixed or not, and nothing is added after the last line.
    const QString multi = QStringLiteral("Zeile eins\r\nčtyři\nтри\rend");
    // The second argument of utf16Bytes picks the byte order: true gives the little-endian row
    // here, false the big-endian row next.
    QTest::newRow("ucs2le multi-line") << utf16Bytes(multi, true) << int(EncUcs2LE) << "" << multi;
    QTest::newRow("ucs2be multi-line") << utf16Bytes(multi, false) << int(EncUcs2BE) << "" << multi;
    // A byte order mark at the start of UCS-2LE input is not kept in the text.
    QTest::newRow("ucs2le with mark") << QByteArray("\xFF\xFE", 2) + utf16Bytes(QStringLiteral("a\nb"), true)
                                      << int(EncUcs2LE) << "" << QStringLiteral("a\nb");
    QTest::newRow("koi8 is koi8-r") << QByteArray("\xF0\xD2\xC9\xD7\xC5\xD4") << int(EncKoi8) << ""
                                    << QStringLiteral("Привет");
    QTest::newRow("line ends kept") << QByteArray("a\nb\r\n\rc\n") << int(EncCp1252) << ""
                                    << QStringLiteral("a\nb\r\n\rc\n");
    // A zero byte neither ends the text nor is dropped. It becomes the character nulStandIn()
    // returns, and the following byte is still read.
    QTest::newRow("zero byte shown, not ending the text") << QByteArray("a\0b", 3) << int(EncCp1252) << ""
                                                          << QStringLiteral("a") + vx::nulStandIn() + QStringLiteral("b");
    // Empty input still counts as applied and gives an empty text.
    QTest::newRow("empty stays empty") << QByteArray() << int(EncCp1252) << "" << QString();
    // These two rows set a locale of their own, because Ansi and Console take their page from the
    // system. Every other row runs under de_DE.
    QTest::newRow("ansi is the system's") << QByteArray("\xE8") << int(EncAnsi) << "cs_CZ.UTF-8" << QStringLiteral("č");
    QTest::newRow("console is the system's") << QByteArray("\x8F") << int(EncConsole) << "ru_RU.UTF-8"
                                             << QStringLiteral("П");
    QTest::newRow("cp932") << QByteArray("\x82\xA0") << int(EncCp932) << "" << QStringLiteral("あ");
}

void EncodingsTest::towardsUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, code);
    QFETCH(QString, locale);
    QFETCH(QString, text);
    // An empty locale column means the German default.
    const SystemLocaleForTest system(locale.isEmpty() ? "de_DE.UTF-8" : qPrintable(locale));
    const EncodingConversion c = convertEncoding(bytes, code, EncDirToUtf8);
    QVERIFY(c.applied);
    // Towards UTF-8 the result is real text, not bytes meant to be shown through a byte view.
    QVERIFY(!c.byteView);
    QVERIFY(c.lossless());
    QCOMPARE(c.text, text);
}

void EncodingsTest::awayFromUtf8_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("bytes");

    // The mark is written before the UTF-8 bytes of the text.
    QTest::newRow("bom added") << QStringLiteral("Käse\n") << int(EncUtf8Bom)
                               << QByteArray("\xEF\xBB\xBFK\xC3\xA4se\n");
    // A text that already begins with U+FEFF gets one mark, not two.
    QTest::newRow("bom not doubled") << QStringLiteral("\uFEFFab") << int(EncUtf8Bom) << QByteArray("\xEF\xBB\xBF" "ab");
    QTest::newRow("cp1250, mixed line ends") << QStringLiteral("č\nž\r\nx\r") << int(EncCp1250)
                                             << QByteArray("\xE8\n\x9E\r\nx\r");
    QTest::newRow("koi8-r") << QStringLiteral("мир") << int(EncKoi8) << QByteArray("\xCD\xC9\xD2");
    // 'č' is U+010D, so in little-endian UCS-2 it becomes 0D 01, after 'a' and the newline, each
    // padded with a zero byte.
    QTest::newRow("ucs2le multi-line") << QStringLiteral("a\nč") << int(EncUcs2LE)
                                       << QByteArray("a\0\n\0\x0D\x01", 6);
    QTest::newRow("ucs2be") << QStringLiteral("a\r\n") << int(EncUcs2BE) << QByteArray("\0a\0\r\0\n", 6);
}

void EncodingsTest::awayFromUtf8()
{
    QFETCH(QString, source);
    QFETCH(int, code);
    QFETCH(QByteArray, bytes);
    const SystemLocaleForTest system("de_DE.UTF-8");
    // The source goes in as UTF-8 bytes, the form convertEncoding takes in this direction.
    const EncodingConversion c = convertEncoding(source.toUtf8(), code, EncDirFromUtf8);
    QVERIFY(c.applied);
    // Away from UTF-8 the result is meant to be shown through a byte view. Its text is the output
    // bytes as read in viewCodePage.
    QVERIFY(c.byteView);
    QVERIFY(c.lossless());
    QCOMPARE(c.bytes, bytes);
    // The editor's text gives the converted bytes back when written through its view.
    const RawByteView view = RawByteView::forCodePage(c.viewCodePage);
    QCOMPARE(view.toBytes(c.text).bytes, bytes);
}

void EncodingsTest::awayFromUtf8ReportsWhatTheTargetCannotHold()
{
    // 'Ž' exists in Windows-1252 but 'ť' does not. Only 'ť' is listed, and it is written as '?'.
    const EncodingConversion c = convertEncoding(QStringLiteral("Žluť ok").toUtf8(), EncCp1252, EncDirFromUtf8);
    QVERIFY(c.applied);
    QCOMPARE(c.unencodable, (QList<char32_t>{U'ť'}));
    QVERIFY(c.undecodable.isEmpty());
    // One unencodable character is enough to make the conversion lossy.
    QVERIFY(!c.lossless());
    QCOMPARE(c.bytes, QByteArray("\x8Elu? ok"));
    // A single-byte target shows its own letters.
    QCOMPARE(c.viewCodePage, QByteArray("windows-1252"));
    QCOMPARE(c.text, QStringLiteral("Žlu? ok"));
}

// Bytes read as UTF-8 that are no UTF-8 (a Windows-1252 file taken for UTF-8), and a cut
// UCS-2 unit, are listed as bytes; the stand-in they become is no character of the target's
// to report on its own.
void EncodingsTest::whatIsNoCharacterOfTheSourceIsReported_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QByteArray>("undecodable");
    QTest::addColumn<QList<char32_t>>("unencodable");
    // Windows-1252 bytes that are not valid UTF-8. The four non-ASCII bytes, in order, are what
    // undecodable should list.
    const QByteArray german("Gr\xFC\xDF Gott, \xC4rger \xFC\xE4\r\n");
    QTest::newRow("utf8 -> utf8bom") << german << int(EncUtf8Bom) << EncDirFromUtf8 << QByteArray("\xFC\xDF\xC4\xE4")
                                     << QList<char32_t>{};
    QTest::newRow("utf8 -> cp1251") << german << int(EncCp1251) << EncDirFromUtf8 << QByteArray("\xFC\xDF\xC4\xE4")
                                    << QList<char32_t>{};
    // An appended UTF-8 'é' decodes fine but has no place in Windows-1251, so both lists are
    // filled at once.
    QTest::newRow("utf8 -> cp1251, both") << german + QByteArray("\xC3\xA9") << int(EncCp1251) << EncDirFromUtf8
                                          << QByteArray("\xFC\xDF\xC4\xE4") << QList<char32_t>{U'é'};
    QTest::newRow("utf8bom -> utf8") << german << int(EncUtf8Bom) << EncDirToUtf8 << QByteArray("\xFC\xDF\xC4\xE4")
                                     << QList<char32_t>{};
    // Three bytes in UCS-2LE make one whole unit and a lone 'b'. The lone byte is reported as
    // undecodable.
    QTest::newRow("cut ucs-2 unit") << QByteArray("a\0b", 3) << int(EncUcs2LE) << EncDirToUtf8 << QByteArray("b")
                                    << QList<char32_t>{};
    // Valid UTF-8 reports nothing and is therefore lossless.
    QTest::newRow("valid utf-8: nothing") << QByteArray("Gr\xC3\xBC\xC3\x9F") << int(EncUtf8Bom) << EncDirFromUtf8
                                          << QByteArray() << QList<char32_t>{};
}

void EncodingsTest::whatIsNoCharacterOfTheSourceIsReported()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, code);
    QFETCH(int, direction);
    QFETCH(QByteArray, undecodable);
    QFETCH(QList<char32_t>, unencodable);
    // The direction column is passed through unchecked, so both directions go through the same
    // reporting.
    const EncodingConversion c = convertEncoding(bytes, code, direction);
    QVERIFY(c.applied);
    QCOMPARE(c.undecodable, undecodable);
    QCOMPARE(c.unencodable, unencodable);
    // lossless() must agree with the two lists, whichever direction is used.
    QCOMPARE(c.lossless(), undecodable.isEmpty() && unencodable.isEmpty());
    // Only for a lossless conversion to UTF-8 with a mark is the output required to be the mark
    // followed by the unchanged input.
    if (c.lossless() && code == EncUtf8Bom && direction == EncDirFromUtf8)
        QCOMPARE(c.bytes, QByteArray("\xEF\xBB\xBF") + bytes);  // every byte kept
}

void EncodingsTest::otherTargetsShowThroughTheAnsiPage()
{
    // For these pairs of target and locale, viewCodePage must be the ANSI page of the locale
    // rather than the target's own page.
    for (const auto& [code, locale] : QList<QPair<int, const char*>>{
             {EncUtf8Bom, "de_DE.UTF-8"}, {EncCp936, "ru_RU.UTF-8"}, {EncCp949, "cs_CZ.UTF-8"}}) {
        const SystemLocaleForTest system(locale);
        const EncodingConversion c = convertEncoding(QStringLiteral("Käse 中").toUtf8(), code, EncDirFromUtf8);
        QCOMPARE(c.viewCodePage, codePagesOfLocale(QString::fromLatin1(locale)).ansi);
        // A normal save in that page writes the converted bytes unchanged.
        const EncodedText saved = encodeText(c.text, c.viewCodePage);
        QVERIFY(saved.lossless());
        QCOMPARE(saved.bytes, c.bytes);
    }
}

void EncodingsTest::unknownCodeOrDirectionChangesNothing()
{
    // Each pair must leave the conversion unapplied with empty text. The last two pairs keep code
    // 3, so only the direction is at fault.
    for (const auto& [code, dir] : QList<QPair<int, int>>{{-1, 0}, {27, 1}, {3, 2}, {3, -1}}) {
        const EncodingConversion c = convertEncoding("abc", code, dir);
        QVERIFY(!c.applied);
        QVERIFY(c.text.isEmpty());
    }
}

void EncodingsTest::textWithoutFileConvertsTheTextItself()
{
    // Away from UTF-8 the letters survive (they are not squeezed through the ANSI page first).
    const SystemLocaleForTest system("de_DE.UTF-8");
    // convertEncodingOfText takes the editor's text itself, not bytes read from a file.
    EncodingConversion c = convertEncodingOfText(QStringLiteral("čau"), EncCp1250, EncDirFromUtf8);
    QCOMPARE(c.bytes, QByteArray("\xE8" "au"));
    // Towards UTF-8 the text's bytes as saved are read in the chosen page: text that was read
    // as CP1252 but was CP1251 comes out right.
    c = convertEncodingOfText(QStringLiteral("Ïðèâåò"), EncCp1251, EncDirToUtf8);
    // Expected: the six letters, taken as Windows-1252 bytes and read again as Windows-1251, give
    // the Cyrillic word.
    QCOMPARE(c.text, QStringLiteral("Привет"));
}

QTEST_GUILESS_MAIN(EncodingsTest)
#include "tst_encodings.moc"
