// Reading a large file (300 MB of script text): the whole-file read, and opening the file in
// an editor tab of the main window (reading, decoding and handing the text to the editor),
// each as a multiple of reading the same file in 1 MB blocks ("x_blockread"). The aims: the
// whole read at most 1.2 times the block read; a tab that opens in at most 20 times a plain
// whole read ("x_wholeread"), in UTF-8 and in windows-1252, with at most 3 times the file's
// size of memory at its peak ("peak_x_file"); a search of the open tab that costs at most
// twice Search In Files over the same file ("x_files_search"); and a file of 64 MiB of zero
// bytes that opens and saves in at most about twice the time the same file without them takes
// ("x_without_zeros"). The floor under opening a tab is what the editor component alone takes
// for the same bytes (BM_EditorComponentLoad). The stamp a tab takes of a file's bytes as they
// are read costs at most a third more than a plain pass over the same bytes in memory
// ("x_scan", BM_DiskStamp). A large load shows its progress, and its Cancel
// works, within half a second of the answer to the question before it ("first_turn_s",
// "cancelled_s"); a large save keeps the process under 3 times the file's size ("peak_x_file"),
// needs no more than a few blocks beyond what the open took ("save_peak_MB"), and holds the
// window no longer than a moment ("held_s", the longest stretch without the event loop); so
// does the split window's Save As of the same text (BM_SaveSplitWindow).
//
// The main window runs on Qt's offscreen platform, so no display is needed.

#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/file_text.h"
#include "editor/files_search.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "editor/ui/editor_search.h"
#include "editor/ui/split_window.h"
#include "editor/ui/tab_loading_window.h"
#include "editor/raw_bytes.h"
#include "editor/tab_file_load.h"
#include "platform/file_reader.h"
#include "platform/text_codec.h"
#include "platform/file_io.h"
#include "platform/huge_pages.h"
#include "support/main_window_fixture.h"
#include "support/peak_resident.h"

#include <benchmark/benchmark.h>

#include "window_bench_main.h"

#include "script_base.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

// The editor component's loader (see code_editor.cpp).
class SciLoaderOfBench {
public:
    virtual int Release() = 0;
    virtual int AddData(const char* data, ptrdiff_t length) = 0;
    virtual void* ConvertToDocument() = 0;
};

using namespace vx;
using namespace benchbase;

