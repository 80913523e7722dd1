// The song list export: the file's lines from the shown columns of the visible song list.
#include "app/MainWindow.h"
#include "copy/Export.h"
#include "device/Module1.h"
#include "device/ProgressWindow.h"
#include "framework/Exceptions.h"
#include "framework/ListBox.h"
#include "framework/Thread.h"
#include "framework/Timer.h"
#include "framework/WindowAccessor.h"
#include "support/FakeDialogs.h"
#include "support/QtPrinters.h"
#include "support/StartValues.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <map>
#include <set>
#include <vector>

namespace {

// Separates the exported columns, and also goes inside a cell in one test to show that quoting
// leaves it alone.
const QString kTab(QChar(9));

// An unopenable file gives the same empty result as an empty one, so a missing export shows up as
// a failed comparison with the expected text.
QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Each test fills the real main window's list boxes, queues the answer to the save dialog and runs
// the export on the test's own thread. The expected text comes from line(), which quotes through
// the same csvQuotes as the export. Literal strings in some tests and the CsvQuotes test therefore
// check the quoting independently.
class ExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        Module1::resetToStartValues();
        w = &Single<MainWindow>::get();
        if (w->ListTimer) w->ListTimer->setMode(Timer::ModeOff);
        // Every list starts empty and hidden, so a test chooses the exported list by showing it.
        for (ListBox* l : {w->ListBox1, w->ListBox1b, w->ListBox1c, w->ListBox1d}) {
            l->deleteAllRows();
            l->setVisible(false);
            QStringList headings;
            for (int c = 0; c < 20; ++c) {
                headings << QStringLiteral("H%1").arg(c);
                // This flag decides whether the export includes a column: true for 0 to 18 here,
                // false for 19.
                l->setColumnUserResizable(c, c != 19); // SongID hidden, as at start
            }
            l->setHeadings(headings);
        }
        file = FolderItem(dir.path() + QStringLiteral("/Korvessa Export.tab"));
    }
    void TearDown() override {
        // Threads left by a test run out first, because they may still reach for the windows that
        // are destroyed next.
        Scheduler::instance().runUntilIdle(5000);
        if (ProgressWindow::exists()) ProgressWindow::instance().close();
        delete MainWindow::existing();
        TestSupport::processDeferredDeletes();
        Module1::resetToStartValues();
    }

    // A row whose cell c is "r<row>c<c>", with `overrides` put in.
    static QStringList row(int r, const std::map<int, QString>& overrides = {}) {
        QStringList cells;
        for (int c = 0; c < 20; ++c)
            cells << QStringLiteral("r%1c%2").arg(r).arg(c);
        // Keys must lie between 0 and 19, since indexing does not lengthen the list.
        for (const auto& [c, text] : overrides)
            cells[c] = text;
        return cells;
    }
    // The line the export writes for `cells` when the columns in `hidden` are not shown.
    static QString line(const QStringList& cells, const std::set<int>& hidden) {
        QString out;
        // Columns 0 to 18 each bring their own tab, while column 19 brings none. With 19 hidden
        // the line therefore ends in a tab and a line feed; with {4, 19} hidden it holds 18 cells
        // and 18 tabs.
        for (int c = 0; c < 19; ++c)
            if (!hidden.count(c)) out += SongModule::csvQuotes(cells[c]) + kTab;
        if (!hidden.count(19)) out += SongModule::csvQuotes(cells[19]);
        return out + QChar(10);
    }
    QStringList headings() const {
        QStringList h;
        for (int c = 0; c < 20; ++c)
            h << QStringLiteral("H%1").arg(c);
        return h;
    }
    void exportTo(const FolderItem& f) {
        // The answer must be queued before the call, because the export asks for its file while it
        // runs.
        dialogs.queueItem(f);
        SongModule::ExportCurrentList();
    }

    QTemporaryDir dir;
    ScopedFakeDialogs dialogs;
    MainWindow* w = nullptr;
    FolderItem file;
};

