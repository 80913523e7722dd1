// Deleting the working copies and the staging folders.
#include "device/WorkingCopies.h"
#include "test_road_fixture.h"

#include <QDir>
#include <QFileInfo>

namespace road {
namespace {

class WorkingCopiesTest : public RoadTest {
protected:
    QString temp() const { return folders.temporary().path(); }
    QString music() const { return folders.music().path(); }
    // Makes the files and folders named under `base`; a trailing "/" makes a folder.
    static void make(const QString& base, const QStringList& paths) {
        for (const QString& p : paths) {
            const QString full = base + '/' + p;
            if (p.endsWith('/')) {
                ASSERT_TRUE(QDir().mkpath(full));
            } else {
                ASSERT_TRUE(QDir().mkpath(QFileInfo(full).path()));
                ASSERT_TRUE(writeFile(full, "x"));
            }
        }
    }
    // Whether an entry is there, a link counting as itself (not its target).
    static bool there(const QString& path) {
        const QFileInfo fi(path);
        return fi.exists() || fi.isSymLink();
    }
};

TEST_F(WorkingCopiesTest, TheFourCopiesGoThePhoneFetchesStay) {
    make(temp(), {"iTunesDB", "Play Counts", "OTGPlaylistInfo", "iTunesPrefs", "iTunesCDB",
                  "iPhonePlayCounts"});

    w->DeleteTempFiles();

    for (const char* gone : {"iTunesDB", "Play Counts", "OTGPlaylistInfo", "iTunesPrefs"})
        EXPECT_FALSE(there(temp() + '/' + gone)) << gone;
    for (const char* kept : {"iTunesCDB", "iPhonePlayCounts"})
        EXPECT_TRUE(there(temp() + '/' + kept)) << kept;
}

TEST_F(WorkingCopiesTest, NothingThereIsNoFailure) {
    w->DeleteTempFiles();
    EXPECT_TRUE(QDir(temp()).isEmpty());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// A Music folder of 6,000 files and a staging folder of 2,000: each folder's listing is read
// once (reading it for every item kept the window blank for a minute at start and quit).
TEST_F(WorkingCopiesTest, ThousandsOfFilesReadEachFolderOnce) {
    QStringList files;
    for (int i = 0; i < 6000; ++i)
        files << QStringLiteral("Song %1.mp3").arg(i);
    for (int i = 0; i < 2000; ++i)
        files << QStringLiteral("_Korvessa Music_1/Part %1.mp3").arg(i);
    files << QStringLiteral("_Korvessa Music_1/Sub/Inner.mp3");
    make(music(), files);
    const qint64 before = FolderItem::listingsRead();

    w->DeleteTempFiles();

    EXPECT_LE(FolderItem::listingsRead() - before, 3); // Music, the staging folder, Sub
    EXPECT_FALSE(there(music() + QStringLiteral("/_Korvessa Music_1")));
    EXPECT_EQ(QDir(music()).entryList(QDir::Files).size(), 6000);
}

// Entries of the Music folder before the call, and whether each is there after it.
struct StagingCase {
    const char* name;
    QStringList before;
    QStringList kept;
    QStringList gone;
};
class StagingFolderTest : public WorkingCopiesTest,
                          public ::testing::WithParamInterface<StagingCase> {};

TEST_P(StagingFolderTest, StagingFoldersAreEmptiedOneLevelDownAndDeleted) {
    const StagingCase& c = GetParam();
    make(music(), c.before);

    w->DeleteTempFiles();

    for (const QString& p : c.kept)
        EXPECT_TRUE(there(music() + '/' + p)) << p.toStdString();
    for (const QString& p : c.gone)
        EXPECT_FALSE(there(music() + '/' + p)) << p.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, StagingFolderTest,
    ::testing::Values(
        StagingCase{"FilesAndOneLevelOfFolders",
                    {"_Korvessa Music_1/a.mp3", "_Korvessa Music_1/Artist/b.mp3",
                     "_Korvessa Music_1/Artist/c.mp3", "_Korvessa Music_1/z.mp3",
                     "_Korvessa Music_2/d.mp3"},
                    {},
                    {"_Korvessa Music_1", "_Korvessa Music_2"}},
        StagingCase{"PrefixIgnoresCase", {"_korvessa music_x/a.mp3"}, {}, {"_korvessa music_x"}},
        StagingCase{"NotAStagingFolder",
                    {"_Korvessa Music_file", "_Korvessa Music/a.mp3", "Albums/_Korvessa Music_/a"},
                    {"_Korvessa Music_file", "_Korvessa Music/a.mp3", "Albums/_Korvessa Music_/a"},
                    {}},
        // A folder two levels down is not emptied: the sub-folder holding it, everything
        // after it and the staging folder stay; what came before it goes.
        StagingCase{
            "DeepFolderStops",
            {"_Korvessa Music_1/a.mp3", "_Korvessa Music_1/b/c/d.mp3", "_Korvessa Music_1/b/e.mp3",
             "_Korvessa Music_1/z.mp3"},
            {"_Korvessa Music_1/b/c/d.mp3", "_Korvessa Music_1/b/e.mp3", "_Korvessa Music_1/z.mp3"},
            {"_Korvessa Music_1/a.mp3"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Links are deleted as what they are; what they point at is never touched.
TEST_F(WorkingCopiesTest, LinksAreNeverFollowed) {
    QTemporaryDir outside;
    make(outside.path(), {"keep/precious.mp3", "keepdir/sub/precious.mp3"});
    make(music(), {"_Korvessa Music_1/a.mp3", "_Korvessa Music_1/Sub/"});
    const QString staging = music() + QStringLiteral("/_Korvessa Music_1");
    ASSERT_TRUE(QFile::link(outside.path() + "/keep", staging + "/linked"));
    ASSERT_TRUE(QFile::link(outside.path() + "/keepdir", staging + "/Sub/linked"));
    // A link in the Music folder that looks like a staging folder is not one.
    ASSERT_TRUE(QFile::link(outside.path() + "/keep", music() + "/_Korvessa Music_link"));

    w->DeleteTempFiles();

    EXPECT_FALSE(there(staging));
    EXPECT_TRUE(there(music() + "/_Korvessa Music_link"));
    EXPECT_TRUE(QFileInfo::exists(outside.path() + "/keep/precious.mp3"));
    EXPECT_TRUE(QFileInfo::exists(outside.path() + "/keepdir/sub/precious.mp3"));
}

} // namespace
} // namespace road
