#pragma once
#include <QObject>
#include <QString>
#include <QTimer>

#include <boost/context/fiber.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace yield_detail {
void slowPath();
} // namespace yield_detail

// Cooperative threads.
//
// Every Thread runs its body on its own stackful fiber, on the GUI thread. The scheduler
// resumes the ready fibers one after another from the Qt event loop; exactly one piece of
// program code runs at any moment, so shared state needs no locks. A fiber gives way only
// at yieldPoint(), Sleep(), Suspend() and while it waits for a dialog — nowhere else.
//
// Ownership: a thread object serves one job. Create it with std::make_shared (or
// Thread::start<T>(...), which also runs it). Run() keeps the object alive until its body
// returns, so the caller may drop its pointer right away; Run() on an object that is not
// owned by a std::shared_ptr throws std::logic_error.
//
// Subclasses put the job in run(). A NilObjectException or OutOfBoundsException that the
// body does not catch itself, or any other exception, ends the thread and is reported
// through HandlerGuard::reportUnhandled; it never takes the program down.
//
// Never run a nested event loop (QDialog::exec, processEvents) on a fiber; Dialogs hands
// such requests to the main context.
//
// In tests: Scheduler::instance().runUntilIdle() pumps the event loop until every thread
// has ended; Clock::setVirtual(true) makes sleeps cost no real time; a slice of 0
// (Scheduler::setSliceMicroseconds) makes yield points switch nearly every time.
class Thread : public std::enable_shared_from_this<Thread> {
public:
    // As the framework orders them. Running covers both "on the CPU" and "ready to run".
    enum class State { Running, Waiting, Suspended, Sleeping, NotRunning };

    Thread();
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the body on a fresh fiber and returns at once; the body begins at the next
    // scheduler pass (or the next main-context yield point). Ignored while it still runs;
    // a thread whose body has ended may be run again.
    void Run();
    // Puts this thread to sleep for ms milliseconds of Clock time. Called by the thread on
    // itself it parks the fiber and returns when the time has passed (never earlier).
    // Called on another thread that is ready to run, it delays that thread.
    void Sleep(int ms);
    // Stops this thread until Resume(). Called by the thread on itself it parks at once.
    void Suspend();
    // Makes a suspended or sleeping thread ready again.
    void Resume();
    // Ends the thread: its stack unwinds (destructors run) from the point where it is
    // parked, the next time the scheduler comes to it. Called by the thread on itself it
    // unwinds at once. A thread waiting for a dialog ends once the dialog is answered.
    void Kill();

    State state() const { return state_; }
    bool isRunning() const { return state_ != State::NotRunning; }
    // The place named when an unhandled failure ends the thread ("Thread" when empty).
    QString name() const { return name_; }
    void setName(const QString& n) { name_ = n; }

    // The thread whose fiber is running now; nullptr on the main context.
    static Thread* current() { return current_; }

    // Framework plumbing for services that hand work to the main context (Dialogs):
    // park() makes the current thread wait (State::Waiting) until someone calls wake()
    // on it. Fiber only.
    static void park();
    void wake();

    template <class T, class... Args> static std::shared_ptr<T> start(Args&&... args) {
        auto t = std::make_shared<T>(std::forward<Args>(args)...);
        t->Run();
        return t;
    }

protected:
    virtual void Event_Run() = 0;

private:
    friend class Scheduler;
    friend void yield_detail::slowPath();
    void switchToMain(); // on this thread's fiber: park and return when resumed
    void afterResume();  // unwinds when killed
    void enter();        // the fiber's body

    boost::context::fiber fiber_;  // this thread's context while it is parked
    boost::context::fiber caller_; // the main context while this thread runs
    State state_ = State::NotRunning;
    double wakeAt_ = 0; // Clock::microseconds() value that ends a sleep
    bool killed_ = false;
    bool started_ = false; // the fiber has been entered
    // The C++ runtime's per-thread exception bookkeeping (caught-exception stack and
    // uncaught count) belongs to each fiber: it is swapped at every switch so that a fiber
    // parked inside a catch block cannot disturb another one.
    void* ehCaught_ = nullptr;
    unsigned ehUncaught_ = 0;
    QString name_;
    static Thread* current_;
};

// Thrown on a killed thread's fiber to unwind it. Not an error: never swallow it.
struct ThreadKilled {};

// Gives way to the other cooperative threads when the current time slice (a few ms) is
// used up; otherwise it costs a few nanoseconds. Call it in every pass of a long loop, on a
// fiber or on the main context: on the main context it lets each ready thread run one
// slice, so threads go on during long main-thread loops.
namespace yield_detail {
extern int countdown;
void slowPath();
} // namespace yield_detail
inline void yieldPoint() {
    if (--yield_detail::countdown <= 0) yield_detail::slowPath();
}

// The one scheduler, on the GUI thread. Mostly internal; tests use runUntilIdle/runUntil.
class Scheduler : public QObject {
    Q_OBJECT
public:
    static Scheduler& instance();

    // Pumps the event loop until no thread is left (true) or timeoutMs of real time
    // passed (false). Main context only.
    bool runUntilIdle(int timeoutMs = 30000);
    // Pumps the event loop until done() is true (true) or timeoutMs passed (false).
    bool runUntil(const std::function<bool()>& done, int timeoutMs = 30000);

    int threadCount() const { return int(threads_.size()); }
    bool inPass() const { return inPass_; }

    // Runs fn on the main context. On the main context it runs at once; on a fiber the call
    // is posted to the event loop, the fiber waits (State::Waiting) and resumes when fn has
    // run; an exception thrown by fn is rethrown on the fiber.
    void callOnMain(const std::function<void()>& fn);

    // The length of a time slice; tests set 0 to switch at nearly every yield point. It holds
    // at once: a slice running (or the last one, whose end the main context's yield points
    // wait for) ends no later than the new length from now.
    void setSliceMicroseconds(double us);
    double sliceMicroseconds() const { return sliceMicros_; }

    // One pass: wakes the threads whose sleep is over and lets each ready thread run one
    // slice. Does nothing when called during a pass or on a fiber.
    void runPass();

private:
    friend class Thread;
    friend void yield_detail::slowPath();
    Scheduler();
    void add(std::shared_ptr<Thread> t);
    void kick();       // make sure a pass comes soon
    void reschedule(); // after a pass: arm the timer for the next one
    void resume(Thread* t);
    void startSlice();
    bool sliceUsedUp() const;

    std::vector<std::shared_ptr<Thread>> threads_;
    QTimer timer_;
    bool inPass_ = false;
    double sliceMicros_ = 5000;
    double sliceEnd_ = 0; // real microseconds
};
