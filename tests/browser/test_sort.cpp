// Sorting the song lists: numbers by value, dates by the song table's dates, the rest as
// text; the selection after a sort; how each list finds a row's song; one message after a
// sort in which songs could not be found.
#include "app/MainWindow.h"
#include "browser/SongLists.h"
#include "copy/SongModuleState.h"
#include "device/Module1.h"
#include "framework/ListBox.h"
#include "framework/Timer.h"
#include "support/FakeDialogs.h"
#include "support/QtPrinters.h"
#include "support/SongTableFill.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

namespace {

using namespace Module1;
using SongModule::addedCol;
using SongModule::lastPlayedCol;
using SongModule::modCol;
using SongModule::playCountCol;

// Seconds since 1904 of a few moments, in increasing order.
constexpr double kJan2008 = 3282336000.0;
constexpr double kDay = 86400.0;

struct Song {
    Song(const char* t = "", const char* s = "")
        : title(QString::fromUtf8(t)), size(QString::fromUtf8(s)) {}
    QString title;
    QString size;
    QString time;
    QString bitRate;
    QString playCount;
    double added = kJan2008;
    double modified = kJan2008;
    double played = 0; // never
    QString id;        // track id; "" gives 100 + the row
};

class SortTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetToStartValues();
        setColumnIndexes();
        w = std::make_unique<MainWindow>();
        // The list engine's passes are not under test here.
        w->ListTimer->setMode(Timer::ModeOff);
        w->ColWidthTimer->setMode(Timer::ModeOff);
    }
    void TearDown() override {
        // A message still queued belongs to this test.
        QCoreApplication::processEvents();
        w.reset();
        resetToStartValues();
    }

    // The song table: row i + 1 for songs[i]. Date cells hold texts whose order disagrees
    // with the dates, so that a text sort would show.
    void load(const std::vector<Song>& songs) {
        const int n = static_cast<int>(songs.size());
        aSongs.redim(n, 19);
        SongModule::aSongDateAML.redim(n, 2);
        for (int i = 0; i < n; ++i) {
            const Song& s = songs[static_cast<size_t>(i)];
            const int r = i + 1;
            aSongs(r, numCol) = QString::number(r);
            aSongs(r, songCol) = s.title;
            aSongs(r, sizCol) = s.size;
            aSongs(r, timCol) = s.time;
            aSongs(r, brateCol) = s.bitRate;
            aSongs(r, playCountCol) = s.playCount;
            aSongs(r, songIDcol) = s.id.isEmpty() ? QString::number(100 + r) : s.id;
            const QString misleading = QString::number(n - i);
            aSongs(r, addedCol) = misleading;
            aSongs(r, modCol) = misleading;
            aSongs(r, lastPlayedCol) = s.played == 0 ? QString() : misleading;
            SongModule::aSongDateAML(r, 0) = Date::fromTotalSeconds(s.added);
            SongModule::aSongDateAML(r, 1) = Date::fromTotalSeconds(s.modified);
            SongModule::aSongDateAML(r, 2) = Date::fromTotalSeconds(s.played);
        }
    }
    // Adds song-table row `r` to the list, with its Num cell replaced when `num` is given.
    static void addSongRow(ListBox& list, int r, const QString& num = {}) {
        QStringList cells;
        for (int c = 0; c <= 19; ++c)
            cells << aSongs(r, c);
        if (!num.isNull()) cells[numCol] = num;
        list.addRow(cells);
    }
    void fillAll(ListBox& list) {
        list.deleteAllRows();
        for (int r = 1; r <= aSongs.ubound(1); ++r)
            addSongRow(list, r);
    }
    static QStringList column(const ListBox& list, int c) {
        QStringList out;
        for (int i = 0; i < list.listCount(); ++i)
            out << list.cell(i, c);
        return out;
    }

    ScopedFakeDialogs dialogs;
    std::unique_ptr<MainWindow> w;
};

// ---- What each column sorts by

struct OrderCase {
    const char* name;
    std::vector<Song> songs;
    int* column;
    QStringList titlesAscending;
};

class SortOrderTest : public SortTest, public ::testing::WithParamInterface<int> {};

