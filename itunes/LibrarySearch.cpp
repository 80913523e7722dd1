/*
 * Asks iTunes by script whether it holds one song. Both callers gather the song's texts, pass them
 * through values() and run(), and judge the returned text: the add job wants a yes or no, the
 * clone job the track's reference.
 */
#include "itunes/LibrarySearch.h"

#include "copy/NewCopyThread.h"
#include "copy/SongModuleState.h"
#include "device/Module1.h"
#include "framework/Text.h"
#include "itunes/CloneMultiThread.h"
#include "itunes/ScriptHost.h"

namespace LibrarySearch {

ITunesScripts::SearchValues values(const QString& album, const QString& artist,
                                   const QString& title, const QString& trackText, int songRow) {
    ITunesScripts::SearchValues v;
    v.album = album;
    v.artist = artist;
    v.song = title;
    // Val then Str leaves just the number, so "07" and "7" search alike.
    v.track = Str(Val(trackText));
    // Milliseconds to whole seconds, the remainder dropped: 215999 gives 215.
    v.time = Str(SongModule::aSongsTime(songRow) / 1000);
    v.rate = Str(Val(Module1::aSongs(songRow, Module1::brateCol)));
    v.kind = Module1::aSongs(songRow, Module1::typeCol);
    // The placeholder text itself stays in v.artist and v.album; these flags mark it as one.
    v.unnamedArtist = textEquals(artist, QStringLiteral("Unnamed Artist"));
    v.unnamedAlbum = textEquals(album, QStringLiteral("Unnamed Album"));
    return v;
}

QString run(const ITunesScripts::SearchValues& values, ITunesScripts::SearchReport report) {
    AppleScript s;
    s.UnicodeText = true;
    s.Compile(ITunesScripts::librarySearch(values, report));
    s.Execute();
    return s.Result;
}

} // namespace LibrarySearch

bool NewCopyThread::isSongAlreadyIniTunes(int row) {
    // `row` counts copy-list rows; the song-table row that values() needs is kept there as text.
    const int songRow = static_cast<int>(Val(aCopyList(row, colRow)));
    const QString result = LibrarySearch::run(
        LibrarySearch::values(aCopyList(row, colAlbum), aCopyList(row, colArtist),
                              aCopyList(row, colSong), aCopyList(row, colTrack), songRow),
        ITunesScripts::SearchReport::ItemFound);
    return result == ITunesScripts::kItemFoundResult;
}

// Here `row` is a song-table row already. An empty return means no usable match.
QString CloneMultiThread::isSongAlreadyIniTunesClone(int row) {
    using Module1::aSongs;
    const QString result = LibrarySearch::run(
        LibrarySearch::values(aSongs(row, Module1::albCol), aSongs(row, Module1::artCol),
                              aSongs(row, Module1::songCol), aSongs(row, Module1::trackNumCol),
                              row),
        ITunesScripts::SearchReport::Track);
    // Spliced into the link script as it is: only a reference of the expected form.
    return ITunesScripts::isTrackReference(result) ? result : QString();
}
