// Speed of Search In Files over a generated script base of the size of a full game's
// (about 1,750 files, 12 MB, see script_base.h): the folder walk, reading and decoding every
// file, the search and the result lines. Each benchmark reports bytes per second and its time
// as a multiple of a plain pass over the same files (reading them and counting their line
// breaks). The word searched for has a few hundred hits.

#include "editor/files_search.h"
#include "platform/file_io.h"
#include "platform/folder_walk.h"

#include <benchmark/benchmark.h>

#include "script_base.h"

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdint>

using namespace vx;
using namespace benchbase;

namespace {

const QString kWord = QStringLiteral("ITAR_Bau_L");  // once in every character's file

// The base on disk, written once.
const QString& baseFolder()
{
    static QTemporaryDir dir;
    static const QString folder = [] {
        const QString f = dir.path() + QStringLiteral("/Scripts");
        if (!writeScriptBase(f))
            return QString();
        return f;
    }();
    return folder;
}

// The plain pass: every file of the walk read whole and its line breaks counted.
std::int64_t readAndCountLineBreaks()
{
    std::int64_t n = 0;
    FolderWalkOptions options;
    options.FollowFolderLinks = false;
    for (const QString& path : listFolderFiles(baseFolder(), options, hasScriptExtension)) {
        const ReadResult r = readWholeFile(path);
        n += std::count(r.bytes.cbegin(), r.bytes.cend(), '\n');
    }
    return n;
}

double baselineSeconds()
{
    static const double seconds = bestSeconds(10, [] { benchmark::DoNotOptimize(readAndCountLineBreaks()); });
    return seconds;
}

template <class F>
void timed(benchmark::State& state, F&& body)
{
    if (baseFolder().isEmpty()) {
        state.SkipWithError("cannot write the script base");
        return;
    }
    timedOverBase(state, baselineSeconds(), "x_readpass", body);
}

void BM_ReadAndCountLineBreaks(benchmark::State& state)
{
    timed(state, [] { benchmark::DoNotOptimize(readAndCountLineBreaks()); });
}

void searchInFiles(benchmark::State& state, TextSearchOptions options)
{
    FilesSearchRequest req;
    req.Pattern = kWord;
    req.Options = options;
    req.AnsiCodePage = "windows-1252";
    FilesSearchTotals totals;
    qsizetype lines = 0;
    timed(state, [&] {
        QStringList out;
        SearchResultSink sink;
        sink.addLine = [&](const QString& text, qint32, const QString&) { out.append(text); };
        sink.addVoid = [&](const QString& text) { out.append(text); };
        totals = searchFolder(baseFolder(), req, {}, sink, numberedLang);
        lines = out.size();
    });
    state.counters["searched"] = totals.Searched;
    state.counters["hits"] = totals.Found;
    state.counters["lines"] = double(lines);
}

void BM_SearchInFiles(benchmark::State& state)
{
    searchInFiles(state, TextSearchOptions{});
}

void BM_SearchInFilesWholeWordMatchCase(benchmark::State& state)
{
    TextSearchOptions o;
    o.WholeWord = true;
    o.MatchCase = true;
    searchInFiles(state, o);
}

// The search alone, over texts already in memory (as Search In Opened Files does).
void BM_SearchInTexts(benchmark::State& state)
{
    const ScriptBase& b = scriptBase();
    QList<OpenedTabText> tabs;
    for (qsizetype i = 0; i < b.texts.size(); ++i)
        tabs.append({QStringLiteral("/mod/"), b.relPaths.at(i), b.texts.at(i)});
    FilesSearchRequest req;
    req.Pattern = kWord;
    req.OnlyDFiles = true;
    int hits = 0;
    timed(state, [&] {
        SearchResultSink sink;
        sink.addLine = [](const QString&, qint32, const QString&) {};
        sink.addVoid = [](const QString&) {};
        hits = searchOpenedTabs(tabs, req, {}, sink, numberedLang).Found;
    });
    state.counters["hits"] = hits;
}

}  // namespace

BENCHMARK(BM_ReadAndCountLineBreaks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchInFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchInFilesWholeWordMatchCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchInTexts)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
