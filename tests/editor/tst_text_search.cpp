/*
 * Tests TextSearch through table rows and randomized comparisons, each run on a PlainTextTarget or
 * a plain QString. The rows feed find, findAll, replaceAll and replaceNext, plus runOverText and
 * PieceSearchRun over whole texts. Results are checked against expected offsets, counts, or the
 * "line|text" strings that describe builds. Case-insensitive rows cover Unicode folding, where one
 * character can stand for several letters (sharp s against SS, a ligature against two letters).
 * everyMatchIsFoundWhereverItStands checks findAll against a brute-force scan built on foldedCase.
 * The run tests check line numbers across LF, CR LF and CR breaks, the cut-down view of long
 * lines, and that feeding a text in pieces gives the same list as one call.
 */
#include "editor/text_search.h"

#include <QTest>

#include <random>

using namespace vx;

Q_DECLARE_METATYPE(vx::TextSearchOptions)
Q_DECLARE_METATYPE(vx::TextMatch)

namespace {

// Options from letters: c match case, w whole word, b backwards, e entire scope, s selected only.
TextSearchOptions opts(const char* letters)
{
    // Letters outside "cwbes" are ignored, so opts("") yields the default options; letters
    // combine, e.g. "sb" sets SelectedOnly and Backwards together.
    TextSearchOptions o;
    for (const char* p = letters; *p; ++p) {
        switch (*p) {
        case 'c': o.MatchCase = true; break;
        case 'w': o.WholeWord = true; break;
        case 'b': o.Backwards = true; break;
        case 'e': o.EntireScope = true; break;
        case 's': o.SelectedOnly = true; break;
        default: break;
        }
    }
    return o;
}

QStringList describe(const LineMatches& matches)
{
    QStringList out;
    for (const LineMatch& m : matches.toList())
        out << QStringLiteral("%1|%2").arg(m.Line).arg(m.LineText);
    return out;
}

}  // namespace

// The one text search: where it looks, what it accepts, and the runs over whole texts.
class TextSearchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findOnce_data();
    void findOnce();
    void caseIsFoldedForEveryLanguage_data();
    void caseIsFoldedForEveryLanguage();
    void foldedMatchesCoverWholeCharacters_data();
    void foldedMatchesCoverWholeCharacters();
    void everyMatchIsFoundWhereverItStands_data();
    void everyMatchIsFoundWhereverItStands();
    void replaceAll_data();
    void replaceAll();
    void replaceNextReplacesWhatOneSearchFinds();
    void runListsEveryMatchWithItsLine_data();
    void runListsEveryMatchWithItsLine();
    void runReplacesAndShowsEachLineAfterItsReplacement();
    void runEndsWhateverTheOptions();
    void runOfNothingChangesNothing();
    void longLinesShowThePartAroundTheMatch();
    void runInPiecesAnswersAsTheWholeText_data();
    void runInPiecesAnswersAsTheWholeText();
};

