// How long the main window goes without its event loop while the user works in a large tab,
// with the settings a new user has: the automatic spell check on, with the system's English
// dictionary. Tabs of 1, 16, 64 and 300 MB of scripts (the generated script base over and over:
// words in strings and comments, code) and of a binary file opened as text (bytes of every
// value, zero bytes among them). For each, the longest stretch without a turn of the event
// loop, measured by a timer that fires every millisecond:
//   open_ms          from the answer to the question before opening until the open returns
//   after_open_ms    in the 1.5 s after it (the first automatic check, the painting)
//   typed_top_ms     a letter typed at the top, and the 0.8 s after it (the longest of three;
//                    the spell check done with what came before)
//   typed_mid_ms     the same in the middle of the text (the view there first)
//   to_end_ms        Ctrl+End: the view jumps to the end, the lines shown there are checked
//   typed_end_ms     a letter typed at the end
//   switch_ms        another tab made active, and back
// and against the aims: "typed_x_aim", the longest stretch after a typed letter over 50 ms,
// and "after_open_x_aim", that after opening over 0.5 s (at most 1 is within the aim).
// For the same letters, where the time went, in all over the 0.8 s after each (the most of
// three letters at each place):
//   own_top_ms, own_mid_ms, own_end_ms                 the program's own work: its timers, and
//       its handlers of the editor's notices wherever the editor calls them (the styling of
//       the script highlighter among them)
//   component_top_ms, component_mid_ms, component_end_ms
//       the editor component's handling of the key and its painting, its own handlers of its
//       notices included (with the window's repaint pass around it)
// and "own_x_aim", the most of the program's own share over 5 ms.
// "spell_turn_ms" is the longest the spell checking's own work held the loop at a time over
// all these steps (and "spell_turn_x_aim" that over 50 ms): the stretches above also hold what
// the editor component does (its styling and painting), which the spell check has no part in.
// "checks" counts the automatic checks that ran, "marked" the words marked in the end. The
// same steps with the spell check off ("spell:0") show what the rest of the program and the
// editor component take without it.
//
// BM_CancelWholeFileCheck starts the spell check of a whole script from the menu and presses
// its Cancel at moments 0, 25, 50 ... 1000 ms after the start (pieces of 4 MB are being split
// by then): "cancel_turn_ms" is the longest time from the press to the window's next turn of
// its event loop (aim: 50 ms, "cancel_x_aim"), and "applied" counts the cancelled checks whose
// words reached the tab anyway (aim: 0).
//
// BM_ScrollAfterWholeFileCheck scrolls a script by three screens at a time, six times, runs the
// menu's whole-file check (Spell Entire File > On Settings) and scrolls the same way again.
// "before_ms" and "after_ms" are the longest time the window went without a turn of its event
// loop on one of the scrolls before and after the check, "end_ms" the stretch that holds the
// check's end (its words given to the tab and painted), and "check_ms" the longest while the
// check ran and in the second after its end; "after_x_before" and "end_x_before" are after_ms
// and end_ms over before_ms (aim: at most 1). "spell_before_ms" and "spell_after_ms" are the
// longest the spell checking's own work held the loop at a time on those scrolls (the automatic
// check of the lines that come into view before, their marks painted after). "unknown" counts
// the words the check marks.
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
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <vector>

// Qt's hooks around the emission of every signal and the call of every slot connected by its
// name: QtCore exports them (its test library's signal dumper uses them), without a public
// declaration.
struct QSignalSpyCallbackSet {
    typedef void (*BeginCallback)(QObject* caller, int signal_or_method_index, void** argv);
    typedef void (*EndCallback)(QObject* caller, int signal_or_method_index);
    BeginCallback signal_begin_callback, slot_begin_callback;
    EndCallback signal_end_callback, slot_end_callback;
};
void qt_register_signal_spy_callbacks(QSignalSpyCallbackSet* callback_set);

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
    const QObject* timer() const { return &timer_; }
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

// Where the time goes while it is being watched: to the program's own work or to the editor
// component's. Every event the application delivers is charged to the one it belongs to: to
// the component when it goes to the editor or a widget in it (keys, painting, its timers) or
// is the window's repaint pass, to the benchmark when it goes to its own timer, and otherwise
// to the program. Within those, a notice the editor sends (a signal of the editor) is the
// program's, whose handlers it calls, and a handler of the component's own (a slot of the
// editor) the component's. Time while nothing is delivered (the loop waiting) is no one's.
class TimeSplit {
public:
    enum Owner : quint8 { Own, Component, Bench };

    static TimeSplit* watching;

