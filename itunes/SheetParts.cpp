#include "itunes/SheetParts.h"

#include "app/Controls.h"
#include "app/Pictures.h"
#include "framework/Dialogs.h"

#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace ITunesSheets {

namespace {
// Moves the control with the sheet's right and bottom edges.
class EdgeHold : public QObject {
public:
    EdgeHold(QWidget* sheet, QWidget* control, const QSize& design)
        : QObject(control), sheet_(sheet), control_(control),
          right_(design.width() - control->geometry().right()),
          bottom_(design.height() - control->geometry().bottom()) {
        sheet->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == sheet_ && e->type() == QEvent::Resize) {
            QRect g = control_->geometry();
            g.moveBottomRight(QPoint(sheet_->width() - right_, sheet_->height() - bottom_));
            control_->setGeometry(g);
        }
        return false;
    }

private:
    QWidget* sheet_;
    QWidget* control_;
    int right_;
    int bottom_;
};
} // namespace

QLabel* makeText(QWidget* parent, const char* name, const QRect& g, const QString& text,
                 const TextStyle& style) {
    auto* label = new QLabel(Dialogs::displayText(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(g);
    QFont f = label->font();
    f.setPixelSize(style.size);
    f.setBold(style.bold);
    f.setUnderline(style.underline);
    label->setFont(f);
    label->setWordWrap(style.multiline);
    label->setAlignment((style.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    label->setStyleSheet(QStringLiteral("color: black"));
    return label;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& g) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(g);
    QFont f = b->font();
    f.setPixelSize(12);
    b->setFont(f);
    b->setAutoDefault(false);
    return b;
}

Canvas* makeArt(QWidget* parent, int left, int top) {
    auto* c = new Canvas(parent);
    c->setObjectName(QStringLiteral("Canvas1"));
    c->setGeometry(left, top, 128, 128);
    c->setFocusPolicy(Qt::NoFocus);
    return c;
}

void paintArt(QPainter& g) {
    const QPixmap* icon = iconback();
    if (!icon) return;
    // The mask is applied anew at every paint.
    const QPixmap picture = Pictures::masked(*icon, iconbackMask());
    g.drawPixmap(0, 0, picture);
}

void holdToRightBottom(QWidget* sheet, QWidget* control, const QSize& designSize) {
    new EdgeHold(sheet, control, designSize);
}

void showWithin(QWidget* sheet, QWidget* parent) {
    if (parent && sheet->parentWidget() != parent) {
        const QSize size = sheet->size();
        sheet->setParent(parent, Qt::Dialog);
        sheet->resize(size);
    }
    if (parent) {
        sheet->setWindowModality(Qt::WindowModal);
        const QRect pg = parent->geometry();
        sheet->move(pg.x() + (pg.width() - sheet->width()) / 2, pg.y());
    }
    sheet->show();
    sheet->raise();
    sheet->activateWindow();
}

} // namespace ITunesSheets
