#pragma once
// The program with its real layer over libimobiledevice, the stand-in in the library's place:
// the copy job's world (main window, volumes, dialogs, helper shells) and a scripted phone
// whose folder holds three songs and a compressed database naming them.
#include "copy/test_copyjob_fixture.h"
#include "device/WorkingCopies.h"
#include "mobiledevice/BufferWindow.h"
#include "mobiledevice/LibimobiledeviceLayer.h"
#include "mobiledevice/iPhonePairingWindow.h"

#include "StandinPhones.h"
#include "support/DirectPhone.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace phones {

using namespace copyjob;

inline const QString kITunes = QStringLiteral("/iTunes_Control/iTunes/");

class PhonesTest : public CopyJobTest {
protected:
    void SetUp() override {
        CopyJobTest::SetUp();
        // The device road runs on real time: the notification timer, the library's thread.
        Clock::setVirtual(false);
        LibimobiledeviceLayer::ignoreBrokenPipes();
        Standin::reset();
        MobileDevice::Testing::reset();
        Module1::EnableiPhoneSupport = true;
        MobileDevice::displayiPhoneBuffer = true;
        for (Song s : threeSongs()) {
            s.location = TestSupport::deviceLocation(QStringLiteral("iTunes_Control"), s.file);
            s.size = uint32_t(s.bytes.size());
            ASSERT_TRUE(writeFile(TestSupport::songFilePath(phone.path(), s.location), s.bytes));
            songs.push_back(s);
        }
        ITunesDBBuilder::DatabaseOptions o;
        o.deviceName = QStringLiteral("Standin Phone");
        plainDatabase = ITunesDBBuilder::buildITunesDB({songs.begin(), songs.end()}, {}, o);
        putOnPhone(kITunes + "iTunesCDB", ITunesDBBuilder::buildITunesCDB(plainDatabase));
    }
    void TearDown() override {
        Scheduler::instance().runUntilIdle(10000);
        // Connecting to no device frees every client the layer holds.
        LibimobiledeviceLayer::instance().AMDeviceConnect({});
        EXPECT_EQ(Standin::liveObjects(), 0);
        Standin::reset();
        if (iPhonePairingWindow::exists()) delete &iPhonePairingWindow::instance();
        delete BufferWindow::existing();
        MobileDevice::Testing::reset();
        CopyJobTest::TearDown();
    }

    Standin::Phone phoneOf(const std::string& version) const {
        Standin::Phone p;
        p.udid = "standin-" + version;
        p.version = version;
        p.model = "iPhone";
        p.root = phone.path().toStdString();
        return p;
    }
    void putOnPhone(const QString& devicePath, const QByteArray& bytes) {
        ASSERT_TRUE(writeFile(phone.path() + devicePath, bytes));
    }

    // Plugs `p` in and waits until the program has answered `runs` notifications in all.
    static bool plugAndWait(const Standin::Phone& p, int runs) {
        Standin::plug(p);
        return waitForRuns(runs);
    }
    static bool waitForRuns(int runs, int timeoutMs = 10000) {
        return Scheduler::instance().runUntil(
            [runs] { return MobileDevice::Testing::timerRuns() >= runs; }, timeoutMs);
    }
    static QString deviceLog() {
        const BufferWindow* w = BufferWindow::existing();
        return w ? w->text() : QString();
    }
    QString status() const { return w->ConnectionStatic->text(); }
    QStringList popupRows() const {
        QStringList l;
        for (int i = 0; i < w->VolumePopup->count(); ++i)
            l << w->VolumePopup->itemText(i);
        return l;
    }

    // Clicks the pairing window's OK as soon as it is shown modally; counts the showings.
    void closePairingWindowWhenShown() {
        TestSupport::closePairingWindowWhenShown(w, pairingWindows, 200);
    }

    QByteArray plainDatabase;
    int pairingWindows = 0;
};

} // namespace phones
