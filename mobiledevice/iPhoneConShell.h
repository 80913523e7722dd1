#pragma once
#include <QObject>

class QProcess;

// Runs the watcher helper Varnholt beside Tessaly; it reports when the device goes away.
// Started and stopped only by iPhoneShell. Reading its report is not built yet.
class iPhoneConShell : public QObject {
    Q_OBJECT
public:
    explicit iPhoneConShell(QObject* parent = nullptr);
    ~iPhoneConShell() override;

    int Mode = 0;

    bool IsRunning() const;
    void ConnectiPhone();
    void DisconnectiPhone();
    void Close();

private:
    QProcess* process_ = nullptr;
};