namespace {

constexpr qint64 LargeFileBytes = qint64(300) << 20;

QTemporaryDir& benchDir()
{
    static QTemporaryDir dir;
    return dir;
}

// `unit` over and over until the file holds `bytes`.
QString writeRepeated(const QString& name, const QByteArray& unit, qint64 bytes)
{
    // Each file in a folder of its own, so that a folder search goes through it alone.
    const QString folder = benchDir().filePath(QFileInfo(name).completeBaseName());
    QDir().mkpath(folder);
    const QString p = folder + QLatin1Char('/') + name;
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    for (qint64 written = 0; written < bytes; written += unit.size()) {
        const QByteArray part = unit.first(std::min<qint64>(unit.size(), bytes - written));
        if (f.write(part) != part.size())
            return QString();
    }
    return p;
}

// The script base over and over, as UTF-8, until the file holds 300 MB.
const QString& largeFile()
{
    static const QString path = [] {
        QByteArray all;
        for (const QString& t : scriptBase().texts)
            all += t.toUtf8();
        return writeRepeated(QStringLiteral("Large.d"), all, LargeFileBytes);
    }();
    return path;
}

// The same in windows-1252, with letters beyond ASCII from its first line on.
const QString& largeAnsiFile()
{
    static const QString path = [] {
        QByteArray all = vx::encodeText(QStringLiteral("// K\u00E4se, \u00D6l und Stra\u00DFe\r\n"), "windows-1252").bytes;
        for (const QString& t : scriptBase().texts)
            all += vx::encodeText(t, "windows-1252").bytes;
        return writeRepeated(QStringLiteral("LargeAnsi.d"), all, LargeFileBytes);
    }();
    return path;
}

constexpr qint64 ZeroFileBytes = qint64(64) << 20;

// 64 MiB of zero bytes, and a file of the same size and lines without them.
const QString& zeroFile()
{
    static const QString path = writeRepeated(QStringLiteral("Zeros.bin"), QByteArray(1 << 20, '\0'), ZeroFileBytes);
    return path;
}

const QString& noZeroFile()
{
    static const QString path = writeRepeated(QStringLiteral("NoZeros.bin"), QByteArray(1 << 20, 'x'), ZeroFileBytes);
    return path;
}

// The main window as a user sees it.
void showWindow(MainWindowFixture& window)
{
    window.setUp();
    window.form->resize(1280, 800);
    window.form->show();
    QApplication::processEvents();
}

void plainWholeRead(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return;
    QByteArray all(f.size(), Qt::Uninitialized);
    preferHugePages(all.data(), all.size());
    benchmark::DoNotOptimize(f.read(all.data(), all.size()));
    benchmark::DoNotOptimize(all.constData());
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
    timedOverFile(state, [] { plainWholeRead(largeFile()); });
}

// Opening the file in a new tab of the main window, until the window has painted the tab
// (so that what is left for the painting, such as styling the lines shown, counts too); the
// question asked before a file this large opens is answered at once. The tab is closed again
// after each run, outside the time taken. The peak of memory is that of the last run.
void openInTab(benchmark::State& state, const QString& path)
{
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the large file");
        return;
    }
    MainWindowFixture window;
    showWindow(window);
    const double baseline = bestSeconds(5, [&] { benchmark::DoNotOptimize(readInBlocks(path)); });
    const double whole = bestSeconds(5, [&] { plainWholeRead(path); });
    double best = 1e9;
    qint64 peak = 0;
    const qsizetype tabs = Edits.size();
    for (auto _ : state) {
        window.dialogs->answers = {0};  // open it as text
        const auto t0 = std::chrono::steady_clock::now();
        peak = peakResidentDuring([&] {
            window.form->OpenFile(path, false);
            QApplication::processEvents();
        });
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
        state.PauseTiming();
        if (Edits.size() != tabs + 1)
            state.SkipWithError("the file did not open in a tab of its own");
        window.form->CloseFile(window.form->ActiveTabIndex());
        QApplication::processEvents();
        state.ResumeTiming();
    }
    const qint64 size = QFile(path).size();
    state.counters["x_blockread"] = best / baseline;
    state.counters["x_wholeread"] = best / whole;
    if (peak >= 0)
        state.counters["peak_x_file"] = double(peak) / double(size);
    state.SetBytesProcessed(state.iterations() * size);
    window.tearDown();
}

void BM_OpenInTab(benchmark::State& state)
{
    openInTab(state, largeFile());
}

void BM_OpenInTabWindows1252(benchmark::State& state)
{
    openInTab(state, largeAnsiFile());
}

// The same with the notice that shows the progress of a large load, as in the program: the
// file is read on a thread of its own while the window's thread shows how far it is.
void BM_OpenInTabWithProgress(benchmark::State& state)
{
    Form17 = new TForm17();
    openInTab(state, largeFile());
    delete Form17;
    Form17 = nullptr;
}

// What the editor component itself costs for the same file: its raw bytes handed to the
// component's loader in blocks of the size a tab reads, with nothing of ours between (no
// decoding, no stamp, no window), and the document shown in an editor. The floor under
// BM_OpenInTab; the same "x_wholeread".
void BM_EditorComponentLoad(benchmark::State& state)
{
    const QString path = largeFile();
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the large file");
        return;
    }
    QsciScintilla editor;
    const double whole = bestSeconds(5, [&] { plainWholeRead(path); });
    double best = 1e9;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        vx::FileReader reader(path);
        if (!reader.open().isEmpty()) {
            state.SkipWithError("cannot read the large file");
            return;
        }
        auto* loader = reinterpret_cast<SciLoaderOfBench*>(editor.SendScintilla(
            QsciScintillaBase::SCI_CREATELOADER, static_cast<unsigned long>(reader.size()), 0L));
        while (!reader.atEnd()) {
            const QByteArray block = reader.read(vx::TabLoadBlockBytes);
            loader->AddData(block.constData(), block.size());
        }
        void* document = loader->ConvertToDocument();
        editor.SendScintilla(QsciScintillaBase::SCI_SETDOCPOINTER, 0UL, document);
        editor.SendScintilla(QsciScintillaBase::SCI_RELEASEDOCUMENT, 0UL, document);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
        state.PauseTiming();
        editor.SendScintilla(QsciScintillaBase::SCI_SETDOCPOINTER, 0UL, static_cast<void*>(nullptr));
        state.ResumeTiming();
    }
    state.counters["x_wholeread"] = best / whole;
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}

