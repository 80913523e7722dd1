#pragma once
#include "itunes/ScriptHost.h"

class ScriptLog;

// What the jobs do around one script run: the log entry, the single retry of a run that
// returned nothing, and the reading of the outcome.
namespace ScriptRuns {

enum class Outcome {
    Answered,    // a result of the script's own
    Empty,       // nothing returned (after the retry, where the run takes one)
    Frozen,      // the probe gave up: iTunes did not answer within 20 seconds
    Unreachable, // there is no script host on this computer: nothing ran
};
// Read from the result alone (the error number is for the log), apart from a run that found
// no script host.
Outcome outcome(const AppleScript& s);

// Compiles and executes `text` on `s` and writes the log entry (when there is a log). With
// `retry`, a run that returned nothing is executed once more, without a new compile, and
// logged as "Take 2:"; a second empty result is accepted. A computer without a script host
// is not retried: nothing would change.
Outcome logged(AppleScript& s, const QString& text, ScriptLog* log, bool retry);

// iTunes did not answer: the progress sheet closed, AppleScriptErrorWindow shown within the
// main window until OK closes it (the calling thread waits meanwhile), then System Events
// asked to bring iTunes to the front so that the user sees what iTunes is showing.
void iTunesFrozen();

} // namespace ScriptRuns
