#pragma once
#include "framework/Seam.h"

// The settings windows as the toolbar, the menus and the start-up open them.
// SettingsWindows::instance() is the program's own unless a test put another in
// (tests/support/FakeWindowsAndJobs.h).
class SettingsWindows : public Seam<SettingsWindows> {
public:
    virtual ~SettingsWindows() = default;
    static SettingsWindows& own();

    // The settings window: modally (returning when it is closed), or with its plain show.
    virtual void showSettingsWindow(bool modal) = 0;
    // The Advanced iPod Settings window, as a sheet within the main window.
    virtual void showAdvancediPodSettings() = 0;
};
