/*
 * Runs one helper executable through QProcess and reports its output and its end through the
 * signals of HelperProcess. The constructor wires the signals before start() can be called, so
 * even a failed start reaches the owner. After that write() and readAll() pass bytes through, and
 * close() blocks the calling thread until the child has ended or its waits run out.
 */
#include "mobiledevice/HelperProcess.h"

#include <QProcess>

namespace {
constexpr int kGraceMs = 1000;
} // namespace

QtHelperProcess::QtHelperProcess(QObject* parent)
    : HelperProcess(parent), process_(new QProcess(this)) {
    process_->setProcessChannelMode(QProcess::MergedChannels);
    connect(process_, &QProcess::readyRead, this, &HelperProcess::dataAvailable);
    connect(process_, &QProcess::finished, this, &HelperProcess::finished);
    // A helper that cannot be started ends at once, as far as its owner is concerned.
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        // Other errors are passed over: after a crash QProcess emits finished itself, and the
        // owner would hear of the end twice.
        if (e == QProcess::FailedToStart) emit finished();
    });
}

QtHelperProcess::~QtHelperProcess() {
    // No signals to an owner that is being torn down.
    process_->disconnect(this);
    close(false);
}

bool QtHelperProcess::isRunning() const {
    // A process still starting counts as running, so write() and close() act on it too.
    return process_->state() != QProcess::NotRunning;
}

void QtHelperProcess::start(const QString& program, const QStringList& arguments) {
    process_->start(program, arguments);
}

void QtHelperProcess::write(const QByteArray& bytes) {
    if (isRunning()) process_->write(bytes);
}

QByteArray QtHelperProcess::readAll() {
    return process_->readAll();
}

void QtHelperProcess::close(bool letItFinish) {
    if (!isRunning()) return;
    if (letItFinish) {
        // Each wait has its own limit: a helper that never reacts can hold the caller for about 3
        // × 1000 ms, the last one after kill().
        process_->waitForBytesWritten(kGraceMs);
        process_->closeWriteChannel();
        if (process_->waitForFinished(kGraceMs)) return;
    }
    process_->kill();
    process_->waitForFinished(kGraceMs);
}
