/*
 * Derives the way to the device from flags kept elsewhere, anew at each call.
 */
#include "device/DevicePath.h"

#include "device/Module1.h"
#include "mobiledevice/MobileDeviceState.h"

namespace DevicePath {

Path current() {
    if (MobileDevice::connected) return Path::Direct;
    if (Module1::MobileDeviceFound) return Path::Helper;
    if (Module1::iPodFound) return Path::Mounted;
    return Path::None;
}

bool phone() {
    // Read once, so both comparisons judge the same answer.
    const Path p = current();
    return p == Path::Direct || p == Path::Helper;
}

} // namespace DevicePath
