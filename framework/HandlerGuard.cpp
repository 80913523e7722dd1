/*
 * Turns an exception that reached the edge of the program into one line of text, which is logged
 * and shown in a message box. The exception pointer is rethrown inside a try block to learn its
 * type.
 */
#include "framework/HandlerGuard.h"

#include "framework/Dialogs.h"
#include "framework/Thread.h"

#include <QDebug>
#include <boost/context/detail/exception.hpp>

void HandlerGuard::showMessage(const QString& text) {
    MsgBox(text);
}

void HandlerGuard::reportUnhandled(const QString& where, std::exception_ptr error) {
    if (!error) return;
    QString kind;
    QString detail;
    // Only noted in the catch blocks: the rethrow and the message box come after them, when the
    // exception is no longer being handled.
    bool passOn = false;
    try {
        std::rethrow_exception(error);
    } catch (const ThreadKilled&) {
        passOn = true;
    } catch (const boost::context::detail::forced_unwind&) {
        passOn = true;
    } catch (const NilObjectException&) {
        kind = QStringLiteral("NilObjectException");
    } catch (const OutOfBoundsException&) {
        kind = QStringLiteral("OutOfBoundsException");
    } catch (const std::exception& e) {
        kind = QStringLiteral("exception");
        detail = QString::fromLocal8Bit(e.what());
    } catch (...) {
        kind = QStringLiteral("exception");
    }
    if (passOn) std::rethrow_exception(error);
    QString text = QStringLiteral("Unhandled ") + kind + QStringLiteral(" in ") + where;
    if (!detail.isEmpty()) text += QStringLiteral(": ") + detail;
    qWarning().noquote() << text;
    MsgBox(text);
}
