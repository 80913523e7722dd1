// The two phone notices and the device log window, driven as a user would, with pictures of
// each saved for a look by eye: <build>/screenshots/*.png.
#include "PhoneFixture.h"

#include "copy/SongModuleState.h"
#include "mobiledevice/iPhoneDetectedWindow.h"
#include "support/Placed.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <set>

namespace phone {
namespace {

using NoticeTest = PhoneTest;

// Saves a picture of `w` and checks that it is not blank.
void savePicture(QWidget& w, const QString& name) {
    // Lets pending layout and paint events run first, so the picture shows the window as it will
    // stand.
    QCoreApplication::processEvents();
    const QPixmap shot = w.grab();
    // Relative to the test program and not to the current folder, so the place is the same
    // wherever the tests are started.
    const QString dir = QCoreApplication::applicationDirPath() + "/../screenshots";
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString file = QDir(dir).absoluteFilePath(name);
    ASSERT_TRUE(shot.save(file, "PNG"));
    std::printf("picture: %s\n", qPrintable(QDir::cleanPath(file)));
    // Read back from the disk, so the colour check covers the saved file and not just the grabbed
    // pixmap.
    const QImage image(file);
    std::set<QRgb> colours;
    // Every third pixel in each direction is enough, about a ninth of the picture. A blank window
    // would give a single colour; at least four are asked for.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 3u);
}

TEST_F(NoticeTest, TheDetectedSheetKeepsItsWordingAndItsBoxSwitchesItOff) {
    iPhoneDetectedWindow& sheet = iPhoneDetectedWindow::instance();
    sheet.ShowWithin(w);
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("iPhone Detected"));
    EXPECT_EQ(sheet.size(), QSize(429, 564));
    // The start and the end of the text are compared letter by letter, with \r as the line end, so
    // any change of wording has to be made here too.
    EXPECT_TRUE(iPhoneDetectedWindow::instructionsText().startsWith(
        "Korvessa has detected an iPhone. If this iPhone is set to automatically update with "
        "this computer then Korvessa will not not be able to prevent this update if iTunes "
        "opens.\r\rTo stop this update from occuring perform the following simple steps.\r\r1) "
        "Disconnect the iPhone from the computer.\r2) Open iTunes.\r"));
    EXPECT_TRUE(iPhoneDetectedWindow::instructionsText().endsWith(
        "7) Press \"OK\" to apply the setting.\r8) Reconnect your iPhone and press \"Close\" "
        "below."));
    EXPECT_FALSE(sheet.ImageWell1->pixmap().isNull());
    TestSupport::expectPlaced(sheet, {{"StaticText2", QRect(20, 24, 181, 20)},
                                      {"StaticText1", QRect(20, 56, 389, 203)},
                                      {"ImageWell1", QRect(53, 246, 322, 270)},
                                      {"CheckBox1", QRect(13, 531, 150, 20)},
                                      {"PushButton1", QRect(329, 531, 80, 20)}});
    savePicture(sheet, "iphone-detected.png");

    // Closed with the box left unchecked: it will come again.
    sheet.PushButton1->click();
    EXPECT_FALSE(iPhoneDetectedWindow::exists());
    EXPECT_FALSE(SongModule::DontShowiPhoneWarning);

    // The first window is gone, so instance() makes a new one and `sheet` must not be used any
    // more.
    iPhoneDetectedWindow& again = iPhoneDetectedWindow::instance();
    again.ShowWithin(w);
    // The box is checked before the window is closed; the flag is looked at only after both steps.
    again.CheckBox1->click();
    again.PushButton1->click();
    EXPECT_TRUE(SongModule::DontShowiPhoneWarning);
    EXPECT_FALSE(iPhoneDetectedWindow::exists());
}

TEST_F(NoticeTest, ThePairingDialogIsModalAndItsOKClosesIt) {
    iPhonePairingWindow& d = iPhonePairingWindow::instance();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("iPhone/iPod touch Pairing Failed"));
    EXPECT_EQ(d.size(), QSize(534, 242));
    EXPECT_TRUE(d.StaticText1->text().startsWith(
        "Korvessa has detected an iPhone or iPod touch but has encountered a pairing issue."));
    EXPECT_TRUE(iPhonePairingWindow::explanationText().endsWith(
        "4) Reconnect your iPhone or iPod touch.\r5) Press the \"OK\" button below."));
    TestSupport::expectPlaced(d, {{"Canvas1", QRect(12, 27, 128, 128)},
                                  {"StaticText1", QRect(161, 14, 347, 188)},
                                  {"PushButton1", QRect(434, 202, 80, 20)}});
    // Shown without showModal(), which would not return before the picture could be taken.
    d.show();
    savePicture(d, "iphone-pairing-failed.png");
    d.close();
    // A deletion put off with deleteLater() normally waits for the event loop. Running it here
    // clears the first window away before showModal() is called.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Has to come before showModal(), since nothing after that call runs until the window is
    // closed.
    closePairingWindowWhenShown();
    iPhonePairingWindow::showModal(); // returns once OK was pressed
    EXPECT_EQ(pairingWindows, 1);
    EXPECT_FALSE(iPhonePairingWindow::exists());
}

TEST_F(NoticeTest, TheLogWindowCollectsTheMessagesAndGrowsWithItsField) {
    // The first message brings the window into being; the test never makes it itself.
    MobileDevice::appendLog("Waiting for MobileDevice... ");
    BufferWindow* log = BufferWindow::existing();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->windowTitle(), QStringLiteral("AFC Buffer"));
    EXPECT_EQ(log->size(), QSize(300, 300));
    // The field keeps 20 pixels left, right and below and 14 above: 300 - 40 = 260 wide and 300 -
    // 34 = 266 high.
    EXPECT_EQ(log->BufferField->geometry(), QRect(20, 14, 260, 266));
    EXPECT_FALSE(log->BufferField->isReadOnly());

    // What the user types stays; the next message comes after it.
    log->BufferField->moveCursor(QTextCursor::End);
    log->BufferField->insertPlainText("typed ");
    MobileDevice::appendLog("\rEstablished.\r");
    // text() gives line ends as \r, although the field itself works with \n.
    EXPECT_EQ(log->text(), "Waiting for MobileDevice... typed \rEstablished.\r");

    log->resize(500, 400);
    QCoreApplication::processEvents();
    // The margins stay as they were: 500 - 40 = 460 and 400 - 34 = 366.
    EXPECT_EQ(log->BufferField->geometry(), QRect(20, 14, 460, 366));

    // From here on the test only fills the log, by a connection and a database fetch over the
    // direct path, so that the picture shows real messages.
    fake.model = QStringLiteral("iPhone");
    connectDirectly();
    putOnPhone("/iTunes_Control/iTunes/iTunesDB", road::smallDatabase(2, "Phone"));
    MobileDevice::getDatabase();
    log->resize(360, 420);
    savePicture(*log, "device-log.png");
}

} // namespace
} // namespace phone