TEST_F(ExportTest, WritesTheShownColumnsOfEveryRowWithQuotesDoubled) {
    ListBox& l = *w->ListBox1b;
    l.setVisible(true);
    l.setColumnUserResizable(4, false); // Genre hidden by the user
    // The rows cover embedded quotes, an empty cell, a tab within a cell, text in the hidden
    // column 4 and characters outside ASCII.
    const QStringList rows[] = {
        row(0, {{1, QStringLiteral("Say \"Hi\"")}, {2, QString()}}),
        row(1, {{3, QStringLiteral("Tab") + kTab + QStringLiteral("in")}, {4, "hidden"}}),
        row(2, {{1, QStringLiteral("Ünïcödé ✓")}}),
    };
    for (const QStringList& r : rows)
        l.addRow(r);
    l.setSelected(1, true); // the selection does not matter

    exportTo(file);

    const std::set<int> hidden{4, 19};
    const QString expected = line(headings(), hidden) + line(rows[0], hidden) +
                             line(rows[1], hidden) + line(rows[2], hidden);
    EXPECT_EQ(QString::fromUtf8(readFile(file.path())), expected);
    // UTF-8 without a byte-order mark; the first row as it reads.
    EXPECT_TRUE(readFile(file.path()).startsWith("\"H0\"\t\"H1\"\t"));
    // Written out by hand so that a mistake in csvQuotes cannot cancel itself out. The empty cell
    // 2 becomes a bare pair of quotes, and r0c3 is followed directly by r0c5 because column 4 is
    // hidden.
    EXPECT_TRUE(
        QString::fromUtf8(readFile(file.path()))
            .contains(QStringLiteral("\"r0c0\"\t\"Say \"\"Hi\"\"\"\t\"\"\t\"r0c3\"\t\"r0c5\"")));
    EXPECT_EQ(dialogs.requests().size(), 1u);
    EXPECT_EQ(dialogs.requests()[0].kind, DialogKind::SaveFile);
    EXPECT_EQ(dialogs.requests()[0].defaultName, QStringLiteral("Korvessa Export.tab"));
    EXPECT_FALSE(ProgressWindow::exists());
}

TEST_F(ExportTest, TheSongIdColumnShownEndsEachLineWithoutATab) {
    ListBox& l = *w->ListBox1;
    l.setVisible(true);
    l.addRow(row(0, {{19, QStringLiteral("12345")}}));

    exportTo(file);
    const QString hiddenText = QString::fromUtf8(readFile(file.path()));
    // With SongID hidden, column 18 comes last and still keeps its tab.
    EXPECT_TRUE(hiddenText.endsWith(QStringLiteral("\"r0c18\"\t\n")));

    l.setColumnUserResizable(19, true);
    exportTo(file); // the earlier file is replaced
    const QString shown = QString::fromUtf8(readFile(file.path()));
    EXPECT_EQ(shown, line(headings(), {}) + line(row(0, {{19, QStringLiteral("12345")}}), {}));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("\"r0c18\"\t\"12345\"\n")));
}

TEST_F(ExportTest, ExportsTheFirstVisibleSongList) {
    // Two lists are visible at once, and only row 7 from the earlier one may appear in the file.
    w->ListBox1c->addRow(row(7));
    w->ListBox1c->setVisible(true);
    w->ListBox1d->addRow(row(8));
    w->ListBox1d->setVisible(true);
    exportTo(file);
    EXPECT_EQ(QString::fromUtf8(readFile(file.path())),
              line(headings(), {19}) + line(row(7), {19}));
}

TEST_F(ExportTest, NothingHappensWithoutRowsOrWithoutAFile) {
    w->ListBox1->setVisible(true);
    SongModule::ExportCurrentList(); // no rows: no dialog
    EXPECT_TRUE(dialogs.requests().empty());

    w->ListBox1->setVisible(false);
    // This list has a row but is not visible, so it must not be picked up.
    w->ListBox1d->addRow(row(0));
    SongModule::ExportCurrentList(); // no list shown
    EXPECT_TRUE(dialogs.requests().empty());

    w->ListBox1d->setVisible(true);
    // An empty item plays the cancelled dialog: the dialog was asked once, yet no file, sheet or
    // message follows.
    exportTo(FolderItem()); // cancelled
    EXPECT_EQ(dialogs.requests().size(), 1u);
    EXPECT_FALSE(file.exists());
    EXPECT_FALSE(ProgressWindow::exists());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(ExportTest, AFileThatCannotBeWrittenIsSaidAndLeavesNothing) {
    w->ListBox1->addRow(row(0));
    w->ListBox1->setVisible(true);
    // The parent folder does not exist, so the file cannot be created there.
    const FolderItem nowhere(dir.path() + QStringLiteral("/missing/Korvessa Export.tab"));
    exportTo(nowhere);
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("The export file could not be written.")});
    EXPECT_FALSE(nowhere.exists());
    EXPECT_FALSE(ProgressWindow::exists());
}

