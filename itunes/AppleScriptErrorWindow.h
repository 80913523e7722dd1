#pragma once
#include <QWidget>

class Canvas;
class QLabel;
class QPainter;
class QPushButton;

// The sheet that tells the user iTunes did not answer in time and how to set it right. One
// instance, reached through instance(); OK closes it.
class AppleScriptErrorWindow : public QWidget {
    Q_OBJECT
public:
    AppleScriptErrorWindow();

    static AppleScriptErrorWindow& instance();
    static bool exists();

    static constexpr int kWidth = 597;
    static constexpr int kHeight = 211;

    Canvas* Canvas1 = nullptr;
    QPushButton* OKButton = nullptr;   // the default button
    QLabel* StaticText1 = nullptr;     // the heading
    QLabel* StaticText2 = nullptr;     // what happened and what to do

    void Canvas1_Paint(QPainter& g);
    void OKButton_Action();

    static QString explanationText();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
