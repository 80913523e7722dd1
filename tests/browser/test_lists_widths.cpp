// Column width sync: the hidden song lists follow the visible one's column widths and,
// except for the playlist song list, its sideways scroll.
#include "ListsFixture.h"

#include <array>

namespace {

using namespace lists_test;

// Twenty widths, one for each cell of the rows SetUp adds. They sum to 1955 pixels, which leaves a
// list room to scroll sideways to 150.
const QString kWide =
    QStringLiteral("40,260,180,180,100,100,100,100,100,70,50,50,50,50,50,125,125,125,100,0");

class WidthsTest : public ListsTest, public ::testing::WithParamInterface<int> {
protected:
    // Each list gets a row and starts hidden, so a test alone decides which one is visible. The
    // events are processed so the shown window has settled before widths and scroll positions are
    // set.
    void SetUp() override {
        ListsTest::SetUp();
        w->show();
        for (ListBox* l : lists()) {
            l->addRow(QStringList(20, "cell"));
            l->setVisible(false);
        }
        QCoreApplication::processEvents();
    }
    // The order matters: the test parameter is an index into this array, and index 3 is the
    // playlist song list, which the scroll expectation treats apart.
    std::array<ListBox*, 4> lists() const {
        return {w->ListBox1, w->ListBox1b, w->ListBox1c, w->ListBox1d};
    }
};

TEST_P(WidthsTest, HiddenListsTakeTheVisibleOnesWidthsAndScroll) {
    const int master = GetParam();
    const auto l = lists();
    // The scrolls start at 10, 20, 30 and 40, so a list that kept its own can be told from one
    // that took the master's 150.
    for (int i = 0; i < 4; ++i)
        l[i]->setScrollPositionX(10 * (i + 1));
    l[master]->setVisible(true);
    QCoreApplication::processEvents();
    l[master]->setColumnWidths(kWide);
    l[master]->setScrollPositionX(150);
    // Guards the checks below: if the master could not reach 150, the expected positions would
    // mean nothing.
    ASSERT_EQ(l[master]->scrollPositionX(), 150);

    w->KeepColSizeCorrect();

    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(l[i]->columnWidths(), kWide) << l[i]->objectName().toStdString();
        int x;
        // With master 0 the expected scrolls are 150, 150, 150, 40; with master 3 they are 10, 20,
        // 30, 150.
        if (i == master)
            x = 150;
        else if (i == 3 || master == 3)
            x = 10 * (i + 1); // the playlist song list keeps its own and gives it to nobody
        else
            x = 150;
        EXPECT_EQ(l[i]->scrollPositionX(), x) << l[i]->objectName().toStdString();
    }
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// Indexed like lists(), so parameter 3 gives a test name ending in ListBox1d.
std::string masterName(const ::testing::TestParamInfo<int>& info) {
    static const char* const names[] = {"ListBox1", "ListBox1b", "ListBox1c", "ListBox1d"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Masters, WidthsTest, ::testing::Values(0, 1, 2, 3), masterName);

// Not parameterised, so GetParam() must not be called here. Only list 0 gets new widths, which
// would show up in list 1 if a hidden list were taken as the master.
TEST_F(WidthsTest, NoVisibleListChangesNothing) {
    const auto l = lists();
    l[0]->setColumnWidths(kWide);
    const QString before = l[1]->columnWidths();
    ASSERT_NE(before, kWide);
    l[1]->setScrollPositionX(20);
    w->KeepColSizeCorrect();
    EXPECT_EQ(l[0]->columnWidths(), kWide);
    EXPECT_EQ(l[1]->columnWidths(), before);
    EXPECT_EQ(l[1]->scrollPositionX(), 20);
}

TEST_F(WidthsTest, ASwitchOfViewKeepsTheColumns) {
    load(smallLibrary());
    pass(); // ListBox1 shown
    // The width is changed and synced while ListBox1 is still the visible list; ListBox1b must
    // then come up with 333 for column 1.
    w->ListBox1->setColumnWidthActual(1, 333);
    w->KeepColSizeCorrect();
    selectByName(*w->ListBox2, {"Beck"});
    pass(); // ListBox1b shown
    EXPECT_EQ(w->ListBox1b->columnWidthActual(1), 333);
    EXPECT_EQ(w->ListBox1b->columnWidths(), w->ListBox1->columnWidths());
}

} // namespace
