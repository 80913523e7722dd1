/*
 * Builds the sheet that long jobs report to and keeps one instance of it through Single. The
 * constructor places the controls at fixed positions and shows the window. Jobs then write
 * straight into the label and bars, so there are no setter methods here. Traffic back to a job is
 * a single flag, Module1::CancelList.
 */
#include "device/ProgressWindow.h"

#include "device/Module1.h"
#include "framework/Controls.h"
#include "framework/Placement.h"
#include "framework/Sheet.h"
#include "framework/WindowAccessor.h"

#include <QFont>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {
QProgressBar* makeBar(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* bar = new QProgressBar(parent);
    Placement::place(bar, name, parent, x, y, w, h);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}
} // namespace

ProgressWindow::ProgressWindow() : QWidget(nullptr, Qt::Dialog) {
    setObjectName(QStringLiteral("ProgressWindow"));
    setWindowTitle(QStringLiteral("Progress Status"));
    resize(507, 109);

    CopyStatic = new QLabel(QStringLiteral("Idle"), this);
    Placement::place(CopyStatic, "CopyStatic", this, 20, 19, 458, 20);
    CopyStatic->setFont(pixelSized(font(), 12));
    CopyStatic->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    CopyStatic->setWordWrap(false);
    CopyStatic->setStyleSheet(QStringLiteral("color: black"));

    ProgressBar1 = makeBar(this, "ProgressBar1", 20, 46, 458, 18);

    CancelButton =
        makePushButton(this, "CancelButton", QRect(409, 76, 69, 20), QStringLiteral("Cancel"));
    // The lambda has this as its context object, so Qt drops the connection when the sheet is
    // destroyed.
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Action(); });

    ProgressBar2 = makeBar(this, "ProgressBar2", 160, 76, 185, 20);
    ProgressBar2->hide();

    show();
}

ProgressWindow& ProgressWindow::instance() {
    return Single<ProgressWindow>::get();
}

bool ProgressWindow::exists() {
    return Single<ProgressWindow>::exists();
}

void ProgressWindow::ShowWithin(QWidget* parent) {
    Sheet::showWithin(this, parent);
}

void ProgressWindow::Refresh() {
    repaint();
}

// Stops nothing by itself: the sheet stays open until the running job reads the flag.
// RecoverThread, for one, tests it between files and lowers it again in endSteps().
void ProgressWindow::CancelButton_Action() {
    Module1::CancelList = true;
}
