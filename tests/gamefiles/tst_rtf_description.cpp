/*
 * Checks how a mod INI's one-line RTF description value becomes editor lines and back. Import
 * splits the value at paragraph tags and at file line breaks, export joins the lines with a
 * lower-case paragraph tag and a blank, and a value already in that form comes back unchanged. The
 * markup rows give the tag text each formatting command puts around or before a selection. The
 * rest check the length count of a value, the fixed colour table and how editor text splits into
 * lines.
 */
#include "gamefiles/rtf_description.h"

#include <QTest>

// The one-line RTF description of a mod INI and its editor lines.
class RtfDescriptionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void import_data();
    void import();
    void sampleSurvivesTheRoundTrip();
    void markup_data();
    void markup();
    void valueLengthCountsCharacters();
    void colourTable();
    void editorLines();
};

void RtfDescriptionTest::import_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("exported");  // export of the lines; "=" for the value itself
    QTest::newRow("short sample")
        << "{\\rtf1\\ansi\\ansicpg1252\\pard\\qc\\lang1031\\par Text of description.}"
        << QStringList{"{\\rtf1\\ansi\\ansicpg1252\\pard\\qc\\lang1031", "Text of description.}"} << "=";
    // Two tags in a row leave an empty line between them.
    QTest::newRow("empty paragraph") << "a\\par \\par b" << QStringList{"a", "", "b"} << "=";
    // Tags in capitals split too; export writes them back in lower case, each with a blank after
    // it.
    QTest::newRow("capitals") << "a\\PAR b\\Par c" << QStringList{"a", "b", "c"} << "a\\par b\\par c";
    // A tag followed straight by another tag still splits, and export puts the blank in.
    QTest::newRow("tag before a tag") << "\\b0\\par\\ql" << QStringList{"\\b0", "\\ql"} << "\\b0\\par \\ql";
    // \pard is a tag of its own, not a paragraph break.
    QTest::newRow("pard is no break") << "\\pard\\par x" << QStringList{"\\pard", "x"} << "=";
    // A tag at the very end of the value, or just before a closing brace, stays part of its line.
    QTest::newRow("par at the very end stays") << "x\\par" << QStringList{"x\\par"} << "=";
    QTest::newRow("par before a brace stays") << "x\\par}" << QStringList{"x\\par}"} << "=";
    // Both CR LF and a lone LF end a line, and a break at the very end adds no empty line.
    QTest::newRow("line breaks of a file") << "a\r\nb\nc\r\n" << QStringList{"a", "b", "c"} << "a\\par b\\par c";
    // An empty value gives no lines, and no lines export to an empty value.
    QTest::newRow("empty") << "" << QStringList{} << "=";
}

void RtfDescriptionTest::import()
{
    QFETCH(QString, value);
    QFETCH(QStringList, lines);
    QFETCH(QString, exported);
    QCOMPARE(vx::importRtfDescription(value), lines);
    // The "=" rows expect the export to give back exactly the value that was imported.
    QCOMPARE(vx::exportRtfDescription(lines), exported == u"=" ? value : exported);
}

