#pragma once
#include "copy/CopyList.h"
#include "copy/NameCleanup.h"
#include "framework/FolderItem.h"
#include "framework/HandlerGuard.h"
#include "framework/Thread.h"

#include <QString>
#include <functional>

// The copy job: copies the songs selected in the main window's visible song list off the
// attached device into a folder the user picks, laid out by the folder structure and named by
// the file naming pattern, under the free-space and overwrite rules, driving the progress
// sheet; or, for an Add to iTunes request, hands the collected songs to the add-to-iTunes job.
// One object per request (CopyJobs::startCopyJob, copy/CopyJobs.h, makes and runs it); its
// copy list (CopyList) goes with it.
//
// Each song is copied in the mode the device flags give when its turn comes: over the direct
// path while MobileDevice::connected, else over the helper path while
// Module1::MobileDeviceFound, else off the mounted iPod Module1::currentiPod.
//
// Whatever way the job ends (a failure caught for the whole run included), its end steps
// run: the progress sheet reset and closed, a helper connection ended, the cancel flag and
// the Add to iTunes request cleared. Songs that could not be copied are counted and named in
// one message at the end; a replaced file is only replaced once its new copy is complete.
class iPhoneShell;

class NewCopyThread : public Thread, public CopyList {
public:
    NewCopyThread();
    ~NewCopyThread() override;

    // The whole job (the thread's body).
    void Event_Run() override;

    // The add-to-iTunes job over rows 0 .. copyListPointer - 1 of the copy list.
    void AddToItunesLibraryNew();
    // iTunes does not answer: the progress sheet closed, the iTunes error shown.
    void iTunesFrozen();

    // The helper-path waits (copy/MDConnectWait.h), on this job's thread.
    void CheckMDerror(const FolderItem& target);
    void MDConnectWait();

    // The staged name of copy-list row `row`, in the song's folder, while it is copied. No
    // target name can be one: every name from the device passes NameCleanup::safeName,
    // which never gives a name that begins with the staging prefix.
    static QString stagedName(int row) {
        return NameCleanup::kStagingPrefix + QString::number(row);
    }
    // The device path of a Location text for the helper and direct paths: ":" becomes "/".
    // "" when a field after the first cannot name an entry (empty, ".", "..", holding "/" or
    // NUL), when the first is not empty, or when there is no field after the first.
    static QString devicePath(const QString& location);

protected:
    friend class AddToITunesJob; // the add-to-iTunes job (itunes/AddToItunesLibrary.cpp)

    bool isSongAlreadyIniTunes(int row);
    FolderItem CreateiTunesFolders(const FolderItem& folder, int row);

private:
    enum class Mode { MountediPod, Helper, Direct };
    static Mode currentMode();

    // Steps up to the copy loop; false when the job stopped before the copy list could be
    // used (no selection, no device), so that the sheet is left as it is.
    bool job();
    void copyLoop(const FolderItem& destination);
    void copySong(int row, const FolderItem& destination);
    // The copy of one song into `file` by mode; true for a complete copy. `cancelled` tells a
    // copy stopped by the cancel flag from a failure.
    bool copyByMode(Mode mode, int row, const FolderItem& source, const FolderItem& file,
                    bool& cancelled);
    void sourceBox(const QString& title, const QString& explanation, int row);
    void finish(bool resetSheet);

    int failedSongs_ = 0;
};

// How the job reaches a phone's files: the program's own are the helper shell's getSong and
// MobileDevice::getFile. Tests replace them to play the device.
namespace CopyJob {
struct PhoneTransfers {
    std::function<void(const QString& devicePath, const FolderItem& destination, int size)>
        helperRequest;
    std::function<void(const QString& devicePath, const FolderItem& destination, bool progress,
                       qint64 size)>
        directGet;
};
PhoneTransfers& phoneTransfers();
void resetPhoneTransfers();

// The add-to-iTunes job that NewCopyThread::AddToItunesLibraryNew runs: the iTunes
// integration's (ITunesJobs::addToLibrary, itunes/ITunesJobs.h), handed in by the main window
// before anything runs, so that the copy job calls no iTunes code of its own.
using AddToLibraryJob = void (*)(NewCopyThread& job);
void setAddToLibraryJob(AddToLibraryJob job);

// The message that ends a job in which `count` songs (at least 1) could not be copied.
QString failedSongsMessage(int count);

// The helper connection, or NilObjectException while there is none.
iPhoneShell& helperShell();

// A song off a mounted iPod: the file copier's copy of `source` into `target` (its own
// chunked copy above kChunkThresholdMB). False for a source that cannot be read or a target
// that cannot be made, as for a copy that failed or was cancelled.
inline constexpr int kChunkThresholdMB = 10;
bool copyMountedSong(const FolderItem& source, const FolderItem& target);

// A song over the helper path: the request for `devicePath` into `target`, then the wait for
// the helper's answer, the progress sheet's file bar counting its marks (one per
// kHelperBarBytes). Failed: the request did not go out or the helper refused
// (helperShell().lastCopyError is then above 0, as CheckMDerror reads it). Stopped: the cancel
// flag went up first, and the helper may still be writing `target`.
inline constexpr int kHelperBarBytes = 102400;
enum class HelperFetch { Done, Failed, Stopped };
HelperFetch helperFetch(Thread& self, const QString& devicePath, const FolderItem& target,
                        int size);
// A plain file of ours that may be removed: never a folder.
void removeFile(const FolderItem& f);

// Runs a device job's body; a NilObjectException or OutOfBoundsException shows the Manual Mode
// hint naming the exception and `place`. The copy job and the iTunes jobs share these texts.
template <class F> bool manualModeGuarded(const QString& place, F&& fn) {
    const QString hint =
        QStringLiteral("iPod must be in Manual Mode. Please follow instructions in Read Me (");
    return guarded(hint + QStringLiteral("NilObjectException in ") + place + QLatin1Char(')'),
                   hint + QStringLiteral("OutOfBoundsException in ") + place + QLatin1Char(')'),
                   std::forward<F>(fn));
}
} // namespace CopyJob
