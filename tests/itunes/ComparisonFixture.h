#pragma once
// The songs-not-in-iTunes job over a song table read by the database reader from a database
// built in the test, and a library file written into a temporary folder. A main window (its
// single instance, without the start-up sequence, its timers stopped) holds the lists.
#include "app/MainWindow.h"
#include "browser/PlaylistWindow.h"
#include "copy/SongModuleState.h"
#include "device/DatabaseReader.h"
#include "device/Module1.h"
#include "device/Playlists.h"
#include "device/ProgressWindow.h"
#include "framework/ListBox.h"
#include "framework/Thread.h"
#include "framework/Timer.h"
#include "framework/WindowAccessor.h"
#include "itunes/ParseiTunesXMLThread.h"
#include "support/FakeDialogs.h"
#include "support/ITunesDBBuilder.h"
#include "support/ITunesLibraryBuilder.h"
#include "support/QtPrinters.h"
#include "support/SongTableFill.h"
#include "support/StartValues.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QStringList>
#include <QTemporaryDir>

namespace comparison_test {

// A device song (a track of the database) and the library track that is the same song,
// field by field.
struct Song : ITunesDBBuilder::TrackSpec {
    Song(QString title, QString artist = QStringLiteral("Beck"),
         QString album = QStringLiteral("Mellow Gold"), int32_t track = 3, int32_t timeMs = 234000,
         int32_t bitrate = 192, QString kind = QStringLiteral("MPEG audio file"))
        : TrackSpec(song(std::move(title), std::move(artist), std::move(album), track, timeMs,
                         bitrate, std::move(kind))) {}
};

inline ITunesLibraryBuilder::Track libraryTrack(const Song& s) {
    ITunesLibraryBuilder::Track t;
    t.name = s.title;
    if (!s.artist.isEmpty()) t.artist = s.artist;
    if (!s.album.isEmpty()) t.album = s.album;
    t.trackNumber = s.track;
    t.totalTime = s.timeMs;
    t.bitRate = s.bitrate;
    t.kind = s.kind;
    return t;
}

inline void resetComparisonGlobals() {
    ReadPlaylistsThread::stopAll();
    Module1::resetToStartValues();
    Module1::setColumnIndexes();
}

class ComparisonTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        resetComparisonGlobals();
        w = &Single<MainWindow>::get();
        for (Timer* t : {w->ListTimer, w->ColWidthTimer, w->FindiPodTimer})
            t->setMode(Timer::ModeOff);
        Scheduler::instance().setSliceMicroseconds(5000);
    }
    void TearDown() override {
        Scheduler::instance().runUntilIdle(10000);
        Scheduler::instance().setSliceMicroseconds(5000);
        if (ProgressWindow::exists()) ProgressWindow::instance().close();
        if (PlaylistWindow* d = PlaylistWindow::existing()) d->close();
        delete MainWindow::existing();
        TestSupport::processDeferredDeletes();
        resetComparisonGlobals();
    }

    // The device's song table: one row per song, in this order, song i in file "F00:S<i>.mp3".
    void loadDevice(const std::vector<Song>& songs) {
        std::vector<ITunesDBBuilder::TrackSpec> tracks(songs.begin(), songs.end());
        for (size_t i = 0; i < tracks.size(); ++i)
            tracks[i].location = TestSupport::deviceLocation(QStringLiteral("iPod_Control"),
                                                             QStringLiteral("F00:S%1.mp3").arg(i));
        TestSupport::readTracks(tracks);
    }
    // The library file, named by iTunesXMLLocation.
    void writeLibrary(const QByteArray& xml) {
        const QString path = dir.path() + QStringLiteral("/iTunes Music Library.xml");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(xml), xml.size());
        f.close();
        SongModule::iTunesXMLLocation = FolderItem(path);
    }
    void writeLibrary(const std::vector<Song>& songs) {
        std::vector<ITunesLibraryBuilder::Track> tracks;
        for (const Song& s : songs)
            tracks.push_back(libraryTrack(s));
        writeLibrary(ITunesLibraryBuilder::library(tracks));
    }
    // One run of the job, to its end.
    void run() {
        Thread::start<ParseiTunesXMLThread>();
        ASSERT_TRUE(Scheduler::instance().runUntilIdle(20000));
    }

    static QStringList column(const ListBox& list, int c) {
        QStringList out;
        for (int r = 0; r < list.listCount(); ++r)
            out << list.cell(r, c);
        return out;
    }
    QStringList listed() const { return column(*w->ListBox1c, Module1::songCol); }
    // The artist and album view over all songs, as the list engine shows it.
    static constexpr const char* kAllSongsView = "ListBox1,ListBox2,ListBox3";
    void showAllSongs() {
        for (ListBox* l : {w->ListBox1b, w->ListBox1c, w->ListBox1d})
            l->setVisible(false);
        for (ListBox* l : {w->ListBox1, w->ListBox2, w->ListBox3})
            l->setVisible(true);
    }
    QString shownLists() const {
        QStringList out;
        for (ListBox* l :
             {w->ListBox1, w->ListBox1b, w->ListBox1c, w->ListBox1d, w->ListBox2, w->ListBox3})
            if (l->visible()) out << l->objectName();
        return out.join(',');
    }

    QTemporaryDir dir;
    ScopedFakeDialogs dialogs;
    MainWindow* w = nullptr;
};

} // namespace comparison_test
