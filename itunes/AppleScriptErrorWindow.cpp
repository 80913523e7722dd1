#include "itunes/AppleScriptErrorWindow.h"

#include "framework/Controls.h"
#include "framework/Placement.h"
#include "framework/WindowAccessor.h"
#include "itunes/SheetParts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace ITunesSheets;

QString AppleScriptErrorWindow::explanationText() {
    return QStringLiteral(
        "Korvessa has timed out while communicating with iTunes. The reason for this timeout is "
        "usually because iTunes is displaying a dialog, message or preference window. To "
        "correct this issue, answer all messages displayed in iTunes and attempt your transfer "
        "again.");
}

AppleScriptErrorWindow::AppleScriptErrorWindow() : QWidget(nullptr, Qt::Dialog) {
    setObjectName(QStringLiteral("AppleScriptErrorWindow"));
    setWindowTitle(QStringLiteral("Untitled"));
    resize(kWidth, kHeight);

    // Created in tab order.
    Canvas1 = makeArt(this, 29, 42);
    // The canvas is drawn by a callback that holds a bare this, so the canvas must not outlive the
    // window.
    Canvas1->Paint = [this](QPainter& g) { Canvas1_Paint(g); };
    OKButton = makeButton(this, "OKButton", QStringLiteral("OK"), QRect(508, 171, 69, 20));
    OKButton->setDefault(true);
    // The button ends 20 pixels from the right edge (597 - 508 - 69) and 20 from the bottom (211 -
    // 171 - 20); the locks are there to keep those margins when the sheet is resized.
    Placement::holdToEdges(OKButton, Placement::LockRight | Placement::LockBottom);
    StaticText1 = makeText(this, "StaticText1", QRect(174, 12, 402, 50),
                           QStringLiteral("iTunes Integration Error"),
                           {.size = 24, .bold = true, .underline = true, .centred = true});
    StaticText2 = makeText(this, "StaticText2", QRect(174, 66, 402, 92), explanationText(),
                           {.size = 14, .centred = true, .multiline = true});

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Action(); });
}

AppleScriptErrorWindow& AppleScriptErrorWindow::instance() {
    return Single<AppleScriptErrorWindow>::get();
}

bool AppleScriptErrorWindow::exists() {
    return Single<AppleScriptErrorWindow>::exists();
}

void AppleScriptErrorWindow::Canvas1_Paint(QPainter& g) {
    paintArt(g);
}

void AppleScriptErrorWindow::OKButton_Action() {
    close();
}

// A plain QWidget, unlike a QDialog, does not turn Return into a click of the default button, so
// that is done here for both key codes.
void AppleScriptErrorWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        OKButton->click(); // the default button
        return;
    }
    QWidget::keyPressEvent(e);
}
