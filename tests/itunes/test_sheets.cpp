// The iTunes sheets: their places and texts, what their buttons do, and pictures of them
// saved in the build tree to be looked at: <build>/screenshots/*.png.
#include "app/MainWindow.h"
#include "browser/PlaylistWindow.h"
#include "copy/SongModuleState.h"
#include "device/Module1.h"
#include "framework/Thread.h"
#include "framework/WindowAccessor.h"
#include "itunes/AddtoiTunesWindow.h"
#include "itunes/AppleScriptErrorWindow.h"
#include "itunes/CloneWindow.h"
#include "support/FakeDialogs.h"
#include "support/FakeScriptHost.h"
#include "support/FakeWindowsAndJobs.h"
#include "support/Placed.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <set>

namespace {

// Each control where the layout puts it, and the controls made in the order of the table.
void expectPlaces(QWidget& sheet, std::initializer_list<TestSupport::Placed> places) {
    // Positions are checked by the shared helper. The rest of this function checks the creation
    // order, which the positions cannot show.
    TestSupport::expectPlaced(sheet, places);
    QStringList order;
    for (const TestSupport::Placed& p : places)
        order << p.name;
    QStringList made;
    // Qt lists children in the order they were added, as long as none is raised or lowered.
    // Children whose names are not in the table are skipped, so a sheet may have extra ones, but a
    // missing or misplaced control makes the lists differ.
    for (QObject* o : sheet.children())
        if (order.contains(o->objectName())) made << o->objectName();
    EXPECT_EQ(made, order);
}

// Shows the sheet, saves its picture and reads the file back. A failed ASSERT leaves only this
// function, so the calling test still goes on to its remaining checks.
void saveScreenshot(QWidget& sheet, const char* fileName) {
    sheet.show();
    QCoreApplication::processEvents();
    const QPixmap shot = sheet.grab();
    const QString dir = QCoreApplication::applicationDirPath() + "/../screenshots";
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString file = QDir(dir).absoluteFilePath(QString::fromLatin1(fileName));
    ASSERT_TRUE(shot.save(file, "PNG"));
    std::printf("sheet picture: %s\n", qPrintable(QDir::cleanPath(file)));
    // Loaded from disk rather than taken from the pixmap, so the colour check covers the saved
    // file itself.
    const QImage image(file);
    std::set<QRgb> colours;
    // Every third pixel in both directions is enough to tell a drawn sheet from a blank one: a 597
    // by 211 picture gives 199 by 71 samples.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 10u); // art and text, not a blank picture
}

// Gives each sheet test fake copy jobs, dialogs and script host, and puts back the global options
// and windows that a button click may have changed.
class SheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        SongModule::DontShowAddDialog = SongModule::DontShowCloneDialog = false;
    }
    void TearDown() override {
        // Jobs started by a click are run to their end first, while the windows they may still use
        // exist.
        Scheduler::instance().runUntilIdle(10000);
        // A test opens only some of these windows, so each pointer may be null and is checked
        // before closing.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 Single<AddtoiTunesWindow>::peek(), Single<CloneWindow>::peek(),
                 Single<AppleScriptErrorWindow>::peek(), PlaylistWindow::existing()})
            if (w) w->close();
        delete MainWindow::existing();
        SongModule::iTunesXMLLocation = FolderItem();
        SongModule::iTunesMusicFolder = FolderItem();
        SongModule::DontShowAddDialog = SongModule::DontShowCloneDialog = false;
        Module1::needToAddToLibrary = Module1::CancelList = false;
        // Carries out deletions that were postponed with deleteLater, which would otherwise wait
        // for an event loop and could reach into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A library file that names an existing Music folder.
    void libraryFile() {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(dir.filePath("iTunes Music"));
        QFile f(dir.filePath("iTunes Music Library.xml"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The slash is exempt from the encoding so the path keeps its separators, while the space
        // is encoded: "iTunes Music" is written as "iTunes%20Music".
        f.write("<plist><dict><key>Music Folder</key><string>file://" +
                QUrl::toPercentEncoding(dir.filePath("iTunes Music"), "/") +
                "/</string></dict></plist>");
        // Closing flushes the text to disk before the location is published for the sheet's code
        // to read.
        f.close();
        SongModule::iTunesXMLLocation = FolderItem(dir.filePath("iTunes Music Library.xml"));
    }

    ScopedFakeCopyJobs copyJobs;
    ScopedFakeDialogs dialogs;
    ScopedFakeScriptHost host;
    QTemporaryDir dir;
};

TEST_F(SheetTest, AppleScriptErrorWindowLayoutAndOK) {
    AppleScriptErrorWindow& s = AppleScriptErrorWindow::instance();
    EXPECT_EQ(s.size(), QSize(597, 211));
    EXPECT_EQ(s.windowTitle(), "Untitled");
    expectPlaces(s, {{"Canvas1", QRect(29, 42, 128, 128)},
                     {"OKButton", QRect(508, 171, 69, 20)},
                     {"StaticText1", QRect(174, 12, 402, 50)},
                     {"StaticText2", QRect(174, 66, 402, 92)}});
    EXPECT_EQ(s.StaticText1->text(), "iTunes Integration Error");
    EXPECT_TRUE(s.StaticText1->font().bold() && s.StaticText1->font().underline());
    EXPECT_TRUE(s.StaticText2->text().startsWith("Korvessa has timed out while communicating"));
    EXPECT_TRUE(s.OKButton->isDefault());
    saveScreenshot(s, "apple-script-error-window.png");
    s.OKButton->click();
    // The click closes the sheet at once, so the reference must not be used after it.
    EXPECT_FALSE(AppleScriptErrorWindow::exists());
}

TEST_F(SheetTest, AddtoiTunesWindowLayout) {
    AddtoiTunesWindow& s = AddtoiTunesWindow::instance();
    EXPECT_EQ(s.size(), QSize(597, 273));
    // The progress bar and its text lie at y 349 and 347, below the sheet's height of 273, so they
    // are outside the visible area at this size as well as hidden.
    expectPlaces(s, {{"Canvas1", QRect(29, 50, 128, 128)},
                     {"OKButton", QRect(508, 233, 69, 20)},
                     {"CancelButton", QRect(421, 233, 69, 20)},
                     {"ProgressText", QRect(169, 347, 240, 20)},
                     {"ProgressBar1", QRect(29, 349, 128, 18)},
                     {"StaticText1", QRect(277, 12, 183, 50)},
                     {"StaticText2", QRect(174, 66, 402, 69)},
                     {"StaticText3", QRect(199, 146, 383, 73)},
                     {"DontShowCheckbox", QRect(38, 232, 317, 20)}});
    EXPECT_EQ(s.StaticText1->text(), "IMPORTANT");
    // Five carriage returns separate six lines of text.
    EXPECT_EQ(InstructionSheet::stepsText().count(QChar(13)), 5);
    EXPECT_TRUE(InstructionSheet::stepsText().contains("4) Check  'Copy Files"));
    EXPECT_EQ(s.DontShowCheckbox->text(), "Don't show this dialog next time");
    EXPECT_FALSE(s.DontShowCheckbox->isChecked());
    EXPECT_TRUE(s.ProgressBar1->isHidden() && s.ProgressText->isHidden());
    saveScreenshot(s, "add-to-itunes-window.png");
    // The buttons keep to the right and bottom edges.
    s.resize(700, 300);
    // The sheet grew by 103 in width and 27 in height, and both buttons move by just that: 508 +
    // 103 = 611, 421 + 103 = 524 and 233 + 27 = 260. Their sizes stay the same.
    EXPECT_EQ(s.OKButton->geometry(), QRect(611, 260, 69, 20));
    EXPECT_EQ(s.CancelButton->geometry(), QRect(524, 260, 69, 20));
}

TEST_F(SheetTest, CloneWindowLayout) {
    CloneWindow& s = CloneWindow::instance();
    EXPECT_EQ(s.size(), QSize(599, 278));
    // As in the add sheet, the progress controls are placed below the bottom edge, here at y 307
    // and 308 against a height of 278.
    expectPlaces(s, {{"Canvas1", QRect(29, 50, 128, 128)},
                     {"OKButton", QRect(510, 238, 69, 20)},
                     {"CancelButton", QRect(423, 238, 69, 20)},
                     {"ProgressBar1", QRect(29, 307, 128, 20)},
                     {"ProgressText", QRect(169, 308, 242, 20)},
                     {"StaticText1", QRect(275, 14, 183, 50)},
                     {"StaticText2", QRect(172, 68, 402, 69)},
                     {"StaticText3", QRect(197, 148, 383, 73)},
                     {"DontShowCheckbox", QRect(29, 237, 317, 20)}});
    EXPECT_EQ(s.StaticText2->text(), InstructionSheet::requirementText());
    saveScreenshot(s, "clone-window.png");
}

TEST_F(SheetTest, AddOKWithTheBoxCheckedSetsTheOptionAndStartsTheAdd) {
    libraryFile();
    Single<MainWindow>::get();
    AddtoiTunesWindow& s = AddtoiTunesWindow::instance();
    s.DontShowCheckbox->setChecked(true);
    s.OKButton->click();
    EXPECT_TRUE(SongModule::DontShowAddDialog);
    // The fake records the start of the copy job, so one call means that the click got past the
    // library check and started exactly one add.
    EXPECT_EQ(copyJobs.calls().size(), 1);
    EXPECT_TRUE(Module1::needToAddToLibrary);
    EXPECT_TRUE(AddtoiTunesWindow::exists()); // the job closes it
}

TEST_F(SheetTest, AddOKWithTheBoxClearLeavesTheOption) {
    libraryFile();
    Single<MainWindow>::get();
    // Set beforehand to differ from the clear box, so that a click which copied the box's state
    // into the option would be caught.
    SongModule::DontShowAddDialog = true;
    AddtoiTunesWindow::instance().OKButton->click();
    EXPECT_TRUE(SongModule::DontShowAddDialog); // never set back
    EXPECT_EQ(copyJobs.calls().size(), 1);
}

TEST_F(SheetTest, AddCancelClosesTheSheetOrRaisesTheFlagWhileItsBarShows) {
    AddtoiTunesWindow& s = AddtoiTunesWindow::instance();
    s.show();
    // A child widget counts as visible only while its parent is shown, which is why the sheet is
    // shown first. The visible bar stands for an add in progress.
    s.ProgressBar1->setVisible(true);
    s.CancelButton->click();
    EXPECT_TRUE(Module1::CancelList);
    EXPECT_TRUE(AddtoiTunesWindow::exists());
    // With the bar hidden again, the same button closes the sheet. The flag raised by the first
    // click stays set until TearDown clears it.
    s.ProgressBar1->setVisible(false);
    s.CancelButton->click();
    EXPECT_FALSE(AddtoiTunesWindow::exists());
}

TEST_F(SheetTest, CloneOKSetsTheOptionAndStartsACloneJobThatClosesTheSheet) {
    CloneWindow& s = CloneWindow::instance();
    s.DontShowCheckbox->setChecked(true);
    s.OKButton->click();
    EXPECT_TRUE(SongModule::DontShowCloneDialog);
    // The clone job runs only when the scheduler is driven, and it is the job that closes the
    // sheet, so the check for the closed sheet has to come after this.
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(20000));
    EXPECT_FALSE(CloneWindow::exists());
    // No drawer, no chosen playlist: no script ran.
    EXPECT_TRUE(host.runs.empty());
    // The first sheet is gone, so the instance is fetched anew instead of going through the old
    // reference. No bar shows on it, and Cancel simply closes it.
    CloneWindow::instance().CancelButton->click();
    EXPECT_FALSE(CloneWindow::exists());
}

} // namespace
