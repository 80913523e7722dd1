#pragma once
#include "framework/Seam.h"

// The copy part's work as the toolbar, the sheets and the File menu start it.
// CopyJobs::instance() is the program's own unless a test put another in
// (tests/support/FakeWindowsAndJobs.h).
class CopyJobs : public Seam<CopyJobs> {
public:
    virtual ~CopyJobs() = default;
    static CopyJobs& own();

    // A new copy job (NewCopyThread), run; returns at once.
    virtual void startCopyJob() = 0;
    // Asks for the export file and writes the visible song list.
    virtual void exportCurrentList() = 0;
};
