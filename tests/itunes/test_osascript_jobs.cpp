// The iTunes jobs through the program's own script host, with a stand-in osascript first on
// the PATH: a run lasts as long as its script, an AppleScript error number is only an error,
// and no osascript outlives the job or the program.
#include "ITunesJobFixture.h"

#include "app/App.h"
#include "browser/PlaylistWindow.h"
#include "framework/Encodings.h"
#include "itunes/CloneMultiThread.h"
#include "support/FakeWindowsAndJobs.h"
#include "support/StandInOsascript.h"

#include <QElapsedTimer>

using namespace itunesjob;

namespace {

class OsascriptJobTest : public ITunesJobTest {
protected:
    void TearDown() override {
        ITunesJobTest::TearDown();
        App::resetQuitRequest();
    }
    std::shared_ptr<NewCopyThread> startAdd() {
        select();
        Module1::needToAddToLibrary = true;
        return Thread::start<NewCopyThread>();
    }
    // Waits until a run of `kind` has started and is under way; its process id.
    qint64 waitForRun(const QString& kind) {
        qint64 pid = 0;
        EXPECT_TRUE(Scheduler::instance().runUntil(
            [&] {
                for (const StandInOsascript::Run& r : osascript.runs())
                    if (r.kind == kind) pid = r.pid;
                return pid != 0 && OsascriptHost::runningCount() == 1;
            },
            20000));
        return pid;
    }
    QString log() const {
        EXPECT_EQ(desktopFiles().size(), 1);
        return Encodings::fromUtf16LE(
            copyjob::readFile(Platform::desktopFolder().path() + '/' + desktopFiles().value(0)));
    }

    StandInOsascript osascript;
};

// The file an add script hands to iTunes.
QString addedFile(const QString& addScript) {
    for (const QString& line : addScript.split(QChar(13)))
        if (line.startsWith("set filePath to "))
            return FakeScriptHost::decodeLiteral(line.mid(16)).value_or("(not a literal)");
    return {};
}

// Longer than the time-out probe's 20 seconds, and than any bound a run ever had: the one
// slow test, left to run beside the others.
TEST_F(OsascriptJobTest, AnAddThatTakes27SecondsIsMadeOnceAndCountedAsAdded) {
    mountIPod({threeTracks()[0]});
    osascript.setDelay("add", 27);
    QElapsedTimer took;
    took.start();
    startAdd();
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(120000));
    EXPECT_GE(took.elapsed(), 27000);
    EXPECT_EQ(osascript.kinds(), (QStringList{"create", "search", "add"}));
    EXPECT_EQ(addedFile(osascript.runs().back().source), datedFolder() + "/AAAA.mp3");
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(copyjob::filesBelow(datedFolder()), QStringList{"AAAA.mp3"});
}

// "(-600)" is AppleScript's "application isn't running": an add that fails with it is retried
// once like any other that returned nothing, and the job goes on with the later songs.
TEST_F(OsascriptJobTest, AnAddFailingWithMinus600GetsItsTake2AndTheLaterSongsAreHandled) {
    const QByteArray error = "iTunes got an error: Application isn't running.";
    struct Case {
        const char* what;
        QList<int> failingAdds;
        QStringList messages;
    } cases[] = {
        {"the retry is taken", {1}, {}},
        {"the retry fails too", {1, 2}, {"1 song could not be added to iTunes."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        osascript.reset();
        QDir(music.path() + "/_Korvessa Music").removeRecursively();
        for (const QString& f : desktopFiles())
            QFile::remove(Platform::desktopFolder().path() + '/' + f);
        Module1::createLogFiles = true;
        mountIPod(threeTracks());
        osascript.failRuns("add", c.failingAdds, error, -600);
        startAdd();
        ASSERT_TRUE(Scheduler::instance().runUntilIdle(20000));
        EXPECT_EQ(osascript.kinds(),
                  (QStringList{"create", "search", "add", "add", "search", "add", "search",
                               "add"}));
        EXPECT_EQ(dialogs.messages(), c.messages);
        EXPECT_EQ(copyjob::filesBelow(datedFolder()),
                  (QStringList{"AAAA.mp3", "BBBB.mp3", "CCCC.m4a"}));
        const QString text = log();
        EXPECT_EQ(text.count("Take 2:"), 1);
        EXPECT_EQ(text.count("Error: -600"), c.failingAdds.size());
    }
}

TEST_F(OsascriptJobTest, CancelAfterACompleteFetchTheSongIsAddedThenTheCloneEnds) {
    attachDirectPhone(threeTracks(), {{"Road Trip", {1, 2}}, {"Late", {3}}});
    PlaylistWindow& d = PlaylistWindow::instance();
    d.PlaylistBox->deleteAllRows();
    for (const char* row : {"Browse (All Songs)", "Road Trip", "Late"})
        d.PlaylistBox->addRow(QString::fromUtf8(row));
    d.PlaylistBox->setSelected(1, true);
    d.PlaylistBox->setSelected(2, true);
    auto fetch = CopyJob::phoneTransfers().directGet;
    CopyJob::phoneTransfers().directGet = [&](const QString& path, const FolderItem& dest,
                                              bool progress, qint64 size) {
        fetch(path, dest, progress, size);
        Module1::CancelList = true; // pressed as the first song's last byte came
    };
    Thread::start<CloneMultiThread>();
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(20000));
    EXPECT_EQ(osascript.kinds(), (QStringList{"delete", "create", "search", "add"}));
    EXPECT_EQ(addedFile(osascript.runs().back().source), datedFolder() + "/AAAA.mp3");
    EXPECT_EQ(copyjob::readFile(datedFolder() + "/AAAA.mp3"), copyjob::content(1));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    EXPECT_FALSE(Module1::CancelList);
}

// Cancel is honoured between scripts; the script under way is not cut by it. A job that ends
// while its script still runs stops that osascript.
TEST_F(OsascriptJobTest, ACancelledJobThatEndsWhileItsScriptRunsStopsTheScript) {
    mountIPod(threeTracks());
    osascript.hang("add");
    const std::shared_ptr<NewCopyThread> job = startAdd();
    const qint64 pid = waitForRun("add");
    ASSERT_TRUE(StandInOsascript::alive(pid));
    Module1::CancelList = true;
    Scheduler::instance().runUntil([] { return false; }, 200);
    EXPECT_TRUE(StandInOsascript::alive(pid)); // waited for, not cut
    job->Kill();
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(10000));
    EXPECT_FALSE(StandInOsascript::alive(pid));
    EXPECT_EQ(OsascriptHost::runningCount(), 0);
    EXPECT_EQ(osascript.runsOf("add"), 1);
}

TEST_F(OsascriptJobTest, QuittingStopsARunningScriptAndStartsNoOther) {
    ScopedFakeApplicationExit appExit;
    mountIPod(threeTracks());
    osascript.hang("add");
    startAdd();
    const qint64 pid = waitForRun("add");
    ASSERT_TRUE(StandInOsascript::alive(pid));
    App::requestQuit(0);
    EXPECT_FALSE(StandInOsascript::alive(pid)); // before the event loop is left
    EXPECT_EQ(appExit.codes, QList<int>{0});
    // Here the event loop goes on: the job ends at once, without another script.
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(10000));
    EXPECT_EQ(osascript.kinds(), (QStringList{"create", "search", "add"}));
    EXPECT_EQ(OsascriptHost::runningCount(), 0);
}

} // namespace
