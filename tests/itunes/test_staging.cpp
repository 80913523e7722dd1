// The fetch of a song off a phone into the dated import folder: only a complete file is
// handed on, and a complete one is, whenever the cancel flag went up.
#include "copy/NewCopyThread.h"
#include "device/Module1.h"
#include "device/ProgressWindow.h"
#include "framework/Clock.h"
#include "framework/Thread.h"
#include "itunes/Staging.h"
#include "mobiledevice/iPhoneShell.h"
#include "support/FnThread.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// How the faked helper answers a request. Copies and Fails both leave a file and reply later, with
// error 0 or 1. SendsNothing returns before it writes a file or raises waitingForSong.
// NeverAnswers leaves half a file and a wait that gets no reply.
enum class Helper { Copies, Fails, SendsNothing, NeverAnswers };

class StagingFetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::setVirtual(true);
        iPhoneShell::setResourcesFolder(dir.path());
        Module1::ipSHL = std::make_unique<iPhoneShell>();
        Module1::MobileDeviceFound = true;
        target = FolderItem(dir.filePath("Song.mp3"));
    }
    // The scheduler is drained first, while the shell still exists: the delayed reply in fetchBy
    // goes through Module1::ipSHL, which is reset further down. The flags and the resources folder
    // are global, so they are put back for the next test.
    void TearDown() override {
        Scheduler::instance().runUntilIdle(10000);
        if (ProgressWindow::exists()) ProgressWindow::instance().close();
        CopyJob::resetPhoneTransfers();
        Module1::ipSHL.reset();
        iPhoneShell::setResourcesFolder(QString());
        Module1::MobileDeviceFound = Module1::CancelList = false;
        Clock::setVirtual(false);
    }
    // Installs a fake request for the given behaviour, runs Staging::fetch by the helper route on
    // a scheduler thread and returns what fetch returned. The thread writes to a local of this
    // function, so runUntilIdle has to see it finish before the return.
    bool fetchBy(Helper helper) {
        // The behaviour is captured by value, because the hook stays installed after fetchBy has
        // returned.
        CopyJob::phoneTransfers().helperRequest = [helper](const QString& path,
                                                          const FolderItem& dest, int) {
            requested = path;
            iPhoneShell& shell = *Module1::ipSHL;
            if (helper == Helper::SendsNothing) return;
            QFile f(dest.path());
            f.open(QIODevice::WriteOnly);
            f.write(helper == Helper::Copies ? "whole song" : "half");
            f.close();
            if (helper == Helper::NeverAnswers) {
                // The flag stays up and no reply is scheduled, so in this case CancelList is what
                // is left to end the wait.
                shell.waitingForSong = true;
                Module1::CancelList = true; // the user gives up waiting
                return;
            }
            // The request went out; the helper's reply comes on the event loop.
            shell.waitingForSong = true;
            // The reply is put off by 5 ms so that it comes after the request has returned, when
            // the fetch is already waiting.
            QTimer::singleShot(5, [helper] {
                Module1::ipSHL->waitingForSong = false;
                Module1::ipSHL->lastCopyError = helper == Helper::Copies ? 0 : 1;
            });
        };
        bool complete = false;
        Thread::start<FnThread>([&](Thread& self) {
            complete = Staging::fetch(Staging::Route::Helper, self, ":iTunes_Control:Music:F00:S.mp3",
                                      2048000, target, [&](const FolderItem& f) {
                                          // Records each call of the check, so that tests can tell
                                          // how often the fetch asked for it.
                                          checked.push_back(f);
                                          // As CheckMDerror does for a failed copy.
                                          if (Module1::ipSHL->lastCopyError > 0) f.remove();
                                      });
        });
        EXPECT_TRUE(Scheduler::instance().runUntilIdle(10000));
        return complete;
    }

    QTemporaryDir dir;
    FolderItem target;
    std::vector<FolderItem> checked;
    // Static because the request hook captures the behaviour alone and has no fixture pointer to
    // write through.
    static inline QString requested;
};

