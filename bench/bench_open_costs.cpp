// What opening a file in a tab costs, for each shape of text the question before opening has
// figures for: short lines of letters, one long line of letters, short lines of zero bytes
// and one line of zero bytes (each zero byte held as a four-byte stand-in), from a few
// kilobytes to 300 MB. Each file is opened in a tab of the shown main window, the window
// paints it (so a long line at the top is laid out), and the process's peak of memory over
// what it held before is taken (the kernel's high-water mark of resident memory, reset before
// each run). The counters:
//   T_MB, L_MB        bytes of editor text and of its longest line
//   peak_MB           the peak of memory the open took
//   peak_x_T          that peak over T (the factors of editor/open_question.cpp come from these)
//   figure_MB         what the question before opening says the tab takes
//   figure_x_peak     the figure over the peak: the aim is at least 1 (the figure is never
//                     below what opening takes) and at most 2 (it does not scare for nothing)
//   seconds           from the answer to the painted tab
//   said_a_while      1 when the question says opening takes a while (the aim: 1 when seconds
//                     is one or more)
// Runs of one long line take a minute and more (the editor lays the line out whole); the
// one of 64 MiB of zero bytes takes minutes and over 3 GB, and runs only when asked for by
// name (--benchmark_filter=ZeroOneLine_Huge). For the truest peaks run one at a time.
//
// The main window runs on Qt's offscreen platform, so no display is needed.

#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/open_question.h"
#include "editor/tab_file_load.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "platform/file_reader.h"
#include "platform/system_code_page.h"
#include "support/main_window_fixture.h"

#include <benchmark/benchmark.h>

#include "window_bench_main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace vx;

namespace {

QTemporaryDir& benchDir()
{
    static QTemporaryDir dir;
    return dir;
}

// `unit` over and over until the file holds `bytes`, after `first`.
QString writeFile(const QString& name, const QByteArray& first, const QByteArray& unit, qint64 bytes)
{
    const QString p = benchDir().filePath(name);
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly) || f.write(first) != first.size())
        return QString();
    for (qint64 written = first.size(); written < bytes; written += unit.size()) {
        const QByteArray part = unit.first(std::min<qint64>(unit.size(), bytes - written));
        if (f.write(part) != part.size())
            return QString();
    }
    return p;
}

// Sets the kernel's high-water mark of this process's resident memory (VmHWM) back to what is
// resident now, after the memory freed by an earlier run went back to the system (else the
// next run takes it again without a change of the mark). False where there is no such mark.
bool resetPeak()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

qint64 statusField(const char* name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name)) {
            const QList<QByteArray> parts = line.mid(qsizetype(std::strlen(name))).simplified().split(' ');
            return parts.value(0).toLongLong() * 1024;
        }
    }
    return -1;
}

enum class Shape { ScriptLines, OneLine, ZeroLines, ZeroOneLine, SmallBinary };

QString fileOf(Shape shape, qint64 bytes)
{
    const QString size = QString::number(bytes);
    switch (shape) {
    case Shape::ScriptLines:
        return writeFile(QStringLiteral("lines-") + size + QStringLiteral(".d"), {},
                         "instance PC_Hero (C_NPC) { name = \"Held\"; guild = GIL_NONE; };\r\n", bytes);
    case Shape::OneLine:
        return writeFile(QStringLiteral("line-") + size + QStringLiteral(".d"), {}, QByteArray(1 << 20, 'x'), bytes);
    case Shape::ZeroLines: {
        QByteArray unit(80, '\0');
        unit += '\n';
        return writeFile(QStringLiteral("zero-lines-") + size + QStringLiteral(".bin"), {}, unit, bytes);
    }
    case Shape::ZeroOneLine:
        return writeFile(QStringLiteral("zeros-") + size + QStringLiteral(".bin"), {}, QByteArray(1 << 20, '\0'), bytes);
    case Shape::SmallBinary: {
        // A few kilobytes of text with one zero byte.
        return writeFile(QStringLiteral("small-") + size + QStringLiteral(".bin"), QByteArray("MZ\0", 3),
                         "func void B_Short () {};\r\n", bytes);
    }
    }
    return {};
}

