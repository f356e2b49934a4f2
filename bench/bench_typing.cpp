// How long the main window goes without its event loop while the user works in a large tab,
// with the settings a new user has: the automatic spell check on, with the system's English
// dictionary. Tabs of 1, 16, 64 and 300 MB of scripts (the generated script base over and over:
// words in strings and comments, code) and of a binary file opened as text (bytes of every
// value, zero bytes among them). For each, the longest stretch without a turn of the event
// loop, measured by a timer that fires every millisecond:
//   open_ms          from the answer to the question before opening until the open returns
//   after_open_ms    in the 1.5 s after it (the first automatic check, the painting)
//   typed_top_ms     a letter typed at the top, and the 0.8 s after it
//   typed_mid_ms     the same in the middle of the text (the view there first)
//   to_end_ms        Ctrl+End: the view jumps to the end, the lines shown there are checked
//   typed_end_ms     a letter typed at the end
//   switch_ms        another tab made active, and back
// and against the aims: "typed_x_aim", the longest stretch after a typed letter over 50 ms,
// and "after_open_x_aim", that after opening over 0.5 s (at most 1 is within the aim).
// "spell_turn_ms" is the longest the spell checking's own work held the loop at a time over
// all these steps (and "spell_turn_x_aim" that over 50 ms): the stretches above also hold what
// the editor component does (its styling and painting), which the spell check has no part in.
// "checks" counts the automatic checks that ran, "marked" the words marked in the end. The
// same steps with the spell check off ("spell:0") show what the rest of the program and the
// editor component take without it.
//
// The main window runs on Qt's offscreen platform, so no display is needed.

#include "analysis/ui/spell_check_host.h"
#include "analysis/ui/spell_checking.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "editor/ui/editor_tabs.h"
#include "editor/ui/tab_loading_window.h"
#include "support/main_window_fixture.h"

#include <benchmark/benchmark.h>

#include "window_bench_main.h"

#include "script_base.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdint>

using namespace vx;
using namespace benchbase;

namespace {

using Clock = std::chrono::steady_clock;

QTemporaryDir& benchDir()
{
    static QTemporaryDir dir;
    return dir;
}

enum class Shape { Script, Binary };

// The file of a shape and size, written once.
QString fileOf(Shape shape, qint64 bytes)
{
    const QString path = benchDir().filePath(
        (shape == Shape::Script ? QStringLiteral("script-%1.d") : QStringLiteral("binary-%1.bin")).arg(bytes));
    if (QFile::exists(path))
        return path;
    QByteArray unit;
    if (shape == Shape::Script) {
        for (const QString& t : scriptBase().texts)
            unit += t.toUtf8();
    } else {
        // Bytes of every value, about one in eight of them zero, as in a program file.
        unit.resize(1 << 20);
        std::uint32_t x = 2463534242u;
        for (char& c : unit) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            c = (x >> 24) < 32 ? '\0' : char(x);
        }
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    for (qint64 written = 0; written < bytes; written += unit.size()) {
        const QByteArray part = unit.first(std::min<qint64>(unit.size(), bytes - written));
        if (f.write(part) != part.size())
            return QString();
    }
    return path;
}

// The longest time between two turns of the event loop while it runs.
class LoopWatch {
public:
    LoopWatch()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        longest_ = 0;
        last_ = Clock::now();
        timer_.start();
    }
    // Seconds.
    double stop()
    {
        tick();
        timer_.stop();
        return longest_;
    }

private:
    void tick()
    {
        const Clock::time_point now = Clock::now();
        longest_ = std::max(longest_, std::chrono::duration<double>(now - last_).count());
        last_ = now;
    }
    QTimer timer_;
    Clock::time_point last_;
    double longest_ = 0;
};

void runLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// `step` run from the event loop, which then runs on for `ms`; the longest stretch without a
// turn of the loop, in milliseconds.
template <class F>
double longestStretch(LoopWatch& watch, int ms, F&& step)
{
    watch.start();
    QTimer::singleShot(0, [&] { step(); });
    runLoop(ms);
    return watch.stop() * 1000;
}

void typeLetter(TCodeEditor* e)
{
    QApplication::postEvent(e, new QKeyEvent(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, QStringLiteral("e")));
    QApplication::postEvent(e, new QKeyEvent(QEvent::KeyRelease, Qt::Key_E, Qt::NoModifier, QStringLiteral("e")));
}

