/*
 * Exercises the spell checker's text scanning from the outside. spellWords returns each word with
 * its line number, taking words only from the chosen parts (code, strings, block or line comments)
 * and only between a first and a last line. addDistinctSpellWords runs the same scan but keeps
 * each word once, sharing a seen set between calls, and can be told to stop through an atomic
 * flag. spellMarkRanges and spellWordAt work on UTF-8 bytes instead: the first finds whole-word
 * byte ranges of given terms, the second the word around a byte position. QuintrelConvertTo swaps
 * a fixed set of letters in both directions.
 */
#include "analysis/spell_lexer.h"
#include "app/pseudo_czech.h"

#include <QTest>

#include <atomic>

using namespace vx;

// The spell checker's word lexer, its marks and the word under the mouse.
class SpellLexerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void words_data();
    void words();
    void lineRangeKnowsCommentsOpenedAbove();
    void lineNumbersCountEveryBreak();
    void marks_data();
    void marks();
    void wordUnderTheMouse_data();
    void wordUnderTheMouse();
    void pseudoCzechLetters();
    void stopEndsTheScanEarly_data();
    void stopEndsTheScanEarly();
};

namespace {

// Parts as letters: c code, s strings, b block comments, l line comments.
SpellParts partsOf(const QString& letters)
{
    SpellParts p;
    p.code = letters.contains(QLatin1Char('c'));
    p.strings = letters.contains(QLatin1Char('s'));
    p.blockComments = letters.contains(QLatin1Char('b'));
    p.lineComments = letters.contains(QLatin1Char('l'));
    return p;
}

// Drops the line numbers so rows can compare plain word lists.
QStringList textsOf(const QList<SpellWord>& words)
{
    QStringList t;
    for (const SpellWord& w : words)
        t.append(w.text);
    return t;
}

}  // namespace

// Each row gives a text, the parts to scan as letters for partsOf, and the words expected in
// order, repeats included.
void SpellLexerTest::words_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("parts");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("strings only, nothing of the code around them")
        << "greeting = \"Helo Wrld\"; // Helo" << "s" << QStringList{"Helo", "Wrld"};
    QTest::newRow("code only") << "func void Helo_Wrld() { x = \"not this\"; };" << "c"
                               << QStringList{"func", "void", "Helo_Wrld"};
    QTest::newRow("line comment") << "x = 1; // don't stop\r\ny = 2;" << "l" << QStringList{"don't", "stop"};
    // An apostrophe stays only between two word characters; at either end of a word it just
    // separates.
    QTest::newRow("apostrophe joins two words") << "\"don't\"" << "s" << QStringList{"don't"};
    QTest::newRow("apostrophe ending a word") << "\"the dogs' tails\"" << "s" << QStringList{"the", "dogs", "tails"};
    QTest::newRow("apostrophes around a word") << "\"'quoted'\"" << "s" << QStringList{"quoted"};
    QTest::newRow("several apostrophes") << "\"rock'n'roll l'homme\"" << "s" << QStringList{"rock'n'roll", "l'homme"};
    // Characters such as #, $, % and ~ vanish and join what stands on both sides, so "x$$yz" gives
    // "xyz".
    QTest::newRow("skipped characters join") << "\"abc#def x$$yz ~tilde%\"" << "s" << QStringList{"abcdef", "xyz", "tilde"};
    QTest::newRow("skipped characters join many parts") << "\"a#b$c%d&e`f~gh ij\"" << "s"
                                                       << QStringList{"abcdefgh", "ij"};
    QTest::newRow("words that come again") << "\"Helo Wrld Helo he#lo Wrld\" helo" << "sc"
                                           << QStringList{"Helo", "Wrld", "Helo", "helo", "Wrld", "helo"};
    QTest::newRow("separators split") << "\"abc-def,ghi.jkl(mno)@pq\"" << "s"
                                      << QStringList{"abc", "def", "ghi", "jkl", "mno", "pq"};
    QTest::newRow("tab separates") << "\"Hello\tWorld\"" << "s" << QStringList{"Hello", "World"};
    QTest::newRow("control bytes separate") << QStringLiteral("\"Hello\u0001World\u007FAgain\"") << "s"
                                            << QStringList{"Hello", "World", "Again"};
    // Length is counted in bytes, so "a" and "I" are dropped, but a single letter above 127 is
    // kept because it takes more than one byte.
    QTest::newRow("one-byte words are not tested") << QStringLiteral("\"a b ab \u00E4 I\"") << "s"
                                                   << QStringList{"ab", QStringLiteral("\u00E4")};
    QTest::newRow("letters above 127 are word characters")
        << QStringLiteral("\"Stra\u00DFe \u0159eka \u043C\u0438\u0440\"") << "s"
        << QStringList{QStringLiteral("Stra\u00DFe"), QStringLiteral("\u0159eka"), QStringLiteral("\u043C\u0438\u0440")};
    // A string ends at the line break even without a closing quote, so "foo bar" on the next line
    // is code and is not reported.
    QTest::newRow("string open at the line end") << "x = \"Hello wor\r\nfoo bar" << "s"
                                                 << QStringList{"Hello", "wor"};
    QTest::newRow("string running to the end of the text") << "x = \"Hello wor" << "s"
                                                          << QStringList{"Hello", "wor"};
    // An empty string splits the code around it into two words.
    QTest::newRow("empty string between code words") << "abc\"\"def" << "c" << QStringList{"abc", "def"};
    QTest::newRow("block comment over lines") << "/* Helo\r\nWrld */ code" << "b" << QStringList{"Helo", "Wrld"};
    QTest::newRow("star inside a block comment") << "/* two*three */" << "b" << QStringList{"two", "three"};
    QTest::newRow("comment right after a word") << "Helo//Wrld" << "cl" << QStringList{"Helo", "Wrld"};
    QTest::newRow("block comment right after a word") << "Helo/*Wrld*/Agn" << "cb" << QStringList{"Helo", "Wrld", "Agn"};
    QTest::newRow("every part") << "func /* Blk */ x = \"Str\"; // Lin" << "csbl"
                                << QStringList{"func", "Blk", "Str", "Lin"};
    QTest::newRow("no part") << "func /* Blk */ x = \"Str\"; // Lin" << "" << QStringList{};
    QTest::newRow("word at the very end") << "// last" << "l" << QStringList{"last"};
}