    void start(TCodeEditor* editor, const QObject* bench)
    {
        editor_ = editor;
        bench_ = bench;
        own_ = component_ = 0;
        stack_.clear();
        last_ = Clock::now();
        watching = this;
    }
    void stop()
    {
        charge();
        watching = nullptr;
    }
    double ownMs() const { return own_ * 1000; }
    double componentMs() const { return component_ * 1000; }

    // (From the application's delivery of events and from the signal hooks, on the main thread.)
    void enter(Owner owner)
    {
        charge();
        stack_.push_back(owner);
    }
    void leave()
    {
        charge();
        if (!stack_.empty())
            stack_.pop_back();
    }
    Owner ownerOf(QObject* receiver, QEvent* event) const
    {
        if (receiver == bench_)
            return Bench;
        if (event->type() == QEvent::UpdateRequest)
            return Component;
        if (auto* timer = qobject_cast<QTimer*>(receiver))
            return isComponents(timer->parent()) ? Component : Own;  // (the program's timers of an editor too)
        if (auto* w = qobject_cast<QWidget*>(receiver); w && editor_ && (w == editor_ || editor_->isAncestorOf(w)))
            return Component;
        return isComponents(receiver) ? Component : Own;
    }
    // An object of the component's own classes.
    static bool isComponents(const QObject* o)
    {
        return o && qstrncmp(o->metaObject()->className(), "Qsci", 4) == 0;
    }
    bool isEditor(const QObject* o) const { return o && o == editor_; }

private:
    void charge()
    {
        const Clock::time_point now = Clock::now();
        if (!stack_.empty()) {
            const double s = std::chrono::duration<double>(now - last_).count();
            if (stack_.back() == Own)
                own_ += s;
            else if (stack_.back() == Component)
                component_ += s;
        }
        last_ = now;
    }

    const TCodeEditor* editor_ = nullptr;
    const QObject* bench_ = nullptr;
    std::vector<Owner> stack_;
    Clock::time_point last_;
    double own_ = 0;
    double component_ = 0;
};

TimeSplit* TimeSplit::watching = nullptr;

