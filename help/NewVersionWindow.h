#pragma once
#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

// "Download new version?": tells of the version the maker's site offers, with its new
// features under a disclosure triangle. Yes opens the download page and quits; No closes
// the window. Closing it starts the device poll. One instance, reached through instance().
class NewVersionWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 381;
    static constexpr int kClosedHeight = 122; // the features just below the visible area
    static constexpr int kOpenHeight = 225;   // their first 103 pixels shown

    NewVersionWindow();
    static NewVersionWindow& instance();
    static NewVersionWindow* existing();

    QLabel* StaticText1 = nullptr;      // "Download a new version?"
    QPushButton* PushButton1 = nullptr; // "No"
    QPushButton* YesButton = nullptr;
    QLabel* StaticText2 = nullptr;              // the question, with the version
    QToolButton* DisclosureTriangle1 = nullptr; // checked = open
    QLabel* StaticText3 = nullptr;              // "New Features:"
    QLabel* StaticText4 = nullptr;              // the features

    void Event_Open();
    void DisclosureTriangle1_Action();
    void YesButton_Action();
    void PushButton1_Action();
    void Event_Close();

protected:
    void closeEvent(QCloseEvent* e) override;
};
