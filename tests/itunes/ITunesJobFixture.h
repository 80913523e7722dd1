#pragma once
// A controlled world for the iTunes jobs: the copy job's world (main window, fake volumes,
// scripted dialogs, virtual clock, helper shells without helpers) plus a fake script host
// playing iTunes, an iTunes Music folder and a Desktop of the test's own.
#include "copy/test_copyjob_fixture.h"

#include "browser/PlaylistWindow.h"
#include "copy/SongModuleState.h"
#include "framework/Date.h"
#include "itunes/AppleScriptErrorWindow.h"
#include "platform/SpecialFolders.h"
#include "support/FakeScriptHost.h"
#include "support/FakeVolumes.h"

#include <QLabel>
#include <QProgressBar>

namespace itunesjob {

using Kind = FakeScriptHost::Kind;

// One song of a test device (a database track) with what the library search compares. Its
// location and size are given when the device is made; its file holds content(position).
struct Track : ITunesDBBuilder::TrackSpec {
    Track(QString title, QString artist, QString album, QString file, int32_t track = 1,
          int32_t timeMs = 215999, int32_t bitrate = 192,
          QString kind = QStringLiteral("MPEG audio file"), uint8_t rating = 0,
          int32_t playCount = 0, uint32_t lastPlayed = 0, std::optional<int32_t> id = {})
        : TrackSpec(song(std::move(title), std::move(artist), std::move(album), track, timeMs,
                         bitrate, std::move(kind))),
          file(std::move(file)) {
        this->rating = rating; // 20 per star
        this->playCount = playCount;
        this->lastPlayed = lastPlayed;
        this->trackId = id; // none: the position from 1
    }
    QString file; // "F00:AAAA.mp3" below the device's Music folder
};

class ITunesJobTest : public copyjob::CopyJobTest {
protected:
    void SetUp() override {
        CopyJobTest::SetUp();
        ASSERT_TRUE(home.isValid());
        music = FolderItem(home.filePath("iTunes/iTunes Music"));
        ASSERT_TRUE(music.createAsFolder());
        SongModule::iTunesMusicFolder = music;
        Module1::preserveRatings = Module1::OverwriteTags = true;
        Module1::createLogFiles = false;
    }
    void TearDown() override {
        Scheduler::instance().runUntilIdle(10000);
        if (PlaylistWindow* d = PlaylistWindow::existing()) d->close();
        if (AppleScriptErrorWindow::exists()) AppleScriptErrorWindow::instance().close();
        CopyJobTest::TearDown();
        SongModule::iTunesMusicFolder = FolderItem();
        Module1::createLogFiles = false;
        Module1::aPlaylists.clear();
    }

    // A mounted iPod holding `list` (each file `content(i)`), in ListBox1, current device.
    void mountIPod(const std::vector<Track>& list,
                   const std::vector<ITunesDBBuilder::PlaylistSpec>& lists = {}) {
        const FolderItem root = volumes.addIPod(QStringLiteral("iPod"));
        ipodRoot = root.path();
        loadDevice(list, ipodRoot, QStringLiteral("iPod_Control"), lists);
        Module1::iPodFound = true;
        Module1::currentiPod = volumes.count() - 1;
    }

    // A phone on the direct path holding `list` below phone.path(); its fetch copies from
    // there as the device would.
    void attachDirectPhone(const std::vector<Track>& list,
                           const std::vector<ITunesDBBuilder::PlaylistSpec>& lists = {}) {
        loadDevice(list, phone.path(), QStringLiteral("iTunes_Control"), lists);
        MobileDevice::connected = true;
        const QString root = phone.path();
        CopyJob::phoneTransfers().directGet = [root](const QString& path, const FolderItem& dest,
                                                     bool, qint64) {
            QFile::remove(dest.path());
            QFile::copy(root + path, dest.path());
        };
    }

    void loadDevice(const std::vector<Track>& list, const QString& deviceRoot,
                    const QString& control,
                    const std::vector<ITunesDBBuilder::PlaylistSpec>& lists) {
        tracks = list;
        for (size_t i = 0; i < tracks.size(); ++i) {
            Track& t = tracks[i];
            t.location = TestSupport::deviceLocation(control, t.file);
            const QByteArray bytes = copyjob::content(int(i) + 1);
            t.size = uint32_t(bytes.size());
            if (FolderItem::isSafeName(t.file.section(':', -1))) {
                ASSERT_TRUE(
                    copyjob::writeFile(TestSupport::songFilePath(deviceRoot, t.location), bytes));
            }
        }
        // The songs in ListBox1 as after a read, the playlists in the playlist table.
        ASSERT_EQ(TestSupport::readTracks({tracks.begin(), tracks.end()}, lists),
                  int(tracks.size()));
        TestSupport::showAllSongs(*w);
    }

    // The library track iTunes would hold for device song `i`.
    FakeScriptHost::Track libraryTrack(size_t i) const {
        FakeScriptHost::Track t;
        t.name = tracks[i].title;
        t.artist = tracks[i].artist;
        t.album = tracks[i].album;
        t.kind = tracks[i].kind;
        t.trackNumber = tracks[i].track;
        t.duration = tracks[i].timeMs / 1000.0;
        t.bitRate = tracks[i].bitrate;
        return t;
    }

    // Runs the add job over the selected rows (all when none given).
    void runAdd(std::vector<int> rows = {}) {
        select(std::move(rows));
        Module1::needToAddToLibrary = true;
        runJob();
    }

    QString datedFolder() const {
        const Date now;
        return music.path() + QStringLiteral("/_Korvessa Music/Added_") +
               QStringLiteral("%1-%2-%3")
                   .arg(now.year(), 4, 10, QLatin1Char('0'))
                   .arg(now.month(), 2, 10, QLatin1Char('0'))
                   .arg(now.day(), 2, 10, QLatin1Char('0'));
    }
    QString additions() const { return QStringLiteral("Additions ") + Date().shortDate(); }
    QStringList desktopFiles() const {
        return QDir(Platform::desktopFolder().path()).entryList(QDir::Files);
    }

    QTemporaryDir home;
    ScopedFakeSpecialFolders specialFolders{home.path()};
    ScopedFakeScriptHost host;
    FolderItem music;
    std::vector<Track> tracks;
};

// Three songs of one album, each with its own file.
inline std::vector<Track> threeTracks() {
    return {
        {QStringLiteral("Intro"), QStringLiteral("Ada Sun"), QStringLiteral("Low Tide"),
         QStringLiteral("F00:AAAA.mp3"), 1, 215999, 192, QStringLiteral("MPEG audio file"), 60,
         12, ITunesDBBuilder::macSeconds(2008, 3, 14, 9, 30)},
        {QStringLiteral("Harbour"), QStringLiteral("Ada Sun"), QStringLiteral("Low Tide"),
         QStringLiteral("F01:BBBB.mp3"), 2, 180500, 192},
        {QStringLiteral("Paper Moon"), QStringLiteral("Unnamed Artist"), QStringLiteral("Low Tide"),
         QStringLiteral("F02:CCCC.m4a"), 3, 200000, 256, QStringLiteral("AAC audio file"), 100},
    };
}

} // namespace itunesjob
