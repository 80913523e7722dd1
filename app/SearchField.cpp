// The search field and the clear box beside its label. The handlers only set the list
// engine's flags; the engine starts the search or rebuilds the view on its next ticks.
#include "app/MainWindow.h"
#include "app/Pictures.h"
#include "browser/PlaylistDrawer.h"
#include "device/Module1.h"
#include "framework/Controls.h"
#include "framework/HandlerGuard.h"

#include <QLineEdit>
#include <QPainter>

bool MainWindow::SearchField_KeyDown(const QString&) {
    // Every key asks for a search, one that leaves the text as it is too (an arrow key).
    guarded(QStringLiteral("SearchField KeyDown"), [] { Module1::timeToSearch = true; });
    return false;
}

void MainWindow::SearchField_TextChange() {
    if (SearchField->text().isEmpty()) {
        // Emptied: back to the chosen playlist, or to the artist and album view.
        if (Module1::playlistWindowIsOpen && PlaylistDrawer::instance().listIndex() != 0)
            Module1::playListChanged = true;
        else
            Module1::albumChanged = true;
    }
    // The clear icon comes and goes with the text.
    CancelSearchCanvas->repaint();
}

void MainWindow::CancelSearchCanvas_Paint(QPainter& g) {
    if (SearchField->text().isEmpty()) return;
    const QPixmap* icon = close_16();
    if (!icon) return;
    g.drawPixmap(0, 0, Pictures::masked(*icon, close_16_mask()));
}

bool MainWindow::CancelSearchCanvas_MouseDown(int, int) {
    return true;
}

void MainWindow::CancelSearchCanvas_MouseUp(int x, int y) {
    // Inside includes the right and bottom edge coordinates.
    if (x < 0 || x > CancelSearchCanvas->width() || y < 0 || y > CancelSearchCanvas->height())
        return;
    SearchField->setText(QString());
    // The "Songs not in iTunes" view leaves the field disabled.
    SearchField->setEnabled(true);
    CancelSearchCanvas->repaint();
    if (!Module1::playlistWindowIsOpen) return;
    // Results of a search within a playlist lead back to that playlist: the emptied field has
    // asked for it again above.
    PlaylistDrawer& drawer = PlaylistDrawer::instance();
    if (drawer.listIndex() > 0) return;
    // Otherwise back to the browser, with the drawer on its first row. Choosing that row
    // empties the field once more, which changes nothing and so asks for no view: ask here.
    drawer.setListIndex(0);
    Module1::albumChanged = true;
}
