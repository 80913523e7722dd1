/*
 * Runs a compiled script, logs it and sorts its result into an Outcome. logged() does the run and
 * calls outcome() both to decide on a retry and for its return value; iTunesFrozen() is the
 * separate step that tells the user.
 */
#include "itunes/ScriptRuns.h"

#include "app/MainWindow.h"
#include "device/ProgressWindow.h"
#include "framework/Sheet.h"
#include "framework/Thread.h"
#include "itunes/AppleScriptErrorWindow.h"
#include "itunes/ScriptLog.h"
#include "itunes/Scripts.h"
#include "itunes/SheetParts.h"

namespace ScriptRuns {

namespace {
constexpr int kSheetPollMs = 50;
} // namespace

Outcome outcome(const AppleScript& s) {
    // Asked first: when nothing ran, Result is empty too, and the run would otherwise count as
    // Empty and be retried.
    if (s.NoScriptHost) return Outcome::Unreachable;
    if (s.Result == ITunesScripts::kFrozenResult) return Outcome::Frozen;
    if (s.Result.isEmpty()) return Outcome::Empty;
    return Outcome::Answered;
}

Outcome logged(AppleScript& s, const QString& text, ScriptLog* log, bool retry) {
    s.Compile(text);
    s.Execute();
    // Written before the retry, because a second Execute overwrites Result and Lasterror.
    if (log) log->entry(text, s.Result, s.Lasterror);
    if (retry && outcome(s) == Outcome::Empty) {
        s.Execute();
        if (log) log->take2(text, s.Result, s.Lasterror);
    }
    return outcome(s);
}

void iTunesFrozen() {
    if (ProgressWindow::exists()) ProgressWindow::instance().close();
    AppleScriptErrorWindow& sheet = AppleScriptErrorWindow::instance();
    Sheet::showWithin(&sheet, MainWindow::existing());
    // Held until the sheet is closed; the event loop goes on meanwhile.
    if (Thread* self = Thread::current()) {
        while (AppleScriptErrorWindow::exists())
            self->Sleep(kSheetPollMs);
    }
    // A script object of its own; its outcome is not looked at.
    AppleScript front;
    front.UnicodeText = true;
    front.Compile(ITunesScripts::front());
    front.Execute();
}

} // namespace ScriptRuns
