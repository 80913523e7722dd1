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
// ends. The database itself is a file that cannot be read; a compressed one does not
// inflate, so there is no database; the others give nothing.
TEST_F(CraftedDeviceTest, SpecialFilesInTheDevicesPlacesReadAsMissing) {
    struct Case {
        const char* file;
        const char* status;  // what the load says afterwards
        const char* message; // the one message shown, if any
    } cases[] = {
        {"iTunesDB", "", "NilObject in Build New List"},
        {"iTunesCDB", "No Database Found", nullptr},
        {"OTGPlaylistInfo", "4 songs loaded", nullptr},
        {"OTGPlaylistInfo_1", "4 songs loaded", nullptr},
        {"Play Counts", "4 songs loaded", nullptr},
    };
    const FolderItem root = volumes.addIPod(QStringLiteral("IPOD"));
    const QString folder = root.path() + "/iPod_Control/iTunes";
    for (const Special kind : {Special::Fifo, Special::LinkToDevZero}) {
        for (const Case& c : cases) {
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

} // namespace
} // namespace road
