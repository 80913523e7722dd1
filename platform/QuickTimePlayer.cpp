/*
 * Finds the launcher in the Applications folder or writes it there. The script tries xdg-open,
 * then gio, and exec replaces the shell with the first one found; with neither it exits with 1.
 */
#include "platform/QuickTimePlayer.h"

#include "platform/SpecialFolders.h"

#include <QFile>
#include <QSaveFile>

namespace Platform {
namespace {

// The file comes as "$1" and reaches the opener as one argument, whatever it holds.
const char kLauncher[] = "#!/bin/sh\n"
                         "# Opens the file it is given in the desktop's default application.\n"
                         "if command -v xdg-open >/dev/null 2>&1; then exec xdg-open \"$1\"; fi\n"
                         "if command -v gio >/dev/null 2>&1; then exec gio open \"$1\"; fi\n"
                         "echo \"No program to open files with was found.\" >&2\n"
                         "exit 1\n";

} // namespace

FolderItem provideQuickTimePlayer(const FolderItem& applications) {
    if (applications.isNil() || !applications.isDirectory()) return {};
    const FolderItem item = applications.child(QString::fromLatin1(kQuickTimePlayerName));
    // Comes before the test for writing, so a read-only folder that already holds the item still
    // serves.
    if (item.exists()) return item;
    if (!applications.isWriteable()) return {};
    // The name appears only at commit(), so a failed write leaves no partial script that a later
    // call would return as the finished item.
    QSaveFile f(item.path());
    if (!f.open(QIODevice::WriteOnly)) return {};
    // Leaves out the array's terminating zero byte.
    f.write(kLauncher, sizeof kLauncher - 1);
    if (!f.commit()) return {};
    // Launcher::openDocumentWith() starts a file without the desktop suffix only if it is
    // executable.
    QFile::setPermissions(item.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                           QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther);
    return item;
}

FolderItem provideQuickTimePlayer() {
    return provideQuickTimePlayer(applicationsFolder());
}

} // namespace Platform
