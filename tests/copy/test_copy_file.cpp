#include "copy/twFileModule.h"
#include "device/Module1.h"
#include "device/ProgressWindow.h"
#include "framework/Exceptions.h"
#include "framework/Thread.h"
#include "support/FakeCopyStreams.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr qint64 MiB = 1048576;

// A sparse file of `size` bytes with a few bytes of its own at the start, the middle and the
// end, so a copy that drops or shifts data shows.
void makeFile(const QString& path, qint64 size) {
    QFile f(path);
    // A fatal assertion leaves only this function, so the calling test goes on and fails at its
    // own checks.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_TRUE(f.resize(size));
    for (qint64 at : {qint64(0), size / 2, size - 1}) {
        // An empty file gives the positions 0, 0 and -1, which are all skipped; a one-byte file
        // gets its only byte written three times.
        if (at < 0 || at >= size) continue;
        f.seek(at);
        // The letter depends on the position: a file of 25 MiB gets A at 0, G at 13107200 and L at
        // 26214399. The same size always gives the same content.
        const char c = char('A' + at % 23);
        f.write(&c, 1);
    }
}

// A file that cannot be opened counts as different, so this also fails when the target is missing.
bool sameContent(const QString& a, const QString& b) {
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) return false;
    // The loop below ends with the first file, so without this check extra bytes at the end of the
    // second could go unnoticed.
    if (fa.size() != fb.size()) return false;
    while (!fa.atEnd())
        if (fa.read(MiB) != fb.read(MiB)) return false;
    return true;
}

// The source stream of a chunked copy, watched: each read is recorded with the per-file
// bar's value at that moment, and a test can act before a chosen read (1-based) or make it
// fail.
class WatchedSource : public QIODevice {
public:
    // Owned by the test and held by reference in the stream, because the stream is handed over to
    // the copier and the results are read after the copy.
    struct Log {
        // What each read returned, with -1 for one made to fail, so the length is the number of
        // reads tried.
        std::vector<qint64> sizes;
        std::vector<int> barValues;
        // Reads count from 1, so 0 matches none.
        int failAt = 0;                      // this read reports an error
        std::function<void(int)> beforeRead; // called with the read's number
    };
    WatchedSource(const QString& path, Log& log) : file_(path), log_(log) {}
    bool open(OpenMode mode) override {
        // Unbuffered keeps QIODevice from reading through a buffer of its own, so that the log
        // shows the copier's requests and not the buffer's.
        return file_.open(QIODevice::ReadOnly) && QIODevice::open(mode | Unbuffered);
    }
    // QIODevice's own size() answers 0 for a random-access device, which would make atEnd() true
    // from the start.
    qint64 size() const override { return file_.size(); }

protected:
    qint64 readData(char* data, qint64 max) override {
        // The number comes from the log, so each way out of this function has to add exactly one
        // entry to sizes.
        const int n = int(log_.sizes.size()) + 1;
        // Called before the bar is recorded and the data read, so a cancel raised here is already
        // set while this chunk is being copied.
        if (log_.beforeRead) log_.beforeRead(n);
        log_.barValues.push_back(ProgressWindow::instance().ProgressBar2->value());
        if (n == log_.failAt) {
            log_.sizes.push_back(-1);
            return -1;
        }
        // The wrapped file keeps a position of its own; it is set to this device's position before
        // each read.
        file_.seek(pos());
        const qint64 got = file_.read(data, max);
        log_.sizes.push_back(got);
        return got;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QFile file_;
    Log& log_;
};

// A target stream on a disk with `room` bytes left: the write that does not fit fails.
class FullDiskTarget : public QIODevice {
public:
    FullDiskTarget(const QString& path, qint64 room) : file_(path), room_(room) {}
    bool open(OpenMode mode) override {
        return file_.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               QIODevice::open(mode | Unbuffered);
    }
    int writes = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 n) override {
        ++writes;
        // A write is taken whole or not at all. With room for 3 MiB + 10 bytes, three chunks of 1
        // MiB fit and the fourth fails with 10 bytes left.
        if (n > room_) return -1;
        room_ -= n;
        return file_.write(data, n);
    }

private:
    QFile file_;
    qint64 room_;
};

class CopyFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        Module1::resetToStartValues();
        // A chunked copy sets the maximum to the bar's width, so the range left by an earlier test
        // is put back before the value.
        bar().setMaximum(100);
        bar().setValue(0);
    }
    void TearDown() override { Module1::resetToStartValues(); }
    static QProgressBar& bar() { return *ProgressWindow::instance().ProgressBar2; }
    QString path(const QString& name) const { return tmp.path() + "/" + name; }
    FolderItem item(const QString& name) const { return FolderItem(path(name)); }
    // Copies through a watched source stream.
    bool watchedCopy(const QString& src, const QString& dst, WatchedSource::Log& log,
                     int threshold = 10) {
        // The replacement lasts for this one call; only the source is watched, and the target
        // stream stays the real one.
        ScopedFakeCopyStreams streams;
        streams.source = [&log](const FolderItem& f) {
            auto d = std::make_unique<WatchedSource>(f.path(), log);
            // An empty pointer is how a stream factory reports that the file could not be opened.
            if (!d->open(QIODevice::ReadOnly)) return std::unique_ptr<QIODevice>();
            return std::unique_ptr<QIODevice>(std::move(d));
        };
        return twFileModule::CopyFile(item(src), item(dst), true, threshold);
    }

    QTemporaryDir tmp;
};

TEST_F(CopyFileTest, BelowAtAndAboveTheThreshold) {
    const struct {
        qint64 size;
        bool chunked;
    } cases[] = {
        {0, false},        {1, false},           {10 * MiB - 1, false},
        {10 * MiB, false}, {10 * MiB + 1, true}, {23 * MiB + 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const QString src = "src" + QString::number(c.size);
        const QString dst = "dst" + QString::number(c.size);
        makeFile(path(src), c.size);
        // The bar is set the other way round first, to see which path was taken.
        bar().setVisible(!c.chunked);
        bar().setValue(0);
        WatchedSource::Log log;
        EXPECT_TRUE(watchedCopy(src, dst, log));
        EXPECT_TRUE(sameContent(path(src), path(dst)));
        // isHidden() tells the bar's own state; isVisible() would also be false when just the
        // window around it is not shown.
        EXPECT_EQ(!bar().isHidden(), c.chunked);
        if (c.chunked) {
            EXPECT_EQ(bar().maximum(), bar().width());
            EXPECT_EQ(bar().value(), bar().maximum());
            // Rounded up: 10 MiB + 1 gives 11 chunks, the last of 1 byte, and 23 MiB + 5 gives 24,
            // the last of 5 bytes.
            const qint64 chunks = (c.size + MiB - 1) / MiB;
            ASSERT_EQ(qint64(log.sizes.size()), chunks);
            for (qint64 i = 0; i + 1 < chunks; ++i)
                EXPECT_EQ(log.sizes[size_t(i)], MiB);
            EXPECT_EQ(log.sizes.back(), c.size - (chunks - 1) * MiB);
        } else {
            EXPECT_TRUE(log.sizes.empty()); // the platform copy, in one call
        }
    }
}

TEST_F(CopyFileTest, BarMovesOncePerTenChunks) {
    makeFile(path("big"), 25 * MiB);
    // The copier takes the bar's maximum from its width, so a fixed width makes the expected
    // values exact.
    bar().resize(200, bar().height());
    WatchedSource::Log log;
    ASSERT_TRUE(watchedCopy("big", "copy", log));
    ASSERT_EQ(log.sizes.size(), 25u);
    EXPECT_EQ(bar().maximum(), 200);
    // Values are recorded before each read, so the step made after the tenth chunk first shows at
    // index 10, the eleventh read.
    for (size_t i = 0; i < 25; ++i) {
        const int expected = i < 10 ? 0 : i < 20 ? 80 : 160; // 10/25 and 20/25 of 200
        EXPECT_EQ(log.barValues[i], expected) << "read " << i + 1;
    }
    EXPECT_EQ(bar().value(), 200);
    EXPECT_TRUE(sameContent(path("big"), path("copy")));
}

TEST_F(CopyFileTest, CancelStopsAtTheEndOfTheGroupAndLeavesNoTarget) {
    makeFile(path("big"), 25 * MiB);
    const struct {
        int raiseBeforeRead; // 0: raised before the copy starts
        // The flag takes effect at the end of a group of ten: raised before read 3 it lets 10
        // reads happen; before read 22 the last, shorter group runs to read 25, and the copy still
        // counts as cancelled.
        size_t reads;
    } cases[] = {{3, 10}, {22, 25}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raiseBeforeRead);
        // Also clears the flag left set by the case before, since CopyFile does not reset it.
        Module1::CancelList = c.raiseBeforeRead == 0;
        WatchedSource::Log log;
        log.beforeRead = [&](int n) {
            if (n == c.raiseBeforeRead) Module1::CancelList = true;
        };
        EXPECT_FALSE(watchedCopy("big", "copy", log));
        EXPECT_EQ(log.sizes.size(), c.reads);
        EXPECT_FALSE(item("copy").exists());
        EXPECT_EQ(bar().value(), bar().maximum()); // shown full, also after a cancel
        EXPECT_TRUE(Module1::CancelList);          // left for the job to clear
    }
}

