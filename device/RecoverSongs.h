#pragma once
#include "framework/Seam.h"

// The Recover Songs sheet as the File menu opens it. RecoverSongs::instance() is the
// program's own unless a test put another in (tests/support/FakeWindowsAndJobs.h).
class RecoverSongs : public Seam<RecoverSongs> {
public:
    virtual ~RecoverSongs() = default;
    static RecoverSongs& own();

    // The sheet (RecoverWindow), within the main window; returns at once.
    virtual void showRecoverWindow() = 0;
};
