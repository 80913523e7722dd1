// The song recovery listing and the Recover Songs sheet.
#include "copy/SongModule.h"
#include "device/Recovery.h"
#include "framework/Controls.h"
#include "test_road_fixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace road {
namespace {

// Lists the song files of an iPod straight from its folders, without a database, and checks the
// rows, the state of the views afterwards and the sheet that starts the listing. RecoverThread
// takes its device from Module1::iPodFound and Module1::currentiPod, so both must be set before it
// starts, and its rows are complete only once the scheduler is idle. It writes to ListBox1 and
// empties the song tables. Each row's Location is text that SongModule::convertiPodPath must be
// able to turn back into the file.
class RecoveryTest : public RoadTest {
protected:
    // Runs one listing to its end.
    void list() {
        Thread::start<RecoverThread>();
        // A fatal assertion ends only this helper, so the calling test goes on to its own checks
        // even when the listing did not finish in time.
        ASSERT_TRUE(Scheduler::instance().runUntilIdle(20000));
    }
    // A mounted iPod (volume `name`) whose song folders hold the given files.
    int iPodWithFiles(const QString& name, const QStringList& files) {
        // Adds the volume, creates the entries below its Music folder and makes it the current
        // device. An entry ending in "/" becomes an empty folder. EXPECT is used because ASSERT
        // cannot return from a function that yields a value.
        const FolderItem root = volumes.addIPod(name);
        for (const QString& f : files) {
            const QString path = root.path() + QStringLiteral("/iPod_Control/Music/") + f;
            // The parent of "F00/a.mp3" is F00, while for "F02/" the part before the last slash is
            // F02 itself, so one call creates the folder in both cases.
            EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            if (!f.endsWith('/')) {
                EXPECT_TRUE(writeFile(path, "x"));
            }
        }
        Module1::iPodFound = true;
        // The volume was added last, so its index is the count minus one.
        Module1::currentiPod = volumes.count() - 1;
        return Module1::currentiPod;
    }
    QStringList songColumn() const { return column(*w->ListBox1, Module1::songCol); }
};

// Which song folders are visited, in which order.
struct FolderCase {
    const char* name;
    QStringList entries; // of iPod_Control/Music ("/" makes a folder)
    // The folder names expected back, in the order the listing would go through them.
    QStringList visited;
};
class SongFolderTest : public RecoveryTest, public ::testing::WithParamInterface<FolderCase> {};

// Calls Recovery::songFolders directly, without a thread or views, so only the choice and order of
// folders are tested.
TEST_P(SongFolderTest, EveryNumberedFolderInNumericOrder) {
    const FolderCase& c = GetParam();
    const FolderItem root = volumes.addIPod(QStringLiteral("IPOD"));
    const FolderItem music = root.child("iPod_Control").child("Music");
    for (const QString& e : c.entries) {
        if (e.endsWith('/'))
            ASSERT_TRUE(QDir().mkpath(music.path() + '/' + e));
        else
            ASSERT_TRUE(writeFile(music.path() + '/' + e, "x"));
    }
    QStringList visited;
    for (const FolderItem& f : Recovery::songFolders(music))
        visited << f.name();
    EXPECT_EQ(visited, c.visited);
}

// Names such as F00 to F19, both ends included. Two digits is the least width, so 7 becomes F07
// and 100 would become F100.
QStringList numbered(int from, int to) {
    QStringList l;
    for (int i = from; i <= to; ++i)
        l << QStringLiteral("F%1").arg(i, 2, 10, QLatin1Char('0'));
    return l;
}
// Works on its own copy of the list and adds the slash that makes the test create a folder instead
// of a file.
QStringList asFolders(QStringList l) {
    for (QString& s : l)
        s += '/';
    return l;
}

// NumbersNotNames tells numeric from text order: sorted as text, F10 and F100 would come before
// F7. In OnlySongFolders "F01" is a plain file, "Fx1" and "F" have no proper number, and the
// lower-case "f02" still counts.
INSTANTIATE_TEST_SUITE_P(
    Layouts, SongFolderTest,
    ::testing::Values(
        FolderCase{"TwentyFolders", asFolders(numbered(0, 19)), numbered(0, 19)},
        FolderCase{"OneMoreItem", asFolders(numbered(0, 19)) << "Extra", numbered(0, 19)},
        // Gaps in the numbering do not hide the folders after them.
        FolderCase{"Gaps", {"F00/", "F05/"}, {"F00", "F05"}},
        FolderCase{
            "NumbersNotNames", {"F100/", "F7/", "F99/", "F10/"}, {"F7", "F10", "F99", "F100"}},
        FolderCase{
            "OnlySongFolders", {"F01", "Fx1/", "F/", "f02/", "Artwork/", "F03/"}, {"f02", "F03"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecoveryTest, ListsEverySongFileOfADamagedIPod) {
    SampleIpod::Options o;
    // No database is written, so every row must come from the folders themselves.
    o.database = SampleIpod::Database::None;
    o.songs = 60;
    o.songFolders = 4;
    SampleIpod::Summary sample;
    // A volume named like a folder on the path: only the leading volume name goes.
    const int v = addSample(QStringLiteral("Music"), o, &sample);
    Module1::iPodFound = true;
    Module1::currentiPod = v;
    // Leaves a table, an artist, a row and a visible view as an earlier read would, so that the
    // checks at the end can show the listing cleared them.
    Module1::aSongs.redim(3, 19);
    Module1::aArtist = Array<QString>{QStringLiteral("x")};
    w->ListBox2->addRow(QStringLiteral("All"));
    w->ListBox1b->setVisible(true);

    list();

    ListBox& songs = *w->ListBox1;
    ASSERT_EQ(songs.listCount(), 60);
    QStringList expectedNums;
    // The numbers shown start at 1 while the rows start at 0.
    for (int i = 1; i <= 60; ++i)
        expectedNums << QString::number(i);
    EXPECT_EQ(column(songs, Module1::numCol), expectedNums);
    // Folder by folder, in each folder's order.
    EXPECT_EQ(songs.cell(0, Module1::songCol), QStringLiteral("KRV00001.wav"));
    // The sample deals its songs to the 4 folders in turn, so F00 holds 1, 5, 9 and so on up to
    // 57. Row 14 is the last of its 15 files, and row 15 starts F01 with song 2.
    EXPECT_EQ(songs.cell(1, Module1::songCol), QStringLiteral("KRV00005.wav"));
    EXPECT_EQ(songs.cell(14, Module1::artCol), QStringLiteral("F00")); // 15 files in F00
    // Without a database there is no artist or album to show, so both columns carry the folder's
    // name.
    EXPECT_EQ(songs.cell(14, Module1::albCol), QStringLiteral("F00"));
    EXPECT_EQ(songs.cell(15, Module1::artCol), QStringLiteral("F01"));
    EXPECT_EQ(songs.cell(15, Module1::fldCol),
              QStringLiteral(":iPod_Control:Music:F01:KRV00002.wav"));
    for (int r = 0; r < songs.listCount(); ++r) {
        // Each Location leads the copy jobs to the file.
        const FolderItem f = SongModule::convertiPodPath(v, songs.cell(r, Module1::fldCol));
        ASSERT_FALSE(f.isNil());
        EXPECT_TRUE(f.exists()) << f.path().toStdString();
        // Columns the listing has no values for must be empty, not filled with zeros.
        for (int c :
             {Module1::genCol, Module1::sizCol, SongModule::playCountCol, Module1::songIDcol})
            EXPECT_TRUE(songs.cell(r, c).isEmpty());
    }

    EXPECT_TRUE(songs.visible());
    for (ListBox* l : {w->ListBox1b, w->ListBox1c, w->ListBox1d, w->ListBox2, w->ListBox3})
        EXPECT_FALSE(l->visible()) << l->objectName().toStdString();
    EXPECT_EQ(w->ListBox2->listCount(), 0);
    // No rows and no columns remain, not even the unused row 0 that a loaded table keeps.
    EXPECT_EQ(Module1::aSongs.rowCount(), 0);
    EXPECT_EQ(Module1::aSongs.columnCount(), 0);
    EXPECT_TRUE(Module1::aArtist.empty());
    EXPECT_FALSE(Module1::CancelList);
    EXPECT_FALSE(ProgressWindow::exists());
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
}

// Only the device's own regular files are listed: links leading out of it (absolute or
// relative, a song folder or the Music folder linked elsewhere), FIFOs and device nodes are
// left out, and counted nowhere.
TEST_F(RecoveryTest, ListsOnlyRegularFilesInsideTheDevice) {
    // This folder lies outside the iPod's volume and plays the part of the user's own files; it is
    // removed when the test ends.
    QTemporaryDir home;
    ASSERT_TRUE(writeFile(home.path() + "/id_key", "secret"));
    ASSERT_TRUE(QDir().mkpath(home.path() + "/Folder"));
    ASSERT_TRUE(writeFile(home.path() + "/Folder/S9.mp3", "secret"));
    const int v = iPodWithFiles(QStringLiteral("IPOD"), {"F00/S1.mp3", "F01/S2.mp3"});
    const QString music = volumes.root(v).path() + "/iPod_Control/Music";
    const auto link = [](const QString& target, const QString& at) {
        // symlink returns 0 on success and stores the target as written, so a relative target is
        // resolved from the folder that holds the link.
        return ::symlink(target.toUtf8().constData(), at.toUtf8().constData()) == 0;
    };
    ASSERT_TRUE(link(home.path() + "/id_key", music + "/F00/Absolute.mp3"));
    // Surplus ".." steps at the root stay at the root, so the path leads out of the device however
    // deep the volume lies.
    ASSERT_TRUE(link("../../../../../../../../../.." + home.path() + "/id_key",
                     music + "/F00/Relative.mp3"));
    // This link ends at a regular file on the same device, so it is listed under its own name and
    // the song appears twice in the result.
    ASSERT_TRUE(link("../F01/S2.mp3", music + "/F00/Inside.mp3"));
    ASSERT_TRUE(link("/dev/zero", music + "/F00/Zero.mp3"));
    // Opening a FIFO for reading can wait forever for a writer, so the listing has to judge it by
    // its type.
    ASSERT_EQ(::mkfifo((music + "/F00/Fifo.mp3").toUtf8().constData(), 0600), 0);
    // The folder has a valid song folder name and a song inside; S9.mp3 missing from the rows
    // shows that the link was not followed.
    ASSERT_TRUE(link(home.path() + "/Folder", music + "/F02"));

    // The thread object is kept so that its total can be read after it has finished.
    auto thread = Thread::start<RecoverThread>();
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(20000));
    EXPECT_EQ(songColumn(), (QStringList{"Inside.mp3", "S1.mp3", "S2.mp3"}));
    // The total must leave out the same entries as the rows, or the status line would count
    // towards a number it never reaches.
    EXPECT_EQ(thread->totalSongs, 3);

    // The whole Music folder linked elsewhere: nothing is listed.
    w->ListBox1->deleteAllRows();
    const QString moved = home.path() + "/Music";
    ASSERT_TRUE(QDir().rename(music, moved));
    // The Music folder is still reached by its usual path, but its files now lie outside the
    // device, so even the songs listed before must be left out.
    ASSERT_TRUE(link(moved, music));
    list();
    EXPECT_EQ(songColumn(), QStringList());
}

// A file whose name is not UTF-8 is listed, its name shown with a replacement character,
// and its Location leads the copy to the file by its real name.
TEST_F(RecoveryTest, ANameThatIsNotUtf8IsListedAndReachable) {
    const int v = iPodWithFiles(QStringLiteral("IPOD"), {"F00/Plain.mp3"});
    // The byte 0xE9 is not valid UTF-8 on its own. The path is kept as bytes from here on, because
    // a QString could not carry the name to the file system.
    const QByteArray raw =
        (volumes.root(v).path() + "/iPod_Control/Music/F00/").toUtf8() + "Caf\xe9.mp3";
    {
        // Written by its bytes: no text names it.
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "latin-1 song", 12), 12);
        ::close(fd);
    }
    list();

    ASSERT_EQ(w->ListBox1->listCount(), 2);
    // The replacement character has lost the original byte, so this text alone could not open the
    // file; the row's Location has to lead there.
    EXPECT_EQ(w->ListBox1->cell(0, Module1::songCol), QStringLiteral("Caf\uFFFD.mp3"));
    EXPECT_EQ(w->ListBox1->cell(1, Module1::songCol), QStringLiteral("Plain.mp3"));
    const FolderItem f = SongModule::convertiPodPath(v, w->ListBox1->cell(0, Module1::fldCol));
    ASSERT_FALSE(f.isNil());
    EXPECT_TRUE(f.isRegularFile());
    // The 12 bytes written above identify the file, and the copy must have the same length.
    EXPECT_EQ(f.length(), 12);
    QTemporaryDir out;
    EXPECT_TRUE(f.copyFileTo(FolderItem(out.path()).child("copy.mp3")));
    EXPECT_EQ(FolderItem(out.path()).child("copy.mp3").length(), 12);
}

TEST_F(RecoveryTest, StatusLineCountsFilesAgainstTheTotal) {
    EXPECT_EQ(Recovery::listingStatus(12, 3456),
              QStringLiteral("iPod Recover Activity: Listing #12 of 3456"));

    QStringList files;
    // Spreads 30 files over F00, F01 and F02 by the remainder of i: S00 goes to F00, S01 to F01,
    // S02 to F02 and S03 to F00 again, ten in each.
    for (int i = 0; i < 30; ++i)
        files << QStringLiteral("F%1/S%2.mp3")
                     .arg(i % 3, 2, 10, QLatin1Char('0'))
                     .arg(i, 2, 10, QLatin1Char('0'));
    iPodWithFiles(QStringLiteral("IPOD"), files);
    auto thread = Thread::start<RecoverThread>();
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(20000));
    EXPECT_EQ(thread->totalSongs, 30);
    EXPECT_EQ(w->ListBox1->listCount(), 30);
}

