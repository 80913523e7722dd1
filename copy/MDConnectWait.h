#pragma once
#include "framework/FolderItem.h"

#include <functional>

class Thread;

// The two waits of a job that copies songs over the helper path: making the helper
// connection afresh before the first song, and dealing with a song the helper failed to copy.
// Each job class that copies over that path (the copy job, the clone job) has its own
// MDConnectWait and CheckMDerror methods, which call these on the job's own thread.
namespace HelperCopyWaits {

// The poll of the registration: every 250 ms; the wait gives up after the 41st sleep.
inline constexpr int kPollMs = 250;
inline constexpr int kMaxSleeps = 40;

// Starts the helper connection afresh (Module1::ipSHL->ConnectiPhone(), which ends a running
// one first) and sleeps `self`, the thread that calls it, until the helper reports the device
// registered. When it does not within the wait, or reports that it cannot reach the device
// (iPhoneShell::connectFailed): Module1::MobileDeviceFound becomes false, the
// message "<displayNameMD> not found" is shown ("iPhone not found" while displayNameMD is
// still empty, before the helper's model reply) and Module1::CancelList is raised. A missing
// helper shell throws NilObjectException.
void MDConnectWait(Thread& self);

// After a song the helper was asked to copy: when Module1::ipSHL->lastCopyError is above 0,
// deletes `target` (when it is a file that exists) and asks whether to go on; Yes runs
// `connectWait` (the job's own MDConnectWait), No raises Module1::CancelList. Nothing happens
// for a lastCopyError of 0 or below.
void CheckMDerror(const FolderItem& target, const std::function<void()>& connectWait);

} // namespace HelperCopyWaits
