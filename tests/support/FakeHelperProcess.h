#pragma once
#include "mobiledevice/HelperProcess.h"

#include <QStringList>

// A helper process played by the test: what the program writes is kept line by line, and
// the test makes the helper print (say) or end by itself (endByItself).
class FakeHelperProcess : public HelperProcess {
public:
    bool isRunning() const override { return running; }
    void start(const QString& p, const QStringList& a) override {
        program = p;
        arguments = a;
        running = true;
        ++starts;
    }
    void write(const QByteArray& bytes) override {
        if (!running) return;
        written += bytes;
        lines = QString::fromUtf8(written).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QByteArray readAll() override {
        QByteArray b = pending;
        pending.clear();
        return b;
    }
    void close(bool) override {
        if (!running) return;
        running = false;
        ++closes;
        emit finished();
    }

    // The helper prints `chunk`; the program's handler runs before this returns.
    void say(const QByteArray& chunk) {
        pending += chunk;
        emit dataAvailable();
    }
    void endByItself() {
        running = false;
        emit finished();
    }

    bool running = false;
    QByteArray pending; // printed, not read yet
    int starts = 0;
    int closes = 0;
    QString program;
    QStringList arguments;
    QByteArray written;
    QStringList lines; // the command lines written, in order
};
