/*
 * Checks that provideQuickTimePlayer puts an executable script named "QuickTime Player.app" into a
 * given folder, and that the script passes a document on to xdg-open. An item already there is
 * returned as it is, and a missing folder gives nil. The last test runs the script for real
 * through the Launcher, with a recording xdg-open on the PATH.
 */
#include "platform/QuickTimePlayer.h"

#include "platform/Launcher.h"
#include "platform/ScopedEnvironment.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

TEST(QuickTimePlayerTest, TheLauncherIsWrittenOnceAndAnItemOfThatNameIsKept) {
    QTemporaryDir dir;
    const FolderItem apps(dir.path());
    const FolderItem made = provideQuickTimePlayer(apps);
    ASSERT_FALSE(made.isNil());
    EXPECT_EQ(made, apps.child("QuickTime Player.app"));
    EXPECT_TRUE(QFileInfo(made.path()).isExecutable());

    // Whatever is there under that name is left alone: a launcher changed by the user, or a
    // player of its own.
    writeFile(made.path(), "#!/bin/sh\nexec my-player \"$1\"\n");
    EXPECT_EQ(provideQuickTimePlayer(apps), made);
    EXPECT_EQ(readFile(made.path()), "#!/bin/sh\nexec my-player \"$1\"\n");

    // A folder of that name counts as well and is not replaced by a script.
    QTemporaryDir other;
    ASSERT_TRUE(QDir(other.path()).mkdir("QuickTime Player.app"));
    EXPECT_TRUE(provideQuickTimePlayer(FolderItem(other.path())).isDirectory());
}

TEST(QuickTimePlayerTest, NoFolderNoLauncher) {
    QTemporaryDir dir;
    EXPECT_TRUE(provideQuickTimePlayer(FolderItem(dir.path() + "/missing")).isNil());
    EXPECT_TRUE(provideQuickTimePlayer(FolderItem()).isNil());
    // The missing folder is not created on the way.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/missing"));
}

TEST(QuickTimePlayerTest, TheLauncherHandsTheFileToTheDesktopsOpener) {
    QTemporaryDir dir;
    // A stand-in for the desktop's opener that writes down its arguments.
    const QString bin = dir.path() + "/bin";
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString out = dir.path() + "/opened";
    writeFile(
        bin + "/xdg-open",
        ("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + out + "'\n: > '" + out + ".done'\n").toUtf8());
    // Set after writing, because these permissions no longer allow the owner to write.
    QFile::setPermissions(bin + "/xdg-open", QFile::ReadOwner | QFile::ExeOwner);
    // PATH now holds this folder alone, so no real opener can be found. That is why the script
    // above uses ": >" for its ".done" file: it needs no program such as touch.
    ScopedEnvironment path("PATH", bin.toUtf8());

    const FolderItem player = provideQuickTimePlayer(FolderItem(dir.path()));
    ASSERT_FALSE(player.isNil());
    // The quotes, the semicolon and $HOME would change the path if the script expanded it a second
    // time.
    const FolderItem video(dir.path() + "/My 'Clip'; $HOME.m4v");
    writeFile(video.path(), "video");
    ASSERT_TRUE(Launcher::instance().openDocumentWith(player, video, true));
    for (int i = 0; i < 500 && !QFile::exists(out + ".done"); ++i)
        QThread::msleep(10);
    EXPECT_EQ(readFile(out), video.path().toUtf8() + "\n");
}

} // namespace
