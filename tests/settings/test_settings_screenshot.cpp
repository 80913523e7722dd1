// A picture of the settings window as it opens, saved in the build tree so that its look can
// be checked by eye: <build>/screenshots/settings-window.png. Every caption must fit its box.
#include "DevicePrefsFixture.h"

#include "support/Placed.h"

#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionButton>
#include <set>

namespace {

using SettingsScreenshotTest = SettingsFixture;

// The room a check box's caption has: the box less its indicator and spacing.
int captionRoom(const QCheckBox* box) {
    QStyleOptionButton opt;
    opt.initFrom(box);
    opt.rect = box->rect();
    return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, box).width();
}

TEST_F(SettingsScreenshotTest, SettingsWindowAsItOpens) {
    SettingsWindow& w = open();
    const QString file = savePicture(w, "settings-window.png");
    ASSERT_FALSE(file.isEmpty());
    const QImage image(file);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 515 * image.devicePixelRatio());
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 10u);

    // Every caption within its box: a one-line box holds its caption on one line, a taller
    // one in as many lines as its height allows.
    for (QCheckBox* box : w.findChildren<QCheckBox*>()) {
        SCOPED_TRACE(box->objectName().toStdString() + " " + box->text().toStdString());
        const QFontMetrics fm(box->font());
        const int room = captionRoom(box);
        const QRect needed =
            fm.boundingRect(QRect(0, 0, room, 1000), Qt::TextWordWrap, box->text());
        EXPECT_LE(needed.height(), box->height());
        EXPECT_LE(needed.width(), room);
    }
    for (QLabel* label : w.findChildren<QLabel*>()) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width());
    }
    for (QPushButton* b : w.findChildren<QPushButton*>()) {
        SCOPED_TRACE(b->text().toStdString());
        EXPECT_LE(QFontMetrics(b->font()).horizontalAdvance(b->text()) + 8, b->width());
    }
    for (QGroupBox* g : w.findChildren<QGroupBox*>()) {
        SCOPED_TRACE(g->title().toStdString());
        EXPECT_LE(QFontMetrics(g->font()).horizontalAdvance(g->title()) + 16, g->width());
    }
}

using DevicePrefsScreenshotTest = DevicePrefsFixture;

// A window of fixed size.
void expectFixedSize(QWidget& window, QSize size) {
    EXPECT_EQ(window.size(), size);
    EXPECT_EQ(window.minimumSize(), size);
    EXPECT_EQ(window.maximumSize(), size);
}

// The Advanced iPod Settings sheet on an automatic iPod, and the shuffle notice:
// <build>/screenshots/advanced-ipod-settings.png and shuffle-attached.png. Each control
// stands where the layout puts it, in window coordinates.
TEST_F(DevicePrefsScreenshotTest, AdvancedSettingsSheetAndShuffleNotice) {
    attachiPod();
    writeBytes(prefsPath(), prefsBytes(1, 0));
    SettingsWindows::instance().showAdvancediPodSettings();
    ASSERT_TRUE(iPodiTunesSettingsWindow::exists());
    iPodiTunesSettingsWindow& sheet = iPodiTunesSettingsWindow::instance();
    QCoreApplication::processEvents();
    expectFixedSize(sheet, QSize(382, 145));
    TestSupport::expectPlaced(sheet, {{"ManuallyManageCheckbox", QRect(20, 14, 282, 20)},
                                      {"EnableDiskUseCheckbox", QRect(20, 46, 275, 20)},
                                      {"ShuffleText", QRect(18, 87, 162, 40)},
                                      {"CancelButton", QRect(183, 102, 80, 22)},
                                      {"OKButton", QRect(276, 102, 80, 22)}});
    ASSERT_FALSE(savePicture(sheet, "advanced-ipod-settings.png").isEmpty());
    for (QCheckBox* box : {sheet.ManuallyManageCheckbox, sheet.EnableDiskUseCheckbox}) {
        SCOPED_TRACE(box->text().toStdString());
        EXPECT_LE(QFontMetrics(box->font()).horizontalAdvance(box->text()), captionRoom(box));
    }
    sheet.close();

    ShuffleAttachedWindow::Open();
    ShuffleAttachedWindow& notice = ShuffleAttachedWindow::instance();
    QCoreApplication::processEvents();
    expectFixedSize(notice, QSize(453, 227));
    TestSupport::expectPlaced(notice, {{"StaticText2", QRect(20, 14, 181, 20)},
                                       {"StaticText1", QRect(20, 46, 413, 161)}});
    ASSERT_FALSE(savePicture(notice, "shuffle-attached.png").isEmpty());
    const QFontMetrics fm(notice.StaticText1->font());
    EXPECT_LE(fm.boundingRect(QRect(0, 0, notice.StaticText1->width(), 1000), Qt::TextWordWrap,
                              notice.StaticText1->text())
                  .height(),
              notice.StaticText1->height());
    EXPECT_LE(QFontMetrics(notice.StaticText2->font()).horizontalAdvance(notice.StaticText2->text()),
              notice.StaticText2->width());
}

} // namespace
