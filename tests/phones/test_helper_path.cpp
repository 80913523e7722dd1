// The helper path with the real helpers, each reaching the phone through the real layer with
// the stand-in preloaded in front of libimobiledevice; the phone comes from the environment
// the helpers inherit.
#include "PhonesFixture.h"

#include "copy/MDConnectWait.h"
#include "device/DatabaseBounds.h"
#include "mobiledevice/FetchBounds.h"
#include "platform/ScopedEnvironment.h"
#include "support/FnThread.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

namespace phones {
namespace {

class HelperPathTest : public PhonesTest {
protected:
    void SetUp() override {
        PhonesTest::SetUp();
        iPhoneShell::setResourcesFolder(QStringLiteral(KORVESSA_HELPERS_DIR));
    }
    void TearDown() override {
        if (Module1::ipSHL && Module1::ipSHL->IsRunning()) Module1::ipSHL->DisconnectiPhone();
        PhonesTest::TearDown();
    }
    // The phone the helpers started from now on will find.
    void usePhone(const std::string& fields) {
        phoneEnv.emplace("STANDIN_PHONES", QByteArray(("udid=helper-phone;model=iPhone;root=" +
                                                       phone.path().toStdString() + ";" + fields)
                                                          .c_str()));
    }
    static bool waitFor(const std::function<bool()>& done, int ms = 15000) {
        return Scheduler::instance().runUntil(done, ms);
    }
    iPhoneShell& shell() { return *Module1::ipSHL; }

    ScopedEnvironment preload{"LD_PRELOAD", KORVESSA_STANDIN_LIBRARY};
    std::optional<ScopedEnvironment> phoneEnv;
};

TEST_F(HelperPathTest, AnIOS12PhoneIsRegisteredAndItsDatabaseFetched) {
    usePhone("ios=12.4");
    shell().ConnectiPhone();
    ASSERT_TRUE(waitFor([this] { return shell().isRegisterediPhone && shell().isiPhone; }))
        << deviceLog().toStdString();
    EXPECT_FALSE(shell().connectFailed);
    shell().GetDatabase();
    ASSERT_TRUE(waitFor([] { return Module1::MobileDeviceFound; })) << deviceLog().toStdString();
    EXPECT_EQ(readFile(WorkingCopies::workingCopy(WorkingCopies::kITunesDB).path()), plainDatabase);
    EXPECT_FALSE(deviceLog().contains("failed")) << deviceLog().toStdString();
}

// An iOS 12 phone whose pair record it no longer trusts: Tessaly says the session did not
// start (no ValidatePair is sent that the phone would refuse), and the copy job's wait for
// the registration ends at once with its message, which names an iPhone though no model
// reply came.
TEST_F(HelperPathTest, AnIOS12PhoneThatRefusesTheSessionEndsTheWait) {
    usePhone("ios=12.4;record=OLD-HOST");
    ASSERT_TRUE(shell().displayNameMD.isEmpty());
    Module1::MobileDeviceFound = true;
    QElapsedTimer clock;
    clock.start();
    bool waited = false;
    Thread::start<FnThread>([&](Thread& self) {
        HelperCopyWaits::MDConnectWait(self);
        waited = true;
    });
    ASSERT_TRUE(waitFor([&] { return waited; }));
    // Well before the wait's own end of ten seconds.
    EXPECT_LT(clock.elapsed(), 8000);
    EXPECT_TRUE(shell().connectFailed);
    EXPECT_TRUE(deviceLog().contains("failed, Session NOT Started")) << deviceLog().toStdString();
    EXPECT_FALSE(deviceLog().contains("Pairing NOT Valid"));
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("iPhone not found")});
    EXPECT_FALSE(Module1::MobileDeviceFound);
    EXPECT_TRUE(Module1::CancelList);
}

