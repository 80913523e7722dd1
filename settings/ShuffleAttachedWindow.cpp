#include "settings/ShuffleAttachedWindow.h"

#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Placement.h"
#include "framework/WindowAccessor.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

ShuffleAttachedWindow::ShuffleAttachedWindow()
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint) {
    Layout();
    CreateControls();
}

ShuffleAttachedWindow& ShuffleAttachedWindow::instance() {
    return Single<ShuffleAttachedWindow>::get();
}

bool ShuffleAttachedWindow::exists() {
    return Single<ShuffleAttachedWindow>::exists();
}

void ShuffleAttachedWindow::Open() {
    ShuffleAttachedWindow& w = instance();
    // show() returns at once, so the caller is not held up. It changes nothing on a window that is
    // already visible, which is why raise() follows.
    w.show();
    w.raise();
}

// Needs no window. The two paragraphs are each followed by an empty line and the six steps are
// joined by single returns: 2 + 2 + 5 returns make ten lines, with none after the last step.
QString ShuffleAttachedWindow::instructionsText() {
    return QStringLiteral("You have attached an iPod Shuffle. If this shuffle is linked to the "
                          "iTunes on this user account Korvessa will not be able to prevent an "
                          "automatic update if iTunes opens.") +
           QStringLiteral("\r\r") +
           QStringLiteral("To retrieve the songs from this iPod Shuffle follow these simple "
                          "instructions:") +
           QStringLiteral("\r\r") +
           QStringList{QStringLiteral("1) Press the Backup Button in the toolbar."),
                       QStringLiteral("2) Select a folder to copy your music to."),
                       QStringLiteral("3) When the copy is done eject your shuffle and quit "
                                      "Korvessa"),
                       QStringLiteral("4) Open iTunes."),
                       QStringLiteral("5) Select the \"Add to Library\" option from under the "
                                      "file menu in iTunes."),
                       QStringLiteral("6) Select the folder you copied your music to.")}
               .join(QLatin1Char('\r'));
}

void ShuffleAttachedWindow::Layout() {
    setObjectName(QStringLiteral("ShuffleAttachedWindow"));
    setWindowTitle(QStringLiteral("iPod Shuffle Attached"));
    setFixedSize(453, 227);
    // Without a screen the pointer is null and the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Relies on setFixedSize having run, since width() and height() are used here. A free area
        // of 1920 by 1040 at 0,0 gives x = 1467 / 2 = 733 and y = 813 / 2 = 406.
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

void ShuffleAttachedWindow::CreateControls() {
    _CreateControls0();
}

void ShuffleAttachedWindow::_CreateControls0() {
    StaticText2 = new QLabel(QStringLiteral("iPod Shuffle Attached"), this);
    Placement::place(StaticText2, "StaticText2", this, 20, 14, 181, 20);
    StaticText2->setFont(pixelFont(14, true));
    StaticText2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    StaticText1 = new QLabel(Dialogs::displayText(instructionsText()), this);
    Placement::place(StaticText1, "StaticText1", this, 20, 46, 413, 161);
    StaticText1->setFont(pixelFont(11, false));
    StaticText1->setWordWrap(true);
    StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}
