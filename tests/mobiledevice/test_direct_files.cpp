// The AFC file service of the direct path: the database fetch into working copies, single
// file copies with their cancelling and failures, and the write back of a file.
#include "PhoneFixture.h"

#include "device/ConvertCDB.h"
#include "device/DatabaseReader.h"
#include "device/ProgressWindow.h"
#include "framework/FileRead.h"

#include <QProgressBar>

namespace phone {
namespace {

using FilesTest = PhoneTest;

// Ends in a slash, so that a file name can be appended directly.
const QString kITunes = QStringLiteral("/iTunes_Control/iTunes/");

// Fills n bytes with a pattern that repeats every 23: from 'a', index 22 is 'w' and index 23 is
// 'a' again. The chunk sizes used here, 30 and 250, are not multiples of 23, so a chunk written at
// the wrong place shows in a comparison.
QByteArray bytes(int n, char seed = 'a') {
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char(seed + i % 23);
    return b;
}

TEST_F(FilesTest, TheCompressedDatabaseIsFetchedConvertedAndTheSideFilesFollow) {
    const QByteArray plain = road::smallDatabase(3, "Phone");
    // Built from the plain database, so the converted working copy can be compared with it byte
    // for byte.
    const QByteArray compressed = ITunesDBBuilder::buildITunesCDB(plain);
    putOnPhone(kITunes + "iTunesCDB", compressed);
    putOnPhone(kITunes + "iTunesDB", "an old plain database, never fetched");
    putOnPhone(kITunes + "iTunesPrefs", bytes(20));
    putOnPhone(kITunes + "OTGPlaylistInfo", bytes(1234));
    putOnPhone(kITunes + "Play Counts", bytes(96));
    connectDirectly();
    // Drops what connecting may have logged; the checks below need the log to begin with the first
    // fetch.
    clearLog();

    MobileDevice::getDatabase();

    EXPECT_TRUE(MobileDevice::databaseReady);
    EXPECT_EQ(contents(workingCopy("iTunesCDB")), compressed);
    EXPECT_EQ(contents(workingCopy("iTunesDB")), plain);
    EXPECT_EQ(contents(workingCopy("iTunesPrefs")), bytes(20));
    EXPECT_EQ(contents(workingCopy("OTGPlaylistInfo")), bytes(1234));
    EXPECT_EQ(contents(workingCopy("Play Counts")), bytes(96));
    // The order counts as well: the compressed database first, then the side files. The plain
    // database on the phone must not appear, since its working copy comes from the conversion.
    EXPECT_EQ(fake.readPaths, (QStringList{kITunes + "iTunesCDB", kITunes + "iTunesPrefs",
                                           kITunes + "OTGPlaylistInfo", kITunes + "Play Counts"}));
    EXPECT_EQ(fake.openFiles(), 0);

    // Each copy: its name, the file's information, the reference, the saved line, Done.
    const QString log = deviceLog();
    // st_blocks is the size rounded up to blocks of 512 bytes: 1234 bytes would give (1234 + 511)
    // / 512 = 3.
    const QString first = "iTunesCDB\r"
                          "FileInfo: st_size = " +
                          QString::number(compressed.size()) +
                          "\r"
                          "FileInfo: st_blocks = " +
                          QString::number((compressed.size() + 511) / 512) +
                          "\r"
                          "FileInfo: st_nlink = 1\r"
                          "FileInfo: st_ifmt = S_IFREG\r";
    EXPECT_TRUE(log.startsWith(first)) << log.toStdString();
    // The reference number is not known beforehand, so any digits match.
    EXPECT_TRUE(log.contains(QRegularExpression("File Reference: \\d+ = Opened\\.\r")));
    EXPECT_TRUE(log.contains("OTGPlaylistInfo Saved ( 1,234 bytes )\rDone.\r\r"));
    EXPECT_TRUE(log.contains("iTunesPrefs Saved ( 20 bytes )\rDone.\r\r"));
    // One for each of the four fetched files; the conversion to the plain database adds none.
    EXPECT_EQ(log.count("Done.\r\r"), 4);
    EXPECT_EQ(MobileDevice::currFileType, QStringLiteral("file"));
}

TEST_F(FilesTest, WithoutACompressedDatabaseThePlainOneIsFetched) {
    const QByteArray plain = road::smallDatabase(2, "Phone");
    putOnPhone(kITunes + "iTunesDB", plain);
    connectDirectly();
    // Working copies of an earlier device go, also when this one has no such file.
    road::writeFile(workingCopy("Play Counts").path(), "stale");
    // A stale compressed copy must go too, or it would stand beside a plain database from another
    // device.
    road::writeFile(workingCopy("iTunesCDB").path(), "stale");
    clearLog();

    MobileDevice::getDatabase();

    EXPECT_TRUE(MobileDevice::databaseReady);
    EXPECT_FALSE(workingCopy("iTunesCDB").exists());
    EXPECT_EQ(contents(workingCopy("iTunesDB")), plain);
    for (const char* absent : {"iTunesPrefs", "OTGPlaylistInfo", "Play Counts"})
        EXPECT_FALSE(workingCopy(absent).exists()) << absent;
    // The compressed database is tried first even when the phone has none, and the failed try is
    // logged in full before the plain one is fetched.
    EXPECT_TRUE(deviceLog().startsWith("iTunesCDB\rFileInfo Open failed: 8\rFile Open failed\r"
                                       "Done.\r\r"))
        << deviceLog().toStdString();
}

// A phone whose iTunesCDB never ends (and that does not tell its size): the fetch stops at
// the largest database the reader takes, the copy is gone, and the plain database is
// fetched instead, as after any failed fetch of the compressed one.
TEST_F(FilesTest, AnEndlessCompressedDatabaseStopsAtItsBoundAndIsDeleted) {
    const QByteArray plain = road::smallDatabase(2, "Phone");
    putOnPhone(kITunes + "iTunesCDB", "begins like one");
    putOnPhone(kITunes + "iTunesDB", plain);
    fake.endless << kITunes + "iTunesCDB";
    qint64 delivered = 0;
    // Keeps the running total for the compressed file alone; the fetch of the plain database that
    // follows reports its reads here too.
    fake.onRead = [&](const QString& path, qint64 n) {
        if (path == kITunes + "iTunesCDB") delivered = n;
    };
    connectDirectly();

    MobileDevice::getDatabase();

    EXPECT_GE(delivered, DatabaseReader::kMaxDatabaseBytes);
    // One buffer more than the bound is allowed, for the chunk that crosses it.
    EXPECT_LE(delivered, DatabaseReader::kMaxDatabaseBytes + MobileDevice::bufferSize);
    EXPECT_FALSE(workingCopy("iTunesCDB").exists());
    EXPECT_EQ(contents(workingCopy("iTunesDB")), plain);
    EXPECT_TRUE(MobileDevice::databaseReady);
    EXPECT_EQ(fake.openFiles(), 0);
}

// Each kind of file is bounded as its reader bounds it, a song by its size in the database
// with a little room. A file that goes on past its bound is deleted; one that the phone says
// is larger is not fetched at all.
TEST_F(FilesTest, EachFetchIsBoundedByItsKind) {
    // One file to fetch: its device path, the song size passed to getFile (-1 for files that are
    // not songs) and the bound expected for it. For the song that is 300000 + 65536 = 365536
    // bytes.
    struct Case {
        QString path;
        qint64 songSize;
        qint64 bound;
    };
    const QString song = QStringLiteral("/iTunes_Control/Music/F00/A.mp3");
    for (const Case& c : {Case{kITunes + "Play Counts", -1, DatabaseReader::kMaxPlayCountsBytes},
                          Case{kITunes + "OTGPlaylistInfo", -1, DatabaseReader::kMaxOTGBytes},
                          Case{kITunes + "iTunesPrefs", -1, FileRead::kMaxPrefsBytes},
                          Case{song, 300000, 300000 + 64 * 1024}}) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(MobileDevice::fetchBound(c.path, c.songSize), c.bound);
        putOnPhone(c.path, "x");
        fake.reset();
        fake.endless = {c.path};
        qint64 delivered = 0;
        // Each round installs its own hook, because the hook refers to a counter that lives for
        // that round only. One file is fetched per round, so the path needs no check.
        fake.onRead = [&](const QString&, qint64 n) { delivered = n; };
        connectDirectly();
        const FolderItem dest = workingCopy("fetched");
        MobileDevice::getFile(c.path, dest, false, c.songSize);
        EXPECT_GE(delivered, c.bound);
        EXPECT_LE(delivered, c.bound + MobileDevice::bufferSize);
        EXPECT_FALSE(dest.exists());
    }

