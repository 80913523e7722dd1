/*
 * Default jobs behind the CopyJobs seam: copying runs on a new thread, while the export runs in
 * the caller.
 */
#include "copy/CopyJobs.h"

#include "copy/Export.h"
#include "copy/NewCopyThread.h"

namespace {
class OwnCopyJobs final : public CopyJobs {
public:
    void startCopyJob() override { Thread::start<NewCopyThread>(); }
    void exportCurrentList() override { SongModule::ExportCurrentList(); }
};
} // namespace

CopyJobs& CopyJobs::own() {
    static OwnCopyJobs jobs;
    return jobs;
}
