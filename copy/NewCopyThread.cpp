#include "copy/NewCopyThread.h"

#include "browser/SongBrowser.h"
#include "copy/FileNaming.h"
#include "copy/MDConnectWait.h"
#include "copy/SongModule.h"
#include "copy/SongModuleState.h"
#include "copy/twFileModule.h"
#include "device/DevicePath.h"
#include "device/Module1.h"
#include "device/ProgressWindow.h"
#include "device/SharedHelpers.h"
#include "framework/Dialogs.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"
#include "mobiledevice/MobileDeviceState.h"
#include "mobiledevice/iPhoneShell.h"

#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>

namespace {

constexpr int kHelperPollMs = 10;
constexpr int kEndPauseMs = 500;

// The sheet may be closed and made anew by another job at any yield: reached afresh each time.
ProgressWindow& sheet() {
    return ProgressWindow::instance();
}

void closeSheet() {
    if (ProgressWindow::exists()) ProgressWindow::instance().close();
}

} // namespace

namespace CopyJob {

iPhoneShell& helperShell() {
    if (!Module1::ipSHL) throw NilObjectException("NilObjectException: ipSHL");
    return *Module1::ipSHL;
}

void removeFile(const FolderItem& f) {
    if (!f.isNil() && f.exists() && !f.isDirectory()) f.remove();
}

PhoneTransfers& phoneTransfers() {
    static PhoneTransfers t;
    if (!t.helperRequest)
        t.helperRequest = [](const QString& path, const FolderItem& destination, int size) {
            helperShell().getSong(path, destination, size);
        };
    if (!t.directGet) t.directGet = MobileDevice::getFile;
    return t;
}

bool copyMountedSong(const FolderItem& source, const FolderItem& target) {
    try {
        return twFileModule::CopyFile(source, target, true, kChunkThresholdMB);
    } catch (const NilObjectException&) {
        return false;
    }
}

HelperFetch helperFetch(Thread& self, const QString& devicePath, const FolderItem& target,
                        int size) {
    {
        QProgressBar* bar = sheet().ProgressBar2;
        bar->show();
        bar->setMaximum(size / kHelperBarBytes);
    }
    helperShell().lastCopyError = 0;
    phoneTransfers().helperRequest(devicePath, target, size);
    // A request that did not go out failed as surely as one the helper refused.
    if (!helperShell().waitingForSong) helperShell().lastCopyError = 1;
    while (helperShell().waitingForSong && !Module1::CancelList) {
        self.Sleep(kHelperPollMs);
        yieldPoint();
    }
    if (helperShell().waitingForSong) return HelperFetch::Stopped;
    return helperShell().lastCopyError > 0 ? HelperFetch::Failed : HelperFetch::Done;
}

namespace {
AddToLibraryJob addToLibraryJob = nullptr;
} // namespace

void setAddToLibraryJob(AddToLibraryJob job) {
    addToLibraryJob = job;
}

void resetPhoneTransfers() {
    phoneTransfers() = PhoneTransfers();
}

QString failedSongsMessage(int count) {
    return count == 1 ? QStringLiteral("1 song could not be copied.")
                      : QString::number(count) + QStringLiteral(" songs could not be copied.");
}

} // namespace CopyJob

using CopyJob::helperShell;
using CopyJob::removeFile;

NewCopyThread::NewCopyThread() {
    setName(QStringLiteral("CopyThread"));
}

NewCopyThread::~NewCopyThread() = default;

NewCopyThread::Mode NewCopyThread::currentMode() {
    switch (DevicePath::current()) {
    case DevicePath::Path::Direct:
        return Mode::Direct;
    case DevicePath::Path::Helper:
        return Mode::Helper;
    case DevicePath::Path::Mounted:
    case DevicePath::Path::None:
        break;
    }
    return Mode::MountediPod;
}

QString NewCopyThread::devicePath(const QString& location) {
    const QStringList fields = location.split(QLatin1Char(':'));
    if (fields.size() < 2 || !fields.first().isEmpty()) return {};
    for (qsizetype i = 1; i < fields.size(); ++i)
        if (!FolderItem::isSafeName(fields[i])) return {};
    return fields.join(QLatin1Char('/'));
}