std::vector<OrderCase> orderCases() {
    std::vector<OrderCase> cases;
    cases.push_back({"SizeByValue",
                     {{"a", "12.3 MB"}, {"b", "9.5 MB"}, {"c", "100.0 MB"}, {"d", ".4 MB"}},
                     &sizCol,
                     {"d", "b", "a", "c"}});
    // Every form Val reads: blanks before, a sign, a bare point, an exponent, long digits.
    cases.push_back({"SizeAsValReadsIt",
                     {{"e3", "1e3 MB"},
                      {"blank5", " 5"},
                      {"minus2", "-2"},
                      {"twelve", "12."},
                      {"half", ".5 MB"},
                      {"long", "12345678901234567.5"},
                      {"nothing", "MB"},
                      {"plus", "+0.75"}},
                     &sizCol,
                     {"minus2", "nothing", "half", "plus", "blank5", "twelve", "e3", "long"}});
    Song p1{"one"}, p10{"ten"}, p2{"two"}, p0{"none"};
    p1.playCount = "1", p10.playCount = "10", p2.playCount = "2", p0.playCount = "";
    cases.push_back(
        {"PlayCountEmptyFirst", {p1, p10, p2, p0}, &playCountCol, {"none", "one", "two", "ten"}});
    Song b128{"x128"}, b96{"x96"}, b320{"x320"};
    b128.bitRate = "128", b96.bitRate = "96", b320.bitRate = "320";
    cases.push_back({"BitRateAsText", {b96, b320, b128}, &brateCol, {"x128", "x320", "x96"}});
    Song t10{"long"}, t3{"short"};
    t10.time = "10:05", t3.time = "3:15";
    cases.push_back({"TimeAsText", {t3, t10}, &timCol, {"long", "short"}});
    cases.push_back({"TitleAsTextIgnoringCase",
                     {{"beta"}, {"Alpha"}, {"gamma"}},
                     &songCol,
                     {"Alpha", "beta", "gamma"}});
    Song early{"early"}, late{"late"}, mid{"mid"};
    early.added = kJan2008, mid.added = kJan2008 + kDay, late.added = kJan2008 + 400 * kDay;
    cases.push_back({"DateAddedByDate", {late, early, mid}, &addedCol, {"early", "mid", "late"}});
    // Within the same minute: the cells would read alike, the seconds decide.
    Song s1{"first"}, s2{"second"};
    s1.modified = kJan2008 + 5, s2.modified = kJan2008 + 50;
    cases.push_back({"DateModifiedToTheSecond", {s2, s1}, &modCol, {"first", "second"}});
    Song never{"never"}, once{"once"}, old{"old"};
    once.played = kJan2008 + 9 * kDay, old.played = 1000;
    cases.push_back(
        {"NeverPlayedFirst", {once, never, old}, &lastPlayedCol, {"never", "old", "once"}});
    // Counts above 2^31 are later dates, not negative ones.
    Song high{"2040"}, low{"1950"};
    high.added = 4.2e9, low.added = 1.5e9;
    cases.push_back({"DatesUnsigned32", {high, low}, &addedCol, {"1950", "2040"}});
    return cases;
}

TEST_P(SortOrderTest, AscendingThenDescending) {
    const OrderCase c = orderCases()[static_cast<size_t>(GetParam())];
    SCOPED_TRACE(c.name);
    load(c.songs);
    fillAll(*w->ListBox1);
    w->ListBox1->pressHeader(*c.column);
    EXPECT_EQ(column(*w->ListBox1, songCol), c.titlesAscending);
    w->ListBox1->pressHeader(*c.column);
    QStringList descending = c.titlesAscending;
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(column(*w->ListBox1, songCol), descending);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Columns, SortOrderTest,
                         ::testing::Range(0, static_cast<int>(orderCases().size())),
                         [](const auto& info) {
                             return std::string(orderCases()[static_cast<size_t>(info.param)].name);
                         });