void openShape(benchmark::State& state, Shape shape)
{
    const qint64 bytes = state.range(0) * 1024;
    const QString path = fileOf(shape, bytes);
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the file");
        return;
    }
    MainWindowFixture window;
    window.setUp();
    window.form->resize(1280, 800);
    window.form->show();
    QApplication::processEvents();

    // The figures of the question, as the program makes them.
    TabFileLoad probe(path, systemAnsiCodePage());
    probe.open();
    FileShape fileShape = shapeFromHead(probe.size(), probe.head(), systemAnsiCodePage());
    fileShape.longestLine = longestLineBytes(path);
    const OpenAdvice advice = adviseOpening(fileShape);

    for (auto _ : state) {
        window.dialogs->answers = {0};  // open it as text
        const bool peakKnown = resetPeak();
        const qint64 before = statusField("VmRSS:");
        const auto t0 = std::chrono::steady_clock::now();
        window.form->OpenFile(path, false);
        QApplication::processEvents();
        if (TCodeEditor* e = Edits.isEmpty() ? nullptr : Edits.last().Edit)
            e->viewport()->repaint();
        QApplication::processEvents();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(seconds);
        const qint64 peak = peakKnown ? statusField("VmHWM:") - before : -1;
        const qint64 text = Edits.isEmpty() ? 0 : Edits.last().Edit->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        state.counters["T_MB"] = double(text) / 1e6;
        state.counters["L_MB"] = double(fileShape.longestLine) * fileShape.textPerByte / 1e6;
        state.counters["peak_MB"] = double(peak) / 1e6;
        state.counters["peak_x_T"] = double(peak) / double(std::max<qint64>(text, 1));
        state.counters["figure_MB"] = double(advice.memoryBytes) / 1e6;
        state.counters["figure_x_peak"] = double(advice.memoryBytes) / double(std::max<qint64>(peak, 1));
        state.counters["seconds"] = seconds;
        state.counters["said_a_while"] = advice.takesAWhile ? 1 : 0;
        state.PauseTiming();
        if (!Edits.isEmpty())
            window.form->CloseFile(window.form->ActiveTabIndex());
        QApplication::processEvents();
        state.ResumeTiming();
    }
    window.tearDown();
}

void BM_ScriptLines(benchmark::State& state)
{
    openShape(state, Shape::ScriptLines);
}

void BM_OneLine(benchmark::State& state)
{
    openShape(state, Shape::OneLine);
}

void BM_ZeroLines(benchmark::State& state)
{
    openShape(state, Shape::ZeroLines);
}

void BM_ZeroOneLine(benchmark::State& state)
{
    openShape(state, Shape::ZeroOneLine);
}

void BM_SmallBinary(benchmark::State& state)
{
    openShape(state, Shape::SmallBinary);
}

void oneRun(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
}

}  // namespace

// Sizes in KiB.
BENCHMARK(BM_SmallBinary)->Arg(4)->Apply(oneRun);
BENCHMARK(BM_ScriptLines)->Arg(4)->Arg(1 << 10)->Arg(16 << 10)->Arg(64 << 10)->Arg(300000)->Apply(oneRun);
BENCHMARK(BM_OneLine)->Arg(1 << 10)->Arg(4 << 10)->Arg(16 << 10)->Apply(oneRun);
BENCHMARK(BM_ZeroLines)->Arg(16 << 10)->Arg(64 << 10)->Apply(oneRun);
BENCHMARK(BM_ZeroOneLine)->Arg(1 << 10)->Arg(4 << 10)->Arg(16 << 10)->Apply(oneRun);

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strstr(argv[i], "ZeroOneLine_Huge"))
            benchmark::RegisterBenchmark("BM_ZeroOneLine_Huge", BM_ZeroOneLine)->Arg(64 << 10)->Apply(oneRun);
    }
    return benchbase::runWindowBenchmarks(argc, argv);
}
