#pragma once
#include "framework/CheckedArray.h"
#include "framework/FolderItem.h"

#include <QString>

class ListBox;

// The copy job's own table of the songs it works on, and the routines that build it and
// turn its rows into folders and file names.
//
// The copy job class NewCopyThread derives from CopyList (besides Thread), so
// NewCopyThread::aCopyList, NewCopyThread::copyListPointer, NewCopyThread::FindSelectedSongs
// and the naming routines are this class's members. The copy list belongs to its job
// object: two jobs that run at the same time each have their own, and the add-to-iTunes
// part of a job reads the list of its own object.
//
// aCopyList is indexed [row, column]; it is made with rows 0 to 60000 and the ten columns
// below, all empty. FindSelectedSongs fills it from row 0 on and then cuts it to rows
// 0 to copyListPointer, so one empty row follows the songs taken.
//
// The methods are defined in the files of their subject: the scan in CopyList.cpp, the name
// clean-up in NameCleanup.cpp, the folder structure in FolderStructure.cpp and the file
// naming in FileNaming.cpp.
class CopyList {
public:
    // Columns of a copy-list row.
    enum Column {
        colLocation = 0, // the song's colon-separated path on the device
        colArtist = 1,   // cleaned for folder and file names
        colAlbum = 2,    // cleaned
        colComposer = 3, // cleaned
        colSong = 4,     // the title, cleaned
        colTrack = 5,    // "07", "00" without a track number
        colRow = 6,      // the song's row in the song table, decimal; "-1" when not found
        colRating = 7,
        colLastPlayed = 8,
        colPlayCount = 9,
    };
    static constexpr int kLastRow = 60000;
    static constexpr int kLastColumn = 9;

    CopyList();
    virtual ~CopyList();
    CopyList(const CopyList&) = delete;
    CopyList& operator=(const CopyList&) = delete;

    // The number of rows taken; while the list is built, the row the next song goes to.
    int copyListPointer = 0;
    Array2D<QString> aCopyList;

    // ---- Building the list (CopyList.cpp)

    // Takes the selected rows of the main window's visible song list.
    void FindSelectedSongs();
    // The same over any four lists in the main window's order ListBox1, ListBox1b, ListBox1c,
    // ListBox1d: the first visible one is scanned; nothing is taken when none is visible. A
    // missing list met before a visible one throws NilObjectException. The first two carry
    // the song-table row in their Num cell, the last two are looked up by track id.
    void FindSelectedSongs(ListBox* list1, ListBox* list1b, ListBox* list1c, ListBox* list1d);

    // Where the song-table row of a list row comes from.
    enum class RowSource {
        NumCell, // the Num cell, unchanged
        TrackId, // SongModule::decodeSongID of the SongID cell
    };
    // Scans one list from row 0, taking each selected row until as many rows are taken as the
    // list has selected, then cuts aCopyList to rows 0 to copyListPointer. ListCount and
    // SelCount are read afresh for every row, since other code runs at each yield point.
    void ScanList(ListBox& list, RowSource source);

    // ---- Name clean-up (NameCleanup.cpp)

    // Makes columns 1 to 4 of row copyListPointer fit for folder and file names; leaves the
    // row alone for an add-to-iTunes job.
    void CheckCharacters();
    // A period at the start or the end of `text` becomes an underscore ("." -> "_",
    // ".." -> "__", "..." -> "_._"); periods inside stay.
    static QString RemovePeriod(const QString& text);

    // ---- Destination folder structure (FolderStructure.cpp)

    // The folder under `destination` that the song of copy-list row `row` goes into, laid
    // out by Module1::CopyDestFolderType, its missing levels created.
    FolderItem CreateEnclosingFolderStructure(const FolderItem& destination, int row);

    // ---- File naming (FileNaming.cpp)

    // The file name for the song of copy-list row `row` by Module1::RenameSongsWhenCopied,
    // with the extension of `location`.
    QString RenameFiles(const QString& location, int row);
};