// A search of the open tab that finds nothing (so it goes through the whole text), from the
// start, against Search In Files over the same file with the same pattern.
void BM_SearchInTab(benchmark::State& state)
{
    const QString path = largeFile();
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the large file");
        return;
    }
    MainWindowFixture window;
    showWindow(window);
    window.dialogs->answers = {0};
    window.form->OpenFile(path, false);
    QApplication::processEvents();
    TCodeEditor* editor = Edits.isEmpty() ? nullptr : Edits.last().Edit;
    if (!editor) {
        state.SkipWithError("the file did not open");
        window.tearDown();
        return;
    }
    const QString pattern = QStringLiteral("Nowhere_In_The_Scripts");
    vx::TextSearchOptions options;
    vx::FilesSearchRequest request;
    request.Pattern = pattern;
    request.Options = options;
    request.OnlyDFiles = true;
    request.AnsiCodePage = "windows-1252";
    const QString folder = QFileInfo(path).absolutePath();  // the file alone
    const auto filesSearch = [&] {
        const vx::FilesSearchTotals t = vx::searchFolder(folder, request, {}, {}, [](int) { return QString(); });
        if (t.Searched != 1)
            state.SkipWithError("Search In Files did not search the file");
        benchmark::DoNotOptimize(t.Found);
    };
    const double baseline = bestSeconds(3, filesSearch);
    double best = 1e9;
    for (auto _ : state) {
        editor->setCursorPosition(0, 0);
        const auto t0 = std::chrono::steady_clock::now();
        const bool found = EditorSearch::Find(editor, vx::TextSearch(pattern, options), false);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
        if (found)
            state.SkipWithError("the pattern was found");
    }
    state.counters["x_files_search"] = best / baseline;
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
    window.tearDown();
}

// Opening and saving 64 MiB of zero bytes against the same size without them, through the
// program's own open and save (the question before a binary opens answered at once).
void BM_OpenAndSaveZeros(benchmark::State& state)
{
    if (zeroFile().isEmpty() || noZeroFile().isEmpty()) {
        state.SkipWithError("cannot write the files");
        return;
    }
    MainWindowFixture window;
    showWindow(window);
    const auto openAndSave = [&](const QString& path) {
        window.dialogs->answers = {0};
        const auto t0 = std::chrono::steady_clock::now();
        window.form->OpenFile(path, false);
        QApplication::processEvents();
        window.form->SaveMyFile(window.form->ActiveTabIndex(), false);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        window.form->CloseFile(window.form->ActiveTabIndex());
        QApplication::processEvents();
        return seconds;
    };
    double best = 1e9;
    double bestWithout = 1e9;
    for (auto _ : state) {
        bestWithout = std::min(bestWithout, openAndSave(noZeroFile()));
        const double seconds = openAndSave(zeroFile());
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
    }
    state.counters["x_without_zeros"] = best / bestWithout;
    state.SetBytesProcessed(state.iterations() * ZeroFileBytes);
    window.tearDown();
}

// The zero bytes' stand-ins on their own: a decoded text of 64 MiB of zero bytes given its
// stand-ins and taken back to zeros, against a text of the same size without zeros.
void BM_ZeroStandIns(benchmark::State& state)
{
    const QString zeros(ZeroFileBytes, QChar(0));
    const QString none(ZeroFileBytes, QLatin1Char('x'));
    const auto roundTrip = [](const QString& text) {
        const QString shown = vx::withNulSymbols(text);
        benchmark::DoNotOptimize(vx::withNulCharacters(shown).size());
    };
    timedRatio(state, [&] { roundTrip(none); }, "x_without_zeros", [&] { roundTrip(zeros); });
    state.SetBytesProcessed(state.iterations() * ZeroFileBytes);
}

