/*
 * Sets controls at pixel positions and keeps locked ones in step with their parent's size. One
 * event filter per parent holds the locks; on a resize it compares the parent's new size with the
 * stored one and applies the difference to the controls. The first lock on a parent stores that
 * size, so the controls' geometry should already fit it by then.
 */
#include "framework/Placement.h"

#include <QEvent>

namespace Placement {

void place(QWidget* control, const char* name, QWidget* frame, int left, int top, int width,
           int height) {
    control->setObjectName(QString::fromLatin1(name));
    QWidget* parent = control->parentWidget();
    // The parent's top left corner in frame coordinates: with the parent at (10, 20), a control
    // meant for (50, 60) gets (40, 40) within it.
    const QPoint origin =
        !parent || !frame || parent == frame ? QPoint() : parent->mapTo(frame, QPoint());
    control->setGeometry(left - origin.x(), top - origin.y(), width, height);
}

namespace {

// Follows the resizes of one parent for the controls held to its edges; a child of it.
class EdgeFollower : public QObject {
public:
    explicit EdgeFollower(QWidget* parent) : QObject(parent) {
        setObjectName(QStringLiteral("EdgeFollower"));
        parent->installEventFilter(this);
    }
    EdgeLocks locks;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Resize && watched == parent())
            locks.follow(static_cast<QWidget*>(watched));
        // The event is only observed; returning false lets the parent still handle its own resize.
        return false;
    }
};

} // namespace

void holdToEdges(QWidget* control, Locks locks) {
    QWidget* parent = control->parentWidget();
    if (!parent || locks == LockNone) return;
    // The class declares no Q_OBJECT, so its type alone does not tell it from other QObject
    // children; the name set in the constructor does.
    auto* follower = parent->findChild<EdgeFollower*>(QStringLiteral("EdgeFollower"),
                                                      Qt::FindDirectChildrenOnly);
    if (!follower) follower = new EdgeFollower(parent);
    follower->locks.lock(control, locks);
}

} // namespace Placement

bool EdgeLocks::lock(QWidget* control, Placement::Locks locks) {
    QWidget* parent = control->parentWidget();
    if (!parent || locks == Placement::LockNone) return false;
    locked_.push_back({control, locks});
    // False here is no failure: the control is locked, and its parent was already being followed.
    if (lastSize_.contains(parent)) return false;
    lastSize_.insert(parent, parent->size());
    return true;
}

bool EdgeLocks::follow(QWidget* parent) {
    using namespace Placement;
    auto it = lastSize_.find(parent);
    if (it == lastSize_.end()) return false;
    const QSize now = parent->size();
    const int dw = now.width() - it->width();
    const int dh = now.height() - it->height();
    *it = now;
    if (dw == 0 && dh == 0) return false;
    for (const Locked& lock : locked_) {
        QWidget* w = lock.widget;
        // The pointer is null once the control is destroyed; a control since moved to another
        // parent is skipped too.
        if (!w || w->parentWidget() != parent) continue;
        QRect g = w->geometry();
        // If the parent grows from 400 to 450 pixels, dw is 50: locked left and right, a control
        // gets 50 wider; locked right only, it moves 50 to the right.
        if (lock.locks & LockRight) {
            if (lock.locks & LockLeft)
                g.setWidth(g.width() + dw);
            else
                g.moveLeft(g.left() + dw);
        }
        if (lock.locks & LockBottom) {
            if (lock.locks & LockTop)
                g.setHeight(g.height() + dh);
            else
                g.moveTop(g.top() + dh);
        }
        w->setGeometry(g);
    }
    return true;
}
