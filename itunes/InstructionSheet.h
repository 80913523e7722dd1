#pragma once
#include <QRect>
#include <QWidget>

class Canvas;
class QCheckBox;
class QLabel;
class QPainter;
class QProgressBar;
class QPushButton;

// The sheets that ask the user to switch on two iTunes preferences before songs are added to
// iTunes (AddtoiTunesWindow) or playlists cloned (CloneWindow): the same texts, check box and
// buttons, each sheet with its own places. OK starts the job, which closes the sheet.
class InstructionSheet : public QWidget {
    Q_OBJECT
public:
    struct Layout {
        const char* objectName;
        QSize size;
        QRect canvas, ok, cancel, progressText, progressBar, heading, requirement, steps,
            checkbox;
        bool barFirst; // the progress bar is made before the progress text
    };
    explicit InstructionSheet(const Layout& layout);

    Canvas* Canvas1 = nullptr;
    QPushButton* OKButton = nullptr; // the default button
    QPushButton* CancelButton = nullptr;
    QLabel* ProgressText = nullptr;      // hidden, below the bottom edge
    QProgressBar* ProgressBar1 = nullptr; // hidden, below the bottom edge
    QLabel* StaticText1 = nullptr;       // "IMPORTANT"
    QLabel* StaticText2 = nullptr;       // which preferences
    QLabel* StaticText3 = nullptr;       // the steps to get there
    QCheckBox* DontShowCheckbox = nullptr;

    void Canvas1_Paint(QPainter& g);
    virtual void OKButton_Action() = 0;
    virtual void CancelButton_Action() = 0;

    static QString requirementText();
    static QString stepsText(); // six lines joined by carriage returns

    // Shows the sheet attached to `parent`.
    void ShowWithin(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
