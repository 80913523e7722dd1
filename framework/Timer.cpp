/*
 * Drives a QTimer from mode, period and enabled: restart() alone starts the countdown, and
 * timeouts arrive in trigger(), which runs the action and then emits fired().
 */
#include "framework/Timer.h"

#include "framework/HandlerGuard.h"

#include <algorithm>

Timer::Timer(QObject* parent, const QString& name) : QObject(parent) {
    setObjectName(name);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &Timer::trigger);
}

void Timer::setMode(int mode) {
    // Out-of-range values are clamped: 7 becomes 2, -3 becomes 0.
    mode_ = std::clamp(mode, int(ModeOff), int(ModeMultiple));
    restart();
}

void Timer::setPeriod(int ms) {
    period_ = std::max(ms, 0);
    if (timer_.isActive()) restart();
}

void Timer::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    restart();
}

void Timer::restart() {
    if (mode_ == ModeOff || !enabled_) {
        timer_.stop();
        return;
    }
    timer_.setSingleShot(mode_ == ModeSingle);
    timer_.start(period_);
}

void Timer::trigger() {
    if (inAction_) return;
    if (mode_ == ModeSingle) {
        // Mode goes off before the action runs, so an action that calls setMode(ModeSingle) arms
        // the next firing and is not overwritten afterwards.
        mode_ = ModeOff;
        timer_.stop();
    }
    inAction_ = true;
    shielded(objectName().isEmpty() ? QStringLiteral("Timer") : objectName(), [this] {
        if (action_) action_();
        emit fired();
    });
    inAction_ = false;
}