TEST_F(CopyFileTest, ReadErrorStopsTheCopy) {
    makeFile(path("big"), 25 * MiB);
    WatchedSource::Log log;
    // The first chunk has gone through by then, so the last check is about removing a target
    // already begun.
    log.failAt = 2;
    EXPECT_FALSE(watchedCopy("big", "copy", log));
    EXPECT_EQ(log.sizes.size(), 2u); // no read after the failed one
    EXPECT_FALSE(item("copy").exists());
}

TEST_F(CopyFileTest, FullDiskStopsTheCopy) {
    makeFile(path("big"), 12 * MiB);
    FullDiskTarget* target = nullptr;
    ScopedFakeCopyStreams streams;
    streams.target = [&](const FolderItem& f) {
        auto d = std::make_unique<FullDiskTarget>(f.path(), 3 * MiB + 10);
        target = d.get();
        if (!d->open(QIODevice::WriteOnly)) return std::unique_ptr<QIODevice>();
        return std::unique_ptr<QIODevice>(std::move(d));
    };
    EXPECT_FALSE(twFileModule::CopyFile(item("big"), item("copy"), true, 10));
    EXPECT_FALSE(item("copy").exists());
}

// The same on a real small file system, both paths of the copier.
TEST_F(CopyFileTest, FullTmpfs) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    const QString mnt = path("small");
    QDir().mkpath(mnt);
    if (::mount("tmpfs", mnt.toLocal8Bit().constData(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    // Unmounts at the end of the test body, before the fixture's temporary folder is deleted, and
    // also when an assertion leaves early. MNT_DETACH detaches the mount even if something in it
    // is still in use.
    struct Unmount {
        QString at;
        ~Unmount() { ::umount2(at.toLocal8Bit().constData(), MNT_DETACH); }
    } unmount{mnt};

    makeFile(path("three"), 3 * MiB);
    // The 3 MiB file is above the first threshold and below the second, and on either way it is
    // too big for the 1 MiB file system.
    for (int threshold : {0, 10}) { // chunked, platform copy
        SCOPED_TRACE(threshold);
        const FolderItem dst(mnt + "/copy");
        EXPECT_FALSE(twFileModule::CopyFile(item("three"), dst, true, threshold));
        EXPECT_FALSE(dst.exists());
        // A file that fits still goes through afterwards: nothing was left taking room.
        makeFile(path("half"), MiB / 2);
        EXPECT_TRUE(twFileModule::CopyFile(item("half"), dst, true, threshold));
        EXPECT_TRUE(sameContent(path("half"), dst.path()));
        // The second pass needs the room back, and its check that a failed copy leaves no file
        // needs the name free.
        ASSERT_TRUE(dst.remove());
    }
}

TEST_F(CopyFileTest, FolderAsDestination) {
    QDir().mkpath(path("into"));
    // One size for each way of copying; both must put the song into the folder under its own name.
    for (qint64 size : {qint64(100), 10 * MiB + 1}) {
        makeFile(path("song.mp3"), size);
        EXPECT_TRUE(twFileModule::CopyFile(item("song.mp3"), item("into"), true, 10));
        EXPECT_TRUE(sameContent(path("song.mp3"), path("into/song.mp3")));
        ASSERT_TRUE(item("into/song.mp3").remove());
    }
}

// Opening the target of a large copy empties it: a target that is the source itself must
// not cost the song.
TEST_F(CopyFileTest, SourceAsItsOwnTargetIsLeftAlone) {
    for (qint64 size : {qint64(100), 10 * MiB + 1}) {
        SCOPED_TRACE(size);
        makeFile(path("song.mp3"), size);
        // A second file of the same size has the same bytes, which gives something to compare
        // with; the song compared with itself would always match.
        makeFile(path("ref"), size);
        // Making a link fails when its name is taken, so those of the first pass have to go.
        QFile::remove(path("hard.mp3"));
        QFile::remove(path("soft.mp3"));
        ASSERT_EQ(::link(path("song.mp3").toLocal8Bit().constData(),
                         path("hard.mp3").toLocal8Bit().constData()),
                  0);
        ASSERT_TRUE(QFile::link(path("song.mp3"), path("soft.mp3")));
        // Four ways to name the source: its folder, its own path, a hard link and a symbolic link.
        // The hard link is a separate path to the same data, so comparing path texts would not
        // reveal it.
        for (const FolderItem& destination :
             {FolderItem(tmp.path()), item("song.mp3"), item("hard.mp3"), item("soft.mp3")}) {
            SCOPED_TRACE(destination.path().toStdString());
            EXPECT_FALSE(twFileModule::CopyFile(item("song.mp3"), destination, true, 10));
            EXPECT_TRUE(sameContent(path("song.mp3"), path("ref")));
        }
    }
}

TEST_F(CopyFileTest, NothingToCopy) {
    QDir().mkpath(path("folder"));
    makeFile(path("file"), 10);
    bar().show();
    // A value no copy would leave here, so any update of the bar shows.
    bar().setValue(42);
    EXPECT_FALSE(twFileModule::CopyFile(FolderItem(), item("x"), true, 10));
    EXPECT_FALSE(twFileModule::CopyFile(item("file"), FolderItem(), true, 10));
    EXPECT_FALSE(twFileModule::CopyFile(item("missing"), item("x"), true, 10));
    EXPECT_FALSE(twFileModule::CopyFile(item("folder"), item("x"), true, 10));
    EXPECT_FALSE(item("x").exists());
    EXPECT_FALSE(bar().isHidden()); // the bar is not touched
    EXPECT_EQ(bar().value(), 42);
}

TEST_F(CopyFileTest, StreamsThatCannotBeOpened) {
    makeFile(path("big"), 10 * MiB + 1);
    // A target in a folder that is not there.
    EXPECT_THROW(twFileModule::CopyFile(item("big"), item("no/such/copy"), true, 10),
                 NilObjectException);
    // Set only now, because the copy above has to fail on its real target stream.
    ScopedFakeCopyStreams streams;
    streams.source = [](const FolderItem&) { return std::unique_ptr<QIODevice>(); };
    EXPECT_THROW(twFileModule::CopyFile(item("big"), item("copy"), true, 10), NilObjectException);
    EXPECT_FALSE(item("copy").exists()); // nothing made before the failure
    // The platform copy reports it in its result.
    makeFile(path("small"), 10);
    // The failing source is still in place, but a file below the threshold asks for no stream, so
    // the result is false and nothing is thrown.
    EXPECT_FALSE(twFileModule::CopyFile(item("small"), item("no/such/copy"), true, 10));
}

TEST_F(CopyFileTest, WithoutProgressTheWindowIsNotTouched) {
    // The fixture has already brought up the window through bar(). It must be gone first, or the
    // check after the copies would prove nothing.
    ProgressWindow::instance().close();
    ASSERT_FALSE(ProgressWindow::exists());
    makeFile(path("small"), 100);
    makeFile(path("big"), 10 * MiB + 1);
    EXPECT_TRUE(twFileModule::CopyFile(item("small"), item("a"), false, 10));
    EXPECT_TRUE(twFileModule::CopyFile(item("big"), item("b"), false, 10));
    EXPECT_FALSE(ProgressWindow::exists());
    EXPECT_TRUE(sameContent(path("big"), path("b")));
}

// A large copy gives way to the other threads after every chunk.
TEST_F(CopyFileTest, OtherThreadsRunDuringALargeCopy) {
    makeFile(path("big"), 12 * MiB);
    struct Copier : Thread {
        std::function<void()> body;
        void Event_Run() override { body(); }
    };
    struct Counter : Thread {
        const bool* done = nullptr;
        int passes = 0;
        void Event_Run() override {
            while (!*done) {
                ++passes;
                yieldPoint();
            }
        }
    };
    bool done = false, ok = false;
    int passesDuringCopy = 0;
    auto counter = std::make_shared<Counter>();
    counter->done = &done;
    auto copier = std::make_shared<Copier>();
    copier->body = [&] {
        // Taken inside the copier's thread right before the copy, so passes made earlier do not
        // count.
        const int before = counter->passes;
        ok = twFileModule::CopyFile(item("big"), item("copy"), true, 10);
        passesDuringCopy = counter->passes - before;
        // Ends the counter's loop; otherwise the scheduler would not become idle.
        done = true;
    };
    // The scheduler is shared with other tests, so its slice is kept and put back.
    const double slice = Scheduler::instance().sliceMicroseconds();
    Scheduler::instance().setSliceMicroseconds(0);
    counter->Run();
    copier->Run();
    // Not a fatal assertion, so the slice is restored even when the threads do not finish within
    // the limit.
    EXPECT_TRUE(Scheduler::instance().runUntilIdle(60000));
    Scheduler::instance().setSliceMicroseconds(slice);
    EXPECT_TRUE(ok);
    EXPECT_GT(passesDuringCopy, 0);
}

} // namespace
