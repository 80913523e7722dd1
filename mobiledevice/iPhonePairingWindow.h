#pragma once
#include <QDialog>

class Canvas;
class QLabel;
class QPainter;
class QPushButton;

// "iPhone/iPod touch Pairing Failed": explains what to do when a device is attached that
// this user account has not paired with. Both phone paths show it modally. One instance.
class iPhonePairingWindow : public QDialog {
    Q_OBJECT
public:
    iPhonePairingWindow();

    static iPhonePairingWindow& instance();
    static bool exists();
    // Shows the dialog modally (on the main context) and returns once it is closed.
    static void showModal();

    static QString explanationText();

    Canvas* Canvas1 = nullptr;          // the program's icon
    QLabel* StaticText1 = nullptr;      // the explanation
    QPushButton* PushButton1 = nullptr; // OK

    void Event_Open();
    void PushButton1_Action();
    void Canvas1_Paint(QPainter& g);
};
