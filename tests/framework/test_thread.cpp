/*
 * Exercises the cooperative threads: bodies take turns on one system thread, switching where they
 * yield, sleep, suspend or call into the main context. A test starts threads through startThread,
 * which only makes them ready, and then drives the Scheduler until they end or a condition holds.
 * Results come back through captured locals, which need no locks but must outlive the threads that
 * write them. Scheduler slice and Clock mode are global, so the fixture sets and restores them
 * around each test.
 */
#include "framework/Clock.h"
#include "framework/Exceptions.h"
#include "framework/Thread.h"

#include "support/FakeDialogs.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// A thread whose body is a lambda, so each test states its job inline.
class LambdaThread : public Thread {
public:
    // The body gets the thread itself as its argument, because it has to call Sleep or Suspend on
    // its own thread.
    explicit LambdaThread(std::function<void(LambdaThread&)> body) : body_(std::move(body)) {}

protected:
    void Event_Run() override { body_(*this); }

private:
    std::function<void(LambdaThread&)> body_;
};

// Makes the thread with a shared owner, which Run demands, and names it before it starts so that a
// failure report can carry the name. Callers may drop the returned pointer: a started thread stays
// alive until its body ends.
std::shared_ptr<LambdaThread> startThread(std::function<void(LambdaThread&)> body,
                                          const QString& name = {}) {
    auto t = std::make_shared<LambdaThread>(std::move(body));
    t->setName(name);
    t->Run();
    return t;
}

// Gives each test a zero time slice, so that yield points hand over as often as they can. The fake
// dialogs are a member and so outlive TearDown, which means failures reported while it drains
// leftover threads still land in them.
class ThreadTest : public ::testing::Test {
protected:
    void SetUp() override { Scheduler::instance().setSliceMicroseconds(0); }
    void TearDown() override {
        // Drains before the slice and clock go back, so leftover threads finish under the settings
        // they started with. The bound is in milliseconds.
        EXPECT_TRUE(Scheduler::instance().runUntilIdle(10000)) << "threads left running";
        Scheduler::instance().setSliceMicroseconds(5000);
        Clock::setVirtual(false);
    }
    ScopedFakeDialogs dialogs;
};

TEST_F(ThreadTest, LoopingThreadsInterleaveAndNeverRunAtOnce) {
    std::vector<int> trace;
    Thread* running = nullptr; // set by whoever is inside its loop body
    bool overlap = false;
    // Both loops run on the program's own system thread, so they can never run in parallel.
    const std::thread::id mainThread = std::this_thread::get_id();
    auto body = [&](int id) {
        return [&, id](LambdaThread& self) {
            for (int i = 0; i < 300; ++i) {
                // No yield point lies between setting and clearing running, so a value found here
                // would mean that the other loop was interrupted halfway through its step.
                if (running) overlap = true;
                running = &self;
                EXPECT_EQ(Thread::current(), &self);
                EXPECT_EQ(std::this_thread::get_id(), mainThread);
                trace.push_back(id);
                running = nullptr;
                yieldPoint();
            }
        };
    };
    auto a = startThread(body(1));
    auto b = startThread(body(2));
    EXPECT_EQ(Thread::current(), nullptr);
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(10000));
    EXPECT_FALSE(overlap);
    ASSERT_EQ(trace.size(), 600u);
    // Counts the neighbours that differ. One loop after the other would give 1 switch and strict
    // alternation 599, so more than 20 proves turns without demanding an exact pattern.
    int switches = 0;
    for (size_t i = 1; i < trace.size(); ++i)
        switches += trace[i] != trace[i - 1];
    EXPECT_GT(switches, 20) << "the two loops did not take turns";
    EXPECT_FALSE(a->isRunning());
    EXPECT_EQ(b->state(), Thread::State::NotRunning);
}

