#pragma once
#include <QByteArray>
#include <QObject>

#include <memory>

#include "mobiledevice/HelperProcess.h"

// Runs the watcher helper Varnholt beside Tessaly: it prints "Disconnected from Callback"
// when the device goes away, and the main window then forgets the device (which stops both
// helpers; the device poll starts them again). Started and stopped only by iPhoneShell;
// nothing is ever written to it.
class iPhoneConShell : public QObject {
    Q_OBJECT
public:
    // The process defaults to the program's own (QtHelperProcess).
    explicit iPhoneConShell(std::unique_ptr<HelperProcess> process = nullptr,
                            QObject* parent = nullptr);
    ~iPhoneConShell() override;

    int Mode = 0;

    bool IsRunning() const;
    void ConnectiPhone();
    void DisconnectiPhone();
    void Close();

    // The handling of one arrival of output (logged whole first).
    void Event_DataAvailable(const QByteArray& chunk);

private:
    std::unique_ptr<HelperProcess> process_;
    QByteArray partial_; // output after the last line end
    bool skippingLine_ = false; // the partial line is too long to be the report
};
