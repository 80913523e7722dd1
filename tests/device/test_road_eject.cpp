// Eject, forgetting a device, reading it again, and the MobileDevice layer's probe.
#include "browser/PlaylistWindow.h"
#include "device/Eject.h"
#include "device/WorkingCopies.h"
#include "support/FakeMobileDevice.h"
#include "support/FakePlaylistDrawer.h"
#include "test_road_fixture.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QPushButton>

namespace road {
namespace {

// Each test gets a fresh main window, fake volumes and fake dialogs from RoadTest, usually loads a
// device through attach(), then ejects or forgets it and checks what is left in the views, the
// Module1 tables and the working copies. A completed eject and a refresh must leave the same empty
// state, which expectForgotten() checks; a refused eject must leave the loaded one.
class EjectTest : public RoadTest {
protected:
    // Two songs on a device called "Pod" on volume `name`, found and read.
    int attach(const QString& name = QStringLiteral("IPOD")) {
        const int v = addIPod(name, {{"iTunesDB", smallDatabase(2, "Pod")}});
        Module1::FindiPod();
        EXPECT_EQ(status(), QStringLiteral("2 songs loaded"));
        return v;
    }
    // The state shared by eject and refresh: views and tables empty, both found flags down, and
    // the poll timer repeating again so that a device can be found later. It is off while a device
    // is loaded.
    void expectForgotten() {
        EXPECT_EQ(popup().count(), 0);
        for (ListBox* l :
             {w->ListBox1, w->ListBox1b, w->ListBox1c, w->ListBox1d, w->ListBox2, w->ListBox3})
            EXPECT_EQ(l->listCount(), 0) << l->objectName().toStdString();
        EXPECT_EQ(Module1::aSongs.rowCount(), 0);
        EXPECT_TRUE(Module1::aArtist.empty());
        EXPECT_TRUE(Module1::aAlbum.empty());
        EXPECT_EQ(Module1::aPlaylists.rowCount(), 0);
        EXPECT_EQ(status(), QStringLiteral("No iPod found"));
        EXPECT_EQ(w->MovieText->text(), QStringLiteral("No song Selected"));
        // isVisibleTo() asks whether the button would show if the window did, so the check holds
        // though the window itself may not be shown.
        EXPECT_FALSE(w->OpenMovieButton->isVisibleTo(w));
        EXPECT_TRUE(w->MoviePlayer1->movie().isNil());
        EXPECT_FALSE(Module1::iPodFound);
        EXPECT_FALSE(Module1::MobileDeviceFound);
        EXPECT_EQ(w->FindiPodTimer->mode(), Timer::ModeMultiple);
    }
};

TEST_F(EjectTest, EjectUnmountsAndForgets) {
    const int v = attach();
    const FolderItem copy = WorkingCopies::workingCopy(WorkingCopies::kPlayCounts);
    ASSERT_TRUE(writeFile(copy.path(), "pc"));
    // A movie from the device and a filled playlist table are put in place first, so that finding
    // them empty afterwards proves they were cleared.
    w->MoviePlayer1->setMovie(FolderItem(volumes.root(v).path() + "/song.mp3"));
    Module1::aPlaylists.redim(3, 2);
    const int current = Module1::currentiPod;

    w->EjectAction();

    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    expectForgotten();
    EXPECT_FALSE(copy.exists());
    EXPECT_EQ(Module1::currentiPod, current); // kept by forgetting
    // The ejected volume is gone and is not found again.
    EXPECT_EQ(Platform::volumeCount(), 1);
    // Runs the poll's action directly instead of waiting for the timer.
    w->FindiPodTimer_Action();
    EXPECT_EQ(popup().count(), 0);
}

class RefusedEjectTest : public EjectTest, public ::testing::WithParamInterface<int> {};

TEST_P(RefusedEjectTest, RefusalIsReportedAndTheDeviceStays) {
    const int code = GetParam();
    // attach() runs as the argument, so the device is loaded before its unmount is set to fail.
    volumes.failUnmount(attach(), code);

    w->EjectAction();

    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Mac OS Error\r\rError number: ") +
                                              QString::number(code)});
    EXPECT_TRUE(Module1::iPodFound);
    EXPECT_EQ(popup().count(), 1);
    EXPECT_EQ(status(), QStringLiteral("2 songs loaded"));
    EXPECT_EQ(w->FindiPodTimer->mode(), Timer::ModeOff);
}

