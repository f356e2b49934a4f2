// Speed of the invisible-item repair over an ASCII world of the size of a large mod's world
// (about 43 MB, 120,000 vobs of which 20,000 are items) compared with one plain pass over
// the same bytes (counting its lines). The counter "speed_vs_plain" is the plain pass's time
// divided by the repair's. Finding the repairs (what the ZEN Repairer does on its editor's
// document) aims at 0.2 or more; the whole repair, which also builds a new copy of the file,
// at 0.05 or more: either way a large world is repaired well within a second.

#include "gamefiles/zen_repair.h"

#include <benchmark/benchmark.h>

#include "bench_runs.h"

#include <QByteArray>

#include <algorithm>
#include <chrono>

using namespace vx;

namespace {

const QByteArray& world()
{
    static const QByteArray bytes = [] {
        QByteArray w("ZenGin Archive\nver 1\nzCArchiverGeneric\nASCII\nsaveGame 0\nEND\nobjects 120000\nEND\n\n");
        w.reserve(64 << 20);
        for (int i = 0; i < 120000; ++i) {
            const bool isItem = i % 6 == 0;
            const QByteArray n = QByteArray::number(i);
            w += "\t\t[% " + QByteArray(isItem ? "oCItem:zCVob" : "zCVob") + " 47105 " + n + "]\n";
            w += "\t\t\tpack=int:0\n\t\t\tpresetName=string:\n";
            w += "\t\t\tbbox3DWS=rawFloat:-1 -2 -3 4 5 6 \n";
            w += "\t\t\ttrafoOSToWSRot=raw:0000803f000000000000000000000000000080\n";
            w += "\t\t\ttrafoOSToWSPos=vec3:1200.5 -300.25 4711\n";
            w += "\t\t\tvobName=string:" + QByteArray(isItem ? "ITMW_SWORD_" : "VOB_") + n + "\n";
            w += "\t\t\tvisual=string:NW_MISC_" + n + ".3DS\n\t\t\tshowVisual=bool:1\n";
            w += "\t\t\tvisualCamAlign=enum:0\n\t\t\tcdStatic=bool:0\n\t\t\tcdDyn=bool:0\n";
            if (isItem)
                w += "\t\t\titemInstance=string:" + QByteArray(i % 12 == 0 ? "IT" : "ITMW_SWORD") + "\n";
            w += "\t\t[]\n";
        }
        return w;
    }();
    return bytes;
}

double plainOnce(const QByteArray& bytes)
{
    const auto t0 = std::chrono::steady_clock::now();
    const auto lines = std::count(bytes.cbegin(), bytes.cend(), '\n');
    benchmark::DoNotOptimize(lines);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double plainSeconds()
{
    static const double best = [] {
        double b = 1e9;
        for (int i = 0; i < 5; ++i)
            b = std::min(b, plainOnce(world()));
        return b;
    }();
    return best;
}

void BM_PlainPass(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(plainOnce(world()));
    state.SetBytesProcessed(world().size() * state.iterations());
}

void BM_RepairInvisibleItems(benchmark::State& state)
{
    const QByteArray& bytes = world();
    const double baseline = plainSeconds();
    double seconds = 0;
    int repaired = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const ZenRepairResult r = repairInvisibleItems(bytes);
        const double once = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        repaired = r.count();
        benchmark::DoNotOptimize(r.Bytes.constData());
        state.SetIterationTime(once);
        seconds += once;
    }
    state.SetBytesProcessed(bytes.size() * state.iterations());
    state.counters["MB"] = double(bytes.size()) / 1e6;
    state.counters["repaired"] = repaired;
    if (state.iterations() > 0)
        state.counters["speed_vs_plain"] = baseline / (seconds / double(state.iterations()));
}

// What the ZEN Repairer runs on its editor's document: finding the repairs, without the copy
// of the repaired file.
void BM_FindInvisibleItems(benchmark::State& state)
{
    const QByteArray& bytes = world();
    const double baseline = plainSeconds();
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const ZenItemRepairs found = findInvisibleItems(bytes, ZenTextForm::Utf8);
        const double once = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(found.Repairs.constData());
        state.SetIterationTime(once);
        seconds += once;
    }
    state.SetBytesProcessed(bytes.size() * state.iterations());
    if (state.iterations() > 0)
        state.counters["speed_vs_plain"] = baseline / (seconds / double(state.iterations()));
}

}  // namespace

BENCHMARK(BM_FindInvisibleItems)->Unit(benchmark::kMillisecond)->UseManualTime()->Apply(benchbase::stableRuns);
BENCHMARK(BM_PlainPass)->Unit(benchmark::kMillisecond)->UseManualTime()->Apply(benchbase::stableRuns);
BENCHMARK(BM_RepairInvisibleItems)->Unit(benchmark::kMillisecond)->UseManualTime()->Apply(benchbase::stableRuns);

BENCHMARK_MAIN();
