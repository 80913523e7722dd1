#pragma once
// A controlled world for the application shell's tests: special folders and the folder of
// the program in a temporary folder, a fake process runner and launcher, scripted dialogs,
// the other parts' windows and the iTunes jobs replaced by recorders (the copy job, the
// version reader and the playlist drawer are the program's own), and the quit request
// recorded.
#include "app/App.h"
#include "app/MainWindow.h"
#include "app/StartupSequence.h"
#include "device/Module1.h"
#include "mobiledevice/BufferWindow.h"
#include "mobiledevice/MobileDeviceState.h"
#include "platform/SpecialFolders.h"
#include "platform/SystemInfo.h"
#include "settings/StartupOptions.h"
#include "support/FakeDialogs.h"
#include "support/FakeMobileDevice.h"
#include "support/FakeProcessRunner.h"
#include "support/FakeVolumes.h"
#include "support/FakeWindowsAndJobs.h"
#include "support/StartValues.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        // A fresh world each time, also when a test starts over within itself.
        for (const QString& entry :
             QDir(tmp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries))
            QDir(tmp.path() + "/" + entry).removeRecursively();
        log.clear();
        steps.clear();
        delete BufferWindow::existing();
        MobileDevice::Testing::reset();
        registerBaseline = 0;
        phone.reset();
        appExit.codes.clear();
        iTunesJobs.libraryFound = true;
        for (CallLog* fake : std::initializer_list<CallLog*>{&helpWindows, &settingsWindows,
                                                             &recoverSongs, &iTunesJobs})
            fake->onCall = nullptr;
        dialogs.clear();
        runner.clearCalls();
        launcher.opens.clear();
        QDir(tmp.path()).mkpath(QStringLiteral("Program"));
        StartupOptions::setApplicationFolderForTesting(programFolder());
        Platform::setSystemVersion(0x1068);
        Platform::resetFunctionAvailability();

        // The globals as a fresh process has them.
        Module1::resetToStartValues();

        StartupSequence::setStepObserver([this](const QString& s) { steps << s; });
        App::resetQuitRequest();
    }

    void TearDown() override {
        delete MainWindow::existing();
        delete BufferWindow::existing();
        MobileDevice::Testing::reset();
        TestSupport::processDeferredDeletes();
        StartupSequence::setStepObserver(nullptr);
        App::resetQuitRequest();
        StartupOptions::setApplicationFolderForTesting(FolderItem());
        Platform::resetSystemVersion();
        Platform::resetFunctionAvailability();
        Module1::resetToStartValues();
    }

    FolderItem programFolder() const { return FolderItem(tmp.path() + "/Program"); }
    void putFlagFile(const QString& name) const {
        QFile f(programFolder().child(name).path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    FolderItem prefsFile() const {
        return Platform::preferencesFolder().child(QStringLiteral("Korvessa v4 Prefs"));
    }
    // An application prefs file as the program writes it, from the option values now set.
    void writePrefsFile() {
        MainWindow w;
        w.WritePrefs();
        ASSERT_TRUE(prefsFile().exists());
    }
    void internetAnswers() { runner.answer("ping", 0, "1 packets transmitted, 1 received"); }

    // Runs the start-up: the main window's single instance, created here.
    MainWindow& start() { return MainWindow::instance(); }

    QTemporaryDir tmp;
    ScopedFakeSpecialFolders specialFolders{tmp.path()};
    ScopedFakeProcessRunner runner;
    ScopedFakeLauncher launcher;
    ScopedFakeDialogs dialogs;
    QStringList log;
    ScopedFakeHelpWindows helpWindows{&log};
    ScopedFakeSettingsWindows settingsWindows{&log};
    ScopedFakeRecoverSongs recoverSongs{&log};
    ScopedFakeITunesLibraryJobs iTunesJobs{&log};
    QStringList steps;
    // The device log as one entry (none when the log window never opened).
    QStringList deviceLog() const {
        const BufferWindow* w = BufferWindow::existing();
        return w && !w->text().isEmpty() ? QStringList{w->text()} : QStringList{};
    }
    // Whether the program registered for device notifications since the last
    // clearDeviceLog() (or the start of the test).
    bool registered() const { return MobileDevice::Testing::registerCalls() > registerBaseline; }
    void clearDeviceLog() {
        delete BufferWindow::existing();
        registerBaseline = MobileDevice::Testing::registerCalls();
    }
    int registerBaseline = 0;
    ScopedFakeApplicationExit appExit;
    ScopedFakeMobileDevice phone;
};
