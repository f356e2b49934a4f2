// What opening a file in a tab costs, for each shape of text the question before opening has
// figures for: letters without a break, words, a script, a binary (and a program, whose first
// block is unlike the rest) and zero bytes, each in
// short lines and (but the binary) as one line, from a few kilobytes to 300 MB. Each file is
// opened in a tab of the shown main window with the settings a new user has (the automatic
// spell check on, with the system's English dictionary), the window paints it (so a long line
// at the top is laid out) and the spell check runs; the process's peak of memory over what it
// held before is taken (the kernel's high-water mark of resident memory, reset before each
// run). The second argument turns the spell check off (0) or leaves it on (1). The counters:
//   T_MB, L_MB        bytes of editor text and of its longest line
//   peak_MB           the peak of memory the open took
//   peak_x_T          that peak over T
//   figure_MB         what the question before opening says the tab takes
//   figure_x_peak     the figure over the peak: the aim is at least 1 (the figure is never
//                     below what opening takes) and at most 1.5 (it does not scare for nothing)
//   seconds, cpu_s    from the answer to the painted and checked tab: the time, and the
//                     processor time the process spent on it (which a busy machine changes
//                     less)
//   open_s, paint_s, spell_s  of those seconds: our open (question, read into the editor's
//                     text, tab), the editor component's first paint (its layout of the shown
//                     lines, a long line whole) and the spell check after it
//   said_a_while      1 when the question says opening takes a while (the aim: 1 exactly when
//                     the open took a second or more)
// A warm-up opens and closes a small file of the same shape first, so that what the first
// tab of a run costs (fonts, the dictionary's first words) is not counted for the file.
// Runs of one long line take a minute and more (the editor lays the line out whole); the ones
// of 64 MiB of zero bytes take ten minutes and up to 3 GB each, and run only when asked for by
// name (--benchmark_filter=ZeroOneLine_Huge/65536/1 with the spell check, /0 without). For the
// truest peaks run one at a time (--benchmark_filter=^BM_Words_Line/6144/1/).
//
// The main window runs on Qt's offscreen platform, so no display is needed.

#include "analysis/speller.h"
#include "analysis/ui/spell_check_host.h"
#include "analysis/ui/spell_checking.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/open_question.h"
#include "editor/tab_file_load.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "editor/ui/tab_loading_window.h"
#include "platform/system_code_page.h"
#include "support/generated_scripts.h"
#include "support/main_window_fixture.h"

#include <benchmark/benchmark.h>

#include "window_bench_main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <chrono>
#include <cstring>
#include <ctime>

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

double processSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

enum class Shape { Letters, Words, Prose, Script, Binary, Program, Zeros };
enum class Layout { Lines, Line };

// A script of the generated script base's kind, in the ANSI code page, its lines joined with
// spaces for one line (its line comments made block comments, so that the line is still code).
QByteArray scriptUnit(Layout layout)
{
    scriptbase::Random r(65);
    QString text;
    for (int i = 0; i < 4; ++i)
        text += scriptbase::dialogueFile(r, i);
    if (layout == Layout::Line) {
        QString joined;
        for (QString line : text.split(u'\n')) {
            const qsizetype comment = line.indexOf(QStringLiteral("//"));
            if (comment >= 0)
                line = line.left(comment) + QStringLiteral("/*") + line.mid(comment + 2) + QStringLiteral("*/");
            joined += line + u' ';
        }
        text = joined;
    } else {
        text.replace(u'\n', QStringLiteral("\r\n"));
    }
    QStringEncoder encoder("windows-1252");
    return encoder.encode(text);
}

QByteArray proseUnit(Layout layout)
{
    scriptbase::Random r(66);
    QString text;
    for (int i = 0; i < 200; ++i)
        text += scriptbase::sentence(r) + (layout == Layout::Lines && i % 2 ? QStringLiteral("\r\n") : QStringLiteral(" "));
    QStringEncoder encoder("windows-1252");
    return encoder.encode(text);
}

// A program's bytes: machine code and tables are bytes of every value, a quarter of them zero,
// with runs of zero bytes and some text between.
QByteArray binaryUnit()
{
    scriptbase::Random r(67);
    QByteArray b;
    while (b.size() < (1 << 20)) {
        const int kind = r.below(10);
        if (kind < 7) {
            for (int i = 0; i < 512; ++i)
                b.append(r.below(4) == 0 ? char(0) : char(r.below(256)));
        } else if (kind < 9) {
            b.append(QByteArray(64 + r.below(512), '\0'));
        } else {
            b.append(QByteArray("This program cannot be run in DOS mode.\r\n"));
        }
    }
    return b;
}

