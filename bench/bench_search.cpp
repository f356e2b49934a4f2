// Speed of Search In Files over a generated script base like a real mod's (about 1,750
// files, 17 MB, in the encodings and line ends of real scripts, see script_base.h): the folder
// walk, reading and decoding every file, the search and the result lines. Each benchmark
// reports bytes per second and its time as a multiple of a plain pass over the same files
// (reading them and counting their line breaks, "x_readpass"), for a rare word (a few hundred
// hits) and a common one (tens of thousands), with and without Match Case and Whole Word, each
// writing into the result list the window shows. The aim: at most 1.3 times the plain pass.
// The lines of the list are made only where they are shown: BM_SearchInFilesShown makes every
// one of them for the common word, as the window's pane does.
//
// Two more rows search a folder with Only .D Files off as a game's data folder holds it: a
// 256 MB archive beside a few scripts (the archive is judged by its first block and not read
// further: "archive_blocks_read", the blocks of it the search read), and one 300 MB text file,
// searched block by block, as a multiple of reading it in blocks ("x_blockread"; the aim: at
// most 2).
//
// BM_SearchManySmallFiles searches 200,000 files of one hit each: the cost of a file beyond
// reading it, in the processor time of the whole process as a multiple of the plain pass's
// ("x_read_cpu"; the aim: at most 1.5, and 1.7 with every line then made into the pane's text;
// a file's block costs less than when each hit and heading kept a string of its own).
// BM_ManyHitsInTheWindow runs Search In Files through the window over
// one file with a million hits: the window is never held half a second ("held_s");
// BM_LanguageSwitchWithManyHits switches the interface's language with them shown.

#include "analysis/syntax_check.h"
#include "analysis/ui/result_panel.h"
#include "app/ui/controls.h"
#include "app/ui/qsci_include.h"
#include "app/app_paths.h"
#include "app/language_table.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/files_search.h"
#include "editor/ui/search_replace_window.h"
#include "platform/file_io.h"
#include "platform/file_reader.h"
#include "platform/folder_walk.h"
#include "support/main_window_fixture.h"

#include <benchmark/benchmark.h>

#include "window_bench_main.h"

#include "script_base.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>

using namespace vx;
using namespace benchbase;

namespace {

const QString kWord = QStringLiteral("ITAR_Bau_L");  // once in every character's file
const QString kCommonWord = QStringLiteral("self");  // in nearly every line of code

// Processor time of the whole process (all its threads), in seconds.
double processSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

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
void readPass()
{
    benchmark::DoNotOptimize(readAndCountLineBreaks(baseFolder()));
}

template <class F>
void timed(benchmark::State& state, F&& body)
{
    if (baseFolder().isEmpty()) {
        state.SkipWithError("cannot write the script base");
        return;
    }
    timedOverBase(state, readPass, "x_readpass", body);
}

void BM_ReadAndCountLineBreaks(benchmark::State& state)
{
    timed(state, [] { benchmark::DoNotOptimize(readAndCountLineBreaks(baseFolder())); });
}

// The run writes into the result list the window shows (its lines and their links); with
// `shown`, the list's lines are then made into the text of the pane, as the window shows them.
void searchInFiles(benchmark::State& state, const QString& word, TextSearchOptions options, bool shown = false)
{
    FilesSearchRequest req;
    req.Pattern = word;
    req.Options = options;
    req.AnsiCodePage = "windows-1252";
    FilesSearchTotals totals;
    qsizetype lines = 0;
    timed(state, [&] {
        ResultList list;
        SearchResultSink sink;
        sink.addMatches = [&](const QString& path, const LineMatches& matches) {
            list.addMatches(path, matches, numberedLang);
        };
        sink.addVoid = [&](SearchLineMaker make) { list.addSummary(std::move(make)); };
        totals = searchFolder(baseFolder(), req, {}, sink, numberedLang);
        lines = list.size();
        if (shown)
            benchmark::DoNotOptimize(list.joinedFrom(0).size());
    });
    state.counters["searched"] = totals.Searched;
    state.counters["hits"] = totals.Found;
    state.counters["lines"] = double(lines);
}

// Arguments: the word (0 rare, 1 common), Match Case and Whole Word.
void BM_SearchInFiles(benchmark::State& state)
{
    TextSearchOptions o;
    o.MatchCase = state.range(1) != 0;
    o.WholeWord = state.range(2) != 0;
    searchInFiles(state, state.range(0) ? kCommonWord : kWord, o);
}

// The common word, with every line of the list made for the pane.
void BM_SearchInFilesShown(benchmark::State& state)
{
    searchInFiles(state, kCommonWord, {}, true);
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
        sink.addMatches = [](const QString&, const LineMatches&) {};
        sink.addVoid = [](const SearchLineMaker&) {};
        hits = searchOpenedTabs(tabs, req, {}, sink, numberedLang).Found;
    });
    state.counters["hits"] = hits;
}

