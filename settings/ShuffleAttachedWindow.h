#pragma once
#include <QWidget>

class QLabel;

// The notice shown when an iPod shuffle is attached: it cannot be kept from an automatic
// update when iTunes opens, so it tells the user how to copy its songs to a folder and add
// them to iTunes. One instance; showing it again while it is open brings it to the front.
class ShuffleAttachedWindow : public QWidget {
    Q_OBJECT
public:
    ShuffleAttachedWindow();

    static ShuffleAttachedWindow& instance();
    static bool exists();

    // Shows the notice without waiting for it.
    static void Open();

    QLabel* StaticText2 = nullptr; // the heading
    QLabel* StaticText1 = nullptr; // the instructions

    // The text of StaticText1, lines separated by carriage returns.
    static QString instructionsText();

    void Layout();
    void CreateControls();
    void _CreateControls0();
};
