// Stand-ins for the direct path's operations that are not built yet. Whoever builds the real
// one defines it in its own file and deletes the stand-in here in the same commit.
#include "framework/FolderItem.h"
#include "mobiledevice/MobileDeviceState.h"

#include <QString>

namespace MobileDevice {

// No file transfer yet: as for a file that cannot be opened, the destination is cleared and
// nothing is written.
void getFile(const QString&, const FolderItem& destination, bool) {
    if (!destination.isNil() && destination.exists() && !destination.isDirectory())
        destination.remove();
}

// No file transfer yet: nothing reaches the device.
void putfile(const FolderItem&, const QString&) {}

} // namespace MobileDevice
