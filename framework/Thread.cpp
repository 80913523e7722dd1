/*
 * Runs cooperative threads as Boost fibers, resumed in turn by passes of the scheduler. Run()
 * builds the fiber and puts the thread into threads_; runPass(), started by the timer or by a
 * main-context yield point, switches into each thread whose state is Running. A fiber gives
 * control back through switchToMain(), and the state it sets before that decides when it runs
 * again: a sleeper waits for its time, a suspended or waiting thread for another call. Ended
 * threads are removed at the end of the pass, and reschedule() arms the timer for the next one.
 */
#include "framework/Thread.h"

#include "framework/Clock.h"
#include "framework/HandlerGuard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <algorithm>
#include <boost/context/protected_fixedsize_stack.hpp>
#include <cmath>
#include <cstring>
#include <cxxabi.h>
#include <stdexcept>

namespace ctx = boost::context;

namespace {
// Generous: Qt code that fibers call (list updates, layout) can nest deeply. The pages are
// only touched when used, and a guard page catches an overflow.
constexpr std::size_t kStackSize = 1024 * 1024;
// The clock is read only every kCheckEvery yield points.
constexpr int kCheckEvery = 8;

Scheduler* g_scheduler = nullptr;

// The layout of the runtime's __cxa_eh_globals on the Itanium ABI (x86-64, AArch64).
struct EhGlobals {
    void* caughtExceptions;
    unsigned int uncaughtExceptions;
};
EhGlobals* ehGlobals() {
    return reinterpret_cast<EhGlobals*>(abi::__cxa_get_globals());
}
} // namespace

Thread* Thread::current_ = nullptr;

namespace yield_detail {
int countdown = kCheckEvery;

// On a fiber the state stays Running across the switch, so the next pass takes the thread up
// again. On the main context a whole pass runs inside the call. Reading g_scheduler directly keeps
// a yield point from creating the scheduler when no thread was ever started.
void slowPath() {
    countdown = kCheckEvery;
    Scheduler* s = g_scheduler;
    if (!s) return;
    if (Thread* t = Thread::current_) {
        if (s->sliceUsedUp()) t->switchToMain();
        return;
    }
    if (s->inPass_ || s->threads_.empty()) return;
    if (s->sliceUsedUp()) s->runPass();
}
} // namespace yield_detail

// ---------------------------------------------------------------------------------------
// Thread

Thread::Thread() = default;
Thread::~Thread() = default;

void Thread::Run() {
    if (state_ != State::NotRunning) return;
    std::shared_ptr<Thread> self = weak_from_this().lock();
    if (!self) throw std::logic_error("Thread::Run: the thread must be owned by a std::shared_ptr");
    fiber_ = ctx::fiber(std::allocator_arg, ctx::protected_fixedsize_stack(kStackSize),
                        [this](ctx::fiber&& caller) {
                            caller_ = std::move(caller);
                            enter();
                            // The fiber's function must return the context to go on with: caller_,
                            // which switchToMain() renews at each switch, since a Boost fiber
                            // object is used up by resuming it.
                            return std::move(caller_);
                        });
    // A second run must not inherit the kill or the exception bookkeeping of the body before it.
    killed_ = false;
    started_ = false;
    ehCaught_ = nullptr;
    ehUncaught_ = 0;
    state_ = State::Running;
    Scheduler::instance().add(std::move(self));
}

