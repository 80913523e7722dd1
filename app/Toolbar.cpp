/*
 * Draws a row of captioned picture buttons on a shaded strip and lays them out from left to right.
 * Each button keeps pointers to its picture and mask, combines them into a ready face, and runs
 * its Action callback on a completed left click. The controller finds buttons and end caps among
 * its child widgets, so they must exist before InitWithView places them.
 */
#include "app/Toolbar.h"

#include "app/Pictures.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <vector>

namespace {
constexpr int kIconSide = 32;
constexpr int kButtonSide = 50;
constexpr int kGap = 3;

// A 13-point font becomes 11.5 and an 8-point one stops at 7. A font sized in pixels reports -1
// points and so gets 7 as well.
QFont captionFont(const QWidget* w) {
    QFont f = w->font();
    f.setPointSizeF(std::max(7.0, f.pointSizeF() - 1.5));
    return f;
}
} // namespace

ESToolbarButton::ESToolbarButton(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    resize(kButtonSide, kButtonSide);
}

void ESToolbarButton::setIcon(const QPixmap* picture) {
    icon_ = picture;
    rebuildFace();
}

void ESToolbarButton::setIconMask(const QPixmap* mask) {
    iconMask_ = mask;
    rebuildFace();
}

// Only repaints. The width follows a new caption at the next InitWithView.
void ESToolbarButton::setCaption(const QString& text) {
    caption_ = text;
    update();
}

// Runs after either setter, so picture and mask may come in any order. It reads both pointers
// again each time, so both pixmaps must still exist then. No picture gives a null face, which
// painting skips.
void ESToolbarButton::rebuildFace() {
    face_ = icon_ ? Pictures::masked(*icon_, iconMask_) : QPixmap();
    update();
}

int ESToolbarButton::preferredWidth() const {
    const QFontMetrics fm(captionFont(this));
    // A caption 40 pixels wide keeps the 50-pixel minimum; one of 60 gives 68.
    return std::max(kButtonSide, fm.horizontalAdvance(caption_) + 8);
}

void ESToolbarButton::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    if (!face_.isNull()) {
        const QRect target((width() - kIconSide) / 2, 2, kIconSide, kIconSide);
        g.drawPixmap(target, face_);
        if (pressed_) g.fillRect(target, QColor(0, 0, 0, 60));
    }
    g.setFont(captionFont(this));
    g.setPen(isEnabled() ? QColor(30, 30, 30) : QColor(140, 140, 140));
    g.drawText(QRect(0, kIconSide + 2, width(), height() - kIconSide - 2),
               Qt::AlignHCenter | Qt::AlignTop, caption_);
}

void ESToolbarButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    pressed_ = true;
    update();
}

void ESToolbarButton::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
    const bool inside = rect().contains(e->position().toPoint());
    // The press is remembered before it is cleared, since Action needs both a press that began
    // here and a release inside. Dragging off the button therefore cancels the click. Action runs
    // last, with the button already back to normal.
    const bool was = pressed_;
    pressed_ = false;
    update();
    if (was && inside && Action) Action();
}

ESToolbarEndcap::ESToolbarEndcap(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void ESToolbarEndcap::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.setPen(QColor(160, 160, 165));
    g.drawLine(2, 8, 2, height() - 8);
    g.setPen(QColor(250, 250, 250));
    g.drawLine(3, 8, 3, height() - 8);
}

ESToolbarController::ESToolbarController(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void ESToolbarController::InitWithView(int view) {
    view_ = view;
    std::vector<ESToolbarButton*> buttons;
    for (QObject* o : children())
        if (auto* b = qobject_cast<ESToolbarButton*>(o)) buttons.push_back(b);
    // Buttons without a positive index all compare equal, so only a stable sort keeps their order:
    // indexes 0, 2, 1 become 1, 2, 0.
    std::stable_sort(buttons.begin(), buttons.end(), [](ESToolbarButton* a, ESToolbarButton* b) {
        // Numbered buttons first, by number; the rest keep the order they were made in.
        const int ia = a->itemIndex() > 0 ? a->itemIndex() : INT_MAX;
        const int ib = b->itemIndex() > 0 ? b->itemIndex() : INT_MAX;
        return ia < ib;
    });
    int x = 0;
    for (ESToolbarButton* b : buttons) {
        b->setVisible(b->pack.IsVisible);
        // A hidden button takes no room. Visible widths of 50 and 68 start at 0 and 53, which
        // leaves x at 124 for the end cap.
        if (!b->pack.IsVisible) continue;
        const int w = b->preferredWidth();
        b->setGeometry(x, 0, w, kButtonSide);
        x += w + kGap;
    }
    for (QObject* o : children())
        if (auto* cap = qobject_cast<ESToolbarEndcap*>(o)) cap->move(x, 0);
}

void ESToolbarController::paintEvent(QPaintEvent*) {
    QPainter g(this);
    QLinearGradient grad(0, 0, 0, height());
    grad.setColorAt(0, QColor(232, 232, 236));
    grad.setColorAt(1, QColor(196, 196, 204));
    g.fillRect(rect(), grad);
    g.setPen(QColor(150, 150, 158));
    // The last pixel row is height() - 1; a line at height() would fall outside the widget.
    g.drawLine(0, height() - 1, width(), height() - 1);
}
