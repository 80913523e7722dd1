#pragma once
#include "framework/Seam.h"
#include "framework/Thread.h"

// The reader of the downloaded version text: waits until the download has ended, reads and
// deletes the file, and announces a version that differs from the program's own in the
// new-version window. The device poll is started in every outcome: at once, or when the
// window closes. One object per check.
class VersionThread : public Thread {
public:
    VersionThread() { setName(QStringLiteral("Version Thread")); }
    void Event_Run() override;
};

// The device poll of the main window's single instance, started.
void startDevicePoll();

// How the version check starts the reader. VersionReader::instance() is the program's own
// unless a test put another in (tests/support/FakeWindowsAndJobs.h).
class VersionReader : public Seam<VersionReader> {
public:
    virtual ~VersionReader() = default;
    static VersionReader& own();

    // A new VersionThread, run; returns at once.
    virtual void startVersionThread() = 0;
};
