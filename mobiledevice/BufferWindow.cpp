#include "mobiledevice/BufferWindow.h"

#include "framework/Dialogs.h"
#include "framework/WindowAccessor.h"
#include "mobiledevice/MobileDeviceState.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

namespace {
// The field keeps these margins to the window's edges as the window is resized.
constexpr int kLeft = 20, kTop = 14, kRight = 20, kBottom = 20;
} // namespace

BufferWindow::BufferWindow() : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("BufferWindow"));
    setWindowTitle(QStringLiteral("AFC Buffer"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(300, 300);

    BufferField = new QPlainTextEdit(this);
    BufferField->setObjectName(QStringLiteral("BufferField"));
    BufferField->setGeometry(kLeft, kTop, 260, 266);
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
    t.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return t;
}

void BufferWindow::append(const QString& message) {
    QTextCursor cursor(BufferField->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(Dialogs::displayText(message));
    BufferField->verticalScrollBar()->setValue(BufferField->verticalScrollBar()->maximum());
}

void BufferWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    BufferField->setGeometry(kLeft, kTop, std::max(0, width() - kLeft - kRight),
                             std::max(0, height() - kTop - kBottom));
}

namespace MobileDevice {

void appendLog(const QString& message) {
    if (!displayiPhoneBuffer) return;
    BufferWindow::instance().append(message);
}

} // namespace MobileDevice
