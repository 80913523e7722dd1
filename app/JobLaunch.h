#pragma once
#include <functional>

// How the toolbar, the search field and the version check start the jobs of other parts of
// the program and reach the playlist drawer. Each is a replaceable function so that tests see
// the call without the job running or a drawer opening; the program uses defaults().
namespace JobLaunch {

struct Table {
    // A new copy job (NewCopyThread), run; returns at once.
    std::function<void()> startCopyJob;
    // A new version-text reader (VersionThread), run; returns at once.
    std::function<void()> startVersionThread;

    // The playlist drawer (PlaylistWindow):
    // its Top and Height set, then attached to the main window on `side` (2 right, 3 left);
    std::function<void(int top, int height, int side)> showPlaylistDrawer;
    // closed;
    std::function<void()> closePlaylistDrawer;
    // the ListIndex of its PlaylistBox (-1 when no row is selected);
    std::function<int()> playlistListIndex;
    // that ListIndex set, which runs the list's change handling.
    std::function<void(int row)> setPlaylistListIndex;
};

// The table in use.
Table& table();
// The program's own.
Table defaults();
// Puts the defaults back.
void reset();

// The program's own starts and drawer calls that defaults() is made of.
void runNewCopyThread();
void runVersionThread();
void showPlaylistWindow(int top, int height, int side);
void closePlaylistWindow();
int playlistWindowListIndex();
void setPlaylistWindowListIndex(int row);

} // namespace JobLaunch
