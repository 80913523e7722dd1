// Device notifications of the direct path: the layer's callback hands each one to the event
// loop, which records it and arms the timer; the timer answers the last one recorded.
#include "app/MainWindow.h"
#include "device/DeviceSearch.h"
#include "device/Module1.h"
#include "framework/Timer.h"
#include "mobiledevice/BufferWindow.h"
#include "mobiledevice/EntryPointCall.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace MobileDevice {

namespace {

constexpr int kCallbackPeriodMs = 250;

// The layer the one subscription of this run went to.
MobileDeviceLayer* subscribedTo = nullptr;
// Notifications recorded so far: a run of the timer's handler that sees this change while
// it answers one knows that another one waits.
quint64 recorded = 0;
int runs = 0;      // answers given by the timer
int registers = 0; // calls of Register_Callback

void record(const Notification& n) {
    // While iPhone support is off no device is answered, except that a phone still known
    // from before, once it goes away, is forgotten: it would stay listed otherwise.
    const bool phoneKnown = connected || databaseReady;
    if (!Module1::EnableiPhoneSupport && !(n.message == 2 && phoneKnown)) return;
    am_device = n.device;
    am_callback_state = n.message;
    ++recorded;
    if (callbackTimer) callbackTimer->setMode(Timer::ModeSingle);
}

void timerAction() {
    const quint64 answering = recorded;
    callbackTimer->setMode(Timer::ModeOff);
    ++runs;
    Callback_Trigger();
    // A notification that came while this one was answered (the pairing window and the
    // file transfers let the event loop run) is answered now, so that a device unplugged
    // meanwhile is never left listed.
    if (recorded != answering) callbackTimer->setMode(Timer::ModeSingle);
}

} // namespace

bool Register_Callback() {
    ++registers;
    if (!callbackTimer) {
        callbackTimer = new Timer(nullptr, QStringLiteral("MDCallbackTimer"));
        callbackTimer->setPeriod(kCallbackPeriodMs);
        callbackTimer->setAction(timerAction);
    }
    callbackTimer->setMode(Timer::ModeOff);
    am_device.clear();
    // One subscription per run: a second one would bring every event twice.
    MobileDeviceLayer& md = layer();
    if (subscribedTo == &md) return true;
    const int rc = callEntryPoint("AMDeviceNotificationSubscribe", [&] {
        return md.AMDeviceNotificationSubscribe(&mobiledevice_notification_callback);
    });
    if (rc != 0) return false;
    subscribedTo = &md;
    return true;
}

void mobiledevice_notification_callback(const Notification& notification) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    // The layer may call from a thread of its own: nothing is touched here but the queue.
    QMetaObject::invokeMethod(
        app, [notification] { record(notification); }, Qt::QueuedConnection);
}

void Callback_Trigger() {
    const QString CR = QStringLiteral("\r");
    if (am_callback_state == 1) {
        connected = connect();
    } else if (am_callback_state == 2) {
        appendLog(QStringLiteral("iPhone Disconnected.") + CR);
        connected = false;
        databaseReady = false;
        MainWindow::instance().EraseInterface();
    }
    if (connected) {
        appendLog(QStringLiteral("Established.") + CR);
        if (Open_AFC()) getDatabase();
    }
    if (databaseReady) Module1::FindiPod();
}

} // namespace MobileDevice

namespace MobileDevice::Testing {

void reset() {
    delete callbackTimer;
    callbackTimer = nullptr;
    subscribedTo = nullptr;
    recorded = 0;
    runs = 0;
    registers = 0;
    resetToStartValues();
    delete BufferWindow::existing();
}

} // namespace MobileDevice::Testing

int MobileDevice::Testing::timerRuns() {
    return runs;
}

int MobileDevice::Testing::registerCalls() {
    return registers;
}
