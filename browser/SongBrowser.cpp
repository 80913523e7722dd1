/*
 * Forwards the window's position and size to WindowBounds on host_, and finds the main window
 * through two functions that setWindow registers.
 */
#include "browser/SongBrowser.h"

#include "framework/Exceptions.h"
#include "framework/WindowBounds.h"

namespace {
// Null until setWindow runs: instance() then throws, while existing() and existingWindow() return
// nullptr.
SongBrowser& (*browserInstance)() = nullptr;
SongBrowser* (*browserExisting)() = nullptr;
} // namespace

SongBrowser::~SongBrowser() = default;

// This and the seven accessors below dereference host_, so it must be set before they run.
int SongBrowser::Left() const {
    return WindowBounds::left(*host_);
}
int SongBrowser::Top() const {
    return WindowBounds::top(*host_);
}
int SongBrowser::Width() const {
    return WindowBounds::width(*host_);
}
int SongBrowser::Height() const {
    return WindowBounds::height(*host_);
}
void SongBrowser::setLeft(int v) {
    WindowBounds::setLeft(*host_, v);
}
void SongBrowser::setTop(int v) {
    WindowBounds::setTop(*host_, v);
}
void SongBrowser::setWidth(int v) {
    WindowBounds::setWidth(*host_, v);
}
void SongBrowser::setHeight(int v) {
    WindowBounds::setHeight(*host_, v);
}

SongBrowser& SongBrowser::instance() {
    if (!browserInstance) throw NilObjectException("NilObjectException: MainWindow");
    return browserInstance();
}

SongBrowser* SongBrowser::existing() {
    return browserExisting ? browserExisting() : nullptr;
}

QMainWindow* SongBrowser::existingWindow() {
    SongBrowser* w = existing();
    return w ? w->hostWindow() : nullptr;
}

// Replaces both functions together; passing nullptr for both restores the unregistered state.
void SongBrowser::setWindow(SongBrowser& (*instance)(), SongBrowser* (*existing)()) {
    browserInstance = instance;
    browserExisting = existing;
}
