#pragma once
#include "framework/Seam.h"

#include <QString>

// How the program talks to iTunes and System Events: AppleScript texts handed to a script
// host, one run at a time, on the job's own thread.
//
// AppleScript is the script object a job keeps: Compile takes the text, Execute runs it once
// and leaves the returned value in Result as AppleScript source (a returned text comes back
// in double quotes; nothing returned gives ""), and the error number of the run in Lasterror
// (0 when it ran to its end, and when nothing ran).
//
// ScriptHost::instance() is the program's own host unless a test put another in
// (framework/Seam.h; tests/support/FakeScriptHost). The own host runs `osascript` when that is
// on the PATH. A computer without one (or whose osascript cannot be started) has no script
// host: a run then says so in ScriptRun::noHost, apart from any AppleScript error number, so
// that a job can tell the user once that iTunes can't be reached instead of trying song after
// song.
struct ScriptRun {
    QString result;
    int error = 0;
    bool noHost = false; // nothing ran: there is no script host
};

class ScriptHost : public Seam<ScriptHost> {
public:
    virtual ~ScriptHost();

    // The program's own host (OsascriptHost).
    static ScriptHost& own();

    // Runs the script text once and waits for its end (on a cooperative thread the others go
    // on meanwhile).
    virtual ScriptRun run(const QString& source) = 0;

    // Any failure whose number the host did not say.
    static constexpr int kFailed = -2700;

    // What the user is told when there is no script host.
    static QString unreachableMessage() {
        return QStringLiteral("iTunes can't be reached on this computer.");
    }
};

// The program's own host. The script text goes to osascript's standard input (never onto a
// command line, no shell); the result is read from its standard output, printed as source;
// the error number from the "(-NNNN)" that ends its error text.
//
// A run takes as long as its script: an iTunes script bounds only its probe (20 seconds), and
// what follows it, an add of a large file or a search of a large library, may take longer.
// No osascript outlives its run: one whose run is left unfinished (its thread ended) is
// stopped then, and stopAll() stops those still running when the program quits.
class OsascriptHost : public ScriptHost {
public:
    ScriptRun run(const QString& source) override;
    // The osascript the runs use; "" when there is none on the PATH.
    static QString program();
    // The error number at the end of an osascript error text; kFailed when there is none.
    static int errorNumber(const QString& errorText);
    // The program is ending: every osascript still running is stopped, and its run and every
    // later one find no script host.
    static void stopAll();
    // How many osascript processes are running now.
    static int runningCount();
    // Tests: runs may start again after stopAll().
    static void reopenForTesting();
};

class AppleScript {
public:
    bool UnicodeText = false;
    QString Result;
    int Lasterror = 0;
    // The last Execute found no script host: nothing ran.
    bool NoScriptHost = false;

    // Keeps the text until the next Compile.
    void Compile(const QString& source) { source_ = source; }
    void Execute();
    const QString& source() const { return source_; }

private:
    QString source_;
};
