/*
 * Defines the one state object that the header's references stand for.
 */
#include "mobiledevice/MobileDeviceState.h"

namespace MobileDevice {

State state;
Timer* callbackTimer = nullptr;

void resetToStartValues() {
    // Assigns in place, so those references stay valid.
    state = State{};
}

} // namespace MobileDevice
