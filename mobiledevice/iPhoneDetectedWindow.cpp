#include "mobiledevice/iPhoneDetectedWindow.h"

#include "app/Pictures.h"
#include "device/Module1.h"
#include "framework/Placement.h"
#include "framework/Sheet.h"
#include "framework/WindowAccessor.h"
#include "mobiledevice/NoticeText.h"

#include <QCheckBox>
#include <QPushButton>

iPhoneDetectedWindow::iPhoneDetectedWindow() : QWidget(nullptr, Qt::Dialog) {
    setObjectName(QStringLiteral("iPhoneDetectedWindow"));
    setWindowTitle(QStringLiteral("iPhone Detected"));
    // A sheet: no close, minimise or zoom button; only Close ends it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The controls sit at fixed coordinates with no layout, so the size has to hold them: the
    // Close button ends at 329 + 80 = 409 of 429 across and 531 + 20 = 551 of 564 down. Longer
    // text or a moved control needs these numbers changed too.
    setFixedSize(429, 564);

    StaticText2 = NoticeText::make(this, "StaticText2", QRect(20, 24, 181, 20),
                                   QStringLiteral("iPhone Detected"), 14, true, false);
    StaticText1 = NoticeText::make(this, "StaticText1", QRect(20, 56, 389, 203), instructionsText(),
                                   11, false, true);
    ImageWell1 = new QLabel(this);
    Placement::place(ImageWell1, "ImageWell1", this, 53, 246, 322, 270);
    ImageWell1->setAlignment(Qt::AlignCenter);
    // Without the picture the label stays empty and the rest of the notice still works.
    if (const QPixmap* p = DisableiPhoneSyncMac()) ImageWell1->setPixmap(*p);

    CheckBox1 = new QCheckBox(QStringLiteral("Don't show again"), this);
    Placement::place(CheckBox1, "CheckBox1", this, 13, 531, 150, 20);
    PushButton1 = new QPushButton(QStringLiteral("Close"), this);
    Placement::place(PushButton1, "PushButton1", this, 329, 531, 80, 20);
    // As the default button, Close also answers to the Return key.
    PushButton1->setDefault(true);
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
}

QString iPhoneDetectedWindow::instructionsText() {
    return NoticeText::withSteps(
        {
            QStringLiteral(
                "Korvessa has detected an iPhone. If this iPhone is set to automatically "
                "update with this computer then Korvessa will not not be able to "
                "prevent this update if iTunes opens."),
            QStringLiteral("To stop this update from occuring perform the following simple steps."),
        },
        {
            QStringLiteral("1) Disconnect the iPhone from the computer."),
            QStringLiteral("2) Open iTunes."),
            QStringLiteral("3) Select the \"iTunes\" menu in the upper left of the screen."),
            QStringLiteral("4) Select the \"Preferences\" option from the drop down menu."),
            QStringLiteral("5) Select the \"iPhone\" Tab at the top of the window that opens."),
            QStringLiteral(
                "6) Check \"Disable automatic syncing for all iPhones\" as shown below."),
            QStringLiteral("7) Press \"OK\" to apply the setting."),
            QStringLiteral("8) Reconnect your iPhone and press \"Close\" below."),
        });
}

iPhoneDetectedWindow& iPhoneDetectedWindow::instance() {
    return Single<iPhoneDetectedWindow>::get();
}

bool iPhoneDetectedWindow::exists() {
    return Single<iPhoneDetectedWindow>::exists();
}

void iPhoneDetectedWindow::ShowWithin(QWidget* parent) {
    Sheet::showWithin(this, parent);
}

// The check box is read only here, so ticking it has no effect until Close is clicked. The flag is
// only ever set to true: leaving the box clear does not undo an earlier choice.
void iPhoneDetectedWindow::PushButton1_Action() {
    if (CheckBox1->isChecked()) SongModule::DontShowiPhoneWarning = true;
    close();
}
