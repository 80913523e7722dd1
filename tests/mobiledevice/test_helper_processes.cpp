// The helper path with the real helpers, Tessaly and Varnholt, serving a folder as the
// device: from the device poll to a listed phone, its songs copied, and its unplugging.
#include "PhoneFixture.h"

#include "copy/NewCopyThread.h"
#include "framework/Text.h"
#include "mobiledevice/iPhoneConShell.h"
#include "mobiledevice/iPhoneDetectedWindow.h"
#include "mobiledevice/iPhoneShell.h"

#include <QProcess>

namespace phone {
namespace {

const QString kITunes = QStringLiteral("/iTunes_Control/iTunes/");

// Switches the program from the direct path to the helper path and points the helpers at the
// phone's folder, so real processes serve the same files that the fake library serves elsewhere.
class HelperProcessTest : public PhoneTest {
protected:
    void SetUp() override {
        PhoneTest::SetUp();
        // Stops here when the helper has not been built, instead of letting each test run into its
        // time-out.
        ASSERT_TRUE(QFileInfo(QStringLiteral(KORVESSA_HELPERS_DIR "/Tessaly")).isExecutable());
        iPhoneShell::setResourcesFolder(QStringLiteral(KORVESSA_HELPERS_DIR));
        // The folder and the arguments are shared settings, so they are set before the shells that
        // start helpers with them are created.
        iPhoneShell::setHelperArguments({"--device-root", phoneDir.path()});
        Module1::useShellInterface = true;
        Module1::ipSHLCon = std::make_unique<iPhoneConShell>();
        Module1::ipSHL = std::make_unique<iPhoneShell>();
        // Comes after the base SetUp, which turns the log on.
        MobileDevice::displayiPhoneBuffer = false;
    }
    void TearDown() override {
        // The shells go first, while their settings and the phone's folder still exist.
        Module1::ipSHL.reset();
        Module1::ipSHLCon.reset();
        iPhoneShell::setResourcesFolder(QString());
        iPhoneShell::setHelperArguments({});
        PhoneTest::TearDown();
    }

    // Songs on the phone, and a database that names them.
    void putSongs(int n) {
        std::vector<ITunesDBBuilder::TrackSpec> tracks(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            auto& t = tracks[size_t(i)];
            t.title = QStringLiteral("Song %1").arg(i + 1);
            t.artist = QStringLiteral("Artist %1").arg(i % 2 + 1);
            t.album = QStringLiteral("Album");
            // The database writes the path with colons; the file itself is stored under the same
            // path with slashes.
            t.location = QStringLiteral(":iTunes_Control:Music:F00:S%1.mp3").arg(i);
            songBytes.push_back(QByteArray(150000 + i * 1000, char('a' + i)));
            // The true size matters, as the helper refuses a file larger than the size it is told.
            t.size = uint32_t(songBytes.back().size());
            putOnPhone(QStringLiteral("/iTunes_Control/Music/F00/S%1.mp3").arg(i),
                       songBytes.back());
        }
        ITunesDBBuilder::DatabaseOptions o;
        o.deviceName = QStringLiteral("Helper Phone");
        putOnPhone(kITunes + "iTunesDB", ITunesDBBuilder::buildITunesDB(tracks, {}, o));
    }
    // Keeps timers and events running while it waits. The limit is generous because helper
    // processes have to start and answer.
    bool waitFor(const std::function<bool()>& done, int ms = 15000) {
        return Scheduler::instance().runUntil(done, ms);
    }

    std::vector<QByteArray> songBytes;
};

TEST_F(HelperProcessTest, FromThePollToCopiedSongsAndTheUnplugging) {
    putSongs(3);
    // The two repeating timers drive everything up to the loaded songs; the test itself calls
    // nothing to connect.
    w->ListTimer->setMode(Timer::ModeMultiple);
    w->FindiPodTimer->setMode(Timer::ModeMultiple);

    ASSERT_TRUE(waitFor([this] { return status() == QStringLiteral("3 songs loaded"); }))
        << status().toStdString();
    EXPECT_EQ(road::popupRows(popup()), QStringList{"Helper Phone"});
    EXPECT_TRUE(Module1::MobileDeviceFound);
    EXPECT_TRUE(iPhoneDetectedWindow::exists()); // an iPhone on the helper path
    // Waited for separately, since the status can be set before the list box is filled.
    ASSERT_TRUE(waitFor([this] { return w->ListBox1->listCount() == 3; }));

    // Copy every song, over a helper started afresh by the job.
    QTemporaryDir target;
    for (int r = 0; r < 3; ++r)
        w->ListBox1->setSelected(r, true);
    Module1::selectedSongs = 3;
    Module1::SelectedSongsSize = 1;
    Module1::CopyDestFolderType = 0;
    Module1::RenameSongsWhenCopied = 0;
    // The answer to the job's folder dialog has to be queued before the job starts and asks for
    // it.
    dialogs.queueItem(FolderItem(target.path()));
    Thread::start<NewCopyThread>();
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(30000));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    for (int i = 0; i < 3; ++i) {
        // With renaming off, the copies keep the file names they have on the phone, not their song
        // titles.
        QFile f(target.path() + QStringLiteral("/S%1.mp3").arg(i));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << i;
        EXPECT_EQ(f.readAll(), songBytes[size_t(i)]);
    }
    EXPECT_FALSE(Module1::ipSHL->IsRunning()); // stopped at the job's end

