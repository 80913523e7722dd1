#pragma once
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
