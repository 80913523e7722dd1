// Stand-ins for the main window's methods that are not built yet. Each does the least its
// callers rely on. Whoever builds the real method defines it in its own folder and deletes
// the stand-in here in the same commit.
#include "app/MainWindow.h"

#include "app/JobLaunch.h"
#include "app/Module1.h"
#include "framework/MemoryBlock.h"
#include "framework/Thread.h"
#include "framework/Timer.h"
#include "platform/SpecialFolders.h"

// ---- Stand-ins for the jobs and the drawer the toolbar starts (app/JobLaunch.h)

namespace {
// Stand-in for the version-text reader: waits for the download to end, drops the file and
// starts the device poll, as the reader does when it has no new version to announce.
class VersionThreadStandIn : public Thread {
protected:
    void run() override {
        while (Module1::StillDownloading)
            Sleep(50);
        const FolderItem temp = Platform::temporaryFolder();
        if (!temp.isNil()) temp.child(QStringLiteral("korvessa_version.txt")).remove();
        if (MainWindow* w = MainWindow::existing()) w->FindiPodTimer->setMode(Timer::ModeMultiple);
    }
};
} // namespace

// The version-text reader: not built yet; see VersionThreadStandIn.
void JobLaunch::runVersionThread() {
    Thread::start<VersionThreadStandIn>();
}
