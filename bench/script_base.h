#pragma once
// The generated script base (support/generated_scripts.h) and the timing helpers the
// benchmarks share.

#include <benchmark/benchmark.h>

#include "bench_runs.h"
#include "support/generated_scripts.h"
#include "platform/file_io.h"
#include "platform/file_reader.h"
#include "platform/folder_walk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <type_traits>

namespace benchbase {

using namespace scriptbase;

// The language lines the benchmarks pass where a text is needed: "L<n>", looked up in a
// table made once, as the program looks up its language lines.
inline QString numberedLang(int n)
{
    static const QStringList lines = [] {
        QStringList l;
        for (int i = 0; i < 1200; ++i)
            l.append(QStringLiteral("L%1").arg(i));
        return l;
    }();
    return n >= 0 && n < lines.size() ? lines.at(n) : QStringLiteral("L%1").arg(n);
}

// The best of `runs` runs of `body`, in seconds: the plain pass a benchmark is compared with.
template <class F>
double bestSeconds(int runs, F&& body)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        body();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

// Runs `body` once per iteration and sets the time of its fastest run as a multiple of the
// baseline (the counter `ratioName`). The baseline is either its time in seconds (the best of
// several plain passes made beforehand) or the plain pass itself, which is then run between
// the measured runs, its time left out of the benchmark's: on a machine that does other work
// too, the fastest runs of both, taken over the same stretch of time, are the ones least
// disturbed by it, so that a busy moment cannot shift the one without the other.
// Returns the number of iterations.
template <class Baseline, class F>
std::int64_t timedRatio(benchmark::State& state, Baseline&& baseline, const char* ratioName, F&& body)
{
    using Clock = std::chrono::steady_clock;
    constexpr bool interleaved = std::is_invocable_v<Baseline&>;
    double best = 1e9;
    double bestBaseline = 1e9;
    std::int64_t iterations = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        body();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
        ++iterations;
        if constexpr (interleaved) {
            state.PauseTiming();
            const auto b0 = Clock::now();
            baseline();
            bestBaseline = std::min(bestBaseline, std::chrono::duration<double>(Clock::now() - b0).count());
            state.ResumeTiming();
        }
    }
    if constexpr (!interleaved)
        bestBaseline = double(baseline);
    if (iterations > 0)
        state.counters[ratioName] = best / bestBaseline;
    return iterations;
}

// The same over the script base, also reporting its bytes per second.
template <class Baseline, class F>
void timedOverBase(benchmark::State& state, Baseline&& baseline, const char* ratioName, F&& body)
{
    const std::int64_t iterations = timedRatio(state, baseline, ratioName, body);
    const ScriptBase& b = scriptBase();
    state.SetBytesProcessed(b.bytes * iterations);
    state.counters["files"] = double(b.texts.size());
    state.counters["MB"] = double(b.bytes) / 1e6;
}

// The plain pass the text benchmarks are compared with: count the line breaks of all texts.
inline std::int64_t countLineBreaks(const ScriptBase& b)
{
    std::int64_t n = 0;
    for (const QString& t : b.texts)
        n += std::count(t.cbegin(), t.cend(), u'\n');
    return n;
}

// The plain pass over files on disk: every script file below `folder` (the walk of the
// folder searches and checks) read whole, and its line breaks counted.
inline std::int64_t readAndCountLineBreaks(const QString& folder)
{
    std::int64_t n = 0;
    vx::FolderWalkOptions options;
    options.FollowFolderLinks = false;
    for (const QString& path : vx::listFolderFiles(folder, options, vx::hasScriptExtension)) {
        const vx::ReadResult r = vx::readWholeFile(path);
        n += std::count(r.bytes.cbegin(), r.bytes.cend(), '\n');
    }
    return n;
}

// The plain pass over a large file: read in 1 MB blocks, each dropped after it was read.
// Returns the bytes read, -1 when the file cannot be opened.
inline qint64 readInBlocks(const QString& path)
{
    vx::FileReader r(path);
    if (!r.open().isEmpty())
        return -1;
    qint64 bytes = 0;
    while (!r.atEnd())
        bytes += r.read(qint64(1) << 20).size();
    return bytes;
}

// The best of 20 plain passes, in seconds.
inline double lineCountSeconds()
{
    static const double seconds = [] {
        const ScriptBase& b = scriptBase();
        return bestSeconds(20, [&] { benchmark::DoNotOptimize(countLineBreaks(b)); });
    }();
    return seconds;
}

}  // namespace benchbase
