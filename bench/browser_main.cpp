// main() of bench_browser: the song lists are widgets of the main window, so a QApplication
// (on the offscreen platform unless told otherwise) must exist.
#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
