// The copy job on an iPhone or iPod touch: over the helper path, with a helper played by a
// thread of the test, and over the direct path.
#include "support/DirectPhone.h"
#include "support/FakeMobileDevice.h"
#include "test_copyjob_fixture.h"

#include <QLabel>
#include <QProgressBar>
#include <deque>
#include <set>

using namespace copyjob;

namespace {

// One song request as the hook saw it, with the progress sheet's state copied at that moment. The
// sheet moves on with the next song and is gone after the job, so the tests can only check it from
// this copy.
struct Request {
    QString devicePath;
    FolderItem destination;
    int size = 0;
    int barMaximum = -1;
    bool barShown = false;
    // The sheet's status line and item bar when the request went out.
    QString status{};
    int itemValue = -1;
    int itemMaximum = -1;
};

// What the helper answers to one song request.
enum class Answer {
    Copied,        // the file written, success reply
    CopiedNoReset, // the file written, the reply leaves lastCopyError as it was
    Failed,        // half the file written, failure reply
    Never,         // half the file written, no reply (the user cancels meanwhile)
};

// Plays the helper executable: registers the device after each connection request and
// answers song requests from the phone's folder, until the copy job has ended.
class FakeHelper : public Thread {
public:
    // The job is held weakly so that the helper does not keep it alive. The pending queue belongs
    // to the fixture and must outlive this thread. An empty answers queue means every song is
    // copied.
    FakeHelper(std::weak_ptr<Thread> job, QString phoneRoot, std::deque<Request>* pending,
               std::deque<Answer> answers, bool registers)
        : job_(std::move(job)), root_(std::move(phoneRoot)), pending_(pending),
          answers_(std::move(answers)), registers_(registers) {}
    int connections = 0;

protected:
    void Event_Run() override {
        iPhoneShell& shell = *Module1::ipSHL;
        // The strong reference is dropped before sleeping, so while the helper sleeps it does not
        // prolong the job's life. The loop ends when the job is destroyed or no longer running,
        // which is also what lets the scheduler become idle.
        while (auto job = job_.lock()) {
            if (!job->isRunning()) break;
            job.reset();
            Sleep(20);
            // With registers_ false the connection request is left standing, which plays a helper
            // that never reports a device. Each request answered counts once, so a reconnect after
            // a failed song shows as a second connection.
            if (registers_ && shell.connectInProgress) {
                shell.connectInProgress = false;
                shell.isConnectediPhone = shell.isRegisterediPhone = true;
                ++connections;
            }
            if (pending_->empty()) continue;
            const Request r = pending_->front();
            pending_->pop_front();
            // Answers are used up in request order, and songs beyond the script are copied. With
            // {Failed} and three songs, the first fails and the other two arrive.
            const Answer a = answers_.empty() ? Answer::Copied : answers_.front();
            if (!answers_.empty()) answers_.pop_front();
            const QByteArray bytes = readFile(root_ + r.devicePath);
            const bool whole = a == Answer::Copied || a == Answer::CopiedNoReset;
            // A failed or unanswered song still leaves half its bytes at the destination, so the
            // tests can tell whether the job clears away a part file.
            writeFile(r.destination.path(), whole ? bytes : bytes.left(bytes.size() / 2));
            // waitingForSong stays true here, as no reply comes; the cancel flag is the only
            // signal the job gets from this answer.
            if (a == Answer::Never) {
                Module1::CancelList = true; // the sheet's Cancel button
                continue;
            }
            // The result is stored before the waiting flag drops, so whoever sees the flag down
            // already finds the result of this song.
            if (a != Answer::CopiedNoReset) shell.lastCopyError = whole ? 0 : 1;
            shell.waitingForSong = false;
        }
    }

private:
    std::weak_ptr<Thread> job_;
    QString root_;
    std::deque<Request>* pending_;
    std::deque<Answer> answers_;
    bool registers_;
};

// Runs the copy job with helper requests diverted into the fixture. The hook records each request
// and queues it, FakeHelper takes it from the queue and writes the file, and waitingForSong
// carries the reply back to the job.
class CopyJobHelperPath : public CopyJobTest {
protected:
    void SetUp() override {
        CopyJobTest::SetUp();
        std::vector<Song> list = threeSongs();
        // 250000 / 102400 is 2 in whole numbers, so this song gives the transfer bar a maximum
        // other than zero.
        list[2].bytes = content(3, 250000); // two dots of the helper's output
        attachPhone(list);
        Module1::MobileDeviceFound = true;
        Module1::ipSHL->displayNameMD = QStringLiteral("iPhone");
        CopyJob::phoneTransfers().helperRequest = [this](const QString& path,
                                                         const FolderItem& destination, int size) {
            Request r;
            r.devicePath = path;
            r.destination = destination;
            r.size = size;
            ProgressWindow& sheet = ProgressWindow::instance();
            QProgressBar* bar = sheet.ProgressBar2;
            r.barMaximum = bar->maximum();
            // isHidden() tells whether the bar itself was hidden. isVisible() would also be false
            // whenever a parent window is not on screen, which says nothing about the bar.
            r.barShown = !bar->isHidden();
            r.status = sheet.CopyStatic->text();
            r.itemValue = sheet.ProgressBar1->value();
            r.itemMaximum = sheet.ProgressBar1->maximum();
            requests.push_back(r);
            // The request is already recorded, so its index is the size less one: sendFails = {1}
            // stops the second request. It returns before queueing and before raising
            // waitingForSong, so the helper never learns of the song.
            if (sendFails.count(int(requests.size()) - 1)) return;
            pending.push_back(r);
            Module1::ipSHL->waitingForSong = true;
        };
    }

