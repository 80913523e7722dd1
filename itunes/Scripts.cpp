/*
 * Builds the AppleScript texts that the jobs run, as plain strings with a carriage return after
 * each line. An iTunes script begins its tell block with probe(), which gives up early when iTunes
 * does not answer; the builder then adds its own commands and must close the block with "end
 * tell". Names, paths and tags go in through literal(), while numbers and track references go in
 * as bare source and so must already be in proper form. The functions at the end check or convert
 * such bare values.
 */
#include "itunes/Scripts.h"

#include "copy/SongModule.h"
#include "device/SharedHelpers.h"
#include "framework/Text.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace ITunesScripts {

namespace {
const QChar kQuote(34);

// The last text gets its line end too, so blocks built here can be joined with a plain + and no
// separator.
QString lines(const QStringList& texts) {
    QString s;
    for (const QString& t : texts)
        s += line(t);
    return s;
}

// Adds the quote marks and nothing else: a quote mark inside the text would end the AppleScript
// string early. Use it for fixed words; other text goes through literal(), or through
// ApplescriptDQuotes first.
QString quoted(const QString& text) {
    return kQuote + text + kQuote;
}
} // namespace

QString line(const QString& text) {
    return text + QChar(13);
}

// An empty text becomes a pair of quote marks, so that "set x to " still has a value after it.
QString literal(const QString& text) {
    if (text.isEmpty()) return quoted(QString());
    return SongModule::utfDataString(text);
}

// Leaves the "tell application" block open, so every caller has to add "end tell". Only the first
// command stands under the 20-second timeout and the error handler; commands added later have
// neither. Any error of that command, not just the timeout, returns the frozen message and ends
// the script before the caller's part runs. ScriptRuns::outcome() recognises that message by
// comparing it with kFrozenResult, so the two have to change together.
QString probe(Probe command) {
    QString first;
    switch (command) {
    case Probe::Activate:
        first = QStringLiteral("activate");
        break;
    case Probe::ITunesVersion:
        first = QStringLiteral("set iTunesVer to version");
        break;
    case Probe::VersionNum:
        first = QStringLiteral("set versionNum to version");
        break;
    }
    return lines({QStringLiteral("tell application ") + quoted(QStringLiteral("iTunes")),
                  QStringLiteral("Try"), QStringLiteral("with timeout of 20 seconds"), first,
                  QStringLiteral("end timeout"), QStringLiteral("on error"),
                  QStringLiteral("return ") + quoted(QStringLiteral("iTunesIsFrozenMsg1")) +
                      QStringLiteral(" as Unicode text"),
                  QStringLiteral("end try")});
}

// A playlist of that name is used again if there is one, so a second run makes no duplicate.
// Either branch leaves the playlist in iTunesList, which "reveal" then needs.
QString playlistCreate(const QString& name) {
    const QString l = literal(name);
    return probe(Probe::Activate) +
           lines({QStringLiteral("if exists (some user playlist whose name is ") + l +
                      QStringLiteral(") then"),
                  QStringLiteral("set iTunesList to user playlist ") + l, QStringLiteral("else"),
                  QStringLiteral("set iTunesList to make new user playlist with properties "
                                 "{name:") +
                      l + QStringLiteral("}"),
                  QStringLiteral("end if"), QStringLiteral("reveal iTunesList"),
                  QStringLiteral("end tell")});
}

// The probe comes first, so nothing is deleted when iTunes does not answer.
QString playlistDelete(const QString& name) {
    return probe(Probe::Activate) +
           lines({QStringLiteral("set iTunesList to delete user playlist ") + literal(name),
                  QStringLiteral("end tell")});
}

// Addressed to System Events, not to iTunes: an iTunes that does not answer could not be relied on
// to carry out a command of its own.
QString front() {
    return lines({QStringLiteral("tell application ") + quoted(QStringLiteral("System Events")),
                  QStringLiteral("set frontmost of application process ") +
                      quoted(QStringLiteral("iTunes")) + QStringLiteral(" to true"),
                  QStringLiteral("end tell")});
}

