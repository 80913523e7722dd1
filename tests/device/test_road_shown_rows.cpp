// The song lists show the song table's cells without holding a copy: another device read in
// while a list shows the first device's songs leaves that list as it was until the list
// engine's next pass, which shows the new device's songs.
#include "test_road_fixture.h"

#include <QCoreApplication>

namespace road {
namespace {

class ShownRowsTest : public RoadTest {
protected:
    std::vector<QStringList> rowsOf(const ListBox& list) const {
        std::vector<QStringList> rows;
        for (int r = 0; r < list.listCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < list.columnCount(); ++c)
                cells << list.cell(r, c);
            rows.push_back(cells);
        }
        return rows;
    }
    static void choose(ListBox& list, int row) { list.setListIndex(row); }
};

TEST_F(ShownRowsTest, AnotherDeviceReadLeavesTheShownListUntilTheNextPass) {
    addIPod(QStringLiteral("FIRST"), {{"iTunesDB", smallDatabase(6, "One", 2)}});
    addIPod(QStringLiteral("SECOND"), {{"iTunesDB", smallDatabase(3, "Two", 1)}});
    Module1::FindiPod();
    ASSERT_EQ(status(), QStringLiteral("6 songs loaded"));
    w->ListTimer_Action();
    ASSERT_EQ(w->ListBox1->listCount(), 6);
    choose(*w->ListBox2, 1); // Artist 1
    w->ListTimer_Action();
    ASSERT_TRUE(w->ListBox1b->visible());
    const std::vector<QStringList> filtered = rowsOf(*w->ListBox1b);
    ASSERT_EQ(filtered.size(), 3u);
    w->show();
    QCoreApplication::processEvents();

    popup().setCurrentIndex(1); // as the user's choice does

    ASSERT_EQ(status(), QStringLiteral("3 songs loaded"));
    // The read empties the all-songs list; the filtered list shows the first device's songs
    // until the list engine turns to the new one.
    EXPECT_EQ(w->ListBox1->listCount(), 0);
    EXPECT_EQ(rowsOf(*w->ListBox1b), filtered);
    QCoreApplication::processEvents();
    EXPECT_EQ(rowsOf(*w->ListBox1b), filtered);

    w->ListTimer_Action();
    EXPECT_TRUE(w->ListBox1->visible());
    EXPECT_FALSE(w->ListBox1b->visible());
    EXPECT_EQ(column(*w->ListBox1, Module1::songCol), (QStringList{"Song 1", "Song 2", "Song 3"}));
    EXPECT_EQ(w->ListBox1->sourceRow(2), 3);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
}

} // namespace
} // namespace road
