// Speed of the folder view's model on a game folder of the size of a full installation's
// (about 20,000 files in 400 folders, most of them not scripts): what filling the view reads
// (the top level and one level below it, for the arrows), a search for a name that is not
// there (which reads every folder, as Expand All does), and for comparison a plain walk that
// lists every file of the tree. Each benchmark reports its time as a multiple of the plain
// walk (x_walk) and the entries per second.

#include "editor/folder_tree.h"
#include "platform/file_io.h"
#include "platform/folder_walk.h"

#include <benchmark/benchmark.h>

#include "script_base.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>

using namespace vx;

namespace {

constexpr int kTopFolders = 8;
constexpr int kSubFolders = 50;       // below each top folder
constexpr int kFilesPerFolder = 50;   // in each of those
const char* const kExtensions[] = {".wav", ".tga", ".d", ".3ds", ".asc", ".wav", ".src", ".tex", ".wav", ".ini"};

int entryCount()
{
    return kTopFolders * (1 + kSubFolders * (1 + kFilesPerFolder));
}

// The tree on disk, written once (empty files: only names count here).
const QString& gameFolder()
{
    static QTemporaryDir dir;
    static const QString folder = [] {
        const QString root = dir.path() + QStringLiteral("/Game/");
        for (int t = 0; t < kTopFolders; ++t) {
            for (int s = 0; s < kSubFolders; ++s) {
                const QString sub = root + QStringLiteral("Top%1/Sub%2/").arg(t).arg(s);
                if (!QDir().mkpath(sub))
                    return QString();
                for (int f = 0; f < kFilesPerFolder; ++f) {
                    QFile file(sub + QStringLiteral("File_%1%2").arg(f).arg(QLatin1String(kExtensions[f % 10])));
                    if (!file.open(QIODevice::WriteOnly))
                        return QString();
                }
            }
        }
        return root;
    }();
    return folder;
}

qsizetype plainWalk()
{
    FolderWalkOptions options;
    options.FollowFolderLinks = false;
    return listFolderFiles(gameFolder(), options).size();
}

double walkSeconds()
{
    static const double seconds = benchbase::bestSeconds(5, [] { benchmark::DoNotOptimize(plainWalk()); });
    return seconds;
}

template <class F>
void timed(benchmark::State& state, F&& body)
{
    if (gameFolder().isEmpty()) {
        state.SkipWithError("cannot write the game folder");
        return;
    }
    const std::int64_t iterations = benchbase::timedRatio(state, walkSeconds(), "x_walk", body);
    state.SetItemsProcessed(std::int64_t(entryCount()) * iterations);
    state.counters["entries"] = entryCount();
}

TFolderViewSettings anyFile()
{
    TFolderViewSettings f;
    f.LookForAnyFile = true;
    return f;
}

void BM_PlainWalk(benchmark::State& state)
{
    timed(state, [] { benchmark::DoNotOptimize(plainWalk()); });
}

// What FillFolderView reads: the top level, and each top folder to know whether it has an arrow.
void BM_FillReads(benchmark::State& state)
{
    int read = 0;
    timed(state, [&] {
        FolderTree tree;
        tree.reset(gameFolder(), anyFile());
        for (int child : tree.children(FolderTree::Root))
            tree.children(child);
        read = tree.foldersRead();
    });
    state.counters["folders read"] = read;
}

// A quick jump to a name that is not there reads the whole tree.
void BM_SearchEverything(benchmark::State& state)
{
    int read = 0;
    timed(state, [&] {
        FolderTree tree;
        tree.reset(gameFolder(), anyFile());
        benchmark::DoNotOptimize(tree.findFirst(QStringLiteral("Story_Globals.d")));
        read = tree.foldersRead();
    });
    state.counters["folders read"] = read;
}

}  // namespace

BENCHMARK(BM_PlainWalk)->Unit(benchmark::kMillisecond)->Apply(benchbase::stableRuns);
BENCHMARK(BM_FillReads)->Unit(benchmark::kMillisecond)->Apply(benchbase::stableRuns);
BENCHMARK(BM_SearchEverything)->Unit(benchmark::kMillisecond)->Apply(benchbase::stableRuns);

BENCHMARK_MAIN();
