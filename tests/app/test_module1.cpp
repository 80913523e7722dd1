/*
 * Checks the process-wide state that the device code shares, and the helper shells that depend on
 * it. One part changes globals in three modules, calls the single reset and reads them back;
 * another probes the bounds of the global arrays. The rest runs the shells against small scripts
 * in a temporary Resources folder, which log the lines sent to them. That folder has to be set
 * before a shell connects, and a log is read after the disconnect, when the helper has ended and
 * its log is complete.
 */
#include "copy/SongModuleState.h"
#include "device/Module1.h"
#include "mobiledevice/MobileDeviceState.h"
#include "mobiledevice/iPhoneConShell.h"
#include "mobiledevice/iPhoneShell.h"

#include "support/FakeVolumes.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The values a fresh process starts with, which resetToStartValues() also gives back after
// they have been changed (fixtures rely on it when a test program runs in one process).
TEST(Module1State, StartValues) {
    // The values set here differ from those expected after the reset, so a reset that skipped one
    // of them would fail. Members checked below but not changed here are checked for their plain
    // start value only.
    Module1::aSongs.redim(2, 19);
    Module1::aPlaylists.redim(2, 1);
    Module1::columnIsSizeable.redim(19);
    Module1::TCPconnected = Module1::databaseLoaded = Module1::lastInternetLiveResult = true;
    Module1::lastInternetLiveTicks = 5;
    Module1::setColumnIndexes();
    Module1::SelectedSongsSize = 1.5;
    Module1::downloadSite = QStringLiteral("http://host.example/");
    SongModule::aSongDateAML.redim(2, 2);
    SongModule::iTunesXMLLocation = FolderItem(QStringLiteral("/tmp"));
    SongModule::DontShowiPhoneWarning = true;
    MobileDevice::connected = MobileDevice::databaseReady = true;
    MobileDevice::bufferSize = 1;
    MobileDevice::displayiPhoneBuffer = false;
    Module1::resetToStartValues();

    // ubound() is the highest valid index, not a count, so -1 means an empty array, and an empty
    // dimension where a dimension is named.
    EXPECT_EQ(Module1::aSongs.ubound(1), -1);
    EXPECT_EQ(Module1::aSongs.ubound(2), -1);
    EXPECT_EQ(Module1::aArtist.ubound(), -1);
    EXPECT_EQ(Module1::aAlbum.ubound(), -1);
    EXPECT_EQ(Module1::aPlaylists.ubound(1), -1);
    EXPECT_EQ(Module1::aAvailableiPods.ubound(), -1);
    EXPECT_EQ(Module1::columnIsSizeable.ubound(), -1);
    EXPECT_EQ(Module1::AppName, "Korvessa");
    EXPECT_FALSE(Module1::ipSHL);
    EXPECT_FALSE(Module1::ipSHLCon);
    EXPECT_TRUE(Module1::QuicktimeLocation.isNil());
    EXPECT_TRUE(Module1::QuicktimeSongToOpen.isNil());
    EXPECT_FALSE(Module1::TCPconnected);
    EXPECT_FALSE(Module1::databaseLoaded);
    EXPECT_FALSE(Module1::lastInternetLiveResult);
    EXPECT_EQ(Module1::lastInternetLiveTicks, 0);
    EXPECT_EQ(Module1::songIDcol, 0); // the start-up sequence gives the columns their values
    EXPECT_EQ(Module1::SelectedSongsSize, 0.0);
    EXPECT_TRUE(Module1::downloadSite.isEmpty());

    EXPECT_EQ(SongModule::aSongsNum.ubound(), -1);
    EXPECT_EQ(SongModule::aSongDateAML.ubound(1), -1);
    EXPECT_EQ(SongModule::aSongDateAML.ubound(2), -1);
    EXPECT_EQ(SongModule::addedCol, 0);
    EXPECT_TRUE(SongModule::iTunesXMLLocation.isNil());
    EXPECT_FALSE(SongModule::DontShowiPhoneWarning);

    EXPECT_FALSE(MobileDevice::connected);
    EXPECT_FALSE(MobileDevice::databaseReady);
    EXPECT_EQ(MobileDevice::bufferSize, 524288);
    EXPECT_TRUE(MobileDevice::displayiPhoneBuffer);
}

