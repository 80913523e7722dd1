#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;

// A helper executable run as a child process that keeps running: lines go to its standard
// input, its output (standard output and error together) is read as it comes. The helper
// shells own one each; tests hand them a scripted one.
class HelperProcess : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isRunning() const = 0;
    // Starts `program` with `arguments` as given (no shell in between).
    virtual void start(const QString& program, const QStringList& arguments) = 0;
    virtual void write(const QByteArray& bytes) = 0;
    // Everything printed since the last call.
    virtual QByteArray readAll() = 0;
    // Ends the process: with `letItFinish`, its input is closed first and it is given a
    // moment to finish what it was told (a "quit" just written) before it is killed.
    virtual void close(bool letItFinish) = 0;

signals:
    void dataAvailable();
    // The process ended, by itself or by close().
    void finished();
};

// The program's own: a QProcess.
class QtHelperProcess : public HelperProcess {
    Q_OBJECT
public:
    explicit QtHelperProcess(QObject* parent = nullptr);
    ~QtHelperProcess() override;

    bool isRunning() const override;
    void start(const QString& program, const QStringList& arguments) override;
    void write(const QByteArray& bytes) override;
    QByteArray readAll() override;
    void close(bool letItFinish) override;

private:
    QProcess* process_;
};
