#pragma once
#include "copy/CopyList.h"
#include "copy/SongModuleState.h"
#include "device/Module1.h"

#include <gtest/gtest.h>

#include <QStringList>

// Sets the column indexes of the song row layout and the copy options as the start-up
// sequence does, and puts every global back to its start value afterwards.
class CopyGlobals : public ::testing::Test {
protected:
    void SetUp() override {
        Module1::resetToStartValues();
        Module1::setColumnIndexes();
        Module1::changeCharsForPC = true;
        Module1::CopyDestFolderType = 2;
        Module1::RenameSongsWhenCopied = 2;
    }
    void TearDown() override { Module1::resetToStartValues(); }
};

// A copy list whose row 0 holds the given names (Location, Artist, Album, Composer, Song,
// Track, song-table row), ready for the naming and folder routines.
inline void fillCopyRow(CopyList& list, int row, const QString& location, const QString& artist,
                        const QString& album, const QString& composer, const QString& song,
                        const QString& track = QStringLiteral("07"),
                        const QString& number = QStringLiteral("153")) {
    list.aCopyList(row, CopyList::colLocation) = location;
    list.aCopyList(row, CopyList::colArtist) = artist;
    list.aCopyList(row, CopyList::colAlbum) = album;
    list.aCopyList(row, CopyList::colComposer) = composer;
    list.aCopyList(row, CopyList::colSong) = song;
    list.aCopyList(row, CopyList::colTrack) = track;
    list.aCopyList(row, CopyList::colRow) = number;
}
