#pragma once
#include <QFont>
#include <QLabel>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <functional>

class QPainter;
class QPushButton;

// The layouts are in pixels with the text sizes of a screen where a point is a pixel (the
// Mac's 72 per inch). Their sizes are set as pixel sizes: taken as points at 96 dpi, texts
// would grow by a third and no longer fit their boxes.
// Arial (or its metric stand-in) at `pixels` pixels.
QFont pixelFont(int pixels, bool bold = false);
// `base` at `pixels` pixels, for a layout whose texts are in the system font.
QFont pixelSized(QFont base, int pixels, bool bold = false, bool italic = false);

// A static text placed in window coordinates (framework/Placement.h) in `font`, aligned to
// its top; carriage returns show as line breaks. `multiline` wraps it at its box's width.
QLabel* makeStaticText(QWidget* parent, const char* name, const QRect& g, const QString& text,
                       const QFont& font, Qt::Alignment alignment, bool multiline);
// A push button placed in window coordinates, its caption 12 pixels high, never the default
// by focus.
QPushButton* makePushButton(QWidget* parent, const char* name, const QRect& g,
                            const QString& caption);

// A static text kept to one line: a text wider than its box is drawn cut with "…". text()
// is the whole text.
class ElidedText : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* e) override;
};

// A control that the window draws itself and that reports the mouse.
class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr);

    // Events, each wired by the window to its handler. Coordinates are the canvas's own.
    std::function<void(QPainter& g)> Paint;
    // Return true to receive the MouseUp of this press.
    std::function<bool(int x, int y)> MouseDown;
    std::function<void(int x, int y)> MouseUp;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool tracking_ = false;
};

// The small spinning wheel that shows work under way; it turns while it is shown.
class ProgressWheel : public QWidget {
    Q_OBJECT
public:
    explicit ProgressWheel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    QTimer turn_;
    int step_ = 0;
};
