#pragma once
#include <functional>

// What the views of the song and playlist tables are told by their writers in device/, which
// know none of the views: the views subscribe (the song lists and the playlist drawer,
// browser/SongLists.h), the writers notify. A listener subscribed twice is told once.
namespace TableNotices {

using Listener = void (*)();

// Before the song table's rows change: a read starts, rows not read are emptied, play counts
// are merged, the table is emptied (no database, eject, Recover Songs). The song lists keep
// showing what they showed until the list engine refills them. A new writer of the table
// must notify too.
void subscribeRowsChanging(Listener listener);
void rowsChanging();

// The playlist table is read anew or forgotten while the playlist drawer is open: the drawer
// closes.
void subscribeDrawerClosing(Listener listener);
void drawerClosing();

} // namespace TableNotices
