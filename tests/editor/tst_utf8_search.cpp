/*
 * Tests findInUtf8 and Utf8Text. The expected result comes from decoding the bytes once with
 * Utf8Text, running TextSearch::find on the decoded text with the start and selection turned into
 * text units by toText, and turning the match back into bytes with toBytes. findInUtf8 over the
 * raw bytes must then give that same byte range for every window size, option set and start.
 * positionsTurnBetweenBytesAndUnits checks the byte-to-unit mapping itself, including a stray byte
 * and a position inside a character.
 */
#include "editor/utf8_search.h"

#include <QTest>

using namespace vx;

// A search over UTF-8 bytes a window at a time finds exactly what the same search finds in
// the whole text, wherever the windows are cut.
class Utf8SearchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowsFindWhatTheWholeTextFinds_data();
    void windowsFindWhatTheWholeTextFinds();
    void positionsTurnBetweenBytesAndUnits();
};

void Utf8SearchTest::windowsFindWhatTheWholeTextFinds_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("pattern");

    // The sample is repeated six times so its matches sit at many different offsets relative to
    // the window cuts.
    const QByteArray script = "func void B_Gr\xC3\xBC\xC3\x9F" "e () { Print(\"STRASSE stra\xC3\x9F" "e\"); };\r\n"
                              "var int hero; // hero heroes \xF0\x9F\x98\x80 Hero\r\n"
                              "instance PC_Hero (C_NPC) { name = \"\xD0\x94\xD0\x9E\xD0\x9C\"; };\r\n";
    QByteArray text;
    for (int i = 0; i < 6; ++i)
        text += script;
    QTest::newRow("word in many places") << text << QStringLiteral("hero");
    QTest::newRow("folds to two letters") << text << QStringLiteral("stra\u00DFe");
    QTest::newRow("cyrillic") << text << QStringLiteral("\u0434\u043E\u043C");
    QTest::newRow("beyond the basic plane") << text << QStringLiteral("\U0001F600 Hero");
    QTest::newRow("not there") << text << QStringLiteral("orc");
    // Holds bytes that are not valid UTF-8, including a lead byte with no continuation; both
    // "hero" must be found just as in the decoded text.
    QTest::newRow("bytes that are not utf-8") << QByteArray("ab\xFF\xFE hero \xC3 hero\x80x") << QStringLiteral("hero");
}

void Utf8SearchTest::windowsFindWhatTheWholeTextFinds()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, pattern);
    const Utf8Text whole(text);
    const PlainTextTarget target(whole.text());
    // Starts include both ends of the text and a point three bytes before the end.
    const QList<qsizetype> starts{0, 1, 17, text.size() / 2, text.size() - 3, text.size()};
    // 32 values of bits cover every combination of the five option flags.
    for (int bits = 0; bits < 32; ++bits) {
        TextSearchOptions o;
        o.MatchCase = bits & 1;
        o.WholeWord = bits & 2;
        o.Backwards = bits & 4;
        o.EntireScope = bits & 8;
        o.SelectedOnly = bits & 16;
        const TextSearch search(pattern, o);
        for (qsizetype start : starts) {
            // The selection runs from 40 bytes before the start to 90 after, clipped to the text.
            const qsizetype selStart = std::max<qsizetype>(0, start - 40);
            const qsizetype selEnd = std::min<qsizetype>(text.size(), start + 90);
            TextMatch expected = search.find(target, whole.toText(start), whole.toText(selStart), whole.toText(selEnd));
            if (expected.found())
                expected = {whole.toBytes(expected.start), whole.toBytes(expected.end)};
            // A window of 1 byte cuts every multi-byte sequence; 1000 holds most of the text at
            // once.
            for (qsizetype window : {qsizetype(1), qsizetype(2), qsizetype(5), qsizetype(33), qsizetype(1000)}) {
                const TextMatch got = findInUtf8(search, text, start, selStart, selEnd, window);
                if (got != expected)
                    QFAIL(qPrintable(QStringLiteral("options %1, start %2, window %3: %4..%5 instead of %6..%7")
                                         .arg(bits)
                                         .arg(start)
                                         .arg(window)
                                         .arg(got.start)
                                         .arg(got.end)
                                         .arg(expected.start)
                                         .arg(expected.end)));
            }
        }
    }
}

void Utf8SearchTest::positionsTurnBetweenBytesAndUnits()
{
    // a, ü (2 bytes), 😀 (4 bytes, 2 units), a stray byte (1 unit), b
    const QByteArray bytes("a\xC3\xBC\xF0\x9F\x98\x80\xFF" "b");
    const Utf8Text t(bytes);
    QCOMPARE(t.text(), QStringLiteral("a\u00FC\U0001F600\uFFFDb"));
    // Byte 3 follows "a" and the 2-byte ü (unit 2); byte 7 follows the 4-byte emoji, which takes
    // two units (unit 4); the stray byte adds one unit (8 to 5); 9 is the end (6).
    const QList<QPair<qsizetype, qsizetype>> pairs{{0, 0}, {1, 1}, {3, 2}, {7, 4}, {8, 5}, {9, 6}};
    for (const auto& [byte, unit] : pairs) {
        QCOMPARE(t.toText(byte), unit);
        QCOMPARE(t.toBytes(unit), byte);
    }
    QCOMPARE(t.toText(2), 1);  // inside ü: where it starts
}

QTEST_GUILESS_MAIN(Utf8SearchTest)
#include "tst_utf8_search.moc"
