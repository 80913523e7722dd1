#pragma once
#include "framework/FolderItem.h"

#include <QString>
#include <functional>

class Thread;

// Songs reach iTunes only as files inside the iTunes Music folder: each song iTunes lacks is
// copied off the device into a dated import folder there first (the song is staged), and
// the copy is what the add script hands to iTunes. Both iTunes jobs stage the same way.
//
// The import base folder is "_Korvessa Music" in the iTunes Music folder; the dated import
// folder is its child "Added_YYYY-MM-DD" of the day a song is staged. Neither is ever
// deleted by the program.
namespace Staging {

// The base folder of a job: nil when the iTunes Music folder is not set or missing; made
// when missing.
FolderItem importBaseFolder();
// The dated import folder inside `base` for today, made when missing (with `base`). Nil for a
// nil base. Whether a folder could be made is not checked: callers test existence.
FolderItem datedFolder(const FolderItem& base);

// How a song comes off the device: the first that holds of a phone on the direct path, a
// phone on the helper path (both only with a base folder) and a mounted iPod.
enum class Route { None, Direct, Helper, Disk };
Route route(const FolderItem& base);
// Whether the song files are now read off a phone (a phone route holds, base aside).
bool phoneConnected();

// The device's own file name of a Location text: its last ":"-separated field.
QString deviceFileName(const QString& location);
// The first free name for `name` in `folder` (name, "1_" + name, "2_" + name ...); nil when
// the folder is nil or missing, or `name` is not a plain name (empty, ".", "..", holding "/"
// or NUL).
FolderItem target(const FolderItem& folder, const QString& name);

// The fetch of a song off a phone into `target` by `route` (Direct or Helper), on the job's
// thread `self`; true only when the file is there complete. `location` is the song's Location,
// `size` its size in bytes (the helper's progress bar). A helper transfer that failed is
// handed to `checkError` (the job's CheckMDerror, which deletes it and asks whether to go on);
// one that the cancel flag stopped waiting for is deleted, since the helper may still be
// writing it. A fetch that was complete when the cancel flag went up counts as complete: the
// caller decides whether the song still goes on. The caller shows the progress text first.
bool fetch(Route route, Thread& self, const QString& location, int size,
           const FolderItem& target, const std::function<void(const FolderItem&)>& checkError);

// Copies `source` (a song file on the mounted iPod) to `target` with the file copier; true
// for a complete copy. A copy that did not complete is removed.
bool copy(const FolderItem& source, const FolderItem& target);

} // namespace Staging
