/*
 * Tests the wrappers that stand between handler code and its exceptions. guarded() turns a missing
 * object or an index out of range into a message, skips the rest of the body and returns false,
 * while other exceptions pass through it; shielded() reports those as well. ScopedFakeDialogs
 * records the requests, so the tests read back the texts that would have been shown. The last two
 * tests run the wrappers on a Thread driven by the Scheduler, where the message is handled in the
 * main context and a kill has to unwind through both wrappers.
 */
#include "framework/CheckedArray.h"
#include "framework/Exceptions.h"
#include "framework/FolderItem.h"
#include "framework/HandlerGuard.h"
#include "framework/Thread.h"

#include "support/FakeDialogs.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class GuardTest : public ::testing::Test {
protected:
    ScopedFakeDialogs dialogs;
};

TEST_F(GuardTest, CaughtFailuresShowThePlaceAndSkipTheRest) {
    struct Case {
        const char* name;
        std::function<void()> body;
        const char* message; // nullptr: no message
    } cases[] = {
        {"missing object", [] { FolderItem().exists(); }, "NilObject in Open"},
        {"index out of range",
         [] {
             Array<int> a(2);
             a[3] = 1;
         },
         "OutOfBounds in Open"},
        {"thrown directly", [] { throw NilObjectException(); }, "NilObject in Open"},
        {"no failure", [] {}, nullptr},
    };
    for (const auto& c : cases) {
        // The whole table shares one recorder, so the message of the row before has to go or it
        // would show up in this row's comparison.
        dialogs.clear();
        bool rest = false;
        const bool completed = guarded("Open", [&] {
            c.body();
            rest = true;
        });
        EXPECT_EQ(completed, c.message == nullptr) << c.name;
        EXPECT_EQ(rest, c.message == nullptr) << c.name;
        EXPECT_EQ(dialogs.messages(), c.message ? QStringList{c.message} : QStringList{}) << c.name;
    }
}

TEST_F(GuardTest, FullMessageTextsAreUsedAsGiven) {
    // This form takes the text for a missing object first and the one for an index out of range
    // second. Both bodies throw the latter, so the second text is shown, with nothing added to it.
    guarded("NilObjectException in RecoverThreadRun", "OutOfBoundsException in RecoverThreadRun",
            [] { throw OutOfBoundsException(); });
    guarded("NilObject in Read Playlists", "OutOfBounds in Read PlayLists",
            [] { throw OutOfBoundsException(); });
    EXPECT_EQ(dialogs.messages(), (QStringList{"OutOfBoundsException in RecoverThreadRun",
                                               "OutOfBounds in Read PlayLists"}));
}

TEST_F(GuardTest, OtherFailuresPassOn) {
    EXPECT_THROW(guarded("Open", [] { throw std::runtime_error("x"); }), std::runtime_error);
    EXPECT_TRUE(dialogs.requests().empty());
}

TEST_F(GuardTest, ShieldedReportsWhateverEscapes) {
    shielded("ListTimer", [] { throw std::runtime_error("bad state"); });
    shielded("ListTimer", [] { throw NilObjectException(); });
    shielded("ListTimer", [] {});
    EXPECT_EQ(dialogs.messages(), (QStringList{"Unhandled exception in ListTimer: bad state",
                                               "Unhandled NilObjectException in ListTimer"}));
}

// Runs a given callable as the thread's body, so that a test can write a thread as a lambda.
class BodyThread : public Thread {
public:
    explicit BodyThread(std::function<void()> f) : f_(std::move(f)) {}

protected:
    void Event_Run() override { f_(); }

private:
    std::function<void()> f_;
};

TEST_F(GuardTest, OnAThreadTheMessageWaitsForTheMainContextThenTheEndStepsRun) {
    // Both the thread's body and the dialog hook append here, so the order of the entries shows
    // how the two contexts took turns.
    std::vector<QString> steps;
    auto t = std::make_shared<BodyThread>([&] {
        const bool ok = guarded("Read Playlist Thread", [&] {
            steps.push_back("read");
            // The array has no elements, so index 0 is already out of range.
            Array<int> a;
            a[0] = 1;
            steps.push_back("never");
        });
        steps.push_back(ok ? "ok" : "end steps");
    });
    // Set before the thread runs, as the hook has to be in place when the message is requested. No
    // current thread means that the hook runs in the main context.
    dialogs.setOnRequest([&](const DialogRequest&) {
        EXPECT_EQ(Thread::current(), nullptr);
        EXPECT_EQ(t->state(), Thread::State::Waiting);
        steps.push_back("message");
    });
    t->Run();
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(5000));
    EXPECT_EQ(steps, (std::vector<QString>{"read", "message", "end steps"}));
    EXPECT_EQ(dialogs.messages(), QStringList{"OutOfBounds in Read Playlist Thread"});
}

TEST_F(GuardTest, AKillPassesThroughTheGuards) {
    bool after = false;
    auto t = std::make_shared<BodyThread>([&] {
        shielded("Copy", [&] {
            guarded("Copy", [&] {
                // The loop has no exit of its own, so the kill is what ends it. If either wrapper
                // swallowed the kill, control would reach the line that sets `after`.
                for (;;)
                    Thread::current()->Sleep(1000);
            });
        });
        after = true;
    });
    t->Run();
    // This pass comes before the kill so that the body has already entered both wrappers; a thread
    // killed before it started would show nothing about them.
    Scheduler::instance().runPass();
    t->Kill();
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(5000));
    EXPECT_FALSE(after);
    EXPECT_TRUE(dialogs.requests().empty());
}

} // namespace
