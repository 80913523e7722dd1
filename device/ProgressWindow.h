#pragma once
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// The one progress sheet of the program. Long jobs show it, write their status line and bars
// straight into its controls and close it when they end; a job that reaches for it after
// another job closed it gets a fresh sheet. Always reach it through instance(), never keep
// a pointer to it or its controls across a yield: the sheet may be closed meanwhile.
//
// ProgressBar1's maximum 0 (range 0..0) shows a busy bar instead of a fraction.
class ProgressWindow : public QWidget {
    Q_OBJECT
public:
    ProgressWindow();

    // The single instance, created (visible, in its initial state) when there is none.
    static ProgressWindow& instance();
    // Whether an instance exists; never creates one.
    static bool exists();

    // Shows the sheet over `parent`, which it then keeps from taking input (as a sheet does).
    void ShowWithin(QWidget* parent);
    // Repaints at once: for jobs that write to the sheet from the main context and go on
    // without returning to the event loop.
    void Refresh();

    QLabel* CopyStatic = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* CancelButton = nullptr;
    QProgressBar* ProgressBar2 = nullptr;

    void CancelButton_Action();
};
