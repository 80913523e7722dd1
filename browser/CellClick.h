#pragma once

#include <QString>

class ListBox;
class SongBrowser;

namespace SongPreview {
class Player;
}

// The song preview of a click in a song list: an audio file of the mounted iPod becomes the
// previewed song (at once when the player is playing, else when it is next wanted), a video
// file is offered to the "Open Movie" button instead.
namespace CellClick {

// The preview for a click on `row` of `list` in the window `w`, whose preview player is
// `player`. Nothing changes when no mounted iPod is in the device list or when the row's
// file is not on it. Throws as the song-path lookup and the list's cell access do.
void previewSongRow(SongBrowser& w, const ListBox& list, int row, SongPreview::Player& player);

// Whether the file at `path` is a video: it ends in "mp4", "m4v" or "mov".
bool isVideoPath(const QString& path);

} // namespace CellClick