// A program as a compiler leaves it: its first block mostly headers and tables (nearly half
// of it zero bytes), then code (a sixth zero bytes, a third above 127, a line break every few
// hundred bytes) with stretches of data of more than a megabyte without one. Its first block tells little
// of the rest.
QByteArray programUnit(bool first)
{
    scriptbase::Random r(first ? 68 : 69);
    QByteArray b;
    const int size = first ? (2 << 20) : (8 << 20);
    while (b.size() < size) {
        if (first) {
            b.append(r.below(9) < 4 ? char(0) : char(r.below(7) == 0 ? 0x80 + r.below(128) : 1 + r.below(127)));
        } else if (b.size() > (4 << 20) && b.size() < (5 << 20) + (300 << 10)) {
            const int c = r.below(256);
            b.append(char(c == '\n' || c == '\r' ? ' ' : c));  // data without a line break
        } else {
            const int kind = r.below(1000);
            b.append(kind < 160   ? char(0)
                     : kind < 163 ? '\n'
                     : kind < 480 ? char(0x80 + r.below(128))
                                  : char(0x0e + r.below(0x71)));
        }
    }
    return b;
}

QString fileOf(Shape shape, Layout layout, qint64 bytes)
{
    const QString name = QStringLiteral("%1-%2-%3").arg(int(shape)).arg(int(layout)).arg(bytes);
    const bool line = layout == Layout::Line;
    switch (shape) {
    case Shape::Letters: {
        QByteArray unit = line ? QByteArray(1 << 20, 'x') : QByteArray(78, 'x') + "\r\n";
        return writeFile(name + QStringLiteral(".d"), {}, unit, bytes);
    }
    case Shape::Words: {
        const QByteArray words = QByteArray("VAR INT x; ").repeated(7);
        return writeFile(name + QStringLiteral(".d"), {}, line ? words : words + "\r\n", bytes);
    }
    case Shape::Prose:
        return writeFile(name + QStringLiteral(".txt"), {}, proseUnit(layout), bytes);
    case Shape::Script:
        return writeFile(name + QStringLiteral(".d"), {}, scriptUnit(layout), bytes);
    case Shape::Binary:
        return writeFile(name + QStringLiteral(".exe"), QByteArray("MZ\x90\0", 4), binaryUnit(), bytes);
    case Shape::Program:
        return writeFile(name + QStringLiteral(".exe"), programUnit(true), programUnit(false), bytes);
    case Shape::Zeros: {
        QByteArray unit(line ? 1 << 20 : 80, '\0');
        if (!line)
            unit += '\n';
        return writeFile(name + QStringLiteral(".bin"), {}, unit, bytes);
    }
    }
    return {};
}

// Opens `path` as the user does: through the question, answered "Open as text" when it comes,
// and waits for the painted tab and its spell check. The seconds of each step: our open (the
// question, the read into the editor's text, the tab), the editor component's first paint
// (which lays the shown lines out, a long line whole) and the rest (the spell check).
struct OpenSteps {
    double open = 0;
    double paint = 0;
    double rest = 0;
};

OpenSteps openAndSettle(MainWindowFixture& window, const QString& path)
{
    using Clock = std::chrono::steady_clock;
    const auto since = [](Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); };
    OpenSteps steps;
    window.dialogs->answers = {0, 0};
    auto t = Clock::now();
    window.form->OpenFile(path, false);
    steps.open = since(t);
    t = Clock::now();
    QApplication::processEvents();
    if (TCodeEditor* e = Edits.isEmpty() ? nullptr : Edits.last().Edit)
        e->viewport()->repaint();
    steps.paint = since(t);
    t = Clock::now();
    if (TSpellChecking* s = window.form->Spelling())
        s->FlushPending();
    QApplication::processEvents();
    if (TCodeEditor* e = Edits.isEmpty() ? nullptr : Edits.last().Edit)
        e->viewport()->repaint();
    QApplication::processEvents();
    steps.rest = since(t);
    return steps;
}

void closeAll(MainWindowFixture& window)
{
    while (!Edits.isEmpty())
        window.form->CloseFile(Edits.size() - 1);
    QApplication::processEvents();
}

