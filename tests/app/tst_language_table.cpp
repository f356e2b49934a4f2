/*
 * Checks the built-in language table, which ties window controls and their properties to numbered
 * lines of the language files, along with the parser for table text and the shipped language
 * files. computeLanguageTexts is given a lookup that returns "Ln<n>" for line n, so each expected
 * text shows which lines a row fetched and how its decoration wraps them. Other cases check the
 * table's counts and row order, errors reported with their text line, the mapping from language
 * index to file, and the plural rules for counted words, both directly through pluralForm and
 * through each shipped file's rule line.
 */
#include "app/language_table.h"
#include "app/language_file.h"
#include "app/settings.h"
#include "platform/text_codec.h"

#include <QFile>

#include <QSet>
#include <QTest>

using namespace vx;

namespace {

QString fake(int n) { return QStringLiteral("Ln%1").arg(n); }

// The texts of the built-in table for the fake language, by row description; a
// description that occurs twice keeps the last texts.
QHash<QString, QStringList> textsByRow()
{
    const LanguageTable& t = builtInLanguageTable();
    const QList<QStringList> texts = computeLanguageTexts(t, fake);
    QHash<QString, QStringList> out;
    // computeLanguageTexts returns one entry per row at the same index, so index i pairs each row
    // with its texts. QHash::insert replaces an earlier value with the same key.
    for (int i = 0; i < t.rows.size(); ++i)
        out.insert(t.rows.at(i).describe(), texts.at(i));
    return out;
}

}  // namespace

class LanguageTableTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void builtInTableIsComplete();
    void windowsComeInAssignmentOrder();
    void decoratedTexts_data();
    void decoratedTexts();
    void memoRowsKeepTheirOrder();
    void copyTakesTheTextJustAssigned();
    void malformedRowsAreReported_data();
    void malformedRowsAreReported();
    void languageIndexes();
    void shippedLanguageFiles_data();
    void shippedLanguageFiles();
    void countedWordsTakeTheFormOfTheirCount_data();
    void countedWordsTakeTheFormOfTheirCount();
    void countedLinesOfTheShippedFilesFitTheirRule_data();
    void countedLinesOfTheShippedFilesFitTheirRule();
};

void LanguageTableTest::builtInTableIsComplete()
{
    const LanguageTable& t = builtInLanguageTable();
    QVERIFY2(t.errors.isEmpty(), qPrintable(t.errors.join(QLatin1Char('\n'))));
    // 10 rows give the Item and Animal pages their own texts (lines 1200-1207, 841, 842); 5
    // rows the game-start menu's Restore Game Folder and the starter's picture hints (1267, 1271);
    // 75 rows the texts that had stayed English (lines 957 to 1195 and lines used elsewhere);
    // 2 rows the first entries of the speakers export's voice filter and the munition list;
    // 6 rows the User Panel's tile captions and sliding title, About's subtitle and the first
    // colour preset; 1 row the Gothic Starter's title (1049); 1 row the User menu's Gothic
    // Starter (1279).
    QCOMPARE(t.rows.size(), 1005);

    // fetches (995) is lower than the row count (1005), so some rows fetch no line, such as the
    // LinesClear rows, which the parser rejects if they carry one. distinct (755) is lower than
    // fetches, so several rows share lines.
    int fetches = 0;
    int clears = 0;
    int carets = 0;
    int mainWindow = 0;
    QSet<int> distinct;
    for (const LanguageRow& r : t.rows) {
        fetches += r.lineFetches();
        for (int n : r.lines)
            distinct.insert(n);
        clears += r.property == LangProperty::LinesClear;
        carets += r.property == LangProperty::SelStart || r.property == LangProperty::SelLength;
        mainWindow += r.window == QLatin1String("Form1");
    }
    QCOMPARE(fetches, 995);
    QCOMPARE(distinct.size(), 755);
    QCOMPARE(*std::min_element(distinct.begin(), distinct.end()), 14);
    QCOMPARE(*std::max_element(distinct.begin(), distinct.end()), 1279);
    QCOMPARE(clears, 3);
    QCOMPARE(carets, 2);
    QCOMPARE(mainWindow, 468);
    // The rows of all other windows: 1005 - 468.
    QCOMPARE(t.rows.size() - mainWindow, 537);
}

