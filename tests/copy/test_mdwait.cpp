// The helper-path waits: the registration wait after a new helper connection and the check
// after a song the helper failed to copy.
#include "copy/MDConnectWait.h"
#include "device/Module1.h"
#include "framework/Clock.h"
#include "framework/Thread.h"
#include "mobiledevice/iPhoneConShell.h"
#include "mobiledevice/iPhoneShell.h"
#include "support/FnThread.h"
#include "support/FakeDialogs.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace {

class HelperWaitTest : public ::testing::Test {
protected:
    // The virtual clock makes the waits exact to the millisecond without real time passing. The
    // shells are installed after the reset, which would otherwise put Module1 back to its start
    // values over them.
    void SetUp() override {
        Clock::setVirtual(true);
        Module1::resetToStartValues();
        ASSERT_TRUE(resources.isValid());
        iPhoneShell::setResourcesFolder(resources.path());
        Module1::ipSHL = std::make_unique<iPhoneShell>();
        Module1::ipSHLCon = std::make_unique<iPhoneConShell>();
        Module1::ipSHL->displayNameMD = QStringLiteral("iPod touch");
        Module1::MobileDeviceFound = true;
    }
    void TearDown() override {
        // Threads still waiting must finish before the globals and the clock they use are put
        // back.
        Scheduler::instance().runUntilIdle(10000);
        Module1::resetToStartValues();
        iPhoneShell::setResourcesFolder(QString());
        Clock::setVirtual(false);
    }

    // Runs the wait on a thread while another plays the helper, registering the device
    // `registerAfterMs` after the wait began (never when negative). Returns the wait's length
    // in milliseconds of the clock.
    double timedWait(int registerAfterMs) {
        // Both threads run inside runUntilIdle below, so the wait's thread can write to these
        // locals by reference while they still exist.
        double began = 0, ended = 0;
        Thread::start<FnThread>([&](Thread& self) {
            began = Clock::microseconds();
            HelperCopyWaits::MDConnectWait(self);
            ended = Clock::microseconds();
        });
        if (registerAfterMs >= 0)
            Thread::start<FnThread>([registerAfterMs](Thread& self) {
                self.Sleep(registerAfterMs);
                Module1::ipSHL->isRegisterediPhone = true;
            });
        EXPECT_TRUE(Scheduler::instance().runUntilIdle(10000));
        return (ended - began) / 1000.0;
    }

    QTemporaryDir resources;
    ScopedFakeDialogs dialogs;
};

struct Registration {
    int afterMs;     // when the helper reports the device registered; -1 never
    bool found;      // the wait saw it
    double waitedMs; // how long the wait took
};

// Joins the fixture with a parameter, so each row of the table runs with its own SetUp and
// TearDown.
class MDConnectWaitTiming : public HelperWaitTest,
                            public ::testing::WithParamInterface<Registration> {};

// The wait ends at the first quarter-second check after the registration: 100 ms gives 250, 600
// gives 750. When it gives up it clears MobileDeviceFound, which SetUp had set, sets CancelList
// and shows one message with the device's display name.
TEST_P(MDConnectWaitTiming, PollsEveryQuarterSecondForTenSeconds) {
    const Registration& c = GetParam();
    const double waited = timedWait(c.afterMs);
    EXPECT_NEAR(waited, c.waitedMs, 1.0);
    EXPECT_EQ(Module1::MobileDeviceFound, c.found);
    EXPECT_EQ(Module1::CancelList, !c.found);
    EXPECT_EQ(dialogs.messages(),
              c.found ? QStringList() : QStringList{QStringLiteral("iPod touch not found")});
}

// The last check falls at 40 x 250 = 10000 ms, so 9900 is still seen. A failed wait lasts one
// quarter second more, 10250 ms, and a registration at 10100 within that time no longer counts.
INSTANTIATE_TEST_SUITE_P(Times, MDConnectWaitTiming,
                         ::testing::Values(Registration{100, true, 250},
                                           Registration{600, true, 750},
                                           Registration{9900, true, 10000},
                                           // after the last test of the registration
                                           Registration{10100, false, 10250},
                                           Registration{-1, false, 10250}));

