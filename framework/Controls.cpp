#include "framework/Controls.h"

#include "framework/Dialogs.h"
#include "framework/Placement.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <cmath>

void ElidedText::paintEvent(QPaintEvent*) {
    QPainter g(this);
    const QRect box = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, box.width());
    style()->drawItemText(&g, box, int(alignment()), palette(), isEnabled(), shown,
                          foregroundRole());
}

Canvas::Canvas(QWidget* parent) : QWidget(parent) {}

void Canvas::paintEvent(QPaintEvent*) {
    if (!Paint) return;
    QPainter g(this);
    Paint(g);
}

void Canvas::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    tracking_ = MouseDown && MouseDown(p.x(), p.y());
    e->accept();
}

void Canvas::mouseReleaseEvent(QMouseEvent* e) {
    if (tracking_ && MouseUp) {
        const QPoint p = e->position().toPoint();
        MouseUp(p.x(), p.y());
    }
    tracking_ = false;
    e->accept();
}

ProgressWheel::ProgressWheel(QWidget* parent) : QWidget(parent) {
    turn_.setInterval(80);
    connect(&turn_, &QTimer::timeout, this, [this] {
        step_ = (step_ + 1) % 12;
        update();
    });
}

void ProgressWheel::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    g.translate(width() / 2.0, height() / 2.0);
    QPen pen;
    pen.setWidthF(std::max(1.5, side / 9));
    pen.setCapStyle(Qt::RoundCap);
    for (int i = 0; i < 12; ++i) {
        // The spoke at the current step is darkest; the ones behind it fade.
        const int age = (step_ - i + 12) % 12;
        pen.setColor(QColor(60, 60, 60, 255 - age * 18));
        g.setPen(pen);
        const double a = i * M_PI / 6;
        g.drawLine(QPointF(std::sin(a) * side * 0.22, -std::cos(a) * side * 0.22),
                   QPointF(std::sin(a) * side * 0.42, -std::cos(a) * side * 0.42));
    }
}

void ProgressWheel::showEvent(QShowEvent* e) {
    turn_.start();
    QWidget::showEvent(e);
}

void ProgressWheel::hideEvent(QHideEvent* e) {
    turn_.stop();
    QWidget::hideEvent(e);
}

QFont pixelFont(int pixels, bool bold) {
    return pixelSized(QFont(QStringLiteral("Arial")), pixels, bold);
}

QFont pixelSized(QFont base, int pixels, bool bold, bool italic) {
    base.setPixelSize(pixels);
    base.setBold(bold);
    base.setItalic(italic);
    return base;
}

QLabel* makeStaticText(QWidget* parent, const char* name, const QRect& g, const QString& text,
                       const QFont& font, Qt::Alignment alignment, bool multiline) {
    auto* label = new QLabel(Dialogs::displayText(text), parent);
    Placement::place(label, name, parent, g);
    label->setFont(font);
    label->setWordWrap(multiline);
    label->setAlignment(alignment | Qt::AlignTop);
    return label;
}

QPushButton* makePushButton(QWidget* parent, const char* name, const QRect& g,
                            const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    Placement::place(b, name, parent, g);
    b->setFont(pixelSized(b->font(), 12));
    b->setAutoDefault(false);
    return b;
}