TEST_F(ExportTest, AFailedExportKeepsTheFileItWasToReplace) {
    {
        // The inner scope closes the file, so its text is on disk before the export starts.
        QFile f(file.path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the earlier export");
    }
    // The list changes under the export (another thread empties it at a yield): the export
    // fails, and the file the user chose is not left half written.
    ListBox& l = *w->ListBox1;
    l.setVisible(true);
    for (int r = 0; r < 200; ++r)
        l.addRow(row(r));
    class Emptier : public Thread {
    protected:
        void Event_Run() override {
            if (MainWindow* mw = MainWindow::existing()) mw->ListBox1->deleteAllRows();
        }
    };
    // A zero slice lets a yield hand over at once, which gives Emptier its turn while rows are
    // still being written.
    Scheduler::instance().setSliceMicroseconds(0);
    Thread::start<Emptier>();
    dialogs.queueItem(file);
    EXPECT_THROW(SongModule::ExportCurrentList(), OutOfBoundsException);
    // The scheduler is shared and TearDown does not restore the slice. EXPECT_THROW does not leave
    // the test on failure, so this line is still reached.
    Scheduler::instance().setSliceMicroseconds(5000);
    EXPECT_EQ(readFile(file.path()), QByteArray("the earlier export"));
    EXPECT_FALSE(ProgressWindow::exists());
}

TEST_F(ExportTest, TheSheetSaysExportingAndCountsTheRows) {
    ListBox& l = *w->ListBox1;
    l.setVisible(true);
    const int n = 45;
    for (int r = 0; r < n; ++r)
        l.addRow(row(r));
    // Looks at the sheet at the export's yields.
    struct Seen {
        // Values are copied out because the sheet is gone by the time they are checked.
        QString status;
        int maximum;
        int value;
    };
    class Watcher : public Thread {
    public:
        std::vector<Seen> seen;
        bool stop = false;

    protected:
        void Event_Run() override {
            while (!stop) {
                // The sheet exists only during the export, so turns before and after it record
                // nothing.
                if (ProgressWindow::exists()) {
                    ProgressWindow& s = ProgressWindow::instance();
                    seen.push_back(
                        {s.CopyStatic->text(), s.ProgressBar1->maximum(), s.ProgressBar1->value()});
                }
                // Without this yield the loop would keep control and the export could not advance.
                yieldPoint();
            }
        }
    };
    Scheduler::instance().setSliceMicroseconds(0);
    auto watcher = Thread::start<Watcher>();
    exportTo(file);
    // Must come before the run below, or the watcher would keep looping and the scheduler would
    // never become idle.
    watcher->stop = true;
    Scheduler::instance().runUntilIdle(5000);
    Scheduler::instance().setSliceMicroseconds(5000);

    // Without any samples the loop below would check nothing and pass.
    ASSERT_FALSE(watcher->seen.empty());
    int last = 0;
    for (const Seen& s : watcher->seen) {
        EXPECT_EQ(s.status, QStringLiteral("Exporting..."));
        EXPECT_EQ(s.maximum, n);
        // Equal values are allowed, since the watcher may look twice between two steps.
        EXPECT_GE(s.value, last); // one step per row, in order
        last = s.value;
    }
    // The last sample has to show 45 of 45, so the export must still yield once the bar is full
    // and before the sheet closes.
    EXPECT_EQ(last, n);
    EXPECT_FALSE(ProgressWindow::exists());
}

// The result is longer than the input by two plus its number of quotes: a single quote becomes
// four characters, and two become six. Tabs and line feeds pass through unchanged.
TEST(CsvQuotes, QuotesAndDoublesEveryQuote) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", "\"\""},
        {"plain", "\"plain\""},
        {"\"", "\"\"\"\""},
        {"a \"b\" c", "\"a \"\"b\"\" c\""},
        {"\"\"", "\"\"\"\"\"\""},
        {"tab\there\nand line", "\"tab\there\nand line\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SongModule::csvQuotes(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

} // namespace
