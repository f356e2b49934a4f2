// Memory the readers take for files that describe far more than they hold, and for the
// largest VDFS table read, through the windows' load paths (no timing: the figures are the
// peak resident memory of the process while the file is loaded, in MiB, and its ratio to the
// file's size).
//
//   targa_refused      a 4 MiB run-length Targa of 16384 × 16384 (1 GiB as a picture), loaded
//                      in the TEX Converter: refused at the picture limit.
//   targa_at_limit     a 512 KiB run-length Targa of 8192 × 4096, exactly the limit (128 MiB).
//   vdfs_refused       a VDFS volume of 2^20 entries (an 80 MiB table) in the VDFS Reader.
//   vdfs_at_bound      a volume of 2^18 entries, the most read (20 MiB table), in folders of
//                      512 files, loaded in the VDFS Reader; "kept_MiB" is what stays after.
//   vdfs_flat_at_bound the same number of entries, all at the top level (a node for each).
//
// The peak is measured with the kernel's high-water mark (reset through /proc/self/clear_refs),
// so Linux only.

#include "app/ui/dialog_service.h"
#include "gamefiles/picture_files.h"
#include "gamefiles/ui/tex_converter_window.h"
#include "gamefiles/ui/vdfs_reader_window.h"
#include "support/scripted_dialogs.h"
#include "support/targa_bytes.h"
#include "support/vdfs_writer.h"

#include <benchmark/benchmark.h>

#include "window_bench_main.h"

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <malloc.h>

namespace {

qint64 statusKiB(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Resident memory now and the peak since the last reset, in MiB.
double residentMiB() { return statusKiB("VmRSS:") / 1024.0; }
double peakMiB() { return statusKiB("VmHWM:") / 1024.0; }
bool resetPeak()
{
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Runs `load` once per iteration and reports how far the peak rose above the memory before.
template <typename Load>
void measure(benchmark::State& state, qint64 fileBytes, Load load)
{
    double rise = 0;
    double kept = 0;
    for (auto _ : state) {
        if (!resetPeak()) {
            state.SkipWithError("no /proc/self/clear_refs");
            return;
        }
        const double before = residentMiB();
        load();
        rise = std::max(rise, peakMiB() - before);
        kept = residentMiB() - before;
    }
    state.counters["file_MiB"] = double(fileBytes) / (1024 * 1024);
    state.counters["peak_MiB"] = rise;
    state.counters["kept_MiB"] = kept;
    state.counters["peak_per_file"] = rise / (double(fileBytes) / (1024 * 1024));
}

void loadTarga(benchmark::State& state, int w, int h)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("picture.tga"));
    const QByteArray bytes = vxtest::rleGreyTarga(w, h);
    if (!writeFile(file, bytes)) {
        state.SkipWithError("cannot write the Targa");
        return;
    }
    ScriptedDialogs* dialogs = ScriptedDialogs::install();
    TForm29 form;
    measure(state, bytes.size(), [&] { form.OpenPicture(file); });
    state.SetLabel(form.ActualFile.FileNamePath == file ? "shown" : "refused");
    (void)dialogs;
    DialogService::install(nullptr);
}

void BM_TargaRefused(benchmark::State& state) { loadTarga(state, 16384, 16384); }
void BM_TargaAtTheLimit(benchmark::State& state)
{
    loadTarga(state, 8192, QImageReader::allocationLimit() * 1024 * 1024 / (8192 * 4));
}

void loadVolume(benchmark::State& state, const QString& file, qint64 bytes)
{
    ScriptedDialogs::install();
    TForm33 form;
    measure(state, bytes, [&] { form.LoadVDF(file); });
    state.SetLabel(form.FileOpened.isEmpty() ? "refused" : "read");
    state.counters["entries"] = form.Volume().count();
    DialogService::install(nullptr);
}

// Writes `entries` as a volume and loads it in the VDFS Reader.
void loadEntries(benchmark::State& state, const char* name, const QList<vxtest::VdfsRawEntry>& entries)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QLatin1String(name));
    const QByteArray bytes = vxtest::vdfsBytes(entries);
    if (!writeFile(file, bytes)) {
        state.SkipWithError("cannot write the volume");
        return;
    }
    loadVolume(state, file, bytes.size());
}

// `count` files at the top level. The entries are written out (not left sparse), as a real
// file of that size holds them.
QList<vxtest::VdfsRawEntry> flatEntries(int count)
{
    QList<vxtest::VdfsRawEntry> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i)
        entries.append({"SVM_" + QByteArray::number(i) + ".WAV", 0, 0, i + 1 == count ? 0x40000000u : 0u, {}, false});
    return entries;
}

void BM_VdfsRefused(benchmark::State& state)
{
    loadEntries(state, "big.vdf", flatEntries(1 << 20));
}

void BM_VdfsAtTheBound(benchmark::State& state)
{
    // A top block of folders, then each folder's files; every directory's Offset its block.
    const int perFolder = 512;
    const int folders = int(vx::VdfsMaxEntries) / (perFolder + 1);
    QList<vxtest::VdfsRawEntry> entries;
    for (int d = 0; d < folders; ++d)
        entries.append(vxtest::vdfsRawDir("FOLDER" + QByteArray::number(d), d + 1 == folders));
    for (int d = 0; d < folders; ++d) {
        entries[d].Offset = quint32(entries.size());
        for (int k = 0; k < perFolder; ++k)
            entries.append({"SVM_" + QByteArray::number(d) + "_" + QByteArray::number(k) + ".WAV", 0, 0,
                            k + 1 == perFolder ? 0x40000000u : 0u, {}, false});
    }
    loadEntries(state, "bound.vdf", entries);
}

void BM_VdfsFlatAtTheBound(benchmark::State& state)
{
    loadEntries(state, "flat.vdf", flatEntries(int(vx::VdfsMaxEntries)));
}

}  // namespace

BENCHMARK(BM_TargaRefused)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TargaAtTheLimit)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VdfsRefused)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VdfsAtTheBound)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VdfsFlatAtTheBound)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return benchbase::runWindowBenchmarks(argc, argv);
}
