#pragma once
#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// The controls of the help windows, placed in window coordinates as their layouts give them.
namespace HelpControls {

// The system font at a size of the layout, in pixels (framework/Controls.h, pixelSized).
QFont systemFont(int size, bool bold = false, bool italic = false);

// A static text shown as plain text; carriage returns show as line breaks.
QLabel* label(QWidget* parent, const char* name, const QRect& place, const QString& text,
              const QFont& font, Qt::Alignment alignment, bool severalLines);

QPushButton* button(QWidget* parent, const char* name, const QRect& place, const QString& caption);

} // namespace HelpControls
