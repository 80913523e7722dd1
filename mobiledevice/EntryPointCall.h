#pragma once
#include "mobiledevice/MobileDeviceState.h"

#include <functional>

namespace MobileDevice {

// The result of an entry point the layer lacks.
constexpr int kMissingEntryPoint = -1;

// Calls one entry point of the layer. One that the layer lacks is noted in the device log
// and fails with kMissingEntryPoint, so that only the operation needing it fails.
inline int callEntryPoint(const char* name, const std::function<int()>& call) {
    if (!layer().hasEntryPoint(QString::fromLatin1(name))) {
        appendLog(QStringLiteral("Entry point not found: ") + QString::fromLatin1(name) +
                  QStringLiteral("\r"));
        return kMissingEntryPoint;
    }
    return call();
}

} // namespace MobileDevice
