#pragma once
#include <QRect>
#include <QString>

class Canvas;
class QLabel;
class QPainter;
class QPushButton;
class QWidget;

// The pieces the iTunes sheets are made of. Their layouts are in pixels with text sizes in
// the Mac's points (72 per inch): the sizes are set as pixel sizes, or at 96 dpi the texts
// come out a third larger than their boxes.
namespace ITunesSheets {

struct TextStyle {
    int size = 12;
    bool bold = false;
    bool underline = false;
    bool centred = false;
    bool multiline = false;
};

QLabel* makeText(QWidget* parent, const char* name, const QRect& g, const QString& text,
                 const TextStyle& style);
// A 12-point push button held to the parent's right and bottom edges.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& g);
// The 128 x 128 canvas with the background art.
Canvas* makeArt(QWidget* parent, int left, int top);
// The background art with its mask, at 0, 0 in its own size.
void paintArt(QPainter& g);
} // namespace ITunesSheets
