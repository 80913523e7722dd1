#pragma once
#include "itunes/Scripts.h"

// Whether one device song is in the iTunes library already: one search script, run once on a
// script object of its own, silently (no log, no retry, no frozen check). Every result other
// than the script's own report of a match means "not in the library".
namespace LibrarySearch {

// The search values of a song. Album, artist, title and track text are given (the add job
// takes them from its copy list); length, bit rate and kind come from song-table row
// `songRow`, which must exist.
ITunesScripts::SearchValues values(const QString& album, const QString& artist,
                                   const QString& title, const QString& trackText, int songRow);
// Runs the search and returns its result as it came.
QString run(const ITunesScripts::SearchValues& values, ITunesScripts::SearchReport report);

} // namespace LibrarySearch
