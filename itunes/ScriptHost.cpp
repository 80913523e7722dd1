/*
 * Runs AppleScript text through an osascript child process and turns what comes back into a result
 * text or an error number. AppleScript::Execute hands its stored source to ScriptHost::instance()
 * and copies both fields of the answer. A run starts a fresh process, so nothing a script defines
 * carries over to the next one.
 */
#include "itunes/ScriptHost.h"

#include "framework/Thread.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {
constexpr int kPollMs = 20;
} // namespace

ScriptHost::~ScriptHost() = default;

ScriptHost& ScriptHost::own() {
    static OsascriptHost host;
    return host;
}

QString OsascriptHost::program() {
    return QStandardPaths::findExecutable(QStringLiteral("osascript"));
}

// The pattern is tied to the end of the text, so a number in the middle of a message is passed
// over: "Can't get it. (-1728)" gives -1728. Nine digits at most keep toInt within range.
int OsascriptHost::errorNumber(const QString& errorText) {
    static const QRegularExpression number(QStringLiteral("\\((-?[0-9]{1,9})\\)\\s*$"));
    const QRegularExpressionMatch m = number.match(errorText.trimmed());
    return m.hasMatch() ? m.captured(1).toInt() : kFailed;
}

ScriptRun OsascriptHost::run(const QString& source) {
    ScriptRun r;
    const QString exe = program();
    if (exe.isEmpty()) {
        r.error = kNoScriptHost;
        return r;
    }
    QProcess p;
    // "-s s": a returned value printed as source text, a text in double quotes. "-": the
    // script comes from standard input.
    p.start(exe, {QStringLiteral("-s"), QStringLiteral("s"), QStringLiteral("-")});
    if (!p.waitForStarted(5000)) {
        r.error = kNoScriptHost;
        return r;
    }
    p.write(source.toUtf8());
    // Ends the standard input; osascript would otherwise wait for more script until the deadline.
    p.closeWriteChannel();
    QElapsedTimer elapsed;
    elapsed.start();
    Thread* self = Thread::current();
    while (p.state() != QProcess::NotRunning && elapsed.elapsed() < kDeadlineMs) {
        // On a job's thread the program goes on while the script runs.
        if (self)
            self->Sleep(kPollMs);
        else
            p.waitForFinished(kPollMs);
    }
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(1000);
        r.error = kTimedOut;
        return r;
    }
    QString out = QString::fromUtf8(p.readAllStandardOutput());
    // Results are compared as a whole, for instance with kFrozenResult, so a trailing line end
    // would spoil the match.
    while (out.endsWith(QLatin1Char('\n')) || out.endsWith(QLatin1Char('\r')))
        out.chop(1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        r.error = errorNumber(QString::fromUtf8(p.readAllStandardError()));
        return r;
    }
    r.result = out;
    return r;
}

void AppleScript::Execute() {
    const ScriptRun run = ScriptHost::instance().run(source_);
    Result = run.result;
    Lasterror = run.error;
}
