// Speed of the syntax checks, the symbol scan and the help-list rescan over a generated
// script base of the size of a full game's (about 1,750 files, 17 MB), made like a real mod's
// (see support/generated_scripts.h): dialogues with AI_Output lines and their comments, items,
// characters with daily routines, and function and constant files.
// Every benchmark reports bytes per second and its time as a multiple of a plain pass
// that only counts the line breaks of the same text; the runs over files on disk also as a
// multiple of reading the same files ("x_read": the folder walk, every file read whole and
// its line breaks counted). The aim of the Advanced Syntax Check and of the rescan: at most
// 1.3 times the read.
// The quick and the full check of one dialogue script of 1 MB and of 16 MB show what a check
// costs as a script grows: "x_scan", the time as a multiple of counting the line breaks of the
// same text, stays about the same from the one size to the other when the check's time grows
// with the text and not faster.

#include "analysis/advanced_check.h"
#include "analysis/help_rescan.h"
#include "analysis/symbol_scan.h"
#include "analysis/syntax_check.h"

#include <benchmark/benchmark.h>

#include "script_base.h"

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>

using namespace vx;
using namespace benchbase;

namespace {

template <class F>
void timed(benchmark::State& state, F&& body)
{
    scriptBase();
    timedOverBase(state, lineCountSeconds(), "x_linecount", body);
}

// The game folder with the script base on disk, written once.
const QString& gameFolder()
{
    static QTemporaryDir dir;
    static const QString folder = [] {
        const QString game = dir.path() + QStringLiteral("/game");
        return writeScriptBase(game + QStringLiteral("/_work/Data/Scripts/")) ? game : QString();
    }();
    return folder;
}

// The plain pass over the files on disk.
void readPass()
{
    benchmark::DoNotOptimize(readAndCountLineBreaks(gameFolder() + QStringLiteral("/_work/Data/Scripts")));
}

void BM_CountLineBreaks(benchmark::State& state)
{
    timed(state, [] { benchmark::DoNotOptimize(countLineBreaks(scriptBase())); });
}

void BM_FullCheck(benchmark::State& state)
{
    const ScriptBase& b = scriptBase();
    int errors = 0;
    timed(state, [&] {
        ResultList results;
        TOuputItems out;
        errors = 0;
        for (qsizetype i = 0; i < b.texts.size(); ++i)
            errors += SyntaxCheckA(b.texts.at(i), b.relPaths.at(i), true, results, out, numberedLang).x();
        benchmark::DoNotOptimize(results);
    });
    state.counters["errors"] = errors;  // the generated scripts are valid: 0
}

void BM_SymbolScan(benchmark::State& state)
{
    const ScriptBase& b = scriptBase();
    int declarations = 0;
    timed(state, [&] {
        declarations = 0;
        for (const QString& t : b.texts)
            declarations += scanSymbols(t).total();
    });
    state.counters["declarations"] = declarations;
}

void BM_QuickCheck(benchmark::State& state)
{
    const ScriptBase& b = scriptBase();
    timed(state, [&] {
        ResultList results;
        for (qsizetype i = 0; i < b.texts.size(); ++i)
            SyntaxCheck(b.texts.at(i), b.relPaths.at(i), true, results, numberedLang);
        benchmark::DoNotOptimize(results);
    });
}

void BM_ReadScriptFiles(benchmark::State& state)
{
    if (gameFolder().isEmpty()) {
        state.SkipWithError("cannot write the script base");
        return;
    }
    timedOverBase(state, readPass, "x_read", [] {
        benchmark::DoNotOptimize(readAndCountLineBreaks(gameFolder() + QStringLiteral("/_work/Data/Scripts")));
    });
}

// The whole Advanced Syntax Check of the script folder on disk: walking the folders,
// reading and decoding every file, the full check, and the result list.
void BM_AdvancedCheckFromDisk(benchmark::State& state)
{
    if (gameFolder().isEmpty()) {
        state.SkipWithError("cannot write the script base");
        return;
    }
    AdvancedCheckRequest req;
    req.Scopes.AllScriptsFolder = true;
    req.GamePath = gameFolder();
    req.AnsiCodePage = "windows-1252";
    int files = 0, errors = 0;
    qsizetype calls = 0;
    const double lineCount = lineCountSeconds();
    double best = 1e9;
    // One result list and one store of output items for every run, as the window keeps them.
    ResultList results;
    TOuputItems out;
    timedOverBase(state, readPass, "x_read", [&] {
        const auto t0 = std::chrono::steady_clock::now();
        const AdvancedCheckTotals t = runAdvancedSyntaxCheck(req, {}, results, out, numberedLang);
        files = t.Files;
        errors = t.Errors;
        calls = out.size();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    });
    state.counters["x_linecount"] = best / lineCount;
    state.counters["checked"] = files;
    state.counters["errors"] = errors;
    state.counters["calls"] = double(calls);
}

// One dialogue script of about `megabytes` MB (as many characters): the base's dialogue files
// one after another, with CR LF line ends. Every file brings its own character, so the output
// units of a larger script are more, not the same ones again.
const QString& dialogueScript(int megabytes)
{
    static std::map<int, QString> made;
    QString& text = made[megabytes];
    if (text.isEmpty()) {
        Random r(59);
        const qsizetype size = qsizetype(megabytes) << 20;
        text.reserve(size + (qsizetype(64) << 10));
        for (int i = 0; text.size() < size; ++i)
            text += dialogueFile(r, i).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    }
    return text;
}

// Runs `check` over the dialogue script of state.range(0) MB, its time reported as a multiple
// of counting the line breaks of the same text.
template <class F>
void onOneScript(benchmark::State& state, F&& check)
{
    const QString& text = dialogueScript(int(state.range(0)));
    const std::int64_t iterations = timedRatio(
        state, [&] { benchmark::DoNotOptimize(std::count(text.cbegin(), text.cend(), u'\n')); }, "x_scan",
        [&] { check(text); });
    state.SetBytesProcessed(iterations * text.size());
    state.counters["MB"] = double(text.size()) / (1 << 20);
}

void BM_QuickCheckOneScript(benchmark::State& state)
{
    int warnings = 0;
    onOneScript(state, [&](const QString& text) {
        ResultList results;
        warnings = SyntaxCheck(text, QStringLiteral("/mod/DIA_All.d"), false, results, numberedLang).y();
        benchmark::DoNotOptimize(results);
    });
    state.counters["warnings"] = warnings;
}

void BM_FullCheckOneScript(benchmark::State& state)
{
    int warnings = 0;
    ResultList results;
    TOuputItems out;
    onOneScript(state, [&](const QString& text) {
        warnings = SyntaxCheckA(text, QStringLiteral("/mod/DIA_All.d"), false, results, out, numberedLang).y();
        benchmark::DoNotOptimize(results);
    });
    state.counters["warnings"] = warnings;
}

// The declarations of the help list, from texts in memory.
void BM_HelpDeclarations(benchmark::State& state)
{
    const ScriptBase& b = scriptBase();
    qsizetype items = 0;
    timed(state, [&] {
        THelpList list;
        for (qsizetype i = 0; i < b.texts.size(); ++i)
            ScanHelpDeclarations(b.texts.at(i), b.relPaths.at(i), QStringLiteral("/s/"), list);
        list.IdsRebuild();
        items = list.Items.size();
    });
    state.counters["items"] = double(items);
}

// The whole rescan of the script folder on disk, as the Rescan button runs it: walking the
// folders, reading and decoding every file, the declarations and the keys. It has to stay
// well under a second.
void BM_HelpRescanFromDisk(benchmark::State& state)
{
    if (gameFolder().isEmpty()) {
        state.SkipWithError("cannot write the script base");
        return;
    }
    const QString scripts = gameFolder() + QStringLiteral("/_work/Data/Scripts/");
    qsizetype items = 0;
    int files = 0;
    timedOverBase(state, readPass, "x_read", [&] {
        const HelpRescanResult r = RescanHelpList(scripts, "windows-1252");
        items = r.List.Items.size();
        files = r.Files;
    });
    state.counters["items"] = double(items);
    state.counters["read"] = files;
}

// One hover's lookup in a full help list (hash index): words that are and are not in it.
void BM_HelpLookup(benchmark::State& state)
{
    const ScriptBase& b = scriptBase();
    THelpList list;
    for (qsizetype i = 0; i < b.texts.size(); ++i)
        ScanHelpDeclarations(b.texts.at(i), b.relPaths.at(i), QStringLiteral("/s/"), list);
    list.IdsRebuild();
    QStringList words;
    for (qsizetype i = 0; i < list.Items.size(); i += 97)
        words << list.Items[i].Third.toLower() << list.Items[i].Third + QStringLiteral("_x");
    std::int64_t found = 0;
    for (auto _ : state)
        for (const QString& w : words)
            found += list.IndexOf(w) >= 0 ? 1 : 0;
    state.SetItemsProcessed(state.iterations() * words.size());
    state.counters["items"] = double(list.Items.size());
    benchmark::DoNotOptimize(found);
}

}  // namespace

