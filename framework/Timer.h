#pragma once
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

// The framework's timer, over QTimer, on the main context.
//
// Mode: 0 off, 1 single (fires once, then Mode is 0 again), 2 multiple (fires every
// Period). Setting Mode to 1 or 2 (re)starts the countdown, also when it already had that
// mode; setting it to 0 stops it. Changing Period restarts a running timer. While Enabled
// is false the timer keeps its Mode but does not fire.
//
// Members are written setMode()/mode(), setPeriod()/period(), setEnabled()/enabled(),
// setAction(). The Action runs on the main context; an Action still running (it showed a
// modal dialog, whose event loop runs timers) is not entered again. Anything the Action
// lets escape is reported through HandlerGuard::reportUnhandled.
class Timer : public QObject {
    Q_OBJECT
public:
    enum { ModeOff = 0, ModeSingle = 1, ModeMultiple = 2 };

    explicit Timer(QObject* parent = nullptr, const QString& name = {});

    int mode() const { return mode_; }
    void setMode(int mode);
    int period() const { return period_; }
    void setPeriod(int ms);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    void setAction(std::function<void()> action) { action_ = std::move(action); }

    // Runs one firing now, as the countdown would (a single-shot timer goes off).
    void trigger();

signals:
    void fired();

private:
    void restart();
    QTimer timer_;
    std::function<void()> action_;
    int mode_ = ModeOff;
    int period_ = 1000;
    bool enabled_ = true;
    bool inAction_ = false;
};