TEST_F(SortTest, EqualNumbersAndEqualDatesAnswerZero) {
    Song a{"a", "5.0 MB"}, b{"b", "5.0 MB"};
    a.added = b.added = kJan2008 + 0.4; // the same second
    a.played = b.played = 0;
    load({a, b});
    fillAll(*w->ListBox1);
    for (int* col : {&sizCol, &addedCol, &lastPlayedCol, &numCol}) {
        int result = 7;
        ASSERT_TRUE(w->ListBox1_CompareRows(0, 1, *col, result));
        EXPECT_EQ(result, *col == numCol ? -1 : 0) << "column " << *col;
    }
    int result = 7;
    EXPECT_FALSE(w->ListBox1_CompareRows(0, 1, songCol, result)) << "text is the list's";
}

TEST_F(SortTest, TextSortClearsTheSelectionNumberAndDateSortsKeepIt) {
    load({{"c", "3.0 MB"}, {"a", "1.0 MB"}, {"b", "2.0 MB"}});
    ListBox& list = *w->ListBox1;
    fillAll(list);
    int changes = 0;
    list.Change = [&] { ++changes; };

    list.setSelected(0, true); // "c"
    changes = 0;
    list.pressHeader(sizCol);
    EXPECT_EQ(list.selCount(), 1);
    EXPECT_EQ(list.listIndex(), 2) << "the selection travels with its row";
    EXPECT_EQ(list.cell(2, songCol), "c");
    list.pressHeader(addedCol);
    EXPECT_EQ(list.selCount(), 1);
    EXPECT_EQ(changes, 0);

    list.pressHeader(songCol);
    EXPECT_EQ(list.selCount(), 0);
    EXPECT_EQ(list.listIndex(), -1);
    EXPECT_EQ(changes, 1) << "the list's change handler hears of it";
}

// ---- How each list finds a row's song for a date sort

