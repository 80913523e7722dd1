// Cost of the yield points that every row loop calls.
//
// This file also holds main() of bench_framework (every bench/framework_*.cpp): a
// QApplication on the offscreen platform, so benchmarks of widgets can run headless.
#include "framework/Thread.h"

#include "bench/BenchMain.h"
#include <benchmark/benchmark.h>

// The common case: the time slice is not used up, so nothing switches.
static void BM_YieldPoint(benchmark::State& state) {
    for (auto _ : state) {
        yieldPoint();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_YieldPoint);

// A row loop with a yield point per row, as a list fill does it.
static void BM_RowLoopWithYield(benchmark::State& state) {
    const int rows = int(state.range(0));
    for (auto _ : state) {
        long sum = 0;
        for (int i = 0; i < rows; ++i) {
            sum += i;
            yieldPoint();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_RowLoopWithYield)->Arg(6000)->Arg(60000);

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
