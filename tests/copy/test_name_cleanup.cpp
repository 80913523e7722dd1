/*
 * Pins down how names from the tags are made fit for use as file names. RemovePeriod deals with
 * the two ends of a string, CheckCharacters cleans the name columns of one copy-list row, and
 * safeName keeps a single name from acting as a path. CheckCharacters takes its orders from shared
 * state, so copyListPointer and the options in Module1 have to be set before it is called.
 */
#include "CopyFixture.h"
#include "copy/NameCleanup.h"

#include <gtest/gtest.h>

namespace {

struct PeriodCase {
    const char* in;
    const char* out;
};

// The first and last characters are tested, so "..." becomes "_._" with the middle period kept,
// and "." is both ends at once and gives one underscore. Nothing is trimmed here, so the spaces of
// " .x. " shield its periods.
TEST(RemovePeriod, OnlyOneCharacterAtEachEnd) {
    const PeriodCase cases[] = {
        {".", "_"},         {"..", "__"},           {"...", "_._"},
        {"", ""},           {".hidden", "_hidden"}, {"Vol. 2.", "Vol. 2_"},
        {"a.b.c", "a.b.c"}, {" .x. ", " .x. "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CopyList::RemovePeriod(QString::fromUtf8(c.in)), QString::fromUtf8(c.out))
            << c.in;
}

class CheckCharacters : public CopyGlobals {
protected:
    // Cleans one name put in all four name columns of copy-list row 0.
    QString clean(const QString& name) {
        CopyList list;
        fillCopyRow(list, 0, QStringLiteral(":iPod_Control:Music:F00:AB.mp3"), name, name, name,
                    name);
        // CheckCharacters takes the pointer as the index of the row to clean, not as a count of
        // rows.
        list.copyListPointer = 0;
        list.CheckCharacters();
        // Relies on the name columns lying side by side from colAlbum to colSong; artist is the
        // one the others are compared with.
        for (int col = CopyList::colAlbum; col <= CopyList::colSong; ++col)
            EXPECT_EQ(list.aCopyList(0, col), list.aCopyList(0, CopyList::colArtist)) << col;
        // The colons of the location separate its folders, so cleaning them would break the path.
        EXPECT_EQ(list.aCopyList(0, CopyList::colLocation),
                  QStringLiteral(":iPod_Control:Music:F00:AB.mp3"));
        return list.aCopyList(0, CopyList::colArtist);
    }
};

// The results fix the order of the steps: periods are replaced before the trim. "Band. " ends in a
// space at that moment, so it becomes "Band." and not "Band_".
TEST_F(CheckCharacters, PeriodsTrimAndColonsWhateverTheOption) {
    const PeriodCase cases[] = {
        {".", "_"},          {"..", "__"},       {"...", "_._"},
        {"   ", ""},         {"", ""},           {"  Band  ", "Band"},
        {" .Band", ".Band"}, // the period reaches the start only once the space is gone
        {"Band. ", "Band."}, {"a:b:c", "a_b_c"}, {"Ünïcödé 日本", "Ünïcödé 日本"},
    };
    for (bool option : {false, true}) {
        Module1::changeCharsForPC = option;
        for (const auto& c : cases)
            EXPECT_EQ(clean(QString::fromUtf8(c.in)), QString::fromUtf8(c.out))
                << c.in << " option " << option;
    }
}

TEST_F(CheckCharacters, SpecialCharactersOnlyWithTheOption) {
    const QString all = QStringLiteral("\\/*?\"<>|$&()[{;~`'");
    // Guards the count of 18 that the expected run of underscores below is built from.
    ASSERT_EQ(all.size(), 18);
    const QString text = QStringLiteral("A") + all + QStringLiteral("]}Z");

    Module1::changeCharsForPC = false;
    EXPECT_EQ(clean(text), text);

    Module1::changeCharsForPC = true;
    // The closing "]" and "}" stay, although the opening "[" and "{" are replaced.
    EXPECT_EQ(clean(text),
              QStringLiteral("A") + QString(18, QLatin1Char('_')) + QStringLiteral("]}Z"));
    EXPECT_EQ(clean(QStringLiteral("AC/DC: Live")), QStringLiteral("AC_DC_ Live"));
}

TEST_F(CheckCharacters, CleansOnlyTheCurrentRowsNameColumns) {
    CopyList list;
    fillCopyRow(list, 0, "a:b", "x:y", "x:y", "x:y", "x:y");
    // Location, track, row and rating carry colons that must survive. The test does not set
    // changeCharsForPC, so the results for "Alb?" and "Comp*" rest on the value the option starts
    // with.
    fillCopyRow(list, 1, ":F00:.mp3", " .Art. ", "Alb?", "Comp*", "So:ng", "0:7", "1:2");
    list.aCopyList(1, CopyList::colRating) = "a:b";
    list.copyListPointer = 1;
    list.CheckCharacters();
    EXPECT_EQ(list.aCopyList(0, CopyList::colArtist), "x:y"); // another row: untouched
    EXPECT_EQ(list.aCopyList(1, CopyList::colLocation), ":F00:.mp3");
    EXPECT_EQ(list.aCopyList(1, CopyList::colArtist), ".Art.");
    EXPECT_EQ(list.aCopyList(1, CopyList::colAlbum), "Alb_");
    EXPECT_EQ(list.aCopyList(1, CopyList::colComposer), "Comp_");
    EXPECT_EQ(list.aCopyList(1, CopyList::colSong), "So_ng");
    EXPECT_EQ(list.aCopyList(1, CopyList::colTrack), "0:7");
    EXPECT_EQ(list.aCopyList(1, CopyList::colRow), "1:2");
    EXPECT_EQ(list.aCopyList(1, CopyList::colRating), "a:b");
}

// For such a job the whole clean-up is skipped, including the trim and the colons, which are
// otherwise handled whatever the option says.
TEST_F(CheckCharacters, AddToITunesJobKeepsTheNames) {
    Module1::needToAddToLibrary = true;
    for (bool option : {false, true}) {
        Module1::changeCharsForPC = option;
        EXPECT_EQ(clean(QStringLiteral(" .a:b/c? ")), QStringLiteral(" .a:b/c? "));
    }
}

// A name of periods only becomes empty, meaning no name, while "..mp3" stays because it holds
// other characters. With its slash replaced, "../x" is one plain name, ".._x".
TEST(SafeName, NothingLeavesItsFolder) {
    const PeriodCase cases[] = {
        {"", ""},         {".", ""},          {"..", ""},
        {"...", ""},      {"a/b", "a_b"},     {"/", "_"},
        {"../x", ".._x"}, {"..mp3", "..mp3"}, {"Song.mp3", "Song.mp3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameCleanup::safeName(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    // Built from pieces because the table's C strings would end at the null character.
    EXPECT_EQ(NameCleanup::safeName(QStringLiteral("a") + QChar(0) + QStringLiteral("b")),
              QStringLiteral("a_b"));
}

} // namespace