void Thread::enter() {
    started_ = true;
    std::exception_ptr failure;
    try {
        // A thread killed before its first slice is still entered, but skips its body and ends in
        // the usual way.
        if (!killed_) Event_Run();
    } catch (const ThreadKilled&) {
    } catch (const ctx::detail::forced_unwind&) {
        // Boost throws this to unwind a parked fiber that is being destroyed; it has to reach
        // Boost's own entry code, so the catch-all below must not take it.
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    // Reported outside the catch block: the report may wait for a message box.
    if (failure) {
        try {
            HandlerGuard::reportUnhandled(name_.isEmpty() ? QStringLiteral("Thread") : name_,
                                          failure);
        } catch (const ctx::detail::forced_unwind&) {
            throw;
        } catch (...) {
        }
    }
    // Set only after the report, which may park this fiber: until then the thread counts as live
    // and Run() ignores it.
    state_ = State::NotRunning;
}

void Thread::switchToMain() {
    caller_ = std::move(caller_).resume();
    afterResume();
}

// The uncaught count is this fiber's own, put in place by Scheduler::resume(), so an exception
// under way on another context does not hold back the kill.
void Thread::afterResume() {
    // Throw once; while the kill unwinds (a destructor that yields) it must not throw again.
    if (killed_ && std::uncaught_exceptions() == 0) throw ThreadKilled{};
}

void Thread::Sleep(int ms) {
    // Clock counts in microseconds: Sleep(5) adds 5000. A negative ms counts as 0, which still
    // gives way until a later pass.
    const double wake = Clock::microseconds() + std::max(ms, 0) * 1000.0;
    if (current_ == this) {
        wakeAt_ = wake;
        state_ = State::Sleeping;
        switchToMain();
        state_ = State::Running;
    } else if (state_ == State::Running) {
        // No switch here, as another context is running. runPass() looks at the state when the
        // thread's turn comes, so this holds even within the current pass.
        wakeAt_ = wake;
        state_ = State::Sleeping;
    }
}

void Thread::Suspend() {
    if (current_ == this) {
        state_ = State::Suspended;
        switchToMain();
        state_ = State::Running;
    } else if (state_ == State::Running || state_ == State::Sleeping) {
        state_ = State::Suspended;
    }
}

void Thread::Resume() {
    if (state_ == State::Suspended || state_ == State::Sleeping) {
        state_ = State::Running;
        Scheduler::instance().kick();
    }
}

void Thread::Kill() {
    if (state_ == State::NotRunning) return;
    if (current_ == this) throw ThreadKilled{};
    killed_ = true;
    // A waiting thread is not made ready, since the work it waits for is still under way. wake()
    // does that later, and afterResume() then throws.
    if (state_ != State::Waiting) {
        state_ = State::Running;
        Scheduler::instance().kick();
    }
}

void Thread::park() {
    Thread* t = current_;
    if (!t) throw std::logic_error("Thread::park called on the main context");
    t->state_ = State::Waiting;
    t->switchToMain();
    t->state_ = State::Running;
}

void Thread::wake() {
    if (state_ != State::Waiting) return;
    state_ = State::Running;
    Scheduler::instance().kick();
}

// ---------------------------------------------------------------------------------------
// Scheduler

Scheduler& Scheduler::instance() {
    // Never destroyed: threads still parked when the program ends are simply dropped
    // instead of being unwound after the application object is gone.
    if (!g_scheduler) g_scheduler = new Scheduler;
    return *g_scheduler;
}

Scheduler::Scheduler() {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &Scheduler::runPass);
}

void Scheduler::add(std::shared_ptr<Thread> t) {
    // A thread that ended earlier in this pass and is run again is still in the list; a second
    // entry would give it two slices per pass.
    if (std::find(threads_.begin(), threads_.end(), t) == threads_.end())
        threads_.push_back(std::move(t));
    kick();
}

void Scheduler::kick() {
    // During a pass no timer is needed: reschedule() looks at all states when the pass ends.
    if (!inPass_) timer_.start(0);
}

void Scheduler::setSliceMicroseconds(double us) {
    sliceMicros_ = us;
    sliceEnd_ = std::min(sliceEnd_, Clock::realMicroseconds() + us);
}

void Scheduler::startSlice() {
    yield_detail::countdown = kCheckEvery;
    sliceEnd_ = Clock::realMicroseconds() + sliceMicros_;
}

bool Scheduler::sliceUsedUp() const {
    return Clock::realMicroseconds() >= sliceEnd_;
}

void Scheduler::resume(Thread* t) {
    EhGlobals* eh = ehGlobals();
    const EhGlobals mainEh = *eh;
    eh->caughtExceptions = t->ehCaught_;
    eh->uncaughtExceptions = t->ehUncaught_;
    Thread::current_ = t;
    startSlice();
    // Returns when the fiber switches out. The result is its new parked context, or an empty fiber
    // once the body has ended.
    t->fiber_ = std::move(t->fiber_).resume();
    Thread::current_ = nullptr;
    // The fiber's values must be saved before the main context's are put back over them.
    t->ehCaught_ = eh->caughtExceptions;
    t->ehUncaught_ = eh->uncaughtExceptions;
    *eh = mainEh;
    if (!t->fiber_) t->state_ = Thread::State::NotRunning;
}

