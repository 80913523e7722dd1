// A whole backup through the copy job, against "cp -r" of the same tree in the same run: 1,000
// songs of 4 MiB on an iPod folder, copied into a new folder with the start-up options (Artist
// / Album folders, Track_Song names). Goal: the job reaches at least 0.95 of cp's bytes per
// second. The job's half-second pause at its end is no copy work: the virtual clock skips it.
//
// And the song list export of 60,000 songs of a realistic library. Goal: under 1 s.
#include "app/MainWindow.h"
#include "copy/Export.h"
#include "copy/NewCopyThread.h"
#include "device/Module1.h"
#include "device/ProgressWindow.h"
#include "framework/Clock.h"
#include "framework/ListBox.h"
#include "framework/Thread.h"
#include "framework/Timer.h"
#include "framework/WindowAccessor.h"
#include "support/FakeDialogs.h"
#include "support/FakeVolumes.h"
#include "support/ITunesDBBuilder.h"
#include "support/SongTableFill.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <chrono>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kSongs = 1000;
constexpr qint64 kSongSize = 4 * 1048576;

MainWindow& window() {
    MainWindow& w = Single<MainWindow>::get();
    if (w.ListTimer) w.ListTimer->setMode(Timer::ModeOff);
    return w;
}

// The song table read from a database and shown in ListBox1, as after a read.
void showSongs(const QByteArray& db) {
    Module1::setColumnIndexes();
    TestSupport::readDatabase(db);
    TestSupport::showAllSongs(window());
}

// The iPod folder, made once: an iPod volume with the database and the song files, and a
// destination volume.
class BackupWorld {
public:
    static BackupWorld& get() {
        static BackupWorld w;
        return w;
    }
    QString ipodRoot() const { return ipod_.path(); }
    QString destination() const { return destination_.path() + QStringLiteral("/Backup"); }
    int ipodVolume() const { return 1; }
    const QByteArray& database() const { return db_; }
    // Reads every song once, so that both copies find the source in the page cache.
    void warm() const {
        QByteArray buffer(1048576, Qt::Uninitialized);
        for (const QString& f : files_) {
            QFile in(f);
            if (!in.open(QIODevice::ReadOnly)) continue;
            while (in.read(buffer.data(), buffer.size()) > 0) {
            }
        }
    }

private:
    BackupWorld() {
        ipod_ = volumes_.addIPod(QStringLiteral("iPod"));
        destination_ = volumes_.add(QStringLiteral("Disk"));
        volumes_.setFreeSpace(2, 1e13);

        QByteArray data(kSongSize, Qt::Uninitialized);
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(data.data()), kSongSize / 4);
        std::vector<ITunesDBBuilder::TrackSpec> tracks(kSongs);
        for (int i = 0; i < kSongs; ++i) {
            ITunesDBBuilder::TrackSpec& t = tracks[size_t(i)];
            t.title = QStringLiteral("Song %1").arg(i);
            t.artist = QStringLiteral("Artist %1").arg(i / 50);
            t.album = QStringLiteral("Album %1").arg(i / 10);
            t.track = i % 10 + 1;
            const QString folder = QStringLiteral("F%1").arg(i % 20, 2, 10, QLatin1Char('0'));
            const QString file = QStringLiteral("KRV%1.mp3").arg(i, 5, 10, QLatin1Char('0'));
            t.location = QStringLiteral(":iPod_Control:Music:") + folder + ':' + file;
            t.size = uint32_t(kSongSize);
            const QString dir = ipod_.path() + QStringLiteral("/iPod_Control/Music/") + folder;
            QDir().mkpath(dir);
            memcpy(data.data(), &i, sizeof i); // no two files alike
            files_ << dir + '/' + file;
            QFile f(files_.last());
            if (!f.open(QIODevice::WriteOnly) || f.write(data) != kSongSize) std::abort();
        }
        db_ = ITunesDBBuilder::buildITunesDB(tracks);
        ::sync();
    }

    ScopedFakeVolumes volumes_;
    FolderItem ipod_;
    FolderItem destination_;
    QByteArray db_;
    QStringList files_;
};