void SpellLexerTest::words()
{
    QFETCH(QString, text);
    QFETCH(QString, parts);
    QFETCH(QStringList, expected);
    QCOMPARE(textsOf(spellWords(text, partsOf(parts), 1, 1000)), expected);
    // Each once, in the order they first come; those seen before are left out.
    QSet<QString> seen{QStringLiteral("Wrld")};
    QStringList distinct;
    // With "Wrld" already seen it never appears in distinct but stays in the set; words that
    // differ only in case count as new, so the repeat row yields Helo and then helo.
    addDistinctSpellWords(text, partsOf(parts), 1, 1000, seen, distinct);
    QStringList firsts;
    for (const QString& w : expected) {
        if (w != QStringLiteral("Wrld") && !firsts.contains(w))
            firsts.append(w);
    }
    QCOMPARE(distinct, firsts);
    QVERIFY(seen.contains(QStringLiteral("Wrld")));
    for (const QString& w : firsts)
        QVERIFY(seen.contains(w));
}

void SpellLexerTest::lineRangeKnowsCommentsOpenedAbove()
{
    // Lines 1..70: a block comment opens on line 5 and closes on line 12; every line ends with
    // a code word "codeN" and, inside the comment, holds "wordN".
    QStringList lines;
    for (int line = 1; line <= 70; ++line) {
        QString l;
        if (line == 5)
            l = QStringLiteral("code%1 /* word%1").arg(line);
        else if (line > 5 && line < 12)
            l = QStringLiteral("word%1").arg(line);
        else if (line == 12)
            l = QStringLiteral("word%1 */ code%1").arg(line);
        else
            l = QStringLiteral("code%1").arg(line);
        lines.append(l);
    }
    const QString text = lines.join(QStringLiteral("\r\n"));

    // With the caret on line 10 and "50 Lines Only": lines 10 to 60.
    const QList<SpellWord> comments = spellWords(text, partsOf(QStringLiteral("b")), 10, 60);
    QCOMPARE(textsOf(comments), (QStringList{"word10", "word11", "word12"}));
    QCOMPARE(comments.first().line, 10);

    const QList<SpellWord> code = spellWords(text, partsOf(QStringLiteral("c")), 10, 60);
    QCOMPARE(code.size(), 60 - 12 + 1);
    QCOMPARE(code.first(), (SpellWord{QStringLiteral("code12"), 12}));
    QCOMPARE(code.last(), (SpellWord{QStringLiteral("code60"), 60}));

    // A first line after the last line gives nothing.
    QVERIFY(spellWords(text, SpellParts::all(), 5, 4).isEmpty());
}

