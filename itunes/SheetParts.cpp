/*
 * Makes the labels, buttons and art canvas of the iTunes sheets, each a child of the given parent,
 * which deletes it in Qt's usual way, and each placed through Placement. makeArt() makes the
 * canvas without its picture; paintArt() draws that separately, with a painter the caller
 * supplies.
 */
#include "itunes/SheetParts.h"

#include "app/Controls.h"
#include "app/Pictures.h"
#include "framework/Dialogs.h"
#include "framework/Placement.h"

#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace ITunesSheets {

QLabel* makeText(QWidget* parent, const char* name, const QRect& g, const QString& text,
                 const TextStyle& style) {
    auto* label = new QLabel(Dialogs::displayText(text), parent);
    Placement::place(label, name, parent, g);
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
    Placement::place(b, name, parent, g);
    QFont f = b->font();
    f.setPixelSize(12);
    b->setFont(f);
    // In a dialog, an auto-default button would take over the Enter key while it has the focus.
    b->setAutoDefault(false);
    return b;
}

Canvas* makeArt(QWidget* parent, int left, int top) {
    auto* c = new Canvas(parent);
    Placement::place(c, "Canvas1", parent, left, top, 128, 128);
    // Keeps the picture out of the Tab order and from taking the focus on a click.
    c->setFocusPolicy(Qt::NoFocus);
    return c;
}

void paintArt(QPainter& g) {
    const QPixmap* icon = iconback();
    // Without the art nothing is drawn and no error is raised.
    if (!icon) return;
    // The mask is applied anew at every paint.
    const QPixmap picture = Pictures::masked(*icon, iconbackMask());
    g.drawPixmap(0, 0, picture);
}

} // namespace ITunesSheets
