#pragma once
#include "framework/FolderItem.h"
#include "platform/MoviePlayer.h"

#include <QString>

// The song preview's part of the main window: a song noted by a click in a song list is
// loaded into the player only when it is wanted (the pointer reaches the player, or space
// starts it), and space plays and stops the player. The window's handlers run these on its
// MoviePlayer1; tests run them on a player of their own (SongPreview::Player,
// platform/MoviePlayer.h).
namespace SongPreview {

// Loads Module1::QuicktimeSongToOpen into the player and forgets it, when it is set and the
// file still exists; a file that has gone is left pending and nothing is loaded.
void loadPendingSong(Player& player);

// The pointer entered the player.
void mouseEnter(Player& player);

// A key that reached the main window: space starts the player (loading a pending song first)
// or stops it, and is consumed (true); any other key is left alone (false).
bool keyDown(Player& player, const QString& key);

} // namespace SongPreview
