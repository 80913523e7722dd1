/*
 * Shows the device log in a window that is created on demand by the first message. appendLog
 * checks the switch, gets the window through instance() and passes the text to append(), which
 * adds it at the end and scrolls down. The text field is the only store, and text() reads the log
 * back from it.
 */
#include "mobiledevice/BufferWindow.h"

#include "framework/Dialogs.h"
#include "framework/Placement.h"
#include "framework/WindowAccessor.h"
#include "mobiledevice/MobileDeviceState.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

BufferWindow::BufferWindow() : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("BufferWindow"));
    setWindowTitle(QStringLiteral("AFC Buffer"));
    // Setting the flags explicitly leaves out the maximize button; the window can still be resized
    // by its edges.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(300, 300);

    BufferField = new QPlainTextEdit(this);
    Placement::place(BufferField, "BufferField", this, 20, 14, 260, 266);
    // The field keeps its margins to the window's edges as the window is resized.
    Placement::holdToEdges(BufferField, Placement::LockLeft | Placement::LockTop |
                                            Placement::LockRight | Placement::LockBottom);
    BufferField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    BufferField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BufferField->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    BufferField->setStyleSheet(
        QStringLiteral("QPlainTextEdit { color: black; background: white; }"));
}

BufferWindow& BufferWindow::instance() {
    if (BufferWindow* w = existing()) return *w;
    BufferWindow& w = Single<BufferWindow>::get();
    w.show();
    w.raise();
    return w;
}

BufferWindow* BufferWindow::existing() {
    return Single<BufferWindow>::peek();
}

QString BufferWindow::text() const {
    QString t = BufferField->toPlainText();
    // The field returns its line breaks as "\n", so a logged "a\rb" comes back in its original
    // form only after this replacement.
    t.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return t;
}

void BufferWindow::append(const QString& message) {
    // A cursor of its own leaves the user's caret and selection alone, and places the text at the
    // end wherever the caret stands.
    QTextCursor cursor(BufferField->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(Dialogs::displayText(message));
    BufferField->verticalScrollBar()->setValue(BufferField->verticalScrollBar()->maximum());
}

namespace MobileDevice {

void appendLog(const QString& message) {
    // Tested before instance(), which would open the window even for a message that is not to be
    // shown.
    if (!displayiPhoneBuffer) return;
    BufferWindow::instance().append(message);
}

} // namespace MobileDevice