// One positive and one negative code: each must reach the message unchanged, sign included.
INSTANTIATE_TEST_SUITE_P(Codes, RefusedEjectTest, ::testing::Values(16, -47));

// Eject goes by name, so both volumes are tried. With one other volume at index 0, lower is 1 and
// upper is 2; of the three volumes one goes, leaving a count of 2, which equals upper. A count of
// 1 would mean that both went, 3 that neither did.
TEST_F(EjectTest, TwoIPodsOfOneNameGoTogetherAndTheLowerOneAnswers) {
    const int lower = attach(QStringLiteral("TWIN"));
    const int upper = volumes.count();
    volumes.addIPod(QStringLiteral("TWIN"));
    volumes.failUnmount(lower, 5);

    w->EjectAction();

    // The upper one went; the lower one refused, and its refusal is the one reported.
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Mac OS Error\r\rError number: 5")});
    EXPECT_EQ(Platform::volumeCount(), upper);
    EXPECT_TRUE(Module1::iPodFound);
}

TEST_F(EjectTest, PhoneIsOnlyToldToBeDisconnected) {
    Module1::MobileDeviceFound = true;
    // Added quietly because a row chosen in the pop-up would start a read.
    addRowQuietly(QStringLiteral("Phone"));
    w->ListBox1->addRow(QStringLiteral("1"));
    const FolderItem copy = WorkingCopies::workingCopy(WorkingCopies::kITunesDB);
    ASSERT_TRUE(writeFile(copy.path(), "db"));

    w->EjectAction();

    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("To eject an iPhone or iPod touch just disconnect the "
                                         "device when all operations are complete.")});
    EXPECT_EQ(popup().count(), 1);
    EXPECT_EQ(w->ListBox1->listCount(), 1);
    EXPECT_TRUE(copy.exists());
}

TEST_F(EjectTest, NothingListedNothingHappens) {
    w->EjectAction();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // Forgetting would have set the timer repeating, so ModeOff shows that it did not run.
    EXPECT_EQ(w->FindiPodTimer->mode(), Timer::ModeOff);
}

TEST_F(EjectTest, NoSelectedRowIsOutOfBounds) {
    attach();
    popup().setCurrentIndex(-1);
    w->EjectAction();
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("OutOfBounds in Eject")});
    EXPECT_TRUE(Module1::iPodFound);
}

// An unmount that cannot be made at all is a failure, never a success.
TEST_F(EjectTest, UnmountFailuresGiveAFailureCode) {
    EXPECT_EQ(UnmountVolume::FSUnmountVolume(FolderItem()), UnmountVolume::kUnmountFailed);
    EXPECT_EQ(UnmountVolume::FSUnmountVolume(FolderItem(QStringLiteral("/no/such/volume"))),
              UnmountVolume::kUnmountFailed);
    EXPECT_EQ(dialogs.messages(),
              (QStringList{"NilObject in FSUnmountVolume2", "NilObject in FSUnmountVolume2"}));
    // Zero is the code for success, and also what the call by name returns when no volume matches,
    // so the failure code must differ from it.
    EXPECT_NE(UnmountVolume::kUnmountFailed, 0);
    // No volume of that name: nothing to do, which is no failure.
    EXPECT_EQ(UnmountVolume::FSUnmountVolume(QStringLiteral("NO SUCH NAME")), 0);
}

TEST_F(EjectTest, UnmountByNameIgnoresCase) {
    volumes.add(QStringLiteral("Mixed Case"));
    EXPECT_EQ(UnmountVolume::FSUnmountVolume(QStringLiteral("MIXED case")), 0);
    EXPECT_EQ(Platform::volumeCount(), 1);
}

TEST_F(EjectTest, RefreshForgetsAndThePollFindsTheIPodAgain) {
    attach();
    ScopedFakePlaylistDrawer drawer;
    Module1::playlistWindowIsOpen = true;
    w->OpenMovieButton->setVisible(true);

    w->EraseInterface();

    expectForgotten();
    EXPECT_EQ(drawer.calls(), QStringList{"drawer closed"});
    EXPECT_FALSE(Module1::playlistWindowIsOpen);

    // Nothing here calls the search: only the Scheduler runs, so the restarted poll has to find
    // the volume, which refresh left mounted.
    const bool found = Scheduler::instance().runUntil(
        [this] { return status() == QStringLiteral("2 songs loaded"); }, 5000);
    EXPECT_TRUE(found);
    EXPECT_EQ(popupRows(popup()), QStringList{QStringLiteral("Pod")});
}

