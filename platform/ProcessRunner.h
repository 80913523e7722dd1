#pragma once
#include "framework/Seam.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs outside commands. A command is a program and an argument list, never a shell command
// line: an argument holding spaces, quotes or ";" reaches the program as one argument.
namespace Platform {

struct ProcessResult {
    bool started = false;  // the program could be run at all
    bool timedOut = false; // killed after the time-out
    int exitCode = -1;     // the program's exit status; -1 when it did not finish normally
    QByteArray output;     // standard output and standard error, merged
    bool succeeded() const { return started && !timedOut && exitCode == 0; }
};

// ProcessRunner::instance() is the system's (QProcess) unless a test put another in
// (tests/support/FakeProcessRunner.h).
class ProcessRunner : public Seam<ProcessRunner> {
public:
    virtual ~ProcessRunner() = default;
    static ProcessRunner& own();
    // Runs `program` with `arguments` synchronously (the calling thread waits) and returns when
    // it ends or when `timeoutMs` have passed, in which case it is killed.
    virtual ProcessResult run(const QString& program, const QStringList& arguments,
                              int timeoutMs) = 0;
};

constexpr int kDefaultProcessTimeoutMs = 30000;
inline ProcessResult runProcess(const QString& program, const QStringList& arguments,
                                int timeoutMs = kDefaultProcessTimeoutMs) {
    return ProcessRunner::instance().run(program, arguments, timeoutMs);
}

} // namespace Platform
