/*
 * Fills the table of job starts and drawer calls with the program's own functions and keeps one
 * shared copy, built on first use, that reset overwrites in place.
 */
#include "app/JobLaunch.h"

namespace JobLaunch {

Table defaults() {
    Table t;
    t.startCopyJob = runNewCopyThread;
    t.startVersionThread = runVersionThread;
    t.showPlaylistDrawer = showPlaylistWindow;
    t.closePlaylistDrawer = closePlaylistWindow;
    t.playlistListIndex = playlistWindowListIndex;
    t.setPlaylistListIndex = setPlaylistWindowListIndex;
    return t;
}

Table& table() {
    static Table t = defaults();
    return t;
}

void reset() {
    table() = defaults();
}

} // namespace JobLaunch