TEST_F(HelperPathTest, AHundredMebibyteDatabaseIsFetched) {
    QByteArray big(100 << 20, Qt::Uninitialized);
    for (qsizetype i = 0; i < big.size(); i += 4096)
        big[i] = char(i >> 12);
    putOnPhone(kITunes + "iTunesCDB", big);
    usePhone("ios=12.4");
    shell().ConnectiPhone();
    ASSERT_TRUE(waitFor([this] { return shell().isRegisterediPhone; }));
    shell().GetDatabase();
    ASSERT_TRUE(waitFor([] { return Module1::MobileDeviceFound; }, 60000));
    // Compared whole, not printed: a difference is a hundred mebibytes long.
    EXPECT_TRUE(readFile(WorkingCopies::workingCopy(QStringLiteral("iTunesCDB")).path()) == big);
}

// A phone whose files never end (each grows as it is read): Tessaly stops each copy soon
// past its bound, deletes it and says the copy failed; a song is bounded by its size in the
// database with a little room, the play counts by what their reader takes, whatever size
// the program gave for them.
TEST_F(HelperPathTest, EndlessFilesStopAtTheirBoundsAndLeaveNoCopy) {
    putOnPhone(kITunes + "Play Counts", QByteArray(96, 'p'));
    usePhone("ios=12.4;grow=1000000000000");
    shell().ConnectiPhone();
    ASSERT_TRUE(waitFor([this] { return shell().isRegisterediPhone; }));
    const QString onPhone = phone.path() + "/iTunes_Control/Music/F00/AAAA.mp3";
    const qint64 songSize = songs[0].bytes.size();
    ASSERT_EQ(QFileInfo(onPhone).size(), songSize);
    QTemporaryDir target;
    const FolderItem copy(target.path() + "/AAAA.mp3");
    shell().getSong(QStringLiteral("/iTunes_Control/Music/F00/AAAA.mp3"), copy, int(songSize));
    ASSERT_TRUE(shell().waitingForSong);
    ASSERT_TRUE(waitFor([this] { return !shell().waitingForSong; }));
    EXPECT_EQ(shell().lastCopyError, 1);
    EXPECT_FALSE(copy.exists());
    EXPECT_TRUE(deviceLog().contains("Copy Failed. ERROR totalread.")) << deviceLog().toStdString();
    // The phone's file grows by a little after each read: reading stopped at the bound.
    const qint64 grown = QFileInfo(onPhone).size() - songSize;
    EXPECT_GE(grown, MobileDevice::kSongRoomBytes);
    EXPECT_LE(grown, MobileDevice::kSongRoomBytes + 4 * 4096);

    shell().GetPlaycounts();
    ASSERT_TRUE(shell().pcRequested);
    ASSERT_TRUE(waitFor([this] { return !shell().pcRequested; }, 60000));
    EXPECT_FALSE(WorkingCopies::workingCopy(WorkingCopies::kPlayCounts).exists());
    const qint64 counts = QFileInfo(phone.path() + kITunes + "Play Counts").size();
    EXPECT_GE(counts, DatabaseReader::kMaxPlayCountsBytes);
    EXPECT_LE(counts, DatabaseReader::kMaxPlayCountsBytes + 96 + 4 * 4096);
}

// The watcher ends with the program on both paths: the program holds its input open, and
// the end of that input is the program's end.
TEST_F(HelperPathTest, VarnholtEndsWhenTheProgramIsGone) {
    usePhone("ios=12.4");
    for (const QStringList& arguments :
         {QStringList{}, QStringList{"--device-root", phone.path()}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        QProcess p;
        p.start(QStringLiteral(KORVESSA_HELPERS_DIR "/Varnholt"), arguments);
        ASSERT_TRUE(p.waitForStarted());
        EXPECT_FALSE(p.waitForFinished(500)); // it watches while the program is there
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(5000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_FALSE(p.readAll().contains("Disconnected from Callback"));
    }
}

} // namespace
} // namespace phones
