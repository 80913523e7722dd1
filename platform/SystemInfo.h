#pragma once
#include <QString>
#include <optional>

// The Mac OS system version the program's paths test, as binary-coded decimal (0x1039 is
// 10.3.9, 0x1050 is 10.5.0). On this platform it is a setting: kDefaultSystemVersion unless
// set by setSystemVersion() or by the environment variable KORVESSA_SYSTEM_VERSION (hex, such
// as "0x1049", or "none" for a system that does not answer).
namespace Platform {

constexpr int kDefaultSystemVersion = 0x1068;

// std::nullopt when the system "does not answer".
std::optional<int> systemVersion();
// Sets the version for the rest of the run; std::nullopt makes the system not answer.
void setSystemVersion(std::optional<int> bcd);
// Forgets setSystemVersion(): back to the environment or the default.
void resetSystemVersion();

// Function-availability probe: is `function` available in the library at `libraryPath`?
// Our MobileDevice layer is linked in, so every entry point answers true unless the layer (or a
// test) registers otherwise.
bool isFunctionAvailable(const QString& function, const QString& libraryPath);
void setFunctionAvailable(const QString& function, const QString& libraryPath, bool available);
// Forgets every registration (all functions available again).
void resetFunctionAvailability();

} // namespace Platform