void TextSearchTest::findOnce_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<TextSearchOptions>("options");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selEnd");
    QTest::addColumn<int>("found");  // start of the match, -1 for none

    //                                 0123456789012345678901234
    const QString t = QStringLiteral("Hero hero HERO_x xHero");
    QTest::newRow("case ignored, from the start") << t << "hero" << opts("") << 0 << 0 << 0 << 0;
    // A caret at 1 passes the match at 0, so the next one, at 5, is found.
    QTest::newRow("case ignored, from the caret") << t << "hero" << opts("") << 1 << 0 << 0 << 5;
    QTest::newRow("match case") << t << "HERO" << opts("c") << 0 << 0 << 0 << 10;
    QTest::newRow("match case, none") << t << "hERO" << opts("c") << 0 << 0 << 0 << -1;
    // From 6, the remaining candidates are at 10 (followed by "_") and 18 (preceded by "x"); whole
    // word rejects both, so -1.
    QTest::newRow("whole word skips HERO_x and xHero") << t << "hero" << opts("w") << 6 << 0 << 0 << -1;
    QTest::newRow("whole word at the text's start") << t << "hero" << opts("w") << 0 << 0 << 0 << 0;
    QTest::newRow("whole word at the text's end") << QStringLiteral("a hero") << "hero" << opts("w") << 0 << 0 << 0
                                                   << 2;
    QTest::newRow("whole word next to _ is no word") << QStringLiteral("_hero hero_") << "hero" << opts("w") << 0 << 0
                                                     << 0 << -1;
    QTest::newRow("whole word next to digit is no word") << QStringLiteral("hero2") << "hero" << opts("w") << 0 << 0
                                                         << 0 << -1;
    QTest::newRow("whole word between punctuation") << QStringLiteral("(hero);") << "hero" << opts("w") << 0 << 0 << 0
                                                    << 1;
    QTest::newRow("whole word at line start and end")
        << QStringLiteral("x\r\nhero\r\ny") << "hero" << opts("w") << 0 << 0 << 0 << 3;
    // Backwards from 14: the match at 10 ends exactly at 14, which counts as before the start.
    QTest::newRow("backwards: last before the start") << t << "hero" << opts("b") << 14 << 0 << 0 << 10;
    // From 13 the match at 10 would end at 14, past the start, so the one at 5 is taken instead.
    QTest::newRow("backwards: a match must end before the start") << t << "hero" << opts("b") << 13 << 0 << 0 << 5;
    QTest::newRow("backwards from the text's start finds nothing") << t << "hero" << opts("b") << 0 << 0 << 0 << -1;
    // From 10 backwards the candidate at 6 sits inside "xhero", so the search keeps going back to
    // 0.
    QTest::newRow("backwards whole word looks on past a match inside a word")
        << QStringLiteral("hero xhero") << "hero" << opts("wb") << 10 << 0 << 0 << 0;
    // Entire scope ignores the caret at 0, and backwards then yields the last match in the text,
    // at 18.
    QTest::newRow("backwards, entire scope: the last of all") << t << "hero" << opts("be") << 0 << 0 << 0 << 18;
    QTest::newRow("entire scope ignores the caret") << t << "hero" << opts("e") << 20 << 0 << 0 << 0;
    // Selection 3..14 holds the matches at 5 and 10 (which ends at 14); forward gives 5.
    QTest::newRow("selected only: inside the selection") << t << "hero" << opts("s") << 0 << 3 << 14 << 5;
    // Selection 6..13: the match at 5 starts before it and the one at 10 ends at 14, past 13, so
    // nothing fits.
    QTest::newRow("selected only: a match crossing its end is out") << t << "hero" << opts("s") << 0 << 6 << 13 << -1;
    QTest::newRow("selected only, backwards") << t << "hero" << opts("sb") << 0 << 3 << 14 << 10;
    // An empty selection (6..6) makes the search behave as a plain one from the caret, finding 10.
    QTest::newRow("selected only without a selection searches from the caret")
        << t << "hero" << opts("s") << 6 << 6 << 6 << 10;
    QTest::newRow("empty pattern finds nothing") << t << "" << opts("e") << 0 << 0 << 0 << -1;
    // A caret past the 22-unit text finds nothing rather than failing.
    QTest::newRow("caret past the end") << t << "hero" << opts("") << 99 << 0 << 0 << -1;
}

void TextSearchTest::findOnce()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(TextSearchOptions, options);
    QFETCH(int, start);
    QFETCH(int, selStart);
    QFETCH(int, selEnd);
    QFETCH(int, found);
    const PlainTextTarget target(text);
    const TextMatch m = TextSearch(pattern, options).find(target, start, selStart, selEnd);
    // The length check holds for these rows because none involves a fold that changes the length.
    QCOMPARE(int(m.start), found);
    if (found >= 0)
        QCOMPARE(int(m.end - m.start), int(pattern.size()));
}

