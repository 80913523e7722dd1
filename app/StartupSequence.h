#pragma once
#include <QString>
#include <functional>

// The start-up sequence of the main window (MainWindow::Event_Open).
namespace StartupSequence {

// The path of the version text on the maker's web site.
inline constexpr const char* kVersionPath = "/korvessa/korvessa_version4.txt";
// The stale version file that start-up deletes from the temporary folder.
inline constexpr const char* kStaleVersionFile = "korvessa_version4.txt";

// Whether the MobileDevice layer's entry points for the direct path are there: the probe the
// start-up and the settings window make before subscribing to device notifications.
bool mobileDeviceEntryPointsAvailable();

// What the user is told when iPhone support is on but the MobileDevice layer is missing.
QString frameworkMissingMessage();

// Tests: called with the name of each step as the sequence reaches it (nullptr: nobody).
void setStepObserver(std::function<void(const QString& step)> observer);

} // namespace StartupSequence