void Scheduler::runPass() {
    if (inPass_ || Thread::current()) return;
    inPass_ = true;
    const double now = Clock::microseconds();
    bool anyReady = false;
    double nextWake = INFINITY;
    for (auto& t : threads_) {
        if (t->state_ == Thread::State::Sleeping && t->wakeAt_ <= now)
            t->state_ = Thread::State::Running;
        if (t->state_ == Thread::State::Running) anyReady = true;
        if (t->state_ == Thread::State::Sleeping) nextWake = std::min(nextWake, t->wakeAt_);
    }
    // On the virtual clock nobody waits for a sleep: when every live thread sleeps, time
    // jumps to the first wake-up.
    if (!anyReady && Clock::isVirtual() && nextWake != INFINITY) {
        Clock::advanceTo(nextWake);
        for (auto& t : threads_)
            if (t->state_ == Thread::State::Sleeping && t->wakeAt_ <= nextWake)
                t->state_ = Thread::State::Running;
    }
    // Threads started during the pass wait for the next one.
    const std::vector<std::shared_ptr<Thread>> snapshot = threads_;
    // Run() inside a slice may reallocate threads_, so the loop goes over a copy. The state is
    // tested at each turn because an earlier thread may have suspended or resumed a later one.
    for (const auto& t : snapshot)
        if (t->state_ == Thread::State::Running) resume(t.get());
    // The snapshot still holds each ended thread, so no Thread destructor runs in the middle of
    // the erase.
    std::erase_if(threads_, [](const std::shared_ptr<Thread>& t) {
        return t->state_ == Thread::State::NotRunning;
    });
    inPass_ = false;
    reschedule();
    startSlice(); // the main context's turn
}

void Scheduler::reschedule() {
    bool anyReady = false;
    double nextWake = INFINITY;
    for (auto& t : threads_) {
        if (t->state_ == Thread::State::Running) anyReady = true;
        if (t->state_ == Thread::State::Sleeping) nextWake = std::min(nextWake, t->wakeAt_);
    }
    if (anyReady || (nextWake != INFINITY && Clock::isVirtual())) {
        timer_.start(0);
    } else if (nextWake != INFINITY) {
        // Rounded up so that the timer does not fire before the sleep is over: 2300 microseconds
        // left give 3 ms. A wake time already past gives 0, and a sleep beyond the cap is armed
        // again by the pass that fires there.
        const double ms = std::ceil((nextWake - Clock::microseconds()) / 1000.0);
        timer_.start(int(std::clamp(ms, 0.0, 1e9)));
    } else {
        // What is left, if anything, is suspended or waiting; Resume(), wake(), Kill() or a new
        // Run() arms the timer again.
        timer_.stop();
    }
}

void Scheduler::callOnMain(const std::function<void()>& fn) {
    Thread* t = Thread::current();
    if (!t) {
        fn();
        return;
    }
    struct Call {
        std::function<void()> fn;
        std::exception_ptr error;
        bool done = false;
    };
    // Shared by the fiber and the posted call, so it outlives whichever finishes first. The weak
    // pointer lets the posted call run without keeping the thread alive.
    auto call = std::make_shared<Call>();
    call->fn = fn;
    std::weak_ptr<Thread> waiter = t->weak_from_this();
    QMetaObject::invokeMethod(
        this,
        [call, waiter] {
            try {
                call->fn();
            } catch (...) {
                call->error = std::current_exception();
            }
            // Set before the wake, because the fiber tests it when it resumes and would park again
            // if it were still false.
            call->done = true;
            if (auto w = waiter.lock()) w->wake();
        },
        Qt::QueuedConnection);
    while (!call->done)
        Thread::park();
    if (call->error) std::rethrow_exception(call->error);
}

bool Scheduler::runUntil(const std::function<bool()>& done, int timeoutMs) {
    if (Thread::current())
        throw std::logic_error("Scheduler::runUntil called on a fiber (nested event loop)");
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer wakeUp; // keeps WaitForMoreEvents from sleeping past the deadline
    wakeUp.start(5);
    // The condition is tested before the deadline, so one that already holds gives true even with
    // a timeout of 0.
    while (!done()) {
        if (elapsed.elapsed() >= timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

bool Scheduler::runUntilIdle(int timeoutMs) {
    // Suspended and waiting threads count too: one that nobody resumes makes this run into the
    // timeout.
    return runUntil([this] { return threads_.empty(); }, timeoutMs);
}