void SpellLexerTest::lineNumbersCountEveryBreak()
{
    // LF, CR LF, CR and empty lines each count as one line.
    const QString text = QStringLiteral("one\n\ntwo\r\n\r\nthree\r\rfour");
    const QList<SpellWord> words = spellWords(text, partsOf(QStringLiteral("c")), 1, 100);
    QCOMPARE(words, (QList<SpellWord>{{"one", 1}, {"two", 3}, {"three", 5}, {"four", 7}}));
    QCOMPARE(textsOf(spellWords(text, partsOf(QStringLiteral("c")), 3, 5)), (QStringList{"two", "three"}));
}

// Each row gives UTF-8 text, the terms to mark and the expected marks as pairs of byte start and
// byte length.
void SpellLexerTest::marks_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<QByteArray>>("terms");
    QTest::addColumn<QList<int>>("starts");  // start, length, start, length, ...

    // Only "Helo" at 0 and the last one at 24 match, not Heloo, xHelo or Helo_1, so the underscore
    // counts as a word character and the full stop does not.
    QTest::newRow("whole words only") << QByteArray("Helo Heloo xHelo Helo_1 Helo.") << QList<QByteArray>{"Helo"}
                                      << QList<int>{0, 4, 24, 4};
    // Marks are taken from the whole text, comments and strings included, unlike spellWords.
    QTest::newRow("every occurrence, also in code") << QByteArray("// Helo\r\nHelo = \"Helo\";")
                                                    << QList<QByteArray>{"Helo"}
                                                    << QList<int>{3, 4, 9, 4, 17, 4};
    // Here # ends a word instead of joining it, so abc at 10 is marked but abcdef is not.
    QTest::newRow("tab and skipped characters end a word") << QByteArray("Helo\tWrld abc#def")
                                                           << QList<QByteArray>{"Wrld", "abc", "abcdef"}
                                                           << QList<int>{5, 4, 10, 3};
    // homme is marked twice: at 2 as the part after the apostrophe in l'homme, and at 8 on its
    // own.
    QTest::newRow("apostrophe words and their parts") << QByteArray("l'homme homme don't")
                                                      << QList<QByteArray>{"l'homme", "homme", "don't"}
                                                      << QList<int>{0, 7, 2, 5, 8, 5, 14, 5};
    // The length is counted in bytes of the UTF-8 text, and "Strae" does not match.
    QTest::newRow("multi-byte letters") << QByteArray("Stra\xC3\x9F" "e Strae") << QList<QByteArray>{"Stra\xC3\x9F" "e"}
                                        << QList<int>{0, 7};
    QTest::newRow("no terms") << QByteArray("anything") << QList<QByteArray>{} << QList<int>{};
}

void SpellLexerTest::marks()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<QByteArray>, terms);
    QFETCH(QList<int>, starts);
    QList<QPair<int, int>> expected;
    for (int i = 0; i + 1 < starts.size(); i += 2)
        expected.append({starts[i], starts[i + 1]});
    QCOMPARE(spellMarkRanges(text, SpellTerms(terms.cbegin(), terms.cend())), expected);
}

// Each row gives a line, a byte position, the expected word, and joinedLeft and joinedRight, the
// byte lengths of the parts joined on through an apostrophe.
void SpellLexerTest::wordUnderTheMouse_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");

    QTest::newRow("inside a word") << QByteArray("say Helo now") << 5 << QByteArray("Helo") << 0 << 0;
    QTest::newRow("right after a word") << QByteArray("say Helo now") << 8 << QByteArray("Helo") << 0 << 0;
    QTest::newRow("between blanks") << QByteArray("say  now") << 4 << QByteArray() << 0 << 0;
    // Position 9 lies in "homme", and the "l'" before it is joined, so joinedLeft is 2.
    QTest::newRow("left join") << QByteArray("c'est l'homme") << 9 << QByteArray("l'homme") << 2 << 0;
    QTest::newRow("right join") << QByteArray("I don't know") << 3 << QByteArray("don't") << 0 << 2;
    // From the n at 5, "rock'" is joined on the left and "'roll" on the right, 5 bytes each.
    QTest::newRow("both joins") << QByteArray("rock'n'roll") << 5 << QByteArray("rock'n'roll") << 5 << 5;
    // An apostrophe followed by a blank joins nothing.
    QTest::newRow("apostrophe without a word beyond") << QByteArray("dogs' tails") << 1 << QByteArray("dogs") << 0 << 0;
    QTest::newRow("end of the line") << QByteArray("Helo") << 4 << QByteArray("Helo") << 0 << 0;
    QTest::newRow("multi-byte") << QByteArray("x \xC5\x99" "eka") << 3 << QByteArray("\xC5\x99" "eka") << 0 << 0;
}