    // The folder answer has to be queued before the job can ask for it, and the job has to exist
    // before the helper, which watches it to know when to stop. Running until idle then waits for
    // both threads.
    void runPhoneJob(std::deque<Answer> answers = {}, bool registers = true) {
        dialogs.queueItem(destination);
        job = Thread::start<NewCopyThread>();
        helper =
            Thread::start<FakeHelper>(job, phone.path(), &pending, std::move(answers), registers);
        ASSERT_TRUE(Scheduler::instance().runUntilIdle(20000));
    }

    // The path where song i ends up under the naming and folder settings the fixture starts with.
    // Tests that change those settings name their target themselves.
    QString target(int i) const { return destination.path() + '/' + threeSongTargets()[i]; }

    std::vector<Request> requests;
    std::deque<Request> pending;
    std::set<int> sendFails; // requests (from 0) that do not go out
    std::shared_ptr<FakeHelper> helper;
};

// The helper is given a staged name, yet the bytes are found at the final target, so the job
// itself does the rename. The closing file list also proves that no staged copy stays behind.
TEST_F(CopyJobHelperPath, AsksTheHelperForEachSongAndRenamesTheStagedCopy) {
    select();
    runPhoneJob();

    EXPECT_EQ(dialogs.messages(), QStringList());
    EXPECT_EQ(helper->connections, 1);
    ASSERT_EQ(requests.size(), 3u);
    const char* paths[] = {"/iTunes_Control/Music/F00/AAAA.mp3",
                           "/iTunes_Control/Music/F01/BBBB.mp3",
                           "/iTunes_Control/Music/F02/CCCC.m4a"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(requests[size_t(i)].devicePath, QString::fromLatin1(paths[i]));
        EXPECT_EQ(requests[size_t(i)].size, int(songs[size_t(i)].bytes.size()));
        EXPECT_EQ(requests[size_t(i)].destination.name(), NewCopyThread::stagedName(i));
        // Whole-number division, one step per 102400 bytes: the third song gives 250000 / 102400 =
        // 2, and a song below 102400 bytes gives 0.
        EXPECT_EQ(requests[size_t(i)].barMaximum, int(songs[size_t(i)].bytes.size()) / 102400);
        EXPECT_TRUE(requests[size_t(i)].barShown);
        // The row's progress step comes before its copy.
        EXPECT_EQ(requests[size_t(i)].status,
                  QStringLiteral("iPod Activity: Copying #%1 of 3").arg(i + 1));
        EXPECT_EQ(requests[size_t(i)].itemValue, i + 1);
        EXPECT_EQ(requests[size_t(i)].itemMaximum, 3);
        EXPECT_EQ(readFile(target(i)), songs[size_t(i)].bytes);
    }
    QStringList expected = threeSongTargets();
    expected.sort();
    EXPECT_EQ(filesBelow(destination.path()), expected);
}

// With names kept there is no staging step: the request names the final file directly. This holds
// for a target that does not exist yet; a replacement is covered by
// AFailedReplacementKeepsTheOldCopy.
TEST_F(CopyJobHelperPath, WithoutRenamingTheHelperWritesTheTargetItself) {
    Module1::RenameSongsWhenCopied = 0;
    Module1::CopyDestFolderType = 0;
    select({1});
    runPhoneJob();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].destination, destination.child("BBBB.mp3"));
    EXPECT_EQ(readFile(destination.child("BBBB.mp3").path()), songs[1].bytes);
}

