/*
 * Checks the colour scheme helpers: building a scheme from TSettings and exporting it as eleven
 * lines, the preset table, export followed by import, import rejection, and font size parsing. The
 * export places the background at index 0, the text colour at 1, the font name at 2, the font size
 * at 3, and the THight colours at 4 to 10. Import returns a SchemeImport whose scheme is empty on
 * failure, with badLine set to the first offending index, or to -1 when the line list as a whole
 * is unusable. parseFontSize accepts only whole numbers from 4 to 96.
 */
#include "editor/colour_scheme.h"

#include <QTest>

using namespace vx;

// The Editor Settings window's schemes: defaults, presets, export and import.
class ColourSchemeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaultExport();
    void presets();
    void roundTrip();
    void rejectedImports_data();
    void rejectedImports();
    void fontSizes_data();
    void fontSizes();
};

namespace {

// Copies the five scheme fields out of a TSettings. The numeric FontSize becomes text, so a
// default size of 10 is exported as "10" at index 3.
ColourScheme fromSettings(const TSettings& s)
{
    ColourScheme c;
    c.background = s.ColorBackground;
    c.text = s.ColorText;
    c.fontName = s.FontName;
    c.fontSize = QString::number(s.FontSize);
    c.hight = s.Hight;
    return c;
}

}  // namespace

void ColourSchemeTest::defaultExport()
{
    // What Export writes right after opening the window with default settings.
    QCOMPARE(exportScheme(fromSettings(TSettings{})),
             (QStringList{"$002F2F2F", "clWhite", "DejaVu Sans Mono", "10", "$002974CF", "$00266B77", "$001B8F3A",
                          "$0000DFDF", "$0001817D", "$002974CF", "$0023E2D5"}));
}

void ColourSchemeTest::presets()
{
    // Nine names are listed, but only indices 1 to 8 yield a scheme; 0 and 9 give an empty
    // optional.
    QCOMPARE(presetNames().size(), 9);
    QVERIFY(!presetScheme(0));
    QVERIFY(!presetScheme(9));

    // Preset 1 after preset 3 gives its own values: the highlight group's Default, whose numbers
    // are $00DBDB, not the settings' $00DFDF.
    const ColourScheme three = *presetScheme(3);
    QCOMPARE(three.background, TColor(0x070707));
    const ColourScheme one = *presetScheme(1);
    QCOMPARE(one.background, TColor(0x2F2F2F));
    QCOMPARE(one.text, TColor(0xFFFFFF));
    QCOMPARE(one.hight, highlightGroupDefault());
    QCOMPARE(one.hight.Numbers, TColor(0x00DBDB));
    QCOMPARE(one.hight.Objects, TColor(0x019693));
    // Guards against highlightGroupDefault() equalling a default-built THight, which would make
    // the comparison above prove nothing.
    QVERIFY(one.hight != THight{});

    // Preset 8: white page, Courier New, text and keywords in system colours.
    const ColourScheme eight = *presetScheme(8);
    QCOMPARE(eight.background, TColor(0xFFFFFF));
    QCOMPARE(eight.fontName, QStringLiteral("Courier New"));
    const QStringList lines = exportScheme(eight);
    // Index 1 holds the text colour. toQColor turns that system colour name into the RGB value
    // 100,100,100 checked below.
    QCOMPARE(lines.at(1), QStringLiteral("clWindowFrame"));
    QCOMPARE(lines.at(6), QStringLiteral("clBackground"));
    QCOMPARE(lines.at(4), QStringLiteral("clGreen"));
    QCOMPARE(toQColor(eight.text), QColor(100, 100, 100));
    for (int i = 2; i <= 7; ++i)
        QCOMPARE(presetScheme(i)->fontName, QStringLiteral("DejaVu Sans Mono"));
}

void ColourSchemeTest::roundTrip()
{
    // Each of presets 1 to 8 must come back from export then import as an equal scheme.
    for (int i = 1; i <= 8; ++i) {
        const ColourScheme s = *presetScheme(i);
        const SchemeImport r = importScheme(exportScheme(s));
        QVERIFY(r.scheme);
        QCOMPARE(*r.scheme, s);
    }
    // Lines as a clipboard gives them: blanks around, more lines after the eleventh.
    QStringList lines = exportScheme(*presetScheme(5));
    // Import trims blanks on each line and ignores any lines after the eleventh.
    lines[0] = QStringLiteral("  ") + lines[0] + QStringLiteral(" ");
    lines.append(QStringLiteral("anything"));
    QCOMPARE(*importScheme(lines).scheme, *presetScheme(5));
}

void ColourSchemeTest::rejectedImports_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("badLine");
    const QStringList good = exportScheme(*presetScheme(2));
    // Too few lines, no lines or a single stray line reject the whole list, so no line index is
    // reported.
    QTest::newRow("ten lines") << good.mid(0, 10) << -1;
    QTest::newRow("no lines") << QStringList{} << -1;
    QTest::newRow("the default text") << QStringList{"no export"} << -1;
    QStringList l = good;
    // Index 6 is one of the highlight colours; a "cl" name import does not know is refused at that
    // line.
    l[6] = QStringLiteral("clSunset");
    QTest::newRow("unknown colour name") << l << 6;
    l = good;
    l[0] = QStringLiteral("blue");
    QTest::newRow("background no colour") << l << 0;
    l = good;
    l[3] = QStringLiteral("ten");
    QTest::newRow("font size no number") << l << 3;
    l = good;
    // 500 lies outside the 4 to 96 range that parseFontSize accepts.
    l[3] = QStringLiteral("500");
    QTest::newRow("font size too big") << l << 3;
    l = good;
    // A font name of only blanks is empty once trimmed, so it counts as missing.
    l[2] = QStringLiteral("  ");
    QTest::newRow("no font name") << l << 2;
}

void ColourSchemeTest::rejectedImports()
{
    QFETCH(QStringList, lines);
    QFETCH(int, badLine);
    const SchemeImport r = importScheme(lines);
    QVERIFY(!r.scheme);
    QCOMPARE(r.badLine, badLine);
}

void ColourSchemeTest::fontSizes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size");  // 0: not usable
    QTest::newRow("ten") << "10" << 10;
    QTest::newRow("blanks") << " 12 " << 12;
    // The bounds 4 and 96 are both inclusive; 3 is refused below.
    QTest::newRow("smallest") << "4" << 4;
    QTest::newRow("largest") << "96" << 96;
    QTest::newRow("too small") << "3" << 0;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("negative") << "-10" << 0;
    QTest::newRow("fraction") << "10.5" << 0;
    QTest::newRow("word") << "big" << 0;
    // A number too large for an int is refused, like any other out-of-range size.
    QTest::newRow("huge") << "99999999999" << 0;
    QTest::newRow("empty") << "" << 0;
}

void ColourSchemeTest::fontSizes()
{
    QFETCH(QString, text);
    QFETCH(int, size);
    const std::optional<int> s = parseFontSize(text);
    // value_or(0) maps a refused text to 0, the convention of the size column.
    QCOMPARE(s.value_or(0), size);
}

QTEST_GUILESS_MAIN(ColourSchemeTest)
#include "tst_colour_scheme.moc"
