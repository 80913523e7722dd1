#include "copy/MDConnectWait.h"

#include "device/Module1.h"
#include "framework/Dialogs.h"
#include "framework/Exceptions.h"
#include "framework/Thread.h"
#include "mobiledevice/iPhoneShell.h"

namespace HelperCopyWaits {

namespace {
iPhoneShell& shell() {
    if (!Module1::ipSHL) throw NilObjectException("NilObjectException: ipSHL");
    return *Module1::ipSHL;
}
} // namespace

void MDConnectWait(Thread& self) {
    shell().ConnectiPhone();
    // The helper's replies are handled on the event loop while this thread sleeps; that is
    // what sets isRegisterediPhone. The cancel flag does not shorten the wait.
    int sleeps = 0;
    while (!shell().isRegisterediPhone) {
        self.Sleep(kPollMs);
        ++sleeps;
        // A helper that reported it cannot reach the device registers nothing: no use waiting.
        if (sleeps > kMaxSleeps || shell().connectFailed) {
            Module1::MobileDeviceFound = false;
            // Before the helper's model reply the kind is not known yet (a connection can
            // fail before it): the message names an iPhone, the phone this path serves.
            const QString kind = shell().displayNameMD.isEmpty() ? QStringLiteral("iPhone")
                                                                 : shell().displayNameMD;
            MsgBox(kind + QStringLiteral(" not found"));
            Module1::CancelList = true;
            return;
        }
        yieldPoint();
    }
}

void CheckMDerror(const FolderItem& target, const std::function<void()>& connectWait) {
    if (shell().lastCopyError <= 0) return;
    // Only the failed file goes; a folder of that name is never removed.
    if (!target.isNil() && target.exists() && !target.isDirectory()) target.remove();
    const QString cr(QChar(13));
    const DialogButton answer = Dialogs::instance().message(
        QStringLiteral("Copy Error") + cr + cr +
            QStringLiteral("A copy error was encountered. Would you like to try and continue "
                           "with the rest of the items?"),
        DialogIcon::Caution, DialogButtons::YesNo, QStringLiteral("Copy Error"));
    if (answer == DialogButton::Yes)
        connectWait();
    else
        Module1::CancelList = true;
}

} // namespace HelperCopyWaits
