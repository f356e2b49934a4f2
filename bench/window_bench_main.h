#pragma once
// The main of a benchmark that works through windows: they need an application object, and
// run on Qt's offscreen platform so that no display is needed. Also how long work holds the
// window.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <utility>

namespace benchbase {

// The longest stretches between two turns of the event loop while `body` runs (a timer that
// turns with the loop notes the time between two of its turns): in time on the clock, and in
// processor time of this thread (what the program itself spent in one turn, whatever else
// the machine is busy with).
struct LongestTurns {
    double wall = 0;  // seconds
    double cpu = 0;   // seconds
};

inline double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

template <class F>
LongestTurns longestTurnsDuring(F&& body)
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    double lastCpu = threadCpuSeconds();
    LongestTurns longest;
    const auto turn = [&] {
        const Clock::time_point now = Clock::now();
        const double cpu = threadCpuSeconds();
        longest.wall = std::max(longest.wall, std::chrono::duration<double>(now - last).count());
        longest.cpu = std::max(longest.cpu, cpu - lastCpu);
        last = now;
        lastCpu = cpu;
    };
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, turn);
    tick.start();
    body();
    turn();
    return longest;
}

// The longest stretch in which the event loop does not turn while `body` runs, in seconds.
template <class F>
double longestHoldDuring(F&& body)
{
    return longestTurnsDuring(std::forward<F>(body)).wall;
}

// `App` is the application class (QApplication or one derived from it).
template <class App = QApplication>
int runWindowBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchbase
