// A crafted or unlucky device: special files in the places of the device's own files, and a
// compressed database that would fill the runtime folder.
#include "device/ConvertCDB.h"
#include "device/WorkingCopies.h"
#include "test_road_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

namespace road {
namespace {

class CraftedDeviceTest : public RoadTest {
};

// What stands in a device file's place instead of the file.
enum class Special { Fifo, LinkToDevZero };

bool makeSpecial(const QString& path, Special kind) {
    QFile::remove(path);
    const QByteArray p = path.toUtf8();
    return kind == Special::Fifo ? ::mkfifo(p.constData(), 0600) == 0
                                 : ::symlink("/dev/zero", p.constData()) == 0;
}

// Each kind of device file the load reads whole, as a FIFO (which would block the read for
// good) and as a link to /dev/zero (which would be read until memory runs out): the load
// ends. A FIFO as the database is a file that cannot be read, as a compressed one it does not
// inflate, so there is no database; a link out of the device is no file of the device; the
// other files give nothing.
TEST_F(CraftedDeviceTest, SpecialFilesInTheDevicesPlacesReadAsMissing) {
    struct Case {
        const char* file;
        Special kind;
        const char* status;  // what the load says afterwards ("": whatever it said before)
        const char* message; // the one message shown, if any
    } cases[] = {
        {"iTunesDB", Special::Fifo, "", "NilObject in Build New List"},
        {"iTunesCDB", Special::Fifo, "No Database Found", nullptr},
        // A link out of the device is no file of the device: the plain database is read.
        {"iTunesDB", Special::LinkToDevZero, "No Database Found", nullptr},
        {"iTunesCDB", Special::LinkToDevZero, "4 songs loaded", nullptr},
        {"OTGPlaylistInfo", Special::Fifo, "4 songs loaded", nullptr},
        {"OTGPlaylistInfo", Special::LinkToDevZero, "4 songs loaded", nullptr},
        {"OTGPlaylistInfo_1", Special::Fifo, "4 songs loaded", nullptr},
        {"OTGPlaylistInfo_1", Special::LinkToDevZero, "4 songs loaded", nullptr},
        {"Play Counts", Special::Fifo, "4 songs loaded", nullptr},
        {"Play Counts", Special::LinkToDevZero, "4 songs loaded", nullptr},
    };
    const FolderItem root = volumes.addIPod(QStringLiteral("IPOD"));
    const QString folder = root.path() + "/iPod_Control/iTunes";
    for (const Case& c : cases) {
        const Special kind = c.kind;
        SCOPED_TRACE(std::string(c.file) + (kind == Special::Fifo ? " as a FIFO"
                                                                   : " linked to /dev/zero"));
        resetDeviceGlobals();
        for (const char* name : {"iTunesDB", "iTunesCDB", "OTGPlaylistInfo",
                                 "OTGPlaylistInfo_1", "Play Counts"})
            QFile::remove(folder + "/" + name);
        ASSERT_TRUE(ITunesDBBuilder::writeITunesFiles(
            root.path(), {{"iTunesDB", smallDatabase(4, "Pod")},
                          {"OTGPlaylistInfo", ITunesDBBuilder::buildOTGPlaylistInfo({0})}}));
        ASSERT_TRUE(makeSpecial(folder + "/" + c.file, kind));

        Module1::FindiPod();
        ASSERT_TRUE(Scheduler::instance().runUntilIdle(10000));

        if (*c.status) {
            EXPECT_EQ(status(), QString::fromLatin1(c.status));
        }
        EXPECT_EQ(dialogs.messages(),
                  c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList());
        dialogs.clear();
        if (QByteArray(c.file) == "iTunesCDB") {
            EXPECT_FALSE(WorkingCopies::workingCopy(WorkingCopies::kITunesDB).exists());
        }
        if (QByteArray(c.file) == "OTGPlaylistInfo") {
            // The database's own list is read; no On-The-Go list is made from the FIFO.
            EXPECT_EQ(Module1::numOfLists, 2);
            for (int col = 0; col <= Module1::aPlaylists.ubound(2); ++col)
                EXPECT_NE(Module1::aPlaylists(0, col), QStringLiteral("On-The-Go"));
        }
    }
}

// A read that fails (the database a FIFO) after a device was read and shown: none of that
// device stays shown, neither its songs nor its artists and albums, its counts or its status.
TEST_F(CraftedDeviceTest, AFailedReadLeavesNothingOfTheDeviceReadBefore) {
    const FolderItem root = volumes.addIPod(QStringLiteral("IPOD"));
    const QString folder = root.path() + "/iPod_Control/iTunes";
    ASSERT_TRUE(ITunesDBBuilder::writeITunesFiles(root.path(),
                                                  {{"iTunesDB", smallDatabase(3, "Pod")}}));
    w->ListTimer->setMode(Timer::ModeMultiple);
    Module1::FindiPod();
    ASSERT_TRUE(Scheduler::instance().runUntil([&] { return w->ListBox1->listCount() == 3; }));
    w->ListBox2->setListIndex(1); // an artist chosen: its albums are listed
    ASSERT_TRUE(Scheduler::instance().runUntil([&] { return w->ListBox3->listCount() > 1; }));
    w->ListBox1c->addRow(QStringLiteral("a search result"));
    w->ListBox1d->addRow(QStringLiteral("a playlist's song"));
    ASSERT_EQ(status(), QStringLiteral("3 songs loaded"));
    ASSERT_FALSE(w->NumDisplayedStatic->text().isEmpty());
    ASSERT_FALSE(Module1::aAlbum.empty());

    ASSERT_TRUE(makeSpecial(folder + "/iTunesDB", Special::Fifo));
    w->ListAction();
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(10000));

