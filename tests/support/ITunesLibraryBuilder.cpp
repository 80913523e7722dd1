/*
 * Builds an iTunes library plist as UTF-8 bytes by plain concatenation, so nothing here checks
 * that the result is well formed. library() writes the header, then one trackEntry() per track,
 * then a single playlist that refers to the tracks by the same ids. trackEntry() gathers the
 * fields that are set as ordered key and value pairs before it writes them, which lets the order
 * still be reversed. fromSongRow() supplies such a track from a row of the song table.
 */
#include "support/ITunesLibraryBuilder.h"

#include "copy/SongModuleState.h"
#include "device/Module1.h"
#include "framework/Text.h"

#include <QStringList>
#include <algorithm>
#include <utility>

namespace ITunesLibraryBuilder {
namespace {

using Entry = std::pair<QString, QByteArray>; // key, value element

QByteArray stringElement(const QString& text) {
    return "<string>" + escaped(text).toUtf8() + "</string>";
}
QByteArray integerElement(long long v) {
    return "<integer>" + QByteArray::number(v) + "</integer>";
}
// The value must already be a complete element, as stringElement() and integerElement() return;
// only the key is escaped here.
QByteArray keyed(const QString& key, const QByteArray& value) {
    return "\t\t\t<key>" + escaped(key).toUtf8() + "</key>" + value + "\n";
}

} // namespace

// The kind, track number and bit rate are assigned whatever the cells hold, so an empty kind cell
// replaces the default kind and still yields a Kind key.
Track fromSongRow(int row) {
    using Module1::aSongs;
    Track t;
    t.realistic = true;
    t.name = SongModule::aSongsName(row);
    const QString artist = aSongs(row, Module1::artCol);
    if (artist != QLatin1String("Unnamed Artist")) t.artist = artist;
    const QString album = aSongs(row, Module1::albCol);
    if (album != QLatin1String("Unnamed Album")) t.album = album;
    t.kind = aSongs(row, Module1::typeCol);
    t.trackNumber = int(Val(aSongs(row, Module1::trackNumCol)));
    t.totalTime = SongModule::aSongsTime(row);
    t.bitRate = int(Val(aSongs(row, Module1::brateCol)));
    return t;
}

// The ampersand has to go first, because the other two replacements bring in ampersands of their
// own: done last, it would turn "&#60;" into "&#38;#60;". As it stands, "a<b&c" becomes
// "a&#60;b&#38;c".
QString escaped(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('&'), QLatin1String("&#38;"));
    out.replace(QLatin1Char('<'), QLatin1String("&#60;"));
    out.replace(QLatin1Char('>'), QLatin1String("&#62;"));
    return out;
}

QByteArray trackEntry(int id, const Track& t) {
    std::vector<Entry> keys;
    // Pushed unconditionally and first, which the reversal below relies on. The order of the
    // pushes from here on is the order of the keys in the output.
    keys.emplace_back("Track ID", integerElement(id));
    if (t.realistic) {
        keys.emplace_back("Sort Artist", stringElement(QStringLiteral("Sorted Artist")));
        keys.emplace_back("Genre", stringElement(QStringLiteral("Rock")));
    }
    if (t.name) keys.emplace_back("Name", stringElement(*t.name));
    if (t.artist) keys.emplace_back("Artist", stringElement(*t.artist));
    if (t.album) keys.emplace_back("Album", stringElement(*t.album));
    if (t.kind) keys.emplace_back("Kind", stringElement(*t.kind));
    // Varies with the id: track 100 gets 4001700.
    if (t.realistic) keys.emplace_back("Size", integerElement(4000000 + id * 17));
    if (t.totalTime) keys.emplace_back("Total Time", integerElement(*t.totalTime));
    if (t.trackNumber) keys.emplace_back("Track Number", integerElement(*t.trackNumber));
    if (t.realistic) {
        keys.emplace_back("Track Count", integerElement(12));
        keys.emplace_back("Year", integerElement(2004));
        keys.emplace_back("Date Modified", "<date>2008-03-14T09:30:00Z</date>");
        keys.emplace_back("Date Added", "<date>2008-03-14T09:30:00Z</date>");
    }
    if (t.bitRate) keys.emplace_back("Bit Rate", integerElement(*t.bitRate));
    if (t.realistic) {
        keys.emplace_back("Sample Rate", integerElement(44100));
        keys.emplace_back("Play Count", integerElement(3));
        keys.emplace_back("Play Date", integerElement(3288335400LL));
        // Sixteen hex digits ending in the id, so it is unique per track: id 100 gives
        // "5a3c000000000064".
        keys.emplace_back("Persistent ID", stringElement(QStringLiteral("%1").arg(
                                               0x5A3C000000000000LL + id, 16, 16, QChar('0'))));
        keys.emplace_back("Track Type", stringElement(QStringLiteral("File")));
        // arg() fills the lowest-numbered marker, so the id replaces %1 and the "%20" stays as the
        // encoded space. A second arg() on this text would overwrite that "%20".
        keys.emplace_back("Location",
                          stringElement(QStringLiteral("file://localhost/Users/someone/Music/"
                                                       "iTunes/iTunes%20Music/%1.mp3")
                                            .arg(id)));
    }
    // Starts at the second pair to keep Track ID in front; the list is never empty, so begin() + 1
    // is valid.
    if (t.reversed) std::reverse(keys.begin() + 1, keys.end());

    QByteArray out = "\t\t<key>" + QByteArray::number(id) + "</key>\n\t\t<dict>\n";
    // Goes in unescaped and ahead of even Track ID. It is not part of the pairs, so reversing does
    // not move it.
    if (!t.extraAfter) out += t.extraXml;
    for (const Entry& e : keys)
        out += keyed(e.first, e.second);
    if (t.extraAfter) out += t.extraXml;
    out += "\t\t</dict>\n";
    return out;
}

QByteArray library(const std::vector<Track>& tracks, const std::optional<QString>& version) {
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                     "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                     "<plist version=\"1.0\">\n<dict>\n"
                     "\t<key>Major Version</key><integer>1</integer>\n"
                     "\t<key>Minor Version</key><integer>1</integer>\n";
    if (version) out += "\t<key>Application Version</key>" + stringElement(*version) + "\n";
    out += "\t<key>Features</key><integer>5</integer>\n"
           "\t<key>Music Folder</key><string>file://localhost/Users/someone/Music/iTunes/"
           "iTunes%20Music/</string>\n"
           "\t<key>Library Persistent ID</key><string>0F1E2D3C4B5A6978</string>\n"
           "\t<key>Tracks</key>\n\t<dict>\n";
    // Ids follow the position in the vector, starting at 100: the third track is 102.
    for (size_t i = 0; i < tracks.size(); ++i)
        out += trackEntry(int(i) + 100, tracks[i]);
    out += "\t</dict>\n\t<key>Playlists</key>\n\t<array>\n\t\t<dict>\n"
           "\t\t\t<key>Name</key><string>Library</string>\n"
           "\t\t\t<key>Master</key><true/>\n"
           "\t\t\t<key>Playlist Items</key>\n\t\t\t<array>\n";
    // Must use the same numbering as the Tracks loop, or the playlist would name tracks that do
    // not exist.
    for (size_t i = 0; i < tracks.size(); ++i)
        out += "\t\t\t\t<dict>\n\t\t\t\t\t<key>Track ID</key>" + integerElement(int(i) + 100) +
               "\n\t\t\t\t</dict>\n";
    out += "\t\t\t</array>\n\t\t</dict>\n\t</array>\n</dict>\n</plist>\n";
    return out;
}

} // namespace ITunesLibraryBuilder
