// Reading a large file (300 MB of script text): the whole-file read, and opening the file in
// an editor tab of the main window (reading, decoding and handing the text to the editor),
// each as a multiple of reading the same file in 1 MB blocks ("x_blockread"). The aims: the
// whole read at most 1.2 times the block read, and a tab that opens in a few seconds.
//
// The main window runs on Qt's offscreen platform, so no display is needed.

#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/ui/edit_tab.h"
#include "platform/file_io.h"
#include "platform/huge_pages.h"
#include "support/main_window_fixture.h"

#include <benchmark/benchmark.h>

#include "window_bench_main.h"

#include "script_base.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>

using namespace vx;
using namespace benchbase;

namespace {

constexpr qint64 LargeFileBytes = qint64(300) << 20;

// The script base over and over, as UTF-8, until the file holds 300 MB.
const QString& largeFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("Large.d"));
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        const ScriptBase& b = scriptBase();
        QByteArray all;
        for (const QString& t : b.texts)
            all += t.toUtf8();
        for (qint64 written = 0; written < LargeFileBytes; written += all.size()) {
            if (f.write(all) != all.size())
                return QString();
        }
        return p;
    }();
    return path;
}

void blockRead()
{
    benchmark::DoNotOptimize(readInBlocks(largeFile()));
}

template <class F>
void timedOverFile(benchmark::State& state, F&& body)
{
    if (largeFile().isEmpty()) {
        state.SkipWithError("cannot write the large file");
        return;
    }
    timedRatio(state, blockRead, "x_blockread", body);
    state.SetBytesProcessed(state.iterations() * QFile(largeFile()).size());
    state.counters["MB"] = double(QFile(largeFile()).size()) / 1e6;
}

void BM_ReadInBlocks(benchmark::State& state)
{
    timedOverFile(state, [] { benchmark::DoNotOptimize(readInBlocks(largeFile())); });
}

void BM_ReadWholeFile(benchmark::State& state)
{
    timedOverFile(state, [] {
        const ReadResult r = readWholeFile(largeFile());
        benchmark::DoNotOptimize(r.bytes.constData());
    });
}

// The least a whole read costs: the file's size in one fresh buffer (with the same hint for
// huge pages) and one read call, without any of the checks of readWholeFile. The kernel clears
// every page of a fresh buffer before the copy lands in it, which the block read, always
// reusing one small buffer, never pays; this shows how much of readWholeFile's ratio is that.
void BM_ReadWholeFilePlain(benchmark::State& state)
{
    timedOverFile(state, [] {
        QFile f(largeFile());
        if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return;
        QByteArray all(f.size(), Qt::Uninitialized);
        preferHugePages(all.data(), all.size());
        benchmark::DoNotOptimize(f.read(all.data(), all.size()));
        benchmark::DoNotOptimize(all.constData());
    });
}

// Opening the file in a new tab of the main window, until the window has painted the tab
// (so that what is left for the painting, such as styling the lines shown, counts too); the
// tab is closed again after each run, outside the time taken.
void BM_OpenInTab(benchmark::State& state)
{
    if (largeFile().isEmpty()) {
        state.SkipWithError("cannot write the large file");
        return;
    }
    MainWindowFixture window;
    window.setUp();
    window.form->resize(1280, 800);
    window.form->show();
    QApplication::processEvents();
    const double baseline = bestSeconds(5, blockRead);
    double best = 1e9;
    const qsizetype tabs = Edits.size();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        window.form->OpenFile(largeFile(), false);
        QApplication::processEvents();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
        state.PauseTiming();
        if (Edits.size() != tabs + 1)
            state.SkipWithError("the file did not open in a tab of its own");
        window.form->CloseFile(window.form->ActiveTabIndex());
        state.ResumeTiming();
    }
    state.counters["x_blockread"] = best / baseline;
    state.SetBytesProcessed(state.iterations() * QFile(largeFile()).size());
    window.tearDown();
}

}  // namespace

BENCHMARK(BM_ReadInBlocks)->Unit(benchmark::kMillisecond)->Apply(stableRuns);
BENCHMARK(BM_ReadWholeFile)->Unit(benchmark::kMillisecond)->Apply(stableRuns);
BENCHMARK(BM_ReadWholeFilePlain)->Unit(benchmark::kMillisecond)->Apply(stableRuns);
// Seconds a run: two runs, the first of them warming up, are enough (the figure is the faster).
BENCHMARK(BM_OpenInTab)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

int main(int argc, char** argv)
{
    return benchbase::runWindowBenchmarks(argc, argv);
}
