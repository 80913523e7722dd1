#pragma once
// The settings window's world: the application shell's controlled world (app/AppFixture.h)
// with the main window started, the program's own settings windows in place of the
// recorders, the version reader's starts counted, and a few helpers to read the window and
// the song lists.
#include "PrefsFixture.h"
#include "app/AppFixture.h"

#include "copy/SongModuleState.h"
#include "framework/ListBox.h"
#include "framework/Thread.h"
#include "settings/SettingsWindow.h"
#include "settings/SettingsWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <cstdio>

class SettingsFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        setOptionsToProcessStart();
        StartupOptions::setStartupValues();
        writePrefsFile(); // no read-me at start-up
        versionThreads = 0;
        versionReader.onCall = [this](const QString&) { ++versionThreads; };
        main = &start();
        dialogs.clear();
        runner.clearCalls();
        log.clear();
        clearDeviceLog();
    }
    void TearDown() override {
        if (SettingsWindow::exists()) delete &SettingsWindow::instance();
        AppFixture::TearDown();
    }

    // The window as the toolbar's Settings opens it, without waiting for it.
    SettingsWindow& open() {
        SettingsWindow& w = SettingsWindow::instance();
        w.show();
        QCoreApplication::processEvents();
        return w;
    }
    static void click(QAbstractButton* b) {
        b->click();
        QCoreApplication::processEvents();
    }
    // A check box set to `on` as the user would: by clicking it when it differs.
    static void setBox(QCheckBox* box, bool on) {
        if (box->isChecked() != on) click(box);
    }

    // Saves a picture of w in <build>/screenshots; its path, or "" when it could not be saved.
    static QString savePicture(QWidget& w, const QString& name) {
        const QPixmap shot = w.grab();
        const QString dir = QCoreApplication::applicationDirPath() + "/../screenshots";
        if (!QDir().mkpath(dir)) return {};
        const QString file = QDir(dir).absoluteFilePath(name);
        if (!shot.save(file, "PNG")) return {};
        std::printf("picture: %s\n", qPrintable(QDir::cleanPath(file)));
        return file;
    }

    std::array<ListBox*, 4> songLists() const {
        return {main->ListBox1, main->ListBox1b, main->ListBox1c, main->ListBox1d};
    }
    static QString resizability(const ListBox* list) {
        QString s;
        for (int i = 0; i < list->columnCount(); ++i)
            s += list->columnUserResizable(i) ? 'T' : 'F';
        return s;
    }

    SettingsWindows::Override ownSettingsWindows{SettingsWindows::own()};
    ScopedFakeVersionReader versionReader;
    MainWindow* main = nullptr;
    int versionThreads = 0;
};
