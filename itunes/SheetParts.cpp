#include "itunes/SheetParts.h"

#include "app/Pictures.h"
#include "framework/Controls.h"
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
    QFont f = pixelSized(parent->font(), style.size, style.bold);
    f.setUnderline(style.underline);
    QLabel* label =
        makeStaticText(parent, name, g, text, f, style.centred ? Qt::AlignHCenter : Qt::AlignLeft,
                       style.multiline);
    label->setStyleSheet(QStringLiteral("color: black"));
    return label;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QRect& g) {
    return makePushButton(parent, name, g, caption);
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
