#pragma once
#include "framework/Seam.h"

#include <QString>
#include <vector>

class SongBrowser;

// The playlist drawer as the rest of the program reaches it: the toolbar and the device
// search open and close it, the toolbar, the search field and the song views read and set its
// chosen row, the list engine and the search thread read its chosen playlists and enable Clone, the clone
// job takes the chosen playlists' rows and names,
// and the main window keeps it docked. PlaylistDrawer::instance() is the program's own (the one
// PlaylistWindow, browser/PlaylistWindow.h) unless a test put another in
// (tests/support/FakePlaylistDrawer.h).
class PlaylistDrawer : public Seam<PlaylistDrawer> {
public:
    virtual ~PlaylistDrawer() = default;
    static PlaylistDrawer& own();

    // Whether there is a drawer at all (open, or made and not closed yet).
    virtual bool exists() = 0;
    // Its Top and Height set, then attached to the main window on `side` (2 right, 3 left);
    // made when there is none.
    virtual void open(int top, int height, int side) = 0;
    // Closed (which forgets it and its rows); nothing when there is none.
    virtual void close() = 0;
    // The ListIndex of its list: -1 when no row is selected or there is no drawer.
    virtual int listIndex() = 0;
    // That ListIndex set, which runs the list's change handling; nothing when there is none.
    virtual void setListIndex(int row) = 0;

    // One chosen playlist row: row p stands for column p - 1 of Module1::aPlaylists.
    struct ChosenPlaylist {
        int row = 0;
        QString name; // the row's text
        bool operator==(const ChosenPlaylist&) const = default;
    };
    // Of the drawer there is (see exists()):
    // the rows chosen below "Browse (All Songs)", in order, with their names (a drawer closed
    // while they are taken ends the walk with the rows taken so far);
    virtual std::vector<ChosenPlaylist> chosenPlaylists() = 0;
    // its Clone button enabled or not;
    virtual void setCloneEnabled(bool on) = 0;
    // its bounds as docking sets them.
    virtual int Width() = 0;
    virtual int MinWidth() = 0;
    virtual int MaxWidth() = 0;
    virtual void setTop(int v) = 0;
    virtual void setLeft(int v) = 0;
    virtual void setHeight(int v) = 0;
    virtual void setWidth(int v) = 0;

    // Keeps the drawer docked along `w`: Top and Left 0 (its place along the window's edge),
    // the window's height less SongBrowser::kDrawerHeightInset, its width within its limits.
    // The list engine's pass and the main window's resizing call it while
    // Module1::playlistWindowIsOpen; a drawer that is not there then is a NilObjectException.
    void dock(const SongBrowser& w);
};
