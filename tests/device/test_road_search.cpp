// The device search, the device poll and the device pop-up.
#include "device/WorkingCopies.h"
#include "platform/Commands.h"
#include "test_road_fixture.h"

#include <QDir>

namespace road {
namespace {

// Runs the device search and the poll that repeats it over a list of test volumes, then checks
// what they leave behind. A search fills the pop-up, records each listed row's volume number in
// aAvailableiPods and sets iPodFound and lookingForiPods; with a device listed, a read follows and
// sets the status text. All of this state is shared through Module1 and MobileDevice, so the tests
// set the flags before they call the search. The last test does without the fixture and drives the
// real timer, scheduler and volume list.
class DeviceSearchTest : public RoadTest {};

TEST_F(DeviceSearchTest, NothingFoundLeavesTheListEmptyAndKeepsLooking) {
    volumes.add(QStringLiteral("USB STICK"));
    // A row from before the search proves that the list is emptied, not just that nothing is added
    // to it.
    addRowQuietly(QStringLiteral("stale"));

    Module1::FindiPod();

    EXPECT_EQ(popup().count(), 0);
    EXPECT_FALSE(Module1::iPodFound);
    EXPECT_TRUE(Module1::lookingForiPods);
    // The list is sized from the volumes, not from the matches, with one slot to spare.
    EXPECT_EQ(Module1::aAvailableiPods.count(), volumes.count() + 1);
    EXPECT_EQ(status(), QStringLiteral("No iPod Found")); // no read was started
}

TEST_F(DeviceSearchTest, IPodsAreListedInVolumeOrderAndTheFirstIsRead) {
    volumes.add(QStringLiteral("DATA"));                                        // 1
    addIPod(QStringLiteral("FIRST"), {{"iTunesDB", smallDatabase(2, "One")}});  // 2
    volumes.add(QStringLiteral("MORE DATA"));                                   // 3
    // This device's name is "Two", but the row below still reads "SECOND": only a read brings in
    // the device name, and the search reads just the first row's device.
    addIPod(QStringLiteral("SECOND"), {{"iTunesDB", smallDatabase(5, "Two")}}); // 4
    // An "iPod_Control" that is a file counts too.
    const FolderItem odd = volumes.add(QStringLiteral("ODD")); // 5
    ASSERT_TRUE(writeFile(odd.path() + "/iPod_Control", "x"));

    Module1::FindiPod();

    // The first row got the device's name when it was read.
    EXPECT_EQ(popupRows(popup()), (QStringList{"One", "SECOND", "ODD"}));
    EXPECT_EQ(Module1::aAvailableiPods(0), 2);
    // Row numbers and volume numbers differ: row 1 of the pop-up stands for volume 4, because
    // volume 3 has no "iPod_Control" and gets no row.
    EXPECT_EQ(Module1::aAvailableiPods(1), 4);
    EXPECT_EQ(Module1::aAvailableiPods(2), 5);
    // Slots after the last match hold 0.
    EXPECT_EQ(Module1::aAvailableiPods(3), 0);
    // currentiPod holds the volume number (2), not the pop-up row (0).
    EXPECT_EQ(Module1::currentiPod, 2);
    EXPECT_EQ(popup().currentIndex(), 0);
    EXPECT_TRUE(Module1::iPodFound);
    EXPECT_FALSE(Module1::lookingForiPods);
    EXPECT_EQ(status(), QStringLiteral("2 songs loaded"));
}

TEST_F(DeviceSearchTest, ChoosingAnotherRowReadsThatDevice) {
    const int first = addIPod(QStringLiteral("FIRST"), {{"iTunesDB", smallDatabase(2, "One")}});
    const int second = addIPod(QStringLiteral("SECOND"), {{"iTunesDB", smallDatabase(5, "Two")}});
    Module1::FindiPod();
    // The steps below compare with this text, so the first device must have been read before the
    // choice changes.
    ASSERT_EQ(status(), QStringLiteral("2 songs loaded"));

    popup().setCurrentIndex(1); // as the user's choice does

    EXPECT_EQ(Module1::currentiPod, second);
    EXPECT_EQ(status(), QStringLiteral("5 songs loaded"));
    // Reading the second device renames its row and leaves the first row's name alone.
    EXPECT_EQ(popupRows(popup()), (QStringList{"One", "Two"}));
    EXPECT_EQ(popup().currentIndex(), 1);

    popup().setCurrentIndex(0);
    EXPECT_EQ(status(), QStringLiteral("2 songs loaded"));

    // While a phone is known the choice changes nothing.
    Module1::MobileDeviceFound = true;
    popup().setCurrentIndex(1);
    EXPECT_EQ(Module1::currentiPod, first);
    EXPECT_EQ(status(), QStringLiteral("2 songs loaded"));
}

TEST_F(DeviceSearchTest, APhoneIsListedAloneOnceItsWorkingCopyIsThere) {
    // This iPod would give a row if the volumes were scanned, so the empty list after the first
    // search shows that a phone on the helper path keeps the scan from running.
    addIPod(QStringLiteral("IPOD"), {{"iTunesDB", smallDatabase(2, "Mounted")}});
    Module1::MobileDeviceFound = true; // helper path, database in place
    Module1::ipSHL = std::make_unique<iPhoneShell>();
    Module1::ipSHL->databasePresent = true;

    // The working copy is not there yet: nothing listed, still looking.
    Module1::FindiPod();
    EXPECT_EQ(popup().count(), 0);
    EXPECT_TRUE(Module1::lookingForiPods);
    EXPECT_FALSE(Module1::iPodFound);

    ASSERT_TRUE(writeFile(WorkingCopies::workingCopy(WorkingCopies::kITunesDB).path(),
                          smallDatabase(3, "Mira's iPhone")));
    Module1::FindiPod();
    EXPECT_EQ(popupRows(popup()), QStringList{QStringLiteral("Mira's iPhone")});
    EXPECT_FALSE(Module1::lookingForiPods);
    EXPECT_EQ(status(), QStringLiteral("3 songs loaded"));
}

TEST_F(DeviceSearchTest, DirectPathPhoneNotReadyLetsTheVolumeScanRun) {
    addIPod(QStringLiteral("IPOD"), {{"iTunesDB", smallDatabase(2, "Mounted")}});
    MobileDevice::connected = true;
    MobileDevice::databaseReady = false;

    Module1::FindiPod();

    // The row keeps the volume's name rather than "Mounted", because the iPod's own database was
    // not read.
    EXPECT_EQ(popupRows(popup()), QStringList{QStringLiteral("IPOD")});
    EXPECT_TRUE(Module1::iPodFound);
    // The read that follows takes the phone's side and waits for its working copies.
    EXPECT_EQ(status(), QStringLiteral("No iPod Found"));
}

// The helper path advances the phone's connection by one request per search.
struct HelperCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    bool isiPhone;
    bool dontShowWarning;
    bool warned; // iTunes made to quit and the sheet shown
};
class HelperPathTest : public DeviceSearchTest, public ::testing::WithParamInterface<HelperCase> {};

TEST_P(HelperPathTest, DatabaseRequestedOnceConnected) {
    const HelperCase& c = GetParam();
    Module1::useShellInterface = true;
    Module1::EnableiPhoneSupport = true;
    SongModule::DontShowiPhoneWarning = c.dontShowWarning;
    Module1::ipSHL = std::make_unique<iPhoneShell>();
    Module1::ipSHLCon = std::make_unique<iPhoneConShell>();
    iPhoneShell& shell = *Module1::ipSHL;
    shell.callbackRegistered = true; // the helper runs; no new connect request
    shell.isConnectediPhone = shell.isRegisterediPhone = true;
    shell.isiPhone = c.isiPhone;

    Module1::FindiPod();
    // A repeated request would show up below as a second "killall" in the cases that warn.
    Module1::FindiPod(); // the request is pending: no second one

    EXPECT_TRUE(shell.databaseRequested);
    EXPECT_EQ(iPhoneDetectedWindow::exists(), c.warned);
    const auto kills = commands.callsOf(QStringLiteral("killall"));
    // Stops the test on a wrong count, since kills[0] is read next.
    ASSERT_EQ(kills.size(), c.warned ? 1u : 0u);
    if (c.warned) {
        // Signal 3 is SIGQUIT, and "-u" limits it to the current user's processes.
        EXPECT_EQ(kills[0].arguments,
                  (QStringList{"-u", Platform::currentUserName(), "-3", "iTunes"}));
    }
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Phones, HelperPathTest,
                         ::testing::Values(HelperCase{"iPhone", true, false, true},
                                           HelperCase{"iPhoneWarningOff", true, true, false},
                                           HelperCase{"iPodTouch", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// What a tick of the device poll does in each state.
struct PollCase {
    const char* name;
    bool listThreadActive, iPodFound, connected, mobileDeviceFound, lookingForiPods;
    bool searches;
};
class PollTickTest : public DeviceSearchTest, public ::testing::WithParamInterface<PollCase> {};

// A tick searches when no read is active, no iPod is listed, and either no phone is known or
// lookingForiPods is still set.
TEST_P(PollTickTest, SearchesOnlyWhenNoDeviceOrAPhoneIsPending) {
    const PollCase& c = GetParam();
    Module1::listThreadActive = c.listThreadActive;
    Module1::iPodFound = c.iPodFound;
    MobileDevice::connected = c.connected;
    MobileDevice::databaseReady = false;
    Module1::MobileDeviceFound = c.mobileDeviceFound;
    Module1::ipSHL = std::make_unique<iPhoneShell>();
    Module1::lookingForiPods = c.lookingForiPods;
    // The row count can stand for "a search ran" only because no volume here holds an iPod; a
    // device found would put a row back.
    addRowQuietly(QStringLiteral("marker")); // a search empties the list

    w->FindiPodTimer_Action();

    EXPECT_EQ(popup().count() == 0, c.searches);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
}

// Neighbouring cases differ in one flag: DirectPhonePending and DirectPhoneListed only in
// lookingForiPods, and PendingButReading differs from DirectPhonePending only in listThreadActive.
INSTANTIATE_TEST_SUITE_P(
    States, PollTickTest,
    ::testing::Values(PollCase{"NoDevice", false, false, false, false, false, true},
                      PollCase{"ReadUnderWay", true, false, false, false, true, false},
                      PollCase{"IPodListed", false, true, false, false, false, false},
                      PollCase{"DirectPhonePending", false, false, true, false, true, true},
                      PollCase{"DirectPhoneListed", false, false, true, false, false, false},
                      PollCase{"HelperPhonePending", false, false, false, true, true, true},
                      PollCase{"HelperPhoneListed", false, false, false, true, false, false},
                      PollCase{"PendingButReading", true, false, true, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceSearchTest, ALaterIPodWaitsUntilTheDeviceIsForgotten) {
    addIPod(QStringLiteral("FIRST"), {{"iTunesDB", smallDatabase(2, "One")}});
    w->FindiPodTimer_Action();
    ASSERT_EQ(popup().count(), 1);

    addIPod(QStringLiteral("SECOND"), {{"iTunesDB", smallDatabase(3, "Two")}});
    w->FindiPodTimer_Action();
    EXPECT_EQ(popup().count(), 1);

    // Forgetting the device lets the next tick search again, and that search lists both iPods.
    w->EraseInterface();
    w->FindiPodTimer_Action();
    EXPECT_EQ(popupRows(popup()), (QStringList{"One", "SECOND"}));
}

// End to end with the real poll: a sample folder named in KORVESSA_VOLUMES is found on a
// tick, listed under its device name and read.
TEST(DevicePollEndToEnd, SampleFolderInVolumesIsFoundByThePoll) {
    // Without the fixture, the globals must be reset here and again at the end, or state would
    // leak between tests.
    resetDeviceGlobals();
    ScopedFakeSpecialFolders folders;
    ScopedFakeDialogs dialogs;
    QTemporaryDir dir;
    const QString sample = dir.path() + QStringLiteral("/sample-ipod");
    SampleIpod::Summary summary;
    ASSERT_TRUE(SampleIpod::write(sample, {}, &summary));
    // A null value means the variable was not set, which the end of the test tells apart from set
    // but empty.
    const QByteArray before = qgetenv("KORVESSA_VOLUMES");
    qputenv("KORVESSA_VOLUMES", sample.toLocal8Bit());
    // A system volume list of the test's own, that forgets the sample's unmount with it.
    const std::unique_ptr<Platform::Volumes> system = Platform::systemVolumes();
    // Declared after the volume list it refers to, so it is destroyed first.
    Platform::Volumes::Override installed(*system);

    MainWindow* w = &Single<MainWindow>::get();
    w->FindiPodTimer->setMode(Timer::ModeMultiple);
    const bool read = Scheduler::instance().runUntil(
        [w] { return w->ConnectionStatic->text().endsWith(QStringLiteral("songs loaded")); },
        10000);

    // The checks from here on are EXPECTs: a failing ASSERT would return early and skip deleting
    // the window and restoring the variable.
    EXPECT_TRUE(read);
    EXPECT_EQ(w->ConnectionStatic->text(), QStringLiteral("320 songs loaded"));
    EXPECT_EQ(popupRows(*w->VolumePopup), QStringList{QStringLiteral("Korvessa Sample iPod")});
    // The label counts one more than the summary: 40 artists would read "All (41 Artists)".
    EXPECT_EQ(w->ListBox2->cell(0, 0), QStringLiteral("All (%1 Artists)").arg(summary.artists + 1));
    EXPECT_EQ(Platform::volume(Module1::currentiPod).path(), QDir::cleanPath(sample));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();

    // Lets pending work finish while the window still exists.
    Scheduler::instance().runUntilIdle(10000);
    delete w;
    if (before.isNull())
        qunsetenv("KORVESSA_VOLUMES");
    else
        qputenv("KORVESSA_VOLUMES", before);
    resetDeviceGlobals();
}

} // namespace
} // namespace road
