#pragma once
// The program's world for the help windows: the application shell's fixture with the main
// window started (no version check at start, no read-me in the way), the real help windows
// and version reader in place of the recorders.
#include "app/AppFixture.h"
#include "app/VersionDownload.h"
#include "framework/Thread.h"
#include "framework/Timer.h"
#include "framework/WindowAccessor.h"
#include "help/AboutBox.h"
#include "help/HelpWindows.h"
#include "help/NewVersionWindow.h"
#include "help/TroubleshootingWindow.h"
#include "support/FakeInstalledFonts.h"
#include "support/StartValues.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>

class HelpFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        VersionDownload::setTimeoutMs(0);
    }
    void TearDown() override {
        closeHelpWindows();
        Scheduler::instance().runUntilIdle(5000);
        VersionDownload::setTimeoutMs(0);
        AppFixture::TearDown();
    }
    static void closeHelpWindows() {
        for (QWidget* w : std::initializer_list<QWidget*>{NewVersionWindow::existing(),
                                                          TroubleshootingWindow::existing(),
                                                          AboutBox::existing()})
            if (w) w->close();
        TestSupport::processDeferredDeletes();
    }
    // The main window after a start-up that checked no version and showed no read-me; its
    // device poll stopped, so that what starts it can be seen.
    MainWindow& startQuietly() {
        Module1::AutoCheckVersion = false;
        writePrefsFile();
        MainWindow& w = start();
        w.FindiPodTimer->setMode(Timer::ModeOff);
        return w;
    }
    FolderItem versionFile() const {
        return Platform::temporaryFolder().child(QStringLiteral("korvessa_version.txt"));
    }
    // Saves a picture of w as <build>/screenshots/<name>.png and checks it is not blank.
    static void saveScreenshot(QWidget& w, const QString& name) {
        QCoreApplication::processEvents();
        const QPixmap shot = w.grab();
        const QString dir = QCoreApplication::applicationDirPath() + "/../screenshots";
        ASSERT_TRUE(QDir().mkpath(dir));
        const QString file = QDir(dir).absoluteFilePath(name + ".png");
        ASSERT_TRUE(shot.save(file, "PNG"));
        std::printf("%s picture: %s\n", qPrintable(name), qPrintable(QDir::cleanPath(file)));
        const QImage image(file);
        ASSERT_FALSE(image.isNull());
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 8);
    }

    HelpWindows::Override ownHelpWindows{HelpWindows::own()};
};
