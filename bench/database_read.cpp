// Reading a device database into the song table: the tracks, the playlists and the Play
// Counts merge, on the large built database (60000 songs) or on a real file given with
// --db=PATH (its "Play Counts" is merged when it lies beside it).
//
//   bench_database [--db=/path/to/iTunesDB] [benchmark options]
#include "app/Module1.h"
#include "bench/BenchMain.h"
#include "device/DatabaseReader.h"
#include "device/PlayCounts.h"
#include "device/Playlists.h"
#include "support/ITunesDBBuilder.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <malloc.h>
#include <vector>

namespace {

QString g_dbPath;

struct Input {
    QByteArray db;
    QByteArray playCounts;
};

// The process's peak resident memory (VmHWM), in MiB.
double peakMiB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ')[0].toDouble() / 1024;
    return 0;
}

// Building the large database takes memory the read itself never needs: give it back and
// start the peak count afresh, so that the peak measures the read.
void forgetBuildMemory() {
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

const Input& input(int tracks) {
    static Input in = [tracks] {
        Input i;
        if (!g_dbPath.isEmpty()) {
            QFile f(g_dbPath);
            if (f.open(QIODevice::ReadOnly)) i.db = f.readAll();
            QFile pc(QFileInfo(g_dbPath).dir().filePath(QStringLiteral("Play Counts")));
            if (pc.open(QIODevice::ReadOnly)) i.playCounts = pc.readAll();
        } else {
            {
                ITunesDBBuilder::LargeDatabase l = ITunesDBBuilder::buildLargeDatabase(tracks);
                i.db = std::move(l.db);
                i.playCounts = std::move(l.playCounts);
            }
            forgetBuildMemory();
        }
        // One untimed read first: the tables and the text caches get their storage.
        ITunesDBBuilder::setSongTableColumns();
        DatabaseReader::loadSongTable(i.db);
        return i;
    }();
    return in;
}

void BM_ReadDatabase(benchmark::State& state) {
    const Input& in = input(int(state.range(0)));
    if (in.db.isEmpty()) {
        state.SkipWithError("no database");
        return;
    }
    ITunesDBBuilder::setSongTableColumns();
    int songs = 0;
    for (auto _ : state) {
        songs = DatabaseReader::loadSongTable(in.db);
        ReadPlaylistsThread reader(in.db, DatabaseReader::playlistPartOffset(in.db));
        reader.Event_Run();
        PlayCounts::mergePlayCounts(in.playCounts);
        benchmark::DoNotOptimize(Module1::aSongs.ubound(1));
    }
    state.counters["songs"] = songs;
    state.counters["playlists"] = Module1::numOfLists - 1;
    state.counters["db_MiB"] = double(in.db.size()) / (1024.0 * 1024.0);
    state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(BM_ReadDatabase)->Arg(60000)->Unit(benchmark::kMillisecond);

// The same read into an empty song table, as the first read after start-up does it: every
// cell is new. (BM_ReadDatabase reads again into the table of the previous read, where the
// cells that keep their text are left alone.)
void BM_ReadDatabaseIntoEmptyTable(benchmark::State& state) {
    const Input& in = input(int(state.range(0)));
    if (in.db.isEmpty()) {
        state.SkipWithError("no database");
        return;
    }
    ITunesDBBuilder::setSongTableColumns();
    int songs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Module1::aSongs.clear();
        state.ResumeTiming();
        songs = DatabaseReader::loadSongTable(in.db);
        ReadPlaylistsThread reader(in.db, DatabaseReader::playlistPartOffset(in.db));
        reader.Event_Run();
        PlayCounts::mergePlayCounts(in.playCounts);
        benchmark::DoNotOptimize(Module1::aSongs.ubound(1));
    }
    // No peak here: the texts freed with each emptied table stay with the allocator, so the
    // process's peak says more about that than about the read.
    state.counters["songs"] = songs;
}
BENCHMARK(BM_ReadDatabaseIntoEmptyTable)->Arg(60000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Our own option first; the rest is Google Benchmark's.
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--db=", 5) == 0)
            g_dbPath = QString::fromLocal8Bit(argv[i] + 5);
        else
            args.push_back(argv[i]);
    }
    return runBenchmarks(int(args.size()), args.data());
}
