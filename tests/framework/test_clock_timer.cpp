/*
 * Checks how the clock advances and how timers fire under Scheduler's event loop. The VirtualClock
 * tests run on a clock that the fixture switches to virtual mode, so elapsed time can be compared
 * exactly, while RealClock tests the running one. The timer tests use real waiting: the timer's
 * action raises a shared counter, and runUntil pumps events until the counter reaches a value or
 * the limit passes.
 */
#include "framework/Clock.h"
#include "framework/Exceptions.h"
#include "framework/Thread.h"
#include "framework/Timer.h"

#include "support/FakeDialogs.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

class VirtualClock : public ::testing::Test {
protected:
    void SetUp() override { Clock::setVirtual(true); }
    // The mode is static and outlives a test. Left on, it would make RealClock fail its isVirtual
    // check when that runs later in the same process.
    void TearDown() override { Clock::setVirtual(false); }
};

TEST_F(VirtualClock, MovesOnlyWhenAdvanced) {
    // A tick is a sixtieth of a second, so 250 ms is 250000 microseconds and 250 * 60 / 1000 = 15
    // ticks.
    struct Case {
        double ms;
        double micros;
        int ticks;
    } cases[] = {{1000, 1e6, 60}, {250, 250000, 15}, {10250, 10.25e6, 615}, {0, 0, 0}};
    for (const auto& c : cases) {
        // The clock is not reset between rows, so each row measures from its own start.
        const double us = Clock::microseconds();
        const auto ticks = Clock::ticks();
        EXPECT_EQ(Clock::microseconds(), us) << "the virtual clock ran by itself";
        Clock::advance(c.ms);
        EXPECT_DOUBLE_EQ(Clock::microseconds() - us, c.micros) << c.ms;
        // Whole ticks of the advance, give or take the partial tick the start fell in.
        EXPECT_NEAR(Clock::ticks() - ticks, c.ticks, 1) << c.ms;
    }
}

TEST_F(VirtualClock, WallClockMovesWithIt) {
    const QDateTime before = Clock::now();
    Clock::advance(3600 * 1000.0);
    EXPECT_GE(before.secsTo(Clock::now()), 3600);
}

TEST_F(VirtualClock, NeverGoesBack) {
    const double us = Clock::microseconds();
    // A target one second in the past and then a negative step: both must leave the clock exactly
    // where it was.
    Clock::advanceTo(us - 1e6);
    Clock::advance(-5);
    EXPECT_EQ(Clock::microseconds(), us);
}

TEST(RealClock, CountsFromSystemStartAndIgnoresAdvances) {
    ASSERT_FALSE(Clock::isVirtual());
    const double us = Clock::microseconds();
    // This would be 1e12 microseconds if it counted, a thousand times the bound checked next.
    Clock::advance(1e9);
    EXPECT_LT(Clock::microseconds() - us, 1e9);
    // Since system start, not since the program's: a stored 0 is never "just now".
    EXPECT_NE(Clock::ticks(), 0);
    // The two sides read the clock at slightly different moments and ticks are whole numbers,
    // hence the allowance of 2.
    EXPECT_NEAR(double(Clock::ticks()), Clock::microseconds() * 60 / 1e6, 2);
}

class TimerTest : public ::testing::Test {
protected:
    ScopedFakeDialogs dialogs;
    // Declared after the dialogs, so it is destroyed first and the fake service is still there
    // while the timer goes away. The name reappears in the report of an escaped exception.
    Timer timer{nullptr, "ListTimer"};
    int fired = 0;
    void SetUp() override {
        timer.setAction([this] { ++fired; });
    }
    // Pumps events for a short while to show that nothing more happens.
    void settle() {
        // The condition is never true, so this runs to its limit, which leaves a timer with period
        // 1 many chances to fire.
        Scheduler::instance().runUntil([] { return false; }, 30);
    }
};