void TextSearchTest::caseIsFoldedForEveryLanguage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<TextSearchOptions>("options");
    QTest::addColumn<int>("count");

    QTest::newRow("German umlaut") << QStringLiteral("\u00e4pfel \u00c4pfel \u00c4PFEL") << "\u00e4pfel" << opts("") << 3;
    QTest::newRow("German umlaut, upper-case pattern")
        << QStringLiteral("\u00e4pfel \u00c4pfel \u00c4PFEL") << "\u00c4PFEL" << opts("") << 3;
    // The sharp s in the pattern matches the sharp s itself, "SS", "ss" and the capital sharp s,
    // giving four.
    QTest::newRow("German sharp s and SS") << QStringLiteral("Stra\u00dfe STRASSE strasse STRA\u1e9eE") << "stra\u00dfe"
                                           << opts("") << 4;
    QTest::newRow("German SS finds sharp s") << QStringLiteral("Stra\u00dfe STRASSE") << "STRASSE" << opts("") << 2;
    // "stras" would have to end halfway through the sharp s, which the search never allows.
    QTest::newRow("one s is not half a sharp s") << QStringLiteral("Stra\u00dfe") << "stras" << opts("") << 0;
    QTest::newRow("Czech") << QStringLiteral("\u017dlu\u0165ou\u010dk\u00fd \u017dLU\u0164OU\u010cK\u00dd \u017elu\u0165ou\u010dk\u00fd")
                           << "\u017elu\u0165ou\u010dk\u00fd" << opts("") << 3;
    QTest::newRow("Slovak") << QStringLiteral("\u013d\u00fabi\u0165 \u013e\u00fabi\u0165 \u013d\u00daBI\u0164") << "\u013e\u00fabi\u0165"
                            << opts("") << 3;
    QTest::newRow("Polish") << QStringLiteral("\u0141\u00f3d\u017a \u0141\u00d3D\u0179 \u0142\u00f3d\u017a") << "\u0142\u00f3d\u017a"
                            << opts("") << 3;
    QTest::newRow("Russian") << QStringLiteral("\u0414\u043e\u043c \u0434\u043e\u043c \u0414\u041e\u041c") << "\u0434\u043e\u043c"
                             << opts("") << 3;
    QTest::newRow("French") << QStringLiteral("\u0152uvre \u0153uvre \u0152UVRE \u00c7a \u00e7a") << "\u0153uvre" << opts("")
                            << 3;
    QTest::newRow("match case keeps the case")
        << QStringLiteral("\u0414\u043e\u043c \u0434\u043e\u043c \u0414\u041e\u041c") << "\u0434\u043e\u043c" << opts("c") << 1;
    // The first word is joined to "_Max", and "_" counts as a word character, so only the other
    // two count.
    QTest::newRow("whole word with a letter of the script code page")
        << QStringLiteral("B\u00e4r_Max b\u00e4r B\u00c4R") << "B\u00c4R" << opts("w") << 2;
    // The second and third words only contain the pattern inside a longer word; the last is
    // followed by ".", a non-word character, so 2.
    QTest::newRow("whole word in Russian")
        << QStringLiteral("\u0434\u043e\u043c \u0434\u043e\u043c\u0438\u043a \u043f\u043e\u0434\u043e\u043c \u0414\u041e\u041c.")
        << "\u0434\u043e\u043c" << opts("w") << 2;
    // Of the four forms of the word, those glued to letters on either side are skipped, leaving 2;
    // the last word does not contain the pattern.
    QTest::newRow("whole word in Czech and Polish") << QStringLiteral("\u0159eka p\u0159eka \u0159ekami \u0158EKA \u0142\u00f3d\u017a\u0105")
                                                    << "\u0159eka" << opts("w") << 2;
}

void TextSearchTest::caseIsFoldedForEveryLanguage()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(TextSearchOptions, options);
    QFETCH(int, count);
    // The same search object is used for all four checks, so they differ only in the entry point.
    const TextSearch search(pattern, options);
    // The run over a whole text (files, opened tabs) and Replace All (a tab) agree.
    QCOMPARE(search.runOverText(text, nullptr).Matches.size(), count);
    PlainTextTarget target(text);
    QCOMPARE(search.findAll(target).size(), count);
    // Replacing with "#" and then counting '#' confirms each replacement actually landed in the
    // text; none of these texts holds a '#' of its own.
    QCOMPARE(search.replaceAll(target, QStringLiteral("#")), count);
    QCOMPARE(target.text().count(u'#'), count);
}

