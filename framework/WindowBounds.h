#pragma once

class QMainWindow;

// The bounds of a main window as the framework reports them: those of its content area (the
// central widget). Left and Top are on the screen, Width and Height of the area the controls
// live in. The menu bar, where it sits inside the window, and a docked drawer beside the
// content area are no part of it. The setters move or size the window so that the content
// area gets the value.
namespace WindowBounds {

int left(const QMainWindow& w);
int top(const QMainWindow& w);
int width(const QMainWindow& w);
int height(const QMainWindow& w);
void setLeft(QMainWindow& w, int v);
void setTop(QMainWindow& w, int v);
void setWidth(QMainWindow& w, int v);
void setHeight(QMainWindow& w, int v);
// The height of the menu bar where it sits inside the window (0 for a native one).
int chromeHeight(const QMainWindow& w);

} // namespace WindowBounds
