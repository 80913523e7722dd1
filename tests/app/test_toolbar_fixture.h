#pragma once
// A main window in the shell's test world, with the jobs and the playlist drawer that the
// toolbar, the search field and the version check start replaced by recorders too.
#include "app/AppFixture.h"
#include "copy/SongModuleState.h"
#include "device/Module1.h"
#include "support/FakePlaylistDrawer.h"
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
        copyJobs.onCall = [this](const QString& call) {
            if (call.startsWith(QLatin1String("copy job")) && onCopyJob) onCopyJob();
        };
        // Opening and closing, not choosing a row.
        drawer.onCall = [this](const QString& call) {
            if (!call.startsWith(QLatin1String("drawer row")) && onDrawer) onDrawer();
        };
        window = std::make_unique<MainWindow>();
        dialogs.clear();
        log.clear();
    }

    void TearDown() override {
        window.reset();
        resetGlobals();
        AppFixture::TearDown();
    }

    // The start values, and the drawer on the right as the prefs leave it.
    static void resetGlobals() {
        Module1::resetToStartValues();
        Module1::PlayListSide = Module1::PlayListRight;
    }

    ScopedFakeCopyJobs copyJobs{&log};
    ScopedFakeVersionReader versionReader{&log};
    ScopedFakePlaylistDrawer drawer{&log}; // no row chosen
    std::unique_ptr<MainWindow> window;
    std::function<void()> onCopyJob;
    std::function<void()> onDrawer;
};
