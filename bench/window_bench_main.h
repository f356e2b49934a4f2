#pragma once
// The main of a benchmark that works through windows: they need an application object, and
// run on Qt's offscreen platform so that no display is needed.

#include <benchmark/benchmark.h>

#include <QApplication>

namespace benchbase {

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
