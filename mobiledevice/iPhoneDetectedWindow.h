#pragma once
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

// The "iPhone Detected" sheet: shown within the main window when an iPhone is found on the
// helper path, it tells how to keep iTunes from synchronising the phone; "Don't show again"
// switches it off for good (SongModule::DontShowiPhoneWarning). One instance.
class iPhoneDetectedWindow : public QWidget {
    Q_OBJECT
public:
    iPhoneDetectedWindow();

    static iPhoneDetectedWindow& instance();
    static bool exists();

    // Shows the sheet over `parent` and returns at once.
    void ShowWithin(QWidget* parent);

    static QString instructionsText();

    QLabel* StaticText2 = nullptr;      // the title
    QLabel* StaticText1 = nullptr;      // the instructions
    QLabel* ImageWell1 = nullptr;       // the iTunes setting the instructions name
    QCheckBox* CheckBox1 = nullptr;     // "Don't show again"
    QPushButton* PushButton1 = nullptr; // Close

    void PushButton1_Action();
};