// "cp -r" of the iPod's Music folder into the destination, in seconds; -1 when it failed.
double timeCpR(const BackupWorld& world) {
    QDir(world.destination()).removeRecursively();
    ::sync();
    world.warm();
    const auto start = std::chrono::steady_clock::now();
    QProcess cp;
    cp.start(QStringLiteral("cp"), {QStringLiteral("-r"),
                                    world.ipodRoot() + QStringLiteral("/iPod_Control/Music"),
                                    world.destination()});
    if (!cp.waitForFinished(600000) || cp.exitCode() != 0) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each run of the job is followed by a "cp -r" of the same tree (outside the timing), so
// that both see the same disk and page cache: cp_ratio is cp's time over the job's, the
// share of cp's speed the job reaches.
void BM_Backup(benchmark::State& state) {
    BackupWorld& world = BackupWorld::get();
    double jobSeconds = 0, cpSeconds = 0;
    ScopedFakeDialogs dialogs;
    Clock::setVirtual(true);
    showSongs(world.database());
    Module1::iPodFound = true;
    Module1::currentiPod = world.ipodVolume();
    Module1::CopyDestFolderType = 2;
    Module1::RenameSongsWhenCopied = 2;
    Module1::changeCharsForPC = true;
    ListBox& l = *window().ListBox1;
    for (int r = 0; r < l.listCount(); ++r)
        l.setSelected(r, true);
    Module1::selectedSongs = l.selCount();
    // One untimed copy first. The first copy of a run writes into memory nothing has used for
    // a while: here that made it three times as slow as the next ones, whichever of the two
    // made it. After this one, each timed copy follows the removal of the copy before it.
    if (timeCpR(world) < 0) {
        state.SkipWithError("cp failed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        QDir(world.destination()).removeRecursively();
        QDir().mkpath(world.destination());
        // Both copies start with nothing of the last one waiting to be written.
        ::sync();
        world.warm();
        dialogs.clear();
        dialogs.queueItem(FolderItem(world.destination()));
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        Thread::start<NewCopyThread>();
        if (!Scheduler::instance().runUntilIdle(600000)) state.SkipWithError("the job hung");
        jobSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                          .count();
        state.PauseTiming();
        if (!dialogs.messages().isEmpty())
            state.SkipWithError(dialogs.messages().first().toStdString().c_str());
        const double cp = timeCpR(world);
        if (cp < 0) state.SkipWithError("cp failed");
        cpSeconds += cp;
        state.ResumeTiming();
    }
    Clock::setVirtual(false);
    if (jobSeconds > 0) state.counters["cp_ratio"] = cpSeconds / jobSeconds;
    state.SetBytesProcessed(state.iterations() * kSongs * kSongSize);
    QDir(world.destination()).removeRecursively();
}
BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

void BM_CpR(benchmark::State& state) {
    BackupWorld& world = BackupWorld::get();
    for (auto _ : state) {
        const double seconds = timeCpR(world);
        if (seconds < 0) state.SkipWithError("cp failed");
        state.SetIterationTime(std::max(seconds, 0.0));
    }
    state.SetBytesProcessed(state.iterations() * kSongs * kSongSize);
    QDir(world.destination()).removeRecursively();
}
BENCHMARK(BM_CpR)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_Export(benchmark::State& state) {
    static std::map<int, QByteArray> dbs;
    QByteArray& db = dbs[int(state.range(0))];
    if (db.isEmpty()) db = ITunesDBBuilder::buildLargeDatabase(int(state.range(0))).db;
    ScopedFakeDialogs dialogs;
    showSongs(db);
    QTemporaryDir dir;
    const FolderItem file(dir.path() + QStringLiteral("/Korvessa Export.tab"));
    for (auto _ : state) {
        dialogs.clear();
        dialogs.queueItem(file);
        SongModule::ExportCurrentList();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["bytes"] = double(QFileInfo(file.path()).size());
}
BENCHMARK(BM_Export)->Arg(6000)->Arg(60000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
