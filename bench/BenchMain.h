#pragma once
// The body of every benchmark program's main(): the lists, windows and threads measured need
// a QApplication (on the offscreen platform unless told otherwise).
#include <benchmark/benchmark.h>

#include "platform/Media.h"

#include <QApplication>

inline int runBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    Platform::chooseMediaBackend();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
