// Varnholt: watches the iPhone or iPod touch for Korvessa and prints
// "Disconnected from Callback" (flushed) when it goes away, then ends. With --device-root DIR
// the device is the folder DIR, gone when the folder is.
#include "helpers/HelperCommon.h"

#include <QFileInfo>

#include <chrono>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv) {
    const helper::Options options = helper::parseOptions(argc, argv);
    const auto gone = [] { helper::say(QStringLiteral("Disconnected from Callback")); };

    if (!options.deviceRoot.isEmpty()) {
        while (QFileInfo(options.deviceRoot).isDir()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (getppid() == 1) return 0; // the program is gone
        }
        gone();
        return 0;
    }

    helper::Events events;
    MobileDeviceLayer& md = LibimobiledeviceLayer::instance();
    if (md.AMDeviceNotificationSubscribe(
            [&events](const MobileDevice::Notification& n) { events.push(n); }) != 0)
        return 1;
    // The device that is there when the watch starts is the one watched.
    MobileDevice::DeviceRef watched;
    for (;;) {
        auto [event, line] = events.next();
        if (!event) continue;
        if (event->message == 1 && watched.isEmpty()) watched = event->device;
        if (event->message == 2 && (watched.isEmpty() || event->device == watched)) {
            gone();
            std::_Exit(0);
        }
    }
}