// The cancel comes at 300 ms, yet the wait goes on to the first check after the registration at
// 1900, which is at 2000.
TEST_F(HelperWaitTest, ACancelDoesNotShortenTheWait) {
    Thread::start<FnThread>([](Thread& self) {
        self.Sleep(300);
        Module1::CancelList = true;
    });
    EXPECT_NEAR(timedWait(1900), 2000, 1.0);
    EXPECT_TRUE(Module1::MobileDeviceFound);
}

// A helper that reports it cannot reach the device registers nothing: the wait gives up at
// its next poll, with the same message as at its end, and the next start waits again.
TEST_F(HelperWaitTest, AHelperThatCannotReachTheDeviceEndsTheWaitAtOnce) {
    for (const char* reply :
         {"failed, Can't connect\n", "failed, Pairing NOT Valid\n", "failed, Session NOT Started\n",
          "Callback Registration Failed\n", "False-Registered\n"}) {
        SCOPED_TRACE(reply);
        Module1::MobileDeviceFound = true;
        Module1::CancelList = false;
        dialogs.clear();
        Thread::start<FnThread>([reply](Thread& self) {
            self.Sleep(600);
            Module1::ipSHL->Event_DataAvailable(reply);
        });
        EXPECT_NEAR(timedWait(-1), 750, 1.0);
        EXPECT_FALSE(Module1::MobileDeviceFound);
        EXPECT_TRUE(Module1::CancelList);
        EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("iPod touch not found")});
    }
    // A new start forgets the failure of the one before.
    Module1::ipSHL->ConnectiPhone();
    EXPECT_FALSE(Module1::ipSHL->connectFailed);
}

// A connection that fails before the helper's model reply leaves the device's kind unknown:
// the message names an iPhone rather than nothing; a kind the model reply gave is kept.
TEST_F(HelperWaitTest, TheMessageNamesTheKindTheModelReplyGaveElseAnIPhone) {
    struct Case {
        const char* before; // what the helper said before its failure
        const char* message;
    };
    for (const Case& c : {Case{"", "iPhone not found"},
                          Case{"Model = iPod touch\n", "iPod touch not found"},
                          Case{"Model = iPhone\n", "iPhone not found"}}) {
        SCOPED_TRACE(c.before);
        Module1::ipSHL = std::make_unique<iPhoneShell>(); // no model reply yet
        Module1::MobileDeviceFound = true;
        dialogs.clear();
        if (*c.before) Module1::ipSHL->Event_DataAvailable(c.before);
        Thread::start<FnThread>([](Thread& self) {
            self.Sleep(600);
            Module1::ipSHL->Event_DataAvailable("failed, Can't connect\n");
        });
        timedWait(-1);
        EXPECT_EQ(dialogs.messages(), QStringList{QString::fromLatin1(c.message)});
    }
}

TEST_F(HelperWaitTest, ARegisteredRunningHelperIsConnectedAgainAndWaitedFor) {
    // A helper that runs and reads its commands; it never answers.
    const QString helper = resources.path() + QStringLiteral("/Tessaly");
    {
        // The block closes the file, so the script is fully written before it is started.
        QFile f(helper);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // exec replaces the shell with cat, so the started process itself reads the commands, and
        // it ends when its input is closed.
        f.write("#!/bin/sh\nexec cat >/dev/null\n");
    }
    // A file newly made by QFile has no execute permission, and without it the helper could not
    // start.
    QFile::setPermissions(helper,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    Module1::ipSHL->ConnectiPhone();
    ASSERT_TRUE(Module1::ipSHL->IsRunning());
    // The device already counts as registered before the wait. The length of 1250 ms shows that
    // this old state is not accepted, or the wait would be over at its first check; only the new
    // registration at 1100 ends it.
    Module1::ipSHL->isRegisterediPhone = true;

    EXPECT_NEAR(timedWait(1100), 1250, 1.0);
    EXPECT_TRUE(Module1::ipSHL->IsRunning());
    Module1::ipSHL->DisconnectiPhone();
}

TEST_F(HelperWaitTest, AMissingHelperShellFailsTheCaller) {
    Module1::ipSHL.reset();
    bool threw = false;
    Thread::start<FnThread>([&](Thread& self) {
        // The exception has to be caught on the thread that raises it; the flag carries the result
        // out to the test body.
        try {
            HelperCopyWaits::MDConnectWait(self);
        } catch (const NilObjectException&) {
            threw = true;
        }
    });
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(10000));
    EXPECT_TRUE(threw);
}