TEST_F(ThreadTest, MainContextYieldPointRunsThreadsWithoutTheEventLoop) {
    int steps = 0;
    auto t = startThread([&](LambdaThread&) {
        for (int i = 0; i < 50; ++i) {
            ++steps;
            yieldPoint();
        }
    });
    // A long main-thread loop: no event is processed, yet the thread gets its turns.
    for (int i = 0; i < 1000000 && t->isRunning(); ++i)
        yieldPoint();
    // The loop above is capped at a million rounds, so a thread that gets no turns fails these
    // checks instead of hanging the test.
    EXPECT_EQ(steps, 50);
    EXPECT_FALSE(t->isRunning());
}

// A shorter slice holds at once, also when the last thread ran a long slice just before: the
// main context's yield points do not wait for that slice's end.
TEST_F(ThreadTest, AShorterSliceHoldsAtOnce) {
    // 600e6 microseconds are ten minutes, far longer than the polling loop below could last if it
    // had to wait for that slice to end.
    Scheduler::instance().setSliceMicroseconds(600e6);
    startThread([](LambdaThread&) {});
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(10000));
    Scheduler::instance().setSliceMicroseconds(0);
    auto steps = std::make_shared<int>(0); // the thread may outlive this body when it fails
    auto t = startThread([steps](LambdaThread&) { ++*steps; });
    for (int i = 0; i < 1000000 && t->isRunning(); ++i)
        yieldPoint();
    EXPECT_EQ(*steps, 1);
    EXPECT_FALSE(t->isRunning());
}

TEST_F(ThreadTest, PassRequestedFromAThreadDoesNotResumeOthers) {
    bool otherRanDuringCall = false;
    int otherSteps = 0;
    auto other = startThread([&](LambdaThread&) {
        for (int i = 0; i < 100; ++i) {
            ++otherSteps;
            yieldPoint();
        }
    });
    auto caller = startThread([&](LambdaThread&) {
        // The body does not yield between the two reads of otherSteps, so a difference could only
        // come from runPass resuming the other thread.
        const int before = otherSteps;
        Scheduler::instance().runPass(); // on a fiber: must be a no-op
        otherRanDuringCall = otherSteps != before;
    });
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(10000));
    EXPECT_FALSE(otherRanDuringCall);
    EXPECT_EQ(otherSteps, 100);
}

TEST_F(ThreadTest, SleepsOnTheVirtualClockCostNoRealTime) {
    Clock::setVirtual(true);
    const double start = Clock::microseconds();
    int sleeps = 0;
    bool registered = false; // never set: the wait runs into its time-out
    auto t = startThread([&](LambdaThread& self) {
        while (!registered) {
            self.Sleep(250);
            // Leaves on the 41st sleep, when the count first exceeds 40: 41 times 250 ms is 10.25
            // s, or 10,250,000 microseconds on the virtual clock.
            if (++sleeps > 40) break;
            yieldPoint();
        }
    });
    // 10.25 s of sleeping must finish well inside this real-time bound.
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(5000));
    EXPECT_EQ(sleeps, 41);
    EXPECT_GE(Clock::microseconds() - start, 41 * 250 * 1000.0);
}

TEST_F(ThreadTest, SleepNeverWakesEarly) {
    Clock::setVirtual(true);
    for (int ms : {0, 1, 7, 250, 3000}) {
        // Starts below zero so that a body that never got past its sleep fails even in the 0 ms
        // case.
        double slept = -1;
        startThread([&, ms](LambdaThread& self) {
            const double before = Clock::microseconds();
            self.Sleep(ms);
            slept = Clock::microseconds() - before;
        });
        ASSERT_TRUE(Scheduler::instance().runUntilIdle(5000));
        EXPECT_GE(slept, ms * 1000.0) << ms;
    }
}

TEST_F(ThreadTest, ShortRealSleepReturns) {
    bool done = false;
    startThread([&](LambdaThread& self) {
        self.Sleep(1);
        self.Sleep(2);
        done = true;
    });
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(5000));
    EXPECT_TRUE(done);
}