// Very many small files with one hit each (`count` script files of a few lines, a thousand to
// a folder): what a file costs beyond reading it, with its block written into the result list
// as the window's list takes it.
QString manySmallFilesFolder(int count)
{
    static QTemporaryDir dir;
    static int written = 0;
    static const QString folder = dir.path() + QStringLiteral("/Many");
    for (; written < count; ++written) {
        const QString sub = folder + QStringLiteral("/f%1").arg(written / 1000);
        if (written % 1000 == 0 && !QDir().mkpath(sub))
            return dir.path();  // (no such folder: the benchmark says it cannot write the files)
        QFile f(sub + QStringLiteral("/ItAr_%1.d").arg(written));
        const QByteArray text = QStringLiteral("// Armour %1\r\nINSTANCE ItAr_%1 (C_Item)\r\n{\r\n"
                                               "\tvisual = \"ITAR_Bau_L.3ds\";\r\n\tvalue = %1;\r\n};\r\n")
                                    .arg(written)
                                    .toLatin1();
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            return dir.path();
    }
    return folder;
}

// A folder with `scripts` script files of the base that hold the word searched for, and one
// more file made by `write`.
QString folderWith(QTemporaryDir& dir, int scripts, const QString& name, const std::function<bool(QFile&)>& write)
{
    const ScriptBase& b = scriptBase();
    for (qsizetype i = 0; scripts > 0 && i < b.texts.size(); ++i) {
        if (!b.texts.at(i).contains(kWord))
            continue;
        if (!writeFileAtomically(dir.filePath(QStringLiteral("s%1.d").arg(i)), b.texts.at(i).toUtf8()).isEmpty())
            return {};
        --scripts;
    }
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly) || !write(f))
        return {};
    return dir.path();
}

const QString& archiveFolder()
{
    static QTemporaryDir dir;
    static const QString folder = folderWith(dir, 20, QStringLiteral("Textures.vdf"), [](QFile& f) {
        // An archive's header, then 256 MB of packed data (bytes of every value).
        QByteArray block(1 << 20, '\0');
        std::uint32_t x = 2463534242u;
        f.write("PSVDSC_V2.00\r\n\r\nITAR_Bau_L");
        for (int i = 0; i < 256; ++i) {
            for (char& c : block) {
                x ^= x << 13;
                x ^= x >> 17;
                x ^= x << 5;
                c = char(x);
            }
            if (f.write(block) != block.size())
                return false;
        }
        return true;
    });
    return folder;
}

const QString& largeTextFolder()
{
    static QTemporaryDir dir;
    static const QString folder = folderWith(dir, 0, QStringLiteral("OU.csl"), [](QFile& f) {
        const ScriptBase& b = scriptBase();
        qint64 written = 0;
        for (int i = 0; written < (qint64(300) << 20); i = (i + 1) % int(b.texts.size())) {
            const QByteArray bytes = b.texts.at(i).toUtf8();
            if (f.write(bytes) != bytes.size())
                return false;
            written += bytes.size();
        }
        return true;
    });
    return folder;
}

// The files of `folder` read in 1 MB blocks, each dropped after it was read.
qint64 readFolderInBlocks(const QString& folder)
{
    qint64 bytes = 0;
    FolderWalkOptions options;
    for (const QString& path : listFolderFiles(folder, options))
        bytes += std::max<qint64>(0, readInBlocks(path));
    return bytes;
}

void searchOtherFiles(benchmark::State& state, const QString& folder, const QString& word, const QString& watched)
{
    if (folder.isEmpty()) {
        state.SkipWithError("cannot write the folder");
        return;
    }
    FilesSearchRequest req;
    req.Pattern = word;
    req.OnlyDFiles = false;
    req.AnsiCodePage = "windows-1252";
    // Blocks of the watched file read by the search in its last run; the plain reads between
    // the runs are not counted. (The reading-ahead thread of the search reads too.)
    std::atomic<int> watchedReads{0};
    std::atomic<bool> searching{false};
    const FileReadFault previous = setFileReadFaultForTesting([&](const QString& path, FileReadStep step, qint64, qint64) {
        if (searching && step == FileReadStep::Read && !watched.isEmpty() && path.endsWith(watched))
            ++watchedReads;
        return std::error_code();
    });
    const auto blockRead = [&] { benchmark::DoNotOptimize(readFolderInBlocks(folder)); };
    FilesSearchTotals totals;
    timedRatio(state, blockRead, "x_blockread", [&] {
        watchedReads = 0;
        searching = true;
        SearchResultSink sink;
        sink.addMatches = [](const QString&, const LineMatches&) {};
        sink.addVoid = [](const SearchLineMaker&) {};
        totals = searchFolder(folder, req, {}, sink, numberedLang);
        searching = false;
    });
    setFileReadFaultForTesting(previous);
    qint64 bytes = 0;
    FolderWalkOptions options;
    for (const QString& path : listFolderFiles(folder, options))
        bytes += QFileInfo(path).size();
    state.SetBytesProcessed(bytes * state.iterations());
    state.counters["searched"] = totals.Searched;
    state.counters["hits"] = totals.Found;
    if (!watched.isEmpty())
        state.counters["archive_blocks_read"] = watchedReads.load();
}

