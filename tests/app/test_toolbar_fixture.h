#pragma once
// A main window in the shell's test world, with the jobs and the playlist drawer that the
// toolbar, the search field and the version check start replaced by recorders.
#include "app/AppFixture.h"
#include "app/JobLaunch.h"
#include "app/Module1.h"
#include "copy/SongModuleState.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <functional>
#include <memory>

// Left-button presses and releases at `at`, in the widget's own coordinates.
namespace ui {
inline void mouse(QWidget* w, QEvent::Type type, QPoint at) {
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}
inline void press(QWidget* w, QPoint at) {
    mouse(w, QEvent::MouseButtonPress, at);
}
inline void release(QWidget* w, QPoint at) {
    mouse(w, QEvent::MouseButtonRelease, at);
}
inline void click(QWidget* w, QPoint at = QPoint(5, 5)) {
    press(w, at);
    release(w, at);
}
} // namespace ui

class ShellWindowTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        resetGlobals();
        JobLaunch::reset();
        JobLaunch::Table& t = JobLaunch::table();
        t.startCopyJob = [this] {
            log << (Module1::needToAddToLibrary ? "copy job (add)" : "copy job");
            if (onCopyJob) onCopyJob();
        };
        t.startVersionThread = [this] { log << "version thread"; };
        t.showPlaylistDrawer = [this](int top, int height, int side) {
            log << QStringLiteral("drawer shown: top %1, height %2, side %3")
                       .arg(top)
                       .arg(height)
                       .arg(side);
            if (onDrawer) onDrawer();
        };
        t.closePlaylistDrawer = [this] {
            log << "drawer closed";
            if (onDrawer) onDrawer();
        };
        t.playlistListIndex = [this] { return drawerRow; };
        t.setPlaylistListIndex = [this](int row) {
            log << QStringLiteral("drawer row %1").arg(row);
            drawerRow = row;
        };
        window = std::make_unique<MainWindow>();
        dialogs.clear();
        log.clear();
    }

    void TearDown() override {
        window.reset();
        JobLaunch::reset();
        resetGlobals();
        AppFixture::TearDown();
    }

    // The start values, and the drawer on the right as the prefs leave it.
    static void resetGlobals() {
        Module1::resetToStartValues();
        Module1::PlayListSide = Module1::PlayListRight;
    }

    std::unique_ptr<MainWindow> window;
    int drawerRow = -1;
    std::function<void()> onCopyJob;
    std::function<void()> onDrawer;
};