void openShape(benchmark::State& state, Shape shape, Layout layout)
{
    const qint64 bytes = state.range(0) * 1024;
    const bool spell = state.range(1) != 0;
    const QString path = fileOf(shape, layout, bytes);
    const QString small = fileOf(shape, layout, 4096);
    if (path.isEmpty() || small.isEmpty()) {
        state.SkipWithError("cannot write the file");
        return;
    }
    MainWindowFixture window;
    window.setUp();
    Settings.SpellCheck.Activated = spell;
    Form17 = new TForm17();
    Form32 = new TForm32();
    Form32->DllInitialize();
    if (spell && !Form32->Init(QStringLiteral("en_US"))) {
        state.SkipWithError("no English dictionary on this system");
        return;
    }
    window.form->resize(1280, 800);
    window.form->show();
    QApplication::processEvents();
    openAndSettle(window, small);
    closeAll(window);

    // The figures of the question, as the program makes them.
    TabFileLoad probe(path, systemAnsiCodePage());
    probe.open();
    probe.measureRest();
    const FileShape fileShape = probe.shape();
    const OpenAdvice advice = adviseOpening(fileShape, spell);

    for (auto _ : state) {
        const bool peakKnown = resetPeak();
        const qint64 before = statusField("VmRSS:");
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = processSeconds();
        const OpenSteps steps = openAndSettle(window, path);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double cpu = processSeconds() - c0;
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
        state.counters["cpu_s"] = cpu;
        state.counters["open_s"] = steps.open;
        state.counters["paint_s"] = steps.paint;
        state.counters["spell_s"] = steps.rest;
        state.counters["said_a_while"] = advice.takesAWhile ? 1 : 0;
        // What the question goes by.
        state.counters["f_tpb"] = fileShape.textPerByte;
        state.counters["f_cpb"] = fileShape.charsPerByte;
        state.counters["f_zero"] = fileShape.zeroShare;
        state.counters["f_marks"] = fileShape.spellMarksPerChar;
        state.counters["f_longwords"] = fileShape.longWordShare;
        state.counters["f_terms"] = double(fileShape.spellTerms);
        state.counters["f_unbroken"] = fileShape.unbrokenShare;
        state.counters["f_decl"] = fileShape.declarationsPerByte;
        state.counters["f_script"] = fileShape.script ? 1 : 0;
        state.counters["f_size"] = double(fileShape.size);
        state.counters["f_line"] = double(fileShape.longestLine);
        state.PauseTiming();
        closeAll(window);
        state.ResumeTiming();
    }
    delete Form32;
    Form32 = nullptr;
    delete Form17;
    Form17 = nullptr;
    window.tearDown();
}

void oneRun(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
}

// Sizes in KiB, each with the spell check off and on.
void sizes(benchmark::internal::Benchmark* b, std::initializer_list<int> kib)
{
    for (const int spell : {0, 1}) {
        for (const int k : kib)
            b->Args({k, spell});
    }
    oneRun(b);
}

#define VX_SHAPE(name, shape, layout, ...)                                                   \
    void BM_##name(benchmark::State& state) { openShape(state, Shape::shape, Layout::layout); } \
    BENCHMARK(BM_##name)->Apply([](benchmark::internal::Benchmark* b) { sizes(b, {__VA_ARGS__}); })

VX_SHAPE(Letters_Lines, Letters, Lines, 4, 1 << 10, 16 << 10, 65 << 10);
VX_SHAPE(Letters_Line, Letters, Line, 1 << 10, 6 << 10, 16 << 10);
VX_SHAPE(Words_Lines, Words, Lines, 4, 1 << 10, 16 << 10);
VX_SHAPE(Words_Line, Words, Line, 1 << 10, 6 << 10);
VX_SHAPE(Prose_Lines, Prose, Lines, 4, 1 << 10, 16 << 10);
VX_SHAPE(Prose_Line, Prose, Line, 1 << 10, 6 << 10);
VX_SHAPE(Script_Lines, Script, Lines, 4, 1 << 10, 16 << 10, 65 << 10, 300000);
VX_SHAPE(Script_Line, Script, Line, 1 << 10, 6 << 10);
VX_SHAPE(Binary, Binary, Lines, 4, 300, 1 << 10, 31 << 10);
VX_SHAPE(Program, Program, Lines, 32 << 10);
VX_SHAPE(Zeros_Lines, Zeros, Lines, 4, 300, 16 << 10, 65 << 10);
VX_SHAPE(Zeros_Line, Zeros, Line, 300, 1 << 10, 4 << 10, 16 << 10);

void BM_ZeroOneLine_Huge(benchmark::State& state)
{
    openShape(state, Shape::Zeros, Layout::Line);
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strstr(argv[i], "ZeroOneLine_Huge"))
            benchmark::RegisterBenchmark("BM_ZeroOneLine_Huge", BM_ZeroOneLine_Huge)
                ->Args({64 << 10, 0})
                ->Args({64 << 10, 1})
                ->Apply(oneRun);
    }
    return benchbase::runWindowBenchmarks(argc, argv);
}
