/*
 * Runs CreateEnclosingFolderStructure on a real temporary directory and checks which folders it
 * makes for a song. folderFor puts the song in row 0 of a new list, sets the structure type and
 * turns the returned folder into a path relative to the destination. tree lists what is really on
 * disk, so a test can compare the returned folder with the folders that were made. The type is a
 * global in Module1 and has to be set before the call.
 */
#include "CopyFixture.h"
#include "copy/FolderStructure.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

namespace {

class FolderStructureTest : public CopyGlobals {
protected:
    void SetUp() override {
        // This override replaces the base version, so the base set-up has to be called by hand,
        // and it comes first.
        CopyGlobals::SetUp();
        ASSERT_TRUE(tmp.isValid());
        dest = FolderItem(tmp.path());
    }
    // The folder for a song, relative to the destination ("" for the destination itself),
    // or "<nil>".
    QString folderFor(int type, const QString& artist, const QString& album,
                      const QString& composer = "Composer") {
        // Each call gets a new list, so only the disk carries anything from one call to the next.
        CopyList list;
        fillCopyRow(list, 0, ":F00:A.mp3", artist, album, composer, "Song");
        list.copyListPointer = 1;
        Module1::CopyDestFolderType = type;
        const FolderItem f = list.CreateEnclosingFolderStructure(dest, 0);
        if (f.isNil()) return "<nil>";
        // A folder that does not exist is let through here, since some callers expect one;
        // anything that exists must be a directory.
        if (f.exists()) {
            EXPECT_TRUE(f.isDirectory());
        }
        // relativeFilePath gives "." for the destination itself, which becomes "" so that the case
        // tables can state it as an empty path.
        const QString rel = QDir(dest.path()).relativeFilePath(f.path());
        return rel == "." ? QString() : rel;
    }
    QStringList tree() const {
        QStringList all;
        // The lambda calls itself, which needs a named std::function captured by reference; an
        // auto lambda could not refer to itself.
        std::function<void(const QString&, const QString&)> walk = [&](const QString& p,
                                                                       const QString& rel) {
            // Hidden entries are listed so that a folder starting with a period would show up.
            // Leaving out "." and ".." keeps the recursion from running in circles.
            for (const QString& e : QDir(p).entryList(
                     QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
                all << rel + e;
                walk(p + "/" + e, rel + e + "/");
            }
        };
        walk(dest.path(), "");
        // Gives plain character order over whole paths, which the expected lists must follow: "_"
        // sorts after the capitals, so "_Leading" comes after "Record".
        all.sort();
        return all;
    }
    QTemporaryDir tmp;
    FolderItem dest;
};

TEST_F(FolderStructureTest, EachStructure) {
    // Types 5 and -1 stand for values without a structure and give the destination itself, just
    // like type 0.
    const struct {
        int type;
        const char* folder;
    } cases[] = {
        {0, ""},       {1, "Band"}, {2, "Band/Record"}, {3, "Composer/Record"},
        {4, "Record"}, {5, ""},     {-1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(folderFor(c.type, "Band", "Record"), c.folder) << c.type;
        EXPECT_TRUE(FolderItem(tmp.path() + "/" + c.folder).isDirectory()) << c.type;
    }
    // All cases share one destination, so "Band" from type 1 is used again by type 2, and types 0,
    // 5 and -1 have added nothing.
    EXPECT_EQ(tree(),
              QStringList({"Band", "Band/Record", "Composer", "Composer/Record", "Record"}));
}

TEST_F(FolderStructureTest, FoldersAreFoundAgainByName) {
    ASSERT_EQ(folderFor(2, "Band", "Record"), "Band/Record");
    // The temporary QFile closes at the end of the statement and leaves an empty file, which shows
    // that the second call keeps the folder with its contents.
    ASSERT_TRUE(QFile(tmp.path() + "/Band/Record/keep.mp3").open(QIODevice::WriteOnly));
    EXPECT_EQ(folderFor(2, "Band", "Record"), "Band/Record");
    EXPECT_EQ(folderFor(2, "Band", "Other"), "Band/Other"); // only the album level is new
    // Type 4 uses the album alone, so songs of different artists share one "Record" folder.
    EXPECT_EQ(folderFor(4, "Someone Else", "Record"), "Record");
    EXPECT_EQ(folderFor(4, "Band", "Record"), "Record");
    EXPECT_EQ(tree(),
              QStringList({"Band", "Band/Other", "Band/Record", "Band/Record/keep.mp3", "Record"}));
}

TEST_F(FolderStructureTest, NilAndMissingDestination) {
    CopyList list;
    fillCopyRow(list, 0, ":F00:A.mp3", "Band", "Record", "C", "Song");
    EXPECT_TRUE(list.CreateEnclosingFolderStructure(FolderItem(), 0).isNil());
    const FolderItem gone(tmp.path() + "/gone");
    // A missing destination comes back unchanged and is not created, so the caller can still find
    // out with exists().
    EXPECT_EQ(list.CreateEnclosingFolderStructure(gone, 0), gone);
    EXPECT_FALSE(gone.exists());
}

TEST_F(FolderStructureTest, LevelNamesNeverLeaveTheDestination) {
    // Such names reach here when "Remove Special Characters" is off, from an add-to-iTunes
    // job, or when trimming bares a period (" . " becomes ".").
    EXPECT_EQ(folderFor(2, "AC/DC", "Back/In Black"), "AC_DC/Back_In Black");
    // A level made only of periods, or an empty one, is left out and the next level moves up.
    EXPECT_EQ(folderFor(2, "..", "Record"), "Record");
    EXPECT_EQ(folderFor(2, "", "Record"), "Record");
    EXPECT_EQ(folderFor(2, ".", "..."), "");
    // The slashes become underscores, giving ".._.._etc", and then the leading period does too,
    // giving "_._.._etc".
    EXPECT_EQ(folderFor(3, "Band", "Record", "../../etc"), "_._.._etc/Record");
    EXPECT_EQ(tree(), QStringList({"AC_DC", "AC_DC/Back_In Black", "Record", "_._.._etc",
                                   "_._.._etc/Record"}));
}

TEST_F(FolderStructureTest, LevelNamesAreNeverHiddenFolders) {
    // The trim of the name clean-up bares the period of " .Leading".
    EXPECT_EQ(folderFor(2, ".Leading", ".Record"), "_Leading/_Record");
    // Only a leading period is replaced; those inside and at the end stay.
    EXPECT_EQ(folderFor(4, "Band", "a.b."), "a.b.");
    EXPECT_EQ(tree(), QStringList({"_Leading", "_Leading/_Record", "a.b."}));
}

TEST_F(FolderStructureTest, LevelThatCannotBeMadeGivesAFolderThatIsNotThere) {
    ASSERT_TRUE(QFile(tmp.path() + "/Band").open(QIODevice::WriteOnly)); // a file, not a folder
    CopyList list;
    fillCopyRow(list, 0, ":F00:A.mp3", "Band", "Record", "C", "Song");
    Module1::CopyDestFolderType = 2;
    const FolderItem f = list.CreateEnclosingFolderStructure(dest, 0);
    // The result is a path without a folder rather than nil, so a caller has to test exists() as
    // well as isNil().
    ASSERT_FALSE(f.isNil());
    EXPECT_FALSE(f.exists());
    EXPECT_EQ(tree(), QStringList({"Band"}));
}

} // namespace