void LanguageTableTest::windowsComeInAssignmentOrder()
{
    // The main window first, then the Top labels of 19 tool windows, then windows 3 to 35.
    const LanguageTable& t = builtInLanguageTable();
    // Every main-window row must come before any other window's row, so the count stops at the
    // first row that is not Form1.
    int i = 0;
    while (i < t.rows.size() && t.rows.at(i).window == QLatin1String("Form1"))
        ++i;
    QCOMPARE(i, 468);
    const QStringList topOwners{"Form22", "Form23", "Form21", "Form18", "Form20", "Form15", "Form16",
                                "Form9",  "Form14", "Form10", "Form24", "Form25", "Form26", "Form27",
                                "Form28", "Form29", "Form30", "Form31", "Form33"};
    for (const QString& w : topOwners) {
        QCOMPARE(t.rows.at(i).window, w);
        QCOMPARE(t.rows.at(i).lines, QList<int>{606});
        ++i;
    }
    // The window number is read after the four-letter "Form" prefix and must never decrease.
    // Starting from 2 also rejects any Form1 row placed after the Top labels, because 1 < 2.
    int last = 2;
    QSet<int> seen;
    for (; i < t.rows.size(); ++i) {
        const int n = t.rows.at(i).window.mid(4).toInt();
        QVERIFY2(n >= last, qPrintable(t.rows.at(i).describe()));
        last = n;
        seen.insert(n);
    }
    // Form2 has no rows in this part, and Form32 has none at all, since it is also absent from
    // topOwners.
    QVERIFY(!seen.contains(2));
    QVERIFY(!seen.contains(32));
    QCOMPARE(seen.size(), 32);  // 3..35 without 32
}

void LanguageTableTest::decoratedTexts_data()
{
    // The row is named by its describe() text, "Window.Control.Property". The texts are what the
    // fake lookup yields after decoration.
    QTest::addColumn<QString>("row");
    QTest::addColumn<QStringList>("texts");
    // The example path decoration appends this default Gothic 2 path after the colon.
    const QString path2 = PathGothic2Default;

    QTest::newRow("plain") << "Form1.MenuItem9.Caption" << QStringList{"Ln14"};
    QTest::newRow("dots") << "Form1.MenuItem15.Caption" << QStringList{"Ln22 ..."};
    QTest::newRow("ansi dots") << "Form1.MenuItem406.Caption" << QStringList{"Ln23 ANSI ..."};
    QTest::newRow("ansi") << "Form1.MenuItem407.Caption" << QStringList{"Ln25 ANSI"};
    QTest::newRow("ansi save as") << "Form1.MenuItem408.Caption" << QStringList{"Ln26 ANSI ..."};
    QTest::newRow("upper case") << "Form1.MenuItem223.Caption" << QStringList{"LN467"};
    QTest::newRow("lower case") << "Form1.MenuItem224.Caption" << QStringList{"ln468"};
    QTest::newRow("colon") << "Form1.LabeledEdit3.EditLabel" << QStringList{"Ln172:"};
    QTest::newRow("ms colon") << "Form1.LabeledEdit19.EditLabel" << QStringList{"Ln327-ms:"};
    QTest::newRow("prefix blank") << "Form1.BitBtn1.Caption" << QStringList{" Ln420"};
    QTest::newRow("brackets") << "Form12.Label10.Caption" << QStringList{"(Ln148)"};
    QTest::newRow("hint") << "Form1.ToolButton2.Hint" << QStringList{"Ln22"};
    QTest::newRow("title") << "Form3.(title)" << QStringList{"Ln50"};
    // Joined rows fetch two lines into one text, "Ln869 > Ln874", which is why the parser rejects
    // a join whose decoration lacks %2.
    QTest::newRow("joined level and method") << "Form1.BitBtnSpell.Caption" << QStringList{"Ln869 > Ln874"};
    QTest::newRow("joined menu item") << "Form1.MenuItem397.Caption" << QStringList{"Ln873 > Ln877"};
    QTest::newRow("frame limit") << "Form1.MenuItem424.Caption" << QStringList{"Ln947 50"};
    QTest::newRow("starter frame limit") << "Form31.Label19.Caption" << QStringList{"Ln947 50"};
    QTest::newRow("example path") << "Form19.Label1.Caption" << QStringList{"Ln390: " + path2};
    QTest::newRow("texture format") << "Form29.Label25.Caption" << QStringList{"Ln762 -C"};
    QTest::newRow("single item") << "Form1.ComboBox3.Items[1]" << QStringList{"Ln222"};
    // A single Items[0] row with a run of lines gives one text per line: 771 to 787 inclusive is
    // 17 items.
    QStringList formats;
    for (int n = 771; n <= 787; ++n)
        formats << fake(n);
    QTest::newRow("item run of 17") << "Form29.ComboBox3.Items[0]" << formats;
    QTest::newRow("dialogue kinds") << "Form1.ComboBox4.Items[0]"
                                    << QStringList{"Ln296", "Ln297", "Ln298", "Ln299", "Ln300", "Ln301", "Ln302",
                                                   "Ln303", "Ln304", "Ln305", "Ln306", "Ln307", "Ln308"};
    // Copied rows fetch nothing themselves and show the text of another row, decoration included,
    // as with "Ln310:".
    QTest::newRow("copied caption") << "Form1.Button103.Caption" << QStringList{"Ln177"};
    QTest::newRow("copied label") << "Form1.Label36.Caption" << QStringList{"Ln328"};
    QTest::newRow("copied help label") << "Form1.Label33.Caption" << QStringList{"Ln310:"};
    QTest::newRow("copied life label") << "Form1.LabeledEdit30.EditLabel" << QStringList{"Ln323:"};
    QTest::newRow("copied twice over") << "Form1.LabeledEdit33.EditLabel" << QStringList{"Ln326:"};
    QTest::newRow("memo text") << "Form24.Memo1.Text" << QStringList{"Ln630"};
    QTest::newRow("top label") << "Form33.Label11.Caption" << QStringList{"Ln606"};
}

