#pragma once

// The three ways to the files of the device that is read, and which one the program takes.
// A mounted iPod's files are read off its volume (Module1::currentiPod). A phone is reached
// either directly, through the MobileDevice layer (MobileDevice::connected), or through the
// helper executables (Module1::MobileDeviceFound), as the start-up chose
// (Module1::useShellInterface). Whoever must know the way asks current() or phone() rather
// than the flags.
namespace DevicePath {

enum class Path { None, Mounted, Direct, Helper };

// The way taken now: Direct while the MobileDevice layer holds a connected phone, else Helper
// while a helper connection found one, else Mounted while a mounted iPod is chosen, else None.
Path current();
// Whether a phone is attached, on either of its ways (Direct or Helper).
bool phone();

} // namespace DevicePath
