/*
 * Fits the playlist drawer to the main window through its virtual setters.
 */
#include "browser/PlaylistDrawer.h"

#include "app/MainWindow.h"
#include "framework/Exceptions.h"

void PlaylistDrawer::dock(const MainWindow& w) {
    if (!exists()) throw NilObjectException();
    setTop(0);
    setLeft(0);
    setHeight(w.Height() - MainWindow::kDrawerHeightInset);
    // Set only when out of limits, so repeated passes keep the user's dragged width.
    if (Width() < MinWidth()) setWidth(MinWidth());
    if (Width() > MaxWidth()) setWidth(MaxWidth());
}
