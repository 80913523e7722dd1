#include "device/Module1.h"
#include "device/ProgressWindow.h"

#include "support/QtPrinters.h"
#include "support/StartValues.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <gtest/gtest.h>

class ProgressSheet : public ::testing::Test {
protected:
    void TearDown() override {
        // exists() is asked first, since instance() would otherwise create a sheet just to have it
        // closed.
        if (ProgressWindow::exists()) ProgressWindow::instance().close();
        TestSupport::processDeferredDeletes();
        Module1::resetToStartValues();
    }
    // This is the reference for a new sheet: first bar shown, second hidden, both at 0 of 100. The
    // same check is used for first access, reopening and showing within a parent.
    static void expectInitialState(ProgressWindow& w) {
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.windowTitle(), "Progress Status");
        EXPECT_EQ(w.size(), QSize(507, 109));
        EXPECT_EQ(w.CopyStatic->text(), "Idle");
        EXPECT_EQ(w.ProgressBar1->maximum(), 100);
        EXPECT_EQ(w.ProgressBar1->value(), 0);
        EXPECT_TRUE(w.ProgressBar1->isVisible());
        EXPECT_EQ(w.ProgressBar2->maximum(), 100);
        EXPECT_EQ(w.ProgressBar2->value(), 0);
        EXPECT_FALSE(w.ProgressBar2->isVisible());
        EXPECT_TRUE(w.CancelButton->isVisible());
        EXPECT_TRUE(w.CancelButton->isEnabled());
        EXPECT_EQ(w.CancelButton->text(), "Cancel");
    }
    // What a job leaves behind before it closes the sheet.
    static void write(ProgressWindow& w) {
        // Each value written here differs from the initial one, for example 3 of 9 instead of 0 of
        // 100, so anything carried over to the next sheet fails expectInitialState().
        w.CopyStatic->setText("Copying 3 of 9");
        w.ProgressBar1->setMaximum(9);
        w.ProgressBar1->setValue(3);
        w.ProgressBar2->setVisible(true);
        w.ProgressBar2->setMaximum(185);
        w.ProgressBar2->setValue(40);
        w.CancelButton->setVisible(false);
    }
};

TEST_F(ProgressSheet, FirstAccessCreatesTheSheetInItsInitialState) {
    EXPECT_FALSE(ProgressWindow::exists());
    ProgressWindow& w = ProgressWindow::instance();
    expectInitialState(w);
    EXPECT_EQ(&ProgressWindow::instance(), &w); // one instance
    // The child is found by its object name, so the name and the public pointer must lead to the
    // same bar.
    EXPECT_EQ(w.findChild<QProgressBar*>("ProgressBar1"), w.ProgressBar1);
}

TEST_F(ProgressSheet, WritingAfterCloseBringsBackAFreshSheet) {
    write(ProgressWindow::instance());
    ProgressWindow::instance().close();
    // The closed sheet stops counting at once, although its object may still be waiting for
    // deletion. instance() must not hand it out again.
    EXPECT_FALSE(ProgressWindow::exists());
    // Right away, before the event loop had a chance to delete the closed one...
    expectInitialState(ProgressWindow::instance());

    write(ProgressWindow::instance());
    ProgressWindow::instance().close();
    // Deferred deletions wait for an event loop, and none runs here. Sending this event type by
    // hand carries them out, so the next sheet is made with the old object gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // ... and after it did.
    expectInitialState(ProgressWindow::instance());
}

TEST_F(ProgressSheet, CancelOnlyRaisesTheSharedFlag) {
    ProgressWindow& w = ProgressWindow::instance();
    w.CopyStatic->setText("Copying 3 of 9");
    // The flag is lowered first, so the true value below can only come from the click.
    Module1::CancelList = false;
    w.CancelButton->click();
    EXPECT_TRUE(Module1::CancelList);
    EXPECT_EQ(w.CopyStatic->text(), "Copying 3 of 9");
    // The click neither closes the sheet nor changes its text. Ending the work and closing the
    // sheet is left to code that reads the flag.
    EXPECT_TRUE(ProgressWindow::exists());
    EXPECT_TRUE(w.isVisible());
}

TEST_F(ProgressSheet, MaximumZeroShowsABusyBar) {
    ProgressWindow& w = ProgressWindow::instance();
    w.ProgressBar1->setMaximum(0);
    EXPECT_EQ(w.ProgressBar1->minimum(), 0);
    EXPECT_EQ(w.ProgressBar1->maximum(), 0); // range 0..0: Qt's moving busy indicator
    // A maximum above zero ends the busy state, and values count again: 6 of 12.
    w.ProgressBar1->setMaximum(12);
    w.ProgressBar1->setValue(6);
    EXPECT_EQ(w.ProgressBar1->value(), 6);
}

TEST_F(ProgressSheet, ShownWithinAWindowItIsADialogOfThatWindowKeepingItFromInput) {
    QWidget parent;
    parent.setGeometry(100, 80, 900, 600);
    parent.show();
    ProgressWindow& w = ProgressWindow::instance();
    w.ShowWithin(&parent);
    EXPECT_EQ(w.parentWidget(), &parent);
    // The sheet has a parent and still is a window of its own, not a widget embedded in the
    // parent's content.
    EXPECT_TRUE(w.isWindow());
    // Qt::Dialog | Qt::Sheet would be Qt::Drawer: another kind of window.
    EXPECT_EQ(w.windowType(), Qt::Dialog);
    EXPECT_EQ(w.windowModality(), Qt::WindowModal);
    EXPECT_EQ(&ProgressWindow::instance(), &w);
    // Qt hides a widget when it gets a new parent, so this also checks that the sheet was shown
    // again afterwards.
    expectInitialState(w);
    // At the top of the parent's content, centred.
    const QRect pg = parent.geometry();
    // With the geometry asked for above, x is 100 + (900 - 507) / 2 = 296 in whole numbers, and y
    // is 80.
    EXPECT_EQ(w.pos(), QPoint(pg.x() + (pg.width() - w.width()) / 2, pg.y()));
    // The parent is on the stack and now owns the sheet. The sheet is closed and deleted while the
    // parent is still alive, so the deletion does not come from the parent's destructor.
    w.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ProgressWindow::exists());
}

// The layout is in pixels: the texts must fit the boxes they were given.
TEST_F(ProgressSheet, TextsFitTheirBoxes) {
    ProgressWindow& w = ProgressWindow::instance();
    w.CopyStatic->setText("Reading iPod Database...");
    EXPECT_LE(w.CopyStatic->fontMetrics().height(), w.CopyStatic->height());
    EXPECT_LE(w.CopyStatic->fontMetrics().horizontalAdvance(w.CopyStatic->text()),
              w.CopyStatic->width());

    QStyleOptionButton opt;
    opt.initFrom(w.CancelButton);
    // initFrom() copies the widget's general state but not the caption, which has to be set
    // separately.
    opt.text = w.CancelButton->text();
    // The contents rectangle is what the style leaves for the caption inside the frame, so the
    // text is measured against that and not against the whole button.
    const QRect inside = w.CancelButton->style()->subElementRect(QStyle::SE_PushButtonContents,
                                                                 &opt, w.CancelButton);
    const QFontMetrics fm = w.CancelButton->fontMetrics();
    EXPECT_LE(fm.height(), inside.height()) << "caption cut off at top or bottom";
    EXPECT_LE(fm.horizontalAdvance("Cancel"), inside.width());
}