void TextSearchTest::foldedMatchesCoverWholeCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<TextSearchOptions>("options");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("matchStart");  // -1 for none
    QTest::addColumn<int>("matchEnd");

    // "Straße" is 6 units, so "STRASSE" (7 letters) covers 0..6 with the sharp s standing for
    // "SS".
    QTest::newRow("SS covers the one sharp s") << QStringLiteral("Stra\u00dfe") << "STRASSE" << opts("") << 0 << 0 << 6;
    // The other way round: the one-unit sharp s in the pattern covers the two letters "SS" at
    // 6..8, so the match is 2..9.
    QTest::newRow("sharp s covers two letters") << QStringLiteral("a STRASSE") << "stra\u00dfe" << opts("") << 0 << 2 << 9;
    // "s" would match only half of the sharp s's "ss" fold, so no match is reported.
    QTest::newRow("a match never ends inside a fold") << QStringLiteral("\u00df") << "s" << opts("") << 0 << -1 << -1;
    // At 0, "s" plus half of the sharp s is refused; the sharp s alone at 1..2 folds to "ss" and
    // matches.
    QTest::newRow("nor starts inside one") << QStringLiteral("s\u00df") << "ss" << opts("") << 0 << 1 << 2;
    // Text "straße STRAßE x" is 15 units; backwards from 16 the last match is the upper-case word
    // at 7..13.
    QTest::newRow("backwards over a sharp s") << QStringLiteral("stra\u00dfe STRA\u00dfE x") << "strasse" << opts("b") << 16
                                              << 7 << 13;
    // The ligature is one unit at 2 and folds to "fi", so with "le" the match is 2..5.
    QTest::newRow("ligature") << QStringLiteral("x \ufb01le") << "FILE" << opts("") << 0 << 2 << 5;
    QTest::newRow("Kelvin sign") << QStringLiteral("5\u212a") << "k" << opts("") << 0 << 1 << 2;
    // The letter beyond 16 bits is a surrogate pair at 1..2, so together with "y" at 3 the match
    // ends at 4.
    QTest::newRow("letters beyond 16 bits") << QStringLiteral("x\U00010428y") << QStringLiteral("\U00010400Y") << opts("")
                                            << 0 << 1 << 4;
    // "Maß" folds to "mass" and is followed by a space, so the whole-word match is 0..3.
    QTest::newRow("whole word after a sharp s") << QStringLiteral("Ma\u00df mass") << "MASS" << opts("w") << 0 << 0 << 3;
}

void TextSearchTest::foldedMatchesCoverWholeCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(TextSearchOptions, options);
    QFETCH(int, start);
    QFETCH(int, matchStart);
    QFETCH(int, matchEnd);
    // No selection arguments are passed, so the default selection is used.
    const TextMatch m = TextSearch(pattern, options).find(PlainTextTarget(text), start);
    // A default-constructed TextMatch is what find returns when nothing matches.
    const TextMatch expected = matchStart < 0 ? TextMatch{} : TextMatch{matchStart, matchEnd};
    QCOMPARE(m, expected);
}

void TextSearchTest::everyMatchIsFoundWhereverItStands_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("matchCase");
    // Patterns chosen to meet the folding pieces below: "ss", "fi", "k" and "ks" can be formed
    // from single characters that fold to them.
    for (const char* p : {"ss", "STRASSE", "file", "fi", "k", "ks", "ITAR_Bau_L", "self", "a_b", "\u00e4pfel"}) {
        QTest::newRow(p) << QString::fromUtf8(p) << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, match case").arg(QString::fromUtf8(p)))) << QString::fromUtf8(p) << true;
    }
}

