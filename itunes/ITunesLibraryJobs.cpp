/*
 * Forwards the iTunes jobs to SongModule, the comparison thread and the clone starter through one
 * stateless object, which own() builds on its first call and returns by reference from then on.
 */
#include "itunes/ITunesLibraryJobs.h"

#include "browser/PlaylistWindow.h"
#include "copy/SongModule.h"
#include "itunes/ParseiTunesXMLThread.h"

namespace {
class OwnITunesLibraryJobs final : public ITunesLibraryJobs {
public:
    bool findiTunesXML() override { return SongModule::findiTunesXML(); }
    void startLibraryComparison() override { Thread::start<ParseiTunesXMLThread>(); }
    void startCloneJob() override { runCloneMultiThread(); }
};
} // namespace

bool ITunesLibraryJobs::findiTunesMusicFolder() {
    return SongModule::findiTunesMusicFolder();
}

ITunesLibraryJobs& ITunesLibraryJobs::own() {
    static OwnITunesLibraryJobs jobs;
    return jobs;
}