BENCHMARK(BM_HelpDeclarations)->Unit(benchmark::kMillisecond)->Apply(stableRuns);
BENCHMARK(BM_HelpRescanFromDisk)->Unit(benchmark::kMillisecond)->Apply(stableRuns);
BENCHMARK(BM_HelpLookup)->Unit(benchmark::kMicrosecond)->Apply(stableRuns);
BENCHMARK(BM_CountLineBreaks)->Unit(benchmark::kMillisecond)->Apply(stableRuns);
BENCHMARK(BM_FullCheck)->Unit(benchmark::kMillisecond)->Apply(stableRuns);
BENCHMARK(BM_SymbolScan)->Unit(benchmark::kMillisecond)->Apply(stableRuns);
BENCHMARK(BM_QuickCheck)->Unit(benchmark::kMillisecond)->Apply(stableRuns);
BENCHMARK(BM_QuickCheckOneScript)->ArgName("MB")->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->Apply(stableRuns);
BENCHMARK(BM_FullCheckOneScript)->ArgName("MB")->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->Apply(stableRuns);
BENCHMARK(BM_ReadScriptFiles)->Unit(benchmark::kMillisecond)->Apply(stableRuns);
BENCHMARK(BM_AdvancedCheckFromDisk)->Unit(benchmark::kMillisecond)->Apply(stableRuns);

BENCHMARK_MAIN();
