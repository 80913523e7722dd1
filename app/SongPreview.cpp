// The song preview: deferred loading into the window's player, space to play and stop, and
// the Open Movie button, which hands a video to the QuickTime Player application.
#include "app/SongPreview.h"

#include "app/MainWindow.h"
#include "device/Module1.h"
#include "framework/Dialogs.h"
#include "framework/Text.h"
#include "platform/Launcher.h"
#include "platform/MoviePlayer.h"
#include "platform/QuickTimePlayer.h"
#include "platform/SpecialFolders.h"

namespace SongPreview {

void loadPendingSong(Player& player) {
    const FolderItem& song = Module1::QuicktimeSongToOpen;
    if (song.isNil() || !song.exists()) return;
    player.load(song);
    Module1::QuicktimeSongToOpen = FolderItem();
}

void mouseEnter(Player& player) {
    // Opening the file only now keeps a click in a song list cheap.
    loadPendingSong(player);
}

bool keyDown(Player& player, const QString& key) {
    if (key != QStringLiteral(" ")) return false;
    if (player.rate() == 0) {
        loadPendingSong(player);
        player.play();
    } else {
        player.stop();
    }
    return true;
}

} // namespace SongPreview

void MainWindow::MoviePlayer1_MouseEnter() {
    SongPreview::MoviePlayerAdapter player(*MoviePlayer1);
    SongPreview::mouseEnter(player);
}

void MainWindow::MoviePlayer1_Play() {}

bool MainWindow::Event_KeyDown(const QString& key) {
    SongPreview::MoviePlayerAdapter player(*MoviePlayer1);
    return SongPreview::keyDown(player, key);
}

void MainWindow::OpenMovieButton_Action() {
    OpenMovie(Module1::QuicktimeMovieToOpen);
}

void MainWindow::OpenMovie(const FolderItem& f) {
    // Our stand-in for the player application, where the platform can put it.
    Platform::provideQuickTimePlayer();

    const QString cr(QChar(13));
    FolderItem& app = Module1::QuicktimeLocation;
    if (app.isNil() || !app.exists()) {
        MsgBox(QStringLiteral("Quicktime Player was not found.") + cr + cr +
               QStringLiteral("Please select Quicktime player in the following dialog."));
        // File type "any": every file is offered.
        app = Dialogs::instance().openFile(QStringLiteral("Where is Quicktime Player?"),
                                           Platform::applicationsFolder());
    }
    if (!app.isNil() && app.exists() &&
        !textEquals(app.name(), QLatin1String(Platform::kQuickTimePlayerName))) {
        MsgBox(QStringLiteral("Error") + cr + cr + QStringLiteral("The file '") + app.name() +
               QStringLiteral("' does not appear to be a valid version of Quicktime Player."));
        app = FolderItem();
    }
    // Whether the player could be started is not looked at.
    if (!app.isNil() && app.exists()) Platform::Launcher::instance().openDocumentWith(app, f, true);
}
