// Peak memory of loading a crafted 237 KB database (one playlist of 59,999 entries beside 660
// empty ones) through MainWindow's device search and read, as at start-up; the playlist
// table must cost what the file can hold, not a gigabyte. Its own program (bench_flood), so
// that the peak measured is this load's alone: the peak resident size is reset before each
// load (/proc/self/clear_refs) and read after it (VmHWM).
#include "app/MainWindow.h"
#include "bench/BenchMain.h"
#include "bench/ProcessMemory.h"
#include "device/DeviceSearch.h"
#include "device/Module1.h"
#include "device/Playlists.h"
#include "framework/Thread.h"
#include "framework/Timer.h"
#include "framework/WindowAccessor.h"
#include "support/FakeDialogs.h"
#include "support/FakeVolumes.h"
#include "support/ITunesDBBuilder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

void BM_PlaylistFloodLoad(benchmark::State& state) {
    ScopedFakeSpecialFolders folders;
    ScopedFakeVolumes volumes;
    ScopedFakeDialogs dialogs;
    Module1::setColumnIndexes();
    const QByteArray flood = ITunesDBBuilder::buildPlaylistFlood();
    const FolderItem root = volumes.addIPod(QStringLiteral("FLOOD"));
    ITunesDBBuilder::writeITunesFiles(root.path(), {{QStringLiteral("iTunesDB"), flood}});
    MainWindow& w = Single<MainWindow>::get();
    if (w.ListTimer) w.ListTimer->setMode(Timer::ModeOff);

    long peakKB = 0, baseKB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Module1::iPodFound = false;
        Module1::aPlaylists.clear();
        dialogs.clear();
        ProcessMemory::resetPeak();
        baseKB = std::max(baseKB, ProcessMemory::statusKB("VmRSS:"));
        state.ResumeTiming();
        Module1::FindiPod();
        Scheduler::instance().runUntilIdle(60000);
        state.PauseTiming();
        peakKB = std::max(peakKB, ProcessMemory::statusKB("VmHWM:"));
        state.ResumeTiming();
    }
    state.counters["file_KB"] = double(flood.size()) / 1024.0;
    state.counters["peak_MB"] = double(peakKB) / 1024.0;
    state.counters["before_MB"] = double(baseKB) / 1024.0;
    state.counters["table_cells"] =
        double(Module1::aPlaylists.rowCount()) * double(Module1::aPlaylists.columnCount());
    std::printf("flood of %lld bytes: peak resident %.1f MB during the load (%.1f MB before it)\n",
                (long long)flood.size(), peakKB / 1024.0, baseKB / 1024.0);
    delete MainWindow::existing();
}
BENCHMARK(BM_PlaylistFloodLoad)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
