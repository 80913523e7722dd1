#include "mobiledevice/iPhonePairingWindow.h"

#include "app/Pictures.h"
#include "device/SharedHelpers.h"
#include "framework/Controls.h"
#include "framework/Placement.h"
#include "framework/Thread.h"
#include "framework/WindowAccessor.h"
#include "mobiledevice/NoticeText.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

iPhonePairingWindow::iPhonePairingWindow() : QDialog(nullptr) {
    setObjectName(QStringLiteral("iPhonePairingWindow"));
    setWindowTitle(QStringLiteral("iPhone/iPod touch Pairing Failed"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    // Fixed to fit the coordinates below: the OK button ends at 434 + 80 = 514 and 202 + 20 = 222,
    // which leaves 20 pixels to the right and bottom edges.
    setFixedSize(534, 242);

    Canvas1 = new Canvas(this);
    Placement::place(Canvas1, "Canvas1", this, 12, 27, 128, 128);
    Canvas1->Paint = [this](QPainter& g) { Canvas1_Paint(g); };
    StaticText1 = NoticeText::make(this, "StaticText1", QRect(161, 14, 347, 188), explanationText(),
                                   11, false, true);
    PushButton1 = new QPushButton(QStringLiteral("OK"), this);
    Placement::place(PushButton1, "PushButton1", this, 434, 202, 80, 20);
    PushButton1->setDefault(true);
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    // Called from the constructor, so the window setup runs once for the instance and not at each
    // showing.
    Event_Open();
}

QString iPhonePairingWindow::explanationText() {
    return NoticeText::withSteps(
        {
            QStringLiteral("Korvessa has detected an iPhone or iPod touch but has encountered a "
                           "pairing issue. This pairing issue is usually because iTunes in this "
                           "User Account has not encountered THIS iPhone or iPod touch before."),
            QStringLiteral("iTunes must recognize your iPhone or iPod touch first for Korvessa to "
                           "pair with it. To correct this issue perform the following simple "
                           "steps."),
        },
        {
            QStringLiteral("1) Open iTunes."),
            QStringLiteral("2) Allow iTunes to properly recognize your iPhone or iPod touch."),
            QStringLiteral("3) Disconnect your iPhone or iPod touch."),
            QStringLiteral("4) Reconnect your iPhone or iPod touch."),
            QStringLiteral("5) Press the \"OK\" button below."),
        });
}

iPhonePairingWindow& iPhonePairingWindow::instance() {
    return Single<iPhonePairingWindow>::get();
}

bool iPhonePairingWindow::exists() {
    return Single<iPhonePairingWindow>::exists();
}

void iPhonePairingWindow::showModal() {
    // A modal loop never runs on a cooperative thread: the main context shows it.
    Scheduler::instance().callOnMain([] {
        // Fetched inside the callback, so that a first call also creates the widget on the main
        // context.
        iPhonePairingWindow& w = instance();
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // The available area leaves out menu bars and docks, and its origin need not be 0.
            // With an area of 1440 x 875 at (0, 25), x is 0 + (1440 - 534) / 2 = 453 and y is 25 +
            // (875 - 242) / 2 = 341.
            const QRect s = screen->availableGeometry();
            w.move(s.x() + (s.width() - w.width()) / 2, s.y() + (s.height() - w.height()) / 2);
        }
        w.exec();
    });
}

void iPhonePairingWindow::Event_Open() {
    Module1::SetupWindowProps(this);
}

void iPhonePairingWindow::PushButton1_Action() {
    // Closing ends the exec() loop in showModal(), which lets its caller go on.
    close();
}

void iPhonePairingWindow::Canvas1_Paint(QPainter& g) {
    // With no icon loaded, the canvas is left unpainted.
    if (const QPixmap* icon = iconback())
        g.drawPixmap(0, 0, Pictures::masked(*icon, iconbackMask()));
}
