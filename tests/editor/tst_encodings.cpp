#include "editor/encodings.h"
#include "editor/raw_bytes.h"

#include <QSet>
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
    void otherTargetsShowThroughTheAnsiPage();
    void unknownCodeOrDirectionChangesNothing();
    void textWithoutFileConvertsTheTextItself();
};

void EncodingsTest::tableHasEveryCodeOnceWithKnownCodecs()
{
    const QList<EncodingInfo>& table = encodingTable();
    QCOMPARE(table.size(), EncodingCount);
    QSet<QString> items;
    for (int i = 0; i < table.size(); ++i) {
        QCOMPARE(table.at(i).code, i);
        items.insert(QString::fromLatin1(table.at(i).itemFromUtf8));
        items.insert(QString::fromLatin1(table.at(i).itemToUtf8));
        for (int language = 0; language < 7; ++language) {
            const QByteArray name = encodingConverterName(i, language);
            QVERIFY2(isKnownCodePage(name), name.constData());
        }
    }
    QCOMPARE(items.size(), 2 * EncodingCount);
    QCOMPARE(encodingConverterName(EncKoi8, 0), QByteArray("KOI8-R"));
    QCOMPARE(encodingConverterName(EncAnsi, 2), legacyAnsiCodePage(2));
    QCOMPARE(encodingConverterName(EncSys, 4), legacyAnsiCodePage(4));
    QCOMPARE(encodingConverterName(EncConsole, 4), legacyConsoleCodePage(4));
}

void EncodingsTest::towardsUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("text");

    QTest::newRow("cp1250 E8 is č") << QByteArray("a\xE8") << int(EncCp1250) << 0 << QStringLiteral("ač\r\n");
    QTest::newRow("bom stripped") << QByteArray("\xEF\xBB\xBFK\xC3\xA4se") << int(EncUtf8Bom) << 0
                                  << QStringLiteral("Käse\r\n");
    QTest::newRow("no bom unchanged") << QByteArray("K\xC3\xA4se") << int(EncUtf8Bom) << 0
                                      << QStringLiteral("Käse\r\n");
    const QString multi = QStringLiteral("Zeile eins\r\nčtyři\nтри\rend");
    const QString multiOut = QStringLiteral("Zeile eins\r\nčtyři\r\nтри\r\nend\r\n");
    QTest::newRow("ucs2le multi-line") << utf16Bytes(multi, true) << int(EncUcs2LE) << 0 << multiOut;
    QTest::newRow("ucs2be multi-line") << utf16Bytes(multi, false) << int(EncUcs2BE) << 0 << multiOut;
    QTest::newRow("ucs2le with mark") << QByteArray("\xFF\xFE", 2) + utf16Bytes(QStringLiteral("a\nb"), true)
                                      << int(EncUcs2LE) << 0 << QStringLiteral("a\r\nb\r\n");
    QTest::newRow("koi8 is koi8-r") << QByteArray("\xF0\xD2\xC9\xD7\xC5\xD4") << int(EncKoi8) << 0
                                    << QStringLiteral("Привет\r\n");
    QTest::newRow("lf lines end with cr lf") << QByteArray("a\nb\n\nc") << int(EncCp1252) << 0
                                             << QStringLiteral("a\r\nb\r\n\r\nc\r\n");
    QTest::newRow("zero byte shown, not ending the text") << QByteArray("a\0b", 3) << int(EncCp1252) << 0
                                                          << QStringLiteral("a") + vx::nulStandIn() + QStringLiteral("b\r\n");
    QTest::newRow("empty stays empty") << QByteArray() << int(EncCp1252) << 0 << QString();
    QTest::newRow("ansi follows czech") << QByteArray("\xE8") << int(EncAnsi) << 2 << QStringLiteral("č\r\n");
    QTest::newRow("console follows russian") << QByteArray("\x8F") << int(EncConsole) << 4
                                             << QStringLiteral("П\r\n");
    QTest::newRow("cp932") << QByteArray("\x82\xA0") << int(EncCp932) << 0 << QStringLiteral("あ\r\n");
}

void EncodingsTest::towardsUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, code);
    QFETCH(int, language);
    QFETCH(QString, text);
    const EncodingConversion c = convertEncoding(bytes, code, EncDirToUtf8, language);
    QVERIFY(c.applied);
    QVERIFY(!c.byteView);
    QCOMPARE(c.text, text);
}

