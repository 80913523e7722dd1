// The add-to-iTunes job: the songs of the copy job's copy list go into the iTunes library and
// into the additions playlist of the day ("Additions " and the short date of the job's start),
// with their rating, play count, played date and tags as the options ask; songs iTunes has
// already are skipped.
#include "app/MainWindow.h"
#include "copy/NewCopyThread.h"
#include "copy/SongModule.h"
#include "copy/SongModuleState.h"
#include "device/Module1.h"
#include "device/ProgressWindow.h"
#include "framework/Date.h"
#include "framework/Dialogs.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"
#include "itunes/AddtoiTunesWindow.h"
#include "itunes/ITunesJobs.h"
#include "itunes/ScriptLog.h"
#include "itunes/ScriptRuns.h"
#include "itunes/Scripts.h"
#include "itunes/Staging.h"

#include <QLabel>
#include <QProgressBar>

namespace {
ProgressWindow& sheet() {
    return ProgressWindow::instance();
}

void redraw() {
    if (ProgressWindow::exists()) ProgressWindow::instance().Refresh();
}
} // namespace

class AddToITunesJob {
public:
    explicit AddToITunesJob(NewCopyThread& t) : t_(t) {}

    // Returns how the job ended; failures pass on.
    ITunesJobs::End run();

private:
    // false when the job ends at this song.
    bool song(int i, ITunesJobs::End& end);
    QString progress(const QString& what, int i) const {
        return what + Str(i + 1) + QStringLiteral(" of ") + Str(t_.copyListPointer) +
               QStringLiteral(": ") + t_.aCopyList(i, CopyList::colSong);
    }
    void show(const QString& text, int i) {
        ProgressWindow& s = sheet();
        s.ProgressBar1->setValue(i + 1);
        s.CopyStatic->setText(text);
    }

    NewCopyThread& t_;
    std::unique_ptr<ScriptLog> log_;
    AppleScript script_;
    QString playlist_;
    FolderItem base_;
    int notAdded_ = 0;
};

ITunesJobs::End AddToITunesJob::run() {
    const Date start;
    log_ = ScriptLog::open(QStringLiteral("AddToiTunes_Logfile_"), start);
    if (AddtoiTunesWindow::exists()) AddtoiTunesWindow::instance().close();

    {
        ProgressWindow& s = sheet();
        s.show();
        s.ProgressBar1->setMaximum(t_.copyListPointer);
        s.CopyStatic->setText(QStringLiteral("Locating iTunes..."));
        s.Refresh();
    }
    if (MainWindow* w = MainWindow::existing()) w->repaint();

    playlist_ = QStringLiteral("Additions ") + start.shortDate();
    script_.UnicodeText = true;
    switch (ScriptRuns::logged(script_, ITunesScripts::playlistCreate(playlist_), log_.get(),
                               true)) {
    case ScriptRuns::Outcome::Unreachable:
        return ITunesJobs::End::Unreachable;
    case ScriptRuns::Outcome::Frozen:
        return ITunesJobs::End::Frozen;
    default:
        break;
    }

    base_ = Staging::importBaseFolder();

    int sleepCounter = 0;
    for (int i = 0; i <= t_.copyListPointer - 1; ++i) {
        ITunesJobs::End end = ITunesJobs::End::Done;
        if (!song(i, end)) {
            if (end != ITunesJobs::End::Done) return end;
            // Cancelled.
            show(QStringLiteral("Canceling..."), i);
            redraw();
            t_.Sleep(1);
            break;
        }
        redraw();
        if (++sleepCounter == 2) {
            t_.Sleep(1);
            sleepCounter = 0;
        }
        yieldPoint();
    }
    if (ProgressWindow::exists()) ProgressWindow::instance().close();
    if (notAdded_ > 0) MsgBox(ITunesJobs::notAddedMessage(notAdded_));
    return ITunesJobs::End::Done;
}