// Only the first answer is scripted, so songs 1 and 2 are copied. No button is queued for the
// question, and the job goes on as after Yes.
TEST_F(CopyJobHelperPath, AFailedSongIsRemovedAskedAboutAndCounted) {
    select();
    runPhoneJob({Answer::Failed});

    ASSERT_EQ(dialogs.messages().size(), 2);
    const QString cr(QChar(13));
    EXPECT_EQ(dialogs.messages()[0],
              QStringLiteral("Copy Error") + cr + cr +
                  QStringLiteral("A copy error was encountered. Would you like to try and "
                                 "continue with the rest of the items?"));
    EXPECT_EQ(dialogs.messages()[1], QStringLiteral("1 song could not be copied."));
    // Yes: connected again before the next song, which then arrives.
    EXPECT_EQ(helper->connections, 2);
    EXPECT_FALSE(QFile::exists(target(0)));
    // The half file was written under the staged name in the target's own folder, so that place is
    // checked as well as the final name.
    EXPECT_FALSE(QFile::exists(QFileInfo(target(0)).path() + "/" + NewCopyThread::stagedName(0)));
    EXPECT_EQ(readFile(target(1)), songs[1].bytes);
    EXPECT_EQ(readFile(target(2)), songs[2].bytes);
}

// Starts the threads itself because the No has to be queued along with the folder before the job
// runs. Songs 1 and 2 are never requested, and the summary counts only the song that failed, not
// those skipped.
TEST_F(CopyJobHelperPath, NoToTheCopyErrorStopsTheRemainingSongs) {
    select();
    dialogs.queueItem(destination);
    dialogs.queueButton(DialogButton::No);
    job = Thread::start<NewCopyThread>();
    helper = Thread::start<FakeHelper>(job, phone.path(), &pending,
                                       std::deque<Answer>{Answer::Failed}, true);
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(20000));

    EXPECT_EQ(requests.size(), 1u);
    EXPECT_EQ(filesBelow(destination.path()), QStringList());
    EXPECT_EQ(dialogs.lastMessage(), QStringLiteral("1 song could not be copied."));
    EXPECT_FALSE(Module1::CancelList);
}

