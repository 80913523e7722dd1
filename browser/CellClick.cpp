// A click in one of the four song lists previews that song, when the songs come from a
// mounted iPod.
#include "browser/CellClick.h"

#include "browser/SongBrowser.h"
#include "device/Module1.h"
#include "device/SongRow.h"
#include "framework/HandlerGuard.h"
#include "framework/ListBox.h"
#include "framework/Text.h"
#include "platform/MoviePlayer.h"

#include <QLabel>
#include <QPushButton>

namespace CellClick {

bool isVideoPath(const QString& path) {
    // Only the name's end counts, not what the file holds: an mp4 with sound alone is a video.
    const QString end = path.right(3);
    return textEquals(end, QStringLiteral("mp4")) || textEquals(end, QStringLiteral("m4v")) ||
           textEquals(end, QStringLiteral("mov"));
}

void previewSongRow(SongBrowser& w, const ListBox& list, int row, SongPreview::Player& player) {
    // Files of an iPhone or iPod touch are not reachable as files.
    if (!Module1::iPodFound) return;
    const FolderItem f =
        SongModule::convertiPodPath(Module1::currentiPod, list.cell(row, Module1::fldCol));
    // A Location that names a folder (an empty one names the volume itself) has no song file.
    if (f.isNil() || !f.exists() || f.isDirectory()) return;

    const QString title = list.cell(row, Module1::songCol);
    if (isVideoPath(f.path())) {
        // Videos play in the movie player application, not in the preview.
        w.OpenMovieButton->setVisible(true);
        player.stop();
        w.MoviePlayer1->setVisible(false);
        w.MovieText->setText(title);
        Module1::QuicktimeMovieToOpen = f;
        return;
    }

    w.OpenMovieButton->setVisible(false);
    w.MoviePlayer1->setVisible(true);
    w.MovieText->setText(title);
    if (player.rate() == 0) {
        // Opening the file waits until the song is wanted: the pointer reaches the player or
        // space starts it.
        player.load(FolderItem());
        Module1::QuicktimeSongToOpen = f;
    } else {
        player.stop();
        player.load(FolderItem());
        player.load(f);
        player.play();
    }
}

} // namespace CellClick

namespace {

// The handlers of the four lists differ only in their place texts. The click always goes on
// to the list's own selection handling.
bool songListCellClick(SongBrowser& w, ListBox* list, int row, const QString& place) {
    guarded(place, [&] {
        if (!list || !w.MoviePlayer1 || !w.MovieText || !w.OpenMovieButton)
            throw NilObjectException();
        SongPreview::MoviePlayerAdapter player(*w.MoviePlayer1);
        CellClick::previewSongRow(w, *list, row, player);
    });
    return false;
}

} // namespace

bool SongBrowser::ListBox1_CellClick(int row, int, int, int) {
    return songListCellClick(*this, ListBox1, row, QStringLiteral("Listbox 1 CellClick"));
}

bool SongBrowser::ListBox1b_CellClick(int row, int, int, int) {
    return songListCellClick(*this, ListBox1b, row, QStringLiteral("Listbox 1b CellClick"));
}

bool SongBrowser::ListBox1c_CellClick(int row, int, int, int) {
    return songListCellClick(*this, ListBox1c, row, QStringLiteral("Listbox 1c CellClick"));
}

bool SongBrowser::ListBox1d_CellClick(int row, int, int, int) {
    return songListCellClick(*this, ListBox1d, row, QStringLiteral("Listbox 1d CellClick"));
}