void EncodingsTest::awayFromUtf8_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("bom added") << QStringLiteral("Käse") << int(EncUtf8Bom)
                               << QByteArray("\xEF\xBB\xBFK\xC3\xA4se\r\n");
    QTest::newRow("bom not doubled") << QStringLiteral("\uFEFFab") << int(EncUtf8Bom)
                                     << QByteArray("\xEF\xBB\xBF" "ab\r\n");
    QTest::newRow("cp1250") << QStringLiteral("č\nž") << int(EncCp1250) << QByteArray("\xE8\r\n\x9E\r\n");
    QTest::newRow("koi8-r") << QStringLiteral("мир") << int(EncKoi8) << QByteArray("\xCD\xC9\xD2\r\n");
    QTest::newRow("ucs2le multi-line") << QStringLiteral("a\nč") << int(EncUcs2LE)
                                       << QByteArray("a\0\r\0\n\0\x0D\x01\r\0\n\0", 12);
    QTest::newRow("ucs2be") << QStringLiteral("a") << int(EncUcs2BE) << QByteArray("\0a\0\r\0\n", 6);
}

void EncodingsTest::awayFromUtf8()
{
    QFETCH(QString, source);
    QFETCH(int, code);
    QFETCH(QByteArray, bytes);
    const EncodingConversion c = convertEncoding(source.toUtf8(), code, EncDirFromUtf8, 0);
    QVERIFY(c.applied);
    QVERIFY(c.byteView);
    QVERIFY(c.unencodable.isEmpty());
    QCOMPARE(c.bytes, bytes);
    // The editor's text gives the converted bytes back when written through its view.
    const RawByteView view = RawByteView::forCodePage(c.viewCodePage);
    QCOMPARE(view.toBytes(c.text).bytes, bytes);
}

void EncodingsTest::awayFromUtf8ReportsWhatTheTargetCannotHold()
{
    const EncodingConversion c = convertEncoding(QStringLiteral("Žluť ok").toUtf8(), EncCp1252, EncDirFromUtf8, 0);
    QVERIFY(c.applied);
    QCOMPARE(c.unencodable, (QList<char32_t>{U'ť'}));
    QCOMPARE(c.bytes, QByteArray("\x8Elu? ok\r\n"));
    // A single-byte target shows its own letters.
    QCOMPARE(c.viewCodePage, QByteArray("windows-1252"));
    QCOMPARE(c.text, QStringLiteral("Žlu? ok\r\n"));
}

void EncodingsTest::otherTargetsShowThroughTheAnsiPage()
{
    for (const auto& [code, language] : QList<QPair<int, int>>{{EncUtf8Bom, 0}, {EncCp936, 4}, {EncCp949, 2}}) {
        const EncodingConversion c = convertEncoding(QStringLiteral("Käse 中").toUtf8(), code, EncDirFromUtf8, language);
        QCOMPARE(c.viewCodePage, legacyAnsiCodePage(language));
        // A normal save in that page writes the converted bytes unchanged.
        const EncodedText saved = encodeText(c.text, legacyAnsiCodePage(language));
        QVERIFY(saved.lossless());
        QCOMPARE(saved.bytes, c.bytes);
    }
}

void EncodingsTest::unknownCodeOrDirectionChangesNothing()
{
    for (const auto& [code, dir] : QList<QPair<int, int>>{{-1, 0}, {27, 1}, {3, 2}, {3, -1}}) {
        const EncodingConversion c = convertEncoding("abc", code, dir, 0);
        QVERIFY(!c.applied);
        QVERIFY(c.text.isEmpty());
    }
}

void EncodingsTest::textWithoutFileConvertsTheTextItself()
{
    // Away from UTF-8 the letters survive (they are not squeezed through the ANSI page first).
    EncodingConversion c = convertEncodingOfText(QStringLiteral("čau"), EncCp1250, EncDirFromUtf8, 0);
    QCOMPARE(c.bytes, QByteArray("\xE8" "au\r\n"));
    // Towards UTF-8 the text's bytes as saved are read in the chosen page: text that was read
    // as CP1252 but was CP1251 comes out right.
    c = convertEncodingOfText(QStringLiteral("Ïðèâåò"), EncCp1251, EncDirToUtf8, 0);
    QCOMPARE(c.text, QStringLiteral("Привет\r\n"));
}

QTEST_GUILESS_MAIN(EncodingsTest)
#include "tst_encodings.moc"
