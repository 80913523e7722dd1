/*
 * Takes the current device through connection, pairing check, pairing validation and session
 * start, stopping with a log line at the first step that fails. Open_AFC relies on the session
 * started here, so it may follow only a true result.
 */
#include "mobiledevice/EntryPointCall.h"
#include "mobiledevice/iPhonePairingWindow.h"

namespace MobileDevice {

bool connect() {
    MobileDeviceLayer& md = layer();
    // One copy serves all the steps, so they address the same device even if a new notification
    // changes am_device.
    const DeviceRef device = am_device;
    const QString CR = QStringLiteral("\r");

    if (callEntryPoint("AMDeviceConnect", [&] { return md.AMDeviceConnect(device); }) != 0) {
        appendLog(CR + QStringLiteral("Can't connect") + CR);
        return false;
    }
    const int paired =
        callEntryPoint("AMDeviceIsPaired", [&] { return md.AMDeviceIsPaired(device); });
    if (paired == kMissingEntryPoint) return false; // unknown: no pairing window for that
    if (paired == 0) {
        appendLog(CR + QStringLiteral("Failed, Pairing Issue") + CR);
        iPhonePairingWindow::showModal();
        return false;
    }
    if (callEntryPoint("AMDeviceValidatePairing",
                       [&] { return md.AMDeviceValidatePairing(device); }) != 0) {
        appendLog(CR + QStringLiteral("Failed, Pairing NOT Valid") + CR);
        return false;
    }
    if (callEntryPoint("AMDeviceStartSession", [&] { return md.AMDeviceStartSession(device); }) !=
        0) {
        appendLog(CR + QStringLiteral("Failed, Session NOT Started") + CR);
        return false;
    }
    return true;
}

} // namespace MobileDevice
