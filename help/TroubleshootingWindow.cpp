/*
 * Shows the instructions with the read-me rendered in a read-only field. The constructor builds
 * the controls and ends with Event_Open(), which finds the file and hands it to parseRTF(); that
 * reads the bytes, wraps them in a stream and lets RtfParser write into outfield. The item stays
 * in readMeF, from which the Open ReadMe button later opens the document. After a close,
 * instance() makes a new window, and the file is looked up and rendered again.
 */
#include "help/TroubleshootingWindow.h"

#include "framework/BinaryStream.h"
#include "framework/FileRead.h"
#include "framework/Placement.h"
#include "framework/Sheet.h"
#include "framework/WindowAccessor.h"
#include "framework/WindowShow.h"
#include "help/HelpControls.h"
#include "help/rtf/RtfEditField.h"
#include "help/rtf/RtfParser.h"
#include "platform/Launcher.h"
#include "settings/StartupOptions.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

using namespace HelpControls;

TroubleshootingWindow::TroubleshootingWindow()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("TroubleshootingWindow"));
    setWindowTitle(QStringLiteral("Troubleshooting"));
    setFixedSize(540, 472);

    // Made first so that the siblings created later, which lie over its area, are stacked above
    // it.
    GroupBox1 = new QGroupBox(this);
    Placement::place(GroupBox1, "GroupBox1", this, 20, 14, 500, 391);
    StaticText2 =
        label(this, "StaticText2", QRect(60, 47, 420, 34),
              QStringLiteral(
                  "To avoid data loss on your iPod make sure your iPod is in Manual Update mode"),
              systemFont(12, true), Qt::AlignHCenter, true);
    outfield = new RtfEditField(this);
    Placement::place(outfield, "outfield", this, 30, 84, 480, 303);
    outfield->setReadOnly(true);
    outfield->setTabChangesFocus(true);
    outfield->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outfield->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    outfield->setLineWrapMode(QTextEdit::WidgetWidth);
    outfield->setFont(systemFont(12));
    // Fixed colours give black on white by default, also under a dark desktop palette.
    outfield->setStyleSheet(QStringLiteral("QTextEdit { background: white; color: black; }"));
    // Stays in the field when no read-me is found or it cannot be read, since nothing is parsed
    // then.
    outfield->setPlainText(QStringLiteral("Loading ReadMe.rtf..."));
    StaticText1 = label(this, "StaticText1", QRect(163, 21, 215, 27), QStringLiteral("IMPORTANT"),
                        systemFont(24, true), Qt::AlignHCenter, false);
    OkButton = button(this, "OkButton", QRect(434, 432, 69, 20), QStringLiteral("OK"));
    OkButton->setDefault(true);
    StaticText3 = label(this, "StaticText3", QRect(30, 399, 480, 31),
                        QStringLiteral("This information can be displayed again by selecting the "
                                       "Instructions & Troubleshooting item under the Help Menu "
                                       "above or by opeing the ReadMe.rtf file that came with "
                                       "the application."),
                        systemFont(10), Qt::AlignHCenter, true);
    OpenReadmeButton =
        button(this, "OpenReadmeButton", QRect(302, 432, 120, 20), QStringLiteral("Open ReadMe"));

    connect(OkButton, &QPushButton::clicked, this, [this] { OkButton_Action(); });
    connect(OpenReadmeButton, &QPushButton::clicked, this, [this] { OpenReadmeButton_Action(); });
    Event_Open();
}

TroubleshootingWindow& TroubleshootingWindow::instance() {
    return Single<TroubleshootingWindow>::get();
}

TroubleshootingWindow* TroubleshootingWindow::existing() {
    return Single<TroubleshootingWindow>::peek();
}

void TroubleshootingWindow::ShowModal() {
    WindowShow::modally(this);
}

void TroubleshootingWindow::ShowWithin(QWidget* parent) {
    Sheet::showWithin(this, parent);
}

void TroubleshootingWindow::Event_Open() {
    // Beside the program first, then in its Resources folder (where the build puts it).
    const FolderItem folder = StartupOptions::applicationFolder();
    readMeF = folder.isNil() ? FolderItem() : folder.child(QStringLiteral("ReadMe.rtf"));
    // Resources is tried only when the first item could be made but names no file: for a folder
    // /app, first /app/ReadMe.rtf, then /app/Resources/ReadMe.rtf.
    if (!readMeF.isNil() && !readMeF.exists()) {
        const FolderItem resources = folder.child(QStringLiteral("Resources"));
        readMeF = resources.isNil() ? FolderItem() : resources.child(QStringLiteral("ReadMe.rtf"));
    }
    if (!readMeF.isNil() && readMeF.exists()) parseRTF(readMeF);
}

void TroubleshootingWindow::parseRTF(const FolderItem& f) {
    const FileRead::Result read = FileRead::readWhole(f.path(), kReadMeMaxBytes);
    // A failed read returns before the wait cursor is set, so the override and its restore stay
    // paired.
    if (!read) return;
    BinaryStream stream = BinaryStream::fromBytes(*read.bytes);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RtfParser parser;
    parser.Parse(stream, *outfield);
    QApplication::restoreOverrideCursor();
    // Writing the text can leave the cursor and the view further down; both go back so that the
    // window opens at the first line.
    outfield->moveCursor(QTextCursor::Start);
    outfield->verticalScrollBar()->setValue(0);
}

void TroubleshootingWindow::OkButton_Action() {
    close();
}

void TroubleshootingWindow::OpenReadmeButton_Action() {
    // Checked again because the file can disappear while the window is open; then nothing is
    // opened and the window stays.
    if (readMeF.isNil() || !readMeF.exists()) return;
    Platform::Launcher::instance().openDocument(readMeF);
    close();
}

void TroubleshootingWindow::keyPressEvent(QKeyEvent* e) {
    // A plain QWidget does not pass Return to its default button as a QDialog does, so it is done
    // here; click() takes the same path as the mouse.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return OkButton->click();
    QWidget::keyPressEvent(e);
}
