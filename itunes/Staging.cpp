#include "itunes/Staging.h"

#include "copy/NewCopyThread.h"
#include "copy/SongModuleState.h"
#include "device/DevicePath.h"
#include "device/Module1.h"
#include "device/SharedHelpers.h"
#include "framework/Date.h"
#include "framework/Thread.h"

namespace Staging {

namespace {
using CopyJob::removeFile;
} // namespace

FolderItem importBaseFolder() {
    const FolderItem music = SongModule::iTunesMusicFolder;
    if (music.isNil() || !music.exists()) return {};
    const FolderItem base = music.child(QStringLiteral("_Korvessa Music"));
    if (!base.isNil() && !base.exists()) base.createAsFolder();
    return base;
}

// Numbers are padded with zeros, so 7 March 2026 gives "Added_2026-03-07" and the names sort by
// date.
FolderItem datedFolder(const FolderItem& base) {
    const Date now;
    if (base.isNil()) return {};
    if (!base.exists()) base.createAsFolder();
    const QString day = QStringLiteral("%1-%2-%3")
                            .arg(now.year(), 4, 10, QLatin1Char('0'))
                            .arg(now.month(), 2, 10, QLatin1Char('0'))
                            .arg(now.day(), 2, 10, QLatin1Char('0'));
    const FolderItem dated = base.child(QStringLiteral("Added_") + day);
    if (!dated.isNil() && !dated.exists()) dated.createAsFolder();
    return dated;
}

Route route(const FolderItem& base) {
    switch (DevicePath::current()) {
    case DevicePath::Path::Direct:
        if (!base.isNil()) return Route::Direct;
        break;
    case DevicePath::Path::Helper:
        if (!base.isNil()) return Route::Helper;
        break;
    case DevicePath::Path::Mounted:
    case DevicePath::Path::None:
        break;
    }
    return Module1::iPodFound ? Route::Disk : Route::None;
}

bool phoneConnected() {
    return DevicePath::phone();
}

// Takes the part after the last colon: ":Music:F00:ABCD.mp3" gives "ABCD.mp3", and a text without
// colons comes back whole.
QString deviceFileName(const QString& location) {
    return location.section(QLatin1Char(':'), -1);
}

FolderItem target(const FolderItem& folder, const QString& name) {
    if (folder.isNil() || !folder.isDirectory()) return {};
    const FolderItem item = folder.child(name);
    if (item.isNil()) return {};
    return Module1::prefixFileName(item);
}

bool fetch(Route route, Thread& self, const QString& location, int size,
           const FolderItem& target, const std::function<void(const FolderItem&)>& checkError) {
    const QString path = NewCopyThread::devicePath(location);
    if (path.isEmpty() || target.isNil()) return false;
    if (route == Route::Direct) {
        // The fetch stops at the cancel flag and removes what it wrote, and a file it could
        // not open leaves nothing: a target that exists now is the whole song, also when the
        // flag went up after its last byte, and the song is carried on to its end.
        CopyJob::phoneTransfers().directGet(path, target, true, size);
        return target.exists();
    }
    const CopyJob::HelperFetch got = CopyJob::helperFetch(self, path, target, size);
    if (got == CopyJob::HelperFetch::Stopped) {
        // Stopped waiting: the helper may still be writing the file, which is never added.
        removeFile(target);
        return false;
    }
    if (Module1::MobileDeviceFound) checkError(target);
    if (got == CopyJob::HelperFetch::Failed) {
        removeFile(target);
        return false;
    }
    return target.exists();
}

bool copy(const FolderItem& source, const FolderItem& target) {
    const bool ok = CopyJob::copyMountedSong(source, target) && target.exists();
    if (!ok) removeFile(target);
    return ok;
}

} // namespace Staging
