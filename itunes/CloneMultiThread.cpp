#include "itunes/CloneMultiThread.h"

#include "app/MainWindow.h"
#include "browser/PlaylistDrawer.h"
#include "copy/MDConnectWait.h"
#include "copy/NewCopyThread.h"
#include "copy/SongModule.h"
#include "copy/SongModuleState.h"
#include "device/Module1.h"
#include "device/ProgressWindow.h"
#include "framework/Dialogs.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"
#include "itunes/CloneWindow.h"
#include "itunes/ScriptLog.h"
#include "itunes/ScriptRuns.h"
#include "itunes/Staging.h"
#include "mobiledevice/iPhoneShell.h"

#include <QLabel>
#include <QProgressBar>

namespace {
ProgressWindow& sheet() {
    return ProgressWindow::instance();
}
void closeSheet() {
    if (ProgressWindow::exists()) ProgressWindow::instance().close();
}
} // namespace

void runCloneMultiThread() {
    Thread::start<CloneMultiThread>();
}

CloneMultiThread::CloneMultiThread() {
    setName(QStringLiteral("CloneMultiThread"));
}

CloneMultiThread::~CloneMultiThread() = default;

void CloneMultiThread::MDConnectWait() {
    HelperCopyWaits::MDConnectWait(*this);
}

void CloneMultiThread::CheckMDerror(const FolderItem& target) {
    HelperCopyWaits::CheckMDerror(target, [this] { MDConnectWait(); });
}

void CloneMultiThread::iTunesFrozen() {
    ScriptRuns::iTunesFrozen();
}

// The song row plays no part: the dated folder depends on the base folder alone.
FolderItem CloneMultiThread::CreateiTunesFolders(const FolderItem& folder, int) {
    return Staging::datedFolder(folder);
}

// Only Done reports the number of songs not added; the other two ends show their own message
// instead.
void CloneMultiThread::Event_Run() {
    CopyJob::manualModeGuarded(QStringLiteral("CloneMultiThread"), [this] {
        switch (job()) {
        case End::Frozen:
            iTunesFrozen();
            break;
        case End::Unreachable:
            closeSheet();
            MsgBox(ScriptHost::unreachableMessage());
            break;
        case End::Done:
            closeSheet();
            if (notAdded_ > 0) MsgBox(ITunesJobs::notAddedMessage(notAdded_));
            break;
        }
    });
    // Stands outside the guarded call, so it also follows a failure caught in there.
    finish();
}

void CloneMultiThread::finish() {
    // The order of the tests matters: the shell pointer is checked for null before it is asked
    // whether it runs.
    if (Module1::MobileDeviceFound && Module1::ipSHL && Module1::ipSHL->IsRunning())
        Module1::ipSHL->DisconnectiPhone();
    closeSheet();
    // Lowered after the job has made its last test of the flag; left raised, it would carry over
    // into the next job that reads it.
    Module1::CancelList = false;
    log_.reset();
}

CloneMultiThread::End CloneMultiThread::job() {
    log_ = ScriptLog::open(QStringLiteral("Clone_Logfile_"), Date());
    // A cancel left from earlier work must not stop this job before its first playlist.
    Module1::CancelList = false;
    // Comes before the progress bar is set up, because it works out entryTotal_, the bar's
    // maximum.
    selectionPass();

    if (CloneWindow::exists()) CloneWindow::instance().close();
    {
        ProgressWindow& s = sheet();
        s.show();
        s.ProgressBar1->setMaximum(entryTotal_);
        s.CopyStatic->setText(QStringLiteral("Locating iTunes..."));
        s.Refresh();
    }
    if (MainWindow* w = MainWindow::existing()) w->repaint();

    // The wait comes before the loop, so a connection that gives up raises the cancel flag while
    // no playlist has been deleted yet.
    if (Module1::MobileDeviceFound) MDConnectWait();
    const FolderItem music = SongModule::iTunesMusicFolder;
    // Looked at before importBaseFolder(), which may make the folder; afterwards there would be no
    // telling whether this job made it.
    const bool baseWasThere =
        !music.isNil() && music.child(QStringLiteral("_Korvessa Music")).exists();
    base_ = Staging::importBaseFolder();

    for (const Playlist& p : playlists_) {
        // A cancel (or a helper connection that gave up) stops before the next delete: a
        // playlist is never emptied without its songs being put back.
        if (Module1::CancelList) break;
        const End end = clonePlaylist(p);
        if (end == End::Unreachable && !baseWasThere && !base_.isNil())
            base_.remove(); // made for this job and still empty: nothing is left behind
        // The first end other than Done stops the job, and the playlists not reached yet stay as
        // they are in iTunes.
        if (end != End::Done) return end;
        yieldPoint();
    }
    return End::Done;
}

