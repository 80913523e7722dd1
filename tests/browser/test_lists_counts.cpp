// The counts line and the selection count and size, over the visible song list.
#include "ListsFixture.h"

namespace {

using namespace lists_test;
using namespace Module1;

struct CountCase {
    const char* name;
    QStringList shown; // lists made visible; the first one gets the rows
    QStringList sizes; // its Size cells, one row each
    QList<int> selected;
    const char* line;
    // Always in megabytes, also where the line switches to GB.
    double megabytes;
};

class CountTest : public ListsTest, public ::testing::WithParamInterface<CountCase> {
protected:
    ListBox* list(const QString& name) const {
        for (ListBox* l : {w->ListBox1, w->ListBox1b, w->ListBox1c, w->ListBox1d})
            if (l->objectName() == name) return l;
        // The test dereferences the result, so the first name in `shown` must be one of the four
        // object names.
        return nullptr;
    }
};

TEST_P(CountTest, LineAndGlobalsFollowTheVisibleList) {
    const CountCase& c = GetParam();
    for (ListBox* l : {w->ListBox1, w->ListBox1b, w->ListBox1c, w->ListBox1d})
        l->setVisible(c.shown.contains(l->objectName()));
    for (ListBox* l : {w->ListBox1, w->ListBox1b, w->ListBox1c, w->ListBox1d}) {
        // Every list holds rows; only the counted one's matter.
        l->addRow(QStringList(20, "9.9 MB"));
        // A list counted by mistake would add one row, one selection and 9.9 MB, whichever column
        // is read.
        l->setSelected(0, true);
    }
    if (!c.shown.isEmpty()) {
        ListBox& counted = *list(c.shown.first());
        // Removes the filler row as well, so that the indexes in `selected` match those in
        // `sizes`.
        counted.deleteAllRows();
        for (const QString& size : c.sizes) {
            // The other cells hold no number, so a size taken from the wrong column would come out
            // as 0.
            QStringList cells(20, "x");
            cells[sizCol] = size;
            counted.addRow(cells);
        }
        for (int r : c.selected)
            counted.setSelected(r, true);
    }

    w->CountDisplayedSongs();

    EXPECT_EQ(countsLine(), c.line);
    EXPECT_EQ(selectedSongs, c.selected.size());
    // Sums such as 7.2 + 7.3 + 7.3 are not exact in binary, hence the tolerance.
    EXPECT_NEAR(SelectedSongsSize, c.megabytes, 1e-9);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// Numbers below one lose their leading zero (".5 MB"). The unit changes only above 1024: 1000.0 +
// 24.0 stays "1024.0 MB", 1000.0 + 24.1 divided by 1024 shows as "1.0 GB", and 2048.0 + 512.0 as
// "2.5 GB". In the last case ListBox1d is visible too, but its filler row is not counted.
INSTANTIATE_TEST_SUITE_P(
    Cases, CountTest,
    ::testing::Values(
        CountCase{"NoListVisible", {}, {}, {}, "0 Songs Displayed, 0 Songs Selected (.0 MB)", 0},
        CountCase{"RowsWithoutSelection",
                  {"ListBox1b"},
                  {"3.0 MB", "4.5 MB"},
                  {},
                  "2 Songs Displayed, 0 Songs Selected (.0 MB)",
                  0},
        CountCase{"ThreeSelected",
                  {"ListBox1"},
                  {"7.2 MB", "7.3 MB", "7.3 MB", "9.9 MB"},
                  {0, 1, 2},
                  "4 Songs Displayed, 3 Songs Selected (21.8 MB)",
                  21.8},
        CountCase{"OneSelectedHasNoSingular",
                  {"ListBox1d"},
                  {"0.5 MB"},
                  {0},
                  "1 Songs Displayed, 1 Songs Selected (.5 MB)",
                  0.5},
        CountCase{"Exactly1024IsMegabytes",
                  {"ListBox1c"},
                  {"1000.0 MB", "24.0 MB"},
                  {0, 1},
                  "2 Songs Displayed, 2 Songs Selected (1024.0 MB)",
                  1024.0},
        CountCase{"AboveIsGigabytes",
                  {"ListBox1c"},
                  {"1000.0 MB", "24.1 MB"},
                  {0, 1},
                  "2 Songs Displayed, 2 Songs Selected (1.0 GB)",
                  1024.1},
        CountCase{"SeveralGigabytes",
                  {"ListBox1"},
                  {"2048.0 MB", "512.0 MB", "3.0 MB"},
                  {0, 1},
                  "3 Songs Displayed, 2 Songs Selected (2.5 GB)",
                  2560.0},
        CountCase{"SizeCellsWithoutANumberAddNothing",
                  {"ListBox1"},
                  {"", "n/a", "2.5 MB"},
                  {0, 1, 2},
                  "3 Songs Displayed, 3 Songs Selected (2.5 MB)",
                  2.5},
        CountCase{"FirstVisibleListCounts",
                  {"ListBox1c", "ListBox1d"},
                  {"1.0 MB", "2.0 MB", "3.0 MB"},
                  {2},
                  "3 Songs Displayed, 1 Songs Selected (3.0 MB)",
                  3.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListsTest, AFailedCountKeepsThePreviousValues) {
    load(smallLibrary());
    pass();
    // Row 1 is "Loser" with 2097152 bytes, the 2.0 MB in the line below.
    w->ListBox1->setSelected(1, true);
    w->CountDisplayedSongs();
    ASSERT_EQ(countsLine(), "7 Songs Displayed, 1 Songs Selected (2.0 MB)");

    // A count that went through would now give 2 songs and 3.0 MB, so unchanged values prove that
    // nothing was stored.
    w->ListBox1->setSelected(2, true);
    sizCol = 25; // beyond the list's columns
    w->CountDisplayedSongs();
    // Put back at once, so that only the one count runs with the bad column.
    sizCol = 9;

    // One message for two selected rows: the count ends at the first failure.
    EXPECT_EQ(dialogs.messages(), QStringList{"OutOfBounds in Count Songs"});
    EXPECT_EQ(countsLine(), "7 Songs Displayed, 1 Songs Selected (2.0 MB)");
    // The globals keep step with the line; neither takes over part of the failed count.
    EXPECT_EQ(selectedSongs, 1);
    EXPECT_DOUBLE_EQ(SelectedSongsSize, 2.0);
}

} // namespace
