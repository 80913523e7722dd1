// Control placement with edge locks, and showing a window as a sheet of another.
#include "framework/Placement.h"
#include "framework/Sheet.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>
#include <memory>

namespace {

using namespace Placement;

TEST(Placement, AControlOnAnotherIsPlacedInTheCoordinatesOfTheFrame) {
    QWidget window;
    window.resize(400, 300);
    auto* box = new QWidget(&window);
    box->setGeometry(50, 40, 200, 100);
    auto* inner = new QWidget(box);
    place(inner, "Inner", &window, 60, 60, 30, 20);
    EXPECT_EQ(inner->objectName(), "Inner");
    EXPECT_EQ(inner->geometry(), QRect(10, 20, 30, 20));
    auto* direct = new QWidget(&window);
    place(direct, "Direct", &window, 60, 60, 30, 20);
    EXPECT_EQ(direct->geometry(), QRect(60, 60, 30, 20));
}

TEST(Placement, LockedControlsFollowTheirParentsResizes) {
    struct Case {
        Locks locks;
        QRect after; // the control at 100, 50, 40 x 20 after the parent grew by 30 x 10
    };
    const Case cases[] = {
        {LockNone, QRect(100, 50, 40, 20)},
        {LockLeft | LockTop, QRect(100, 50, 40, 20)},
        {LockRight, QRect(130, 50, 40, 20)},
        {LockBottom, QRect(100, 60, 40, 20)},
        {LockRight | LockBottom, QRect(130, 60, 40, 20)},
        {LockLeft | LockRight, QRect(100, 50, 70, 20)},
        {LockTop | LockBottom, QRect(100, 50, 40, 30)},
        {LockLeft | LockTop | LockRight | LockBottom, QRect(100, 50, 70, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locks);
        QWidget parent;
        parent.resize(300, 200);
        auto* control = new QWidget(&parent);
        place(control, "Control", &parent, 100, 50, 40, 20);
        holdToEdges(control, c.locks);
        parent.resize(330, 210);
        QCoreApplication::sendPostedEvents();
        parent.show(); // a hidden widget gets its resize event when shown
        EXPECT_EQ(control->geometry(), c.after);
        // Back to the first size: back to the first place.
        parent.resize(300, 200);
        EXPECT_EQ(control->geometry(), QRect(100, 50, 40, 20));
    }
}

TEST(Placement, EdgeLocksReportWhetherTheParentChanged) {
    QWidget parent;
    parent.resize(300, 200);
    auto* control = new QWidget(&parent);
    control->setGeometry(10, 10, 50, 50);
    EdgeLocks locks;
    EXPECT_TRUE(locks.lock(control, LockRight)); // a parent new to the locks
    auto* other = new QWidget(&parent);
    EXPECT_FALSE(locks.lock(other, LockBottom)); // already followed
    EXPECT_FALSE(locks.follow(&parent));         // same size
    parent.resize(320, 200);
    EXPECT_TRUE(locks.follow(&parent));
    EXPECT_EQ(control->geometry(), QRect(30, 10, 50, 50));
    EXPECT_FALSE(locks.follow(control)); // nothing locked to it
}

TEST(Sheet, AttachedToTheTopOfTheParentCentredModalAndItsOwnSize) {
    QWidget parent;
    parent.setGeometry(100, 80, 600, 400);
    parent.show();
    auto sheet = std::make_unique<QWidget>(nullptr, Qt::Dialog | Qt::CustomizeWindowHint |
                                                        Qt::WindowTitleHint);
    sheet->resize(200, 100);
    Sheet::showWithin(sheet.get(), &parent);
    EXPECT_EQ(sheet->parentWidget(), &parent);
    EXPECT_TRUE(sheet->isWindow());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->size(), QSize(200, 100));
    EXPECT_EQ(sheet->pos(), QPoint(100 + (600 - 200) / 2, 80));
    EXPECT_TRUE(sheet->isVisible());
    // A sheet without a close box keeps having none.
    EXPECT_TRUE(sheet->windowFlags().testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(sheet->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    sheet.reset(); // before its parent
}

TEST(Sheet, AWindowThatIsNoDialogBecomesOne) {
    QWidget parent;
    parent.setGeometry(0, 0, 500, 300);
    auto* plain = new QWidget;
    plain->resize(100, 50);
    Sheet::showWithin(plain, &parent);
    EXPECT_EQ(plain->windowType(), Qt::Dialog);
    EXPECT_EQ(plain->size(), QSize(100, 50));
    // Without a parent it is only shown.
    QWidget alone;
    Sheet::showWithin(&alone, nullptr);
    EXPECT_TRUE(alone.isVisible());
    EXPECT_EQ(alone.parentWidget(), nullptr);
}

} // namespace