TEST_F(ThreadTest, ThreadLivesUntilItsBodyEndsAfterTheCallerDropsIt) {
    std::weak_ptr<LambdaThread> weak;
    bool ran = false;
    {
        auto t = startThread([&](LambdaThread& self) {
            self.Sleep(1);
            ran = true;
        });
        weak = t;
    }
    // The block dropped the test's only owning pointer, so a live thread here is held by its own
    // run. Once the body has ended, that hold must be gone too, or finished threads would pile up.
    EXPECT_FALSE(weak.expired());
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(5000));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(weak.expired());
}

TEST_F(ThreadTest, RunNeedsASharedOwnerAndIgnoresASecondStart) {
    // A thread on the stack has no shared owner that could keep it alive during its run, so Run
    // must refuse it by throwing.
    LambdaThread onStack([](LambdaThread&) {});
    EXPECT_THROW(onStack.Run(), std::logic_error);

    int runs = 0;
    auto t = std::make_shared<LambdaThread>([&](LambdaThread&) { ++runs; });
    t->Run();
    t->Run(); // still running: ignored
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(5000));
    EXPECT_EQ(runs, 1);
    t->Run(); // ended: a new run
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(5000));
    EXPECT_EQ(runs, 2);
}

TEST_F(ThreadTest, EscapingFailuresAreReportedAndTheProgramGoesOn) {
    struct Case {
        std::function<void()> fail;
        const char* message;
    } cases[] = {
        {[] { throw NilObjectException(); }, "Unhandled NilObjectException in Search Thread"},
        {[] { throw OutOfBoundsException(); }, "Unhandled OutOfBoundsException in Search Thread"},
        {[] { throw std::runtime_error("disk gone"); },
         "Unhandled exception in Search Thread: disk gone"},
        {[] { throw 42; }, "Unhandled exception in Search Thread"},
    };
    for (const auto& c : cases) {
        dialogs.clear();
        bool after = false;
        auto t = startThread(
            [&](LambdaThread&) {
                // Passing a yield point first makes the failure escape from a body that has
                // already been through the scheduler, not only from a fresh one.
                yieldPoint();
                c.fail();
                after = true;
            },
            "Search Thread");
        ASSERT_TRUE(Scheduler::instance().runUntilIdle(5000));
        EXPECT_FALSE(after);
        EXPECT_FALSE(t->isRunning());
        // Compares the whole list, so a failure reported twice is caught as well as a missing one.
        EXPECT_EQ(dialogs.messages(), QStringList{c.message});
    }
}

// Its destructor runs only if the stack holding it is unwound, which tells a proper kill from a
// fiber that is simply abandoned.
struct SetOnDestruction {
    bool* flag;
    ~SetOnDestruction() { *flag = true; }
};

TEST_F(ThreadTest, KillUnwindsAParkedThread) {
    Clock::setVirtual(true);
    // Three ways to be parked: ready to run again, asleep for 1000 s, and suspended with nobody to
    // resume it. Kill has to end all of them, and passedPark shows that none returned normally
    // from its wait.
    for (auto park : std::vector<std::function<void(LambdaThread&)>>{
             [](LambdaThread&) {
                 for (;;)
                     yieldPoint();
             },
             [](LambdaThread& self) { self.Sleep(1000000); },
             [](LambdaThread& self) { self.Suspend(); }}) {
        bool unwound = false;
        bool passedPark = false;
        auto t = startThread([&](LambdaThread& self) {
            SetOnDestruction guard{&unwound};
            park(self);
            passedPark = true;
        });
        Scheduler::instance().runPass(); // the first turn takes it to its parking place
        EXPECT_TRUE(t->isRunning());
        t->Kill();
        ASSERT_TRUE(Scheduler::instance().runUntilIdle(5000));
        EXPECT_TRUE(unwound);
        EXPECT_FALSE(passedPark);
        EXPECT_FALSE(t->isRunning());
        EXPECT_TRUE(dialogs.requests().empty()) << "a kill is not a failure";
    }
}

TEST_F(ThreadTest, KillBeforeTheFirstPassSkipsTheBody) {
    bool ran = false;
    auto t = startThread([&](LambdaThread&) { ran = true; });
    // Run has not entered the body yet, so there is no stack to unwind; the thread must still end,
    // or runUntilIdle would time out.
    t->Kill();
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(5000));
    EXPECT_FALSE(ran);
}