void NewCopyThread::AddToItunesLibraryNew() {
    if (!CopyJob::addToLibraryJob)
        throw NilObjectException("NilObjectException: AddToiTunesLibrary");
    CopyJob::addToLibraryJob(*this);
}

void NewCopyThread::MDConnectWait() {
    HelperCopyWaits::MDConnectWait(*this);
}

void NewCopyThread::CheckMDerror(const FolderItem& target) {
    HelperCopyWaits::CheckMDerror(target, [this] { MDConnectWait(); });
}

void NewCopyThread::Event_Run() {
    Module1::CopyThreadActive = true;
    bool resetSheet = true;
    if (!CopyJob::manualModeGuarded(QStringLiteral("CopyThread"), [&] { resetSheet = job(); }))
        resetSheet = true;
    finish(resetSheet);
}

bool NewCopyThread::job() {
    copyListPointer = 0;
    failedSongs_ = 0;

    {
        // The collecting form: a busy bar, no Cancel, the row of Cancel and the file bar cut off.
        ProgressWindow& s = sheet();
        s.ShowWithin(SongBrowser::existingWindow());
        s.ProgressBar1->setMaximum(0);
        s.CopyStatic->setText(QStringLiteral("Checking for Songs..."));
        s.CancelButton->setVisible(false);
        s.resize(s.width(), s.height() - 30);
    }

    if (Module1::selectedSongs < 1) {
        MsgBox(QStringLiteral("No Songs Selected"));
        closeSheet();
        return false;
    }

    FindSelectedSongs();
    closeSheet();

    if (Module1::MobileDeviceFound) MDConnectWait();

    if (DevicePath::current() == DevicePath::Path::None) {
        MsgBox(QStringLiteral("No iPod Found"));
        return false;
    }

    if (copyListPointer < 1) {
        MsgBox(QStringLiteral("No files Found to copy"));
        return true;
    }

    if (Module1::needToAddToLibrary) {
        Module1::needToAddToLibrary = false;
        AddToItunesLibraryNew();
        return true;
    }

    // Asked anew for every job.
    const FolderItem destination = Dialogs::instance().selectFolder(QString());
    if (destination.isNil()) return true;
    if (!destination.exists()) {
        MsgBox(QStringLiteral("Destination folder does not exist"));
        return true;
    }
    if (!Module1::isThereEnoughRoom(destination)) {
        MsgBox(QStringLiteral("There is not enough room on that volume to copy the selected "
                              "songs."));
        return true;
    }

    copyLoop(destination);
    return true;
}

void NewCopyThread::copyLoop(const FolderItem& destination) {
    {
        // The copying form: the sheet was closed after the copy list was built, so this is a
        // fresh one at full height, with Cancel.
        ProgressWindow& s = sheet();
        s.ShowWithin(SongBrowser::existingWindow());
        s.ProgressBar1->setMaximum(copyListPointer);
    }
    for (int i = 0; i <= copyListPointer - 1; ++i) {
        if (!Module1::CancelList) copySong(i, destination);
        yieldPoint();
    }
}

void NewCopyThread::sourceBox(const QString& title, const QString& explanation, int row) {
    const QString cr(QChar(13));
    const QString text = title + cr + cr + explanation + cr + cr + aCopyList(row, colLocation) +
                         cr + aCopyList(row, colSong) + cr + aCopyList(row, colArtist) + cr +
                         aCopyList(row, colAlbum);
    const DialogButton answer =
        Dialogs::instance().message(text, DialogIcon::Caution, DialogButtons::OKCancel, title);
    if (answer == DialogButton::Cancel) Module1::CancelList = true;
}

