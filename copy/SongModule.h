#pragma once
#include "copy/SongModuleState.h"
#include "framework/FolderItem.h"

#include <QString>

// The song module's shared routines: song lookup by track id, device paths to files on a
// mounted iPod, text helpers for AppleScript and the iTunes library file, and the lookup of
// the iTunes library file and Music folder. Its globals are in copy/SongModuleState.h.
namespace SongModule {

// The lowest song-table row (from 1) whose SongID cell is the track id, or -1. The number
// form looks for the id written in decimal ("-5"). Found through an index of the SongID
// column, made when a lookup first needs it after the table changed.
int decodeSongID(int trackId);
int decodeSongID(const QString& trackId);
// Said by whoever rewrites the song table's SongID cells (the database reader).
void songIdsChanged();

// The item that a Location text (":iPod_Control:Music:F00:ABCD.mp3") names on the mounted
// volume `volumeIndex`: the fields after the first are followed from the volume's root,
// whatever the first holds. Nil when there is no such volume, when a folder on the way does
// not exist, or when a field would leave its folder (empty, ".", "..", or holding "/" or
// NUL). The last field may name an entry that does not exist. Yields at every step.
FolderItem convertiPodPath(int volumeIndex, const QString& path);

// The text as AppleScript Unicode text data: 4 hex digits per UTF-16 unit, in pieces of 20
// units, each "(«data utxt....» as Unicode text)", joined by " & " and, when there are
// several, enclosed in parentheses. "" for "". Characters outside the BMP are written as
// their two UTF-16 units.
QString utfDataString(const QString& text);

// A value read from the iTunes library file, cleaned: accented letters that were stored as
// UTF-8 and read back as Mac OS Roman ("√∂" for "ö") are repaired for 48 letters, HTML
// character references and entities are decoded and surrounding white space is removed.
QString DecodeiTunesString(const QString& value);

// Whether iTunesXMLLocation names an existing file; when it does not, the user is told and
// asked for the file (iTunesXMLLocation becomes the answer, nil when cancelled).
bool findiTunesXML();
// Whether the iTunes Music folder is known: taken from the "Music Folder" entry of the
// library file, else asked of the user. Sets iTunesMusicFolder (nil when not found).
bool findiTunesMusicFolder();

// The folder a file URL from the library file names: XML entities and percent escapes
// decoded, a "localhost" host dropped. Nil for anything but a local file URL.
FolderItem folderFromFileUrl(const QString& url);

} // namespace SongModule

// The text with its HTML character references (decimal and hexadecimal) and the entities
// &amp; &lt; &gt; &quot; &apos; replaced by the characters they stand for; anything
// else is left as it is. One pass: "&amp;lt;" gives "&lt;".
QString DecodingFromHTMLMBS(const QString& text);
