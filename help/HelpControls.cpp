/*
 * Builds the help windows' fonts, labels and buttons on the makers of framework/Controls.h.
 */
#include "help/HelpControls.h"

#include "framework/Controls.h"

#include <QApplication>
#include <QLabel>

namespace HelpControls {

QFont systemFont(int size, bool bold, bool italic) {
    return pixelSized(QApplication::font(), size, bold, italic);
}

QLabel* label(QWidget* parent, const char* name, const QRect& place, const QString& text,
              const QFont& font, Qt::Alignment alignment, bool severalLines) {
    QLabel* l = makeStaticText(parent, name, place, text, font, alignment, severalLines);
    // QLabel by default renders text that looks like HTML as rich text; the features line of a
    // downloaded version text must appear as written.
    l->setTextFormat(Qt::PlainText);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QRect& place, const QString& caption) {
    return makePushButton(parent, name, place, caption);
}

} // namespace HelpControls