TEST_F(ThreadTest, SuspendedThreadWaitsForResume) {
    int stage = 0;
    auto t = startThread([&](LambdaThread& self) {
        stage = 1;
        self.Suspend();
        stage = 2;
    });
    ASSERT_TRUE(Scheduler::instance().runUntil([&] { return stage == 1; }, 5000));
    // One more pass gives a wrongly resumed thread the chance to reach stage 2 before the checks.
    Scheduler::instance().runPass();
    EXPECT_EQ(t->state(), Thread::State::Suspended);
    EXPECT_EQ(stage, 1);
    t->Resume();
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(5000));
    EXPECT_EQ(stage, 2);
}

// Each fiber keeps its own "exception being handled": a thread parked inside a catch block
// must get its own exception back from a bare rethrow, whatever the others did meanwhile.
TEST_F(ThreadTest, ParkingInsideACatchBlockKeepsEachThreadsException) {
    Clock::setVirtual(true);
    std::vector<std::string> got(3);
    std::vector<std::shared_ptr<LambdaThread>> threads;
    for (int i = 0; i < 3; ++i) {
        threads.push_back(startThread([&, i](LambdaThread& self) {
            try {
                try {
                    throw std::runtime_error("thread " + std::to_string(i));
                } catch (const std::exception&) {
                    // Sleeps of 10, 20 and 30 ms keep all three catch blocks open together. If the
                    // fibers shared one record of caught exceptions, thread 0 could rethrow the
                    // latest one, "thread 2", instead of its own.
                    self.Sleep(10 * (i + 1)); // wake in the order they parked
                    yieldPoint();
                    throw;
                }
            } catch (const std::exception& e) {
                got[size_t(i)] = e.what();
            }
        }));
    }
    // The main context handles an exception of its own while the threads are parked.
    try {
        throw std::logic_error("main");
    } catch (const std::exception&) {
        ASSERT_TRUE(Scheduler::instance().runUntilIdle(5000));
        // The exception is already caught here, so the count is 0 unless the fibers' throws leaked
        // into the main context's state.
        EXPECT_EQ(std::uncaught_exceptions(), 0);
    }
    EXPECT_EQ(got, (std::vector<std::string>{"thread 0", "thread 1", "thread 2"}));
}

TEST_F(ThreadTest, CallOnMainRunsOnTheMainContextAndCarriesExceptionsBack) {
    // A dummy that is never dereferenced: current() is null on the main context, so starting from
    // null would hide a call that never ran.
    Thread* ranOn = reinterpret_cast<Thread*>(1);
    bool caught = false;
    Thread::State stateWhileCalled = Thread::State::Running;
    // Declared before the start because the body reads t through a reference. The body first runs
    // inside runUntilIdle, when t has been assigned.
    std::shared_ptr<LambdaThread> t;
    t = startThread([&](LambdaThread&) {
        Scheduler::instance().callOnMain([&] {
            ranOn = Thread::current();
            stateWhileCalled = t->state();
        });
        try {
            Scheduler::instance().callOnMain([] { throw OutOfBoundsException(); });
        } catch (const OutOfBoundsException&) {
            caught = true;
        }
    });
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(5000));
    EXPECT_EQ(ranOn, nullptr);
    EXPECT_EQ(stateWhileCalled, Thread::State::Waiting);
    EXPECT_TRUE(caught);
}

TEST_F(ThreadTest, ThreadStartedByAThreadRuns) {
    std::vector<int> order;
    startThread([&](LambdaThread&) {
        order.push_back(1);
        // Starting only makes the inner thread ready, so 3 is pushed before 2. It may outlive the
        // outer body, yet its capture refers to the test's own vector, which lasts until both are
        // done.
        startThread([&](LambdaThread&) { order.push_back(2); });
        order.push_back(3);
    });
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(5000));
    EXPECT_EQ(order, (std::vector<int>{1, 3, 2}));
}

} // namespace