void LanguageTableTest::decoratedTexts()
{
    QFETCH(QString, row);
    QFETCH(QStringList, texts);
    // Built once and shared by all data rows. Checking contains first means a missing row is
    // reported by name rather than compared with an empty list.
    static const QHash<QString, QStringList> all = textsByRow();
    QVERIFY2(all.contains(row), qPrintable(row));
    QCOMPARE(all.value(row), texts);
}

void LanguageTableTest::memoRowsKeepTheirOrder()
{
    const LanguageTable& t = builtInLanguageTable();
    const QList<QStringList> texts = computeLanguageTexts(t, fake);
    QStringList memo;
    // Collects the memo rows of Form18 and Form25 in table order, so the comparison checks their
    // order as well as their content: each clear comes before its adds, and the caret settings
    // come after Memo1's text.
    for (int i = 0; i < t.rows.size(); ++i) {
        const LanguageRow& r = t.rows.at(i);
        if (r.window != QLatin1String("Form18") && r.window != QLatin1String("Form25"))
            continue;
        if (r.property == LangProperty::LinesClear)
            memo << r.control + QStringLiteral(" clear");
        else if (r.property == LangProperty::LinesAdd)
            memo << r.control + QStringLiteral(" add ") + texts.at(i).value(0);
        else if (r.property == LangProperty::SelStart || r.property == LangProperty::SelLength)
            memo << r.control + QStringLiteral(" caret %1").arg(r.value);
    }
    QCOMPARE(memo, (QStringList{"MemoList clear", "MemoList add Ln385 1.", "MemoList add Ln386", "MemoList2 clear",
                                "MemoList2 add Ln385 2.", "MemoList2 add Ln386", "Memo1 clear", "Memo1 add Ln684",
                                "Memo1 caret 1", "Memo1 caret 0"}));
}

