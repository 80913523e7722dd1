/*
 * Makes the fonts, labels and buttons the help windows are built from, each control named and
 * placed through Placement::place() and owned by its parent widget.
 */
#include "help/HelpControls.h"

#include "framework/Dialogs.h"
#include "framework/Placement.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace HelpControls {

QFont systemFont(int size, bool bold, bool italic) {
    QFont f = QApplication::font();
    f.setPixelSize(size);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QLabel* label(QWidget* parent, const char* name, const QRect& place, const QString& text,
              const QFont& font, Qt::Alignment alignment, bool severalLines) {
    auto* l = new QLabel(Dialogs::displayText(text), parent);
    Placement::place(l, name, parent, place);
    l->setFont(font);
    l->setWordWrap(severalLines);
    l->setAlignment(alignment | Qt::AlignTop);
    // Keeps QLabel from guessing at rich text, so angle brackets in a text show as typed.
    l->setTextFormat(Qt::PlainText);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QRect& place, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    Placement::place(b, name, parent, place);
    b->setFont(systemFont(12));
    // Leaves the choice of the default button to the caller's setDefault().
    b->setAutoDefault(false);
    return b;
}

} // namespace HelpControls
