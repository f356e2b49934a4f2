// Speed of extracting a whole VDFS volume of the size of the game's speech volume (200 MB,
// 3,000 files in 40 folders) compared with copying the same files with plain file copies
// ("cp -r"), both run in turn, so that a busy moment of the machine weighs on both alike.
// The counter "speed_vs_copy" is the best copy time divided by the best extraction time: 1
// means as fast as the plain copies; the aim is 0.8 or more.
//
// Into an empty folder the copies are the baseline as they are. Over a folder that holds every
// file already, each replaced file has to be on the disk before it takes its name: there the
// baseline is the copies over a folder that holds every file already, followed by one sync of
// the disks, the cost of getting the same bytes onto the disk in place of the old ones. Before
// each timed run the disks are synced (not timed), so that neither side pays for what the
// other left unwritten.

#include "gamefiles/vdfs.h"
#include "support/vdfs_writer.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdint>
#include <filesystem>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace vx;

namespace {

constexpr int kFolders = 40;
constexpr int kFilesPerFolder = 75;
constexpr qint64 kTotalBytes = 200ll * 1000 * 1000;

struct Fixture {
    QTemporaryDir dir;
    QString volumePath;
    QStringList plainFiles;  // relative paths of the same files, stored one by one
    qint64 bytes = 0;
    bool ok = false;
};

std::uint32_t nextRandom(std::uint64_t& s)
{
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return std::uint32_t(s >> 33);
}

const Fixture& fixture()
{
    static Fixture f = [] {
        Fixture x;
        std::uint64_t seed = 19;
        const int files = kFolders * kFilesPerFolder;
        const qint64 average = kTotalBytes / files;
        // The table: a top block of folders, then each folder's files.
        QList<vxtest::VdfsRawEntry> entries;
        QList<qint64> sizes;
        for (int d = 0; d < kFolders; ++d)
            entries.append(vxtest::vdfsRawDir(QByteArray("SPEECH") + QByteArray::number(d), d + 1 == kFolders));
        for (int d = 0; d < kFolders; ++d) {
            entries[d].Offset = quint32(entries.size());
            for (int k = 0; k < kFilesPerFolder; ++k) {
                const qint64 size = average / 2 + qint64(nextRandom(seed) % quint32(average));
                vxtest::VdfsRawEntry e{QByteArray("SVM_%1_%2.WAV").replace("%1", QByteArray::number(d))
                                           .replace("%2", QByteArray::number(k)),
                                       0, quint32(size), k + 1 == kFilesPerFolder ? 0x40000000u : 0u, {}, false};
                entries.append(e);
                sizes.append(size);
            }
        }
        qint64 at = 296 + entries.size() * 80;
        for (vxtest::VdfsRawEntry& e : entries)
            if (!(e.Flags & 0x80000000u)) {
                e.Offset = quint32(at);
                at += e.Size;
            }
        x.volumePath = x.dir.filePath(QStringLiteral("speech.vdf"));
        QFile volume(x.volumePath);
        if (!volume.open(QIODevice::WriteOnly))
            return x;
        volume.write(vxtest::vdfsBytes(entries));
        QByteArray chunk(1 << 20, '\0');
        for (qsizetype i = 0; i < chunk.size(); ++i)
            chunk[i] = char(nextRandom(seed));
        int file = 0;
        for (int d = 0; d < kFolders; ++d) {
            const QString folder = QStringLiteral("plain/SPEECH%1").arg(d);
            QDir().mkpath(x.dir.filePath(folder));
            for (int k = 0; k < kFilesPerFolder; ++k, ++file) {
                const qint64 size = sizes.at(file);
                QByteArray data;
                data.reserve(size);
                while (data.size() < size)
                    data.append(chunk.constData() + (file * 4099) % 1000, qMin<qint64>(size - data.size(), 1 << 19));
                volume.write(data);
                const QString rel = folder + QStringLiteral("/SVM_%1_%2.WAV").arg(d).arg(k);
                QFile plain(x.dir.filePath(rel));
                if (!plain.open(QIODevice::WriteOnly) || plain.write(data) != size)
                    return x;
                x.plainFiles.append(rel);
                x.bytes += size;
            }
        }
        x.ok = volume.error() == QFileDevice::NoError;
        return x;
    }();
    return f;
}

// The bytes written so far reach the disk (where the system has a call for it).
bool syncDisks()
{
#ifdef Q_OS_UNIX
    ::sync();
    return true;
#else
    return false;
#endif
}

// Removing the old folder is not timed.
void freshFolder(const QString& path)
{
    QDir(path).removeRecursively();
    QDir().mkpath(path);
}

double secondsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The plain copies: each file copied by the standard library into `out`, then, with `synced`,
// one sync of the disks. Into a fresh folder, or with `over` over the files of the last copy,
// each replacing one of the same name.
double copyOnce(const Fixture& f, const QString& out, bool synced, bool over = false)
{
    namespace fs = std::filesystem;
    if (!over || !QFileInfo(out).isDir())
        freshFolder(out);
    syncDisks();
    const auto t0 = std::chrono::steady_clock::now();
    for (const QString& rel : f.plainFiles) {
        const fs::path target = fs::path(out.toStdString()) / rel.toStdString();
        fs::create_directories(target.parent_path());
        fs::copy_file(fs::path(f.dir.filePath(rel).toStdString()), target, fs::copy_options::overwrite_existing);
    }
    if (synced)
        syncDisks();
    return secondsSince(t0);
}

void BM_PlainFileCopies(benchmark::State& state)
{
    const Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("cannot write the volume");
        return;
    }
    for (auto _ : state) {
        const double seconds = copyOnce(f, f.dir.filePath(QStringLiteral("copied")), false);
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(f.bytes * state.iterations());
    state.counters["files"] = double(f.plainFiles.size());
}

// The whole volume extracted into `out`, each run followed by the baseline copies (with a sync
// of the disks when `replacing`). Empty or over a folder that holds every file already.
void extractWholeVolume(benchmark::State& state, bool replacing)
{
    const Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("cannot write the volume");
        return;
    }
    if (replacing && !syncDisks()) {
        state.SkipWithError("no sync of the disks here");
        return;
    }
    VdfsVolume volume;
    if (!volume.open(f.volumePath)) {
        state.SkipWithError("cannot read the volume");
        return;
    }
    const QString out = f.dir.filePath(replacing ? QStringLiteral("replaced") : QStringLiteral("extracted"));
    const QString copied = f.dir.filePath(replacing ? QStringLiteral("copied over") : QStringLiteral("copied"));
    if (replacing) {
        copyOnce(f, copied, false);
        freshFolder(out);
        if (extractVdfs(volume, volume.topLevel(), out).FilesWritten != f.plainFiles.size()) {
            state.SkipWithError("cannot extract the volume");
            return;
        }
    }
    double best = 1e9;  // both sides take their best run, so a busy moment counts against neither
    double bestCopy = 1e9;
    double bestFreshCopy = 1e9;
    int written = 0;
    int problems = 0;
    for (auto _ : state) {
        if (!replacing)
            freshFolder(out);
        syncDisks();
        const auto t0 = std::chrono::steady_clock::now();
        const VdfsExtractResult r = extractVdfs(volume, volume.topLevel(), out);
        const double once = secondsSince(t0);
        written = r.FilesWritten;
        problems = int(r.Problems.size());
        state.SetIterationTime(once);
        best = std::min(best, once);
        bestCopy = std::min(bestCopy, copyOnce(f, copied, replacing, replacing));
        if (replacing)
            bestFreshCopy = std::min(bestFreshCopy, copyOnce(f, f.dir.filePath(QStringLiteral("copied")), true));
    }
    state.SetBytesProcessed(f.bytes * state.iterations());
    state.counters["files"] = written;
    state.counters["problems"] = problems;
    state.counters["MB"] = double(f.bytes) / 1e6;
    if (state.iterations() > 0)
        state.counters["speed_vs_copy"] = bestCopy / best;
    // For a look only: the same copies into an empty folder, where no old file has to go.
    if (replacing && state.iterations() > 0)
        state.counters["speed_vs_copy_into_empty"] = bestFreshCopy / best;
}

void BM_ExtractWholeVolume(benchmark::State& state)
{
    extractWholeVolume(state, false);
}

// Every file of the volume replaces one of the same name; so does every plain copy.
void BM_ExtractOverExistingFiles(benchmark::State& state)
{
    extractWholeVolume(state, true);
}

}  // namespace

BENCHMARK(BM_PlainFileCopies)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_ExtractWholeVolume)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_ExtractOverExistingFiles)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

BENCHMARK_MAIN();
