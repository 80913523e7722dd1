/*
 * Builds a sheet from a Layout's rectangles and routes its input to the two actions a derived
 * class supplies. The constructor makes the controls, hides the progress pair and connects the
 * buttons; afterwards a click on OK, or Return reaching the sheet, ends in OKButton_Action, and a
 * click on Cancel in CancelButton_Action. The sheet starts no job itself.
 */
#include "itunes/InstructionSheet.h"

#include "framework/Controls.h"
#include "framework/Placement.h"
#include "framework/Sheet.h"
#include "itunes/SheetParts.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>

using namespace ITunesSheets;

QString InstructionSheet::requirementText() {
    return QStringLiteral(
        "For this to work the 'Copy Files to iTunes Music folder when adding to library' and "
        "'Keep iTunes Music Folder Organized' options MUST be checked in the Advanced tab of the "
        "iTunes preferences.");
}

QString InstructionSheet::stepsText() {
    return QStringList{
        QStringLiteral("1) Open iTunes."),
        QStringLiteral("2) Select Preferences from under the iTunes Menu."),
        QStringLiteral("3) Select the Advanced Tab in the preferences window."),
        QStringLiteral("4) Check  'Copy Files to iTunes Music folder when adding to library'."),
        QStringLiteral("5) Check 'Keep iTunes Music Folder Organized'."),
        QStringLiteral("6) Press OK below."),
    }
        .join(QChar(13));
}

// No parent is passed, so the sheet begins as a window of its own until ShowWithin attaches it.
// `l` is read only while the constructor runs.
InstructionSheet::InstructionSheet(const Layout& l) : QWidget(nullptr, Qt::Dialog) {
    setObjectName(QString::fromLatin1(l.objectName));
    setWindowTitle(QStringLiteral("Untitled"));
    resize(l.size);
    setMinimumSize(64, 64);

    // Created in tab order.
    Canvas1 = makeArt(this, l.canvas.left(), l.canvas.top());
    Canvas1->Paint = [this](QPainter& g) { Canvas1_Paint(g); };
    OKButton = makeButton(this, "OKButton", QStringLiteral("OK"), l.ok);
    OKButton->setDefault(true);
    CancelButton = makeButton(this, "CancelButton", QStringLiteral("Cancel"), l.cancel);
    Placement::holdToEdges(OKButton, Placement::LockRight | Placement::LockBottom);
    Placement::holdToEdges(CancelButton, Placement::LockRight | Placement::LockBottom);
    auto makeProgressText = [&] {
        ProgressText = makeText(this, "ProgressText", l.progressText,
                                QStringLiteral("Copying Songs..."), {.size = 12});
        ProgressText->hide();
    };
    auto makeProgressBar = [&] {
        ProgressBar1 = new QProgressBar(this);
        Placement::place(ProgressBar1, "ProgressBar1", this, l.progressBar);
        ProgressBar1->setRange(0, 100);
        ProgressBar1->setValue(0);
        ProgressBar1->setTextVisible(false);
        // Without an explicit hide() a child appears together with its parent; with it, the bar
        // stays hidden until code shows it. AddtoiTunesWindow's Cancel relies on this start.
        ProgressBar1->hide();
    };
    // Siblings made later stack above earlier ones and follow them in the focus chain, so this
    // order is part of each layout.
    if (l.barFirst) {
        makeProgressBar();
        makeProgressText();
    } else {
        makeProgressText();
        makeProgressBar();
    }
    StaticText1 = makeText(this, "StaticText1", l.heading, QStringLiteral("IMPORTANT"),
                           {.size = 24, .bold = true, .underline = true, .centred = true});
    StaticText2 = makeText(this, "StaticText2", l.requirement, requirementText(),
                           {.size = 14, .centred = true, .multiline = true});
    StaticText3 = makeText(this, "StaticText3", l.steps, stepsText(),
                           {.size = 10, .multiline = true});
    DontShowCheckbox = new QCheckBox(QStringLiteral("Don't show this dialog next time"), this);
    Placement::place(DontShowCheckbox, "DontShowCheckbox", this, l.checkbox);
    DontShowCheckbox->setChecked(false);

    // The lambdas call the virtual actions at click time, when the derived object is complete; a
    // call made directly in this constructor would reach a pure virtual.
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Action(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Action(); });
}

void InstructionSheet::Canvas1_Paint(QPainter& g) {
    paintArt(g);
}

void InstructionSheet::ShowWithin(QWidget* parent) {
    Sheet::showWithin(this, parent);
}

void InstructionSheet::keyPressEvent(QKeyEvent* e) {
    // Qt acts on setDefault only inside a QDialog, and this is a plain QWidget, so Return and
    // Enter are handled here. click() does nothing while the button is disabled.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        OKButton->click(); // the default button
        return;
    }
    QWidget::keyPressEvent(e);
}
