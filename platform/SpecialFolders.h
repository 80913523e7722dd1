#pragma once
#include "framework/FolderItem.h"

#include <QString>

// The user's special folders.
//   Temporary     a private per-user folder (mode 0700) "korvessa-<uid>" under $XDG_RUNTIME_DIR
//                 or, without it, under QDir::tempPath(). An existing folder of that name is used
//                 only when it is a real folder (not a link), owned by us and of mode 0700;
//                 otherwise a fresh one is made with mkdtemp. Created on demand.
//   Preferences   ~/.config/Korvessa (the XDG config folder), created on demand.
//   Desktop, Music, Documents   from QStandardPaths; not created (they may not exist).
//   Applications  a setting; ~/.local/share/Korvessa/Applications (created) unless set.
// Every folder can be redirected, by setSpecialFolder() or by an environment variable
// (KORVESSA_TEMP_DIR, KORVESSA_PREFS_DIR, KORVESSA_DESKTOP_DIR, KORVESSA_MUSIC_DIR,
// KORVESSA_DOCUMENTS_DIR, KORVESSA_APPLICATIONS_DIR); a value set by setSpecialFolder() wins
// over the environment. A redirected folder is used as given (a redirected Temporary folder is not
// checked for privacy: whoever redirects it chose it); Temporary and Preferences are created
// when missing.
namespace Platform {

enum class SpecialFolder { Temporary, Preferences, Desktop, Music, Documents, Applications };

FolderItem specialFolder(SpecialFolder which);
inline FolderItem temporaryFolder() {
    return specialFolder(SpecialFolder::Temporary);
}
inline FolderItem preferencesFolder() {
    return specialFolder(SpecialFolder::Preferences);
}
inline FolderItem desktopFolder() {
    return specialFolder(SpecialFolder::Desktop);
}
inline FolderItem musicFolder() {
    return specialFolder(SpecialFolder::Music);
}
inline FolderItem documentsFolder() {
    return specialFolder(SpecialFolder::Documents);
}
inline FolderItem applicationsFolder() {
    return specialFolder(SpecialFolder::Applications);
}

// Points one folder elsewhere for the rest of the run; an empty path removes the setting.
void setSpecialFolder(SpecialFolder which, const QString& path);

namespace Testing {
// Points every special folder at a sub-folder of `base` ("Temporary", "Preferences", "Desktop",
// "Music", "Documents", "Applications"), creating them all. Undone by resetSpecialFolders().
void redirectSpecialFolders(const QString& base);
// Base folder under which the private temporary folder is looked for (instead of
// $XDG_RUNTIME_DIR or the system's temp folder); "" goes back to the default.
void setTemporaryBase(const QString& base);
void resetSpecialFolders();
} // namespace Testing

} // namespace Platform