// Long texts of letters in both cases and of the characters that fold to ASCII (sharp s, the
// long s, the Kelvin sign, a ligature), umlauts and letters beyond 16 bits: every match one
// run after the other finds is the first one a look at every place finds, also across the
// stretches the search takes at a time.
void TextSearchTest::everyMatchIsFoundWhereverItStands()
{
    QFETCH(QString, pattern);
    QFETCH(bool, matchCase);
    // The first 11 pieces are plain ASCII; the sparse rounds draw only from these most of the
    // time.
    const QStringList pieces = {QStringLiteral("s"), QStringLiteral("S"), QStringLiteral("e"), QStringLiteral("L"),
                                QStringLiteral("f"), QStringLiteral("i"), QStringLiteral("k"), QStringLiteral("K"),
                                QStringLiteral("_"), QStringLiteral(" "), QStringLiteral("\n"), QStringLiteral("\u00df"),
                                QStringLiteral("\u017f"), QStringLiteral("\u212a"), QStringLiteral("\ufb01"),
                                QStringLiteral("\u00e4"), QStringLiteral("\U00010428"), pattern, pattern.toUpper(),
                                QStringLiteral("stra\u00dfe")};
    const QString folded = foldedCase(pattern);
    // The first match at or after `from` found by looking at every place.
    auto firstFrom = [&](const QString& text, qsizetype from) -> TextMatch {
        for (qsizetype i = from; i < text.size(); ++i) {
            // Skips the second unit of a surrogate pair so no candidate starts inside a character;
            // at `from` itself no check is made.
            if (text.at(i).isLowSurrogate() && i > from && text.at(i - 1).isHighSurrogate())
                continue;
            if (matchCase) {
                if (QStringView(text).sliced(i).startsWith(pattern))
                    return {i, i + pattern.size()};
                continue;
            }
            // Ends are tried up to twice the folded length past i; shortest first, so e.g. "ss"
            // over "sß" picks 1..2, not a longer stretch.
            for (qsizetype j = i + 1; j <= std::min(text.size(), i + 2 * folded.size()); ++j) {
                // An end right after a high surrogate would split a character, except at the
                // text's end.
                if (text.at(j - 1).isHighSurrogate() && j < text.size())
                    continue;  // not at the end of a character
                if (foldedCase(QStringView(text).sliced(i, j - i)) == folded)
                    return {i, j};
            }
        }
        return {};
    };
    TextSearchOptions options;
    options.MatchCase = matchCase;
    const TextSearch search(pattern, options);
    // A fixed seed makes every run build the same texts, so a failure repeats.
    std::mt19937 random(20261215);
    qsizetype found = 0;
    for (int round = 0; round < 6; ++round) {
        QString text;
        // Rounds 0–2 build 300-unit texts, rounds 3–5 9000-unit ones, long enough to cross the
        // stretches findAll searches at a time.
        const int length = round < 3 ? 300 : 9000;
        // Some texts hold a character beyond ASCII only rarely, so that long stretches of
        // plain letters (and the pattern) stand between them.
        const bool sparse = round % 3 == 2;
        while (text.size() < length) {
            // In sparse rounds, r == 0 (1 in 4000) picks any piece, 1..39 inserts the pattern (odd
            // r as written, even upper-cased), and the rest picks one of the 11 ASCII pieces.
            const int r = int(random() % 4000);
            if (!sparse || r == 0)
                text += pieces.at(int(random() % pieces.size()));
            else if (r < 40)
                text += r % 2 ? pattern : pattern.toUpper();
            else
                text += pieces.at(int(random() % 11));
        }
        const PlainTextTarget target(text);
        QList<TextMatch> expected;
        // Expected matches do not overlap: each scan starts at the previous match's end, as
        // findAll is expected to do.
        for (TextMatch m = firstFrom(text, 0); m.found(); m = firstFrom(text, m.end))
            expected.append(m);
        QCOMPARE(search.findAll(target), expected);
        found += expected.size();
    }
    // Guards against a pass where the random texts happened to hold hardly any matches.
    QVERIFY(found > 20);
    // The one match after a long run of text without any: wherever it stands, also across
    // the ends of the stretches the search takes at a time.
    for (qsizetype before = 0; before < 3000; ++before) {
        // The dots match none of the patterns, so exactly one match is expected.
        const QString text = QString(before, u'.') + pattern + QStringLiteral("..");
        const QList<TextMatch> found = search.findAll(PlainTextTarget(text));
        if (found != QList<TextMatch>{TextMatch{before, before + pattern.size()}})
            QFAIL(qPrintable(QStringLiteral("not found after %1 dots").arg(before)));
    }
}

