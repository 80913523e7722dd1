/*
 * Docks whichever drawer is installed, through its virtual calls alone.
 */
#include "browser/PlaylistDrawer.h"

#include "browser/SongBrowser.h"
#include "framework/Exceptions.h"

void PlaylistDrawer::dock(const SongBrowser& w) {
    if (!exists()) throw NilObjectException();
    setTop(0);
    setLeft(0);
    setHeight(w.Height() - SongBrowser::kDrawerHeightInset);
    // A width within the limits is left alone; with 212 to 500, 150 becomes 212.
    if (Width() < MinWidth()) setWidth(MinWidth());
    if (Width() > MaxWidth()) setWidth(MaxWidth());
}
