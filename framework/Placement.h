#pragma once
#include <QHash>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

// Control placement for windows laid out in pixels, as the window layouts give them: each
// control at its left, top, width and height, locked to some edges of its parent. When the
// parent is resized, a control locked to two opposite edges stretches with it, one locked to
// the far edge (right, bottom) only moves with it, and one locked to neither stays.
namespace Placement {

enum Lock : int { LockNone = 0, LockLeft = 1, LockTop = 2, LockRight = 4, LockBottom = 8 };
using Locks = int;

// Names `control` and sets its geometry. `left` and `top` are in the coordinates of `frame`,
// the control's parent or one of its ancestors (a window's content), so that a control put on
// another control is placed where the window's layout puts it.
void place(QWidget* control, const char* name, QWidget* frame, int left, int top, int width,
           int height);
// The same with the rectangle in one (the layouts that keep their controls' places as QRects).
inline void place(QWidget* control, const char* name, QWidget* frame, const QRect& rect) {
    place(control, name, frame, rect.x(), rect.y(), rect.width(), rect.height());
}

// Locks `control` to the given edges of its parent, from their distances now, and keeps them
// when the parent is resized: for windows that need nothing else done on a resize. A window
// that does (the main window's resize steps) keeps its own EdgeLocks instead.
void holdToEdges(QWidget* control, Locks locks);

} // namespace Placement

// The locked controls of one window, and the last size of each parent they are on.
class EdgeLocks {
public:
    // Locks `control` to `locks` edges of its parent. True when that parent was not followed
    // yet: its owner then passes the parent's resize events to follow().
    bool lock(QWidget* control, Placement::Locks locks);
    // Moves and stretches the locked children of `parent` by its change of size since the last
    // call; false when its size did not change or none of its children is locked.
    bool follow(QWidget* parent);

private:
    struct Locked {
        QPointer<QWidget> widget;
        Placement::Locks locks;
    };
    std::vector<Locked> locked_;
    QHash<QWidget*, QSize> lastSize_;
};
