/*
 * Builds the about box at a fixed size from one canvas and three labels, centres it on the primary
 * screen, and fills in the version and date as the last step of the constructor. The art is drawn
 * through the canvas's Paint callback, which leads back to Canvas2_Paint. Single owns the one
 * instance: a mouse press closes the box, closing deletes it, and the next instance() builds a new
 * one with its texts set again.
 */
#include "help/AboutBox.h"

#include "app/App.h"
#include "app/Pictures.h"
#include "framework/Controls.h"
#include "framework/Placement.h"
#include "framework/WindowAccessor.h"
#include "framework/WindowShow.h"
#include "help/HelpControls.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

using namespace HelpControls;

AboutBox::AboutBox()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Korvessa\u2122"));
    setFixedSize(309, 475);

    Canvas2 = new Canvas(this);
    Placement::place(Canvas2, "Canvas2", this, 90, 12, 128, 128);
    Canvas2->Paint = [this](QPainter& g) { Canvas2_Paint(g); };
    // A press on the art is a press in the window.
    Canvas2->setAttribute(Qt::WA_TransparentForMouseEvents);

    QFont name(QStringLiteral("Palatino"));
    name.setPixelSize(36);
    name.setBold(true);
    StaticText1 = label(this, "StaticText1", QRect(15, 139, 270, 43),
                        QStringLiteral("Korvessa\u2122"), name, Qt::AlignHCenter, false);
    VersionNumber = label(this, "VersionNumber", QRect(37, 187, 219, 16), QString(), systemFont(12),
                          Qt::AlignHCenter, false);
    BuildDateStatic = label(this, "BuildDateStatic", QRect(37, 204, 219, 16), QString(),
                            systemFont(12), Qt::AlignHCenter, false);

    // primaryScreen() is null when no screen is connected; the box then keeps its default
    // position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    // Runs last because it writes into labels that must exist by then.
    Event_Open();
}

AboutBox& AboutBox::instance() {
    return Single<AboutBox>::get();
}

AboutBox* AboutBox::existing() {
    return Single<AboutBox>::peek();
}

void AboutBox::ShowModal() {
    WindowShow::modally(this);
}

void AboutBox::Event_Open() {
    VersionNumber->setText(App::LongVersion());
    BuildDateStatic->setText(App::BuildDate().abbreviatedDate());
}

void AboutBox::Canvas2_Paint(QPainter& g) {
    const QPixmap* icon = iconback();
    // Without a picture the canvas stays empty and the rest of the box still shows.
    if (!icon) return;
    // The mask is applied afresh on every paint.
    const QPixmap art = Pictures::masked(*icon, iconbackMask());
    g.drawPixmap(0, 0, art);
}

bool AboutBox::Event_MouseDown(int, int) {
    close();
    return false;
}

void AboutBox::mousePressEvent(QMouseEvent* e) {
    Event_MouseDown(int(e->position().x()), int(e->position().y()));
}