// The arrays belong to the process, not to the fixture, so they are emptied on both sides of a
// test: before it, against leftovers, and after it, for whatever runs next.
class GlobalArrays : public ::testing::Test {
protected:
    void SetUp() override { Module1::resetToStartValues(); }
    void TearDown() override { Module1::resetToStartValues(); }
};

TEST_F(GlobalArrays, AccessOutsideTheBoundsThrows) {
    // After the reset the upper bound is -1, so even index 0 is outside.
    EXPECT_THROW(Module1::aSongs(0, 0), OutOfBoundsException);
    EXPECT_THROW(Module1::aAvailableiPods[0], OutOfBoundsException);

    // redim() takes the highest index of each dimension, so (2, 19) gives 3 by 20 cells. Cell (2,
    // 19) is the last one, and 3 and 20 are the first indexes beyond.
    Module1::aSongs.redim(2, 19);
    EXPECT_NO_THROW(Module1::aSongs(2, 19) = "last cell");
    EXPECT_THROW(Module1::aSongs(3, 0), OutOfBoundsException);
    EXPECT_THROW(Module1::aSongs(0, 20), OutOfBoundsException);
    EXPECT_THROW(Module1::aSongs(-1, 0), OutOfBoundsException);

    SongModule::aSongDateAML.redim(2, 2);
    // Each dimension is checked by itself: 1 is within 0..2, but 3 is not, so the pair is refused.
    EXPECT_THROW(SongModule::aSongDateAML(1, 3), OutOfBoundsException);
    SongModule::aSongsSize.redim(2);
    EXPECT_THROW(SongModule::aSongsSize[3], OutOfBoundsException);
}

// The helper shells over a Resources folder made by the test; the helpers are tiny scripts.
class HelperShells : public ::testing::Test {
protected:
    // The folder must exist and be set before a shell looks for its helper. The second shell goes
    // into the global Module1::ipSHLCon because iPhoneShell starts and stops it from there.
    void SetUp() override {
        Module1::resetToStartValues();
        ASSERT_TRUE(dir_.isValid());
        resources_ = FolderItem(dir_.path()).child("Resources");
        ASSERT_TRUE(resources_.createAsFolder());
        iPhoneShell::setResourcesFolder(resources_.path());
        Module1::ipSHLCon = std::make_unique<iPhoneConShell>();
        Module1::ipSHLCon->Mode = 2;
    }
    // The reset lets go of the global shell while the temporary folder still exists; dir_ removes
    // the folder later, when the fixture is destroyed.
    void TearDown() override {
        Module1::resetToStartValues();
        iPhoneShell::setResourcesFolder(QString());
    }

