// The copy job on a crafted or unlucky device: links leading out of it, special files in a
// song's place, names that collide with the job's own staged files or hold unpaired
// surrogates.
#include "test_copyjob_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace copyjob;

namespace {

const QString kCR(QChar(13));

class CraftedCopyJobTest : public CopyJobTest {
protected:
    void SetUp() override {
        CopyJobTest::SetUp();
        ASSERT_TRUE(home.isValid());
        secret = home.path() + QStringLiteral("/id_key");
        ASSERT_TRUE(writeFile(secret, kSecret));
        ASSERT_TRUE(writeFile(home.path() + QStringLiteral("/Folder/AAAA.mp3"), kSecret));
    }
    // Every file below the destination that holds the user's own bytes.
    QStringList leaked() const {
        QStringList out;
        for (const QString& f : filesBelow(destination.path()))
            if (readFile(destination.path() + '/' + f).contains(kSecret)) out << f;
        return out;
    }
    static bool link(const QString& target, const QString& at) {
        QFile::remove(at);
        QDir(at).removeRecursively();
        return ::symlink(target.toUtf8().constData(), at.toUtf8().constData()) == 0;
    }

    const QByteArray kSecret = QByteArrayLiteral("-----BEGIN PRIVATE KEY----- the user's own");
    QTemporaryDir home;
    QString secret;
};

// A song file, a song folder or the Music folder linked to a place outside the device: the
// song has no source on the device, is reported, and nothing of the user's reaches the
// destination; the other songs are copied.
TEST_F(CraftedCopyJobTest, LinksLeadingOutOfTheDeviceAreNoSource) {
    struct Case {
        const char* what;
        std::function<bool()> craft;
    } cases[] = {
        {"a song file linked by an absolute path",
         [this] { return link(secret, sourcePath(0)); }},
        {"a song file linked by a relative path",
         [this] {
             // F00 -> Music -> iPod_Control -> the volume -> the volumes' folder: then up to /.
             QString up;
             for (int i = 0; i < 12; ++i)
                 up += QStringLiteral("../");
             return link(up + secret.mid(1), sourcePath(0));
         }},
        {"a song folder linked elsewhere",
         [this] {
             return link(home.path() + QStringLiteral("/Folder"),
                         ipodRoot + QStringLiteral("/iPod_Control/Music/F00"));
         }},
        {"the Music folder linked elsewhere",
         [this] {
             const QString music = ipodRoot + QStringLiteral("/iPod_Control/Music");
             const QString moved = home.path() + QStringLiteral("/Music");
             // The device's songs, and the user's file in the first song's place.
             return QDir().rename(music, moved) &&
                    writeFile(moved + QStringLiteral("/F00/AAAA.mp3"), kSecret) &&
                    link(moved, music);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        mountIPod(threeSongs());
        ASSERT_TRUE(c.craft());
        select();
        const qsizetype before = dialogs.messages().size();
        runJob(destination);
        const QStringList boxes = dialogs.messages().mid(before);

        EXPECT_EQ(leaked(), QStringList());
        if (QByteArray(c.what).startsWith("the Music folder")) {
            // Every song lies behind the link: none has a source.
            EXPECT_EQ(boxes.size(), 3);
            EXPECT_EQ(filesBelow(destination.path()), QStringList());
        } else {
            EXPECT_EQ(boxes.size(), 1);
            EXPECT_TRUE(boxes.value(0).startsWith(
                QStringLiteral("Source not valid.") + kCR + kCR +
                QStringLiteral("The following source file path is not valid:") + kCR + kCR +
                QStringLiteral(":iPod_Control:Music:F00:AAAA.mp3") + kCR +
                QStringLiteral("Intro")));
            EXPECT_EQ(filesBelow(destination.path()),
                      (QStringList{threeSongTargets()[1], threeSongTargets()[2]}));
        }
    }
}

// A link that stays on the device is the device's own file: it is copied.
TEST_F(CraftedCopyJobTest, ALinkInsideTheDeviceIsCopied) {
    mountIPod(threeSongs());
    ASSERT_TRUE(link(QStringLiteral("../F01/BBBB.mp3"), sourcePath(0)));
    select({0});
    runJob(destination);
    EXPECT_EQ(dialogs.messages(), QStringList());
    EXPECT_EQ(readFile(destination.path() + '/' + threeSongTargets()[0]), songs[1].bytes);
}

// A FIFO in a song's place would block the copy for good: the song is counted as not copied.
TEST_F(CraftedCopyJobTest, AFifoInASongsPlaceIsNotCopied) {
    mountIPod(threeSongs());
    ASSERT_TRUE(QFile::remove(sourcePath(0)));
    ASSERT_EQ(::mkfifo(sourcePath(0).toUtf8().constData(), 0600), 0);
    select();
    runJob(destination);
    EXPECT_EQ(dialogs.messages(), QStringList{CopyJob::failedSongsMessage(1)});
    EXPECT_EQ(filesBelow(destination.path()),
              (QStringList{threeSongTargets()[1], threeSongTargets()[2]}));
}

// A song whose name is the staged name of a later row: its finished copy stays, and so does
// the later song's.
TEST_F(CraftedCopyJobTest, ASongNamedLikeAStagedFileKeepsItsCopy) {
    Module1::RenameSongsWhenCopied = 1; // the song's name
    std::vector<Song> list = threeSongs();
    list[0].title = QStringLiteral("NeedToRename_1");
    list[0].file = QStringLiteral("F00:AAAA"); // no extension: the name is the title alone
    list[1].title = QStringLiteral(".NeedToRename_2");
    mountIPod(list);
    select();
    runJob(destination);

    EXPECT_EQ(dialogs.messages(), QStringList());
    EXPECT_EQ(filesBelow(destination.path()),
              (QStringList{QStringLiteral("AC_DC/Live_ 1992/NeedToRename_1"),
                           QStringLiteral("AC_DC/Live_ 1992/_NeedToRename_2.mp3"),
                           QStringLiteral("Björk/Début/Alone.m4a")}));
    EXPECT_EQ(readFile(destination.path() + QStringLiteral("/AC_DC/Live_ 1992/NeedToRename_1")),
              songs[0].bytes);
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(NameCleanup::safeName(NewCopyThread::stagedName(row).toUpper())
                         .startsWith(NameCleanup::kStagingPrefix, Qt::CaseInsensitive));
}

// Titles holding unpaired surrogates: the test for an existing file and the copy mean the
// same file. With "Copy Over Originals" off, the user's file that a looser conversion would
// take for the target ("?" for the surrogate) is left alone, and the second song, whose
// name comes out the same, does not overwrite the first one's copy.
TEST_F(CraftedCopyJobTest, UnpairedSurrogatesKeepTheOverwriteRules) {
    Module1::copyOverOrig = false;
    Module1::RenameSongsWhenCopied = 1; // the song's name
    std::vector<Song> list = threeSongs();
    list[0].title = QStringLiteral("Lone") + QChar(0xD800) + QStringLiteral("High");
    list[1].title = QStringLiteral("Lone") + QChar(0xDFFF) + QStringLiteral("High");
    mountIPod(list);
    const QString folder = destination.path() + QStringLiteral("/AC_DC/Live_ 1992/");
    ASSERT_TRUE(writeFile(folder + QStringLiteral("Lone?High.mp3"), "the user's own"));
    select();
    runJob(destination);

    EXPECT_EQ(readFile(folder + QStringLiteral("Lone?High.mp3")), QByteArray("the user's own"));
    EXPECT_EQ(readFile(folder + QStringLiteral("Lone\uFFFDHigh.mp3")), songs[0].bytes);
    EXPECT_EQ(filesBelow(destination.path()),
              (QStringList{QStringLiteral("AC_DC/Live_ 1992/Lone?High.mp3"),
                           QStringLiteral("AC_DC/Live_ 1992/Lone\uFFFDHigh.mp3"),
                           QStringLiteral("Björk/Début/Alone.m4a")}));
    // Whatever way a name with a surrogate is handed to the system, it is one path.
    const QString odd = folder + QStringLiteral("Lone") + QChar(0xD800) + "High.mp3";
    EXPECT_TRUE(FolderItem(odd).exists());
    EXPECT_TRUE(FolderItem(odd).isRegularFile());
    EXPECT_EQ(FolderItem(odd).length(), songs[0].bytes.size());
}

} // namespace
