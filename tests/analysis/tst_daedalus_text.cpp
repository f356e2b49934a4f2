/*
 * Tests the Daedalus text helpers: joining lines with CR LF and counting them, the `TextCursor`
 * caret, selection, search and replace, and the word-character rule with the functions built on
 * it. It also checks comment stripping by type. Data-driven slots pair an input text with its
 * expected output.
 */
#include "analysis/daedalus_text.h"

#include <QTest>

using namespace vx;

class DaedalusTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void joinedLines_data();
    void joinedLines();
    void selectToEndOfLine();
    void selectNextWordWalksTheWords();
    void searchAndWholeWord();
    void wordRule();
    void wordEndFollowsTheRule();
    void commentStripping_data();
    void commentStripping();
};

void DaedalusTextTest::joinedLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("joined");
    QTest::addColumn<int>("lines");
    QTest::newRow("empty") << "" << "" << 0;
    // Each line break form becomes CR LF; the count of 4 includes the empty third line.
    QTest::newRow("LF") << "a\nb\n\nc" << "a\r\nb\r\n\r\nc" << 4;
    QTest::newRow("CR LF") << "a\r\nb\r\n\r\nc" << "a\r\nb\r\n\r\nc" << 4;
    QTest::newRow("CR") << "a\rb\r\rc" << "a\r\nb\r\n\r\nc" << 4;
    // A single trailing break ends the last line and adds no empty line after it.
    QTest::newRow("trailing break ends the last line") << "a\nb\n" << "a\r\nb" << 2;
    QTest::newRow("only a break") << "\n" << "" << 0;
    // Only the last break is dropped: "a\n\n" keeps one empty second line, so 2 lines.
    QTest::newRow("two trailing breaks keep an empty line") << "a\n\n" << "a\r\n" << 2;
}

void DaedalusTextTest::joinedLines()
{
    QFETCH(QString, text);
    QFETCH(QString, joined);
    QFETCH(int, lines);
    QCOMPARE(joinLinesCrLf(text), joined);
    // The count is taken from the joined text, so it counts CR LF-separated lines.
    QCOMPARE(joinedLineCount(joinLinesCrLf(text)), lines);
}

void DaedalusTextTest::selectToEndOfLine()
{
    // Caret positions count UTF-16 units; "first line" ends at 10, before the CR.
    TextCursor c(QStringLiteral("first line\r\nsecond\r\n"));
    c.setCaret(0);
    c.selectToEndOfLine();
    QCOMPARE(c.selectedText(), QStringLiteral("first line"));
    QCOMPARE(c.caret(), 10);
    c.selectToEndOfLine();  // at the line end: nothing, caret stays
    QCOMPARE(c.selectedText(), QString());
    QCOMPARE(c.caret(), 10);
    // 15 is 12 (past "first line\r\n") plus 3, inside "second", so the selection is "ond"; caret
    // lines count from 1.
    c.setCaret(15);
    c.selectToEndOfLine();
    QCOMPARE(c.selectedText(), QStringLiteral("ond"));
    QCOMPARE(c.caretLine(), 2);
}

void DaedalusTextTest::selectNextWordWalksTheWords()
{
    TextCursor c(QStringLiteral("Npc_SetTalentSkill (self, NPC_TALENT_1H, 1);\r\n;;; --\r\n\r\nnext_line"));
    // The search ignores letter case and leaves the caret after the found name, where the word
    // walk starts.
    QVERIFY(c.findFromStart(u"npc_settalentskill"));
    QStringList words;
    while (c.selectNextWord())
        words << c.selectedText();
    // ";;; --" and the empty line hold no word and are passed over.
    QCOMPARE(words, (QStringList{"self", "NPC_TALENT_1H", "1", "next_line"}));
    QCOMPARE(c.caret(), c.text().size());
    QVERIFY(!c.selectNextWord());

    // A line of punctuation only is passed over to the next line with a word.
    TextCursor d(QStringLiteral("a\r\n(); ,\r\nword"));
    d.setCaret(1);
    QVERIFY(d.selectNextWord());
    QCOMPARE(d.selectedText(), QStringLiteral("word"));
    QCOMPARE(d.caretLine(), 3);
}

void DaedalusTextTest::searchAndWholeWord()
{
    TextCursor c(QStringLiteral("var int Gold;\r\nvar int GoldAmount;\r\ngold = 1;"));
    // The search ignores case but selects the text as written.
    QVERIFY(c.findFromStart(u"GOLDAMOUNT"));
    QCOMPARE(c.selectedText(), QStringLiteral("GoldAmount"));
    QCOMPARE(c.caretLine(), 2);
    QVERIFY(c.findFromCaret(u"gold", true));
    QCOMPARE(c.caretLine(), 3);
    // From the caret after the last "gold" there is no further match.
    QVERIFY(!c.findFromCaret(u"gold"));
    QCOMPARE(c.caretLine(), 3);  // a miss leaves the caret
    c.setCaret(0);
    QVERIFY(c.findFromCaret(u"int"));
    // "int" (3 units) at 4 becomes "string" (6 units), so the caret ends after it at 4 + 6 = 10.
    c.replaceSelection(u"string");
    QCOMPARE(c.text().left(17), QStringLiteral("var string Gold;\r"));
    QCOMPARE(c.caret(), 10);
    QCOMPARE(c.lineStart(3), c.text().indexOf(u"gold"));
}

