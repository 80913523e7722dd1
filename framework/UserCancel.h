#pragma once

// The user's cancel request, as the framework's UserCancelled reports it: Escape or
// Ctrl+period pressed in one of the program's windows in the last half second. The key
// presses are watched from the first call on. Long loops on the main context look at it
// once per pass.
bool UserCancelled();

namespace UserCancel {
// Tests: makes UserCancelled() answer true from now on (until clear()), or false again.
void raiseForTesting();
void clear();
} // namespace UserCancel
