#pragma once
// Steps of the direct path that the phone tests share, whichever layer serves the phone.
#include "mobiledevice/MobileDeviceState.h"
#include "mobiledevice/iPhonePairingWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QPushButton>
#include <QTimer>

namespace TestSupport {

// A connection to `udid` with its AFC service, as an answered arrival leaves it.
inline void connectDirectly(const QByteArray& udid) {
    MobileDevice::am_device = udid;
    ASSERT_TRUE(MobileDevice::connect());
    ASSERT_TRUE(MobileDevice::Open_AFC());
    MobileDevice::connected = true;
}

// Clicks the pairing window's OK as soon as it is shown modally, trying every 20 ms for
// `attempts` more times; counts the showings in `shown`.
inline void closePairingWindowWhenShown(QObject* context, int& shown, int attempts) {
    QTimer::singleShot(20, context, [context, &shown, attempts] {
        if (auto* w = qobject_cast<iPhonePairingWindow*>(QApplication::activeModalWidget())) {
            ++shown;
            w->PushButton1->click();
        } else if (attempts > 0) {
            closePairingWindowWhenShown(context, shown, attempts - 1);
        }
    });
}

} // namespace TestSupport
