#pragma once
#include "copy/CopyList.h"

#include <QString>

// The file naming pattern (CopyList::RenameFiles) and the parts of a device path that name a
// copied file.
namespace FileNaming {

// Values of Module1::RenameSongsWhenCopied.
enum Pattern {
    DoNotChange = 0,         // the device's own file name
    SongName = 1,            // Song
    TrackSongName = 2,       // Track_Song
    ArtistSongName = 3,      // Artist - Song
    NumberSongName = 4,      // Number - Song
    SongArtistNumber = 5,    // Song - Artist - Number
    TrackSongNameArtist = 6, // Track_Song_Artist
};

// The extension of a Location text, with its period and its case: its last five characters
// when they begin with a period, else its last four when they do, else "". Counted in
// characters, not bytes.
QString extensionOf(const QString& location);

// The device's own file name: the last ":"-separated field of the Location text, made safe
// for this system (NameCleanup::safeName); "" when it cannot name a file.
QString deviceFileName(const QString& location);

} // namespace FileNaming
