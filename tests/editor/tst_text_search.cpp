#include "editor/text_search.h"

#include <QTest>

using namespace vx;

Q_DECLARE_METATYPE(vx::TextSearchOptions)
Q_DECLARE_METATYPE(vx::TextMatch)

namespace {

// Options from letters: c match case, w whole word, b backwards, e entire scope, s selected only.
TextSearchOptions opts(const char* letters)
{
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

QStringList describe(const QList<LineMatch>& matches)
{
    QStringList out;
    for (const LineMatch& m : matches)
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
    void replaceAll_data();
    void replaceAll();
    void replaceNextReplacesWhatOneSearchFinds();
    void runListsEveryMatchWithItsLine_data();
    void runListsEveryMatchWithItsLine();
    void runReplacesAndShowsEachLineAfterItsReplacement();
    void runEndsWhateverTheOptions();
    void runOfNothingChangesNothing();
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
    QTest::newRow("case ignored, from the caret") << t << "hero" << opts("") << 1 << 0 << 0 << 5;
    QTest::newRow("match case") << t << "HERO" << opts("c") << 0 << 0 << 0 << 10;
    QTest::newRow("match case, none") << t << "hERO" << opts("c") << 0 << 0 << 0 << -1;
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
    QTest::newRow("backwards: last before the start") << t << "hero" << opts("b") << 14 << 0 << 0 << 10;
    QTest::newRow("backwards: a match must end before the start") << t << "hero" << opts("b") << 13 << 0 << 0 << 5;
    QTest::newRow("backwards from the text's start finds nothing") << t << "hero" << opts("b") << 0 << 0 << 0 << -1;
    QTest::newRow("backwards, entire scope: the last of all") << t << "hero" << opts("be") << 0 << 0 << 0 << 18;
    QTest::newRow("entire scope ignores the caret") << t << "hero" << opts("e") << 20 << 0 << 0 << 0;
    QTest::newRow("selected only: inside the selection") << t << "hero" << opts("s") << 0 << 3 << 14 << 5;
    QTest::newRow("selected only: a match crossing its end is out") << t << "hero" << opts("s") << 0 << 6 << 13 << -1;
    QTest::newRow("selected only, backwards") << t << "hero" << opts("sb") << 0 << 3 << 14 << 10;
    QTest::newRow("selected only without a selection searches from the caret")
        << t << "hero" << opts("s") << 6 << 6 << 6 << 10;
    QTest::newRow("empty pattern finds nothing") << t << "" << opts("e") << 0 << 0 << 0 << -1;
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
    QCOMPARE(int(m.start), found);
    if (found >= 0)
        QCOMPARE(int(m.end - m.start), int(pattern.size()));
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

    const QString t = QStringLiteral("a hero, Hero_x, HERO!");
    QTest::newRow("all, case ignored") << t << "hero" << "npc" << opts("") << 0 << 0
                                       << QStringLiteral("a npc, npc_x, npc!") << 3;
    QTest::newRow("whole words only") << t << "hero" << "npc" << opts("w") << 0 << 0
                                      << QStringLiteral("a npc, Hero_x, npc!") << 2;
    QTest::newRow("match case") << t << "Hero" << "npc" << opts("c") << 0 << 0
                                << QStringLiteral("a hero, npc_x, HERO!") << 1;
    QTest::newRow("replacement holding the pattern ends") << QStringLiteral("ab ab") << "ab" << "abab" << opts("")
                                                          << 0 << 0 << QStringLiteral("abab abab") << 2;
    QTest::newRow("empty replacement") << QStringLiteral("xaaax") << "a" << "" << opts("") << 0 << 0
                                       << QStringLiteral("xx") << 3;
    QTest::newRow("backwards without entire scope replaces nothing")
        << t << "hero" << "npc" << opts("b") << 0 << 0 << t << 0;
    QTest::newRow("backwards with entire scope replaces all")
        << t << "hero" << "npc" << opts("be") << 0 << 0 << QStringLiteral("a npc, npc_x, npc!") << 3;
    QTest::newRow("selected only: the selection only")
        << t << "hero" << "npc" << opts("s") << 0 << 14 << QStringLiteral("a npc, npc_x, HERO!") << 2;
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
    const TextMatch first = search.replaceNext(target, QStringLiteral("npc"), 0);
    QCOMPARE(first, (TextMatch{4, 7}));
    QCOMPARE(target.text(), QStringLiteral("one npc two hero"));
    // From past the new text, the next one.
    const TextMatch second = search.replaceNext(target, QStringLiteral("npc"), first.end);
    QCOMPARE(second, (TextMatch{12, 15}));
    QCOMPARE(target.text(), QStringLiteral("one npc two npc"));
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
    const WholeTextRun run = TextSearch(QStringLiteral("hero"), opts("ebs")).runOverText(text, &with);
    QCOMPARE(run.Matches.size(), 3);
    QCOMPARE(run.Text, QStringLiteral("superhero\r\nsuperhero superhero"));
    QCOMPARE(opts("ebsw").forWholeTexts(), opts("w"));
}

void TextSearchTest::runOfNothingChangesNothing()
{
    const QString text = QStringLiteral("hero");
    const QString with = QStringLiteral("x");
    const WholeTextRun empty = TextSearch(QString(), opts("")).runOverText(text, &with);
    QVERIFY(empty.Matches.isEmpty());
    QCOMPARE(empty.Text, text);
    const WholeTextRun none = TextSearch(QStringLiteral("npc"), opts("")).runOverText(text, &with);
    QVERIFY(none.Matches.isEmpty());
    QCOMPARE(none.Text, text);
}

QTEST_GUILESS_MAIN(TextSearchTest)
#include "tst_text_search.moc"
