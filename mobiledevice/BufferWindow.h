#pragma once
#include <QWidget>

class QPlainTextEdit;

// The device log ("AFC Buffer"): a plain window whose one field collects what the iPhone and
// iPod touch code has to say, while the flag file "displayiphonebuffer" switched the log on
// at start-up (MobileDevice::appendLog writes to it). The log lives only in the field: the
// user may scroll, select, copy and type into it; closing the window discards it, and the
// next message opens a fresh, empty one.
class BufferWindow : public QWidget {
    Q_OBJECT
public:
    BufferWindow();

    // The single instance, opened (in front, empty) when there is none; an open one is
    // returned as it is, without being brought forward.
    static BufferWindow& instance();
    static BufferWindow* existing();

    // The log text, line ends as the program wrote them (carriage returns).
    QString text() const;
    // Appends at the end of the text.
    void append(const QString& message);

    QPlainTextEdit* BufferField = nullptr; // the log
};