void CloneMultiThread::selectionPass() {
    playlists_.clear();
    entryTotal_ = 0;
    PlaylistDrawer& drawer = PlaylistDrawer::instance();
    // With no drawer the list stays empty, so the job reaches Done without deleting anything.
    if (!drawer.exists()) return;
    for (const PlaylistDrawer::ChosenPlaylist& c : drawer.chosenPlaylists()) {
        Playlist p;
        p.row = c.row;
        p.name = c.name;
        // Table rows count from 0 and drawer rows from 1; column 1 holds the number of songs and
        // the ids follow from column 2. For drawer row 3 with 2 songs, the count is read at (1, 2)
        // and the ids at (2, 2) and (3, 2). A count of 0 still keeps the playlist, which is then
        // remade empty.
        const int count = static_cast<int>(Val(Module1::aPlaylists(1, c.row - 1)));
        for (int j = 1; j <= count; ++j)
            p.trackIds.push_back(Module1::aPlaylists(j + 1, c.row - 1));
        entryTotal_ += count;
        playlists_.push_back(std::move(p));
        yieldPoint();
    }
}

CloneMultiThread::End CloneMultiThread::clonePlaylist(const Playlist& p) {
    AppleScript script;
    script.UnicodeText = true;
    // A script iTunes does not run ends the clone with its own end.
    const auto ends = [](ScriptRuns::Outcome o) {
        return o == ScriptRuns::Outcome::Unreachable || o == ScriptRuns::Outcome::Frozen;
    };
    // Meant only for outcomes that ends() has accepted: anything but Unreachable comes out as
    // Frozen.
    const auto endOf = [](ScriptRuns::Outcome o) {
        return o == ScriptRuns::Outcome::Unreachable ? End::Unreachable : End::Frozen;
    };
    const ScriptRuns::Outcome deleted =
        ScriptRuns::logged(script, ITunesScripts::playlistDelete(p.name), log_.get(), false);
    // Checked before the create script is sent, so the new playlist is not made after a delete
    // that iTunes did not run.
    if (ends(deleted)) return endOf(deleted);
    const ScriptRuns::Outcome created =
        ScriptRuns::logged(script, ITunesScripts::playlistCreate(p.name), log_.get(), true);
    if (ends(created)) return endOf(created);
    for (const QString& trackId : p.trackIds) {
        const int songRow = SongModule::decodeSongID(static_cast<int>(Val(trackId)));
        // After a cancel the remaining ids pass through without work, and job() stops before the
        // next playlist. An id without a row in the song table (-1) is passed over and not counted
        // as a song not added.
        if (!Module1::CancelList && songRow != -1) songEntry(p, script, songRow);
        // Pauses after every second id. The counter is a member and runs on across playlists:
        // after a playlist of 3 ids it stands at 1, so the next playlist pauses after its first
        // id.
        if (++sleepCounter_ == 2) {
            Sleep(1);
            sleepCounter_ = 0;
        }
        yieldPoint();
    }
    return End::Done;
}

// The number and the total run over all chosen playlists, not just the one named: the second song
// of a second playlist, after a first one of 5, can read "7 of 12".
void CloneMultiThread::status(const Playlist& p, const QString& what, int number) {
    ProgressWindow& s = sheet();
    s.CopyStatic->setText(QStringLiteral("Playlist: ") + p.name + QStringLiteral(", ") + what +
                          Str(number) + QStringLiteral(" of ") + Str(entryTotal_));
    s.Refresh();
}

