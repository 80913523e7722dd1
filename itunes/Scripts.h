#pragma once
#include <QString>

// The AppleScript texts the program sends to iTunes and System Events, built line by line:
// every line ends in a carriage return and no line feed is ever written. A text from the
// device, the file system or a job enters a script only as a Unicode text literal
// (literal()), a number only as plain decimal text.
//
// Every iTunes script opens with the time-out probe: its first command must be carried out
// within 20 seconds, or the script stops and returns the text iTunesIsFrozenMsg1, which the
// result shows in double quotes (kFrozenResult).
namespace ITunesScripts {

// `text` followed by a carriage return.
QString line(const QString& text);

// The Unicode text literal of `text` (SongModule::utfDataString); the empty literal "" for
// an empty text, so that a line never stops after the word "to".
QString literal(const QString& text);

// The probe's first command.
enum class Probe {
    Activate,       // "activate": the playlist scripts
    ITunesVersion,  // "set iTunesVer to version": the track add and link scripts
    VersionNum,     // "set versionNum to version": the library search
};
// The eight lines of the probe, from "tell application "iTunes"" to "end try".
QString probe(Probe command);

// The result of a script whose probe gave up: the sentinel in double quotes (20 characters).
inline const QString kFrozenResult = QStringLiteral("\"iTunesIsFrozenMsg1\"");

// Makes sure a user playlist of that name exists, and shows it.
QString playlistCreate(const QString& name);
// Deletes the user playlist of that name.
QString playlistDelete(const QString& name);
// Asks System Events to bring iTunes to the front, so that the user sees its dialog.
QString front();

// The seven search values of one device song, already in their written form apart from the
// texts, which are given plainly.
struct SearchValues {
    QString album;
    QString artist;
    QString song;
    QString track; // decimal
    QString time;  // whole seconds, decimal
    QString rate;  // decimal
    QString kind;
    // The device song's artist or album is the reader's placeholder: an empty library value
    // passes too.
    bool unnamedArtist = false;
    bool unnamedAlbum = false;
};
// What a match returns: the text "item found" (the add job) or the track itself (the clone).
enum class SearchReport { ItemFound, Track };
QString librarySearch(const SearchValues& values, SearchReport report);
// The handler that trims characters from either end of a text, appended to the search.
QString trimLineHandler();

// The result of the add job's search when iTunes has the song.
inline const QString kItemFoundResult = QStringLiteral("\"item found\"");
// Whether a result is a library track reference the link script may take as it is:
// "file track id N" followed by " of <words> id N" parts only, and at most the application
// they belong to (" of application "iTunes"", as AppleScript prints a reference).
bool isTrackReference(const QString& result);

// The values of one track add script, in their written form where they are not texts.
struct TrackAdd {
    QString playlist;
    QString filePath; // the POSIX path of the staged file
    bool preserveRatings = true;
    bool overwriteTags = true;
    QString rating;     // decimal, a whole number
    QString playedDate; // "" for no played date line; the date text unescaped
    QString playCount;  // "" for no played count line; decimal
    QString title;
    QString artist;
    QString album;
};
// The lines from "set filePath to" to the duplicate line; trackAdd() puts the probe and the
// playlist line before them and "end tell" after.
QString trackAddBody(const TrackAdd& values);
QString trackAdd(const TrackAdd& values);

// Puts a library track (a reference isTrackReference accepts) into the playlist.
QString trackLink(const QString& playlist, const QString& trackReference);

// The written forms of the add script's numbers: the rating text (stars, 0 to 5) as
// iTunes's 0 to 100, rounded to a whole number; a play count text as its leading digits
// ("0" when it has none).
QString ratingNumber(const QString& ratingText);
QString playCountNumber(const QString& playCountText);

} // namespace ITunesScripts
