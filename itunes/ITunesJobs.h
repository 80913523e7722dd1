#pragma once
#include "framework/FolderItem.h"
#include "itunes/Scripts.h"

#include <QString>

class NewCopyThread;

// What the add and clone jobs share beyond the scripts.
namespace ITunesJobs {

// The add-to-iTunes job over rows 0 .. copyListPointer - 1 of `job`'s copy list: what
// NewCopyThread::AddToItunesLibraryNew runs (itunes/AddToItunesLibrary.cpp).
void addToLibrary(NewCopyThread& job);

// How a job ended.
enum class End {
    Done,        // its last song or playlist handled, or cancelled
    Frozen,      // iTunes did not answer: the iTunes error sheet follows
    Unreachable, // no script host: the one message follows
};

// The message at the end of a job in which `count` songs (at least 1) that iTunes lacked
// were not added: their file could not be staged, or iTunes did not take it.
QString notAddedMessage(int count);

// The track add script's values for a staged file, the options read now. The texts are the
// song list's: rating in stars, the played date text ("" for none), the play count ("" for
// none).
ITunesScripts::TrackAdd trackAddValues(const QString& playlist, const FolderItem& staged,
                                       const QString& rating, const QString& playedDate,
                                       const QString& playCount, const QString& title,
                                       const QString& artist, const QString& album);

} // namespace ITunesJobs
