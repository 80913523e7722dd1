// The toolbar stand-in and the program's pictures.
#include "app/Pictures.h"
#include "app/Toolbar.h"
#include "framework/Exceptions.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <memory>

namespace {

// Sends one mouse event straight to the widget. Qt's convention is that the held buttons in an
// event are those down after it, so a release of the single pressed button passes NoButton there.
// sendEvent delivers before it returns, so a test can check the effect on its next line, and the
// event may live on the stack.
void mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPoint at) {
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}
void click(QWidget* w, Qt::MouseButton button, QPoint at) {
    mouse(w, QEvent::MouseButtonPress, button, at);
    mouse(w, QEvent::MouseButtonRelease, button, at);
}

// The controller is the Qt parent of the buttons and the end cap and deletes them with itself, so
// the raw pointers here must not be deleted or used after bar is gone.
struct ToolbarFixture : ::testing::Test {
    void SetUp() override {
        bar = std::make_unique<ESToolbarController>();
        bar->resize(664, 57);
        for (const char* n : {"A", "B", "C", "D"}) {
            auto* b = new ESToolbarButton(bar.get());
            b->setObjectName(QString::fromLatin1(n));
            buttons.push_back(b);
        }
        cap = new ESToolbarEndcap(bar.get());
    }
    std::unique_ptr<ESToolbarController> bar;
    std::vector<ESToolbarButton*> buttons;
    ESToolbarEndcap* cap = nullptr;
};