    EXPECT_EQ(dialogs.messages(), QStringList{"NilObject in Build New List"});
    for (ListBox* list : {w->ListBox1, w->ListBox1b, w->ListBox1c, w->ListBox1d, w->ListBox2,
                          w->ListBox3})
        EXPECT_EQ(list->listCount(), 0) << list->objectName().toStdString();
    EXPECT_TRUE(Module1::aArtist.empty());
    EXPECT_TRUE(Module1::aAlbum.empty());
    EXPECT_EQ(status(), QString());
    EXPECT_EQ(w->NumDisplayedStatic->text(), QString());
    EXPECT_EQ(Module1::selectedSongs, 0);
    for (int r = 1; r <= Module1::aSongs.ubound(1); ++r)
        EXPECT_EQ(Module1::aSongs(r, Module1::songCol), QString()) << r;
}

// The device's own files linked to files of the user's (here a database of two songs, a
// play-count file and an On-The-Go list): none is read as the device's.
TEST_F(CraftedDeviceTest, DeviceFilesLinkedOffTheDeviceReadAsMissing) {
    QTemporaryDir home;
    const QString other = home.path() + "/other";
    ASSERT_TRUE(writeFile(other, smallDatabase(2, "Not the device")));
    const FolderItem root = volumes.addIPod(QStringLiteral("IPOD"));
    const QString folder = root.path() + "/iPod_Control/iTunes";
    const auto link = [&](const char* name) {
        QFile::remove(folder + "/" + name);
        return ::symlink(other.toUtf8().constData(), (folder + "/" + name).toUtf8().constData()) ==
               0;
    };

    ASSERT_TRUE(link("iTunesDB"));
    Module1::FindiPod();
    EXPECT_EQ(status(), QStringLiteral("No Database Found"));

    // A compressed database linked off the device leaves the plain one to be read; linked
    // On-The-Go and play-count files add nothing.
    resetDeviceGlobals();
    ASSERT_TRUE(writeFile(folder + "/iTunesDB.tmp", smallDatabase(4, "Pod")));
    ASSERT_TRUE(QFile::remove(folder + "/iTunesDB"));
    ASSERT_TRUE(QFile::rename(folder + "/iTunesDB.tmp", folder + "/iTunesDB"));
    for (const char* name : {"iTunesCDB", "OTGPlaylistInfo", "Play Counts"})
        ASSERT_TRUE(link(name));
    Module1::FindiPod();
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(10000));
    EXPECT_EQ(status(), QStringLiteral("4 songs loaded"));
    EXPECT_EQ(Module1::numOfLists, 2);
    EXPECT_EQ(Module1::aSongs(1, SongModule::playCountCol), QString());
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
}