// One outcome of a helper copy and what the check should do about it. The answer is queued even in
// rows that expect no question, where it is simply not used.
struct ErrorCheck {
    const char* name;
    int lastCopyError;
    bool fileThere;
    DialogButton answer;
    bool asked;
    bool reconnected;
    bool cancelled;
};

class CheckMDerrorCase : public HelperWaitTest, public ::testing::WithParamInterface<ErrorCheck> {};

// A value above zero means failure: the target file is removed and one question is asked. Yes
// calls the reconnect function, No sets CancelList, and neither happens without an error.
TEST_P(CheckMDerrorCase, RemovesTheFailedFileAndAsksWhetherToGoOn) {
    const ErrorCheck& c = GetParam();
    QTemporaryDir dir;
    const FolderItem target(dir.path() + QStringLiteral("/song.mp3"));
    if (c.fileThere) {
        QFile f(target.path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("half a song");
    }
    Module1::ipSHL->lastCopyError = c.lastCopyError;
    dialogs.queueButton(c.answer);
    // Counts the calls in place of a real reconnect, so no helper has to run.
    int reconnects = 0;
    HelperCopyWaits::CheckMDerror(target, [&] { ++reconnects; });

    // The file survives only when no question was asked; in the row without a file it is absent
    // either way.
    EXPECT_EQ(target.exists(), c.fileThere && !c.asked);
    ASSERT_EQ(dialogs.requests().size(), c.asked ? 1u : 0u);
    if (c.asked) {
        const DialogRequest& r = dialogs.requests()[0];
        const QString cr(QChar(13));
        EXPECT_EQ(r.text, QStringLiteral("Copy Error") + cr + cr +
                              QStringLiteral("A copy error was encountered. Would you like to "
                                             "try and continue with the rest of the items?"));
        EXPECT_EQ(r.title, QStringLiteral("Copy Error"));
        EXPECT_EQ(r.buttons, DialogButtons::YesNo);
        EXPECT_EQ(r.icon, DialogIcon::Caution);
    }
    EXPECT_EQ(reconnects, c.reconnected ? 1 : 0);
    EXPECT_EQ(Module1::CancelList, c.cancelled);
    // The outcome is the helper's to set; the check leaves it.
    EXPECT_EQ(Module1::ipSHL->lastCopyError, c.lastCopyError);
}

// The names in the first column become part of the test names, so they must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, CheckMDerrorCase,
    ::testing::Values(
        ErrorCheck{"CopiedWell", 0, true, DialogButton::No, false, false, false},
        ErrorCheck{"BelowZeroIsNoError", -1, true, DialogButton::No, false, false, false},
        ErrorCheck{"FailedYes", 1, true, DialogButton::Yes, true, true, false},
        ErrorCheck{"FailedNo", 1, true, DialogButton::No, true, false, true},
        ErrorCheck{"FailedWithoutAFile", 1, false, DialogButton::Yes, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelperWaitTest, AFolderOfTheTargetsNameIsNotRemoved) {
    QTemporaryDir dir;
    const FolderItem target(dir.path() + QStringLiteral("/song.mp3"));
    ASSERT_TRUE(target.createAsFolder());
    Module1::ipSHL->lastCopyError = 1;
    // No answer is queued and the reconnect does nothing, since only the folder's survival matters
    // here.
    HelperCopyWaits::CheckMDerror(target, [] {});
    EXPECT_TRUE(target.isDirectory());
}

} // namespace
