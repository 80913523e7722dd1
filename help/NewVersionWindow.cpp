/*
 * Offers the download of a new version and decides what follows from the answer. The texts come
 * from Module1's webVersion and webFeatures, which are read once, while the window is being built;
 * VersionThread therefore stores them before it asks for the instance. No goes through close() and
 * closeEvent() to the start of the device poll, while Yes opens the address, hides the window and
 * quits.
 */
#include "help/NewVersionWindow.h"

#include "app/App.h"
#include "device/Module1.h"
#include "framework/Dialogs.h"
#include "framework/Placement.h"
#include "framework/WindowAccessor.h"
#include "help/HelpControls.h"
#include "help/VersionText.h"
#include "help/VersionThread.h"
#include "platform/Launcher.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

using namespace HelpControls;

NewVersionWindow::NewVersionWindow()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("NewVersionWindow"));
    setWindowTitle(QStringLiteral("Download new version?"));
    setFixedSize(kWidth, kClosedHeight);

    StaticText1 = label(this, "StaticText1", QRect(20, 14, 341, 22),
                        QStringLiteral("Download a new version?"), systemFont(14, true),
                        Qt::AlignHCenter, false);
    PushButton1 = button(this, "PushButton1", QRect(211, 89, 69, 20), QStringLiteral("No"));
    YesButton = button(this, "YesButton", QRect(292, 89, 69, 20), QStringLiteral("Yes"));
    YesButton->setDefault(true);
    StaticText2 = label(this, "StaticText2", QRect(20, 43, 341, 39), QString(),
                        systemFont(12, false, true), Qt::AlignHCenter, true);
    DisclosureTriangle1 = new QToolButton(this);
    Placement::place(DisclosureTriangle1, "DisclosureTriangle1", this, 20, 94, 12, 12);
    DisclosureTriangle1->setCheckable(true);
    DisclosureTriangle1->setArrowType(Qt::RightArrow);
    DisclosureTriangle1->setAutoRaise(true);
    DisclosureTriangle1->setFocusPolicy(Qt::NoFocus);
    StaticText3 = label(this, "StaticText3", QRect(44, 90, 100, 20),
                        QStringLiteral("New Features:"), systemFont(12), Qt::AlignLeft, false);
    StaticText4 = label(this, "StaticText4", QRect(20, 122, 341, 158), QString(), systemFont(12),
                        Qt::AlignLeft, true);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centred for the closed height. Opening the triangle later changes the size and not the
        // position, so the window grows downwards from here.
        move(area.center() - QPoint(kWidth / 2, kClosedHeight / 2));
    }

    connect(DisclosureTriangle1, &QToolButton::toggled, this,
            [this] { DisclosureTriangle1_Action(); });
    connect(YesButton, &QPushButton::clicked, this, [this] { YesButton_Action(); });
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    // Runs last, as it fills StaticText2 and StaticText4, which are created empty above.
    Event_Open();
}

NewVersionWindow& NewVersionWindow::instance() {
    return Single<NewVersionWindow>::get();
}

NewVersionWindow* NewVersionWindow::existing() {
    return Single<NewVersionWindow>::peek();
}

void NewVersionWindow::Event_Open() {
    StaticText2->setText(QStringLiteral("There is a new version (") + Module1::webVersion +
                         QStringLiteral(") of Korvessa available. Would you like to download "
                                        "this new version?"));
    // Each "::" of the features line becomes a carriage return first, so "A::B" reaches
    // displayText() as two lines.
    StaticText4->setText(Dialogs::displayText(VersionText::featuresText(Module1::webFeatures)));
}

void NewVersionWindow::DisclosureTriangle1_Action() {
    const bool open = DisclosureTriangle1->isChecked();
    DisclosureTriangle1->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    // The size is fixed, so a plain resize() would be held to the old limits; setFixedSize() moves
    // the limits too, from 122 to 225 pixels high and back.
    setFixedSize(kWidth, open ? kOpenHeight : kClosedHeight);
}

void NewVersionWindow::YesButton_Action() {
    // VersionThread stores this address after VersionText::parse() has found it to be an http or
    // https address on the maker's host and port.
    Platform::Launcher::instance().openUrl(Module1::webAddress);
    // Hidden, not closed: the poll is not started for a program that is quitting.
    hide();
    App::Quit();
    // Makes the request with code 0 when Quit() has returned without one being registered; a
    // request already there is left alone.
    if (!App::quitRequested()) App::requestQuit(0);
}

void NewVersionWindow::PushButton1_Action() {
    // Must be close() and not hide(): the poll is started from the close event, which hide() does
    // not send.
    close();
}

void NewVersionWindow::Event_Close() {
    startDevicePoll();
}

// Puts the poll's start on the close event itself, so it does not depend on the No button being
// the way the window was closed.
void NewVersionWindow::closeEvent(QCloseEvent* e) {
    Event_Close();
    e->accept();
}
