#pragma once
#include "copy/SongModuleState.h"
#include "framework/FolderItem.h"

#include <QString>

// The song module's shared routines: text helpers for AppleScript and the iTunes library file,
// and the lookup of the iTunes library file and Music folder. Its globals are in
// copy/SongModuleState.h; the song lookup by track id (decodeSongID) and the device paths of
// song files (convertiPodPath) are the song row's (device/SongRow.h).
namespace SongModule {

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
