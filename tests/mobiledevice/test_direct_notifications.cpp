// Device notifications of the direct path, sent from another thread as the library does,
// through to a phone listed, read and browsed like an iPod, and its songs copied.
#include "PhoneFixture.h"

#include "framework/Timer.h"

namespace phone {
namespace {

const QString kITunes = QStringLiteral("/iTunes_Control/iTunes/");

// Starts every test with a phone holding five songs and with the callback registered, but with no
// notification sent yet. Message 1 is an arrival and 2 a departure.
class NotificationTest : public PhoneTest {
protected:
    void SetUp() override {
        // Runs first because it creates the phone's folders and turns iPhone support on.
        PhoneTest::SetUp();
        putOnPhone(kITunes + "iTunesDB", road::smallDatabase(5, "Pocket Phone"));
        ASSERT_TRUE(MobileDevice::Register_Callback());
    }
};

// One arrival has to carry through the whole chain: connect, open the service, fetch the database,
// list the phone and load its songs.
TEST_F(NotificationTest, ArrivalConnectsFetchesAndListsThePhone) {
    ASSERT_TRUE(notifyAndWait(1, 1));

    EXPECT_TRUE(MobileDevice::connected);
    EXPECT_TRUE(MobileDevice::databaseReady);
    EXPECT_EQ(road::popupRows(popup()), QStringList{"Pocket Phone"});
    EXPECT_EQ(status(), QStringLiteral("5 songs loaded"));
    // The list holds more rows than there are songs, so only a lower bound is checked.
    EXPECT_EQ(Module1::aSongs.rowCount() > 5, true);
    EXPECT_TRUE(deviceLog().startsWith("Established.\rDeviceInfo: Model = iPhone\r"))
        << deviceLog().toStdString();
    // The wait ends at one run or more; this rules out a second.
    EXPECT_EQ(MobileDevice::Testing::timerRuns(), 1);
}

TEST_F(NotificationTest, OneRunForEachOfTheThreeMessages) {
    ASSERT_TRUE(notifyAndWait(1, 1));
    const int fetches = fake.readPaths.count(kITunes + "iTunesDB");
    EXPECT_EQ(fetches, 1);

    // Any other message while connected: established again, fetched again, listed again.
    ASSERT_TRUE(notifyAndWait(3, 2));
    EXPECT_EQ(fake.readPaths.count(kITunes + "iTunesDB"), 2);
    EXPECT_EQ(deviceLog().count("Established.\r"), 2);
    // The phone is listed anew, not a second time.
    EXPECT_EQ(road::popupRows(popup()), QStringList{"Pocket Phone"});

    // The number is the total since the test began, not the runs still to come.
    ASSERT_TRUE(notifyAndWait(2, 3));
    EXPECT_FALSE(MobileDevice::connected);
    EXPECT_FALSE(MobileDevice::databaseReady);
    EXPECT_TRUE(road::popupRows(popup()).isEmpty());
    EXPECT_EQ(status(), QStringLiteral("No iPod found"));
    EXPECT_TRUE(deviceLog().endsWith("iPhone Disconnected.\r"));
    EXPECT_FALSE(workingCopy("iTunesDB").exists());

    // The condition is never true, so events are handled for the full 400 ms and a surplus run
    // would have time to show up.
    Scheduler::instance().runUntil([] { return false; }, 400);
    EXPECT_EQ(MobileDevice::Testing::timerRuns(), 3);
}

// Both messages are sent before the scheduler gets to run, so the timer finds only the later one.
// The arrival leaves no trace, neither a connection attempt nor a log line.
TEST_F(NotificationTest, ArrivalAndDepartureWithinTheTimerAnswerTheDepartureOnly) {
    fake.notify(1);
    fake.notify(2);
    ASSERT_TRUE(waitForRuns(1));
    Scheduler::instance().runUntil([] { return false; }, 400);
    EXPECT_EQ(MobileDevice::Testing::timerRuns(), 1);
    EXPECT_FALSE(fake.calls.contains("AMDeviceConnect"));
    EXPECT_FALSE(MobileDevice::connected);
    EXPECT_EQ(deviceLog(), "iPhone Disconnected.\r");
}

TEST_F(NotificationTest, ADepartureDuringTheFetchIsAnsweredAfterIt) {
    bool sent = false;
    fake.onRead = [&](const QString& path, qint64) {
        // The hook is called for each chunk, so the flag keeps it to a single departure.
        if (!sent && path.endsWith("iTunesDB")) {
            sent = true;
            fake.notify(2); // unplugged while the database is read
        }
    };
    // Two runs are awaited: the arrival, which finishes its fetch, and then the departure that
    // came in meanwhile. The final state must be that of the departure.
    ASSERT_TRUE(notifyAndWait(1, 2));
    EXPECT_FALSE(MobileDevice::connected);
    EXPECT_FALSE(MobileDevice::databaseReady);
    EXPECT_TRUE(road::popupRows(popup()).isEmpty());
    EXPECT_EQ(status(), QStringLiteral("No iPod found"));
}

TEST_F(NotificationTest, NotificationsAreIgnoredWhileSupportIsOff) {
    Module1::EnableiPhoneSupport = false;
    fake.notify(1);
    EXPECT_FALSE(waitForRuns(1, 600));
    fake.notify(2); // no phone known: nothing to forget
    EXPECT_FALSE(waitForRuns(1, 600));
    EXPECT_FALSE(fake.calls.contains("AMDeviceConnect"));
    EXPECT_EQ(MobileDevice::callbackTimer->mode(), Timer::ModeOff);
}

TEST_F(NotificationTest, APhoneThatGoesAwayWhileSupportIsOffIsForgotten) {
    ASSERT_TRUE(notifyAndWait(1, 1));
    ASSERT_EQ(road::popupRows(popup()), QStringList{"Pocket Phone"});
    Module1::EnableiPhoneSupport = false;
    ASSERT_TRUE(notifyAndWait(2, 2));
    EXPECT_FALSE(MobileDevice::connected);
    EXPECT_FALSE(MobileDevice::databaseReady);
    EXPECT_TRUE(road::popupRows(popup()).isEmpty());
    EXPECT_TRUE(deviceLog().endsWith("iPhone Disconnected.\r"));
    // Plugged in again while support is still off: not answered.
    fake.notify(1);
    EXPECT_FALSE(waitForRuns(3, 600));
    EXPECT_EQ(fake.calls.count("AMDeviceConnect"), 1);
}

// The fixture has registered once already. A second subscription would deliver every message
// twice.
TEST_F(NotificationTest, RegisteringAgainKeepsTheOneSubscription) {
    EXPECT_TRUE(MobileDevice::Register_Callback());
    EXPECT_EQ(fake.subscriptions, 1);
    ASSERT_TRUE(notifyAndWait(1, 1));
    Scheduler::instance().runUntil([] { return false; }, 400);
    EXPECT_EQ(fake.calls.count("AMDeviceConnect"), 1);
}

TEST_F(NotificationTest, AnUnpairedPhoneGetsThePairingWindowAndIsNotListed) {
    fake.notPaired = true;
    // Must be armed before the notification, because the timer's run is held up by the modal
    // window until OK is clicked.
    closePairingWindowWhenShown();
    ASSERT_TRUE(notifyAndWait(1, 1));
    EXPECT_EQ(pairingWindows, 1);
    EXPECT_FALSE(MobileDevice::connected);
    EXPECT_TRUE(road::popupRows(popup()).isEmpty());
    EXPECT_EQ(deviceLog(), "\rFailed, Pairing Issue\r");
}

TEST_F(NotificationTest, APhoneWithAnotherKindOfDatabaseFindsNoDatabase) {
    // Takes away the database the fixture put there, leaving a phone that connects but has nothing
    // readable.
    QFile::remove(phoneDir.path() + kITunes + "iTunesDB");
    putOnPhone(kITunes + "MediaLibrary.sqlitedb", "a kind this program does not read");
    ASSERT_TRUE(notifyAndWait(1, 1));
    // Without a database there is no name to show, so the row reads "iPhone" instead of "Pocket
    // Phone".
    EXPECT_EQ(road::popupRows(popup()), QStringList{"iPhone"});
    EXPECT_EQ(status(), QStringLiteral("No Database Found"));
}

TEST_F(NotificationTest, TheLogWindowOpensOnlyWithTheFlag) {
    MobileDevice::displayiPhoneBuffer = false;
    ASSERT_TRUE(notifyAndWait(1, 1));
    EXPECT_EQ(BufferWindow::existing(), nullptr);
    EXPECT_TRUE(MobileDevice::connected);
}

TEST_F(NotificationTest, AClosedLogWindowComesBackEmptyWithTheNextMessage) {
    MobileDevice::appendLog("typed over, then closed");
    BufferWindow::existing()->close();
    // Carries out the deletion that closing the window only scheduled; otherwise the old window
    // could still be found.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(notifyAndWait(2, 1));
    EXPECT_EQ(deviceLog(), "iPhone Disconnected.\r");
}

} // namespace
} // namespace phone