void DaedalusTextTest::commentStripping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("expected");
    const QString block = QStringLiteral("a;/* one\r\ntwo\r\nthree */b;");
    const QString blanked = QStringLiteral("a;      \r\n   \r\n        b;");
    // Line comments lose their text but keep the "//".
    QTest::newRow("line comment, both") << "x = 1; // note\r\ny;" << 0 << "x = 1; //\r\ny;";
    QTest::newRow("block comment over three lines") << block << 0 << blanked;
    QTest::newRow("type 1 keeps line comments") << block + "// c" << 1 << blanked + "// c";
    QTest::newRow("type 2 keeps block comments") << block + "// c" << 2 << block + "//";
    QTest::newRow("other types change nothing") << block + "// c" << 3 << block + "// c";
    QTest::newRow("unclosed block stays") << "a /* b\r\nc" << 0 << "a /* b\r\nc";
    // Strings are not tracked, so "//" inside quotes still cuts the line.
    QTest::newRow("// inside a string cuts the line") << "s = \"http://x\";\r\nt;" << 0 << "s = \"http://\r\nt;";
    QTest::newRow("/* in a line comment is a block start") << "a; // x /* y\r\nz */ b;" << 0 << "a; //\r\n     b;";
}

void DaedalusTextTest::commentStripping()
{
    QFETCH(QString, text);
    QFETCH(int, type);
    QFETCH(QString, expected);
    QCOMPARE(textWithoutCommentary(text, type), expected);
}

void DaedalusTextTest::wordEndFollowsTheRule()
{
    // Every unit up to U+01FF and a few beyond (among them units that are negative as signed
    // numbers), after runs of word characters of every length around the eight units looked
    // at together, ends the word exactly where the rule says; so does the end of the range.
    QList<char16_t> units;
    for (char16_t c = 0; c < 0x200; ++c)
        units << c;
    units << 0x2000 << 0x4161 << 0x7FFF << 0x8000 << 0x8061 << 0xD800 << 0xFF41 << 0xFFFF;
    const QString words = QStringLiteral("aZ_09mzAÄßé_Šx7bcdefghij");
    // Reference: steps over word characters one at a time with `isDaedalusWordChar`;
    // `endOfDaedalusWord` must agree with it for every case.
    auto byRule = [](const char16_t* s, qsizetype from, qsizetype to) {
        while (from < to && isDaedalusWordChar(s[from]))
            ++from;
        return from;
    };
    for (qsizetype run = 0; run <= words.size(); ++run) {
        for (const char16_t c : std::as_const(units)) {
            const QString text = words.left(run) + QChar(c) + QStringLiteral("rest of it");
            const char16_t* s = reinterpret_cast<const char16_t*>(text.utf16());
            // Three ends: just before the probe unit, just after it, and the end of the text, so
            // the stop is tested both inside and at the range limit.
            for (qsizetype to : {run, run + 1, text.size()}) {
                const qsizetype got = endOfDaedalusWord(s, 0, to);
                if (got != byRule(s, 0, to))
                    QFAIL(qPrintable(QStringLiteral("run %1, unit %2, end %3: %4").arg(run).arg(int(c)).arg(to).arg(got)));
            }
        }
    }
}

void DaedalusTextTest::wordRule()
{
    // ASCII letters, digits, "_" and the letters of Windows-1252; nothing else.
    for (char16_t c : {u'a', u'Z', u'0', u'9', u'_', u'ä', u'Ö', u'ß', u'é', u'ÿ', u'À', u'Š', u'œ', u'Ž', u'Ÿ'})
        QVERIFY2(isDaedalusWordChar(c), qPrintable(QString(QChar(c))));
    for (char16_t c : {u' ', u'-', u'.', u'(', u'$', u'×', u'÷', u'§', u'°', u'\u00A0', u'ж', u'ł', u'€', u'’'})
        QVERIFY2(!isDaedalusWordChar(c), qPrintable(QString(QChar(c))));

    const QString text = QStringLiteral("x = Bär_Max+1;  Öl");
    auto word = [&](qsizetype pos) {
        // `wordAt` returns start and end offsets, turned into the word itself here; an empty
        // string means no word at that position.
        const WordBounds b = wordAt(text, pos);
        return text.mid(b.start, b.end - b.start);
    };
    QCOMPARE(word(4), QStringLiteral("Bär_Max"));   // at its start
    QCOMPARE(word(6), QStringLiteral("Bär_Max"));   // inside
    // Position 11 is just past "Bär_Max", before "+", and still finds the word.
    QCOMPARE(word(11), QStringLiteral("Bär_Max"));  // right after it
    // Position 2 is "=", with a blank before it, so no word touches it.
    QCOMPARE(word(2), QString());                    // between blanks and symbols
    QCOMPARE(word(15), QString());
    // At the very end of the text the word before it is found.
    QCOMPARE(word(text.size()), QStringLiteral("Öl"));
    // From 9, inside "Bär_Max", the start at 4 is found.
    QCOMPARE(wordStartBefore(text, 9), 4);
    // At 3 the unit before is a blank, so the position is returned unchanged.
    QCOMPARE(wordStartBefore(text, 3), 3);

    // The text cursor's word operations follow the same rule.
    TextCursor c(text);
    c.setCaret(6);
    c.selectWord();
    QCOMPARE(c.selectedText(), QStringLiteral("Bär_Max"));
    QVERIFY(!c.findFromStart(u"max", true));  // "_" joins it to Bär
    QVERIFY(c.findFromStart(u"bär", false));
    // "B" alone is no whole word, since it belongs to "Bär_Max".
    QVERIFY(!c.findFromStart(u"B", true));
}

QTEST_GUILESS_MAIN(DaedalusTextTest)
#include "tst_daedalus_text.moc"
