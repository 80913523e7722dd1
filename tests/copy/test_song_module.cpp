#include "CopyFixture.h"
#include "copy/SongModule.h"
#include "itunes/ParseiTunesXMLThread.h"
#include "support/FakeDialogs.h"
#include "support/FakeVolumes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

namespace {

class SongLookup : public CopyGlobals {
protected:
    void SetUp() override {
        CopyGlobals::SetUp();
        const char* ids[] = {"", "100", "-5", "300", "0200", "300"}; // row 0 holds no song
        // redim takes the highest index, so 5 gives rows 0 to 5, one for each of the six IDs.
        Module1::aSongs.redim(5, 19);
        for (int r = 0; r <= 5; ++r)
            Module1::aSongs(r, Module1::songIDcol) = ids[r];
    }
};

TEST_F(SongLookup, HitsAndMisses) {
    // IDs are compared as whole text: "10" and "1000" miss "100", and "200" misses "0200". The
    // empty ID gives -1 although row 0 holds an empty text, so row 0 is never a hit.
    const struct {
        const char* id;
        int row;
    } text[] = {{"100", 1},  {"-5", 2}, {"300", 3}, {"0200", 4},
                {"200", -1}, {"", -1},  {"10", -1}, {"1000", -1}};
    for (const auto& c : text)
        EXPECT_EQ(SongModule::decodeSongID(QString(c.id)), c.row) << c.id;
    EXPECT_EQ(SongModule::decodeSongID(-5), 2);
    EXPECT_EQ(SongModule::decodeSongID(300), 3);  // the lower of two rows
    EXPECT_EQ(SongModule::decodeSongID(200), -1); // a leading zero never matches the number
    // With no rows left the lookup still answers -1 instead of failing on a bad index.
    Module1::aSongs.clear();
    EXPECT_EQ(SongModule::decodeSongID(100), -1);
}

class DevicePath : public ::testing::Test {
protected:
    void SetUp() override {
        Module1::resetToStartValues();
        // The start-up volume has index 0, so the iPod added here is volume 1, the default index
        // of resolve.
        ipod = volumes.addIPod("MYIPOD");
        QDir().mkpath(ipod.path() + "/iPod_Control/Music/F00");
        // The only song file on the volume; the paths below differ from it in the file or in a
        // folder to show which missing part matters.
        QFile f(ipod.path() + "/iPod_Control/Music/F00/ABCD.mp3");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Gives the item relative to the iPod's root, "." being the root itself, and keeps nil apart
    // from it as "<nil>".
    QString resolve(const QString& path, int index = 1) {
        const FolderItem f = SongModule::convertiPodPath(index, path);
        if (f.isNil()) return "<nil>";
        return QDir(ipod.path()).relativeFilePath(f.path());
    }
    ScopedFakeVolumes volumes;
    FolderItem ipod;
};

// The text before the first colon is skipped and each further field is one step down. The last
// item may be missing, but a missing folder on the way gives nil. Without a colon there are no
// steps, so the root comes back, whereas ":" has one empty field after the colon and gives nil.
TEST_F(DevicePath, FollowsTheFieldsFromTheVolumeRoot) {
    const struct {
        const char* path;
        const char* item;
    } cases[] = {
        {":iPod_Control:Music:F00:ABCD.mp3", "iPod_Control/Music/F00/ABCD.mp3"},
        {":iPod_Control:Music:F00:MISSING.mp3", "iPod_Control/Music/F00/MISSING.mp3"},
        {":iPod_Control:Music:F99:ABCD.mp3", "<nil>"},          // a missing folder on the way
        {"OTHERNAME:iPod_Control:Music", "iPod_Control/Music"}, // the first field is skipped
        {"", "."},
        {"no colon", "."},
        // Fields that would leave their folder.
        {":iPod_Control:..:..:etc", "<nil>"},
        {":iPod_Control:.:Music", "<nil>"},
        {":iPod_Control::Music", "<nil>"},
        {":iPod_Control:Music:", "<nil>"},
        {":", "<nil>"},
        {":iPod_Control:Music/../../x", "<nil>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolve(QString::fromUtf8(c.path)), c.item) << c.path;
    // Stands outside the table because a null character would end the C string there.
    EXPECT_EQ(resolve(QStringLiteral(":iPod_Control:Mu") + QChar(0) + "sic"), "<nil>");
    // resolve returns a path for a missing file too, so existence needs a check of its own.
    EXPECT_EQ(SongModule::convertiPodPath(1, ":iPod_Control:Music:F00:ABCD.mp3").exists(), true);
}

TEST_F(DevicePath, VolumeByIndexOnly) {
    // An index past the last volume or below zero gives nil rather than an exception.
    EXPECT_EQ(resolve(":iPod_Control", 7), "<nil>");
    EXPECT_EQ(resolve(":iPod_Control", -1), "<nil>");
    // Volume 0 is the start-up volume, whatever the path names.
    const FolderItem f = SongModule::convertiPodPath(0, ":iPod_Control");
    ASSERT_FALSE(f.isNil());
    EXPECT_EQ(f, volumes.startup().child("iPod_Control"));
}

// Each UTF-16 unit is written as four hex digits, so "abc" becomes 0061 0062 0063. Longer text is
// cut into pieces of twenty units joined by " & ", with one more pair of parentheses around the
// whole.
TEST(UtfDataString, PiecesOfTwentyUnits) {
    const QString open = QStringLiteral("(«data utxt");
    const QString close = QStringLiteral("» as Unicode text)");
    // Empty text gives an empty result, not an expression without data.
    EXPECT_EQ(SongModule::utfDataString(""), "");
    EXPECT_EQ(SongModule::utfDataString("abc"), open + "006100620063" + close);
    EXPECT_EQ(SongModule::utfDataString(" "), open + "0020" + close);
    EXPECT_EQ(SongModule::utfDataString(QString::fromUtf8("é€")), open + "00E920AC" + close);
    // One character outside the basic plane takes two units, D83D and DE00, and so counts twice
    // towards the twenty.
    EXPECT_EQ(SongModule::utfDataString(QString::fromUtf8("😀")), open + "D83DDE00" + close);

    const QString twenty(20, QLatin1Char('a'));
    EXPECT_EQ(SongModule::utfDataString(twenty), open + QString("0061").repeated(20) + close);
    EXPECT_EQ(SongModule::utfDataString(twenty + "b"), "(" + open + QString("0061").repeated(20) +
                                                           close + " & " + open + "0062" + close +
                                                           ")");
    const QString fortyOne(41, QLatin1Char('a'));
    // 41 units make pieces of 20, 20 and 1, hence two joiners.
    EXPECT_EQ(SongModule::utfDataString(fortyOne).count(" & "), 2);
}

// The first rows hold UTF-8 bytes that were read as Mac Roman: "ö" is C3 B6, which shows as "√∂".
// Entities are decoded once, so "&amp;lt;" ends as "&lt;", and unknown or invalid ones stay as
// written. Spaces and tabs that come from entities at the ends are gone as well, so trimming has
// to follow the decoding.
TEST(DecodeiTunesString, Repairs) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Bj√∂rk", "Björk"},
        {"√°√Å√©√â√≠√ç", "áÁéÉíÍ"},
        {"≈ì≈í¬ø¬°√±√ë√ß√á", "œŒ¿¡ñÑçÇ"},
        {"√∏", "√∏"}, // ø is not among the letters repaired
        {"Rock &amp; Roll", "Rock & Roll"},
        {"&lt;b&gt; &quot;x&quot; &apos;y&apos;", "<b> \"x\" 'y'"},
        {"&#233;&#xE9;&#x1F600;", "éé😀"},
        {"&amp;lt;", "&lt;"},
        {"AT&T; &bogus; &#0; &#xD800;", "AT&T; &bogus; &#0; &#xD800;"},
        {"  &#32;padded&#9;  ", "padded"},
        {"plain", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SongModule::DecodeiTunesString(QString::fromUtf8(c.in)), QString::fromUtf8(c.out))
            << c.in;
}

TEST(FileUrl, LibraryMusicFolderValues) {
    QTemporaryDir tmp;
    const QString base = tmp.path() + "/iTunes Music & More";
    QDir().mkpath(base);
    // Spaces escaped, the ampersand left as it is and written as an XML entity.
    const QString path = QString(QUrl::toPercentEncoding(base, "/&")).replace("&", "&amp;");
    // Here the ampersand becomes %26, so the cases cover both ways of writing it in the URL.
    const QString fullyEscaped = QString(QUrl::toPercentEncoding(base, "/"));
    // The host may be empty or localhost in any case, and the trailing slash and outer spaces do
    // not matter. Another host, another scheme or a bare path is refused.
    const struct {
        QString url;
        bool found;
    } cases[] = {
        {"file://localhost" + path + "/", true},
        {"file://LOCALHOST" + fullyEscaped + "/", true},
        {"file://" + fullyEscaped, true},
        {"  file://localhost" + path + "/  ", true},
        {"file://otherhost" + fullyEscaped, false},
        {"http://localhost" + fullyEscaped, false},
        {base, false},
        {"", false},
        {"file://", false},
    };
    for (const auto& c : cases) {
        const FolderItem f = SongModule::folderFromFileUrl(c.url);
        // isNil is tested first, so path() is not called on a nil item.
        EXPECT_EQ(!f.isNil() && f.path() == base, c.found) << c.url.toStdString();
        // A refused URL must give nil; merely naming some other folder would not be enough.
        if (!c.found) {
            EXPECT_TRUE(f.isNil()) << c.url.toStdString();
        }
    }
}

// The library file and Music folder lookups, with the user's Music folder and the dialogs
// faked.
class ITunesLookup : public ::testing::Test {
protected:
    void SetUp() override {
        Module1::resetToStartValues();
        // Only the Music folder is made here. The library file does not exist until a test calls
        // writeLibrary.
        QDir().mkpath(folders.music().path() + "/iTunes/iTunes Music");
        musicFolder = FolderItem(folders.music().path() + "/iTunes/iTunes Music");
        library = FolderItem(folders.music().path() + "/iTunes/iTunes Music Library.xml");
    }
    void TearDown() override { Module1::resetToStartValues(); }
    // A null value leaves the Music Folder entry out altogether, which an empty string would not
    // do. The value goes into the XML as it stands, so the caller has to escape it.
    void writeLibrary(const QString& musicFolderValue) {
        QFile f(library.path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QString xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n"
                      "<dict>\n\t<key>Major Version</key><integer>1</integer>\n";
        if (!musicFolderValue.isNull())
            xml += "\t<key>Music Folder</key><string>" + musicFolderValue + "</string>\n";
        xml += "\t<key>Tracks</key>\n\t<dict>\n\t</dict>\n</dict>\n</plist>\n";
        f.write(xml.toUtf8());
    }
    // Slashes are kept and spaces become %20, so ".../iTunes Music" ends as ".../iTunes%20Music/".
    QString url(const FolderItem& f) const {
        return "file://localhost" + QString(QUrl::toPercentEncoding(f.path(), "/")) + "/";
    }
    static QString xmlMessage() {
        return "The iTunes Music Library.XML file was not found.\r\rPlease select iTunes Music "
               "Library.XML file in the following dialog.";
    }
    static QString folderMessage() {
        return "The iTunes Music folder was not found.\r\rPlease select iTunes Music folder in "
               "the following dialog.";
    }

    ScopedFakeSpecialFolders folders;
    ScopedFakeDialogs dialogs;
    FolderItem musicFolder, library;
};

// It is enough that the known file exists; this search does not look inside it.
TEST_F(ITunesLookup, KnownLibraryFileIsTakenWithoutAsking) {
    writeLibrary(QString()); // its contents do not matter here
    SongModule::iTunesXMLLocation = library;
    EXPECT_TRUE(SongModule::findiTunesXML());
    EXPECT_TRUE(dialogs.requests().empty());
}

TEST_F(ITunesLookup, MissingLibraryFileIsAskedFor) {
    writeLibrary(QString());
    SongModule::iTunesXMLLocation = FolderItem(folders.music().path() + "/gone.xml");
    // The message takes the queued button and the dialog after it takes the item, so both must be
    // queued before the call.
    dialogs.queueButton(DialogButton::OK);
    dialogs.queueItem(library);
    EXPECT_TRUE(SongModule::findiTunesXML());
    EXPECT_EQ(SongModule::iTunesXMLLocation, library);
    // Stops the test here on a wrong count, since the lines below index into the requests.
    ASSERT_EQ(dialogs.requests().size(), 2u);
    EXPECT_EQ(dialogs.requests()[0].text, xmlMessage());
    EXPECT_EQ(dialogs.requests()[1].kind, DialogKind::OpenFile);
    EXPECT_EQ(dialogs.requests()[1].title, "Where is iTunes Music Library.XML?");
    EXPECT_EQ(dialogs.requests()[1].startFolder, folders.music());

    // Cancelled: the location known before is dropped.
    SongModule::iTunesXMLLocation = FolderItem(folders.music().path() + "/gone.xml");
    // The earlier answers are used up, so this time the file dialog counts as cancelled.
    EXPECT_FALSE(SongModule::findiTunesXML());
    EXPECT_TRUE(SongModule::iTunesXMLLocation.isNil());
}

// The entry has to be unescaped and lose its trailing slash to equal the real folder, and then no
// dialog appears.
TEST_F(ITunesLookup, MusicFolderFromTheLibraryFile) {
    writeLibrary(url(musicFolder)); // "iTunes%20Music"
    SongModule::iTunesXMLLocation = library;
    EXPECT_TRUE(SongModule::findiTunesMusicFolder());
    EXPECT_EQ(SongModule::iTunesMusicFolder, musicFolder);
    EXPECT_TRUE(dialogs.requests().empty());
}

TEST_F(ITunesLookup, MusicFolderWithAnAmpersandInItsName) {
    // The folder must really exist, because an entry that names a missing one leads to a question.
    QDir().mkpath(folders.music().path() + "/Rock & Roll");
    const FolderItem odd(folders.music().path() + "/Rock & Roll");
    QString value = url(odd);
    value.replace("&", "&amp;"); // the library file is XML
    writeLibrary(value);
    SongModule::iTunesXMLLocation = library;
    EXPECT_TRUE(SongModule::findiTunesMusicFolder());
    EXPECT_EQ(SongModule::iTunesMusicFolder, odd);
}

TEST_F(ITunesLookup, MusicFolderAskedForWhenTheEntryIsMissingOrWrong) {
    SongModule::iTunesXMLLocation = library;
    // The first value leaves the entry out, the second names a folder that does not exist; both
    // must end in the same two dialogs.
    for (const QString& value : {QString(), QString("file://localhost/no/such/folder/")}) {
        SCOPED_TRACE(value.toStdString());
        // Drops the requests of the round before, so that the count of two below holds for each
        // round.
        dialogs.clear();
        writeLibrary(value);
        // A folder known from before does not spare the question; the library file is consulted
        // anyway.
        SongModule::iTunesMusicFolder = musicFolder;
        dialogs.queueButton(DialogButton::OK);
        dialogs.queueItem(musicFolder);
        EXPECT_TRUE(SongModule::findiTunesMusicFolder());
        EXPECT_EQ(SongModule::iTunesMusicFolder, musicFolder);
        ASSERT_EQ(dialogs.requests().size(), 2u);
        EXPECT_EQ(dialogs.requests()[0].text, folderMessage());
        EXPECT_EQ(dialogs.requests()[1].kind, DialogKind::SelectFolder);
        EXPECT_EQ(dialogs.requests()[1].title, "Select the iTunes Music Folder");
        // This dialog starts in the iTunes folder inside Music, while the one for the library file
        // starts in Music itself.
        EXPECT_EQ(dialogs.requests()[1].startFolder, folders.music().child("iTunes"));
    }
    // Cancelled: nothing known afterwards.
    dialogs.clear();
    // The library file still holds the bad entry of the last round, so the search comes to the
    // dialog again and finds no answer queued.
    EXPECT_FALSE(SongModule::findiTunesMusicFolder());
    EXPECT_TRUE(SongModule::iTunesMusicFolder.isNil());
}

// A library file larger than the library reader takes is refused as that reader refuses it,
// before any of it is read (a file of holes stands for it here).
TEST_F(ITunesLookup, ALibraryFileOverTheLibraryBoundIsNotRead) {
    writeLibrary(url(musicFolder));
    ASSERT_TRUE(QFile::resize(library.path(), ParseiTunesXMLThread::kMaxLibraryBytes + 1));
    SongModule::iTunesXMLLocation = library;
    SongModule::iTunesMusicFolder = FolderItem();
    EXPECT_FALSE(SongModule::findiTunesMusicFolder());
    EXPECT_EQ(dialogs.messages(),
              QStringList{"NilObjectException in findiTunesMusicFolder"});
    EXPECT_TRUE(SongModule::iTunesMusicFolder.isNil());
}

// Failing to get the library file does not end the search: the question for the folder still
// follows, making two messages and two dialogs in that order.
TEST_F(ITunesLookup, BothAskedWhenTheLibraryFileIsNotChosen) {
    // No answers queued: the messages get OK, the dialogs are cancelled.
    EXPECT_FALSE(SongModule::findiTunesMusicFolder());
    ASSERT_EQ(dialogs.requests().size(), 4u);
    EXPECT_EQ(dialogs.requests()[0].text, xmlMessage());
    EXPECT_EQ(dialogs.requests()[1].kind, DialogKind::OpenFile);
    EXPECT_EQ(dialogs.requests()[2].text, folderMessage());
    EXPECT_EQ(dialogs.requests()[3].kind, DialogKind::SelectFolder);
    EXPECT_TRUE(SongModule::iTunesMusicFolder.isNil());
}

TEST_F(ITunesLookup, UnreadableLibraryFileEndsWithAMessage) {
    // It exists, so it is taken as the library file, but cannot be read.
    QDir().mkpath(library.path());
    SongModule::iTunesXMLLocation = library;
    SongModule::iTunesMusicFolder = musicFolder;
    // The failed read ends the search through the exception handler, which reports it and returns
    // false. Unlike a cancelled dialog, this leaves the folder known before in place.
    EXPECT_FALSE(SongModule::findiTunesMusicFolder());
    ASSERT_EQ(dialogs.requests().size(), 1u); // no folder dialog
    EXPECT_EQ(dialogs.requests()[0].text, "NilObjectException in findiTunesMusicFolder");
    EXPECT_EQ(SongModule::iTunesMusicFolder, musicFolder); // kept
}

} // namespace
