#pragma once
#include "device/SongTable.h"
#include "framework/CheckedArray.h"
#include "framework/Date.h"
#include "framework/FolderItem.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// The song row: what one row of the song table (device/SongTable.h) holds, column by column,
// and everything that goes with a row. The layout, the number of columns and the list
// headings, default widths and settings captions are the one table below; the column-index
// globals, the per-row arrays and the SongID index are kept here under the names the program
// uses for them (Module1::numCol …, SongModule::aSongsNum …).
//
// Adding a column: a row in SongRow::Column and in kColumns below, the cell's form in the
// database reader's table types and its cell in the track reader (device/DatabaseReader.cpp),
// and the settings window's place for its check box (settings/SettingsWindow.cpp). The lists,
// the export, the column widths and the prefs' column count follow from kColumnCount and
// kColumns.
namespace SongRow {

// The layout, in the order whole rows are copied, searched and exported.
enum Column : int {
    Num,
    Song,
    Artist,
    Album,
    Genre,
    Type,
    Location,
    Composer,
    Comments,
    Size,
    Time,
    BitRate,
    Track,
    Year,
    Rating,
    DateAdded,
    DateModified,
    LastPlayed,
    PlayCount,
    SongID,
};
// The number of columns of a song row, of the song table and of the four song lists.
inline constexpr int kColumnCount = SongID + 1;

// What the program shows of one column.
struct ColumnInfo {
    const char* heading; // the song lists' heading, and the export's
    int defaultWidth;    // pixels in the song lists at start and after Restore Defaults
    const char* caption; // the settings window's check box; nullptr: a translated text of its
                         // own (Language::kNumber, kSongTitle)
};
inline constexpr std::array<ColumnInfo, kColumnCount> kColumns = {{
    {"Num", 50, nullptr},
    {"Song", 100, nullptr},
    {"Artist", 100, "Artist"},
    {"Album", 100, "Album"},
    {"Genre", 100, "Genre"},
    {"Type", 100, "Type"},
    {"Location", 100, "Location"},
    {"Composer", 100, "Composer"},
    {"Comments", 100, "Comments"},
    {"Size", 50, "Size"},
    {"Time", 50, "Time"},
    {"Bit Rate", 50, "Bit Rate"},
    {"Track", 50, "Track"},
    {"Year", 50, "Year"},
    {"Rating", 50, "Rating"},
    {"Date Added", 125, "Date Added"},
    {"Date Modified", 125, "Date Modified"},
    {"Last Played", 125, "Last Played"},
    {"Play Count", 100, "Play Count"},
    {"SongID", 0, "Song ID"},
}};

// The song lists' headings, in layout order.
QStringList headings();
// The heading of column `column`; "" outside the layout.
QString heading(int column);
// The default widths as ListBox::setColumnWidths takes them ("50,100,…,0").
QString defaultWidths();

// Every column index, per-row array and the SongID index back to the values a fresh process
// starts with; called by Module1::resetToStartValues().
void resetToStartValues();

// ---- Column indexes of the song row layout, in layout order, under the names the program
// uses (Module1::numCol …, SongModule::addedCol …, below). 0 until
// Module1::setColumnIndexes(), the one routine that sets them (the start-up sequence calls it
// once; fixtures that need the layout too).
struct ColumnIndexes {
    int numCol = 0;
    int songCol = 0;
    int artCol = 0;
    int albCol = 0;
    int genCol = 0;
    int typeCol = 0;
    int fldCol = 0;
    int compCol = 0;
    int commCol = 0;
    int sizCol = 0;
    int timCol = 0;
    int brateCol = 0;
    int trackNumCol = 0;
    int yearCol = 0;
    int ratingsCol = 0;
    int addedCol = 0;
    int modCol = 0;
    int lastPlayedCol = 0;
    int playCountCol = 0;
    int songIDcol = 0;
};
extern ColumnIndexes columnIndexes;

} // namespace SongRow

namespace Module1 {

inline int& numCol = SongRow::columnIndexes.numCol;
inline int& songCol = SongRow::columnIndexes.songCol;
inline int& artCol = SongRow::columnIndexes.artCol;
inline int& albCol = SongRow::columnIndexes.albCol;
inline int& genCol = SongRow::columnIndexes.genCol;
inline int& typeCol = SongRow::columnIndexes.typeCol;
inline int& fldCol = SongRow::columnIndexes.fldCol;
inline int& compCol = SongRow::columnIndexes.compCol;
inline int& commCol = SongRow::columnIndexes.commCol;
inline int& sizCol = SongRow::columnIndexes.sizCol;
inline int& timCol = SongRow::columnIndexes.timCol;
inline int& brateCol = SongRow::columnIndexes.brateCol;
inline int& trackNumCol = SongRow::columnIndexes.trackNumCol;
inline int& yearCol = SongRow::columnIndexes.yearCol;
inline int& ratingsCol = SongRow::columnIndexes.ratingsCol;
inline int& songIDcol = SongRow::columnIndexes.songIDcol;

// Sets the column indexes of the song row layout (Num 0 … SongID 19), these and
// SongModule's four, as the start-up sequence does once.
void setColumnIndexes();

} // namespace Module1

namespace SongModule {

// The indexes of Date Added, Date Modified, Last Played and Play Count.
inline int& addedCol = SongRow::columnIndexes.addedCol;
inline int& modCol = SongRow::columnIndexes.modCol;
inline int& lastPlayedCol = SongRow::columnIndexes.lastPlayedCol;
inline int& playCountCol = SongRow::columnIndexes.playCountCol;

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

// ---- The SongID index.
// The lowest song-table row (from 1) whose SongID cell is the track id, or -1. The number
// form looks for the id written in decimal ("-5"). Found through an index of the SongID
// column, made when a lookup first needs it after the table changed.
int decodeSongID(int trackId);
int decodeSongID(const QString& trackId);
// Said by whoever rewrites the song table's SongID cells (the database reader).
void songIdsChanged();

// The item that a Location text (":iPod_Control:Music:F00:ABCD.mp3") names on the mounted
// volume `volumeIndex`: the fields after the first are followed from the volume's root,
// whatever the first holds. Nil when there is no such volume, when a folder on the way does
// not exist, or when a field would leave its folder (empty, ".", "..", or holding "/" or
// NUL). The last field may name an entry that does not exist. Yields at every step.
FolderItem convertiPodPath(int volumeIndex, const QString& path);

} // namespace SongModule