void BM_SearchFolderWithLargeArchive(benchmark::State& state)
{
    searchOtherFiles(state, archiveFolder(), kWord, QStringLiteral("Textures.vdf"));
}

// Arguments: the number of files, and whether the list's lines are then made into the text of
// the pane, as the window shows them. Besides the time against the plain pass ("x_readpass"),
// the processor time of the whole process for the fastest run ("cpu_s", reading ahead on other
// threads included), for the plain pass ("read_cpu_s") and their ratio ("x_read_cpu").
void BM_SearchManySmallFiles(benchmark::State& state)
{
    const int count = int(state.range(0));
    const bool shown = state.range(1) != 0;
    const QString folder = manySmallFilesFolder(count);
    if (!folder.endsWith(QStringLiteral("/Many"))) {
        state.SkipWithError("cannot write the files");
        return;
    }
    FilesSearchRequest req;
    req.Pattern = kWord;
    req.AnsiCodePage = "windows-1252";
    FilesSearchTotals totals;
    qsizetype lines = 0;
    double cpu = 1e9;
    double readCpu = 1e9;
    const auto readPass = [&] {
        const double c0 = processSeconds();
        benchmark::DoNotOptimize(readAndCountLineBreaks(folder));
        readCpu = std::min(readCpu, processSeconds() - c0);
    };
    timedRatio(state, readPass, "x_readpass", [&] {
        const double c0 = processSeconds();
        ResultList list;
        SearchResultSink sink;
        sink.addMatches = [&](const QString& path, const LineMatches& matches) {
            list.addMatches(path, matches, numberedLang);
        };
        sink.addVoid = [&](SearchLineMaker make) { list.addSummary(std::move(make)); };
        totals = searchFolder(folder, req, {}, sink, numberedLang);
        lines = list.size();
        if (shown)
            benchmark::DoNotOptimize(list.joinedFrom(0).size());
        cpu = std::min(cpu, processSeconds() - c0);
    });
    state.counters["searched"] = totals.Searched;
    state.counters["hits"] = totals.Found;
    state.counters["lines"] = double(lines);
    state.counters["cpu_s"] = cpu;
    state.counters["read_cpu_s"] = readCpu;
    state.counters["x_read_cpu"] = cpu / readCpu;
}

// One file with a hit on each of its `lines` lines.
const QString& millionHitsFolder(int lines)
{
    static QTemporaryDir dir;
    static const QString folder = [lines] {
        QFile f(dir.filePath(QStringLiteral("Hits.d")));
        const QByteArray line = "\tB_GiveInvItems (self, other, ItMi_Gold, 1);\r\n";
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        for (int i = 0; i < lines; ++i) {
            if (f.write(line) != line.size())
                return QString();
        }
        return dir.path();
    }();
    return folder;
}

