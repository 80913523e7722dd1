#pragma once
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <functional>

class QFont;
class QPainter;

// The layouts are in pixels with the text sizes of a screen where a point is a pixel: Arial
// (or its metric stand-in) at `pixels` pixels. Taken as points at 96 dpi, texts would grow
// by a third and no longer fit their boxes.
QFont pixelFont(int pixels, bool bold = false);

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