// The stamp of 256 MiB of script text in memory, handed over in the blocks a tab reads, against
// a plain pass over the same bytes (a search for a byte they do not hold).
void BM_DiskStamp(benchmark::State& state)
{
    constexpr qint64 Bytes = qint64(256) << 20;
    QByteArray unit;
    for (const QString& t : scriptBase().texts)
        unit += t.toUtf8();
    QByteArray all(Bytes, Qt::Uninitialized);
    for (qint64 at = 0; at < Bytes; at += unit.size())
        std::memcpy(all.data() + at, unit.constData(), size_t(std::min<qint64>(unit.size(), Bytes - at)));
    const auto scan = [&] { benchmark::DoNotOptimize(std::memchr(all.constData(), 0x7F, size_t(all.size()))); };
    timedRatio(state, scan, "x_scan", [&] {
        DiskStampBuilder stamp;
        for (qint64 at = 0; at < Bytes; at += TabLoadBlockBytes)
            stamp.add(QByteArrayView(all).sliced(at, std::min(TabLoadBlockBytes, Bytes - at)));
        benchmark::DoNotOptimize(stamp.result().hash.constData());
    });
    state.SetBytesProcessed(state.iterations() * Bytes);
}

// Scripted answers that note when the last question was answered.
class TimedAnswers : public ScriptedDialogs {
public:
    std::chrono::steady_clock::time_point answered;

protected:
    int ask(const Question& q) override
    {
        const int answer = ScriptedDialogs::ask(q);
        answered = std::chrono::steady_clock::now();
        return answer;
    }
};