// By item index the order is C (1), A (2), D (3), B (4), so a layout that went by creation order
// would fail here. The positions are read after InitWithView, since that call does the placing.
TEST_F(ToolbarFixture, InitWithViewPlacesButtonsByItemIndexThenTheEndCap) {
    // Made in the order A B C D, numbered so that they read C A D B.
    buttons[0]->setItemIndex(2);
    buttons[1]->setItemIndex(4);
    buttons[2]->setItemIndex(1);
    buttons[3]->setItemIndex(3);
    bar->InitWithView(0);
    EXPECT_EQ(bar->view(), 0);
    std::vector<ESToolbarButton*> byX = buttons;
    std::sort(byX.begin(), byX.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
    QStringList order;
    for (auto* b : byX)
        order << b->objectName();
    EXPECT_EQ(order, (QStringList{"C", "A", "D", "B"}));
    EXPECT_EQ(byX.front()->x(), 0);
    // QRect::right() is x + width - 1, so right() + 1 is the first pixel past a button. A button
    // at 0 that is 50 wide has right() 49, and the next may start at 50 or later.
    for (size_t i = 1; i < byX.size(); ++i)
        EXPECT_GE(byX[i]->x(), byX[i - 1]->geometry().right() + 1) << "buttons overlap";
    EXPECT_GT(cap->x(), byX.back()->geometry().right());
}

TEST_F(ToolbarFixture, AHiddenItemTakesNoPlace) {
    for (int i = 0; i < 4; ++i)
        buttons[i]->setItemIndex(i + 1);
    buttons[1]->pack.IsVisible = false;
    bar->InitWithView(0);
    EXPECT_TRUE(buttons[1]->isHidden());
    // C follows A directly, as if B did not exist: one pixel past A's last column plus a gap of 3.
    // If A is 50 wide at 0, C stands at 49 + 1 + 3 = 53.
    EXPECT_EQ(buttons[2]->x(), buttons[0]->geometry().right() + 1 + 3);
}

// Captions are set before InitWithView and the widths read after it. A short caption leaves the
// button at 50, which is thus the least width a captioned button gets here.
TEST_F(ToolbarFixture, WideCaptionWidensItsButton) {
    buttons[0]->setCaption("Add to iTunes and a little more");
    buttons[1]->setCaption("Copy");
    bar->InitWithView(0);
    EXPECT_GT(buttons[0]->width(), 50);
    EXPECT_EQ(buttons[1]->width(), 50);
}

TEST_F(ToolbarFixture, ClickRaisesActionOnlyWhenReleasedInside) {
    int actions = 0;
    buttons[0]->Action = [&] { ++actions; };
    bar->InitWithView(0);
    bar->show();
    click(buttons[0], Qt::LeftButton, QPoint(10, 10));
    EXPECT_EQ(actions, 1);
    // Press and release are sent apart so that the release can fall elsewhere. It still goes to
    // the same button, as it would with Qt's mouse grab, but at x 200, outside its face, and the
    // count must stay at 1.
    mouse(buttons[0], QEvent::MouseButtonPress, Qt::LeftButton, QPoint(10, 10));
    mouse(buttons[0], QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(200, 10));
    EXPECT_EQ(actions, 1);
    click(buttons[0], Qt::RightButton, QPoint(10, 10));
    EXPECT_EQ(actions, 1);
}

TEST_F(ToolbarFixture, FaceProperties) {
    ESToolbarButton* b = buttons[0];
    b->setIcon(RefreshButtonIcon());
    b->setIconMask(mask4all());
    b->setCaption("Refresh");
    b->setHelpTag("Refresh iPod song listing");
    b->setItemIndex(1);
    EXPECT_EQ(b->icon(), RefreshButtonIcon());
    EXPECT_EQ(b->iconMask(), mask4all());
    EXPECT_EQ(b->caption(), "Refresh");
    EXPECT_EQ(b->toolTip(), "Refresh iPod song listing");
    EXPECT_EQ(b->itemIndex(), 1);
}

// ---- Pictures

struct PicturesTest : ::testing::Test {
    // Loaded pictures are kept between calls in static state, so the load counts below hold only
    // if nothing remains from an earlier test.
    void SetUp() override { Pictures::forget(); }
    void TearDown() override {
        // The sources set by the tests hold references to locals of the test body, which are gone
        // by now. The drawing source has to be back before a picture is asked for again, and
        // forget() then drops what the test's source supplied.
        Pictures::setSource(Pictures::drawArtwork);
        Pictures::forget();
    }
};

TEST_F(PicturesTest, EveryNamedPictureHasItsNumberAndIsLoadedOnce) {
    struct Named {
        const QPixmap* (*accessor)();
        int number;
    };
    const Named named[] = {
        {iconback, 181},          {BkupButtonIcon, 184},    {CopyButtonIcon, 185},
        {EjectButtonIcon, 186},   {mask4all, 187},          {PlaylistButtonIcon, 188},
        {RefreshButtonIcon, 189}, {SettingButtonIcon, 190}, {iconbackMask, 191},
        {AddButtonIcon, 192},     {close_16_mask, 193},     {DisableiPhoneSyncMac, 194},
        {close_16, 195}};
    std::map<int, int> loads;
    Pictures::setSource([&](int n) {
        ++loads[n];
        return Pictures::drawArtwork(n);
    });
    for (const Named& p : named) {
        SCOPED_TRACE(p.number);
        const QPixmap* first = p.accessor();
        ASSERT_NE(first, nullptr);
        EXPECT_FALSE(first->isNull());
        // Pointers are compared, not pixels: the accessor and the lookup by number must share one
        // kept object, and the count must still be 1 after three requests.
        EXPECT_EQ(p.accessor(), first); // the same object, not loaded again
        EXPECT_EQ(Pictures::picture(p.number), first);
        EXPECT_EQ(loads[p.number], 1);
    }
    // The sizes the controls that show them have.
    EXPECT_EQ(close_16()->size(), QSize(16, 16));
    EXPECT_EQ(close_16_mask()->size(), QSize(16, 16));
    EXPECT_LE(RefreshButtonIcon()->width(), 50);
    EXPECT_EQ(mask4all()->size(), RefreshButtonIcon()->size());
    EXPECT_EQ(iconbackMask()->size(), iconback()->size());
}

// A null pixmap is reported as nullptr and not kept, so the second request reaches the source
// again. A picture that becomes available later can therefore still be found.
TEST_F(PicturesTest, ANumberWithoutAPictureIsAskedForAgain) {
    int asks = 0;
    Pictures::setSource([&](int) {
        ++asks;
        return QPixmap();
    });
    EXPECT_EQ(Pictures::picture(182), nullptr);
    EXPECT_EQ(Pictures::picture(182), nullptr);
    EXPECT_EQ(asks, 2);
}

// With no source set the accessor throws, whereas a source that returns a null pixmap makes
// picture() give nullptr.
TEST_F(PicturesTest, NoResourcesAtAllIsAMissingObject) {
    Pictures::setSource({});
    EXPECT_THROW(iconback(), NilObjectException);
}

TEST_F(PicturesTest, MaskMakesWhiteTransparentAndBlackOpaque) {
    QPixmap pic(2, 1);
    pic.fill(Qt::red);
    // RGB32 carries no alpha, so the mask can act through its colours alone. White (255) at x 0
    // must give alpha 0 and black (0) at x 1 alpha 255, with the red beneath unchanged.
    QImage maskImage(2, 1, QImage::Format_RGB32);
    maskImage.setPixel(0, 0, qRgb(255, 255, 255));
    maskImage.setPixel(1, 0, qRgb(0, 0, 0));
    const QPixmap mask = QPixmap::fromImage(maskImage);
    const QImage out = Pictures::masked(pic, &mask).toImage();
    EXPECT_EQ(qAlpha(out.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(out.pixel(1, 0)), 255);
    EXPECT_EQ(qRed(out.pixel(1, 0)), 255);
}

} // namespace
