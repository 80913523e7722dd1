// Sorting the all-songs list of 60,000 songs by a text column (Song), a number column (Size)
// and a date column (Date Added), each from the order the list engine fills it in.
#include "app/MainWindow.h"
#include "app/Module1.h"
#include "copy/SongModuleState.h"
#include "framework/ListBox.h"
#include "framework/Timer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <memory>
#include <vector>

namespace {

constexpr double kJan2004 = 3155760000.0; // seconds since 1904

// A song table of n songs shaped like a real one, and its rows as the list engine adds them.
std::vector<QStringList> loadSongTable(int n) {
    using Module1::aSongs;
    aSongs.redim(n, 19);
    SongModule::aSongDateAML.redim(n, 2);
    std::vector<QStringList> rows;
    rows.reserve(static_cast<size_t>(n));
    for (int r = 1; r <= n; ++r) {
        const int artist = (r * 7919) % 3000;
        const double added = kJan2004 + double((r * 48271LL) % 150000000);
        const double played = r % 7 == 0 ? 0 : added + double((r * 16807LL) % 9000000);
        SongModule::aSongDateAML(r, 0) = Date::fromTotalSeconds(added);
        SongModule::aSongDateAML(r, 1) = Date::fromTotalSeconds(added + 3600);
        SongModule::aSongDateAML(r, 2) = Date::fromTotalSeconds(played);
        const QStringList cells = {
            QString::number(r),
            QStringLiteral("Song %1 of the night").arg((r * 31) % n),
            QStringLiteral("Artist %1").arg(artist),
            QStringLiteral("Album %1").arg((r * 104729) % 5000),
            QStringLiteral("Rock"),
            QStringLiteral("MPEG audio file"),
            QStringLiteral(":iPod_Control:Music:F%1:ABCD%2.mp3").arg(r % 50).arg(r),
            QStringLiteral("Composer %1").arg(artist / 3),
            QString(),
            QStringLiteral("%1.%2 MB").arg(1 + (r * 13) % 40).arg(r % 10),
            QStringLiteral("%1:%2").arg(2 + r % 5).arg(r % 60, 2, 10, QChar('0')),
            QStringLiteral("128"),
            QStringLiteral("%1").arg(1 + r % 14, 2, 10, QChar('0')),
            QStringLiteral("2004"),
            QString(),
            SongModule::aSongDateAML(r, 0).shortDate(),
            SongModule::aSongDateAML(r, 1).shortDate(),
            played == 0 ? QString() : SongModule::aSongDateAML(r, 2).shortDate(),
            QString::number(r % 40),
            QString::number(100000 + r)};
        for (int c = 0; c <= 19; ++c)
            aSongs(r, c) = cells[c];
        rows.push_back(cells);
    }
    return rows;
}

void BM_SortBy(benchmark::State& state, int* column) {
    Module1::setColumnIndexes();
    const int n = static_cast<int>(state.range(0));
    const std::vector<QStringList> rows = loadSongTable(n);
    auto w = std::make_unique<MainWindow>();
    // Only the sort is measured: no list-engine or column-width passes in between.
    w->ListTimer->setMode(Timer::ModeOff);
    w->ColWidthTimer->setMode(Timer::ModeOff);
    w->show();
    ListBox& list = *w->ListBox1;
    for (auto _ : state) {
        state.PauseTiming();
        list.deleteAllRows();
        for (const QStringList& cells : rows)
            list.addRow(cells);
        list.setSortedColumn(-1); // so that the heading sorts ascending
        QCoreApplication::processEvents();
        state.ResumeTiming();
        list.pressHeader(*column);
    }
    state.SetItemsProcessed(state.iterations() * n);
    w.reset();
    QCoreApplication::processEvents();
    Module1::aSongs.clear();
    SongModule::aSongDateAML.clear();
}

BENCHMARK_CAPTURE(BM_SortBy, Song, &Module1::songCol)->Arg(6000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortBy, Size, &Module1::sizCol)->Arg(6000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortBy, DateAdded, &SongModule::addedCol)
    ->Arg(6000)
    ->Arg(60000)
    ->Unit(benchmark::kMillisecond);

} // namespace
