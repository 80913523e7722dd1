// Reading a device database into the song table: the tracks, the playlists and the Play
// Counts merge, on the large built database (60000 songs) or on a real file given with
// --db=PATH (its "Play Counts" is merged when it lies beside it).
//
//   bench_database [--db=/path/to/iTunesDB] [benchmark options]
#include "bench/BenchMain.h"
#include "bench/ProcessMemory.h"
#include "device/DatabaseReader.h"
#include "device/Module1.h"
#include "device/PlayCounts.h"
#include "device/Playlists.h"
#include "framework/FileRead.h"
#include "support/ITunesDBBuilder.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <cstring>
#include <ctime>
#include <malloc.h>
#include <map>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

QString g_dbPath;

struct Input {
    QByteArray db;
    QByteArray playCounts;
};

// Building the large database takes memory the read itself never needs: give it back and
// start the peak count afresh, so that the peak measures the read.
void forgetBuildMemory() {
    malloc_trim(0);
    ProcessMemory::resetPeak();
}

const Input& input(int tracks) {
    static std::map<int, Input> inputs;
    auto found = inputs.find(tracks);
    if (found != inputs.end()) return found->second;
    return inputs[tracks] = [tracks] {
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
        Module1::setColumnIndexes();
        DatabaseReader::loadSongTable(i.db);
        return i;
    }();
}

// The first read after start-up, as the user waits for it after plugging the device in:
// the file read from disk, decoded into a song table that never held a song, its playlists
// and its play counts, with none of the reader's texts made before. Each run is a process
// of its own (a fork before anything was read), so nothing of an earlier run helps; the
// time is the child's own, from opening the file to the merged play counts, and the peak is
// the child's peak resident memory.
struct FirstLoad {
    double seconds = -1;
    double cpuSeconds = 0; // the child's processor time: what the load costs on a busy machine
    double peakMiB = 0;
    int songs = 0;
};

// The database and its "Play Counts" as files: the one given with --db, or the built one.
struct Files {
    QString db;
    QString playCounts;
};
const Files& files(int tracks) {
    static std::map<int, Files> made;
    static QTemporaryDir dir;
    if (!g_dbPath.isEmpty()) {
        static const Files given{g_dbPath,
                                 QFileInfo(g_dbPath).dir().filePath(QStringLiteral("Play Counts"))};
        return given;
    }
    auto it = made.find(tracks);
    if (it != made.end()) return it->second;
    const QString folder = dir.filePath(QString::number(tracks));
    QDir().mkpath(folder);
    {
        const ITunesDBBuilder::LargeDatabase l = ITunesDBBuilder::buildLargeDatabase(tracks);
        for (const auto& [name, bytes] : {std::pair{"iTunesDB", &l.db},
                                          std::pair{"Play Counts", &l.playCounts}}) {
            QFile f(folder + QLatin1Char('/') + QLatin1String(name));
            if (f.open(QIODevice::WriteOnly)) f.write(*bytes);
        }
    }
    forgetBuildMemory();
    return made[tracks] = Files{folder + QStringLiteral("/iTunesDB"),
                               folder + QStringLiteral("/Play Counts")};
}

FirstLoad firstLoadInChild(const Files& f) {
    int pipeFds[2];
    FirstLoad result;
    if (pipe(pipeFds) != 0) return result;
    const pid_t child = fork();
    if (child < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return result;
    }
    if (child == 0) {
        close(pipeFds[0]);
        forgetBuildMemory();
        FirstLoad r;
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        // As the song table load reads it: once, part by part into one window, the
        // playlists' part copied for their reader.
        FileRead::Window db = FileRead::openWindow(f.db, DatabaseReader::kMaxDatabaseBytes);
        if (db) {
            DatabaseReader::resetSongTable();
            DatabaseReader::Tags tags;
            r.songs = DatabaseReader::readTracks(db, tags);
            benchmark::DoNotOptimize(DatabaseReader::deviceNameBlock(db, tags));
            DatabaseReader::finishSongTable(r.songs);
            const qsizetype playlists = DatabaseReader::playlistPartOffset(tags, db.size());
            ReadPlaylistsThread reader(
                DatabaseReader::bytesOf(db, playlists, DatabaseReader::playlistPartEnd(tags, db.size())),
                0, db.size() - playlists);
            reader.Event_Run();
            const FileRead::Result pc = FileRead::readWhole(f.playCounts, 64 * FileRead::kMiB);
            if (pc) PlayCounts::mergePlayCounts(*pc.bytes);
            benchmark::DoNotOptimize(Module1::aSongs.ubound(1));
            r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                            .count();
            r.cpuSeconds = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        }
        r.peakMiB = ProcessMemory::peakMiB();
        const ssize_t written = write(pipeFds[1], &r, sizeof r);
        _exit(written == ssize_t(sizeof r) ? 0 : 1);
    }
    close(pipeFds[1]);
    if (read(pipeFds[0], &result, sizeof result) != ssize_t(sizeof result)) result = FirstLoad();
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return result;
}

void BM_ReadDatabaseIntoEmptyTable(benchmark::State& state) {
    const Files& f = files(int(state.range(0)));
    Module1::setColumnIndexes();
    FirstLoad last;
    double peak = 0, cpu = 0;
    for (auto _ : state) {
        last = firstLoadInChild(f);
        if (last.seconds < 0) {
            state.SkipWithError("the database could not be read");
            return;
        }
        state.SetIterationTime(last.seconds);
        peak = std::max(peak, last.peakMiB);
        cpu += last.cpuSeconds;
    }
    state.counters["child_cpu_ms"] =
        benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
    state.counters["songs"] = last.songs;
    state.counters["db_MiB"] = double(QFileInfo(f.db).size()) / (1024.0 * 1024.0);
    state.counters["peak_MiB"] = peak;
}
BENCHMARK(BM_ReadDatabaseIntoEmptyTable)
    ->Arg(6000)
    ->Arg(60000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ReadDatabase(benchmark::State& state) {
    const Input& in = input(int(state.range(0)));
    if (in.db.isEmpty()) {
        state.SkipWithError("no database");
        return;
    }
    Module1::setColumnIndexes();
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
    state.counters["peak_MiB"] = ProcessMemory::peakMiB();
}
// Registered after the first-load benchmark, whose children must be forked before this
// process read anything.
BENCHMARK(BM_ReadDatabase)->Arg(6000)->Arg(60000)->Unit(benchmark::kMillisecond);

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
