#pragma once
#include "framework/CheckedArray.h"
#include "framework/Date.h"
#include "framework/FolderItem.h"

#include <QString>
#include <vector>

// The per-song arrays that go with the song table, the iTunes locations, the song module's
// column indexes and its dialog switches. Plain globals, like the rest of the shared state,
// grouped by concern as Module1's are (app/Module1.h); Module1::resetToStartValues() puts
// them back to their start values too.
namespace SongModule {

// The songs' trimmed titles by song-table row. They are the Song cells the load wrote, so
// they are read from the song table rather than held a second time (a full device would
// hold 60,000 more texts and touch megabytes of fresh memory in its first load). From a
// table reset to the end of the load every title reads empty; row 0 holds no song.
class SongNames {
public:
    int ubound() const { return ubound_; }
    int count() const { return ubound_ + 1; }
    // Title of a row; OutOfBoundsException outside 0 .. ubound().
    QString operator()(int row) const;
    std::vector<QString> raw() const;

    // Rows 0 .. rowUbound, every title empty.
    void empty(int rowUbound);
    // Rows 0 .. rowUbound, the titles the song table's Song column holds.
    void fromSongColumn(int rowUbound);

private:
    int ubound_ = -1;
    bool fromTable_ = false;
};

// ---- One element per song-table row, filled by the database reader together with
// Module1::aSongs (device/DatabaseReader.cpp) and emptied with it.
struct SongRows {
    Array<int> aSongsNum;  // the row number
    Array<int> aSongsSize; // bytes
    Array<int> aSongsTime; // milliseconds
    SongNames aSongsName;
    Array<bool> isAlreadyIniTunes;
    Array2D<Date> aSongDateAML; // [row, 0 added / 1 modified / 2 last played]
};
extern SongRows songRows;
inline Array<int>& aSongsNum = songRows.aSongsNum;
inline Array<int>& aSongsSize = songRows.aSongsSize;
inline Array<int>& aSongsTime = songRows.aSongsTime;
inline SongNames& aSongsName = songRows.aSongsName;
inline Array<bool>& isAlreadyIniTunes = songRows.isAlreadyIniTunes;
inline Array2D<Date>& aSongDateAML = songRows.aSongDateAML;

// ---- The iTunes library comparison's view of the library, parallel arrays, and where the
// library lives: set by the prefs readers and by findiTunesXML() / findiTunesMusicFolder()
// (copy/SongModule.cpp) when they ask the user.
struct Library {
    Array<QString> aSongNamesiTunes;
    Array<QString> aSongArtistiTunes;
    Array<QString> aSongAlbumiTunes;
    Array<QString> aSongKindiTunes;
    Array<int> aSongTimesiTunes;
    Array<int> aSongTrackNumiTunes;
    Array<int> aSongBitRateiTunes;
    FolderItem iTunesXMLLocation;
    FolderItem iTunesMusicFolder;
};
extern Library library;
inline Array<QString>& aSongNamesiTunes = library.aSongNamesiTunes;
inline Array<QString>& aSongArtistiTunes = library.aSongArtistiTunes;
inline Array<QString>& aSongAlbumiTunes = library.aSongAlbumiTunes;
inline Array<QString>& aSongKindiTunes = library.aSongKindiTunes;
inline Array<int>& aSongTimesiTunes = library.aSongTimesiTunes;
inline Array<int>& aSongTrackNumiTunes = library.aSongTrackNumiTunes;
inline Array<int>& aSongBitRateiTunes = library.aSongBitRateiTunes;
inline FolderItem& iTunesXMLLocation = library.iTunesXMLLocation;
inline FolderItem& iTunesMusicFolder = library.iTunesMusicFolder;

// ---- Column indexes of Date Added, Date Modified, Last Played and Play Count: 0 until
// Module1::setColumnIndexes(), the one routine that sets them.
struct DateColumns {
    int addedCol = 0;
    int modCol = 0;
    int lastPlayedCol = 0;
    int playCountCol = 0;
};
extern DateColumns dateColumns;
inline int& addedCol = dateColumns.addedCol;
inline int& modCol = dateColumns.modCol;
inline int& lastPlayedCol = dateColumns.lastPlayedCol;
inline int& playCountCol = dateColumns.playCountCol;

// ---- "Don't show again" switches, kept in the prefs file (settings/) and raised by the
// dialogs that offer them.
struct DialogSwitches {
    bool DontShowAddDialog = false;
    bool DontShowCloneDialog = false;
    bool DontShowiPhoneWarning = false;
};
extern DialogSwitches dialogSwitches;
inline bool& DontShowAddDialog = dialogSwitches.DontShowAddDialog;
inline bool& DontShowCloneDialog = dialogSwitches.DontShowCloneDialog;
inline bool& DontShowiPhoneWarning = dialogSwitches.DontShowiPhoneWarning;

// Every group above back to its start values; called by Module1::resetToStartValues().
void resetToStartValues();

} // namespace SongModule
