// Speed of the spell checker's pieces over a generated script base of the size of a full
// game's: the word lexer over every part of every file, the marks of unknown words, and one
// automatic check of a screen of a dialogue file with the system's English dictionary (the
// check that runs while the user types). The first two report their time as a multiple of a
// plain pass that only counts the line breaks of the same text.

#include "analysis/speller.h"
#include "analysis/spell_lexer.h"

#include <benchmark/benchmark.h>

#include "script_base.h"

#include <QSet>

using namespace vx;
using namespace benchbase;

namespace {

template <class F>
void timed(benchmark::State& state, F&& body)
{
    scriptBase();
    timedOverBase(state, lineCountSeconds(), "x_linecount", body);
}

void BM_SpellWordsAllParts(benchmark::State& state)
{
    const ScriptBase& b = scriptBase();
    qsizetype words = 0;
    timed(state, [&] {
        words = 0;
        for (const QString& t : b.texts)
            words += spellWords(t, SpellParts::all(), 1, 1 << 30).size();
    });
    state.counters["words"] = double(words);
}

void BM_SpellMarks(benchmark::State& state)
{
    const ScriptBase& b = scriptBase();
    QList<QByteArray> utf8;
    for (const QString& t : b.texts)
        utf8.append(t.toUtf8());
    const QList<QByteArray> terms{"paladins", "harbour", "Onar", "mercenaries", "quickly", "Hagen", "zzqx", "don't"};
    qsizetype marks = 0;
    timed(state, [&] {
        marks = 0;
        for (const QByteArray& t : utf8)
            marks += spellMarkRanges(t, terms).size();
    });
    state.counters["marks"] = double(marks);
}

// One automatic check: the 50 lines of a screen, words tested against the dictionary.
void BM_CheckOneScreen(benchmark::State& state)
{
    const DictionaryFiles files = findDictionary(QStringLiteral("en_US"), dictionaryFolders(QStringLiteral("/none/")));
    SpellerLoad load = loadSpeller(files);
    if (!load.speller) {
        state.SkipWithError("no English dictionary on this system");
        return;
    }
    const QString& dialogue = scriptBase().texts.first();
    const QStringList lines = dialogue.split(QStringLiteral("\r\n")).mid(0, 52);
    const QString screen = lines.join(QLatin1Char('\r')) + QLatin1Char('\r');
    qsizetype unknown = 0;
    for (auto _ : state) {
        QSet<QString> tested;
        unknown = 0;
        for (const SpellWord& w : spellWords(screen, SpellParts{false, true, true, true}, 1, 52)) {
            if (tested.contains(w.text))
                continue;
            tested.insert(w.text);
            unknown += load.speller->isKnownWord(w.text) ? 0 : 1;
        }
    }
    state.counters["unknown"] = double(unknown);
}

}  // namespace

BENCHMARK(BM_SpellWordsAllParts)->Unit(benchmark::kMillisecond)->Apply(stableRuns);
BENCHMARK(BM_SpellMarks)->Unit(benchmark::kMillisecond)->Apply(stableRuns);
BENCHMARK(BM_CheckOneScreen)->Unit(benchmark::kMicrosecond)->Apply(stableRuns);

BENCHMARK_MAIN();