TEST_F(TimerTest, OffByDefaultAndFiresNothing) {
    EXPECT_EQ(timer.mode(), Timer::ModeOff);
    timer.setPeriod(1);
    settle();
    EXPECT_EQ(fired, 0);
}

TEST_F(TimerTest, SingleShotFiresOnceThenTurnsItselfOff) {
    timer.setPeriod(1);
    timer.setMode(Timer::ModeSingle);
    ASSERT_TRUE(Scheduler::instance().runUntil([&] { return fired == 1; }, 5000));
    EXPECT_EQ(timer.mode(), Timer::ModeOff);
    settle();
    EXPECT_EQ(fired, 1);
    timer.setMode(Timer::ModeSingle); // setting the mode again starts it again
    ASSERT_TRUE(Scheduler::instance().runUntil([&] { return fired == 2; }, 5000));
}

TEST_F(TimerTest, MultipleModeRepeatsUntilSwitchedOff) {
    timer.setPeriod(1);
    timer.setMode(Timer::ModeMultiple);
    ASSERT_TRUE(Scheduler::instance().runUntil([&] { return fired >= 3; }, 5000));
    EXPECT_EQ(timer.mode(), Timer::ModeMultiple);
    timer.setMode(Timer::ModeOff);
    // Taken after switching off, because the loop above may end with more than three firings.
    const int n = fired;
    settle();
    EXPECT_EQ(fired, n);
}

TEST_F(TimerTest, DisabledTimerKeepsItsModeButDoesNotFire) {
    timer.setPeriod(1);
    timer.setMode(Timer::ModeMultiple);
    timer.setEnabled(false);
    settle();
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(timer.mode(), Timer::ModeMultiple);
    timer.setEnabled(true);
    ASSERT_TRUE(Scheduler::instance().runUntil([&] { return fired >= 1; }, 5000));
}

TEST_F(TimerTest, TriggerRunsOneFiringAsTheCountdownWould) {
    // Far longer than the test runs, so both firings counted below come from trigger() and not
    // from the countdown.
    timer.setPeriod(100000);
    timer.setMode(Timer::ModeSingle);
    timer.trigger();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(timer.mode(), Timer::ModeOff);
    timer.setMode(Timer::ModeMultiple);
    timer.trigger();
    EXPECT_EQ(timer.mode(), Timer::ModeMultiple);
    EXPECT_EQ(fired, 2);
}

TEST_F(TimerTest, EscapingFailureIsReportedAndTheTimerGoesOn) {
    timer.setAction([this] {
        ++fired;
        throw NilObjectException();
    });
    timer.setPeriod(1);
    timer.setMode(Timer::ModeMultiple);
    ASSERT_TRUE(Scheduler::instance().runUntil([&] { return fired >= 2; }, 5000));
    timer.setMode(Timer::ModeOff);
    // More than two reports are possible, since the timer keeps running until the mode is switched
    // off.
    ASSERT_GE(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages()[0], "Unhandled NilObjectException in ListTimer");
}

TEST_F(TimerTest, ActionIsNotEnteredAgainFromItsOwnModalLoop) {
    int depth = 0;
    int maxDepth = 0;
    // depth counts the actions on the stack. An entry from inside the nested loop would raise it
    // to 2, and maxDepth would keep that after the stack unwinds.
    timer.setAction([&] {
        maxDepth = std::max(maxDepth, ++depth);
        ++fired;
        if (fired == 1) // a modal dialog's event loop, in which timers keep firing
            Scheduler::instance().runUntil([] { return false; }, 30);
        --depth;
    });
    timer.setPeriod(1);
    timer.setMode(Timer::ModeMultiple);
    // A second firing must still follow the nested loop, so keeping the action out meanwhile may
    // not stop the timer for good.
    ASSERT_TRUE(Scheduler::instance().runUntil([&] { return fired >= 2; }, 5000));
    timer.setMode(Timer::ModeOff);
    EXPECT_EQ(maxDepth, 1);
}

} // namespace