// The search values are set before the probe opens the tell block, and the trim handler follows
// after the block is closed, since a handler cannot stand inside one. track, time and rate are
// written bare, so an empty text there would leave an incomplete statement that does not compile.
// The first item that passes all the tests ends the script.
QString librarySearch(const SearchValues& v, SearchReport report) {
    const QString item = QStringLiteral("(item i of thematches)");
    // "div 1" drops the fraction of the seconds, and the test below allows one second either way.
    // With a searchtime of 216, a song of 215.9 seconds counts as 215 and still matches.
    const QString duration = QStringLiteral("(duration of ") + item + QStringLiteral(") div 1");
    QString s = lines({
        QStringLiteral("set searchalbum to ") + literal(v.album),
        QStringLiteral("set searchartist to ") + literal(v.artist),
        QStringLiteral("set searchsong to ") + literal(v.song),
        QStringLiteral("set searchtrack to ") + v.track,
        QStringLiteral("set searchtime to ") + v.time,
        QStringLiteral("set searchrate to ") + v.rate,
        QStringLiteral("set searchkind to ") + literal(v.kind),
        QStringLiteral("set thematch to missing value"),
        QString(),
    });
    s += probe(Probe::VersionNum);
    // The iTunes search also finds names that merely contain the text, so each hit is compared
    // again in full, as it stands or with the spaces at both ends trimmed. "my" is needed because
    // inside the tell block trim_line would otherwise be sent to iTunes. With unnamedArtist or
    // unnamedAlbum set, an item whose tag is empty passes that test as well.
    QStringList body = {
        QStringLiteral("set thematches to search library playlist 1 for searchsong only songs"),
        QStringLiteral("repeat with i from 1 to (count thematches)"),
        QStringLiteral("if (name of ") + item + QStringLiteral(" is searchsong) or (my trim_line(name of ") +
            item + QStringLiteral(", ") + quoted(QStringLiteral(" ")) +
            QStringLiteral(", 2) is searchsong) then"),
        v.unnamedArtist ? QStringLiteral("if (artist of ") + item +
                              QStringLiteral(" is searchartist) or (artist of ") + item +
                              QStringLiteral(" is ") + quoted(QString()) + QStringLiteral(") then")
                        : QStringLiteral("if artist of ") + item +
                              QStringLiteral(" is searchartist then"),
        v.unnamedAlbum ? QStringLiteral("if (album of ") + item +
                             QStringLiteral(" is searchalbum) or (album of ") + item +
                             QStringLiteral(" is ") + quoted(QString()) + QStringLiteral(") then")
                       : QStringLiteral("if album of ") + item +
                             QStringLiteral(" is searchalbum then"),
        QStringLiteral("if track number of ") + item + QStringLiteral(" is searchtrack then"),
        QStringLiteral("if (") + duration + QStringLiteral(" is searchtime) or (") + duration +
            QStringLiteral(" is searchtime - 1) ") + QStringLiteral("or (") + duration +
            QStringLiteral(" is searchtime + 1) then"),
        QStringLiteral("if bit rate of ") + item + QStringLiteral(" is searchrate then"),
        QStringLiteral("if kind of ") + item + QStringLiteral(" is searchkind then"),
        QStringLiteral("set thematch to ") + item,
        report == SearchReport::ItemFound
            ? QStringLiteral("return ") + quoted(QStringLiteral("item found"))
            : QStringLiteral("return thematch"),
        QStringLiteral("exit repeat"),
    };
    // One "end if" for each test opened above: name, artist, album, track number, duration, bit
    // rate and kind. Adding or removing a test means changing this count.
    for (int i = 0; i < 7; ++i)
        body << QStringLiteral("end if");
    // Reached when no item passed every test, or when the search found none.
    body << QStringLiteral("end repeat") << QStringLiteral("end tell")
         << QStringLiteral("return ") + quoted(QStringLiteral("item not found")) << QString();
    return s + lines(body) + trimLineHandler();
}

// Takes trim_chars off the beginning (0), the end (1) or both (2), one occurrence at a time: "
// Intro  " trimmed of a space with 2 becomes "Intro". When the text is nothing but trim_chars, the
// last cut asks for characters that do not exist; that error is caught and gives an empty text.
QString trimLineHandler() {
    return lines({
        QStringLiteral("on trim_line(this_text, trim_chars, trim_indicator)"),
        QStringLiteral("-- 0 = beginning, 1 = end, 2 = both"),
        QStringLiteral("set n to the length of trim_chars"),
        QStringLiteral("if trim_indicator is in {0, 2} then"),
        QStringLiteral("repeat while this_text begins with trim_chars"),
        QStringLiteral("try"),
        QStringLiteral("set this_text to (characters (n + 1) thru -1 of this_text) as Unicode text"),
        QStringLiteral("on error"),
        QStringLiteral("return ") + quoted(QString()),
        QStringLiteral("end try"),
        QStringLiteral("end repeat"),
        QStringLiteral("end if"),
        QStringLiteral("if trim_indicator is in {1, 2} then"),
        QStringLiteral("repeat while this_text ends with trim_chars"),
        QStringLiteral("try"),
        QStringLiteral("set this_text to (characters 1 thru -(n + 1) of this_text) as Unicode text"),
        QStringLiteral("on error"),
        QStringLiteral("return ") + quoted(QString()),
        QStringLiteral("end try"),
        QStringLiteral("end repeat"),
        QStringLiteral("end if"),
        QStringLiteral("return this_text"),
        QStringLiteral("end trim_line"),
    });
}

