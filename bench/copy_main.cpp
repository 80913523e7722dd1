// main() of bench_copy: the file copier drives the progress window, so a QApplication (on
// the offscreen platform unless told otherwise) must exist.
#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