// Handles one song in up to three steps: link it if iTunes has it, otherwise get a complete file,
// then hand that file to addSong. handled_ goes up once for a linked song or a complete file, and
// not for a file that could not be had.
void CloneMultiThread::songEntry(const Playlist& p, AppleScript& script, int songRow) {
    using Staging::Route;
    const QString reference = isSongAlreadyIniTunesClone(songRow);
    if (!reference.isEmpty()) {
        ++handled_;
        sheet().ProgressBar1->setValue(handled_);
        status(p, QStringLiteral("Linking Song "), handled_);
        // Its outcome is not looked at: a link iTunes refuses costs nothing.
        script.Compile(ITunesScripts::trackLink(p.name, reference));
        script.Execute();
        return;
    }

    const QString location = Module1::aSongs(songRow, Module1::fldCol);
    if (!base_.isNil() && !base_.exists()) base_.createAsFolder();
    const Route route = Staging::route(base_);
    FolderItem songFile;
    bool complete = false;
    if (route == Route::Direct || route == Route::Helper) {
        songFile = Staging::target(CreateiTunesFolders(base_, songRow),
                                   Staging::deviceFileName(location));
        // The song is not counted yet, hence the + 1; if the fetch fails, the next song shows the
        // same number.
        status(p, QStringLiteral("Copying Song "), handled_ + 1);
        complete = Staging::fetch(route, *this, location, SongModule::aSongsSize(songRow),
                                  songFile, [this](const FolderItem& f) { CheckMDerror(f); });
    } else if (route == Route::Disk) {
        // Nothing is copied on this route yet: the path points at the file on the mounted iPod,
        // which only has to exist.
        songFile = SongModule::convertiPodPath(Module1::currentiPod, location);
        complete = !songFile.isNil() && songFile.exists();
    }
    if (!complete) {
        // A fetch cut short by a cancel is not reported as a song that could not be added.
        if (!Module1::CancelList) ++notAdded_;
        return;
    }

    ++handled_;
    FolderItem staged = songFile;
    if (!Staging::phoneConnected()) {
        // Cleared first, so that whichever step below fails, staged stays nil and the test after
        // the block catches it.
        staged = FolderItem();
        if (!base_.isNil()) {
            if (!base_.exists()) base_.createAsFolder();
            const FolderItem dated = CreateiTunesFolders(base_, songRow);
            if (!dated.isNil() && dated.exists()) {
                sheet().ProgressBar1->setValue(handled_);
                status(p, QStringLiteral("Copying Song "), handled_);
                const FolderItem copy = Staging::target(dated, songFile.name());
                if (Staging::copy(songFile, copy)) staged = copy;
            }
        }
        if (staged.isNil()) {
            if (!Module1::CancelList) ++notAdded_;
            return;
        }
    }
    addSong(p, script, songRow, staged);
}

void CloneMultiThread::addSong(const Playlist& p, AppleScript& script, int r,
                               const FolderItem& staged) {
    using Module1::aSongs;
    QString playedDate;
    // With no last played value the date text stays empty, which stands for none in the script
    // values.
    if (!aSongs(r, SongModule::lastPlayedCol).isEmpty()) {
        const Date played =
            SongModule::aSongDateAML(static_cast<int>(Val(aSongs(r, Module1::numCol))), 2);
        playedDate = played.longDate() + QLatin1Char(' ') + played.longTime();
    }
    const ITunesScripts::TrackAdd add = ITunesJobs::trackAddValues(
        p.name, staged, aSongs(r, Module1::ratingsCol), playedDate,
        aSongs(r, SongModule::playCountCol), aSongs(r, Module1::songCol),
        aSongs(r, Module1::artCol), aSongs(r, Module1::albCol));
    // songEntry has already counted this song, so the bar and the text use handled_ as it is.
    sheet().ProgressBar1->setValue(handled_);
    status(p, QStringLiteral("Adding Song "), handled_);
    // No frozen check here: a song iTunes did not take is counted, and the loop goes on.
    const ScriptRuns::Outcome outcome =
        ScriptRuns::logged(script, ITunesScripts::trackAdd(add), log_.get(), true);
    if (outcome == ScriptRuns::Outcome::Empty || outcome == ScriptRuns::Outcome::Frozen)
        ++notAdded_;
}
