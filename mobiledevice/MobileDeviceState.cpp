#include "mobiledevice/MobileDeviceState.h"

namespace MobileDevice {

bool connected = false;
bool databaseReady = false;
int bufferSize = 524288;
bool displayiPhoneBuffer = true;

} // namespace MobileDevice