    // A helper that appends every line it reads to "<name>.log" beside itself and ends when
    // its input ends.
    void installRecordingHelper(const QString& name) {
        const QString path = resources_.child(name).path();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // "$0" is the path the script was started by, so the log lands beside it. IFS= and -r keep
        // spaces and backslashes in a line as they were sent.
        f.write("#!/bin/sh\nwhile IFS= read -r line; do printf '%s\\n' \"$line\" >> \"$0.log\"; "
                "done\n");
        // Closed before it is run, since Linux refuses to execute a file that is still open for
        // writing; the execute permission is needed as well.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QStringList received(const QString& name) const {
        QFile f(resources_.child(name + ".log").path());
        // A helper that logged nothing has no log file and gives an empty list, the same as an
        // empty log.
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir dir_;
    FolderItem resources_;
    ScopedFakeSpecialFolders folders_;
};

TEST_F(HelperShells, NewShellRunsNothingAndHasNoFlagsSet) {
    iPhoneShell shell;
    EXPECT_FALSE(shell.IsRunning());
    EXPECT_FALSE(shell.connectInProgress || shell.callbackRegistered || shell.isConnectediPhone ||
                 shell.isRegisterediPhone || shell.databaseRequested || shell.oldDBRequested ||
                 shell.isiPhone || shell.databasePresent);
    EXPECT_FALSE(iPhoneConShell().IsRunning());
}

TEST_F(HelperShells, MissingHelperRunsNothingAndStaysConnecting) {
    iPhoneShell shell;
    // Set beforehand so that the check below shows ConnectiPhone() clearing it even when no helper
    // is found.
    shell.databasePresent = true;
    shell.ConnectiPhone();
    EXPECT_FALSE(shell.IsRunning());
    EXPECT_TRUE(shell.helperMissing); // so that the device search looks for it again
    EXPECT_TRUE(shell.connectInProgress);
    EXPECT_FALSE(shell.databasePresent);
    EXPECT_FALSE(Module1::ipSHLCon->IsRunning());
}

TEST_F(HelperShells, ConnectStartsBothHelpersAndDisconnectSendsQuitAndStopsThem) {
    installRecordingHelper("Tessaly");
    installRecordingHelper("Varnholt");
    iPhoneShell shell;
    shell.Mode = 2;
    shell.ConnectiPhone();
    ASSERT_TRUE(shell.IsRunning());
    EXPECT_TRUE(Module1::ipSHLCon->IsRunning());
    EXPECT_TRUE(shell.connectInProgress);

    // The script sends no replies, so the flags are set by hand to give the disconnect something
    // to clear.
    shell.isConnectediPhone = shell.isRegisterediPhone = shell.callbackRegistered = true;
    shell.DisconnectiPhone();
    EXPECT_FALSE(shell.IsRunning());
    EXPECT_FALSE(Module1::ipSHLCon->IsRunning());
    EXPECT_FALSE(shell.isConnectediPhone || shell.isRegisterediPhone || shell.callbackRegistered);
    EXPECT_EQ(received("Tessaly"), QStringList{"quit"});
}

TEST_F(HelperShells, FetchesDeleteTheOldCopyAndAskOnlyWhenConnectedAndRegistered) {
    installRecordingHelper("Tessaly");
    const FolderItem tmp = folders_.temporary();
    // ASSERT_TRUE leaves only the lambda when it fails; the test is marked as failed but runs on.
    const auto plant = [&](const QString& name) {
        QFile f(tmp.child(name).path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    };
    iPhoneShell shell;
    shell.ConnectiPhone();
    ASSERT_TRUE(shell.IsRunning());

    // The stale copy is deleted although the request itself is held back, so an old database
    // cannot be taken for a new one.
    plant("iTunesCDB");
    shell.isConnectediPhone = true; // not registered yet: nothing is asked
    shell.GetDatabase();
    EXPECT_FALSE(tmp.child("iTunesCDB").exists());
    EXPECT_FALSE(shell.databaseRequested);

    shell.isRegisterediPhone = true;
    plant("Play Counts");
    shell.GetDatabase();
    shell.GetPlaycounts();
    shell.GetOTGPlaylistInfo();
    EXPECT_FALSE(tmp.child("Play Counts").exists());
    EXPECT_TRUE(shell.databaseRequested);
    EXPECT_TRUE(shell.otgRequested);
    EXPECT_TRUE(shell.timeToDisconnect);
    shell.DisconnectiPhone();

    // A request names the device path, then the local target, then a number, parted by "|||". With
    // t = "/tmp/x" the target is "/tmp/x/iTunesCDB".
    const QString t = tmp.path();
    // One request at a time: the later two wait for the first one's reply, which never came.
    EXPECT_EQ(received("Tessaly"), (QStringList{"gfr /iTunes_Control/iTunes/iTunesCDB ||| " + t +
                                                    "/iTunesCDB ||| 33554432",
                                                "quit"}));
    // The disconnect drops the requests still waiting as well as the one already sent.
    EXPECT_FALSE(shell.databaseRequested || shell.pcRequested || shell.otgRequested);
}