TEST_F(EjectTest, PlayListsAfterForgettingShowsNoListsAndNoFailure) {
    // Eject comes first because it removes its volume. After a refresh the volume stays, and the
    // next attach() would add a second one of the same name.
    const std::vector<std::pair<const char*, std::function<void()>>> forgets = {
        {"eject", [this] { w->EjectAction(); }},
        {"refresh", [this] { w->RefreshButton_Action(); }},
    };
    for (const auto& [name, forget] : forgets) {
        SCOPED_TRACE(name);
        attach();
        ASSERT_TRUE(Scheduler::instance().runUntilIdle(10000)); // the playlist reader
        // The database's own list and "Mix".
        ASSERT_EQ(Module1::numOfLists, 2);
        dialogs.clear();

        forget();
        w->BuildPlaylists();

        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
        PlaylistWindow& drawer = PlaylistWindow::instance();
        ASSERT_EQ(drawer.PlaylistBox->listCount(), 1);
        EXPECT_EQ(drawer.PlaylistBox->cell(0, 0), QStringLiteral("Browse (All Songs)"));
        // The "Browse (All Songs)" row is not counted as a playlist.
        EXPECT_EQ(drawer.StaticText1->text(), QStringLiteral("Number of Playlists: 0"));
        // The drawer is a single shared instance, so it is closed and its flag lowered before the
        // next pass.
        drawer.close();
        Module1::playlistWindowIsOpen = false;
        Scheduler::instance().runUntilIdle(10000);
    }
}

TEST_F(EjectTest, ForgettingADirectPhoneFetchesAndListsItAgainAtOnce) {
    // Declared before the fake phone, so the folder is deleted only after the phone that serves it
    // is gone.
    QTemporaryDir phoneRoot;
    ASSERT_TRUE(QDir(phoneRoot.path()).mkpath("iTunes_Control/iTunes"));
    ASSERT_TRUE(writeFile(phoneRoot.path() + "/iTunes_Control/iTunes/iTunesDB",
                          smallDatabase(4, "Direct Phone")));
    ScopedFakeMobileDevice phone(phoneRoot.path());
    MobileDevice::displayiPhoneBuffer = false;
    MobileDevice::am_device = phone.udid;
    ASSERT_TRUE(MobileDevice::connect());
    ASSERT_TRUE(MobileDevice::Open_AFC());
    MobileDevice::connected = true;
    MobileDevice::databaseReady = true;
    Module1::EnableiPhoneSupport = true;

    w->EraseInterface();

    // No Scheduler run comes between the call and these checks: the fetch, the listing and the
    // read all happen inside EraseInterface().
    EXPECT_EQ(phone.readPaths.count("/iTunes_Control/iTunes/iTunesDB"), 1);
    EXPECT_EQ(popupRows(popup()), QStringList{QStringLiteral("Direct Phone")});
    EXPECT_EQ(status(), QStringLiteral("4 songs loaded"));
}

TEST_F(EjectTest, ForgettingStopsARunningPlaylistReader) {
    attach();
    // A reader of a large playlist part, still at work when the device is forgotten.
    std::vector<int32_t> ids(5000, 1);
    const QByteArray db =
        ITunesDBBuilder::buildITunesDB({ITunesDBBuilder::TrackSpec{}}, {{"Big", ids}});
    // With no time slice the reader cannot get through its 5000 entries in one turn. The Scheduler
    // is shared by all tests, so the slice is set back below.
    Scheduler::instance().setSliceMicroseconds(0);
    Module1::ReadPlayLists(DatabaseReader::playlistPart(db));

    w->EraseInterface();
    // Gives a reader that survived the chance to write rows or report a failure; without this run
    // the checks below could pass too early.
    Scheduler::instance().runUntilIdle(10000);
    Scheduler::instance().setSliceMicroseconds(5000);

    EXPECT_EQ(Module1::aPlaylists.rowCount(), 0);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
}

TEST_F(EjectTest, MobileDeviceLayerLibraryIsFound) {
    EXPECT_TRUE(w->locateMobileDeviceFramework());
}

} // namespace
} // namespace road