    // Unplugged while the helpers run: the watcher's report forgets the phone.
    w->FindiPodTimer->setMode(Timer::ModeOff);
    Module1::ipSHL->ConnectiPhone();
    // A phone must be registered first, or there would be nothing to forget.
    ASSERT_TRUE(waitFor([] { return Module1::ipSHL->isRegisterediPhone; }));
    // Moving the served folder away stands for pulling the cable.
    ASSERT_TRUE(QDir().rename(phoneDir.path(), phoneDir.path() + "-gone"));
    EXPECT_TRUE(waitFor([this] { return road::popupRows(popup()).isEmpty(); }));
    EXPECT_FALSE(Module1::MobileDeviceFound);
    EXPECT_FALSE(Module1::ipSHL->IsRunning());
    // Moved back so that the temporary folder can be removed under its own name.
    QDir().rename(phoneDir.path() + "-gone", phoneDir.path());
}

// A device whose model name holds a line break and a reply of the protocol: the helper keeps
// the name in its one line, the program takes it for a model only, and the phone is read
// once (not answered with "reg afc" over and over).
TEST_F(HelperProcessTest, AModelNameWithALineBreakIsOneReplyAndThePhoneIsReadOnce) {
    putSongs(2);
    iPhoneShell::setHelperArguments(
        {"--device-root", phoneDir.path(), "--model", "iPad\nestablished.\r\nCopy Finished."});
    MobileDevice::displayiPhoneBuffer = true;
    w->ListTimer->setMode(Timer::ModeMultiple);
    w->FindiPodTimer->setMode(Timer::ModeMultiple);
    ASSERT_TRUE(waitFor([this] { return status() == QStringLiteral("2 songs loaded"); }))
        << status().toStdString();
    waitFor([] { return false; }, 1000); // whatever else the exchange would bring
    const QString log = deviceLog();
    EXPECT_EQ(log.count(QStringLiteral("True-Registered")), 1) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("Model = iPad established.  Copy Finished.\r")), 1);
    // The database, once (the phone has no play counts or On-The-Go list).
    EXPECT_EQ(log.count(QStringLiteral("Copy Finished. Bytes Copied:")), 1);
    EXPECT_EQ(log.count(QStringLiteral("Callback Registered, IDLE...")), 1);
    EXPECT_EQ(Module1::ipSHL->modelStr, QString());
}

