/*
 * Time is read from the steady clock or, in virtual mode, from a stored count that advanceTo()
 * moves forward. Each such step adds the same amount to an offset that now() lays over the
 * system's wall clock, so both kinds of time jump together. The state is shared by the whole
 * process.
 */
#include "framework/Clock.h"

#include <atomic>
#include <chrono>

namespace {
std::atomic<bool> g_virtual{false};
std::atomic<double> g_virtualMicros{0};
// How far the virtual clock is ahead of the real one, for the wall clock.
std::atomic<double> g_virtualOffsetMicros{0};
} // namespace

double Clock::realMicroseconds() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return double(std::chrono::duration_cast<std::chrono::microseconds>(since).count());
}

double Clock::microseconds() {
    return g_virtual.load(std::memory_order_relaxed) ? g_virtualMicros.load() : realMicroseconds();
}

std::int32_t Clock::ticks() {
    // Two seconds, 2,000,000 microseconds, give 120 ticks. Going through 64 bits and then the low
    // 32 makes a count of 2147483648 wrap to -2147483648; converting the double straight to 32
    // bits would be undefined there.
    const auto t = static_cast<std::int64_t>(microseconds() * 60.0 / 1e6);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(t));
}

QDateTime Clock::now() {
    const auto now = QDateTime::currentDateTime();
    if (!g_virtual.load()) return now;
    return now.addMSecs(static_cast<qint64>(g_virtualOffsetMicros.load() / 1000.0));
}

void Clock::setVirtual(bool on) {
    if (on == g_virtual.load()) return;
    // Both values are set before the flag goes up, so a reader that sees virtual mode finds a
    // valid start.
    if (on) {
        g_virtualMicros = realMicroseconds();
        g_virtualOffsetMicros = 0;
    }
    g_virtual = on;
}

bool Clock::isVirtual() {
    return g_virtual.load();
}

void Clock::advance(double milliseconds) {
    if (!g_virtual.load() || milliseconds <= 0) return;
    advanceTo(g_virtualMicros.load() + milliseconds * 1000.0);
}

void Clock::advanceTo(double micros) {
    if (!g_virtual.load()) return;
    const double cur = g_virtualMicros.load();
    if (micros <= cur) return;
    g_virtualMicros = micros;
    g_virtualOffsetMicros = g_virtualOffsetMicros.load() + (micros - cur);
}
