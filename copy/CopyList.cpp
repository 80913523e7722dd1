#include "copy/CopyList.h"

#include "browser/SongBrowser.h"
#include "copy/SongModule.h"
#include "copy/SongModuleState.h"
#include "device/Module1.h"
#include "framework/Exceptions.h"
#include "framework/ListBox.h"
#include "framework/Thread.h"

CopyList::CopyList() : aCopyList(kLastRow, kLastColumn) {}

CopyList::~CopyList() = default;

void CopyList::FindSelectedSongs() {
    SongBrowser* w = SongBrowser::existing();
    if (!w) throw NilObjectException("NilObjectException: MainWindow");
    FindSelectedSongs(w->ListBox1, w->ListBox1b, w->ListBox1c, w->ListBox1d);
}

void CopyList::FindSelectedSongs(ListBox* list1, ListBox* list1b, ListBox* list1c,
                                 ListBox* list1d) {
    struct Candidate {
        ListBox* list;
        RowSource source;
    };
    // Order decides which list wins when several are visible.
    const Candidate order[] = {{list1, RowSource::NumCell},
                               {list1b, RowSource::NumCell},
                               {list1c, RowSource::TrackId},
                               {list1d, RowSource::TrackId}};
    for (const Candidate& c : order) {
        if (!c.list) throw NilObjectException("NilObjectException: ListBox");
        if (c.list->visible()) {
            ScanList(*c.list, c.source);
            return;
        }
    }
    // With no list visible the pointer has not moved: from 0, the table shrinks to one empty row.
    aCopyList.redim(copyListPointer, kLastColumn);
}

void CopyList::ScanList(ListBox& list, RowSource source) {
    for (int row = 0; row <= list.listCount() - 1; ++row) {
        if (list.selected(row)) {
            const int r = copyListPointer;
            aCopyList(r, colLocation) = list.cell(row, Module1::fldCol);
            aCopyList(r, colArtist) = list.cell(row, Module1::artCol);
            aCopyList(r, colAlbum) = list.cell(row, Module1::albCol);
            aCopyList(r, colComposer) = list.cell(row, Module1::compCol);
            aCopyList(r, colSong) = list.cell(row, Module1::songCol);
            aCopyList(r, colTrack) = list.cell(row, Module1::trackNumCol);
            if (source == RowSource::NumCell)
                aCopyList(r, colRow) = list.cell(row, Module1::numCol);
            else
                aCopyList(r, colRow) =
                    QString::number(SongModule::decodeSongID(list.cell(row, Module1::songIDcol)));
            aCopyList(r, colRating) = list.cell(row, Module1::ratingsCol);
            aCopyList(r, colLastPlayed) = list.cell(row, SongModule::lastPlayedCol);
            aCopyList(r, colPlayCount) = list.cell(row, SongModule::playCountCol);
            // Works on row copyListPointer, so it has to run before the pointer moves on.
            CheckCharacters();
            // With rows 2 and 5 selected out of 1000, the pointer reaches 2 after row 5, equals
            // selCount, and rows 6 to 999 are skipped.
            ++copyListPointer;
            // Stop as soon as the whole selection is taken, without visiting the rest.
            if (list.selCount() == copyListPointer) break;
        }
        yieldPoint();
    }
    // Two songs leave rows 0 to 2, so a loop over the songs has to end at copyListPointer - 1.
    aCopyList.redim(copyListPointer, kLastColumn);
}
