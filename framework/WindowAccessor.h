#pragma once
#include <QPointer>
#include <QWidget>

// The single instance of a window class: get() returns the window, creating it when none
// exists. Windows made here are deleted when closed (Qt::WA_DeleteOnClose; do not clear
// it), and a closed or destroyed window is created anew by the next get(), even before
// the deferred deletion of the old one has happened.
//
//   MainWindow& MainWindow::instance() { return Single<MainWindow>::get(); }
template <class T> class Single {
public:
    static T& get() {
        if (!exists()) {
            T* w = new T;
            w->setAttribute(Qt::WA_DeleteOnClose);
            pointer() = w;
        }
        return *pointer();
    }
    // A window exists and has not been closed.
    static bool exists() {
        const QPointer<T>& p = pointer();
        // Closing clears WA_DeleteOnClose just before it schedules the deletion.
        return !p.isNull() && p->testAttribute(Qt::WA_DeleteOnClose);
    }
    // The window if it exists, else nullptr; never creates one.
    static T* peek() { return exists() ? pointer().data() : nullptr; }

private:
    static QPointer<T>& pointer() {
        static QPointer<T> p;
        return p;
    }
};