bool onMainThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// The application that tells the split about every event it delivers.
class SplitApplication : public QApplication {
public:
    SplitApplication(int& argc, char** argv) : QApplication(argc, argv)
    {
        static QSignalSpyCallbackSet hooks{
            [](QObject* caller, int, void**) {
                if (TimeSplit* s = TimeSplit::watching; s && onMainThread() && s->isEditor(caller))
                    s->enter(TimeSplit::Own);
            },
            [](QObject* receiver, int, void**) {
                if (TimeSplit* s = TimeSplit::watching; s && onMainThread() && s->isEditor(receiver))
                    s->enter(TimeSplit::Component);
            },
            [](QObject* caller, int) {
                if (TimeSplit* s = TimeSplit::watching; s && onMainThread() && s->isEditor(caller))
                    s->leave();
            },
            [](QObject* receiver, int) {
                if (TimeSplit* s = TimeSplit::watching; s && onMainThread() && s->isEditor(receiver))
                    s->leave();
            }};
        qt_register_signal_spy_callbacks(&hooks);
    }
    bool notify(QObject* receiver, QEvent* event) override
    {
        TimeSplit* s = TimeSplit::watching;
        if (!s || !onMainThread())
            return QApplication::notify(receiver, event);
        s->enter(s->ownerOf(receiver, event));
        const bool done = QApplication::notify(receiver, event);
        s->leave();
        return done;
    }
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

// Three letters typed where the caret is, 0.8 s apart: the most of each figure.
struct Letters {
    double longest = 0;    // ms without a turn of the event loop
    double own = 0;        // ms of the program's own work
    double component = 0;  // ms of the editor component's
};

// Runs the event loop until the spell checking has nothing left to do (what the view's last
// move asked for), and a little more.
void settle(TSpellChecking* spelling)
{
    for (int waited = 0; spelling->IsCheckPending() && waited < 30000; waited += 10)
        runLoop(10);
    runLoop(300);
}

Letters typeLetters(LoopWatch& watch, TCodeEditor* e, TSpellChecking* spelling)
{
    settle(spelling);
    Letters most;
    TimeSplit split;
    for (int n = 0; n < 3; ++n) {
        split.start(e, watch.timer());
        most.longest = std::max(most.longest, longestStretch(watch, 800, [&] { typeLetter(e); }));
        split.stop();
        most.own = std::max(most.own, split.ownMs());
        most.component = std::max(most.component, split.componentMs());
    }
    return most;
}

// The main window, shown, with the spell checking's binding and the loading notice, and the
// automatic spell check on or off; torn down again as it goes. Without an English dictionary
// on the system it is not `ready`.
struct BenchWindow {
    explicit BenchWindow(bool spell)
    {
        window.setUp();
        Form17 = new TForm17();
        Form32 = new TForm32();
        window.form->InitSpellChecker();
        ready = Form32->HasDictionary();
        if (!ready)
            return;
        Settings.SpellCheck.Activated = spell;
        window.form->SettingsSet();
        window.form->resize(1280, 800);
        window.form->show();
        QApplication::processEvents();
    }
    ~BenchWindow()
    {
        window.form.reset();
        delete Form32;
        Form32 = nullptr;
        delete Form17;
        Form17 = nullptr;
        window.tearDown();
    }
    MainWindowFixture window;
    bool ready = false;
};

void typingInLargeTab(benchmark::State& state, Shape shape)
{
    const qint64 bytes = qint64(state.range(0)) << 20;
    const bool spell = state.range(1) != 0;
    const QString path = fileOf(shape, bytes);
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the file");
        return;
    }
    BenchWindow bench(spell);
    MainWindowFixture& window = bench.window;
    if (!bench.ready) {
        state.SkipWithError("no English dictionary on this system");
    } else {
        // A small tab beside the large one, for the switch.
        window.form->NewFileAuto(QStringLiteral("/mod/"), QStringLiteral("Small.d"));
        Edits.last().Edit->setText(QStringLiteral("// A small script\r\nvar int x;\r\n"));
        runLoop(300);
        LoopWatch watch;
        double openMs = 0;
        double afterOpen = 0;
        Letters typedTop;
        Letters typedMid;
        double toEnd = 0;
        Letters typedEnd;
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
            typedTop = typeLetters(watch, e, window.form->Spelling());
            e->setCursorPosition(e->lines() / 2, 0);
            e->ensureLineVisible(e->lines() / 2);
            runLoop(500);
            typedMid = typeLetters(watch, e, window.form->Spelling());
            toEnd = longestStretch(watch, 1500, [&] {
                QApplication::postEvent(e, new QKeyEvent(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier));
            });
            typedEnd = typeLetters(watch, e, window.form->Spelling());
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
        state.counters["typed_top_ms"] = typedTop.longest;
        state.counters["typed_mid_ms"] = typedMid.longest;
        state.counters["to_end_ms"] = toEnd;
        state.counters["typed_end_ms"] = typedEnd.longest;
        state.counters["switch_ms"] = switched;
        state.counters["typed_x_aim"] = std::max({typedTop.longest, typedMid.longest, typedEnd.longest}) / 50.0;
        state.counters["own_top_ms"] = typedTop.own;
        state.counters["own_mid_ms"] = typedMid.own;
        state.counters["own_end_ms"] = typedEnd.own;
        state.counters["own_x_aim"] = std::max({typedTop.own, typedMid.own, typedEnd.own}) / 5.0;
        state.counters["component_top_ms"] = typedTop.component;
        state.counters["component_mid_ms"] = typedMid.component;
        state.counters["component_end_ms"] = typedEnd.component;
        state.counters["after_open_x_aim"] = afterOpen / 500.0;
        state.counters["spell_turn_ms"] = spellTurn;
        state.counters["spell_turn_x_aim"] = spellTurn / 50.0;
        state.counters["checks"] = checks;
        state.counters["marked"] = marked;
    }
}

void BM_TypingInScript(benchmark::State& state)
{
    typingInLargeTab(state, Shape::Script);
}

void BM_TypingInBinary(benchmark::State& state)
{
    typingInLargeTab(state, Shape::Binary);
}

// The bench window with a script of `state.range(0)` megabytes opened in a tab, its editor;
// null (and the benchmark skipped) when that cannot be.
TCodeEditor* openScript(benchmark::State& state, BenchWindow& bench)
{
    const QString path = fileOf(Shape::Script, qint64(state.range(0)) << 20);
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the file");
        return nullptr;
    }
    if (!bench.ready) {
        state.SkipWithError("no English dictionary on this system");
        return nullptr;
    }
    bench.window.dialogs->answers = {0};  // open it as text
    bench.window.form->OpenFile(path, false);
    runLoop(1500);
    const int tab = bench.window.form->ActiveTabIndex();
    TCodeEditor* e = tab >= 0 ? Edits[tab].Edit : nullptr;
    if (!e)
        state.SkipWithError("the file did not open");
    return e;
}

