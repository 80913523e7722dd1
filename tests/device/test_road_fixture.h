#pragma once
// Shared set-up of the device road's tests: a main window with its controls (its start-up
// sequence is not run), fake volumes, special folders, dialogs and commands, the song
// table's column indexes, and every device flag back at its start value.
#include "app/MainWindow.h"
#include "copy/SongModuleState.h"
#include "device/DatabaseReader.h"
#include "device/DeviceSearch.h"
#include "device/Module1.h"
#include "device/Playlists.h"
#include "device/ProgressWindow.h"
#include "framework/ListBox.h"
#include "framework/Thread.h"
#include "framework/Timer.h"
#include "framework/WindowAccessor.h"
#include "mobiledevice/MobileDeviceState.h"
#include "mobiledevice/iPhoneConShell.h"
#include "mobiledevice/iPhoneDetectedWindow.h"
#include "mobiledevice/iPhoneShell.h"
#include "platform/MoviePlayer.h"
#include "platform/Volumes.h"
#include "support/FakeDialogs.h"
#include "support/FakeProcessRunner.h"
#include "support/FakeVolumes.h"
#include "support/ITunesDBBuilder.h"
#include "support/QtPrinters.h"
#include "support/SampleIpod.h"
#include "support/StartValues.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QStringList>

namespace road {

inline void resetDeviceGlobals() {
    ReadPlaylistsThread::stopAll();
    Module1::resetToStartValues();
    Module1::setColumnIndexes();
    MobileDevice::Testing::reset();
    if (iPhoneDetectedWindow::exists()) delete &iPhoneDetectedWindow::instance();
}

inline QStringList popupRows(const QComboBox& c) {
    QStringList l;
    for (int i = 0; i < c.count(); ++i)
        l << c.itemText(i);
    return l;
}

inline QStringList column(const ListBox& l, int col) {
    QStringList out;
    for (int r = 0; r < l.listCount(); ++r)
        out << l.cell(r, col);
    return out;
}

inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A small database: `count` tracks by `artists` artists, the device named `deviceName`.
inline QByteArray smallDatabase(int count, const QString& deviceName, int artists = 3) {
    std::vector<ITunesDBBuilder::TrackSpec> tracks(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        tracks[size_t(i)].title = QStringLiteral("Song %1").arg(i + 1);
        tracks[size_t(i)].artist = QStringLiteral("Artist %1").arg(i % artists + 1);
        tracks[size_t(i)].album = QStringLiteral("Album %1").arg(i % 2 + 1);
        tracks[size_t(i)].composer = QStringLiteral("Composer %1").arg(i % 2 + 1);
    }
    ITunesDBBuilder::DatabaseOptions o;
    o.deviceName = deviceName;
    return ITunesDBBuilder::buildITunesDB(tracks, {{QStringLiteral("Mix"), {1}}}, o);
}

class RoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetDeviceGlobals();
        w = &Single<MainWindow>::get();
        // The list engine is left out: these tests look at what the device road leaves in
        // the views, not at the engine's rebuilds.
        if (w->ListTimer) w->ListTimer->setMode(Timer::ModeOff);
    }
    void TearDown() override {
        Scheduler::instance().runUntilIdle(10000);
        if (ProgressWindow::exists()) ProgressWindow::instance().close();
        delete MainWindow::existing();
        TestSupport::processDeferredDeletes();
        resetDeviceGlobals();
    }

    // A volume holding the sample iPod; returns its index.
    int addSample(const QString& volumeName, const SampleIpod::Options& o = {},
                  SampleIpod::Summary* summary = nullptr) {
        const FolderItem root = volumes.add(volumeName);
        EXPECT_TRUE(SampleIpod::write(root.path(), o, summary));
        return volumes.count() - 1;
    }
    // A volume laid out like an iPod whose iTunes folder holds the given files.
    int addIPod(const QString& volumeName, const std::map<QString, QByteArray>& files) {
        const FolderItem root = volumes.addIPod(volumeName);
        EXPECT_TRUE(ITunesDBBuilder::writeITunesFiles(root.path(), files));
        return volumes.count() - 1;
    }
    QComboBox& popup() { return *w->VolumePopup; }
    // A row put into the pop-up by the test, not chosen by a user: no read starts.
    void addRowQuietly(const QString& text) {
        w->volPopLock = true;
        popup().addItem(text);
        w->volPopLock = false;
    }
    QString status() const { return w->ConnectionStatic->text(); }

    ScopedFakeSpecialFolders folders;
    ScopedFakeVolumes volumes;
    ScopedFakeDialogs dialogs;
    ScopedFakeProcessRunner commands;
    MainWindow* w = nullptr;
};

} // namespace road