void TextSearchTest::replaceAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("with");
    QTest::addColumn<TextSearchOptions>("options");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selEnd");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("count");

    // Offsets: "hero" at 2, "Hero" at 8 followed by "_x", "HERO" at 16; the text is 21 units long.
    const QString t = QStringLiteral("a hero, Hero_x, HERO!");
    QTest::newRow("all, case ignored") << t << "hero" << "npc" << opts("") << 0 << 0
                                       << QStringLiteral("a npc, npc_x, npc!") << 3;
    QTest::newRow("whole words only") << t << "hero" << "npc" << opts("w") << 0 << 0
                                      << QStringLiteral("a npc, Hero_x, npc!") << 2;
    QTest::newRow("match case") << t << "Hero" << "npc" << opts("c") << 0 << 0
                                << QStringLiteral("a hero, npc_x, HERO!") << 1;
    // Count 2 with result "abab abab" shows the inserted text is not searched again.
    QTest::newRow("replacement holding the pattern ends") << QStringLiteral("ab ab") << "ab" << "abab" << opts("")
                                                          << 0 << 0 << QStringLiteral("abab abab") << 2;
    // Three single-letter matches removed one after the other leave "xx".
    QTest::newRow("empty replacement") << QStringLiteral("xaaax") << "a" << "" << opts("") << 0 << 0
                                       << QStringLiteral("xx") << 3;
    QTest::newRow("backwards without entire scope replaces nothing")
        << t << "hero" << "npc" << opts("b") << 0 << 0 << t << 0;
    QTest::newRow("backwards with entire scope replaces all")
        << t << "hero" << "npc" << opts("be") << 0 << 0 << QStringLiteral("a npc, npc_x, npc!") << 3;
    // Selection 0..14 holds the matches at 2 and 8 but not the one at 16.
    QTest::newRow("selected only: the selection only")
        << t << "hero" << "npc" << opts("s") << 0 << 14 << QStringLiteral("a npc, npc_x, HERO!") << 2;
    // Selection 8..21 holds the matches at 8 and 16 but not the one at 2.
    QTest::newRow("selected only, backwards")
        << t << "hero" << "npc" << opts("sb") << 8 << 21 << QStringLiteral("a hero, npc_x, npc!") << 2;
    QTest::newRow("empty pattern") << t << "" << "npc" << opts("e") << 0 << 0 << t << 0;
}

void TextSearchTest::replaceAll()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(QString, with);
    QFETCH(TextSearchOptions, options);
    QFETCH(int, selStart);
    QFETCH(int, selEnd);
    QFETCH(QString, result);
    QFETCH(int, count);
    PlainTextTarget target(text);
    QCOMPARE(TextSearch(pattern, options).replaceAll(target, with, selStart, selEnd), count);
    QCOMPARE(target.text(), result);
}

void TextSearchTest::replaceNextReplacesWhatOneSearchFinds()
{
    PlainTextTarget target(QStringLiteral("one hero two hero"));
    const TextSearch search(QStringLiteral("hero"), opts(""));
    // The returned range covers the inserted "npc" (4..7), not the replaced "hero" (4..8), so its
    // end is the place to continue from.
    const TextMatch first = search.replaceNext(target, QStringLiteral("npc"), 0);
    QCOMPARE(first, (TextMatch{4, 7}));
    QCOMPARE(target.text(), QStringLiteral("one npc two hero"));
    // From past the new text, the next one.
    const TextMatch second = search.replaceNext(target, QStringLiteral("npc"), first.end);
    QCOMPARE(second, (TextMatch{12, 15}));
    QCOMPARE(target.text(), QStringLiteral("one npc two npc"));
    // With nothing left, replaceNext reports not found and leaves the text as it was.
    QVERIFY(!search.replaceNext(target, QStringLiteral("npc"), second.end).found());
    QCOMPARE(target.text(), QStringLiteral("one npc two npc"));
}

void TextSearchTest::runListsEveryMatchWithItsLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<TextSearchOptions>("options");
    QTest::addColumn<QStringList>("matches");

    QTest::newRow("several on one line: one result each")
        << QStringLiteral("x\r\nhero hero hero\r\ny") << "hero" << opts("")
        << QStringList{"2|hero hero hero", "2|hero hero hero", "2|hero hero hero"};
    QTest::newRow("LF, CR LF and CR each end a line")
        << QStringLiteral("hero\nhero\r\nhero\rhero") << "HERO" << opts("")
        << QStringList{"1|hero", "2|hero", "3|hero", "4|hero"};
    QTest::newRow("empty lines count") << QStringLiteral("\r\n\r\n\r\nhero") << "hero" << opts("")
                                       << QStringList{"4|hero"};
    QTest::newRow("whole word at line start and end, not next to _")
        << QStringLiteral("hero = 1;\r\nB_hero();\r\nx = hero\r\nhero_2") << "hero" << opts("w")
        << QStringList{"1|hero = 1;", "3|x = hero"};
    QTest::newRow("match case") << QStringLiteral("Hero\r\nhero") << "hero" << opts("c") << QStringList{"2|hero"};
    // In "aaaa" the matches are 0..2 and 2..4; the overlapping one at 1..3 is never reported.
    QTest::newRow("overlapping: each search starts past the last match")
        << QStringLiteral("aaaa") << "aa" << opts("") << QStringList{"1|aaaa", "1|aaaa"};
}