bool AddToITunesJob::song(int i, ITunesJobs::End& end) {
    using Staging::Route;
    if (t_.isSongAlreadyIniTunes(i)) {
        show(progress(QStringLiteral("Skipping Song "), i), i);
        // A skipped song passes the cancel test too, or a list of songs iTunes has already
        // could not be cancelled.
        return !Module1::CancelList;
    }

    const QString location = t_.aCopyList(i, CopyList::colLocation);
    if (!base_.isNil() && !base_.exists()) base_.createAsFolder();
    const Route route = Staging::route(base_);
    FolderItem songFile;
    bool complete = false;
    if (route == Route::Direct || route == Route::Helper) {
        songFile = Staging::target(t_.CreateiTunesFolders(base_, i),
                                   Staging::deviceFileName(location));
        show(progress(QStringLiteral("Copying Song "), i), i);
        redraw();
        const int size = SongModule::aSongsSize(static_cast<int>(Val(t_.aCopyList(i, CopyList::colRow))));
        complete = Staging::fetch(route, t_, location, size, songFile,
                                  [this](const FolderItem& f) { t_.CheckMDerror(f); });
    } else if (route == Route::Disk) {
        songFile = SongModule::convertiPodPath(Module1::currentiPod, location);
        complete = !songFile.isNil() && songFile.exists();
    }

    // The gate: a cancel ends the job here, before anything more of this song is done.
    if (Module1::CancelList) return false;
    if (!complete) {
        ++notAdded_;
        return true;
    }

    FolderItem staged = songFile;
    if (!Staging::phoneConnected()) {
        // Off the mounted iPod (or a phone gone since its fetch): copied into the dated
        // import folder first.
        staged = FolderItem();
        if (!base_.isNil()) {
            if (!base_.exists()) base_.createAsFolder();
            const FolderItem dated = t_.CreateiTunesFolders(base_, i);
            if (!dated.isNil() && dated.exists()) {
                show(progress(QStringLiteral("Copying Song "), i), i);
                redraw();
                const FolderItem copy = Staging::target(dated, songFile.name());
                if (Staging::copy(songFile, copy)) staged = copy;
            }
        }
        if (staged.isNil()) {
            if (!Module1::CancelList) ++notAdded_;
            return true;
        }
    }

    show(progress(QStringLiteral("Adding Song "), i), i);
    redraw();
    const ITunesScripts::TrackAdd add = ITunesJobs::trackAddValues(
        playlist_, staged, t_.aCopyList(i, CopyList::colRating),
        t_.aCopyList(i, CopyList::colLastPlayed), t_.aCopyList(i, CopyList::colPlayCount),
        t_.aCopyList(i, CopyList::colSong), t_.aCopyList(i, CopyList::colArtist),
        t_.aCopyList(i, CopyList::colAlbum));
    script_.UnicodeText = true;
    switch (ScriptRuns::logged(script_, ITunesScripts::trackAdd(add), log_.get(), true)) {
    case ScriptRuns::Outcome::Frozen:
        end = ITunesJobs::End::Frozen;
        return false;
    case ScriptRuns::Outcome::Unreachable:
        end = ITunesJobs::End::Unreachable;
        return false;
    case ScriptRuns::Outcome::Empty:
        ++notAdded_;
        return true;
    case ScriptRuns::Outcome::Answered:
        return true;
    }
    return true;
}

void ITunesJobs::addToLibrary(NewCopyThread& t) {
    // The copy thread's end steps follow whatever way this ends.
    CopyJob::manualModeGuarded(QStringLiteral("AddToiTunesLibrary"), [&t] {
        AddToITunesJob job(t);
        switch (job.run()) {
        case ITunesJobs::End::Frozen:
            t.iTunesFrozen();
            break;
        case ITunesJobs::End::Unreachable:
            if (ProgressWindow::exists()) ProgressWindow::instance().close();
            MsgBox(ScriptHost::unreachableMessage());
            break;
        case ITunesJobs::End::Done:
            break;
        }
    });
}

void NewCopyThread::iTunesFrozen() {
    ScriptRuns::iTunesFrozen();
}

FolderItem NewCopyThread::CreateiTunesFolders(const FolderItem& folder, int) {
    return Staging::datedFolder(folder);
}
