// Select all visible: the question for the whole library, no question for the other
// views, and the counts brought up to date in every case.
#include "ListsFixture.h"

namespace {

using namespace lists_test;
using namespace Module1;

// Both questions end with the same advice, set off from the question by two carriage returns.
const QString kAdvice = QStringLiteral(
    "If not, press No below and select the songs you wish to add from the window at the "
    "bottom. The shift key can be used to select multiple songs.");

struct QuestionCase {
    const char* name;
    // Selects the wording: true asks about adding to iTunes, false about copying.
    bool isAdd;
    DialogButton answer;
    const char* question;
    const char* title;
};

class AllSongsQuestion : public ListsTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(AllSongsQuestion, AskedForTheWholeLibrary) {
    const QuestionCase& c = GetParam();
    load(smallLibrary());
    pass();
    // Moved off the top so that the return to row 0 after Yes can be seen.
    w->ListBox1->setScrollPosition(3);
    // The answer has to be queued beforehand, because SelectAllVisible asks its question and uses
    // the answer within the one call.
    dialogs.queueButton(c.answer);

    const bool result = w->SelectAllVisible(c.isAdd);

    ASSERT_EQ(dialogs.requests().size(), 1u);
    const DialogRequest& q = dialogs.requests().front();
    EXPECT_EQ(q.text, QString(c.question) + "\r\r" + kAdvice);
    EXPECT_EQ(q.title, c.title);
    EXPECT_EQ(q.buttons, DialogButtons::YesNo);
    const bool yes = c.answer == DialogButton::Yes;
    EXPECT_EQ(result, yes);
    EXPECT_EQ(w->ListBox1->selCount(), yes ? 7 : 0);
    // The counts are current either way, before any copy starts.
    EXPECT_EQ(selectedSongs, yes ? 7 : 0);
    EXPECT_DOUBLE_EQ(SelectedSongsSize, yes ? 8.0 : 0.0);
    EXPECT_EQ(countsLine(), yes ? "7 Songs Displayed, 7 Songs Selected (8.0 MB)"
                                : "7 Songs Displayed, 0 Songs Selected (.0 MB)");
    if (yes) {
        EXPECT_EQ(w->ListBox1->scrollPosition(), 0);
    }
}

// Each wording is run with both answers, since the result and the counts may depend only on the
// answer and not on isAdd.
INSTANTIATE_TEST_SUITE_P(
    Answers, AllSongsQuestion,
    ::testing::Values(
        QuestionCase{"CopyYes", false, DialogButton::Yes,
                     "Do you really want to copy all of your music?", "Copy All Songs?"},
        QuestionCase{"CopyNo", false, DialogButton::No,
                     "Do you really want to copy all of your music?", "Copy All Songs?"},
        QuestionCase{"AddYes", true, DialogButton::Yes,
                     "Do you really want to add all of your music to iTunes?", "Add All Songs?"},
        QuestionCase{"AddNo", true, DialogButton::No,
                     "Do you really want to add all of your music to iTunes?", "Add All Songs?"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListsTest, OtherViewsAreSelectedWithoutAQuestion) {
    load(smallLibrary());
    pass();
    // Leaves Beck's three songs in ListBox1b. The question belongs to the full list in ListBox1,
    // so none may appear here. The 4.0 MB are Loser with 2.0 and two songs of 1.0 each.
    selectByName(*w->ListBox2, {"Beck"});
    pass();
    ASSERT_EQ(visibleList(), "ListBox1b");
    EXPECT_TRUE(w->SelectAllVisible(false));
    EXPECT_TRUE(dialogs.requests().empty());
    EXPECT_EQ(selectedRows(*w->ListBox1b), (QList<int>{0, 1, 2}));
    EXPECT_EQ(countsLine(), "3 Songs Displayed, 3 Songs Selected (4.0 MB)");
    EXPECT_EQ(selectedSongs, 3);
}

TEST_F(ListsTest, AnEmptyViewIsSelectedToo) {
    w->ListBox1->setVisible(false);
    w->ListBox1c->setVisible(true);
    // True means that a list was there to select from, not that anything was selected: ListBox1c
    // is visible but has no rows, and the count stays 0.
    EXPECT_TRUE(w->SelectAllVisible(true));
    EXPECT_TRUE(dialogs.requests().empty());
    EXPECT_EQ(selectedSongs, 0);
    EXPECT_EQ(countsLine(), "0 Songs Displayed, 0 Songs Selected (.0 MB)");
}

TEST_F(ListsTest, NoVisibleListSelectsNothing) {
    w->ListBox1->setVisible(false);
    // A leftover count, so that the 0 at the end shows the counts are brought up to date even when
    // no list is visible and the call returns false.
    selectedSongs = 5;
    EXPECT_FALSE(w->SelectAllVisible(false));
    EXPECT_TRUE(dialogs.requests().empty());
    EXPECT_EQ(selectedSongs, 0);
}

} // namespace
