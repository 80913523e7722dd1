#pragma once
#include "framework/FolderItem.h"
#include "framework/Seam.h"

#include <QString>
#include <memory>

// The user's special folders.
//   Temporary     a private per-user folder (mode 0700) "korvessa-<uid>" under $XDG_RUNTIME_DIR
//                 or, without it, under QDir::tempPath(). An existing folder of that name is used
//                 only when it is a real folder (not a link), owned by us and of mode 0700;
//                 otherwise a fresh one is made with mkdtemp. Created on demand.
//   Preferences   ~/.config/Korvessa (the XDG config folder), created on demand.
//   Desktop, Music, Documents   from QStandardPaths; not created (they may not exist).
//   Applications  a setting; ~/.local/share/Korvessa/Applications (created) unless set.
// Every folder can be redirected by an environment variable (KORVESSA_TEMP_DIR,
// KORVESSA_PREFS_DIR, KORVESSA_DESKTOP_DIR, KORVESSA_MUSIC_DIR, KORVESSA_DOCUMENTS_DIR,
// KORVESSA_APPLICATIONS_DIR). A redirected folder is used as given (a redirected Temporary
// folder is not checked for privacy: whoever redirects it chose it); Temporary and Preferences
// are created when missing.
namespace Platform {

enum class SpecialFolder { Temporary, Preferences, Desktop, Music, Documents, Applications };

// The folders as specialFolder() gives them: SpecialFolders::instance() is the system's (as
// above) unless a test put another in (tests/support/FakeVolumes.h: FakeSpecialFolders).
class SpecialFolders : public Seam<SpecialFolders> {
public:
    virtual ~SpecialFolders() = default;
    static SpecialFolders& own();
    virtual FolderItem folder(SpecialFolder which) = 0;
};
// A system set of its own, as own() is at the start of a run (no private temporary folder
// chosen yet). A `temporaryBase` is where it makes that folder instead of $XDG_RUNTIME_DIR (or
// the system's temporary folder) and the cache folder.
std::unique_ptr<SpecialFolders> systemSpecialFolders(const QString& temporaryBase = {});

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

} // namespace Platform
