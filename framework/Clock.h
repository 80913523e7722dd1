#pragma once
#include <QDateTime>
#include <cstdint>

// The program's time source. ticks() and microseconds() count from the machine's monotonic
// clock (since system start, as the Mac tick count did), so a stored 0 never looks recent.
//
// Tests can switch to a virtual clock: it starts at the real value and then moves only
// through advance() — or through the thread scheduler, which jumps it to the next wake-up
// time whenever every live thread is asleep, so long sleeps cost no real time. The time
// slices of cooperative threads always use real time.
class Clock {
public:
    static std::int32_t ticks(); // sixtieths of a second; wraps like an Int32
    static double microseconds();
    static QDateTime now(); // local wall-clock time, moved by virtual advances

    static void setVirtual(bool on);
    static bool isVirtual();
    static void advance(double milliseconds); // virtual clock only; ignored otherwise
    // Moves the virtual clock forward to the given microseconds() value (never back).
    static void advanceTo(double microseconds);

    // Real monotonic microseconds, whatever the mode.
    static double realMicroseconds();
};
