/*
 * Shows a window application-modal and holds the caller until it is gone: a cooperative thread
 * polls isUp() with 50 ms sleeps, while the main context runs a nested loop that EndOnHide quits.
 */
#include "framework/WindowShow.h"

#include "framework/Thread.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace {

// Ends a loop when the window it watches is hidden (closing hides it) or destroyed.
class EndOnHide : public QObject {
public:
    EndOnHide(QWidget* w, QEventLoop& loop) : loop_(loop) {
        w->installEventFilter(this);
        connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Hide) loop_.quit();
        return QObject::eventFilter(o, e);
    }

private:
    QEventLoop& loop_;
};

// The attribute test means modally() waits only for windows that carry WA_DeleteOnClose, as those
// made by Single do; for others it returns right after showing them.
bool isUp(const QPointer<QWidget>& w) {
    return w && w->isVisible() && w->testAttribute(Qt::WA_DeleteOnClose);
}

} // namespace

namespace WindowShow {

void modally(QWidget* window) {
    QPointer<QWidget> w(window);
    auto show = [w] {
        if (!w) return;
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
        w->raise();
        w->activateWindow();
    };
    if (Thread* t = Thread::current()) {
        Scheduler::instance().callOnMain(show);
        while (isUp(w))
            t->Sleep(50);
        return;
    }
    show();
    // A window that is already hidden again would send no further Hide event, so exec() would wait
    // for nothing.
    if (!isUp(w)) return;
    QEventLoop loop;
    EndOnHide watcher(w, loop);
    loop.exec();
}

} // namespace WindowShow