// No reply can come for the second song, so the job has to notice the failure without the helper.
// The hook records a request even when it does not go out, hence three requests for two copied
// songs.
TEST_F(CopyJobHelperPath, ARequestThatDidNotGoOutIsAFailure) {
    select();
    sendFails = {1};
    runPhoneJob();
    EXPECT_EQ(requests.size(), 3u);
    // Asked about like any failed copy (the connection is made again on Yes), and counted.
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("Copy Error")));
    EXPECT_EQ(helper->connections, 2);
    EXPECT_EQ(dialogs.lastMessage(), QStringLiteral("1 song could not be copied."));
    EXPECT_FALSE(QFile::exists(target(1)));
    EXPECT_EQ(readFile(target(2)), songs[2].bytes);
}

// The stale error is set before the job starts and CopiedNoReset never touches it. The songs count
// as copied only if the job does not take the old value for the result of its own request.
TEST_F(CopyJobHelperPath, AnErrorOfAnEarlierRequestIsNotTakenForThisOne) {
    select();
    Module1::ipSHL->lastCopyError = 1;
    runPhoneJob({Answer::CopiedNoReset, Answer::CopiedNoReset, Answer::CopiedNoReset});
    EXPECT_EQ(dialogs.messages(), QStringList());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(readFile(target(i)), songs[size_t(i)].bytes);
}

// The helper leaves half a file and no reply, so the job has to leave its wait through the cancel
// flag. It then removes the part file, asks for no further song, reports nothing and lowers the
// flag again.
TEST_F(CopyJobHelperPath, CancelWhileTheHelperCopiesLeavesNoPartFile) {
    select();
    runPhoneJob({Answer::Never});
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_EQ(filesBelow(destination.path()), QStringList());
    EXPECT_EQ(dialogs.messages(), QStringList());
    EXPECT_FALSE(Module1::CancelList);
}

// Copying over is off, so the second song is never requested. The status still goes from #1 to #3,
// which keeps the item bar in step with the selection rather than with the number of transfers.
TEST_F(CopyJobHelperPath, AKeptTargetStillTakesItsProgressStep) {
    select();
    ASSERT_TRUE(writeFile(target(1), "the copy made before"));
    runPhoneJob();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].status, QStringLiteral("iPod Activity: Copying #1 of 3"));
    EXPECT_EQ(requests[1].status, QStringLiteral("iPod Activity: Copying #3 of 3"));
    EXPECT_EQ(requests[1].itemValue, 3);
    EXPECT_EQ(readFile(target(1)), QByteArray("the copy made before"));
    EXPECT_EQ(dialogs.messages(), QStringList());
}

// The target is dated 1e10 seconds after 1904, around the year 2220, so a date comparison would
// keep it. It is replaced all the same: on this path copyOverOrig alone decides.
TEST_F(CopyJobHelperPath, OnlyIfNewerDoesNotApplyOffAMountedIPod) {
    Module1::copyOverOrig = true;
    Module1::OnlyIfNewerModDate = true;
    select({0});
    ASSERT_TRUE(writeFile(target(0), "newer than anything"));
    ASSERT_TRUE(FolderItem(target(0)).setModificationDate(Date::fromTotalSeconds(1e10)));
    runPhoneJob();
    EXPECT_EQ(readFile(target(0)), songs[0].bytes);
}

// The helper writes half a song to whatever destination it is given. The old bytes survive only if
// the job keeps them out of its way until the new copy is whole, and the file list shows that no
// part file remains.
TEST_F(CopyJobHelperPath, AFailedReplacementKeepsTheOldCopy) {
    Module1::copyOverOrig = true;
    Module1::RenameSongsWhenCopied = 0;
    Module1::CopyDestFolderType = 0;
    select({0});
    const FolderItem old = destination.child("AAAA.mp3");
    ASSERT_TRUE(writeFile(old.path(), "the good copy"));
    runPhoneJob({Answer::Failed});
    EXPECT_EQ(readFile(old.path()), QByteArray("the good copy"));
    EXPECT_EQ(filesBelow(destination.path()), QStringList{QStringLiteral("AAAA.mp3")});
}