void LanguageTableTest::copyTakesTheTextJustAssigned()
{
    // Copies resolve in table order. B2 copies B1 while B1 is "Ln1"; B1 is then set to "Ln2 ..."
    // and B3 copies that. E2 copies E1's decorated "Ln3:". B4 copies E1 as a Caption and B5 copies
    // B1 from FormB, and both come out empty without any parse error.
    const LanguageTable t = parseLanguageTable(QStringLiteral("FormA|B1|Caption|1|\n"
                                                              "FormA|B2|Caption|copy:B1|\n"
                                                              "FormA|B1|Caption|2|%1 ...\n"
                                                              "FormA|B3|Caption|copy:B1|\n"
                                                              "FormA|E1|EditLabel|3|%1:\n"
                                                              "FormA|E2|EditLabel|copy:E1|\n"
                                                              "FormA|B4|Caption|copy:E1|\n"
                                                              "FormB|B5|Caption|copy:B1|\n"));
    QVERIFY(t.errors.isEmpty());
    const QList<QStringList> texts = computeLanguageTexts(t, fake);
    QCOMPARE(texts, (QList<QStringList>{{"Ln1"}, {"Ln1"}, {"Ln2 ..."}, {"Ln2 ..."}, {"Ln3:"}, {"Ln3:"}, {""}, {""}}));
}

void LanguageTableTest::malformedRowsAreReported_data()
{
    // A row has five '|'-separated fields: window, control, property, line or lines, and
    // decoration. A run "a..b" must go forward, may only be used for Items, and must end below
    // LanguageFileLineCount.
    QTest::addColumn<QString>("row");
    QTest::newRow("four columns") << "Form1|MenuItem9|Caption|14";
    QTest::newRow("unknown property") << "Form1|MenuItem9|Colour|14|";
    QTest::newRow("no line") << "Form1|MenuItem9|Caption|-|";
    QTest::newRow("bad number") << "Form1|MenuItem9|Caption|1x|";
    QTest::newRow("backward run") << "Form1|ComboBox1|Items[0]|9..3|";
    QTest::newRow("run into a caption") << "Form1|Label1|Caption|3..9|";
    QTest::newRow("run past the language files") << "Form1|ComboBox1|Items[0]|0..999999999|";
    QTest::newRow("run ending one past the last line")
        << QStringLiteral("Form1|ComboBox1|Items[0]|1290..%1|").arg(LanguageFileLineCount);
    QTest::newRow("join without %2") << "Form1|Label1|Caption|3,4|%1 >";
    QTest::newRow("title of a control") << "Form3|Label1|Title|50|";
    QTest::newRow("clear with a line") << "Form3|Memo1|LinesClear|5|";
    QTest::newRow("caret without number") << "Form3|Memo1|SelStart|-|x";
    QTest::newRow("no window") << "|Memo1|Text|5|";
}

void LanguageTableTest::malformedRowsAreReported()
{
    QFETCH(QString, row);
    const LanguageTable t = parseLanguageTable(QStringLiteral("# comment\n\nForm1|MenuItem10|Caption|15|\n") + row);
    QCOMPARE(t.rows.size(), 1);
    QCOMPARE(t.errors.size(), 1);
    QVERIFY2(t.errors.first().startsWith(QStringLiteral("line 4:")), qPrintable(t.errors.first()));
}

void LanguageTableTest::languageIndexes()
{
    const QStringList files{"lng_eng.dat", "lng_deu.dat", "lng_cze.dat", "lng_svk.dat",
                            "lng_rus.dat", "lng_pol.dat", "lng_fra.dat"};
    // Indexes 0 to 6 map to the seven files in this order. Any other index, including a negative
    // one, falls back to the English file.
    for (int i = 0; i < 7; ++i)
        QCOMPARE(languageFileName(i), files.at(i));
    for (int other : {-1, 7, 9, 1000})
        QCOMPARE(languageFileName(other), QStringLiteral("lng_eng.dat"));
    // languageInfo also gives each language its menu item, its F-key shortcut number and its flag
    // button.
    QCOMPARE(QString::fromLatin1(languageInfo(4).menuItem), QStringLiteral("MenuItem129"));
    QCOMPARE(languageInfo(4).shortcutF, 6);
    QCOMPARE(languageInfo(5).shortcutF, 5);
    QCOMPARE(QString::fromLatin1(languageInfo(2).flagButton), QStringLiteral("SpeedButton1"));
}

