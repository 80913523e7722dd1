/*
 * Starts real programs through the Launcher and looks at the arguments that reach them. A small
 * shell script stands in as the application: it writes its arguments to a file and then creates a
 * second file ending in ".done", which the test waits for because the program runs detached.
 * Refusals are read from the return value, and the last test swaps in a fake that only records.
 */
#include "platform/Launcher.h"
#include "support/FakeProcessRunner.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

// Waits (bounded) for a detached program to write its file.
QByteArray waitForFile(const QString& path) {
    // At most 500 waits of 10 ms, about 5 seconds. After that the file is read as it is, and a
    // missing one gives an empty result that fails the comparison.
    for (int i = 0; i < 500 && !QFile::exists(path + ".done"); ++i)
        QThread::msleep(10);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A program that writes its arguments, one per line, to `out`.
FolderItem writeRecorder(const QString& dir, const QString& out) {
    const QString path = dir + "/recorder";
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // ".done" is created only after the argument file has been written and closed, so the reader
    // cannot catch it half full.
    f.write(("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out + "'\ntouch '" +
             out + ".done'\n")
                .toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return FolderItem(path);
}

TEST(LauncherTest, OpensADocumentWithAnExecutable) {
    QTemporaryDir dir;
    const QString out = dir.path() + "/args";
    const FolderItem app = writeRecorder(dir.path(), out);
    // The space and the semicolon would split the name in a shell; it has to arrive as one
    // argument.
    const FolderItem doc(dir.path() + "/My Video; 1.m4v");
    QFile(doc.path()).open(QIODevice::WriteOnly);
    ASSERT_TRUE(Launcher::instance().openDocumentWith(app, doc, true));
    EXPECT_EQ(waitForFile(out), doc.path().toUtf8() + "\n");
}

TEST(LauncherTest, OpensADocumentWithADesktopEntry) {
    QTemporaryDir dir;
    const QString out = dir.path() + "/args";
    const FolderItem recorder = writeRecorder(dir.path(), out);
    const FolderItem entry(dir.path() + "/player.desktop");
    QFile f(entry.path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Only the Exec line under [Desktop Entry] may be used, not the earlier one. In it %U becomes
    // the document's path, %c becomes nothing and %% a single percent sign, so "100%%" arrives as
    // "100%".
    f.write(("[Desktop Action New]\nExec=wrong\n[Desktop Entry]\nName=Player\nExec=\"" +
             recorder.path() + "\" --play %U --name=%c 100%%\n")
                .toUtf8());
    f.close();
    const FolderItem doc(dir.path() + "/a b.mp4");
    ASSERT_TRUE(Launcher::instance().openDocumentWith(entry, doc, true));
    EXPECT_EQ(waitForFile(out), "--play\n" + doc.path().toUtf8() + "\n--name=\n100%\n");
}

TEST(LauncherTest, RefusesWhatCannotBeStarted) {
    QTemporaryDir dir;
    const FolderItem plain(dir.path() + "/notes.txt");
    QFile(plain.path()).open(QIODevice::WriteOnly);
    const FolderItem doc(dir.path() + "/a.mp4");
    // The document is missing here too, but each call is refused by its return value and nothing
    // is waited for.
    EXPECT_FALSE(Launcher::instance().openDocumentWith(plain, doc, true)); // not executable
    EXPECT_FALSE(
        Launcher::instance().openDocumentWith(FolderItem(dir.path() + "/missing"), doc, true));
    EXPECT_FALSE(Launcher::instance().openDocumentWith(FolderItem(), doc, true));
    EXPECT_FALSE(Launcher::instance().openDocument(FolderItem(dir.path() + "/missing.rtf")));
}

TEST(LauncherTest, OnlyWebAddressesGoToTheBrowser) {
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ssh://host",
                            "/usr/bin/xterm", "", "not a url"})
        EXPECT_FALSE(Launcher::instance().openUrl(url)) << url;
}

TEST(LauncherTest, AFakeLauncherRecordsWhatWouldOpen) {
    // While this object lives, instance() leads to the fake, so the paths below need not exist.
    ScopedFakeLauncher fake;
    Launcher::instance().openUrl("https://example.org/download");
    Launcher::instance().openDocumentWith(FolderItem("/apps/player"), FolderItem("/m/v.m4v"), true);
    ASSERT_EQ(fake.opens.size(), 2u);
    EXPECT_EQ(fake.opens[0].kind, FakeLauncher::Kind::Url);
    EXPECT_EQ(fake.opens[0].url, "https://example.org/download");
    EXPECT_EQ(fake.opens[1].application, "/apps/player");
    EXPECT_EQ(fake.opens[1].document, "/m/v.m4v");
    EXPECT_TRUE(fake.opens[1].inFront);
}

} // namespace
