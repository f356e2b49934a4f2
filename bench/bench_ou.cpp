// Speed of the output-unit tools over a generated script base of the size of a full game's
// (about 1,750 files, 17 MB): the scanner alone on the texts, and the whole Update OU (list
// the files, read and scan them, write OU.CSL and OU.BIN) on disk. The counter
// "x_plain_read" is the time of a run divided by the time of reading the same files whole
// without scanning them. The aim: Update OU well under a second.
//
// BM_WriteOuBin30000 builds the OU.BIN of 30,000 units in one buffer and reports the bytes
// per second of the file built.

#include "platform/file_io.h"
#include "texttools/ou_update.h"

#include <benchmark/benchmark.h>

#include "script_base.h"

#include <QDir>
#include <QTemporaryDir>

#include <chrono>

using namespace vx;
using namespace benchbase;

namespace {

struct Game {
    QTemporaryDir dir;
    QString folder;
    QStringList files;
    bool ok = false;
};

const Game& game()
{
    static Game g = [] {
        Game x;
        x.folder = x.dir.path() + QStringLiteral("/Gothic II");
        x.ok = writeScriptBase(x.folder + QStringLiteral("/_work/Data/Scripts"));
        x.files = CreateFileList(x.folder, true);
        return x;
    }();
    return g;
}

double plainReadSeconds()
{
    static const double seconds = bestSeconds(5, [] {
        qint64 bytes = 0;
        for (const QString& f : game().files)
            bytes += readWholeFile(f).bytes.size();
        benchmark::DoNotOptimize(bytes);
    });
    return seconds;
}

void BM_ScanTexts(benchmark::State& state)
{
    const ScriptBase& b = scriptBase();
    qsizetype units = 0;
    timedOverBase(state, plainReadSeconds(), "x_plain_read", [&] {
        TOUData data;
        ResultList problems;
        OuScanner scanner(data, &problems, numberedLang);
        for (qsizetype i = 0; i < b.texts.size(); ++i)
            scanner.scanText(b.texts.at(i), b.relPaths.at(i), ouFileModeOf(b.relPaths.at(i)));
        units = data.Data.size();
    });
    state.counters["units"] = double(units);
}

void BM_UpdateOu(benchmark::State& state)
{
    if (!game().ok) {
        state.SkipWithError("the script base could not be written");
        return;
    }
    const OuFileStamp stamp{QStringLiteral("1.1.2020 10:00:00"), 64, TVersion{4, 9, 0}, QStringLiteral("N")};
    qsizetype units = 0;
    timedOverBase(state, plainReadSeconds(), "x_plain_read", [&] {
        TOUData data;
        ResultList problems;
        TProblems found;
        const OuUpdateResult r =
            runOuUpdate(game().folder, OuUpdateOptions{}, "windows-1252", stamp, data, problems, found, numberedLang, {});
        benchmark::DoNotOptimize(r.Problems);
        units = data.Data.size();
    });
    state.counters["units"] = double(units);
}

// The parts of Update OU: reading and scanning the files, then encoding and writing both files.
void BM_ReadAndScanFiles(benchmark::State& state)
{
    qsizetype units = 0;
    timedOverBase(state, plainReadSeconds(), "x_plain_read", [&] {
        TOUData data;
        ResultList problems;
        FindOutputsA(game().files, data, &problems, numberedLang, "windows-1252");
        units = data.Data.size();
    });
    state.counters["units"] = double(units);
}

void BM_EncodeAndWriteFiles(benchmark::State& state)
{
    TOUData data;
    ResultList problems;
    FindOutputsA(game().files, data, &problems, numberedLang, "windows-1252");
    const OuFileStamp stamp{QStringLiteral("1.1.2020 10:00:00"), 64, TVersion{4, 9, 0}, QStringLiteral("N")};
    const QString folder = game().dir.path() + QStringLiteral("/out/");
    QDir().mkpath(folder);
    double encode = 0, build = 0, write = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const OuEncodedUnits encoded = encodeOuUnits(data, "windows-1252");
        const auto t1 = std::chrono::steady_clock::now();
        const QByteArray csl = buildOuCsl(encoded, stamp, "windows-1252");
        const QByteArray bin = buildOuBin(encoded, stamp, "windows-1252");
        const auto t2 = std::chrono::steady_clock::now();
        writeFileAtomically(folder + QStringLiteral("OU.CSL"), csl);
        writeFileAtomically(folder + QStringLiteral("OU.BIN"), bin);
        const auto t3 = std::chrono::steady_clock::now();
        encode += std::chrono::duration<double>(t1 - t0).count();
        build += std::chrono::duration<double>(t2 - t1).count();
        write += std::chrono::duration<double>(t3 - t2).count();
    }
    const double k = 1000.0 / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["encode_ms"] = encode * k;
    state.counters["build_ms"] = build * k;
    state.counters["write_ms"] = write * k;
}

void BM_WriteOuBin30000(benchmark::State& state)
{
    TOUData data;
    for (int i = 0; i < 30000; ++i) {
        TOUDataItem u;
        u.Name = QStringLiteral("DIA_Npc%1_Topic%2_15_%3").arg(i / 40).arg(i % 7).arg(i % 40, 2, 10, QLatin1Char('0'));
        u.Text = QStringLiteral(" A line of dialogue of ordinary length, number %1, with some words more.").arg(i);
        data.Data.append(u);
    }
    const OuEncodedUnits encoded = encodeOuUnits(data, "windows-1252");
    const OuFileStamp stamp{QStringLiteral("1.1.2020 10:00:00"), 64, TVersion{4, 9, 0}, QStringLiteral("N")};
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray file = buildOuBin(encoded, stamp, "windows-1252");
        size = file.size();
        benchmark::DoNotOptimize(file.constData());
    }
    state.SetBytesProcessed(qint64(size) * state.iterations());
    state.counters["file_MB"] = double(size) / 1e6;
}

}  // namespace

BENCHMARK(BM_ScanTexts)->Unit(benchmark::kMillisecond)->Apply(stableRuns);
BENCHMARK(BM_UpdateOu)->Unit(benchmark::kMillisecond)->Apply(stableRuns);
BENCHMARK(BM_ReadAndScanFiles)->Unit(benchmark::kMillisecond)->Apply(stableRuns);
BENCHMARK(BM_EncodeAndWriteFiles)->Unit(benchmark::kMillisecond)->Apply(stableRuns);
BENCHMARK(BM_WriteOuBin30000)->Unit(benchmark::kMillisecond)->Apply(stableRuns);
BENCHMARK_MAIN();
