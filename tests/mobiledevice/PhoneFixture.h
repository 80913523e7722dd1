#pragma once
// The direct path's world: the device road's main window and fakes, plus a folder served as
// the phone by the fake entry points, and the device log read back as written.
#include "device/WorkingCopies.h"
#include "device/test_road_fixture.h"
#include "mobiledevice/BufferWindow.h"
#include "mobiledevice/MobileDeviceState.h"
#include "mobiledevice/iPhonePairingWindow.h"
#include "support/DirectPhone.h"
#include "support/FakeMobileDevice.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace phone {

class PhoneTest : public road::RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        ASSERT_TRUE(phoneDir.isValid());
        ASSERT_TRUE(QDir(phoneDir.path()).mkpath("iTunes_Control/iTunes"));
        Module1::EnableiPhoneSupport = true;
        MobileDevice::displayiPhoneBuffer = true;
    }
    void TearDown() override {
        if (iPhonePairingWindow::exists()) delete &iPhonePairingWindow::instance();
        RoadTest::TearDown();
    }

    // A file of the phone, at a device path such as "/iTunes_Control/iTunes/iTunesDB".
    void putOnPhone(const QString& devicePath, const QByteArray& bytes) {
        const QString local = phoneDir.path() + devicePath;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(local).absolutePath()));
        ASSERT_TRUE(road::writeFile(local, bytes));
    }
    QByteArray onPhone(const QString& devicePath) const {
        QFile f(phoneDir.path() + devicePath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static FolderItem workingCopy(const QString& name) { return WorkingCopies::workingCopy(name); }
    static QByteArray contents(const FolderItem& f) {
        QFile file(f.path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The device log, carriage returns as written; "" when the window is not open.
    static QString deviceLog() {
        const BufferWindow* w = BufferWindow::existing();
        return w ? w->text() : QString();
    }
    static void clearLog() { delete BufferWindow::existing(); }

    // A connection with its AFC service, as an answered notification leaves it.
    void connectDirectly() { TestSupport::connectDirectly(fake.udid); }

    // Sends `message` from another thread and waits until the timer has answered `runs`
    // notifications in all (false when that does not happen within the time-out).
    bool notifyAndWait(int message, int runs) {
        fake.notify(message);
        return waitForRuns(runs);
    }
    static bool waitForRuns(int runs, int timeoutMs = 5000) {
        return Scheduler::instance().runUntil(
            [runs] { return MobileDevice::Testing::timerRuns() >= runs; }, timeoutMs);
    }

    // Clicks the pairing window's OK as soon as it is shown modally; counts the showings.
    void closePairingWindowWhenShown() {
        TestSupport::closePairingWindowWhenShown(&popup(), pairingWindows, 100);
    }

    QTemporaryDir phoneDir;
    ScopedFakeMobileDevice fake{phoneDir.path()};
    int pairingWindows = 0;
};

} // namespace phone
