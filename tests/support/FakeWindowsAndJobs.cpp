/*
 * Logs a copy job's start and copies nothing.
 */
#include "support/FakeWindowsAndJobs.h"

#include "device/Module1.h"

// The flag is read at the call, not at installation.
void FakeCopyJobs::startCopyJob() {
    record(Module1::needToAddToLibrary ? QStringLiteral("copy job (add)")
                                       : QStringLiteral("copy job"));
}
