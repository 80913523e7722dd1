#pragma once
#include "framework/FolderItem.h"

#include <QString>

// Unmounting a mounted iPod's volume. Results are the platform's result codes: 0 for
// success, otherwise the failed command's code (Platform::unmountVolume).
namespace UnmountVolume {

// The result of an unmount that could not be made at all (a volume that went away
// meanwhile, or a bad index), after its message: never 0, so the eject reports it and
// keeps the device listed.
constexpr int kUnmountFailed = -1;

// Unmounts every mounted volume called `name` (compared as every name is), from the last
// volume down to the first, and returns the result of the last unmount made (the one with
// the lowest index); 0 when no volume has that name. Failures show "NilObject in
// FSUnmountVolume1" / "OutOfBounds in FSUnmountVolume1" and give kUnmountFailed.
int FSUnmountVolume(const QString& name);

// Unmounts the volume whose root folder `volume` is. Failures show "NilObject in
// FSUnmountVolume2" / "OutOfBounds in FSUnmountVolume2" and give kUnmountFailed.
int FSUnmountVolume(const FolderItem& volume);

} // namespace UnmountVolume
