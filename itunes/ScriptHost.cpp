#include "itunes/ScriptHost.h"

#include "framework/Thread.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <vector>

namespace {
constexpr int kStartMs = 5000;
constexpr int kStopMs = 1000;

// The osascript processes whose runs are under way, and whether the program is ending.
struct Running {
    std::vector<QProcess*> processes;
    bool closed = false;
};
Running& running() {
    static Running r;
    return r;
}

// Keeps a run's process on the list for as long as the run lasts. A run left unfinished (its
// thread's stack unwinds while the script still runs) stops its process here.
class RunningProcess {
public:
    explicit RunningProcess(QProcess& p) : p_(p) { running().processes.push_back(&p); }
    ~RunningProcess() {
        std::vector<QProcess*>& all = running().processes;
        all.erase(std::remove(all.begin(), all.end(), &p_), all.end());
        stop(p_);
    }
    RunningProcess(const RunningProcess&) = delete;
    RunningProcess& operator=(const RunningProcess&) = delete;

    static void stop(QProcess& p) {
        if (p.state() == QProcess::NotRunning) return;
        p.kill();
        p.waitForFinished(kStopMs);
    }

private:
    QProcess& p_;
};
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

void OsascriptHost::stopAll() {
    running().closed = true;
    // Copied: a stopped run may leave the list while this goes on.
    const std::vector<QProcess*> all = running().processes;
    for (QProcess* p : all)
        RunningProcess::stop(*p);
}

int OsascriptHost::runningCount() {
    return int(running().processes.size());
}

void OsascriptHost::reopenForTesting() {
    running().closed = false;
}

ScriptRun OsascriptHost::run(const QString& source) {
    ScriptRun r;
    const QString exe = running().closed ? QString() : program();
    if (exe.isEmpty()) {
        r.noHost = true;
        return r;
    }
    QProcess p;
    // "-s s": a returned value printed as source text, a text in double quotes. "-": the
    // script comes from standard input.
    p.start(exe, {QStringLiteral("-s"), QStringLiteral("s"), QStringLiteral("-")});
    if (!p.waitForStarted(kStartMs)) {
        r.noHost = true;
        return r;
    }
    RunningProcess entry(p);
    p.write(source.toUtf8());
    p.closeWriteChannel();
    // No deadline: the script ends when its commands have; only the program's end cuts it.
    // On a job's thread the program goes on meanwhile: the thread waits until the process
    // has ended.
    if (Thread* self = Thread::current()) {
        QObject::connect(&p, &QProcess::stateChanged, [self](QProcess::ProcessState state) {
            if (state == QProcess::NotRunning) self->Resume();
        });
        while (p.state() != QProcess::NotRunning)
            self->Suspend();
    } else {
        p.waitForFinished(-1);
    }
    if (running().closed) {
        // Stopped because the program is ending: what it left is no answer.
        r.noHost = true;
        return r;
    }
    QString out = QString::fromUtf8(p.readAllStandardOutput());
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
    NoScriptHost = run.noHost;
}
