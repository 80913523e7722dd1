// The song lists hold no copy of the song table: their rows stand for table rows and the
// lists read the cells they show. A table that changes under lists still showing rows (another
// device read in, play counts merged, a read cut short) leaves what every list shows as it
// was, until the list engine refills them.
#include "ListsFixture.h"

#include "device/PlayCounts.h"
#include "framework/Controls.h"
#include "framework/Exceptions.h"

#include <map>

namespace {

using namespace lists_test;
using namespace Module1;

using Shown = std::map<QString, std::vector<QStringList>>;

class TableRowsTest : public ListsTest {
protected:
    // All songs, Abba's songs, a playlist and a search of the playlist, each filled as the
    // user gets them.
    void fillEveryList() {
        load(smallLibrary());
        pass();
        selectByName(*w->ListBox2, {"Abba"});
        pass();
        openDrawer({{"Mix", {"13", "99", "14", "11"}}});
        choosePlaylists({1});
        pass();
        w->SearchField->setText(QStringLiteral("an"));
        timeToSearch = true;
        pass();
        ASSERT_TRUE(Scheduler::instance().runUntil([] { return !SearchThreadIsRunning; }));
        ASSERT_EQ(w->ListBox1->listCount(), 7);
        ASSERT_EQ(w->ListBox1b->listCount(), 2);
        ASSERT_EQ(w->ListBox1d->listCount(), 3);
        ASSERT_EQ(w->ListBox1c->listCount(), 2);
    }
    Shown shown() const {
        Shown s;
        for (const ListBox* list : {w->ListBox1, w->ListBox1b, w->ListBox1c, w->ListBox1d})
            for (int r = 0; r < list->listCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < list->columnCount(); ++c)
                    cells << list->cell(r, c);
                s[list->objectName()].push_back(cells);
            }
        return s;
    }
};

TEST_F(TableRowsTest, RowsStandForTableRowsWithTheirOwnLeadingCells) {
    fillEveryList();
    for (int r = 0; r < 7; ++r)
        EXPECT_EQ(w->ListBox1->sourceRow(r), r + 1);
    // Abba: Dancing Queen and Fernando.
    EXPECT_EQ(w->ListBox1b->sourceRow(0), 1);
    EXPECT_EQ(w->ListBox1b->sourceRow(1), 4);
    // The playlist's column 0 is the entry's position (the entry of track 99 is left out).
    EXPECT_EQ(column(*w->ListBox1d, 0), (QStringList{"1", "3", "4"}));
    EXPECT_EQ(column(*w->ListBox1d, songIDcol), (QStringList{"13", "14", "11"}));
    EXPECT_EQ(w->ListBox1d->sourceRow(1), 4);
    // Results of the playlist stand for the same rows, entry positions included.
    EXPECT_EQ(column(*w->ListBox1c, 0), (QStringList{"3", "4"}));
    EXPECT_EQ(w->ListBox1c->sourceRow(0), 4);
    EXPECT_EQ(w->ListBox1c->cell(0, songCol), "Fernando");
}