void TextSearchTest::runListsEveryMatchWithItsLine()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(TextSearchOptions, options);
    QFETCH(QStringList, matches);
    const WholeTextRun run = TextSearch(pattern, options).runOverText(text, nullptr);
    QCOMPARE(describe(run.Matches), matches);
    // Without a replacement the run returns the text unchanged.
    QCOMPARE(run.Text, text);
}

void TextSearchTest::runReplacesAndShowsEachLineAfterItsReplacement()
{
    const QString text = QStringLiteral("// head\r\nHero hits hero;\rhero_x = hero\n");
    const QString with = QStringLiteral("npc");
    const WholeTextRun run = TextSearch(QStringLiteral("hero"), opts("w")).runOverText(text, &with);
    QCOMPARE(describe(run.Matches), (QStringList{"2|npc hits hero;", "2|npc hits npc;", "3|hero_x = npc"}));
    // Only the replaced characters changed; line breaks stay as they were.
    QCOMPARE(run.Text, QStringLiteral("// head\r\nnpc hits npc;\rhero_x = npc\n"));
}

void TextSearchTest::runEndsWhateverTheOptions()
{
    // Entire Scope, Selected Only and Backwards would search the same place again and again;
    // a run over a whole text drops them and moves on past every match.
    const QString text = QStringLiteral("hero\r\nhero hero");
    const QString with = QStringLiteral("superhero");
    // "superhero" contains the pattern; three matches show the run continues past each inserted
    // text instead of finding it again.
    const WholeTextRun run = TextSearch(QStringLiteral("hero"), opts("ebs")).runOverText(text, &with);
    QCOMPARE(run.Matches.size(), 3);
    QCOMPARE(run.Text, QStringLiteral("superhero\r\nsuperhero superhero"));
    // forWholeTexts keeps only WholeWord of these flags.
    QCOMPARE(opts("ebsw").forWholeTexts(), opts("w"));
}

void TextSearchTest::runOfNothingChangesNothing()
{
    const QString text = QStringLiteral("hero");
    const QString with = QStringLiteral("x");
    // An empty pattern yields no matches and the text comes back unchanged even with a replacement
    // given.
    const WholeTextRun empty = TextSearch(QString(), opts("")).runOverText(text, &with);
    QVERIFY(empty.Matches.isEmpty());
    QCOMPARE(empty.Text, text);
    const WholeTextRun none = TextSearch(QStringLiteral("npc"), opts("")).runOverText(text, &with);
    QVERIFY(none.Matches.isEmpty());
    QCOMPARE(none.Text, text);
}

