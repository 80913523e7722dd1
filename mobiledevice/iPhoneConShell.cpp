#include "mobiledevice/iPhoneConShell.h"

#include "app/MainWindow.h"
#include "device/Module1.h"
#include "framework/HandlerGuard.h"
#include "mobiledevice/HelperProcess.h"
#include "mobiledevice/MobileDeviceState.h"
#include "mobiledevice/iPhoneShell.h"

namespace {
// Far longer than the watcher's one report: a line past it is not the report.
constexpr qsizetype kLongestLine = 4096;
} // namespace

iPhoneConShell::iPhoneConShell(std::unique_ptr<HelperProcess> process, QObject* parent)
    : QObject(parent),
      process_(process ? std::move(process) : std::make_unique<QtHelperProcess>()) {
    connect(process_.get(), &HelperProcess::dataAvailable, this, [this] {
        shielded(QStringLiteral("iPhoneConShell DataAvailable"),
                 [this] { Event_DataAvailable(process_->readAll()); });
    });
}

iPhoneConShell::~iPhoneConShell() {
    // Must come before Close(): output arriving while the process is being ended could otherwise
    // run Event_DataAvailable() on a half-destroyed object.
    process_->disconnect(this);
    Close();
}

bool iPhoneConShell::IsRunning() const {
    return process_->isRunning();
}

void iPhoneConShell::Close() {
    process_->close(false);
}

void iPhoneConShell::ConnectiPhone() {
    if (IsRunning()) DisconnectiPhone();
    Close();
    partial_.clear(); // what the watcher before printed is not this one's
    skippingLine_ = false;
    const FolderItem resources = iPhoneShell::resourcesFolder();
    const FolderItem helper =
        resources.isNil() ? FolderItem() : resources.child(QStringLiteral("Varnholt"));
    // Without the watcher the phone still loads; only its going away is not noticed.
    if (helper.isNil() || !helper.exists()) return;
    process_->start(helper.path(), iPhoneShell::helperArguments());
}

void iPhoneConShell::DisconnectiPhone() {
    MobileDevice::appendLog(QStringLiteral("\rConnect Shell Closing\r"));
    Close();
}

void iPhoneConShell::Event_DataAvailable(const QByteArray& chunk) {
    MobileDevice::appendLog(QString::fromUtf8(chunk));
    // Only a whole line that is the report counts, however the output arrives.
    partial_ += chunk;
    bool gone = false;
    qsizetype from = 0, end;
    while ((end = partial_.indexOf('\n', from)) >= 0) {
        const QByteArray line = partial_.mid(from, end - from).trimmed();
        from = end + 1;
        if (skippingLine_)
            skippingLine_ = false; // the end of a line too long to be the report
        else if (line == "Disconnected from Callback")
            gone = true;
    }
    partial_.remove(0, from);
    if (partial_.size() > kLongestLine) {
        partial_.clear();
        skippingLine_ = true;
    }
    if (!gone) return;
    partial_.clear();
    MobileDevice::appendLog(QStringLiteral("\rCallback Disconnected\r"));
    Module1::MobileDeviceFound = false;
    // Closes this very process too; nothing of this object is used after it.
    MainWindow::instance().EraseInterface();
}
