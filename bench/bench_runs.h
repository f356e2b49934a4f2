#pragma once
// How long every benchmark runs.

#include <benchmark/benchmark.h>

namespace benchbase {

// Every benchmark runs a little first without being measured (first reads of files and code,
// tables made on first use), then long enough for several runs, so that one run's chance
// does not make the figure. Use: BENCHMARK(BM_x)->Apply(stableRuns).
inline void stableRuns(benchmark::internal::Benchmark* b)
{
    b->MinWarmUpTime(0.3)->MinTime(2.0);
}

}  // namespace benchbase