void RtfDescriptionTest::sampleSurvivesTheRoundTrip()
{
    const QString sample = vx::sampleRtfDescription(QStringLiteral("Tavrunel CZ"), QStringLiteral("Velmirath Mod Team"),
                                                    QStringLiteral("https://www.vyxtrelda.example/"));
    QVERIFY(sample.startsWith(QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\pard\\qc\\lang1031\\par \\fs40 \\scaps \\b Tavrunel CZ \\b0")));
    QVERIFY(sample.endsWith(QStringLiteral("\\par \\par \\b Web: \\b0 \\ul https://www.vyxtrelda.example/ \\ul0}")));
    const QStringList lines = vx::importRtfDescription(sample);
    // Ten lines; "\par \par" in the sample leaves an empty line, such as the one at index 2.
    QCOMPARE(lines.size(), 10);
    QCOMPARE(lines[1], QStringLiteral("\\fs40 \\scaps \\b Tavrunel CZ \\b0 \\scaps0"));
    QCOMPARE(lines[2], QString());
    // The sample survives import and export unchanged.
    QCOMPARE(vx::exportRtfDescription(lines), sample);
}

void RtfDescriptionTest::markup_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("result");
    using C = vx::RtfCommand;
    // On/off commands wrap the selection between the tag and its closing form, with a blank on
    // each side, even when nothing is selected.
    QTest::newRow("bold") << int(C::Bold) << "hello" << 0 << "\\b hello \\b0";
    QTest::newRow("bold without selection") << int(C::Bold) << "" << 0 << "\\b  \\b0";
    QTest::newRow("italic") << int(C::Italic) << "x" << 0 << "\\i x \\i0";
    QTest::newRow("underline") << int(C::Underline) << "x" << 0 << "\\ul x \\ul0";
    QTest::newRow("caps") << int(C::Caps) << "x" << 0 << "\\caps x \\caps0";
    QTest::newRow("small caps") << int(C::SmallCaps) << "x" << 0 << "\\scaps x \\scaps0";
    // Commands that only set something put their tag and a blank before the selection; only
    // FontSize uses the size column.
    QTest::newRow("font size") << int(C::FontSize) << "x" << 24 << "\\fs24 x";
    QTest::newRow("left") << int(C::Left) << "" << 0 << "\\ql ";
    QTest::newRow("center") << int(C::Center) << "x" << 0 << "\\qc x";
    QTest::newRow("right") << int(C::Right) << "x" << 0 << "\\qr x";
    QTest::newRow("justify") << int(C::Justify) << "x" << 0 << "\\qj x";
    QTest::newRow("reset") << int(C::Reset) << "x" << 0 << "\\plain x";
    // Colours 1 to 4 index the table checked in colourTable: black, red, green and blue. Index 0
    // is the empty entry before that table's first semicolon.
    QTest::newRow("black") << int(C::Black) << "x" << 0 << "\\cf1 x";
    QTest::newRow("red") << int(C::Red) << "x" << 0 << "\\cf2 x";
    QTest::newRow("green") << int(C::Green) << "x" << 0 << "\\cf3 x";
    QTest::newRow("blue") << int(C::Blue) << "x" << 0 << "\\cf4 x";
}

void RtfDescriptionTest::markup()
{
    QFETCH(int, command);
    QFETCH(QString, selected);
    QFETCH(int, size);
    QFETCH(QString, result);
    QCOMPARE(vx::applyRtfCommand(vx::RtfCommand(command), selected, size), result);
}

void RtfDescriptionTest::valueLengthCountsCharacters()
{
    // Every paragraph tag with its blank counts fully: 2 + 5 + 2.
    QCOMPARE(vx::rtfValueLength(vx::exportRtfDescription({"ab", "cd"})), 9);
    // The starter reads a single-byte code page: an umlaut is one character, not two bytes.
    QCOMPARE(vx::rtfValueLength(u"Größe"), 5);
    // A character outside the basic plane, four bytes in UTF-8 and two units in a QString, counts
    // as one, so "a" followed by it counts 2.
    QCOMPARE(vx::rtfValueLength(QString::fromUtf8("a\xF0\x9F\x98\x80")), 2);
    QCOMPARE(vx::rtfValueLength(u""), 0);
}

void RtfDescriptionTest::colourTable()
{
    QCOMPARE(vx::rtfColourTable(),
             QStringLiteral("{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green255\\blue0;\\red0\\green0\\blue255;}"));
}

void RtfDescriptionTest::editorLines()
{
    // CR LF, a lone CR and a lone LF each end a line.
    QCOMPARE(vx::splitEditorLines(u"a\r\nb\rc\nd"), (QStringList{"a", "b", "c", "d"}));
    // Unlike import, a break at the end leaves an empty last line.
    QCOMPARE(vx::splitEditorLines(u"a\r\n"), (QStringList{"a", ""}));
    // Empty text is one empty line, not none.
    QCOMPARE(vx::splitEditorLines(u""), QStringList{QString()});
}

QTEST_GUILESS_MAIN(RtfDescriptionTest)
#include "tst_rtf_description.moc"