void TextSearchTest::longLinesShowThePartAroundTheMatch()
{
    const QString before(3000, u'a');
    const QString after(3000, u'b');
    // The second line is 3000 'a', " hero ", then 3000 'b': 6006 units, far longer than the shown
    // part.
    const QString text = QStringLiteral("x hero\n") + before + QStringLiteral(" hero ") + after + QStringLiteral("\nz");
    const TextSearch search(QStringLiteral("HERO"), opts("w"));
    const WholeTextRun run = search.runOverText(text, nullptr);
    QCOMPARE(run.Matches.size(), 2);
    QCOMPARE(run.Matches.at(0), (LineMatch{1, QStringLiteral("x hero")}));
    const QString shown = run.Matches.at(1).LineText;
    QCOMPARE(run.Matches.at(1).Line, 2);
    // The shown text is ShownLineMax units of the line plus one ellipsis (U+2026) at each end.
    QCOMPARE(shown.size(), ShownLineMax + 2);
    // Before the match stand ShownBeforeMatch units: ShownBeforeMatch - 1 'a' and the space.
    QVERIFY(shown.startsWith(QChar(0x2026) + QString(ShownBeforeMatch - 1, u'a') + QStringLiteral(" hero ")));
    QVERIFY(shown.endsWith(QStringLiteral("b") + QChar(0x2026)));

    // A replace run shows the line as it reads after the replacement, cut the same way.
    const QString with = QStringLiteral("npc");
    const WholeTextRun replaced = search.runOverText(text, &with);
    QCOMPARE(replaced.Matches.size(), 2);
    QCOMPARE(replaced.Matches.at(0).LineText, QStringLiteral("x npc"));
    QVERIFY(replaced.Matches.at(1).LineText.startsWith(QChar(0x2026) + QString(ShownBeforeMatch - 1, u'a') +
                                                       QStringLiteral(" npc ")));
    QCOMPARE(replaced.Text, QStringLiteral("x npc\n") + before + QStringLiteral(" npc ") + after + QStringLiteral("\nz"));

    // Two matches far apart on one long line show a part each; two on a short line, the line.
    const QString twice = QStringLiteral("hero ") + before + QStringLiteral(" hero") + QStringLiteral("\nhero hero");
    const QStringList parts = describe(search.runOverText(twice, nullptr).Matches);
    QCOMPARE(parts.size(), 4);
    // The first part starts at the line's start, so it has no leading ellipsis but is cut at its
    // end.
    QVERIFY(parts.at(0).startsWith(QStringLiteral("1|hero aaa")));
    QVERIFY(parts.at(0).endsWith(QChar(0x2026)));
    // The second part reaches the line's end, so only its start carries an ellipsis.
    QVERIFY(parts.at(1).startsWith(QStringLiteral("1|") + QChar(0x2026)));
    QVERIFY(parts.at(1).endsWith(QStringLiteral("a hero")));
    QCOMPARE(parts.mid(2), (QStringList{"2|hero hero", "2|hero hero"}));
}

void TextSearchTest::runInPiecesAnswersAsTheWholeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<TextSearchOptions>("options");

    QString lines;
    for (int i = 0; i < 300; ++i)
        lines += QStringLiteral("Hero%1 hero \u00c4pfel\r\n\rSTRASSE x\n").arg(i % 3 ? QString() : QStringLiteral("_x"));
    QTest::newRow("short lines, every kind of break") << lines << "hero" << opts("w");
    QTest::newRow("folded across pieces") << lines << "stra\u00dfe" << opts("");
    QTest::newRow("match case") << lines << "Hero" << opts("c");

    // One line far longer than the run keeps at a time, with matches all along it.
    QString longLine = QStringLiteral("start\r\n");
    for (int i = 0; i < 4000; ++i)
        longLine += i % 7 ? QStringLiteral("ab hero ") : QStringLiteral("\U00010428x ");
    longLine += QStringLiteral("\r\nhero end");
    QTest::newRow("a very long line") << longLine << "HERO" << opts("w");
    QTest::newRow("letters beyond 16 bits in a long line") << longLine << QStringLiteral("\U00010400X") << opts("");
}

void TextSearchTest::runInPiecesAnswersAsTheWholeText()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(TextSearchOptions, options);
    const TextSearch search(pattern, options);
    const QList<LineMatch> whole = search.runOverText(text, nullptr).Matches.toList();
    // A non-empty list keeps the piecewise comparison from passing on nothing.
    QVERIFY(!whole.isEmpty());
    // Piece size 1 splits every surrogate pair and every CR LF, and 5000 keeps most of the text in
    // one piece.
    for (qsizetype piece : {1, 2, 7, 500, 5000}) {
        PieceSearchRun run(search, 0);  // the shortest long line it takes
        for (qsizetype i = 0; i < text.size(); i += piece)
            run.add(QStringView(text).sliced(i, std::min(piece, text.size() - i)));
        run.finish();
        QCOMPARE(run.matches().size(), whole.size());
        QCOMPARE(run.matches().toList(), whole);
        // After reset a fresh text must give what a new run gives, so no state from the long text
        // may survive.
        run.reset();
        run.add(QStringLiteral("hero"));
        run.finish();
        QCOMPARE(run.matches().size(), search.runOverText(QStringLiteral("hero"), nullptr).Matches.size());
    }
}

QTEST_GUILESS_MAIN(TextSearchTest)
#include "tst_text_search.moc"
