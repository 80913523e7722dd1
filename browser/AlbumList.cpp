// The album list, rebuilt from scratch for the artists now chosen.
#include "browser/SongBrowser.h"
#include "browser/SongLists.h"
#include "device/Module1.h"
#include "framework/HandlerGuard.h"
#include "framework/ListBox.h"
#include "framework/Text.h"
#include "framework/Thread.h"

#include <QStringList>

using SongLists::need;

void SongBrowser::BuildAlbumList(int column) {
    guarded(QStringLiteral("Build Album List"), [this, column] {
        ListBox& artists = need(ListBox2);
        ListBox& albums = need(ListBox3);

        albums.deleteAllRows();
        albums.addRow(QStringLiteral("All Albums"));

        if (artists.listIndex() == 0) {
            // All artists: every album, in the array's sorted order.
            for (int i = 0; i <= Module1::aAlbum.ubound(); ++i) {
                albums.addRow(Module1::aAlbum(i));
                yieldPoint();
            }
        } else {
            QStringList chosen;
            for (int r = 0; r < artists.listCount(); ++r) {
                if (artists.selected(r)) chosen.append(artists.cell(r, 0));
                yieldPoint();
            }
            // Each album once, where its first song of the chosen artists stands. Loop ends
            // are read afresh: a yield may let another thread change the table.
            for (int row = 1; row <= Module1::aSongs.ubound(1); ++row) {
                const QString name = Module1::aSongs(row, column);
                bool chosenArtist = false;
                for (int k = 0; k < chosen.size(); ++k) {
                    if (textEquals(name, chosen.at(k))) {
                        chosenArtist = true;
                        break;
                    }
                    yieldPoint();
                }
                if (chosenArtist) {
                    const QString album = Module1::aSongs(row, Module1::albCol);
                    bool listed = false;
                    // Row 0 ("All Albums") takes part in the comparison too.
                    for (int r = 0; r < albums.listCount(); ++r) {
                        if (textEquals(albums.cell(r, 0), album)) {
                            listed = true;
                            break;
                        }
                        yieldPoint();
                    }
                    if (!listed) albums.addRow(album);
                }
                yieldPoint();
            }
        }

        for (int r = 0; r < albums.listCount(); ++r) {
            albums.setSelected(r, false);
            yieldPoint();
        }
        const int n = albums.listCount() - 1;
        albums.setCell(0, 0,
                       QStringLiteral("All (") + Str(n) +
                           (n >= 2 ? QStringLiteral(" Albums)") : QStringLiteral(" Album)")));
        // An ordinary selection change: the album list's change handling runs for it.
        albums.setSelected(0, true);
        artists.setVisible(true);
        albums.setVisible(true);
        albums.setScrollPosition(0);
    });
}