// Search In Files through the window, over one file with a hit on each of its lines (argument:
// the lines): the longest stretch in which the window does not answer ("held_s", the longest
// time between two turns of the event loop, from the click to the last line shown and marked
// in the result pane; the aim: under half a second; "held_cpu_s", the most processor time the
// window's thread spent in one turn, which the machine's other load does not lengthen), the
// whole run ("seconds") and the lines of the pane.
void BM_ManyHitsInTheWindow(benchmark::State& state)
{
    const QString& folder = millionHitsFolder(int(state.range(0)));
    if (folder.isEmpty()) {
        state.SkipWithError("cannot write the file");
        return;
    }
    MainWindowFixture window;
    window.setUp();
    window.form->resize(1280, 800);
    window.form->show();
    Form10 = new TForm10();
    Form10->ComboBox1->setEditText(folder);
    Form10->LabeledEdit1->Edit->setText(QStringLiteral("self"));
    Form10->ShowNonModal();
    QApplication::processEvents();
    TResultPanel* panel = window.form->ResultPanel();
    double held = 1e9;
    double heldCpu = 1e9;
    double seconds = 1e9;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const LongestTurns turns = longestTurnsDuring([&] {
            Form10->Button3Click();
            while (Form10->FilesRunGoing() || !panel->AllShown())
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        });
        held = std::min(held, turns.wall);
        heldCpu = std::min(heldCpu, turns.cpu);
        seconds = std::min(seconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["held_s"] = held;
    state.counters["held_cpu_s"] = heldCpu;
    state.counters["seconds"] = seconds;
    state.counters["hits"] = Form10->FoundObjects;
    state.counters["pane_lines"] = panel->SynEdit1->lines();
    delete Form10;
    Form10 = nullptr;
    window.tearDown();
}

// A switch of the interface's language while the result pane shows the million hits of
// BM_ManyHitsInTheWindow: the longest stretch in which the window does not answer, from the
// switch to the pane whose every line reads in the new language ("held_s"; the aim: the pane
// adds at most a tenth of a second to what the switch holds with an empty pane,
// "plain_held_s"; the same in processor time of the window's thread, "held_cpu_s" and
// "plain_held_cpu_s": every turn under a tenth of a second), and the seconds until the pane is
// whole again.
void BM_LanguageSwitchWithManyHits(benchmark::State& state)
{
    const QString& folder = millionHitsFolder(int(state.range(0)));
    if (folder.isEmpty()) {
        state.SkipWithError("cannot write the file");
        return;
    }
    MainWindowFixture window;
    window.setUp();
    // The languages' own files, as the program folder holds them.
    for (int language : {0, 1}) {
        const QString name = languageFileName(language);
        if (!QFile::copy(QStringLiteral(VX_RESOURCES_DIR "/data/") + name, ApplicationFolder + FolderData + name)) {
            state.SkipWithError("cannot copy the language files");
            return;
        }
    }
    window.form->LanguageChange(0, false);
    window.form->resize(1280, 800);
    window.form->show();
    Form10 = new TForm10();
    Form10->ComboBox1->setEditText(folder);
    Form10->LabeledEdit1->Edit->setText(QStringLiteral("self"));
    Form10->ShowNonModal();
    QApplication::processEvents();
    TResultPanel* panel = window.form->ResultPanel();
    panel->Sync();
    int language = 0;
    const auto switchOver = [&] {
        language = 1 - language;
        return longestTurnsDuring([&] {
            window.form->LanguageChange(language, false);
            while (!panel->AllShown())
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        });
    };
    // With an empty pane first.
    double plain = 1e9;
    double plainCpu = 1e9;
    for (int i = 0; i < 4; ++i) {
        const LongestTurns turns = switchOver();
        plain = std::min(plain, turns.wall);
        plainCpu = std::min(plainCpu, turns.cpu);
    }
    Form10->Button3Click();
    while (Form10->FilesRunGoing() || !panel->AllShown())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    double held = 1e9;
    double heldCpu = 1e9;
    double seconds = 1e9;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const LongestTurns turns = switchOver();
        held = std::min(held, turns.wall);
        heldCpu = std::min(heldCpu, turns.cpu);
        seconds = std::min(seconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["held_s"] = held;
    state.counters["held_cpu_s"] = heldCpu;
    state.counters["plain_held_s"] = plain;
    state.counters["plain_held_cpu_s"] = plainCpu;
    state.counters["seconds"] = seconds;
    state.counters["pane_lines"] = panel->SynEdit1->lines();
    state.counters["first_line_follows"] =
        panel->SynEdit1->text(0).startsWith(window.form->GetLangString(LineSearchFile)) ? 1 : 0;
    delete Form10;
    Form10 = nullptr;
    window.tearDown();
}

// Argument: the word (0 rare, 1 common).
void BM_SearchLargeTextFile(benchmark::State& state)
{
    searchOtherFiles(state, largeTextFolder(), state.range(0) ? kCommonWord : kWord, QString());
}

}  // namespace

BENCHMARK(BM_ReadAndCountLineBreaks)->Unit(benchmark::kMillisecond)->Apply(stableRuns);
BENCHMARK(BM_SearchInFiles)
    ->ArgNames({"common", "matchcase", "wholeword"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Apply(stableRuns);
BENCHMARK(BM_SearchInFilesShown)->Unit(benchmark::kMillisecond)->Apply(stableRuns);
BENCHMARK(BM_SearchInTexts)->Unit(benchmark::kMillisecond)->Apply(stableRuns);
BENCHMARK(BM_SearchFolderWithLargeArchive)->Unit(benchmark::kMillisecond)->Apply(stableRuns);
BENCHMARK(BM_ManyHitsInTheWindow)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LanguageSwitchWithManyHits)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SearchManySmallFiles)
    ->ArgNames({"files", "shown"})
    ->Args({200000, 0})
    ->Args({200000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_SearchLargeTextFile)->ArgName("common")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Apply(stableRuns);

int main(int argc, char** argv)
{
    return benchbase::runWindowBenchmarks(argc, argv);
}
