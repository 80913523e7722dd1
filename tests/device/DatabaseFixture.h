#pragma once
// Shared set-up of the database reader tests: the song table's column indexes as the
// start-up sequence sets them, no device, empty tables; everything put back afterwards.
#include "copy/SongModuleState.h"
#include "device/DatabaseReader.h"
#include "device/Module1.h"
#include "device/Playlists.h"
#include "mobiledevice/MobileDeviceState.h"
#include "support/ITunesDBBuilder.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <utility>
#include <vector>

inline void clearDatabaseGlobals() {
    ReadPlaylistsThread::stopAll();
    Module1::resetToStartValues();
}

// What a read reports through its options: the chunk count, and each progress call.
struct ReadReports {
    int counted = -1;
    std::vector<std::pair<int, int>> progress;
    DatabaseReader::DecodeOptions options() {
        DatabaseReader::DecodeOptions o;
        o.counted = [this](int n) { counted = n; };
        o.progress = [this](int i, int n) { progress.emplace_back(i, n); };
        return o;
    }
};

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearDatabaseGlobals();
        Module1::setColumnIndexes();
    }
    void TearDown() override { clearDatabaseGlobals(); }

    // Loads a database built from tracks into the song table; returns the song count.
    static int load(const std::vector<ITunesDBBuilder::TrackSpec>& tracks,
                    const std::vector<ITunesDBBuilder::PlaylistSpec>& playlists = {}) {
        return DatabaseReader::loadSongTable(ITunesDBBuilder::buildITunesDB(tracks, playlists));
    }
    static QString cell(int row, int column) { return Module1::aSongs(row, column); }
    static QStringList list(const Array<QString>& a) {
        QStringList l;
        for (const QString& s : a)
            l << s;
        return l;
    }
    // Column c of the playlist table, rows 0 .. 1 + its count.
    static QStringList playlistColumn(int c) {
        QStringList l;
        const int n = Module1::aPlaylists(1, c).toInt();
        for (int r = 0; r <= n + 1; ++r)
            l << Module1::aPlaylists(r, c);
        return l;
    }
};
