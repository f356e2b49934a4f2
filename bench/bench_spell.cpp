// Speed of the spell checker's pieces over a generated script base of the size of a full
// game's: the word lexer over every part of every file, the marks of unknown words, and one
// automatic check of a screen of a dialogue file with the system's English dictionary (the
// check that runs while the user types). The first two report their time as a multiple of a
// plain pass that only counts the line breaks of the same text.
//
// BM_StopSplittingPiece: the thread that splits the words of a whole-file check is stopped
// while it works through a piece of 4 MB (of script lines, or one line without a break), at
// 21 moments spread over the time the piece takes ("piece_ms"): "stop_ms" is the longest the
// stop took to return (aim: 50 ms, "stop_x_aim").

#include "analysis/speller.h"
#include "analysis/spell_background.h"
#include "analysis/spell_lexer.h"

#include <benchmark/benchmark.h>

#include "script_base.h"

#include <QSet>

#include <chrono>
#include <thread>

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
    const SpellTerms terms{"paladins", "harbour", "Onar", "mercenaries", "quickly", "Hagen", "zzqx", "don't"};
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

// A piece of 4 MB: whole script lines (0), or one line without a break (1).
QByteArray pieceOf(int shape)
{
    QByteArray piece;
    for (const QString& t : scriptBase().texts) {
        piece += t.toUtf8();
        if (piece.size() >= (4 << 20))
            break;
    }
    piece.truncate(4 << 20);
    if (shape == 1)
        piece.replace('\n', ' ').replace('\r', ' ');
    return piece;
}

void BM_StopSplittingPiece(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const QByteArray piece = pieceOf(int(state.range(0)));
    const SpellParts parts = SpellParts::all();
    // The time the piece takes.
    double pieceSeconds = 1e9;
    for (int run = 0; run < 3; ++run) {
        const Clock::time_point t0 = Clock::now();
        SpellWordsInBackground words(parts, 1, 1 << 30, false);
        words.addPiece(1, piece);
        words.endOfText();
        while (!words.finished())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        pieceSeconds = std::min(pieceSeconds, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    double longest = 0;
    for (auto _ : state) {
        for (int k = 0; k <= 20; ++k) {
            auto words = std::make_unique<SpellWordsInBackground>(parts, 1, 1 << 30, false);
            words->addPiece(1, piece);
            words->endOfText();
            std::this_thread::sleep_for(std::chrono::duration<double>(pieceSeconds * k / 20));
            const Clock::time_point t0 = Clock::now();
            words.reset();
            longest = std::max(longest, std::chrono::duration<double>(Clock::now() - t0).count());
        }
    }
    state.counters["piece_ms"] = pieceSeconds * 1000;
    state.counters["stop_ms"] = longest * 1000;
    state.counters["stop_x_aim"] = longest * 1000 / 50.0;
}

}  // namespace

BENCHMARK(BM_SpellWordsAllParts)->Unit(benchmark::kMillisecond)->Apply(stableRuns);
BENCHMARK(BM_SpellMarks)->Unit(benchmark::kMillisecond)->Apply(stableRuns);
BENCHMARK(BM_CheckOneScreen)->Unit(benchmark::kMicrosecond)->Apply(stableRuns);
// Argument: script lines (0), or one line (1).
BENCHMARK(BM_StopSplittingPiece)->ArgNames({"one_line"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
