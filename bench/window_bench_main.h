#pragma once
// The main of a benchmark that works through windows: they need an application object, and
// run on Qt's offscreen platform so that no display is needed. Also how long work holds the
// window.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace benchbase {

// The longest stretch in which the event loop does not turn while `body` runs (a timer that
// turns with the loop notes the time between two of its turns).
template <class F>
double longestHoldDuring(F&& body)
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    double longest = 0;
    const auto turn = [&] {
        const Clock::time_point now = Clock::now();
        longest = std::max(longest, std::chrono::duration<double>(now - last).count());
        last = now;
    };
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, turn);
    tick.start();
    body();
    turn();
    return longest;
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
