#pragma once
#include "framework/Seam.h"

// The help windows as the start-up and the Help menu open them. HelpWindows::instance() is
// the program's own unless a test put another in (tests/support/FakeWindowsAndJobs.h).
class HelpWindows : public Seam<HelpWindows> {
public:
    virtual ~HelpWindows() = default;
    static HelpWindows& own();

    // The instructions window with the read-me: modally, returning when it is closed (first
    // start), or as a sheet within the main window, returning at once (Help menu).
    virtual void showReadMeModal() = 0;
    virtual void showInstructionsSheet() = 0;
    // The about box, modally.
    virtual void showAboutBox() = 0;
};