struct ChangeCase {
    const char* name;
    std::function<void()> change;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class TableChange : public TableRowsTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(TableChange, ListsShowWhatTheyShowedUntilRefilled) {
    fillEveryList();
    w->ListBox1d->setSelected(1, true);
    const Shown before = shown();
    const int selected = w->ListBox1d->listIndex();

    GetParam().change();

    EXPECT_EQ(shown(), before);
    EXPECT_EQ(w->ListBox1d->listIndex(), selected);
    // Painted as they stand: the visible result list and the others once shown.
    for (ListBox* list : {w->ListBox1, w->ListBox1b, w->ListBox1d, w->ListBox1c}) {
        list->setVisible(true);
        list->grab();
        list->setVisible(false);
    }
    EXPECT_EQ(shown(), before);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

std::vector<Song> otherLibrary() {
    return {{"Other One", "Zappa", "Hot Rats", "", "Jazz", "", 2097152, 11},
            {"Other Two", "Zappa", "Hot Rats", "", "Jazz", "", 2097152, 12}};
}

QByteArray smallLibraryDatabase() {
    std::vector<ITunesDBBuilder::TrackSpec> tracks(7);
    for (size_t i = 0; i < tracks.size(); ++i)
        tracks[i].title = QStringLiteral("Read again %1").arg(i);
    return ITunesDBBuilder::buildITunesDB(tracks);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TableChange,
    ::testing::Values(
        ChangeCase{"AnotherDeviceRead",
                   [] { DatabaseReader::loadSongTable(ITunesDBBuilder::buildITunesDB({})); }},
        ChangeCase{"AnotherDeviceReadWithFewerSongs",
                   [] {
                       std::vector<ITunesDBBuilder::TrackSpec> tracks(2);
                       tracks[0].title = QStringLiteral("Other One");
                       tracks[1].title = QStringLiteral("Other Two");
                       DatabaseReader::loadSongTable(ITunesDBBuilder::buildITunesDB(tracks));
                   }},
        ChangeCase{"PlayCountsMerged",
                   [] {
                       std::vector<ITunesDBBuilder::PlayCountEntry> entries(7);
                       for (auto& e : entries) {
                           e.plays = 5;
                           e.rating = 100;
                           e.lastPlayed = 3000000000u;
                       }
                       ASSERT_EQ(
                           PlayCounts::mergePlayCounts(ITunesDBBuilder::buildPlayCounts(entries)),
                           7);
                       ASSERT_EQ(aSongs(1, SongModule::playCountCol), "5");
                   }},
        ChangeCase{"ReadCutShort",
                   [] {
                       // Three rows read of seven, the rest emptied as a failed read leaves
                       // them.
                       DatabaseReader::resetSongTable(3);
                       EXPECT_THROW(DatabaseReader::decodeTracks(smallLibraryDatabase()),
                                    OutOfBoundsException);
                       DatabaseReader::emptyRowsNotRead();
                       ASSERT_TRUE(QString(aSongs(1, songCol)).startsWith("Read again"));
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableRowsTest, AfterAnotherReadTheNextPassShowsItsSongs) {
    fillEveryList();
    w->SearchField->setText(QString());
    choosePlaylists({0});
    pass();
    selectByName(*w->ListBox2, {"Abba"});
    pass();
    ASSERT_EQ(shownLists(), "ListBox1b");
    const Shown before = shown();

    load(otherLibrary()); // as the song table load leaves the artist list: row 0 chosen
    EXPECT_EQ(shown().at("ListBox1b"), before.at("ListBox1b"));
    pass();
    EXPECT_EQ(shownLists(), "ListBox1");
    EXPECT_EQ(titles(*w->ListBox1), (QStringList{"Other One", "Other Two"}));
    EXPECT_EQ(w->ListBox1b->listCount(), 0);
}

} // namespace

namespace {

// The artist and album filters and a search of the whole table find the same songs whether
// the table keeps its cells in its own forms (as the reader fills it) or as plain texts.
class TableForms : public lists_test::ListsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TableForms, FiltersAndSearchFindTheSameSongsInEitherForm) {
    using namespace Module1;
    load(lists_test::smallLibrary());
    if (GetParam()) {
        SongTable plain;
        plain.redim(aSongs.ubound(1), aSongs.ubound(2));
        for (int r = 0; r <= aSongs.ubound(1); ++r)
            for (int c = 0; c <= aSongs.ubound(2); ++c)
                plain(r, c) = aSongs.text(r, c);
        aSongs = plain;
        ASSERT_EQ(aSongs.kind(artCol), SongTable::Kind::Text);
    } else {
        ASSERT_EQ(aSongs.kind(artCol), SongTable::Kind::Dictionary);
    }
    pass();
    selectByName(*w->ListBox2, {"Beck"});
    pass();
    EXPECT_EQ(column(*w->ListBox1b, songCol),
              (QStringList{"Loser", "Devils Haircut", "Where It's At"}));
    selectByName(*w->ListBox3, {"Greatest Hits"});
    pass();
    EXPECT_EQ(column(*w->ListBox1b, songCol), (QStringList{"Where It's At"}));

    w->ListBox2->setListIndex(0);
    artistChanged = true;
    pass();
    ASSERT_TRUE(w->ListBox1->visible());
    w->SearchField->setText(QStringLiteral("AN"));
    timeToSearch = true;
    pass();
    ASSERT_TRUE(Scheduler::instance().runUntil([] { return !SearchThreadIsRunning; }));
    // In titles, composers and albums alike.
    EXPECT_EQ(column(*w->ListBox1c, songCol),
              (QStringList{"Dancing Queen", "Loser", "Fernando", "Devils Haircut", "Where It's At"}));
}

INSTANTIATE_TEST_SUITE_P(Forms, TableForms, ::testing::Bool());

} // namespace