TEST_F(CraftedDeviceTest, CompressedDatabaseIsInflatedOncePerSearch) {
    const int v = addIPod(
        QStringLiteral("IPOD"),
        {{"iTunesCDB", ITunesDBBuilder::buildITunesCDB(smallDatabase(3, "Compressed"))}});
    const FolderItem copy = WorkingCopies::workingCopy(WorkingCopies::kITunesDB);
    Module1::currentiPod = v;
    Module1::iPodFound = true;
    addRowQuietly(QStringLiteral("IPOD"));
    Module1::aAvailableiPods.redim(0);
    Module1::aAvailableiPods(0) = v;

    // The search's own listing changes the pop-up, whose handler asks for a read: the read
    // that the search does at its end is the one that inflates.
    Module1::lookingForiPods = true;
    w->BuildNewList();
    EXPECT_FALSE(copy.exists());

    Module1::lookingForiPods = false;
    w->BuildNewList();
    EXPECT_TRUE(copy.exists());
    EXPECT_EQ(status(), QStringLiteral("3 songs loaded"));
}

// A small compressed file that inflates beyond what the largest accepted database needs is
// refused, and leaves no working copy in the runtime folder.
TEST_F(CraftedDeviceTest, CompressedDatabaseCannotFillTheRuntimeFolder) {
    EXPECT_LE(Module1::kMaxInflatedBytes, qsizetype(512) << 20);
    const QByteArray header = smallDatabase(1, "Pod").left(244);
    const QByteArray bomb = ITunesDBBuilder::compressedFile(
        header, QByteArray(qsizetype(Module1::kMaxInflatedBytes) + 1, '\0'));
    EXPECT_LT(bomb.size(), 2 << 20);
    const int v = addIPod(QStringLiteral("IPOD"), {{"iTunesCDB", bomb}});
    (void)v;

    Module1::FindiPod();

    EXPECT_EQ(status(), QStringLiteral("No Database Found"));
    EXPECT_FALSE(WorkingCopies::workingCopy(WorkingCopies::kITunesDB).exists());
}

// A database of 237 KB, one playlist of 59,999 entries beside 660 empty ones: the playlist
// table is bounded by what such a file can hold, so it is refused (with the reader's own
// message) instead of costing a gigabyte; the songs are read.
TEST_F(CraftedDeviceTest, APlaylistFloodCostsWhatItsFileCanHold) {
    const QByteArray flood = ITunesDBBuilder::buildPlaylistFlood();
    EXPECT_LT(flood.size(), 240 * 1024);
    addIPod(QStringLiteral("IPOD"), {{"iTunesDB", flood}});

    Module1::FindiPod();
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(20000));

    EXPECT_EQ(status(), QStringLiteral("1 songs loaded"));
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("OutOfBounds in Read Playlist Thread")});
    EXPECT_LT(Module1::aPlaylists.rowCount() * Module1::aPlaylists.columnCount(),
              ReadPlaylistsThread::cellBoundFor(flood.size()));

    // The same lists with real records in a file of their size are read.
    EXPECT_GE(ReadPlaylistsThread::cellBoundFor(60 << 20), ReadPlaylistsThread::kMaxCells);
}

} // namespace
} // namespace road