TEST_F(StagingFetchTest, AHelperCopyThatSucceededIsHandedOn) {
    EXPECT_TRUE(fetchBy(Helper::Copies));
    // The colon path given to fetch reaches the helper with slashes.
    EXPECT_EQ(requested, "/iTunes_Control/Music/F00/S.mp3");
    EXPECT_TRUE(target.exists());
    EXPECT_TRUE(ProgressWindow::instance().ProgressBar2->isVisible());
    EXPECT_EQ(ProgressWindow::instance().ProgressBar2->maximum(), 20); // 2048000 / 102400
    ASSERT_EQ(checked.size(), 1u);
}

TEST_F(StagingFetchTest, AFailedOrUnsentHelperCopyIsCheckedAndNotHandedOn) {
    for (Helper h : {Helper::Fails, Helper::SendsNothing}) {
        SCOPED_TRACE(int(h));
        // The list is emptied for each behaviour, so the count of 1 below belongs to this round
        // alone.
        checked.clear();
        EXPECT_FALSE(fetchBy(h));
        EXPECT_FALSE(target.exists());
        EXPECT_EQ(checked.size(), 1u);
        EXPECT_EQ(Module1::ipSHL->lastCopyError, 1);
    }
}

TEST_F(StagingFetchTest, AWaitEndedByCancelNeverHandsOnTheFileTheHelperMayStillWrite) {
    // Half a file is on disk when the wait ends, so fetch must both return false and leave no
    // target behind.
    EXPECT_FALSE(fetchBy(Helper::NeverAnswers));
    EXPECT_FALSE(target.exists());
}

TEST_F(StagingFetchTest, ADirectFetchIsJudgedByWhatItLeftNotByTheCancelFlag) {
    // As the device's file service does: stopped by the flag it removes its part.
    struct Case {
        const char* what;
        bool stoppedByCancel;
        bool handedOn;
    } cases[] = {
        {"Cancel pressed after the last byte came", false, true},
        {"Cancel pressed during the transfer", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fake of the round before left the flag up; each transfer has to start with it down.
        Module1::CancelList = false;
        CopyJob::phoneTransfers().directGet = [&c](const QString&, const FolderItem& dest, bool,
                                                         qint64) {
            QFile f(dest.path());
            f.open(QIODevice::WriteOnly);
            f.write(c.stoppedByCancel ? "half" : "whole song");
            f.close();
            // The flag goes up in both cases, so it cannot tell them apart. What differs is
            // whether the file is still there when the fake returns.
            Module1::CancelList = true;
            if (c.stoppedByCancel) f.remove();
        };
        bool complete = false;
        Thread::start<FnThread>([&](Thread& self) {
            complete = Staging::fetch(Staging::Route::Direct, self, ":iTunes_Control:Music:F00:S.mp3",
                                      2048000, target, [&](const FolderItem& f) {
                                          checked.push_back(f);
                                      });
        });
        ASSERT_TRUE(Scheduler::instance().runUntilIdle(10000));
        EXPECT_EQ(complete, c.handedOn);
        EXPECT_EQ(target.exists(), c.handedOn);
        EXPECT_TRUE(checked.empty()); // the helper's error check is the helper route's
    }
}

TEST_F(StagingFetchTest, ATargetNamesOnlyAPlainNameInsideItsFolder) {
    const FolderItem folder(dir.path());
    // An empty name, the two dot names and a name with a separator each give a nil item instead of
    // a path.
    for (const char* name : {"", ".", "..", "a/b"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Staging::target(folder, QString::fromUtf8(name)).isNil());
    }
    // Opening the temporary QFile creates an empty x.mp3, so the name is taken and the target gets
    // the prefix 1_.
    QFile(dir.filePath("x.mp3")).open(QIODevice::WriteOnly);
    EXPECT_EQ(Staging::target(folder, "x.mp3").name(), "1_x.mp3");
    // A folder that does not exist gives nil as well, even for a plain name.
    EXPECT_TRUE(Staging::target(FolderItem(dir.filePath("missing")), "x.mp3").isNil());
    EXPECT_EQ(Staging::deviceFileName(":iPod_Control:Music:F01:ABCD.mp3"), "ABCD.mp3");
}

} // namespace