void LanguageTableTest::shippedLanguageFiles_data()
{
    QTest::addColumn<int>("language");
    for (int i = 0; i < LanguageCount; ++i)
        QTest::newRow(languageInfo(i).fileName) << i;
}

void LanguageTableTest::shippedLanguageFiles()
{
    QFETCH(int, language);
    // VX_RESOURCES_DIR is a string literal that is joined with "/data/" at compile time.
    QFile f(QStringLiteral(VX_RESOURCES_DIR "/data/") + languageFileName(language));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The bytes are checked before decoding because QString::fromUtf8 would otherwise replace bad
    // sequences without any sign.
    QVERIFY(isValidUtf8(bytes));
    const QStringList lines = splitLines(QString::fromUtf8(bytes));
    QVERIFY2(lines.size() >= LanguageFileLineCount, qPrintable(QString::number(lines.size())));
    // Lines kept free for later texts hold "~<number>" and read as empty.
    LanguageFile file;
    QVERIFY(file.load(f.fileName()));
    // The last line must be "~" followed by its own index: a file of 1300 lines ends with "~1299",
    // and LanguageFile::line returns an empty string for it.
    QCOMPARE(lines.last(), QStringLiteral("~%1").arg(lines.size() - 1));
    QCOMPARE(file.line(int(lines.size()) - 1), QString());

    // Every line the table fetches has a text, without the decoration the table adds itself.
    QStringList faults;
    // Faults are collected so that one run reports every bad line. A "%1 ..." decoration must not
    // meet text that already ends in three dots or U+2026, and a "%1:" decoration must not meet
    // text that already ends in a colon, or the mark would appear twice.
    for (const LanguageRow& r : builtInLanguageTable().rows) {
        for (int n : r.lines) {
            const QString t = file.line(n).trimmed();
            if (t.isEmpty())
                faults << QStringLiteral("%1 is empty (%2)").arg(n).arg(r.describe());
            else if (r.decoration.startsWith(QLatin1String("%1 ...")) && (t.endsWith(QLatin1String("...")) || t.endsWith(QChar(0x2026))))
                faults << QStringLiteral("%1 ends with dots already").arg(n);
            else if (r.decoration.startsWith(QLatin1String("%1:")) && t.endsWith(QLatin1Char(':')))
                faults << QStringLiteral("%1 ends with a colon already").arg(n);
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void LanguageTableTest::countedWordsTakeTheFormOfTheirCount_data()
{
    // A rule lists the counts that take the first form. A ';' starts the counts for the second
    // form, and every other count takes the last form. "a-b" is a range of exact counts, and an
    // 'x' prefix matches the last digit but not the teens: 12, 14 and 112 take the third form.
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("forms");
    QTest::addColumn<QList<qint64>>("counts");
    QTest::addColumn<QStringList>("expected");
    const QString ru = QString::fromUtf8("\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB|\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB\xD0\xB0|"
                                         "\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB\xD0\xBE\xD0\xB2");  // файл|файла|файлов
    const QStringList ruForms = ru.split(u'|');
    const QString one = ruForms[0], few = ruForms[1], many = ruForms[2];
    // -1 takes the singular just as 1 does. 11 and 21 take the plural because "1" matches only the
    // exact count.
    QTest::newRow("English") << "1" << "file|files" << QList<qint64>{0, 1, 2, 11, 21, -1}
                             << QStringList{"files", "file", "files", "files", "files", "file"};
    QTest::newRow("French: 0 and 1 are singular") << "0,1" << "fichier|fichiers" << QList<qint64>{0, 1, 2}
                                                 << QStringList{"fichier", "fichier", "fichiers"};
    // Without 'x', 22 is not in 2-4 and takes the third form.
    QTest::newRow("Czech: 2 to 4 only") << "1;2-4" << "soubor|soubory|souborů" << QList<qint64>{1, 2, 4, 5, 21, 22}
                                       << QStringList{"soubor", "soubory", "soubory", "souborů", "souborů", "souborů"};
    QTest::newRow("Polish: last digit 2 to 4, not the teens") << "1;x2-x4" << "plik|pliki|plików"
                                                             << QList<qint64>{1, 2, 12, 14, 21, 22, 102, 112}
                                                             << QStringList{"plik", "pliki", "plików", "plików", "plików",
                                                                            "pliki", "pliki", "plików"};
    QTest::newRow("Russian: last digit 1 but not 11") << "x1;x2-x4" << ru << QList<qint64>{1, 11, 21, 101, 2, 13, 23, 5, 0}
                                                     << QStringList{one, many, one, one, few, many, few, many, many};
    QTest::newRow("a line without forms reads the same") << "x1;x2-x4" << "NPC" << QList<qint64>{1, 3, 7}
                                                        << QStringList{"NPC", "NPC", "NPC"};
    // With fewer forms than the rule tells apart, counts past the end take the last form given: 7
    // gives "b".
    QTest::newRow("a missing form is the last one") << "x1;x2-x4" << "a|b" << QList<qint64>{1, 3, 7}
                                                   << QStringList{"a", "b", "b"};
    // A rule that cannot be read acts like "1": 1 takes the first form, and 2 and 5 take the
    // second, never the third.
    QTest::newRow("an unknown rule reads as English") << "L1300" << "a|b|c" << QList<qint64>{1, 2, 5}
                                                     << QStringList{"a", "b", "b"};
}

void LanguageTableTest::countedWordsTakeTheFormOfTheirCount()
{
    QFETCH(QString, rule);
    QFETCH(QString, forms);
    QFETCH(QList<qint64>, counts);
    QFETCH(QStringList, expected);
    for (int i = 0; i < counts.size(); ++i)
        QCOMPARE(pluralForm(forms, counts[i], rule), expected[i]);
    // The same through the lines of a language file, with its rule among them.
    const auto lang = [&](int n) { return n == LinePluralRule ? rule : n == 7 ? forms : QString(); };
    QCOMPARE(countedLine(lang, 7, counts[0]), expected[0]);
}

void LanguageTableTest::countedLinesOfTheShippedFilesFitTheirRule_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("forms");
    // Rules by language index, in languageFileName's order: lng_eng and lng_deu use "1", lng_cze
    // and lng_svk use "1;2-4", lng_rus uses "x1;x2-x4", lng_pol uses "1;x2-x4" and lng_fra uses
    // "0,1". A rule with ';' tells three forms apart, and any other rule tells two apart.
    const char* rules[] = {"1", "1", "1;2-4", "1;2-4", "x1;x2-x4", "1;x2-x4", "0,1"};
    for (int i = 0; i < LanguageCount; ++i)
        QTest::newRow(languageInfo(i).fileName) << i << QString::fromLatin1(rules[i]) << (QString::fromLatin1(rules[i]).contains(u';') ? 3 : 2);
}

// Every language names its own rule, and no line gives more forms than the rule tells apart.
void LanguageTableTest::countedLinesOfTheShippedFilesFitTheirRule()
{
    QFETCH(int, language);
    QFETCH(QString, rule);
    QFETCH(int, forms);
    LanguageFile file;
    QVERIFY(file.load(QStringLiteral(VX_RESOURCES_DIR "/data/") + languageFileName(language)));
    QCOMPARE(file.line(LinePluralRule), rule);
    QStringList faults;
    for (int n = 0; n < file.lineCount(); ++n) {
        // A line without '|' is one piece and always passes. A line is wrong if it has more pieces
        // than forms, or if it has several pieces and one is empty, as in "a||b" or a trailing
        // '|'.
        const QStringList f = file.line(n).split(u'|');
        if (f.size() > forms || (f.size() > 1 && f.contains(QString())))
            faults << QStringLiteral("%1: %2").arg(n).arg(file.line(n));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

QTEST_GUILESS_MAIN(LanguageTableTest)
#include "tst_language_table.moc"