TEST_F(SortTest, PlaylistListSortsNumByPositionAndDatesByTrackId) {
    Song x{"x"}, y{"y"}, z{"z"};
    x.added = kJan2008 + 3 * kDay, y.added = kJan2008 + 1 * kDay, z.added = kJan2008 + 2 * kDay;
    load({x, y, z});
    ListBox& list = *w->ListBox1d;
    // Two playlists: (z, x) and (y, x); the Num cells are positions within each.
    addSongRow(list, 3, "1");
    addSongRow(list, 1, "2");
    addSongRow(list, 2, "1");
    addSongRow(list, 1, "2");

    list.pressHeader(numCol);
    EXPECT_EQ(column(list, numCol), (QStringList{"1", "1", "2", "2"}));
    EXPECT_EQ(column(list, songCol), (QStringList{"z", "y", "x", "x"}));

    list.pressHeader(addedCol);
    EXPECT_EQ(column(list, songCol), (QStringList{"y", "z", "x", "x"}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(SortTest, SearchResultsFromThePlaylistViewFindTheirSongsByTrackId) {
    Song x{"x"}, y{"y"}, z{"z"};
    x.added = kJan2008 + 3 * kDay, y.added = kJan2008 + 1 * kDay, z.added = kJan2008 + 2 * kDay;
    load({x, y, z});
    ListBox& list = *w->ListBox1c;
    // Copied from the playlist view: the Num cells are playlist positions, which name other
    // songs of the table ("1" is x, "2" is y).
    addSongRow(list, 3, "1");
    addSongRow(list, 1, "2");
    // Copied from the all-songs list, or a song not in iTunes: the Num cell is its row.
    addSongRow(list, 2);

    list.pressHeader(addedCol);
    EXPECT_EQ(column(list, songCol), (QStringList{"y", "z", "x"}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// ---- Songs that cannot be found

struct UnknownRowCase {
    const char* name;
    ListBox* MainWindow::*list;
    QString unknownNum;
    QString unknownId;
    const char* message;
};

class UnknownRowTest : public SortTest, public ::testing::WithParamInterface<UnknownRowCase> {};

TEST_P(UnknownRowTest, SortsAsAnEmptyDateWithOneMessageAfterTheSort) {
    const UnknownRowCase& c = GetParam();
    Song a{"a"}, b{"b"}, d{"c"};
    a.played = kJan2008 + 2 * kDay, b.played = kJan2008 + 1 * kDay, d.played = kJan2008;
    load({a, b, d});
    ListBox& list = *(w.get()->*c.list);
    addSongRow(list, 1);
    addSongRow(list, 2);
    // Several rows whose song is not in the table: many failing comparisons.
    for (int i = 0; i < 3; ++i) {
        addSongRow(list, 3);
        list.setCell(list.lastIndex(), numCol, c.unknownNum);
        list.setCell(list.lastIndex(), songIDcol, c.unknownId);
        list.setCell(list.lastIndex(), songCol, QStringLiteral("lost%1").arg(i));
    }

    list.pressHeader(lastPlayedCol);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << "no message box inside the sort";
    EXPECT_EQ(column(list, songCol), (QStringList{"lost0", "lost1", "lost2", "b", "a"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.messages(), QStringList{c.message});

    // The next sort that fails tells again, once.
    list.pressHeader(lastPlayedCol);
    EXPECT_EQ(column(list, songCol), (QStringList{"a", "b", "lost0", "lost1", "lost2"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.messages().size(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, UnknownRowTest,
    ::testing::Values(UnknownRowCase{"AllSongsNumBeyondTheTable", &MainWindow::ListBox1, "99",
                                     "103", "OutOfBounds in Listbox 1 Compare Rows"},
                      UnknownRowCase{"AllSongsNumOfNoRow", &MainWindow::ListBox1, "0", "103",
                                     "OutOfBounds in Listbox 1 Compare Rows"},
                      UnknownRowCase{"FilteredEmptyNum", &MainWindow::ListBox1b, "", "103",
                                     "OutOfBounds in Listbox 1b CompareRows"},
                      UnknownRowCase{"SearchResultsUnknownTrackId", &MainWindow::ListBox1c, "3",
                                     "777", "OutOfBounds in Listbox 1c ComapreRows"},
                      UnknownRowCase{"PlaylistUnknownTrackId", &MainWindow::ListBox1d, "1", "777",
                                     "OutOfBounds in Listbox 1 CompareRows"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SortTest, NumbersNeverFailEvenWithoutASongTable) {
    load({});
    ListBox& list = *w->ListBox1d;
    for (const char* n : {"3", "", "x", "1"})
        list.addRow(QStringList{n});
    list.pressHeader(numCol);
    EXPECT_EQ(column(list, numCol), (QStringList{"", "x", "1", "3"}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

} // namespace

namespace {

// The lists' rows stand for the song table's rows, whose number cells the sort reads as the
// table's numbers: the order is the one the same texts held by the list sort into.
TEST_F(SortTest, RowsStandingForTheTableSortAsTheirTextsDo) {
    // Sizes of whole, rounded and tied tenths of a megabyte; play counts, some never.
    const uint32_t sizes[] = {262144, 1048576, 0, 943718, 5295308, 262143, 786432, 1048575};
    const int32_t plays[] = {0, 3, 12, 0, 7, 100, 2, 3};
    std::vector<ITunesDBBuilder::TrackSpec> tracks(8);
    for (size_t i = 0; i < tracks.size(); ++i) {
        tracks[i].title = QString("Song %1").arg(i);
        tracks[i].size = sizes[i];
        tracks[i].playCount = plays[i];
        tracks[i].trackId = int32_t(900 - 7 * i);
    }
    ASSERT_EQ(TestSupport::readTracks(tracks), 8);
    ListBox& list = *w->ListBox1;
    auto sortedBy = [&](int c, bool ownTexts) {
        TestSupport::showAllSongs(*w);
        if (ownTexts) list.setCellSource(nullptr); // the rows take their cells' texts
        list.setSortedColumn(-1);
        list.pressHeader(c);
        const QStringList order = column(list, songCol);
        list.setCellSource(&SongLists::songTableSource());
        return order;
    };
    for (int* c : {&numCol, &sizCol, &playCountCol, &addedCol}) {
        SCOPED_TRACE(*c);
        const QStringList fromTable = sortedBy(*c, false);
        EXPECT_EQ(fromTable.size(), 8);
        EXPECT_EQ(fromTable, sortedBy(*c, true));
    }
    EXPECT_EQ(sortedBy(sizCol, false).first(), "Song 2");
}

} // namespace
