// Sorting the all-songs list of 60,000 songs by a text column (Song), a number column (Size)
// and a date column (Date Added), each from the order the list engine fills it in, over a
// song table read by the database reader from a generated database.
#include "app/MainWindow.h"
#include "copy/SongModuleState.h"
#include "device/Module1.h"
#include "framework/ListBox.h"
#include "framework/Timer.h"
#include "support/ITunesDBBuilder.h"
#include "support/SongTableFill.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kJan2004 = 3155760000u; // seconds since 1904

// A library of n songs shaped like a real one: titles, artists and albums spread over the
// rows, sizes of 1 to 40 MB, lengths of two to six minutes, dates added over five years,
// one song in seven never played.
std::vector<ITunesDBBuilder::TrackSpec> shapedLibrary(int n) {
    std::vector<ITunesDBBuilder::TrackSpec> tracks(static_cast<size_t>(n));
    for (int r = 1; r <= n; ++r) {
        ITunesDBBuilder::TrackSpec& t = tracks[static_cast<size_t>(r - 1)];
        const int artist = (r * 7919) % 3000;
        const uint32_t added = kJan2004 + uint32_t((r * 48271LL) % 150000000);
        t.title = QStringLiteral("Song %1 of the night").arg((r * 31) % n);
        t.artist = QStringLiteral("Artist %1").arg(artist);
        t.album = QStringLiteral("Album %1").arg((r * 104729) % 5000);
        t.genre = QStringLiteral("Rock");
        t.kind = QStringLiteral("MPEG audio file");
        t.location = QStringLiteral(":iPod_Control:Music:F%1:ABCD%2.mp3").arg(r % 50).arg(r);
        t.composer = QStringLiteral("Composer %1").arg(artist / 3);
        t.size = uint32_t(((1 + (r * 13) % 40) * 10 + r % 10) * 104857.6); // "a.b MB"
        t.timeMs = ((2 + r % 5) * 60 + r % 60) * 1000;
        t.bitrate = 128;
        t.track = 1 + r % 14;
        t.year = 2004;
        t.dateAdded = added;
        t.dateModified = added + 3600;
        t.lastPlayed = r % 7 == 0 ? 0 : added + uint32_t((r * 16807LL) % 9000000);
        t.playCount = r % 40;
        t.trackId = 100000 + r;
    }
    return tracks;
}

void BM_SortBy(benchmark::State& state, int* column) {
    Module1::setColumnIndexes();
    const int n = static_cast<int>(state.range(0));
    TestSupport::readTracks(shapedLibrary(n));
    auto w = std::make_unique<MainWindow>();
    // Only the sort is measured: no list-engine or column-width passes in between.
    w->ListTimer->setMode(Timer::ModeOff);
    w->ColWidthTimer->setMode(Timer::ModeOff);
    w->show();
    ListBox& list = *w->ListBox1;
    for (auto _ : state) {
        state.PauseTiming();
        // The list in table order, filled by the list engine's pass as after a read.
        TestSupport::showAllSongs(*w);
        list.setSortedColumn(-1); // so that the heading sorts ascending
        QCoreApplication::processEvents();
        state.ResumeTiming();
        list.pressHeader(*column);
    }
    state.SetItemsProcessed(state.iterations() * n);
    w.reset();
    QCoreApplication::processEvents();
    Module1::resetToStartValues();
}

BENCHMARK_CAPTURE(BM_SortBy, Song, &Module1::songCol)->Arg(6000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortBy, Size, &Module1::sizCol)->Arg(6000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortBy, DateAdded, &SongModule::addedCol)
    ->Arg(6000)
    ->Arg(60000)
    ->Unit(benchmark::kMillisecond);

} // namespace
