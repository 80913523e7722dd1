// Connecting to a phone on the direct path: the four steps and what each failure leaves.
#include "PhoneFixture.h"

namespace phone {
namespace {

using ConnectTest = PhoneTest;

// Every case gives the same device a different fault, so connect() must get through all the steps
// before that fault and stop at it. The recorded calls, the log text and the pairing window
// together show where it stopped.
TEST_F(ConnectTest, EachFailingStepWritesItsLineAndStopsThere) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*set)(FakeMobileDevice&);
        QString line;
        bool pairingWindow;
        QString lastCall;
    };
    const Case cases[] = {
        {"no connection", [](FakeMobileDevice& f) { f.connectFailure = true; }, "\rCan't connect\r",
         false, "AMDeviceConnect"},
        {"not paired", [](FakeMobileDevice& f) { f.notPaired = true; }, "\rFailed, Pairing Issue\r",
         true, "AMDeviceIsPaired"},
        {"pairing not valid", [](FakeMobileDevice& f) { f.invalidPairing = true; },
         "\rFailed, Pairing NOT Valid\r", false, "AMDeviceValidatePairing"},
        {"no session", [](FakeMobileDevice& f) { f.noSession = true; },
         "\rFailed, Session NOT Started\r", false, "AMDeviceStartSession"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Faults would otherwise pile up: with connectFailure still set, the "not paired" case
        // would stop at AMDeviceConnect again.
        fake.reset();
        clearLog();
        pairingWindows = 0;
        c.set(fake);
        MobileDevice::am_device = fake.udid;
        // Armed before connect(), which does not return while the modal pairing window is up; the
        // click has to come from the event loop running inside it. It is armed only where a window
        // is due.
        if (c.pairingWindow) closePairingWindowWhenShown();

        EXPECT_FALSE(MobileDevice::connect());

        EXPECT_EQ(deviceLog(), c.line);
        EXPECT_EQ(pairingWindows, c.pairingWindow ? 1 : 0);
        // Nothing after the failing step is asked for.
        EXPECT_EQ(fake.calls.last(), c.lastCall);
        EXPECT_FALSE(iPhonePairingWindow::exists());
    }
}

TEST_F(ConnectTest, APairedDeviceIsConnectedWithoutALogLine) {
    MobileDevice::am_device = fake.udid;
    EXPECT_TRUE(MobileDevice::connect());
    EXPECT_EQ(fake.calls, (QStringList{"AMDeviceConnect", "AMDeviceIsPaired",
                                       "AMDeviceValidatePairing", "AMDeviceStartSession"}));
    EXPECT_EQ(deviceLog(), QString());
}

// An entry point that cannot be found must count as a failed step, never as an answer from the
// device.
TEST_F(ConnectTest, AMissingEntryPointFailsTheConnectionWithoutThePairingWindow) {
    for (const char* name : {"AMDeviceConnect", "AMDeviceIsPaired", "AMDeviceValidatePairing",
                             "AMDeviceStartSession"}) {
        SCOPED_TRACE(name);
        fake.reset();
        fake.missing << name;
        // Unpaired: the window would come if the missing pairing check counted as an answer.
        fake.notPaired = QString(name) == "AMDeviceIsPaired";
        MobileDevice::am_device = fake.udid;
        EXPECT_FALSE(MobileDevice::connect());
        EXPECT_FALSE(fake.calls.contains(name));
        // The log is not cleared between rounds, so this looks for the round's own name instead of
        // comparing the whole text.
        EXPECT_TRUE(deviceLog().contains(QStringLiteral("Entry point not found: ") + name));
        EXPECT_FALSE(iPhonePairingWindow::exists());
    }
}

TEST_F(ConnectTest, WithTheLogOffNothingIsWrittenAndNoWindowOpens) {
    MobileDevice::displayiPhoneBuffer = false;
    // The failure guarantees that there is a line which would have been logged with the flag on.
    fake.connectFailure = true;
    MobileDevice::am_device = fake.udid;
    EXPECT_FALSE(MobileDevice::connect());
    EXPECT_EQ(BufferWindow::existing(), nullptr);
}

TEST_F(ConnectTest, TheServiceStartAndConnectionFailuresShowTheirCodes) {
    MobileDevice::am_device = fake.udid;
    ASSERT_TRUE(MobileDevice::connect());
    fake.serviceFailure = true;
    EXPECT_FALSE(MobileDevice::Open_AFC());
    EXPECT_EQ(deviceLog(), "\rProblem starting AFC: 3892314113\r");

    clearLog();
    // Clears serviceFailure, so that Open_AFC now gets past the service start and fails at the
    // connection instead.
    fake.reset();
    fake.missing << "AFCConnectionOpen";
    ASSERT_TRUE(MobileDevice::connect());
    EXPECT_FALSE(MobileDevice::Open_AFC());
    // Two lines come from one failure: the lookup that found nothing, then the result. 4294967295
    // is -1 shown as an unsigned 32-bit number.
    EXPECT_EQ(deviceLog(),
              "Entry point not found: AFCConnectionOpen\r\rProblem with AFCConnectionOpen: "
              "4294967295\r");
}

// The model is set before connecting because the information is read while the service opens. The
// total of 16000000000 and the free 8000000000 both exceed the 32-bit limit of 4294967295, so a
// narrower field or conversion would show here.
TEST_F(ConnectTest, OpeningTheServiceReadsTheDeviceInformation) {
    fake.model = QStringLiteral("iPod touch");
    connectDirectly();
    EXPECT_EQ(deviceLog(), "DeviceInfo: Model = iPod touch\r"
                           "DeviceInfo: FSTotalBytes = 16000000000\r"
                           "DeviceInfo: FSFreeBytes = 8000000000\r"
                           "DeviceInfo: FSBlockSize = 4096\r"
                           "\r");
    EXPECT_EQ(MobileDevice::ModelName, QStringLiteral("iPod touch"));
    EXPECT_EQ(MobileDevice::FSTotalBytes, 16000000000ull);
    EXPECT_EQ(MobileDevice::FSFreeBytes, 8000000000ull);
    EXPECT_EQ(MobileDevice::FSBlockSize, 4096u);
}

} // namespace
} // namespace phone
