#include "mobiledevice/iPhoneConShell.h"

#include "mobiledevice/iPhoneShell.h"

#include <QProcess>

iPhoneConShell::iPhoneConShell(QObject* parent) : QObject(parent), process_(new QProcess(this)) {
    process_->setProcessChannelMode(QProcess::MergedChannels);
}

iPhoneConShell::~iPhoneConShell() {
    Close();
}

bool iPhoneConShell::IsRunning() const {
    return process_->state() != QProcess::NotRunning;
}

void iPhoneConShell::Close() {
    if (process_->state() == QProcess::NotRunning) return;
    process_->kill();
    process_->waitForFinished(2000);
}

void iPhoneConShell::ConnectiPhone() {
    if (IsRunning()) DisconnectiPhone();
    Close();
    const FolderItem resources = iPhoneShell::resourcesFolder();
    const FolderItem helper =
        resources.isNil() ? FolderItem() : resources.child(QStringLiteral("Varnholt"));
    if (helper.isNil() || !helper.exists()) return;
    process_->start(helper.path(), QStringList());
}

void iPhoneConShell::DisconnectiPhone() {
    Close();
}
