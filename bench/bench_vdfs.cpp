// Speed of extracting a whole VDFS volume of the size of the game's speech volume (200 MB,
// 3,000 files in 40 folders) compared with copying the same files with plain file copies.
// The counter "speed_vs_copy" is the best copy time divided by the best extraction time: 1 means as
// fast as the plain copies; the aim is 0.8 or more.

#include "gamefiles/vdfs.h"
#include "support/vdfs_writer.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdint>
#include <filesystem>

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

// Both sides write into a fresh folder each time; removing the old one is not timed.
void freshFolder(const QString& path)
{
    QDir(path).removeRecursively();
    QDir().mkpath(path);
}

// The plain copies: each file copied by the standard library into its folder.
double copyOnce(const Fixture& f, const QString& out)
{
    namespace fs = std::filesystem;
    freshFolder(out);
    const auto t0 = std::chrono::steady_clock::now();
    for (const QString& rel : f.plainFiles) {
        const fs::path target = fs::path(out.toStdString()) / rel.toStdString();
        fs::create_directories(target.parent_path());
        fs::copy_file(fs::path(f.dir.filePath(rel).toStdString()), target, fs::copy_options::overwrite_existing);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double copySeconds()
{
    static const double best = [] {
        const Fixture& f = fixture();
        double b = 1e9;
        for (int i = 0; i < 3; ++i)
            b = std::min(b, copyOnce(f, f.dir.filePath(QStringLiteral("copied"))));
        return b;
    }();
    return best;
}

void BM_PlainFileCopies(benchmark::State& state)
{
    const Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("cannot write the volume");
        return;
    }
    for (auto _ : state) {
        const double seconds = copyOnce(f, f.dir.filePath(QStringLiteral("copied")));
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(f.bytes * state.iterations());
    state.counters["files"] = double(f.plainFiles.size());
}

void BM_ExtractWholeVolume(benchmark::State& state)
{
    const Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("cannot write the volume");
        return;
    }
    VdfsVolume volume;
    if (!volume.open(f.volumePath)) {
        state.SkipWithError("cannot read the volume");
        return;
    }
    const double baseline = copySeconds();
    const QString out = f.dir.filePath(QStringLiteral("extracted"));
    double best = 1e9;  // both sides take their best run, so a busy moment counts against neither
    int written = 0;
    for (auto _ : state) {
        freshFolder(out);
        const auto t0 = std::chrono::steady_clock::now();
        written = extractVdfs(volume, volume.topLevel(), out).FilesWritten;
        const double once = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(once);
        best = std::min(best, once);
    }
    state.SetBytesProcessed(f.bytes * state.iterations());
    state.counters["files"] = written;
    state.counters["MB"] = double(f.bytes) / 1e6;
    if (state.iterations() > 0)
        state.counters["speed_vs_copy"] = baseline / best;
}

}  // namespace

BENCHMARK(BM_PlainFileCopies)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_ExtractWholeVolume)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

BENCHMARK_MAIN();
