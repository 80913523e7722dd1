#pragma once
// A controlled world for the copy job's tests: the main window with its controls (without its
// start-up sequence or list engine), special folders of the test's own (the temporary
// folder of the working copies among them), fake volumes with an iPod made song by song, a
// destination volume with plenty of room, scripted dialogs, the virtual clock, the helper
// shells with no helper executables, and a phone that tests can play on the helper and
// direct paths.
#include "app/MainWindow.h"
#include "copy/NewCopyThread.h"
#include "copy/SongModuleState.h"
#include "copy/twFileModule.h"
#include "device/DatabaseReader.h"
#include "device/Module1.h"
#include "device/ProgressWindow.h"
#include "framework/Clock.h"
#include "framework/ListBox.h"
#include "framework/Text.h"
#include "framework/Thread.h"
#include "framework/Timer.h"
#include "framework/WindowAccessor.h"
#include "mobiledevice/MobileDeviceState.h"
#include "mobiledevice/iPhoneConShell.h"
#include "mobiledevice/iPhoneShell.h"
#include "platform/Volumes.h"
#include "support/FakeDialogs.h"
#include "support/FakeVolumes.h"
#include "support/ITunesDBBuilder.h"
#include "support/QtPrinters.h"
#include "support/SongTableFill.h"
#include "support/StartValues.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace copyjob {

// One song of a test device: its database track and the bytes of its file. Its location and
// size are given when the device is made.
struct Song : ITunesDBBuilder::TrackSpec {
    Song(QString title, QString artist, QString album, QString file, QByteArray bytes,
         int32_t track = 0, QString composer = QStringLiteral("Composer"))
        : file(std::move(file)), bytes(std::move(bytes)) {
        this->title = std::move(title);
        this->artist = std::move(artist);
        this->album = std::move(album);
        this->track = track;
        this->composer = std::move(composer);
    }
    QString file; // "F00:ABCD.mp3", below the device's Music folder
    QByteArray bytes;
};

inline QByteArray content(int seed, qsizetype size = 3000) {
    QByteArray b(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        b[i] = char((i * 31 + seed * 7 + i / 251) & 0xff);
    return b;
}

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

using TestSupport::writeFile;

// Every file below `root`, as paths relative to it, sorted.
inline QStringList filesBelow(const QString& root) {
    QStringList out;
    const QDir dir(root);
    std::function<void(const QString&)> walk = [&](const QString& rel) {
        const QDir d(rel.isEmpty() ? root : root + '/' + rel);
        for (const QFileInfo& fi :
             d.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                             QDir::Name)) {
            const QString r = rel.isEmpty() ? fi.fileName() : rel + '/' + fi.fileName();
            if (fi.isDir() && !fi.isSymLink())
                walk(r);
            else
                out << r;
        }
    };
    walk(QString());
    return out;
}

// The start values, the song row layout, and the copy options the tests assume unless they
// set others: names cleaned for other systems, Artist / Album folders, Track_Song names.
inline void resetCopyGlobals() {
    using namespace Module1;
    resetToStartValues();
    setColumnIndexes();
    changeCharsForPC = true;
    CopyDestFolderType = 2;
    RenameSongsWhenCopied = 2;
}

class CopyJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::setVirtual(true);
        resetCopyGlobals();
        w = &Single<MainWindow>::get();
        // The list engine stays out: the tests fill the song list themselves.
        if (w->ListTimer) w->ListTimer->setMode(Timer::ModeOff);
        ASSERT_TRUE(noHelpers.isValid());
        ASSERT_TRUE(phone.isValid());
        iPhoneShell::setResourcesFolder(noHelpers.path());
        Module1::ipSHL = std::make_unique<iPhoneShell>();
        Module1::ipSHLCon = std::make_unique<iPhoneConShell>();
        CopyJob::resetPhoneTransfers();
        destination = volumes.add(QStringLiteral("Backup"));
        destinationVolume = volumes.count() - 1;
        volumes.setFreeSpace(destinationVolume, 1e12);
    }

    void TearDown() override {
        Scheduler::instance().runUntilIdle(10000);
        if (ProgressWindow::exists()) ProgressWindow::instance().close();
        delete MainWindow::existing();
        TestSupport::processDeferredDeletes();
        Module1::ipSHL.reset();
        Module1::ipSHLCon.reset();
        iPhoneShell::setResourcesFolder(QString());
        CopyJob::resetPhoneTransfers();
        resetCopyGlobals();
        Clock::setVirtual(false);
    }

    // The songs go into the song table and, in that order, into ListBox1 (shown, the others
    // hidden), as after a read. `root` is where the files are written: a mounted iPod's root,
    // or the phone's; `control` the folder the database names ("iPod_Control").
    void loadSongs(const std::vector<Song>& list, const QString& root, const QString& control) {
        songs = list;
        for (Song& s : songs) {
            s.location = TestSupport::deviceLocation(control, s.file);
            s.size = uint32_t(s.bytes.size());
            if (!s.bytes.isNull()) {
                ASSERT_TRUE(writeFile(TestSupport::songFilePath(root, s.location), s.bytes));
            }
        }
        ASSERT_EQ(TestSupport::readTracks({songs.begin(), songs.end()}), int(songs.size()));
        TestSupport::showAllSongs(*w);
    }

    // A mounted iPod holding `list`; it becomes the current device.
    void mountIPod(const std::vector<Song>& list) {
        const FolderItem root = volumes.addIPod(QStringLiteral("iPod"));
        ipodRoot = root.path();
        loadSongs(list, ipodRoot, QStringLiteral("iPod_Control"));
        Module1::iPodFound = true;
        Module1::currentiPod = volumes.count() - 1;
    }

    // A phone holding `list` (its files below phone.path()), reached on no path yet.
    void attachPhone(const std::vector<Song>& list) {
        loadSongs(list, phone.path(), QStringLiteral("iTunes_Control"));
    }

    QString sourcePath(int songIndex) const {
        return ipodRoot + QStringLiteral("/iPod_Control/Music/") +
               QString(songs[size_t(songIndex)].file).replace(':', '/');
    }

    // Selects the given rows of ListBox1 (all when empty) and counts them as the counts line
    // does.
    void select(std::vector<int> rows = {}) {
        ListBox& l = *w->ListBox1;
        if (rows.empty())
            for (int r = 0; r < l.listCount(); ++r)
                rows.push_back(r);
        for (int r : rows)
            l.setSelected(r, true);
        Module1::selectedSongs = l.selCount();
        double mb = 0;
        for (int r = 0; r < l.listCount(); ++r)
            if (l.selected(r)) mb += Val(l.cell(r, Module1::sizCol));
        Module1::SelectedSongsSize = mb;
    }

    // Runs one copy job to its end, the folder dialog answered with `folder`.
    void runJob(const FolderItem& folder) {
        dialogs.queueItem(folder);
        runJob();
    }
    void runJob() {
        job = Thread::start<NewCopyThread>();
        ASSERT_TRUE(Scheduler::instance().runUntilIdle(20000));
    }

    int folderDialogs() const {
        int n = 0;
        for (const DialogRequest& r : dialogs.requests())
            if (r.kind == DialogKind::SelectFolder) ++n;
        return n;
    }

    // The special folders are the test's own, so that working copies and staging folders of
    // tests run side by side never meet in the machine's temporary or Music folder.
    ScopedFakeSpecialFolders folders;
    ScopedFakeVolumes volumes;
    ScopedFakeDialogs dialogs;
    QTemporaryDir noHelpers;
    QTemporaryDir phone;
    MainWindow* w = nullptr;
    FolderItem destination;
    int destinationVolume = 0;
    QString ipodRoot;
    std::vector<Song> songs;
    std::shared_ptr<NewCopyThread> job;
};

// Three songs by two artists, one name needing clean-up.
inline std::vector<Song> threeSongs() {
    return {
        {QStringLiteral("Intro"), QStringLiteral("AC/DC"), QStringLiteral("Live: 1992"),
         QStringLiteral("F00:AAAA.mp3"), content(1), 1},
        {QStringLiteral("Second Song"), QStringLiteral("AC/DC"), QStringLiteral("Live: 1992"),
         QStringLiteral("F01:BBBB.mp3"), content(2, 5000), 12},
        {QStringLiteral("Alone"), QStringLiteral("Björk"), QStringLiteral("Début"),
         QStringLiteral("F02:CCCC.m4a"), content(3, 100), 0},
    };
}

// Where threeSongs() land with structure 2 (Artist / Album) and naming 2 (Track_Song).
inline QStringList threeSongTargets() {
    return {QStringLiteral("AC_DC/Live_ 1992/01_Intro.mp3"),
            QStringLiteral("AC_DC/Live_ 1992/12_Second Song.mp3"),
            QStringLiteral("Björk/Début/00_Alone.m4a")};
}

// Each of `songs` (threeSongs() as put in place) copied to its target below `destination`,
// byte for byte.
inline void expectThreeSongsCopied(const FolderItem& destination, const std::vector<Song>& songs) {
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(readFile(destination.path() + '/' + threeSongTargets()[i]),
                  songs[size_t(i)].bytes)
            << threeSongTargets()[i].toStdString();
}

} // namespace copyjob
