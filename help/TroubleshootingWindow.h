#pragma once
#include "framework/FolderItem.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;
class RtfEditField;

// "Troubleshooting": the instructions, with the read-me rendered into a styled field, a
// line on where to find them again, and buttons to open the read-me in its own application
// or close the window. Shown modally at the first start and as a sheet of the main window
// from the Help menu. The read-me is looked up and rendered once, when the window is made;
// one instance, reached through instance().
class TroubleshootingWindow : public QWidget {
    Q_OBJECT
public:
    // A read-me larger than this is not one of ours and is not shown.
    static constexpr qint64 kReadMeMaxBytes = 4 * 1024 * 1024;

    TroubleshootingWindow();
    static TroubleshootingWindow& instance();
    static TroubleshootingWindow* existing();

    // Modally, returning when closed; as a sheet of the main window, returning at once.
    void ShowModal();
    void ShowWithin(QWidget* parent);

    QGroupBox* GroupBox1 = nullptr;
    QLabel* StaticText1 = nullptr; // "IMPORTANT"
    QLabel* StaticText2 = nullptr; // the manual-mode warning
    RtfEditField* outfield = nullptr;
    QLabel* StaticText3 = nullptr; // where to find this again
    QPushButton* OpenReadmeButton = nullptr;
    QPushButton* OkButton = nullptr;

    void Event_Open();
    void parseRTF(const FolderItem& f);
    void OkButton_Action();
    void OpenReadmeButton_Action();

    // The read-me item looked up last; it may name a file that does not exist, and is nil
    // when no item could be made.
    FolderItem readMeF;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
