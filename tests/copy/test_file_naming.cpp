#include "CopyFixture.h"
#include "copy/FileNaming.h"

#include <gtest/gtest.h>

namespace {

class RenameFiles : public CopyGlobals {
protected:
    QString name(int pattern, const QString& location, const QString& song = "Song",
                 const QString& artist = "Band", const QString& track = "07",
                 const QString& number = "153") {
        CopyList list;
        fillCopyRow(list, 0, location, artist, "Album", "Composer", song, track, number);
        list.copyListPointer = 1;
        Module1::RenameSongsWhenCopied = pattern;
        return list.RenameFiles(location, 0);
    }
};

TEST_F(RenameFiles, EachPattern) {
    const QString location = ":iPod_Control:Music:F12:ABCD.mp3";
    const struct {
        int pattern;
        const char* expected;
    } cases[] = {
        {1, "Song.mp3"},       {2, "07_Song.mp3"},           {3, "Band - Song.mp3"},
        {4, "153 - Song.mp3"}, {5, "Song - Band - 153.mp3"}, {6, "07_Song_Band.mp3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(name(c.pattern, location), c.expected) << c.pattern;
    EXPECT_EQ(FileNaming::deviceFileName(location), "ABCD.mp3");
    EXPECT_EQ(name(2, location, "Song", "Band", "00"), "00_Song.mp3");
    EXPECT_EQ(name(4, location, "Song", "Band", "07", "-1"), "-1 - Song.mp3");
}

TEST(ExtensionRule, LastFourOrFiveCharacters) {
    const struct {
        const char* location;
        const char* extension;
    } cases[] = {
        {":F00:ABCD.mp3", ".mp3"},
        {":F00:ABCD.MP3", ".MP3"},
        {":F00:ABCD.aiff", ".aiff"},
        {":F00:ABCD.m4", ""},
        {":F00:ABCDEFGH", ""},
        {":F00:AB..aif", "..aif"}, // both periods: the five-character test comes last
        {".mp3", ".mp3"},
        {"mp3", ""},
        {"", ""},
        {":F00:AB.Ö日本", ".Ö日本"},
        {":F00:AB.😀ab", ".😀ab"}, // characters, not UTF-16 units
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileNaming::extensionOf(QString::fromUtf8(c.location)),
                  QString::fromUtf8(c.extension))
            << c.location;
}

TEST_F(RenameFiles, NameIsNotShortenedAndGetsNoExtensionWithoutOne) {
    const QString longTitle(300, QLatin1Char('x'));
    EXPECT_EQ(name(1, ":F00:ABCD.mp3", longTitle), longTitle + ".mp3");
    EXPECT_EQ(name(3, ":F00:ABCD", "Song"), "Band - Song");
}

TEST_F(RenameFiles, ValueWithoutPatternKeepsTheDevicesName) {
    // Only a prefs file can hold such a value; an empty name would make the song's folder
    // itself the target.
    for (int pattern : {0, -1, 7, 1000})
        EXPECT_EQ(name(pattern, ":iPod_Control:Music:F12:ABCD.mp3"), "ABCD.mp3") << pattern;
}

TEST_F(RenameFiles, NamesFromTheDeviceStayInsideTheirFolder) {
    // With "Remove Special Characters" off a "/" reaches the name; it must not make a path.
    EXPECT_EQ(name(3, ":F00:ABCD.mp3", "Live/Dead", "AC/DC"), "AC_DC - Live_Dead.mp3");
    EXPECT_EQ(name(1, ":F00:ABCD.mp3", QStringLiteral("a") + QChar(0) + "b"), "a_b.mp3");
    // A title of periods only and no extension: the device's name instead.
    EXPECT_EQ(name(1, ":F00:ABCD", ".."), "ABCD");
    EXPECT_EQ(name(1, ":F00:x.a/b", "Song"), "Song.a_b");
    // Nothing usable at all: no name, so no target.
    EXPECT_EQ(name(1, ":F00:..", ".."), "");
    EXPECT_EQ(FileNaming::deviceFileName(":F00:"), "");
    EXPECT_EQ(FileNaming::deviceFileName(":F00:a/b.mp3"), "a_b.mp3");
}

TEST_F(RenameFiles, NamesFromTheTagsAreNeverHiddenFiles) {
    const QString location = ":iPod_Control:Music:F12:ABCD.m4a";
    const struct {
        int pattern;
        const char* song;
        const char* artist;
        const char* expected;
    } cases[] = {
        // Nothing before the extension: the device's own name, as for an empty name.
        {1, "", "Band", "ABCD.m4a"},
        // A leading period, bared by the trim of the name clean-up (" .Leading").
        {1, ".Leading", "Band", "_Leading.m4a"},
        {3, "Song", ".Band", "_Band - Song.m4a"},
        {5, ".x", "Band", "_x - Band - 153.m4a"},
        // Periods inside stay.
        {1, "a.b", "Band", "a.b.m4a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(name(c.pattern, location, c.song, c.artist), c.expected)
            << c.pattern << " " << c.song << " " << c.artist;
}

TEST_F(RenameFiles, BadRowFailsForTheCopyJob) {
    CopyList list;
    Module1::RenameSongsWhenCopied = 1;
    EXPECT_THROW(list.RenameFiles(":F00:A.mp3", 60001), OutOfBoundsException);
}

} // namespace
