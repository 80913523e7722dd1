// The instructions window with the read-me, and the about box.
#include "HelpFixture.h"

#include "app/MenuBar.h"
#include "framework/Controls.h"
#include "help/rtf/RtfEditField.h"
#include "support/QtPrinters.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace {

// A mouse press and release at pos of w, as a click delivers them.
void click(QWidget* w, const QPoint& pos) {
    // Both events carry positions in w's coordinates, even when a child receives the press.
    const QPointF local(pos), global(w->mapToGlobal(pos));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent delivers at once, so whatever the press does has happened by the next line. Where
    // no child lies at pos, w itself gets the press.
    QCoreApplication::sendEvent(w->childAt(pos) ? w->childAt(pos) : w, &press);
    // A press may close w, and a closed window gets no release. w is still read here, so closing
    // may hide it but must not delete it immediately.
    if (!w->isVisible()) return;
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

class InstructionsTest : public HelpFixture {
protected:
    // A failed ASSERT leaves only this helper, not the test that called it. The folder is created
    // when missing, which Resources may be.
    void writeReadMe(const FolderItem& folder, const QByteArray& rtf) const {
        ASSERT_TRUE(folder.exists() || folder.createAsFolder());
        QFile f(folder.child("ReadMe.rtf").path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rtf);
    }
    FolderItem resources() const { return programFolder().child("Resources"); }
    // Tests write the read-me before calling this, because they expect its text as soon as
    // instance() returns. Those that need a laid-out window call show() themselves.
    TroubleshootingWindow& open() {
        TroubleshootingWindow& t = TroubleshootingWindow::instance();
        return t;
    }
};

TEST_F(InstructionsTest, TheReadMeBesideTheProgramIsShownAndOpened) {
    // The two files differ in text, so the field tells which one was chosen: the one beside the
    // program wins over Resources.
    writeReadMe(programFolder(), "{\\rtf1 {\\b Beside} the program\\par}");
    writeReadMe(resources(), "{\\rtf1 In Resources}");
    TroubleshootingWindow& t = open();
    EXPECT_EQ(t.outfield->Text(), "Beside the program\r");
    EXPECT_EQ(t.readMeF, programFolder().child("ReadMe.rtf"));
    // click() runs the handler before it returns. The window should be closed afterwards, so the
    // checks below go through existing() and leave t alone.
    t.OpenReadmeButton->click();
    ASSERT_EQ(launcher.opens.size(), 1u);
    EXPECT_EQ(launcher.opens[0].kind, FakeLauncher::Kind::Document);
    EXPECT_EQ(launcher.opens[0].document, programFolder().child("ReadMe.rtf").path());
    EXPECT_FALSE(TroubleshootingWindow::existing());
}

TEST_F(InstructionsTest, TheReadMeInResourcesIsShownAndOpened) {
    writeReadMe(resources(), "{\\rtf1 In Resources}");
    TroubleshootingWindow& t = open();
    EXPECT_EQ(t.outfield->Text(), "In Resources");
    t.OpenReadmeButton->click();
    ASSERT_EQ(launcher.opens.size(), 1u);
    EXPECT_EQ(launcher.opens[0].document, resources().child("ReadMe.rtf").path());
    EXPECT_FALSE(TroubleshootingWindow::existing());
}

TEST_F(InstructionsTest, WithoutAReadMeTheFieldKeepsItsTextAndOpenDoesNothing) {
    TroubleshootingWindow& t = open();
    EXPECT_EQ(t.outfield->Text(), "Loading ReadMe.rtf...");
    // With nothing to open, the button must neither launch, nor close the window, nor put up a
    // dialog.
    t.OpenReadmeButton->click();
    EXPECT_TRUE(launcher.opens.empty());
    EXPECT_TRUE(TroubleshootingWindow::existing());
    EXPECT_TRUE(dialogs.requests().empty());
    t.OkButton->click();
    EXPECT_FALSE(TroubleshootingWindow::existing());
}

TEST_F(InstructionsTest, AReadMeDeletedWhileOpenIsNotOpened) {
    writeReadMe(programFolder(), "{\\rtf1 x}");
    TroubleshootingWindow& t = open();
    // The file goes after the window has read it, so the button has to look for it again instead
    // of relying on the path it kept.
    ASSERT_TRUE(programFolder().child("ReadMe.rtf").remove());
    t.OpenReadmeButton->click();
    EXPECT_TRUE(launcher.opens.empty());
    EXPECT_TRUE(TroubleshootingWindow::existing());
}

TEST_F(InstructionsTest, TheFieldShowsTheBeginningOfALongReadMe) {
    QByteArray rtf = "{\\rtf1 ";
    // 300 paragraphs are far more than the field can show, which gives the scroll bar a range.
    for (int i = 0; i < 300; ++i)
        rtf += "Line " + QByteArray::number(i) + "\\par ";
    writeReadMe(programFolder(), rtf + "}");
    TroubleshootingWindow& t = open();
    t.show();
    QCoreApplication::processEvents();
    EXPECT_GT(t.outfield->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(t.outfield->verticalScrollBar()->value(), 0);
    // The field moves out of sight while it is filled; 84 is its place once Postprocess has put it
    // back.
    EXPECT_EQ(t.outfield->y(), 84);
}

TEST_F(InstructionsTest, TheHelpMenuShowsASheetAndReturnsAtOnce) {
    writeReadMe(programFolder(), "{\\rtf1 x}");
    MainWindow& w = startQuietly();
    ASSERT_TRUE(w.HelpGeneralInstructions());
    w.HelpGeneralInstructions()->trigger();
    TroubleshootingWindow* t = TroubleshootingWindow::existing();
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->isVisible());
    EXPECT_EQ(t->parentWidget(), &w);
    EXPECT_EQ(t->windowModality(), Qt::WindowModal);
    // Shown again while up: not read again.
    t->outfield->setPlainText("kept");
    // A second reading would replace "kept" with "x".
    w.HelpGeneralInstructions()->trigger();
    EXPECT_EQ(TroubleshootingWindow::existing()->outfield->Text(), "kept");
}

TEST_F(InstructionsTest, TheFirstStartWaitsForTheReadMe) {
    writeReadMe(programFolder(), "{\\rtf1 Welcome}");
    QStringList seen;
    // Queued before start(), which does not return while the read-me is up. The timer fires inside
    // that wait and has to press OK, or the test would hang.
    QTimer::singleShot(0, [&] {
        TroubleshootingWindow* t = TroubleshootingWindow::existing();
        seen << (t && t->isVisible() ? t->outfield->Text() : "no window");
        if (t) seen << (t->windowModality() == Qt::ApplicationModal ? "modal" : "not modal");
        // The last step at this moment shows that the start-up has gone no further than the
        // read-me.
        seen << steps.last();
        if (t) t->OkButton->click();
    });
    start(); // no prefs file: the read-me, and the sequence waits for it
    EXPECT_EQ(seen, (QStringList{"Welcome", "modal", "read-me"}));
    // A missing probe step has index -1 and fails here too.
    EXPECT_GT(steps.indexOf("MobileDevice probe"), steps.indexOf("read-me")); // went on after
    EXPECT_FALSE(TroubleshootingWindow::existing());
}

TEST_F(InstructionsTest, TheWindowsTexts) {
    TroubleshootingWindow& t = open();
    EXPECT_EQ(t.windowTitle(), "Troubleshooting");
    EXPECT_EQ(t.size(), QSize(540, 472));
    EXPECT_EQ(t.StaticText1->text(), "IMPORTANT");
    EXPECT_EQ(t.StaticText2->text(),
              "To avoid data loss on your iPod make sure your iPod is in Manual Update mode");
    EXPECT_TRUE(t.StaticText3->text().startsWith(
        "This information can be displayed again by selecting the Instructions & "
        "Troubleshooting item"));
    EXPECT_EQ(t.OpenReadmeButton->text(), "Open ReadMe");
    EXPECT_TRUE(t.OkButton->isDefault());
    EXPECT_TRUE(t.outfield->isReadOnly());
}

// The program's own read-me, as the build installs it beside the program.
TEST_F(InstructionsTest, OurReadMeIsShownStyledAndSaved) {
    // The program folder becomes the parent of the test binary's folder, so the read-me is found
    // in Resources below it.
    StartupOptions::setApplicationFolderForTesting(
        FolderItem(QDir::cleanPath(QCoreApplication::applicationDirPath() + "/..")));
    TroubleshootingWindow& t = open();
    ASSERT_EQ(t.readMeF.path(),
              QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../Resources/ReadMe.rtf"));
    const QString text = t.outfield->Text();
    for (const char* part : {"Attaching an iPod", "The buttons", "The settings", "Manual mode",
                             "usbmuxd", "Trust", "idevicepair"})
        EXPECT_TRUE(text.contains(part)) << part;
    // This holds only while the read-me's own wording contains no backslash or opening brace.
    EXPECT_FALSE(text.contains("\\")); // no control word shown as text
    EXPECT_FALSE(text.contains("{"));
    t.show();
    saveScreenshot(t, "instructions");
}

class AboutBoxTest : public HelpFixture {};

TEST_F(AboutBoxTest, ShowsTheVersionAndBuildDateAndClosesOnAPress) {
    AboutBox& a = AboutBox::instance();
    EXPECT_EQ(a.windowTitle(), "About Korvessa\u2122");
    EXPECT_EQ(a.size(), QSize(309, 475));
    EXPECT_EQ(a.StaticText1->text(), "Korvessa\u2122");
    EXPECT_EQ(a.VersionNumber->text(), App::LongVersion());
    EXPECT_EQ(a.BuildDateStatic->text(), App::BuildDate().abbreviatedDate());
    // The year must be shown but not the time of day, so a format that adds the time fails on the
    // next line.
    EXPECT_TRUE(a.BuildDateStatic->text().contains("2010"));
    EXPECT_FALSE(a.BuildDateStatic->text().contains("11:02"));
    a.show();
    saveScreenshot(a, "about-box");
    // Painting twice gives the same picture.
    EXPECT_EQ(a.Canvas2->grab().toImage(), a.Canvas2->grab().toImage());
    // The press alone should close the box, so a is not used again.
    click(&a, QPoint(150, 60)); // on the icon art
    EXPECT_FALSE(AboutBox::existing());
}

TEST_F(AboutBoxTest, TheMenuItemWaitsUntilTheBoxIsClosed) {
    MainWindow& w = startQuietly();
    bool wasUp = false;
    // trigger() returns only once the box is closed, so the click must already be queued. wasUp
    // records that the box was visible and application-modal before the press.
    QTimer::singleShot(0, [&] {
        AboutBox* a = AboutBox::existing();
        wasUp = a && a->isVisible() && a->windowModality() == Qt::ApplicationModal;
        // Without a box there is nothing to press; wasUp then stays false and the test fails
        // below.
        if (a) click(a, QPoint(20, 400));
    });
    ASSERT_TRUE(w.AppleAboutKorvessa());
    w.AppleAboutKorvessa()->trigger();
    EXPECT_TRUE(wasUp);
    EXPECT_FALSE(AboutBox::existing());
}

} // namespace
