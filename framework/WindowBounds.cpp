#include "framework/WindowBounds.h"

#include <QMainWindow>
#include <QMenuBar>

namespace WindowBounds {

namespace {
// What lies left and right of the content area: a docked drawer. It is no part of the
// window's bounds, as a drawer window on its own would not be; otherwise the prefs would keep
// the drawer's width as the window's, and the next start would open the window that much
// wider. Until the window is shown and laid out, nothing is docked.
int chromeLeft(const QMainWindow& w) {
    return w.isVisible() ? w.centralWidget()->x() : 0;
}
int chromeRight(const QMainWindow& w) {
    return w.isVisible() ? w.geometry().width() - w.centralWidget()->geometry().right() - 1 : 0;
}
} // namespace

int chromeHeight(const QMainWindow& w) {
    // The menu bar sits inside the window here; the bounds the program works with are those
    // of the area below it.
    QMenuBar* bar = w.menuBar();
    return bar->isNativeMenuBar() ? 0 : bar->sizeHint().height();
}

int left(const QMainWindow& w) {
    return w.geometry().x() + chromeLeft(w);
}
int top(const QMainWindow& w) {
    return w.geometry().y() + chromeHeight(w);
}
int width(const QMainWindow& w) {
    return w.geometry().width() - chromeLeft(w) - chromeRight(w);
}
int height(const QMainWindow& w) {
    return w.geometry().height() - chromeHeight(w);
}

void setLeft(QMainWindow& w, int v) {
    QRect g = w.geometry();
    g.moveLeft(v - chromeLeft(w));
    w.setGeometry(g);
}
void setTop(QMainWindow& w, int v) {
    QRect g = w.geometry();
    g.moveTop(v - chromeHeight(w));
    w.setGeometry(g);
}
void setWidth(QMainWindow& w, int v) {
    QRect g = w.geometry();
    g.setWidth(v + chromeLeft(w) + chromeRight(w));
    w.setGeometry(g);
}
void setHeight(QMainWindow& w, int v) {
    QRect g = w.geometry();
    g.setHeight(v + chromeHeight(w));
    w.setGeometry(g);
}

} // namespace WindowBounds
