#pragma once
#include "framework/FolderItem.h"
#include "framework/Thread.h"
#include "itunes/ITunesJobs.h"

#include <QString>
#include <memory>
#include <vector>

class AppleScript;
class ScriptLog;

// The clone job: rebuilds the playlists chosen in the playlist drawer inside iTunes. For each
// one it deletes the iTunes user playlist of that name, makes it anew and fills it with the
// playlist's songs in their order: a song iTunes has is linked into it, any other is staged
// off the device into the dated import folder and added. One object per request
// (runCloneMultiThread, browser/PlaylistWindow.h, makes and runs it).
//
// The chosen playlists (their rows, names and track ids) are taken once, at the start: a
// drawer closed or a device forgotten meanwhile does not change what the job works on.
// The cancel flag is looked at before each playlist's delete script too, so a cancel never
// deletes playlists whose songs would then not be put back.
//
// Whatever way the job ends (iTunes not answering, a caught failure included) its end steps
// run: the progress sheet closed, a helper connection ended, the cancel flag lowered, the log
// closed.
class CloneMultiThread : public Thread {
public:
    CloneMultiThread();
    ~CloneMultiThread() override;

    void Event_Run() override;
    // iTunes does not answer: the progress sheet closed and the iTunes error sheet shown.
    void iTunesFrozen();
    void CheckMDerror(const FolderItem& target);
    void MDConnectWait();

    // One chosen playlist as the job took it.
    struct Playlist {
        int row = 0;      // its row in the drawer's PlaylistBox
        QString name;     // that row's text
        std::vector<QString> trackIds;
    };

protected:
    // The library track reference of song-table row `row`, or "" when iTunes lacks the song.
    QString isSongAlreadyIniTunesClone(int row);
    FolderItem CreateiTunesFolders(const FolderItem& folder, int row);

private:
    using End = ITunesJobs::End;
    End job();
    void selectionPass();
    End clonePlaylist(const Playlist& p);
    void songEntry(const Playlist& p, AppleScript& script, int songRow);
    void addSong(const Playlist& p, AppleScript& script, int songRow, const FolderItem& staged);
    void status(const Playlist& p, const QString& what, int number);
    void finish();

    std::vector<Playlist> playlists_;
    int entryTotal_ = 0;
    int handled_ = 0;
    int sleepCounter_ = 0;
    int notAdded_ = 0;
    FolderItem base_;
    std::unique_ptr<ScriptLog> log_;
};
