#pragma once
#include "framework/Exceptions.h"

#include <QString>
#include <exception>
#include <utility>

// Failure handling of event handlers and thread bodies.
//
//   guarded("Open", [&] { ... });
//
// runs the body; a NilObjectException shows the message box "NilObject in Open", an
// OutOfBoundsException "OutOfBounds in Open", and the rest of the body is skipped. The
// three-argument form takes the two full message texts, for places whose texts differ
// ("NilObjectException in RecoverThreadRun", or a different spelling of the place in the
// two texts). Both return true when the body ran to its end, false after a message. Other
// exceptions pass on to the caller.
//
// shielded(where, fn) is for the edge of the program (Qt slots, timer actions, thread
// bodies): nothing may escape into Qt, so any exception is logged and shown through
// reportUnhandled, and the event loop carries on.
namespace HandlerGuard {
// Shows a failure message (MsgBox, CR kept).
void showMessage(const QString& text);
// Logs an exception that nothing handled and shows "Unhandled <kind> in <where>". A
// ThreadKilled (or the fiber library's own unwinding) is not a failure: it is rethrown.
void reportUnhandled(const QString& where, std::exception_ptr error);
} // namespace HandlerGuard

template <class F> bool guarded(const QString& nilMessage, const QString& oobMessage, F&& fn) {
    QString message;
    try {
        std::forward<F>(fn)();
        return true;
    } catch (const NilObjectException&) {
        message = nilMessage;
    } catch (const OutOfBoundsException&) {
        message = oobMessage;
    }
    // Shown outside the catch block: on a thread the message box waits for the main context.
    HandlerGuard::showMessage(message);
    return false;
}

template <class F> bool guarded(const QString& place, F&& fn) {
    return guarded(QStringLiteral("NilObject in ") + place,
                   QStringLiteral("OutOfBounds in ") + place, std::forward<F>(fn));
}

template <class F> void shielded(const QString& where, F&& fn) {
    std::exception_ptr error;
    try {
        std::forward<F>(fn)();
    } catch (...) {
        error = std::current_exception();
    }
    if (error) HandlerGuard::reportUnhandled(where, error);
}