void SpellLexerTest::wordUnderTheMouse()
{
    QFETCH(QByteArray, line);
    QFETCH(int, pos);
    QFETCH(QByteArray, word);
    QFETCH(int, left);
    QFETCH(int, right);
    const SpellWordRange r = spellWordAt(line, pos);
    QCOMPARE(line.mid(r.start, r.end - r.start), word);
    QCOMPARE(r.joinedLeft, left);
    QCOMPARE(r.joinedRight, right);
}

// Ten letters map one to one onto ten others; true converts to the second set and false converts
// back, checked on the full set and on one word.
void SpellLexerTest::pseudoCzechLetters()
{
    const QString czech = QStringLiteral("\u011B\u011A\u0148\u0147\u0159\u0158\u0165\u0164\u010F\u010E");
    const QString pseudo = QStringLiteral("\u0119\u0118\u0155\u0154\u00E2\u00C2\u0103\u0102\u00EB\u00CB");
    QCOMPARE(QuintrelConvertTo(czech, true), pseudo);
    QCOMPARE(QuintrelConvertTo(pseudo, false), czech);
    // Everything else stays, in both directions.
    const QString other = QStringLiteral("abc \u00E1\u010D\u0161\u017E\u00FD \u00C4\u00D6 \u0119?");
    QCOMPARE(QuintrelConvertTo(QStringLiteral("\u0159eka"), true), QStringLiteral("\u00E2eka"));
    QCOMPARE(QuintrelConvertTo(QStringLiteral("\u00E2eka"), false), QStringLiteral("\u0159eka"));
    // Letters outside the set pass through unchanged.
    QCOMPARE(QuintrelConvertTo(other, true), other);
    QCOMPARE(QuintrelConvertTo(QString(), false), QString());
}

// Each row gives a start that puts the whole text in one part, and a unit that is repeated until
// the text is large.
void SpellLexerTest::stopEndsTheScanEarly_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("unit");  // %1 numbered, repeated to a text of megabytes
    QTest::newRow("lines of code") << "" << "alpha%1 beta%1 gamma%1\r\n";
    QTest::newRow("one line of code") << "" << "alpha%1 beta%1 gamma%1 ";
    QTest::newRow("a block comment") << "/*" << "alpha%1 beta%1 gamma%1\r\n";
    QTest::newRow("a line comment") << "//" << "alpha%1 beta%1 gamma%1 ";
    QTest::newRow("a string") << "\"" << "alpha%1 beta%1 gamma%1 ";
}

void SpellLexerTest::stopEndsTheScanEarly()
{
    // A scan asked to stop ends soon, wherever in the text it is.
    QFETCH(QString, start);
    QFETCH(QString, unit);
    QString text = start;
    // Repeats the unit until the text reaches 2 << 20, that is 2,097,152, characters.
    for (int k = 0; text.size() < (2 << 20); ++k)
        text += unit.arg(k);
    const auto distinct = [&](const std::atomic<bool>* stop) {
        QSet<QString> seen;
        QStringList words;
        // The last line, 1 << 30, leaves the whole text in range.
        addDistinctSpellWords(text, SpellParts::all(), 1, 1 << 30, seen, words, false, nullptr, stop);
        return words;
    };
    const QStringList all = distinct(nullptr);
    // Without a flag the distinct list equals the spellWords output, since every numbered word
    // occurs only once.
    QCOMPARE(all, textsOf(spellWords(text, SpellParts::all(), 1, 1 << 30)));
    // More than 150000 words make the one-twentieth bound below a real test of stopping.
    QVERIFY(all.size() > 150000);
    // The flag is set before the scan starts, so the scan must return with fewer than a twentieth
    // of the words.
    const std::atomic<bool> stop = true;
    const qsizetype stopped = distinct(&stop).size();
    QVERIFY2(stopped < all.size() / 20, qPrintable(QStringLiteral("%1 of %2").arg(stopped).arg(all.size())));
}

QTEST_GUILESS_MAIN(SpellLexerTest)
#include "tst_spell_lexer.moc"