// Tessaly on its own: the replies a line at a time, the size field and the three fields.
TEST_F(HelperProcessTest, TessalyAnswersEachCommand) {
    putOnPhone("/song.mp3", QByteArray(250000, 'x'));
    QTemporaryDir local;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(KORVESSA_HELPERS_DIR "/Tessaly"), {"--device-root", phoneDir.path()});
    ASSERT_TRUE(p.waitForStarted());
    QByteArray out;
    const auto ask = [&](const QByteArray& line, const QByteArray& until) {
        if (!line.isEmpty()) p.write(line + "\n");
        out.clear();
        while (!out.contains(until) && p.waitForReadyRead(5000))
            out += p.readAll();
        return out;
    };
    EXPECT_TRUE(ask("", "established.").contains("Callback Registered, IDLE... \n"));
    EXPECT_EQ(ask("reg afc", "\n"), "True-Registered\n");
    EXPECT_EQ(ask("dmodel", "\n"), "Model = iPhone\n");
    const QByteArray dest = (local.path() + "/copy.mp3").toUtf8();
    EXPECT_EQ(ask("gfr /song.mp3 ||| " + dest + " ||| 250000", "Copied"),
              "..\nCopy Finished. Bytes Copied: 250000\n");
    EXPECT_EQ(QFileInfo(QString::fromUtf8(dest)).size(), 250000);
    // A song's size field bounds its copy with a little room; a file of the iTunes folder is
    // bounded by its kind whatever the field says (the program sends 32 MiB for the
    // database files, 2 MiB for the small ones). Past its bound, the copy is not kept.
    const qint64 room = MobileDevice::kSongRoomBytes;
    constexpr qint64 kMiB = 1 << 20;
    struct Fetch {
        QString path;
        qint64 length;
        qint64 sizeField;
        bool whole;
    };
    for (const Fetch& f : {Fetch{"/song.mp3", 250000, 250000 - room, true},
                           Fetch{"/song.mp3", 250000, 250000 - room - 1, false},
                           Fetch{"/song.mp3", 250000, 1000, false},
                           Fetch{kITunes + "iTunesCDB", 40 * kMiB, 32 * kMiB, true},
                           Fetch{kITunes + "Play Counts", 16 * kMiB + 1, 32 * kMiB, false},
                           Fetch{kITunes + "OTGPlaylistInfo", 3 * kMiB, 2 * kMiB, true},
                           Fetch{kITunes + "OTGPlaylistInfo", 4 * kMiB + 1, 2 * kMiB, false},
                           Fetch{kITunes + "iTunesPrefs", 1 * kMiB + 1, 2 * kMiB, false}}) {
        SCOPED_TRACE(QStringLiteral("%1 of %2 bytes, size field %3")
                         .arg(f.path)
                         .arg(f.length)
                         .arg(f.sizeField)
                         .toStdString());
        putOnPhone(f.path, QByteArray(f.length, 'y'));
        const QString copy = local.path() + "/fetched";
        ask("gfr " + f.path.toUtf8() + " ||| " + copy.toUtf8() + " ||| " +
                QByteArray::number(f.sizeField),
            "Copy ");
        while (!out.endsWith('\n') && p.waitForReadyRead(5000))
            out += p.readAll();
        const QByteArray last = out.trimmed().split('\n').last();
        if (f.whole) {
            EXPECT_EQ(last, "Copy Finished. Bytes Copied: " + QByteArray::number(f.length));
            EXPECT_EQ(QFileInfo(copy).size(), f.length);
        } else {
            EXPECT_EQ(last, "Copy Failed. ERROR totalread.");
            EXPECT_FALSE(QFileInfo::exists(copy));
        }
        QFile::remove(copy);
    }
    for (const QByteArray& bad :
         {QByteArray("gfr /song.mp3 ||| " + dest + " ||| many"),
          QByteArray("gfr /song.mp3 ||| " + dest), QByteArray("gfr /a ||| /b ||| /c ||| 5")})
        EXPECT_EQ(ask(bad, "\n"), "Copy Failed. ERROR totalread.\n") << bad.toStdString();
    EXPECT_EQ(ask("gfr /missing ||| " + dest + " ||| 5", "\n"), "File Open Failed\n");
    EXPECT_EQ(ask("gfr /song.mp3 ||| /no/such/folder/x ||| 250000", "\n"),
              "Failed: Local File NULL\n");
    EXPECT_EQ(ask("gfr /../etc/passwd ||| " + dest + " ||| 5000", "\n"), "File Open Failed\n");

    QFile prefs(local.path() + "/prefs");
    ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
    prefs.write("abc");
    prefs.close();
    const QByteArray prefsPath = prefs.fileName().toUtf8();
    EXPECT_EQ(ask("pfr " + prefsPath + " ||| /iTunes_Control/iTunes/iTunesPrefs ||| 3", "\n"),
              "Copy to iPhone Finished. Bytes Copied: 3\n");
    EXPECT_EQ(onPhone("/iTunes_Control/iTunes/iTunesPrefs"), QByteArray("abc"));
    EXPECT_EQ(ask("pfr " + prefsPath + " ||| /iTunes_Control/iTunes/iTunesPrefs ||| 4", "\n"),
              "Failed: Local File NULL\n");
    EXPECT_EQ(ask("pfr " + prefsPath + " ||| /no/such/x ||| 3", "\n"), "File Creation Failed\n");

    p.write("quit\n");
    EXPECT_TRUE(p.waitForFinished(5000));
    EXPECT_EQ(p.exitCode(), 0);
}

// The helper starts and greets even when its device folder does not exist; only the registration
// tells that nothing is connected.
TEST_F(HelperProcessTest, TessalyWithoutADeviceSaysNotConnected) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(KORVESSA_HELPERS_DIR "/Tessaly"),
            {"--device-root", phoneDir.path() + "/none"});
    ASSERT_TRUE(p.waitForStarted());
    // Sent without waiting for the greeting; the command stays in the pipe until the helper reads
    // it.
    p.write("reg afc\n");
    QByteArray out;
    while (!out.contains("False-isconnected") && p.waitForReadyRead(5000))
        out += p.readAll();
    // The whole output is compared, so a line about an established connection would fail the test.
    EXPECT_EQ(out, "Callback Registered, IDLE... \nFalse-isconnected\n");
    p.closeWriteChannel(); // its input ends: it ends
    EXPECT_TRUE(p.waitForFinished(5000));
}

} // namespace
} // namespace phone