// After a database read the artist list has its "All" row selected; emptying it must not
// make the list engine swap the listed rows for the artist and album view.
TEST_F(RecoveryTest, ListingStaysInViewAfterARead) {
    SampleIpod::Options o;
    o.songs = 12;
    const int v = addSample(QStringLiteral("IPOD"), o);
    Module1::FindiPod();
    ASSERT_EQ(status(), QStringLiteral("12 songs loaded"));
    ASSERT_TRUE(w->ListBox2->selected(0));
    // Clears the marks the read may have left, so that only the listing itself could make the list
    // engine act.
    Module1::artistChanged = Module1::albumChanged = false;
    ASSERT_EQ(Module1::currentiPod, v);
    // Starts the list engine's timer, which has to be running for the unwanted switch of views to
    // be possible.
    w->ListTimer->setMode(Timer::ModeMultiple);

    list();
    QElapsedTimer t;
    t.start();
    // Keeps the scheduler going for 400 ms so that the list engine has time to react; 2000 is the
    // limit if the condition is not met.
    Scheduler::instance().runUntil([&t] { return t.elapsed() > 400; }, 2000);

    EXPECT_EQ(w->ListBox1->listCount(), 12);
    EXPECT_TRUE(w->ListBox1->visible());
    EXPECT_FALSE(w->ListBox1b->visible());
    EXPECT_FALSE(w->ListBox2->visible());
}

