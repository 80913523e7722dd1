#pragma once
#include "framework/Exceptions.h"

class ListBox;
class MainWindow;
class PlaylistWindow;

// Small helpers the browser's handlers share.
namespace SongLists {

using ::need; // framework/Exceptions.h

// The visible song list: the first of ListBox1, ListBox1b, ListBox1c and ListBox1d that is
// visible, nullptr when none is. Copy, export, counts, widths and select all act on it.
ListBox* visibleSongList(const MainWindow& w);

// The open playlist drawer. Only to be called while Module1::playlistWindowIsOpen is true:
// reaching the drawer's single instance while it is closed would make a new one, so a flag
// that says open with no drawer there is a missing object.
PlaylistWindow& openDrawer();

} // namespace SongLists
