#pragma once
#include "framework/Thread.h"

// One search of the current view: the rows whose Song, Artist, Album, Genre, Type, Composer
// or Comments cell holds the search field's text, listed in ListBox1c, which takes the
// view's place. The list engine makes one per search and talks to it only through
// Module1::SearchThreadIsRunning (raised by the engine, lowered here at the very end) and
// Module1::KillSearchNow (a request to stop, lowered here too).
//
// The source is chosen once at the start: the playlist song list when a playlist is chosen
// in the open drawer, else the song table when the engine last showed all songs
// (Module1::mainListboxWasVisible), else the filtered list ListBox1b. The search field is
// read again before every cell test, so typing goes on to apply while it runs. The match
// ignores letter case; an empty text matches nothing.
class SearchThread : public Thread {
public:
    SearchThread() { setName(QStringLiteral("SearchThread")); }
    // The run body.
    void Event_Run() override;
};