// The job has to keep trying for at least 41 waits of 250 ms, 10.25 seconds, before it gives up.
// It ends before asking for a folder, so the answer queued by runPhoneJob stays unused.
TEST_F(CopyJobHelperPath, AHelperThatNeverRegistersEndsTheJobAsNoDevice) {
    select();
    const double start = Clock::microseconds();
    runPhoneJob({}, /*registers=*/false);
    EXPECT_EQ(dialogs.messages(),
              (QStringList{QStringLiteral("iPhone not found"), QStringLiteral("No iPod Found")}));
    EXPECT_FALSE(Module1::MobileDeviceFound);
    EXPECT_FALSE(Module1::CancelList);
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(folderDialogs(), 0);
    EXPECT_GE(Clock::microseconds() - start, 41 * 250 * 1000.0);
}

// Both paths are flagged as available, so a test that passes here also shows which one the job
// prefers.
class CopyJobDirectPath : public CopyJobTest {
protected:
    void SetUp() override {
        CopyJobTest::SetUp();
        attachPhone(threeSongs());
        MobileDevice::connected = true;
        Module1::MobileDeviceFound = true; // the direct path wins over the helper path
    }
};

TEST_F(CopyJobDirectPath, FetchesEachSongOverTheSession) {
    QStringList paths;
    CopyJob::phoneTransfers().directGet = [&](const QString& path, const FolderItem& dest,
                                              bool progress, qint64) {
        EXPECT_TRUE(progress);
        EXPECT_FALSE(dest.exists());
        paths << path;
        writeFile(dest.path(), readFile(phone.path() + path));
    };
    // The helper path is not used, but a device flagged on it is connected as always.
    Module1::ipSHL->isRegisterediPhone = true;
    select();
    runJob(destination);

    EXPECT_EQ(dialogs.messages(), QStringList());
    EXPECT_EQ(paths, (QStringList{QStringLiteral("/iTunes_Control/Music/F00/AAAA.mp3"),
                                  QStringLiteral("/iTunes_Control/Music/F01/BBBB.mp3"),
                                  QStringLiteral("/iTunes_Control/Music/F02/CCCC.m4a")}));
    expectThreeSongsCopied(destination, songs);
}

TEST_F(CopyJobDirectPath, ThePhoneServedByTheEntryPointsCopiesItsSongs) {
    // The program's own transfer over a session with the phone's folder.
    ScopedFakeMobileDevice device(phone.path());
    Module1::MobileDeviceFound = false; // reached on the direct path only
    MobileDevice::displayiPhoneBuffer = false;
    TestSupport::connectDirectly(device.udid);
    MobileDevice::bufferSize = 1000; // several chunks per song
    select();
    runJob(destination);

    EXPECT_EQ(dialogs.messages(), QStringList());
    expectThreeSongsCopied(destination, songs);
    EXPECT_EQ(device.openFiles(), 0);
}

TEST_F(CopyJobDirectPath, ASongWhoseReadFailsIsCountedAndLeavesNoFile) {
    ScopedFakeMobileDevice device(phone.path());
    Module1::MobileDeviceFound = false;
    MobileDevice::displayiPhoneBuffer = false;
    TestSupport::connectDirectly(device.udid);
    MobileDevice::bufferSize = 1000;
    device.readFailureAfter = 50; // every song is longer
    select();
    runJob(destination);

    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("3 songs could not be copied.")});
    EXPECT_EQ(filesBelow(destination.path()), QStringList());
}

// connected is still true from SetUp, but neither a hook nor a fake device stands behind it. The
// job must therefore count the songs as failed instead of trusting the flag.
TEST_F(CopyJobDirectPath, ATransferThatWritesNothingIsNeverReportedAsACopy) {
    // The program's own transfer, which cannot reach a device here.
    Module1::MobileDeviceFound = false;
    select();
    runJob(destination);
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("3 songs could not be copied.")});
    EXPECT_EQ(filesBelow(destination.path()), QStringList());
}

} // namespace