    // Told larger than its bound: refused before a byte is read. Told as it is: fetched.
    putOnPhone(song, bytes(75000));
    fake.reset();
    qint64 delivered = 0;
    fake.onRead = [&](const QString&, qint64 n) { delivered = n; };
    connectDirectly();
    // A size of 1000 gives a bound of 1000 + 65536 = 66536, which the 75000 bytes on the phone
    // exceed. A file below 66536 bytes would pass in spite of the wrong size, so the test file has
    // to be larger than that.
    MobileDevice::getFile(song, workingCopy("short"), false, 1000);
    EXPECT_EQ(delivered, 0);
    EXPECT_FALSE(workingCopy("short").exists());
    // With the true size the bound is 75000 + 65536 = 140536, and the same file comes through
    // whole.
    MobileDevice::getFile(song, workingCopy("whole"), false, 75000);
    EXPECT_EQ(contents(workingCopy("whole")), bytes(75000));
}

TEST_F(FilesTest, ACancelledCopyLeavesNoFileAndSaysHowFarItGot) {
    putOnPhone("/song.mp3", bytes(100));
    connectDirectly();
    // With chunks of 30 the hook sees 30 and then 60 delivered bytes. It raises the flag at 60, so
    // the copy stops there with 40 of the 100 bytes unread.
    MobileDevice::bufferSize = 30;
    fake.onRead = [](const QString&, qint64 delivered) {
        if (delivered >= 60) Module1::CancelList = true; // the sheet's Cancel button
    };
    const FolderItem dest = workingCopy("song.mp3");
    clearLog();

    MobileDevice::getFile("/song.mp3", dest, true);
    // Lowered at once, since the flag is global and a later copy would find it raised.
    Module1::CancelList = false;

    EXPECT_FALSE(dest.exists());
    // The log line still says Saved with the 60 bytes received, although the file itself is
    // deleted.
    EXPECT_TRUE(deviceLog().endsWith("song.mp3 Saved ( 60 bytes )\rDone.\r\r"))
        << deviceLog().toStdString();
    EXPECT_EQ(fake.openFiles(), 0);
}

TEST_F(FilesTest, AReadFailureDeletesThePartialCopy) {
    putOnPhone("/song.mp3", bytes(100));
    connectDirectly();
    MobileDevice::bufferSize = 30;
    // 45 falls inside the second chunk of 30, so the failure comes when part of the file has
    // already been received.
    fake.readFailureAfter = 45;
    const FolderItem dest = workingCopy("song.mp3");
    // The older copy does not come back: once the fetch has begun to read, a failure leaves
    // neither the old file nor the partial one.
    road::writeFile(dest.path(), "an older copy");

    MobileDevice::getFile("/song.mp3", dest);

    EXPECT_FALSE(dest.exists());
    EXPECT_TRUE(deviceLog().endsWith("song.mp3 Saved ( 45 bytes )\rDone.\r\r"));
    EXPECT_EQ(fake.openFiles(), 0);
}

TEST_F(FilesTest, AFileThatCannotBeOpenedLeavesTheDestinationAsItWas) {
    connectDirectly();
    const FolderItem dest = workingCopy("missing.mp3");
    // Here the older copy survives, unlike after a read failure: the open on the phone fails
    // before the destination is touched.
    road::writeFile(dest.path(), "kept");
    clearLog();

    MobileDevice::getFile("/missing.mp3", dest);

    EXPECT_EQ(contents(dest), QByteArray("kept"));
    EXPECT_EQ(deviceLog(), "missing.mp3\rFileInfo Open failed: 8\rFile Open failed\rDone.\r\r");
}

TEST_F(FilesTest, ProgressFollowsTheBytesAndAnEmptyFileIsCopiedEmpty) {
    putOnPhone("/song.mp3", bytes(1000));
    putOnPhone("/empty", QByteArray());
    connectDirectly();
    MobileDevice::bufferSize = 250;
    QProgressBar* bar = ProgressWindow::instance().ProgressBar2;
    // Hidden beforehand, so that the visibility check proves that getFile showed the bar.
    bar->setVisible(false);
    std::vector<int> values;
    // Notes the bar's value at each read, which shows where it stood while the copy was still
    // running.
    fake.onRead = [&](const QString&, qint64) { values.push_back(bar->value()); };

    MobileDevice::getFile("/song.mp3", workingCopy("song.mp3"), true);

    EXPECT_TRUE(bar->isVisible());
    // The range is the bar's width in pixels, not the file size, so the bytes are scaled to it.
    EXPECT_EQ(bar->maximum(), bar->width());
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(values.front(), 0); // set before the first chunk arrived
    EXPECT_EQ(contents(workingCopy("song.mp3")), bytes(1000));

    // A value that the copy would not set by itself, so any change by the empty file would show.
    bar->setValue(7);
    MobileDevice::getFile("/empty", workingCopy("empty"), true);
    EXPECT_TRUE(workingCopy("empty").exists());
    EXPECT_EQ(workingCopy("empty").length(), 0);
    EXPECT_EQ(bar->value(), 7); // size 0: the bar is not touched
}

TEST_F(FilesTest, PutfileWritesTheWholeFileInOneCall) {
    putOnPhone(kITunes + "iTunesPrefs", "abc");
    connectDirectly();
    const FolderItem prefs = workingCopy("iTunesPrefs");
    // As long as the phone's own "abc": putfile sends only a copy whose length equals that of the
    // file on the phone.
    road::writeFile(prefs.path(), "xyz");
    clearLog();

    MobileDevice::putfile(prefs, kITunes + "iTunesPrefs");

    EXPECT_EQ(onPhone(kITunes + "iTunesPrefs"), QByteArray("xyz"));
    // A single entry of 3 means one write call that carried the whole file.
    EXPECT_EQ(fake.writeLengths, QList<quint32>{3});
    EXPECT_TRUE(deviceLog().startsWith("iTunesPrefs\r"));
    EXPECT_TRUE(deviceLog().endsWith(" = Opened.\riTunesPrefs Saved ( 3 bytes )\rDone.\r\r"))
        << deviceLog().toStdString();
    EXPECT_EQ(fake.openFiles(), 0);
}

TEST_F(FilesTest, PutfileNeverSendsACopyOfAnotherLength) {
    putOnPhone(kITunes + "iTunesPrefs", "the device's own");
    connectDirectly();
    const FolderItem prefs = workingCopy("iTunesPrefs");
    // 3 bytes against the 16 on the phone, as a working copy that was cut short would be.
    road::writeFile(prefs.path(), "cut");

    MobileDevice::putfile(prefs, kITunes + "iTunesPrefs");

    EXPECT_EQ(onPhone(kITunes + "iTunesPrefs"), QByteArray("the device's own"));
    // Neither a write call nor a path for writing is recorded, so the refusal comes before the
    // phone's file is touched.
    EXPECT_EQ(fake.writeCalls, 0);
    EXPECT_TRUE(fake.writePaths.isEmpty());
}

} // namespace
} // namespace phone
