/*
 * Runs each command through a QProcess local to the call, so the one shared runner keeps no state
 * between runs. A run that fails to start or times out returns early, leaving exitCode at -1.
 */
#include "platform/ProcessRunner.h"

#include <QProcess>

namespace Platform {
namespace {

class SystemProcessRunner final : public ProcessRunner {
public:
    ProcessResult run(const QString& program, const QStringList& arguments,
                      int timeoutMs) override {
        ProcessResult r;
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setInputChannelMode(QProcess::ManagedInputChannel);
        // QProcess::start(program, arguments) executes the program directly: no shell sees
        // the arguments.
        p.start(program, arguments, QIODevice::ReadOnly);
        if (!p.waitForStarted(timeoutMs)) {
            r.started = false;
            return r;
        }
        r.started = true;
        p.closeWriteChannel();
        if (!p.waitForFinished(timeoutMs)) {
            r.timedOut = true;
            p.kill();
            // Waits up to a second more for the killed program to end, so that what it wrote
            // before is still collected.
            p.waitForFinished(1000);
            r.output = p.readAll();
            return r;
        }
        r.output = p.readAll();
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return r;
    }
};

} // namespace

ProcessRunner& ProcessRunner::own() {
    static SystemProcessRunner runner;
    return runner;
}

} // namespace Platform