// With no device set, the thread reports it in a dialog, but still empties the old rows and shows
// the song list.
TEST_F(RecoveryTest, NoIPodIsSaidAndNothingListed) {
    w->ListBox1->addRow(QStringLiteral("old"));

    list();

    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("There is no iPod connected.")});
    EXPECT_EQ(w->ListBox1->listCount(), 0);
    EXPECT_TRUE(w->ListBox1->visible());
    EXPECT_FALSE(ProgressWindow::exists());
}

TEST_F(RecoveryTest, MissingMusicFolderListsNothingQuietly) {
    // A plain volume is added and given an iPod_Control without a Music folder. This ends as an
    // empty listing, whereas a missing volume is reported in a dialog.
    const FolderItem root = volumes.add(QStringLiteral("BARE"));
    ASSERT_TRUE(QDir().mkpath(root.path() + "/iPod_Control"));
    Module1::iPodFound = true;
    Module1::currentiPod = volumes.count() - 1;

    list();

    EXPECT_EQ(w->ListBox1->listCount(), 0);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(RecoveryTest, AVolumeGoneIsAMissingObject) {
    Module1::iPodFound = true;
    // No volume has this index, so the thread fails on its first use of the device. The progress
    // window must close and the list must show in spite of that.
    Module1::currentiPod = 9;

    list();

    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("NilObjectException in RecoverThreadRun")});
    EXPECT_FALSE(ProgressWindow::exists());
    EXPECT_TRUE(w->ListBox1->visible());
}