void NewCopyThread::copySong(int i, const FolderItem& destination) {
    const Mode mode = currentMode();
    const QString location = aCopyList(i, colLocation);

    FolderItem source;
    if (mode == Mode::MountediPod) {
        source = SongModule::convertiPodPath(Module1::currentiPod, location);
        if (source.isNil()) {
            sourceBox(QStringLiteral("Source not valid."),
                      QStringLiteral("The following source file path is not valid:"), i);
            return;
        }
        if (!source.exists()) {
            sourceBox(QStringLiteral("Source does not exist."),
                      QStringLiteral("The following source file does not exists:"), i);
            return;
        }
    }

    // The target: the song's folder, made as needed, and the name the naming option gives.
    const bool renaming = Module1::RenameSongsWhenCopied >= 1;
    const FolderItem folder = CreateEnclosingFolderStructure(destination, i);
    FolderItem target;
    if (!folder.isNil() && folder.isDirectory())
        target = folder.child(renaming ? RenameFiles(location, i)
                                       : FileNaming::deviceFileName(location));

    // Overwrite rules. The file that is there stays until its replacement is complete.
    bool copy = !target.isNil();
    bool replacing = false;
    if (copy && target.exists()) {
        if (!Module1::copyOverOrig)
            copy = false;
        else if (Module1::OnlyIfNewerModDate && mode == Mode::MountediPod)
            copy = target.modificationDate() < source.modificationDate();
        replacing = copy;
    }
    // A folder is never replaced by a song.
    const bool folderInTheWay = replacing && target.isDirectory();

    {
        ProgressWindow& s = sheet();
        s.ProgressBar1->setValue(i + 1);
        s.CopyStatic->setText(QStringLiteral("iPod Activity: Copying #") + QString::number(i + 1) +
                              QStringLiteral(" of ") + QString::number(copyListPointer));
    }

    if (target.isNil() || folderInTheWay) {
        ++failedSongs_;
        return;
    }
    if (!copy) return;

    // A renamed song, or one that replaces a file, is copied under a name of its own first.
    const bool staged = renaming || replacing;
    const FolderItem file = staged ? folder.child(stagedName(i)) : target;
    if (staged && file.exists()) {
        // Left over from a job that did not finish; a folder of that name is left alone.
        if (file.isDirectory()) {
            ++failedSongs_;
            return;
        }
        file.remove();
    }

    bool cancelled = false;
    const bool complete = copyByMode(mode, i, source, file, cancelled);
    if (!complete) {
        removeFile(file);
        if (!cancelled) ++failedSongs_;
        return;
    }
    if (staged && !file.renameTo(target.name())) {
        removeFile(file);
        ++failedSongs_;
    }
}

bool NewCopyThread::copyByMode(Mode mode, int i, const FolderItem& source, const FolderItem& file,
                               bool& cancelled) {
    if (mode == Mode::MountediPod) {
        // A source that cannot be read or a file that cannot be made: this song failed, the
        // job goes on with the next.
        const bool ok = CopyJob::copyMountedSong(source, file);
        cancelled = !ok && Module1::CancelList;
        return ok && file.exists();
    }

    const QString path = devicePath(aCopyList(i, colLocation));

    if (mode == Mode::Direct) {
        if (path.isEmpty()) return false;
        // No more than the song's size in the database (and a little room) is fetched.
        const int size = SongModule::aSongsSize(static_cast<int>(Val(aCopyList(i, colRow))));
        CopyJob::phoneTransfers().directGet(path, file, true, size);
        cancelled = Module1::CancelList;
        return !cancelled && file.exists();
    }

    // Helper path. The size comes from the song table; a row it does not have is a failure
    // of the whole run.
    const int size = SongModule::aSongsSize(static_cast<int>(Val(aCopyList(i, colRow))));
    if (path.isEmpty()) return false;
    switch (CopyJob::helperFetch(*this, path, file, size)) {
    case CopyJob::HelperFetch::Stopped:
        cancelled = true;
        return false;
    case CopyJob::HelperFetch::Failed:
        // The failed file goes and the user decides whether to go on; the file this copy was
        // to replace is still there under its own name.
        CheckMDerror(file);
        return false;
    case CopyJob::HelperFetch::Done:
        break;
    }
    return file.exists();
}

void NewCopyThread::finish(bool resetSheet) {
    if (resetSheet && ProgressWindow::exists()) {
        ProgressWindow& s = sheet();
        s.ProgressBar1->setValue(0);
        s.ProgressBar1->setMaximum(100);
        s.CopyStatic->setText(QStringLiteral("iPod Activity: Idle"));
        s.close();
    }
    if (failedSongs_ > 0) MsgBox(CopyJob::failedSongsMessage(failedSongs_));
    if (Module1::MobileDeviceFound && Module1::ipSHL && Module1::ipSHL->IsRunning())
        Module1::ipSHL->DisconnectiPhone();
    Module1::CancelList = false;
    Module1::needToAddToLibrary = false;
    Module1::CopyThreadActive = false;
    Sleep(kEndPauseMs);
}
