#pragma once
#include <QWidget>

class Canvas;
class QLabel;
class QPainter;

// "About Korvessa™": the icon art, the name, the long version and the build date. It has no
// button and no close box: a mouse press anywhere in it closes it. One instance, reached
// through instance(); shown modally.
class AboutBox : public QWidget {
    Q_OBJECT
public:
    AboutBox();
    static AboutBox& instance();
    static AboutBox* existing();

    // Modally: returns when the box has been closed.
    void ShowModal();

    Canvas* Canvas2 = nullptr;     // the icon art
    QLabel* StaticText1 = nullptr; // "Korvessa™"
    QLabel* VersionNumber = nullptr;
    QLabel* BuildDateStatic = nullptr;

    void Event_Open();
    void Canvas2_Paint(QPainter& g);
    bool Event_MouseDown(int x, int y);

protected:
    void mousePressEvent(QMouseEvent* e) override;
};