// Tells a track reference from other results, such as a quoted "item not found". The pattern is
// anchored at both ends because trackLink() writes a reference into its script as bare source. For
// example, file track id 42 of library playlist id 7 of source id 5 matches, with or without the
// application at its end.
bool isTrackReference(const QString& result) {
    static const QRegularExpression form(
        QStringLiteral("^file track id [0-9]{1,10}( of [A-Za-z]+( [A-Za-z]+)* id [0-9]{1,10})*"
                       "( of application \"iTunes\")?$"),
        QRegularExpression::CaseInsensitiveOption);
    return form.match(result).hasMatch();
}

// Not a script by itself: it needs an open iTunes tell block in which iTunesList is already set,
// as trackAdd() provides.
QString trackAddBody(const TrackAdd& v) {
    QStringList body = {
        QStringLiteral("set filePath to ") + literal(v.filePath),
        QStringLiteral("set new_track to add ( POSIX file filePath as Unicode Text )"),
    };
    // Everything about the song's tags hangs on preserveRatings; overwriteTags has no effect
    // without it. The rating is written in any case here, so it must hold a number, while an empty
    // date or count leaves its line out.
    if (v.preserveRatings) {
        body << QStringLiteral("set new_track's rating to ") + v.rating;
        if (!v.playedDate.isEmpty())
            body << QStringLiteral("set new_track's played date to date ") +
                        quoted(Module1::ApplescriptDQuotes(v.playedDate));
        if (!v.playCount.isEmpty())
            body << QStringLiteral("set new_track's played count to ") + v.playCount;
        if (v.overwriteTags) {
            body << QStringLiteral("set new_track's name to ") + literal(v.title);
            body << QStringLiteral("set new_track's artist to ") + literal(v.artist);
            body << QStringLiteral("set new_track's album to ") + literal(v.album);
        }
    }
    // "add" puts the file into the library; this line puts the track into the playlist as well.
    body << QStringLiteral("duplicate new_track to iTunesList");
    return lines(body);
}

QString trackAdd(const TrackAdd& v) {
    return probe(Probe::ITunesVersion) +
           line(QStringLiteral("set iTunesList to user playlist ") + literal(v.playlist)) +
           trackAddBody(v) + line(QStringLiteral("end tell"));
}

// For a track the library already holds: no file is added, only the playlist entry is made.
QString trackLink(const QString& playlist, const QString& trackReference) {
    return probe(Probe::ITunesVersion) +
           lines({QStringLiteral("set iTunesList to user playlist ") + literal(playlist),
                  QStringLiteral("set new_track to ") + trackReference,
                  QStringLiteral("duplicate new_track to iTunesList"), QStringLiteral("end tell")});
}

// Turns a rating into iTunes' scale of 20 a star: "4" gives "80" and "3.5" gives "70". A value
// that is not finite becomes 0, because converting it to an integer is undefined.
QString ratingNumber(const QString& ratingText) {
    const double v = std::round(Val(ratingText) * 20.0);
    return Str(static_cast<long long>(std::isfinite(v) ? v : 0.0));
}

// Takes up to ten leading digits, which fit a 64-bit number: " 12 plays" gives "12" and "007"
// gives "7". A text that does not begin with digits, such as "" or "-3", gives "0", so the result
// is never empty.
QString playCountNumber(const QString& playCountText) {
    static const QRegularExpression digits(QStringLiteral("^\\s*([0-9]{1,10})"));
    const QRegularExpressionMatch m = digits.match(playCountText);
    if (!m.hasMatch()) return QStringLiteral("0");
    return Str(m.captured(1).toLongLong());
}

} // namespace ITunesScripts