TEST_F(RecoveryTest, ACancelStopsAtTheNextFolderAndIsCleared) {
    iPodWithFiles(QStringLiteral("IPOD"), {"F00/a.mp3", "F01/b.mp3", "F02/"});
    Module1::CancelList = true; // raised before the listing: the counting still runs

    auto thread = Thread::start<RecoverThread>();
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(20000));

    // Both files are counted because the count ignores the flag; the listing then stops before its
    // first folder, so no row is added.
    EXPECT_EQ(thread->totalSongs, 2);
    EXPECT_EQ(w->ListBox1->listCount(), 0);
    // The listing lowers the flag itself, otherwise the next one would be cancelled as well.
    EXPECT_FALSE(Module1::CancelList);
}

TEST_F(RecoveryTest, SheetTextsAndButtons) {
    RecoverWindow& sheet = RecoverWindow::instance();
    EXPECT_EQ(sheet.size(), QSize(594, 378));
    EXPECT_EQ(sheet.OKButton->text(), QStringLiteral("OK"));
    EXPECT_EQ(sheet.OKButton->geometry(), QRect(505, 341, 69, 20));
    EXPECT_EQ(sheet.CancelButton->geometry(), QRect(416, 341, 69, 20));
    EXPECT_EQ(sheet.StaticText1->text(), QStringLiteral("Recover Songs"));
    EXPECT_EQ(sheet.Canvas1->geometry(), QRect(40, 78, 96, 96));
    // The constants break their lines with "\r". The label is compared with the result of
    // Dialogs::displayText, which prepares the text for display.
    EXPECT_TRUE(RecoverWindow::explanationText().contains(
        QStringLiteral("can not view your songs and playlists using the program normally.\r\r"
                       "Korvessa must have found your iPod")));
    EXPECT_TRUE(RecoverWindow::stepsText().startsWith(
        QStringLiteral("Follow these steps to rebuild a damaged iPod song database: \r\r1. ")));
    EXPECT_TRUE(RecoverWindow::stepsText().contains(QStringLiteral(
        "reformat the iPod.  \r6. Use iTunes to restore the backed up music to the iPod.")));
    EXPECT_EQ(sheet.StaticText3->text(), Dialogs::displayText(RecoverWindow::stepsText()));
    // The canvas is painted into a pixmap, so no window needs to be on the screen.
    QPixmap icon(96, 96);
    QPainter g(&icon);
    sheet.Canvas1_Paint(g); // draws our artwork without failing
    g.end();

    // Return presses Cancel: the sheet closes and nothing is listed.
    sheet.ShowWithin(w);
    QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers the key to the sheet before it returns, without needing focus, so the
    // result can be checked on the next line.
    QApplication::sendEvent(&sheet, &ret);
    EXPECT_FALSE(RecoverWindow::exists());
    // No thread is waiting either, so no listing can start later.
    EXPECT_EQ(Scheduler::instance().threadCount(), 0);
}

TEST_F(RecoveryTest, OkStartsTheListingAndCloses) {
    iPodWithFiles(QStringLiteral("IPOD"), {"F00/a.mp3", "F00/b.mp3"});
    RecoverWindow::instance().ShowWithin(w);

    // click() runs the button's handler at once, so the sheet is gone on return, while the listing
    // it started still needs the scheduler to run. The sheet is not touched after this.
    RecoverWindow::instance().OKButton->click();

    EXPECT_FALSE(RecoverWindow::exists());
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(20000));
    EXPECT_EQ(songColumn(), (QStringList{"a.mp3", "b.mp3"}));
}

} // namespace
} // namespace road
