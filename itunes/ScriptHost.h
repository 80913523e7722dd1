#pragma once
#include "framework/Seam.h"

#include <QString>

// How the program talks to iTunes and System Events: AppleScript texts handed to a script
// host, one run at a time, on the job's own thread.
//
// AppleScript is the script object a job keeps: Compile takes the text, Execute runs it once
// and leaves the returned value in Result as AppleScript source (a returned text comes back
// in double quotes; nothing returned gives ""), and the error number of the run in Lasterror
// (0 when it ran to its end).
//
// ScriptHost::instance() is the program's own host unless a test put another in
// (framework/Seam.h; tests/support/FakeScriptHost). The own host runs `osascript` when that is on the PATH,
// and otherwise fails every run at once with kNoScriptHost, so that a job can tell the user
// once that iTunes can't be reached instead of trying song after song.
struct ScriptRun {
    QString result;
    int error = 0;
};

class ScriptHost : public Seam<ScriptHost> {
public:
    virtual ~ScriptHost();

    // The program's own host (OsascriptHost).
    static ScriptHost& own();

    // Runs the script text once and waits for its end (on a cooperative thread the others go
    // on meanwhile).
    virtual ScriptRun run(const QString& source) = 0;

    // The error number of a run on a computer without a script host.
    static constexpr int kNoScriptHost = -600;
    // The error number of a run that was stopped because it took too long.
    static constexpr int kTimedOut = -1712;
    // Any other failure whose number the host did not say.
    static constexpr int kFailed = -2700;

    // What the user is told when the host reports kNoScriptHost.
    static QString unreachableMessage() {
        return QStringLiteral("iTunes can't be reached on this computer.");
    }
};

// The program's own host. The script text goes to osascript's standard input (never onto a
// command line, no shell); the result is read from its standard output, printed as source;
// the error number from the "(-NNNN)" that ends its error text. A run that has not ended
// after kDeadlineMs is stopped: the iTunes scripts' own probe gives up after 20 seconds, so
// a host that hangs past that can never hang a job.
class OsascriptHost : public ScriptHost {
public:
    static constexpr int kDeadlineMs = 25000;
    ScriptRun run(const QString& source) override;
    // The osascript the runs use; "" when there is none on the PATH.
    static QString program();
    // The error number at the end of an osascript error text; kFailed when there is none.
    static int errorNumber(const QString& errorText);
};

class AppleScript {
public:
    bool UnicodeText = false;
    QString Result;
    int Lasterror = 0;

    // Keeps the text until the next Compile.
    void Compile(const QString& source) { source_ = source; }
    void Execute();
    const QString& source() const { return source_; }

private:
    QString source_;
};
