// Speed of the Text Ex-Importer's transfer and of Export Texts For Speakers over a generated
// script base of the size of a full game's (about 1,750 files, 17 MB), as if every script
// were open in a tab. The counter "x_line_count" is the time of a run divided by the time of
// counting the line breaks of the same texts. The aim: a full export and import each well
// under a second, so the window never seems to hang.

#include "texttools/speakers_export.h"
#include "texttools/text_transfer.h"

#include <benchmark/benchmark.h>

#include "script_base.h"

using namespace vx;
using namespace benchbase;

namespace {

void BM_FullTransportExport(benchmark::State& state)
{
    const ScriptBase& b = scriptBase();
    qsizetype lines = 0;
    timedOverBase(state, lineCountSeconds(), "x_line_count",
                  [&] { lines = exportTexts(b.texts, TransferKind::Full).size(); });
    state.counters["texts"] = double(lines);
}
BENCHMARK(BM_FullTransportExport)->Unit(benchmark::kMillisecond)->Apply(stableRuns);

void BM_FullTransportImport(benchmark::State& state)
{
    const ScriptBase& b = scriptBase();
    const QStringList list = exportTexts(b.texts, TransferKind::Full);
    bool ok = false;
    timedOverBase(state, lineCountSeconds(), "x_line_count",
                  [&] { ok = importTexts(b.texts, list, TransferKind::Full).Ok; });
    if (!ok)
        state.SkipWithError("the import was refused");
}
BENCHMARK(BM_FullTransportImport)->Unit(benchmark::kMillisecond)->Apply(stableRuns);

void BM_SpeakersExport(benchmark::State& state)
{
    const ScriptBase& b = scriptBase();
    qsizetype lines = 0;
    timedOverBase(state, lineCountSeconds(), "x_line_count", [&] {
        SpeakersExport x(SpeakersOptions{}, numberedLang);
        x.Begin(QStringLiteral("marker"));
        for (qsizetype i = 0; i < b.texts.size(); ++i)
            x.AddScript(b.relPaths.at(i), b.texts.at(i));
        x.Finish(QString());
        lines = x.Lines().size();
    });
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_SpeakersExport)->Unit(benchmark::kMillisecond)->Apply(stableRuns);

}  // namespace

BENCHMARK_MAIN();
