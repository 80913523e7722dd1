#pragma once
#include "framework/Seam.h"

// The iTunes jobs as the menus and the playlist drawer start them.
// ITunesLibraryJobs::instance() is the program's own unless a test put another in
// (tests/support/FakeWindowsAndJobs.h).
class ITunesLibraryJobs : public Seam<ITunesLibraryJobs> {
public:
    virtual ~ITunesLibraryJobs() = default;
    static ITunesLibraryJobs& own();

    // Finds the iTunes library file, asking the user when needed; true when it exists.
    virtual bool findiTunesXML() = 0;
    // Whether the iTunes Music folder is known, asking the user when needed
    // (SongModule::findiTunesMusicFolder, the same for every implementation); the clone
    // buttons ask it before they start a clone job.
    virtual bool findiTunesMusicFolder();
    // A new library comparison (ParseiTunesXMLThread), run; returns at once.
    virtual void startLibraryComparison() = 0;
    // A new clone job (CloneMultiThread) for the playlists chosen in the drawer, run;
    // returns at once.
    virtual void startCloneJob() = 0;
};
