#include "mobiledevice/MobileDeviceState.h"

namespace MobileDevice {

State state;

void resetToStartValues() {
    state = State{};
}

} // namespace MobileDevice