double secondsSince(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// From "Open as text" for the large file to the first turn of the event loop (the progress
// shows from there), and from a Cancel given then to the end of the load.
void BM_LargeLoadAnswersAtOnce(benchmark::State& state)
{
    if (largeFile().isEmpty()) {
        state.SkipWithError("cannot write the large file");
        return;
    }
    MainWindowFixture window;
    showWindow(window);
    auto owned = std::make_unique<TimedAnswers>();
    TimedAnswers* answers = owned.get();
    DialogService::install(std::move(owned));
    window.dialogs = answers;
    Form17 = new TForm17();
    double firstTurn = 1e9;
    double cancelled = 1e9;
    for (auto _ : state) {
        answers->answers = {0};
        std::chrono::steady_clock::time_point cancelGiven;
        bool turned = false;
        QTimer::singleShot(0, [&] {
            turned = true;
            firstTurn = std::min(firstTurn, secondsSince(answers->answered));
            cancelGiven = std::chrono::steady_clock::now();
            Form17->Button1->click();
        });
        const auto t0 = std::chrono::steady_clock::now();
        window.form->OpenFile(largeFile(), false);
        if (!turned || !Edits.isEmpty())
            state.SkipWithError("the load did not turn the event loop, or did not stop");
        cancelled = std::min(cancelled, secondsSince(cancelGiven));
        state.SetIterationTime(secondsSince(t0));
        QApplication::processEvents();
    }
    state.counters["first_turn_s"] = firstTurn;
    state.counters["cancelled_s"] = cancelled;
    delete Form17;
    Form17 = nullptr;
    window.tearDown();
}

// Saving the large file's tab after an edit: the process's peak of memory over opening and
// saving, against the file's size; the time against writing the same bytes atomically.
void BM_SaveLargeTab(benchmark::State& state)
{
    if (largeFile().isEmpty()) {
        state.SkipWithError("cannot write the large file");
        return;
    }
    const QString copy = benchDir().filePath(QStringLiteral("Saved.d"));
    QFile::remove(copy);
    if (!QFile::copy(largeFile(), copy)) {
        state.SkipWithError("cannot copy the large file");
        return;
    }
    const qint64 size = QFile(copy).size();
    const ReadResult bytes = readWholeFile(copy);
    const double plainWrite = bestSeconds(2, [&] { writeFileAtomically(copy + QStringLiteral(".plain"), bytes.bytes); });
    QFile::remove(copy + QStringLiteral(".plain"));
    MainWindowFixture window;
    showWindow(window);
    Form17 = new TForm17();
    double best = 1e9;
    double held = 1e9;
    qint64 peak = -1;
    qint64 savePeak = -1;
    for (auto _ : state) {
        state.PauseTiming();
        window.dialogs->answers = {0};
        peak = peakResidentDuring([&] {
            window.form->OpenFile(copy, false);
            QApplication::processEvents();
            if (Edits.isEmpty())
                return;
            Edits.last().Edit->insertAt(QStringLiteral("// saved\r\n"), 0, 0);
            state.ResumeTiming();
            const auto t0 = std::chrono::steady_clock::now();
            savePeak = peakResidentDuring([&] {
                held = std::min(held, longestHoldDuring([&] {
                    if (!window.form->SaveMyFile(window.form->ActiveTabIndex(), false))
                        state.SkipWithError("the tab was not saved");
                }));
                QApplication::processEvents();  // the tabs look at the written file
            });
            const double seconds = secondsSince(t0);
            state.SetIterationTime(seconds);
            best = std::min(best, seconds);
            state.PauseTiming();
        });
        window.form->CloseFile(window.form->ActiveTabIndex());
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["x_plainwrite"] = best / plainWrite;
    if (peak >= 0)
        state.counters["peak_x_file"] = double(peak) / double(size);
    if (savePeak >= 0)
        state.counters["save_peak_MB"] = double(savePeak) / 1e6;
    state.counters["held_s"] = held;
    delete Form17;
    Form17 = nullptr;
    QFile::remove(copy);
    window.tearDown();
}

// The split window's Save As of the large file's text after an edit, in place of the file: the
// memory it takes beyond the text the split window holds, against the file's size; the time
// against writing the same bytes atomically; the longest stretch without the event loop.
void BM_SaveSplitWindow(benchmark::State& state)
{
    if (largeFile().isEmpty()) {
        state.SkipWithError("cannot write the large file");
        return;
    }
    const QString copy = benchDir().filePath(QStringLiteral("SplitSaved.d"));
    QFile::remove(copy);
    if (!QFile::copy(largeFile(), copy)) {
        state.SkipWithError("cannot copy the large file");
        return;
    }
    const qint64 size = QFile(copy).size();
    double plainWrite = 0;
    {
        const ReadResult bytes = readWholeFile(copy);
        plainWrite = bestSeconds(2, [&] { writeFileAtomically(copy + QStringLiteral(".plain"), bytes.bytes); });
        QFile::remove(copy + QStringLiteral(".plain"));
    }
    MainWindowFixture window;
    showWindow(window);
    Form17 = new TForm17();
    TSplitWindow* split = window.form->SplitWindow();
    window.dialogs->answers = {0};  // open as text
    if (!split->OpenFile(copy)) {
        state.SkipWithError("the split window did not open the file");
    } else {
        double best = 1e9;
        double held = 1e9;
        qint64 peak = -1;
        for (auto _ : state) {
            split->SynEdit3->insertAt(QStringLiteral("// saved\r\n"), 0, 0);
            QApplication::processEvents();
            window.dialogs->answers = {copy, true};  // the file itself, replaced
            const auto t0 = std::chrono::steady_clock::now();
            peak = std::max(peak, peakResidentDuring([&] {
                held = std::min(held, longestHoldDuring([&] { split->BitBtn38Click(); }));
            }));
            const double seconds = secondsSince(t0);
            state.SetIterationTime(seconds);
            best = std::min(best, seconds);
            if (split->Modified() || QFile(copy).size() <= size)
                state.SkipWithError("the split window's text was not saved");
            QApplication::processEvents();
        }
        state.counters["x_plainwrite"] = best / plainWrite;
        if (peak >= 0)
            state.counters["peak_x_file"] = double(peak) / double(size);
        state.counters["held_s"] = held;
    }
    delete Form17;
    Form17 = nullptr;
    QFile::remove(copy);
    window.tearDown();
}

}  // namespace

BENCHMARK(BM_ReadInBlocks)->Unit(benchmark::kMillisecond)->Apply(stableRuns);
BENCHMARK(BM_ReadWholeFile)->Unit(benchmark::kMillisecond)->Apply(stableRuns);
BENCHMARK(BM_ReadWholeFilePlain)->Unit(benchmark::kMillisecond)->Apply(stableRuns);
// Seconds a run: two runs, the first of them warming up, are enough (the figure is the faster).
BENCHMARK(BM_OpenInTab)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_EditorComponentLoad)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_OpenInTabWindows1252)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_OpenInTabWithProgress)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_SearchInTab)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_OpenAndSaveZeros)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_LargeLoadAnswersAtOnce)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_SaveLargeTab)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_SaveSplitWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_ZeroStandIns)->Unit(benchmark::kMillisecond)->Apply(stableRuns);
BENCHMARK(BM_DiskStamp)->Unit(benchmark::kMillisecond)->Apply(stableRuns);

int main(int argc, char** argv)
{
    return benchbase::runWindowBenchmarks(argc, argv);
}