void BM_CancelWholeFileCheck(benchmark::State& state)
{
    BenchWindow bench(true);
    TCodeEditor* e = openScript(state, bench);
    if (!e)
        return;
    TSpellChecking* spelling = bench.window.form->Spelling();
    double longest = 0;
    int applied = 0;
    int cancelled = 0;
    for (auto _ : state) {
        for (int at = 0; at <= 1000; at += 25) {
            const QStringList before = e->SpellChecker()->Words();
            spelling->CheckFile(false);
            QProgressDialog* progress = spelling->FileCheckProgress();
            // (Gone with the check when it ends before the press.)
            const QPointer<QPushButton> cancel = progress ? progress->findChild<QPushButton*>() : nullptr;
            if (!cancel) {
                state.SkipWithError("the check shows no Cancel");
                break;
            }
            double turn = -1;
            bool running = false;
            QTimer::singleShot(at, [&] {
                running = spelling->IsFileCheckRunning() && cancel;
                const Clock::time_point pressed = Clock::now();
                QTimer::singleShot(0, [&, pressed] {
                    turn = std::chrono::duration<double>(Clock::now() - pressed).count() * 1000;
                });
                if (running)
                    cancel->click();
            });
            QEventLoop loop;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                if (turn >= 0)
                    loop.quit();
            });
            poll.start(5);
            loop.exec();
            if (!running)
                continue;  // ended before: nothing to cancel
            ++cancelled;
            longest = std::max(longest, turn);
            runLoop(50);
            if (spelling->IsFileCheckRunning() || e->SpellChecker()->Words() != before)
                ++applied;
        }
    }
    state.counters["cancelled"] = cancelled;
    state.counters["cancel_turn_ms"] = longest;
    state.counters["cancel_x_aim"] = longest / 50.0;
    state.counters["applied"] = applied;
}

// Six scrolls of three screens down from the first line `top`, each given half a second: the
// longest stretch without a turn of the event loop, and the longest the spell checking's own
// work held it at a time (ms).
struct Scrolls {
    double longest = 0;
    double spell = 0;
};
Scrolls scrollDown(LoopWatch& watch, TCodeEditor* e, TSpellChecking* spelling, int top)
{
    using B = QsciScintillaBase;
    e->SendScintilla(B::SCI_SETFIRSTVISIBLELINE, top);
    settle(spelling);
    Scrolls most;
    spelling->LongestTurnMs = 0;
    for (int n = 0; n < 6; ++n) {
        most.longest = std::max(most.longest, longestStretch(watch, 500, [&] {
                                    const long screen = e->SendScintilla(B::SCI_LINESONSCREEN);
                                    e->SendScintilla(B::SCI_LINESCROLL, 0, 3 * screen);
                                }));
    }
    most.spell = spelling->LongestTurnMs;
    return most;
}

void BM_ScrollAfterWholeFileCheck(benchmark::State& state)
{
    BenchWindow bench(true);
    TCodeEditor* e = openScript(state, bench);
    if (!e)
        return;
    TSpellChecking* spelling = bench.window.form->Spelling();
    LoopWatch watch;
    Scrolls before;
    double check = 0;
    double end = 0;
    Scrolls after;
    for (auto _ : state) {
        const int top = e->lines() / 3;
        before = scrollDown(watch, e, spelling, top);
        e->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, top);
        settle(spelling);
        bool ended = false;
        Clock::time_point seenRunning;
        watch.start();
        QTimer::singleShot(0, [&] {
            spelling->CheckFile(false);
            seenRunning = Clock::now();
        });
        QEventLoop loop;
        QTimer poll;
        poll.setTimerType(Qt::PreciseTimer);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (ended)
                return;
            if (spelling->IsFileCheckRunning()) {
                seenRunning = Clock::now();
                return;
            }
            // The stretch that holds the end: from the last turn that saw it running.
            ended = true;
            end = std::chrono::duration<double>(Clock::now() - seenRunning).count() * 1000;
            QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        });
        poll.start(1);
        loop.exec();
        check = watch.stop() * 1000;
        after = scrollDown(watch, e, spelling, top);
    }
    state.counters["before_ms"] = before.longest;
    state.counters["check_ms"] = check;
    state.counters["end_ms"] = end;
    state.counters["after_ms"] = after.longest;
    state.counters["after_x_before"] = after.longest / before.longest;
    state.counters["end_x_before"] = end / before.longest;
    state.counters["spell_before_ms"] = before.spell;
    state.counters["spell_after_ms"] = after.spell;
    state.counters["unknown"] = double(e->SpellChecker()->Words().size());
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

// Argument: megabytes.
BENCHMARK(BM_CancelWholeFileCheck)
    ->ArgNames({"MB"})
    ->Arg(1)
    ->Arg(16)
    ->Arg(64)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Argument: megabytes.
BENCHMARK(BM_ScrollAfterWholeFileCheck)
    ->ArgNames({"MB"})
    ->Arg(16)
    ->Arg(64)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char** argv)
{
    return benchbase::runWindowBenchmarks<SplitApplication>(argc, argv);
}