void typingInLargeTab(benchmark::State& state, Shape shape)
{
    const qint64 bytes = qint64(state.range(0)) << 20;
    const bool spell = state.range(1) != 0;
    const QString path = fileOf(shape, bytes);
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the file");
        return;
    }
    MainWindowFixture window;
    window.setUp();
    Form17 = new TForm17();
    Form32 = new TForm32();
    window.form->InitSpellChecker();
    if (!Form32->HasDictionary()) {
        state.SkipWithError("no English dictionary on this system");
    } else {
        Settings.SpellCheck.Activated = spell;
        window.form->SettingsSet();
        window.form->resize(1280, 800);
        window.form->show();
        QApplication::processEvents();
        // A small tab beside the large one, for the switch.
        window.form->NewFileAuto(QStringLiteral("/mod/"), QStringLiteral("Small.d"));
        Edits.last().Edit->setText(QStringLiteral("// A small script\r\nvar int x;\r\n"));
        runLoop(300);
        LoopWatch watch;
        double openMs = 0;
        double afterOpen = 0;
        double typedTop = 0;
        double typedMid = 0;
        double toEnd = 0;
        double typedEnd = 0;
        double switched = 0;
        int checks = 0;
        int marked = 0;
        double spellTurn = 0;
        for (auto _ : state) {
            window.dialogs->answers = {0};  // open it as text
            const int checksBefore = window.form->Spelling()->ChecksDone;
            window.form->Spelling()->LongestTurnMs = 0;
            double openLongest = 0;
            watch.start();
            const auto t0 = Clock::now();
            QTimer::singleShot(0, [&] {
                window.form->OpenFile(path, false);
                openLongest = watch.stop() * 1000;
                watch.start();
            });
            QEventLoop opened;
            QTimer::singleShot(0, [&] {
                // Waits until the open has returned, then 1.5 s more.
                auto* poll = new QTimer(&opened);
                QObject::connect(poll, &QTimer::timeout, [&, poll] {
                    if (openLongest > 0) {
                        poll->stop();
                        QTimer::singleShot(1500, &opened, &QEventLoop::quit);
                    }
                });
                poll->start(5);
            });
            opened.exec();
            afterOpen = watch.stop() * 1000;
            openMs = openLongest;
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
            const int tab = window.form->ActiveTabIndex();
            TCodeEditor* e = tab >= 0 ? Edits[tab].Edit : nullptr;
            if (!e || Edits[tab].FileName == QStringLiteral("Small.d")) {
                state.SkipWithError("the file did not open");
                break;
            }
            e->setFocus();
            typedTop = longestStretch(watch, 800, [&] { typeLetter(e); });
            e->setCursorPosition(e->lines() / 2, 0);
            e->ensureLineVisible(e->lines() / 2);
            runLoop(500);
            typedMid = longestStretch(watch, 800, [&] { typeLetter(e); });
            toEnd = longestStretch(watch, 1500, [&] {
                QApplication::postEvent(e, new QKeyEvent(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier));
            });
            typedEnd = longestStretch(watch, 800, [&] { typeLetter(e); });
            switched = longestStretch(watch, 1500, [&] {
                window.form->Tabs()->Activate(0);
                QTimer::singleShot(600, [&] { window.form->Tabs()->Activate(tab); });
            });
            checks = window.form->Spelling()->ChecksDone - checksBefore;
            spellTurn = window.form->Spelling()->LongestTurnMs;
            marked = int(e->IndicatorRanges(TCodeEditor::IndicatorSpellFrame).size());
            state.PauseTiming();
            e->setModified(false);
            window.form->CloseFile(tab);
            runLoop(300);
            state.ResumeTiming();
        }
        state.counters["open_ms"] = openMs;
        state.counters["after_open_ms"] = afterOpen;
        state.counters["typed_top_ms"] = typedTop;
        state.counters["typed_mid_ms"] = typedMid;
        state.counters["to_end_ms"] = toEnd;
        state.counters["typed_end_ms"] = typedEnd;
        state.counters["switch_ms"] = switched;
        state.counters["typed_x_aim"] = std::max({typedTop, typedMid, typedEnd}) / 50.0;
        state.counters["after_open_x_aim"] = afterOpen / 500.0;
        state.counters["spell_turn_ms"] = spellTurn;
        state.counters["spell_turn_x_aim"] = spellTurn / 50.0;
        state.counters["checks"] = checks;
        state.counters["marked"] = marked;
    }
    window.form.reset();
    delete Form32;
    Form32 = nullptr;
    delete Form17;
    Form17 = nullptr;
    window.tearDown();
}

void BM_TypingInScript(benchmark::State& state)
{
    typingInLargeTab(state, Shape::Script);
}

void BM_TypingInBinary(benchmark::State& state)
{
    typingInLargeTab(state, Shape::Binary);
}

}  // namespace

// Arguments: megabytes, and the spell check on (1) or off (0).
BENCHMARK(BM_TypingInScript)
    ->ArgNames({"MB", "spell"})
    ->ArgsProduct({{1, 16, 64, 300}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK(BM_TypingInBinary)
    ->ArgNames({"MB", "spell"})
    ->ArgsProduct({{1, 16, 64, 300}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

int main(int argc, char** argv)
{
    return benchbase::runWindowBenchmarks(argc, argv);
}
