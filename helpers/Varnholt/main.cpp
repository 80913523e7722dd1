// Varnholt: watches the iPhone or iPod touch for Korvessa and prints
// "Disconnected from Callback" (flushed) when it goes away, then ends. With --device-root DIR
// the device is the folder DIR, gone when the folder is.
//
// The program never writes to the watcher but keeps its standard input open: the end of that
// input (or a new parent) means the program is gone, and the watcher ends too.
#include "helpers/HelperCommon.h"

#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<bool> programGone{false};

// Notes the program's going, by the end of the input or the parent's end, and wakes `events`.
void watchProgram(helper::Events& events) {
    const pid_t parent = getppid();
    std::thread([&events] {
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        programGone = true;
        events.pushLine(std::nullopt);
    }).detach();
    std::thread([&events, parent] {
        while (getppid() == parent)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        programGone = true;
        events.pushLine(std::nullopt);
    }).detach();
}

} // namespace

int main(int argc, char** argv) {
    LibimobiledeviceLayer::ignoreBrokenPipes();
    const helper::Options options = helper::parseOptions(argc, argv);
    const auto gone = [] { helper::say(QStringLiteral("Disconnected from Callback")); };
    helper::Events events;
    watchProgram(events);

    if (!options.deviceRoot.isEmpty()) {
        while (QFileInfo(options.deviceRoot).isDir()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (programGone) std::_Exit(0);
        }
        gone();
        std::_Exit(0);
    }

    MobileDeviceLayer& md = LibimobiledeviceLayer::instance();
    if (md.AMDeviceNotificationSubscribe(
            [&events](const MobileDevice::Notification& n) { events.push(n); }) != 0)
        return 1;
    // The device that is there when the watch starts is the one watched.
    MobileDevice::DeviceRef watched;
    for (;;) {
        auto [event, line] = events.next();
        if (!event) {
            if (programGone) std::_Exit(0);
            continue;
        }
        if (event->message == 1 && watched.isEmpty()) watched = event->device;
        if (event->message == 2 && (watched.isEmpty() || event->device == watched)) {
            gone();
            std::_Exit(0);
        }
    }
}
