/*
 * Remembers when Escape or Ctrl+period was last pressed, through an event filter on the
 * application object, and answers from the age of that press.
 */
#include "framework/UserCancel.h"

#include "framework/Clock.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

constexpr double kHeldMicroseconds = 500000;

// -1 means that no press is on record.
double g_lastPress = -1;
bool g_raised = false;

class CancelKeyWatcher : public QObject {
protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Escape ||
                (k->key() == Qt::Key_Period && (k->modifiers() & Qt::ControlModifier)))
                g_lastPress = Clock::realMicroseconds();
        }
        // The press is only noted; the event still goes on to its receiver.
        return QObject::eventFilter(o, e);
    }
};

void watchOnce() {
    static CancelKeyWatcher* watcher = nullptr;
    // Without an application object nothing is installed, and the next call tries again.
    if (watcher || !QCoreApplication::instance()) return;
    watcher = new CancelKeyWatcher;
    watcher->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watcher);
}

} // namespace

bool UserCancelled() {
    if (g_raised) return true;
    watchOnce();
    // A press at 2,000,000 still counts at 2,499,999 and no longer at 2,500,000.
    return g_lastPress >= 0 && Clock::realMicroseconds() - g_lastPress < kHeldMicroseconds;
}

namespace UserCancel {
void raiseForTesting() {
    g_raised = true;
}
void clear() {
    g_raised = false;
    g_lastPress = -1;
}
} // namespace UserCancel
