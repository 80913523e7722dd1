#include "help/VersionThread.h"

#include "app/App.h"
#include "app/MainWindow.h"
#include "app/VersionDownload.h"
#include "device/Module1.h"
#include "framework/FileRead.h"
#include "framework/HandlerGuard.h"
#include "framework/Text.h"
#include "framework/Timer.h"
#include "framework/WindowShow.h"
#include "help/NewVersionWindow.h"
#include "help/VersionText.h"
#include "platform/SpecialFolders.h"

void startDevicePoll() {
    if (MainWindow* w = MainWindow::existing()) w->FindiPodTimer->setMode(Timer::ModeMultiple);
}

namespace {
class OwnVersionReader final : public VersionReader {
public:
    void startVersionThread() override { Thread::start<VersionThread>(); }
};
} // namespace

VersionReader& VersionReader::own() {
    static OwnVersionReader reader;
    return reader;
}

void VersionThread::Event_Run() {
    guarded(QStringLiteral("Version Thread"), [&] {
        while (Module1::StillDownloading)
            Sleep(50);
        const FolderItem file =
            Platform::temporaryFolder().child(QStringLiteral("korvessa_version.txt"));
        if (!Module1::TCPconnected) {
            if (file.exists()) file.remove();
            return startDevicePoll();
        }
        if (!file.exists()) return startDevicePoll();

        // The download writes the file only from a complete 2xx answer of this check, and no
        // larger than a version text can be.
        const FileRead::Result read = FileRead::readWhole(file.path(), VersionDownload::kMaxBody);
        file.remove();
        const auto content =
            read ? VersionText::parse(*read.bytes, App::makerHost()) : std::nullopt;
        // Anything else counts as no version file.
        if (!content) return startDevicePoll();
        Module1::webVersion = content->version;
        Module1::webAddress = content->address;
        if (content->hasFeatures) Module1::webFeatures = content->features;

        if (textEquals(App::ShortVersion(), Module1::webVersion)) return startDevicePoll();
        // The window's close starts the poll. It is made by the main context, as every window.
        QWidget* window = nullptr;
        Scheduler::instance().callOnMain([&] { window = &NewVersionWindow::instance(); });
        WindowShow::modally(window);
    });
}
