/*
 * Interprets a fixed set of AppleScript texts by looking for expected words at fixed line
 * positions; it is no general parser. run() classifies the source, checks its form, applies the
 * failure switches and only then lets answer() pick the method that reads the lines again and
 * changes the library or the playlists. Tracks and playlists draw their ids from one counter, and
 * playlists hold track ids rather than tracks. Each run is recorded with its answer, whether it
 * succeeded or not.
 */
#include "support/FakeScriptHost.h"

#include "framework/Text.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {
const QChar CR(13);

const QString kTellITunes = QStringLiteral("tell application \"iTunes\"");
// The quotation marks are part of the value, as they are in the "item found" answers of search().
const QString kFrozen = QStringLiteral("\"iTunesIsFrozenMsg1\"");

// Accepts "12" and "-5" but not "", "+5" or "5.0". Digits beyond the range of int pass here and
// then become 0 in toInt().
bool isInteger(const QString& s) {
    static const QRegularExpression re(QStringLiteral("^-?[0-9]+$"));
    return re.match(s).hasMatch();
}

// The probe's eight lines from `from`; false when they are not the expected ones.
bool probeAt(const QStringList& lines, int from) {
    if (lines.size() < from + 8) return false;
    // One of these three is enough, whatever kind of script the probe stands in.
    const QStringList commands = {QStringLiteral("activate"),
                                  QStringLiteral("set iTunesVer to version"),
                                  QStringLiteral("set versionNum to version")};
    return lines[from] == kTellITunes && lines[from + 1] == QStringLiteral("Try") &&
           lines[from + 2] == QStringLiteral("with timeout of 20 seconds") &&
           commands.contains(lines[from + 3]) && lines[from + 4] == QStringLiteral("end timeout") &&
           lines[from + 5] == QStringLiteral("on error") &&
           lines[from + 6] ==
               QStringLiteral("return \"iTunesIsFrozenMsg1\" as Unicode text") &&
           lines[from + 7] == QStringLiteral("end try");
}

// What a compiler would refuse in a line: a value missing after "to" or "is", or a name.
bool incomplete(const QString& line) {
    // The four cases are a line ending in "to", an "is" directly before a closing parenthesis, an
    // empty "{name: }", and a line ending in "playlist". An empty text written as "" passes, since
    // the quotation marks count as a value.
    static const QRegularExpression re(
        QStringLiteral("(\\bto\\s*$)|(\\bis\\s*\\))|(\\{name:\\s*\\})|(\\bplaylist\\s*$)"));
    return re.match(line).hasMatch();
}

// The result is empty both when the prefix is absent and when nothing follows it. Callers can
// treat the two alike, because decodeLiteral() and isInteger() refuse an empty string.
QString after(const QString& line, const QString& prefix) {
    return line.startsWith(prefix) ? line.mid(prefix.size()) : QString();
}

QString unescape(const QString& quoted) {
    QString out;
    for (qsizetype i = 0; i < quoted.size(); ++i) {
        if (quoted[i] == QLatin1Char('\\') && i + 1 < quoted.size()) ++i;
        out += quoted[i];
    }
    return out;
}

ScriptRun failed(int error) {
    return ScriptRun{QString(), error};
}
} // namespace

// Any id the caller set is overwritten. The counter starts at 100 and is raised first, so the
// first id given out is 101. Growing the library may move it, so pointers from track() must not be
// kept across this call.
int FakeScriptHost::addTrack(Track t) {
    t.id = ++nextId_;
    library.push_back(t);
    return t.id;
}

const FakeScriptHost::Track* FakeScriptHost::track(int id) const {
    for (const Track& t : library)
        if (t.id == id) return &t;
    return nullptr;
}

const FakeScriptHost::Playlist* FakeScriptHost::playlist(const QString& name) const {
    for (const Playlist& p : playlists)
        if (textEquals(p.name, name)) return &p;
    return nullptr;
}

FakeScriptHost::Playlist* FakeScriptHost::findPlaylist(const QString& name) {
    for (Playlist& p : playlists)
        if (textEquals(p.name, name)) return &p;
    return nullptr;
}

// A track linked twice is named twice, and an id with no track in the library is skipped.
QStringList FakeScriptHost::playlistTrackNames(const QString& name) const {
    QStringList names;
    if (const Playlist* p = playlist(name))
        for (int id : p->trackIds)
            if (const Track* t = track(id)) names << t->name;
    return names;
}

int FakeScriptHost::runsOf(Kind kind) const {
    int n = 0;
    for (const Run& r : runs)
        if (r.kind == kind) ++n;
    return n;
}

std::vector<QString> FakeScriptHost::sourcesOf(Kind kind) const {
    std::vector<QString> out;
    for (const Run& r : runs)
        if (r.kind == kind) out.push_back(r.source);
    return out;
}

// Collects the hex digits of all pieces and reads them four at a time. A piece with the digits
// 00480069 splits into 0048 and 0069 and gives "Hi". Lower-case digits do not match the pattern,
// so such a literal is refused.
std::optional<QString> FakeScriptHost::decodeLiteral(const QString& expression) {
    if (expression == QStringLiteral("\"\"")) return QString();
    static const QRegularExpression piece(
        QStringLiteral("\\(\u00ABdata utxt([0-9A-F]*)\u00BB as Unicode text\\)"));
    QString hex;
    QString rest = expression;
    int pieces = 0;
    for (const QRegularExpressionMatch& m : piece.globalMatch(expression)) {
        hex += m.captured(1);
        ++pieces;
    }
    // What remains after the pieces, ampersands and spaces are taken out shows whether the
    // enclosure is right: nothing for a single piece, "()" for several. Any other text left over
    // makes the expression invalid.
    rest.replace(piece, QString());
    rest.remove(QStringLiteral("&"));
    rest.remove(QLatin1Char(' '));
    // One piece stands alone; several are joined and enclosed in one pair of parentheses.
    if (pieces == 0 || (pieces == 1 && !rest.isEmpty()) ||
        (pieces > 1 && rest != QStringLiteral("()")) || hex.size() % 4 != 0)
        return std::nullopt;
    QString text;
    // Each group is one UTF-16 unit, so a character outside the basic plane takes two groups, a
    // surrogate pair.
    for (qsizetype i = 0; i < hex.size(); i += 4)
        text += QChar(char16_t(hex.mid(i, 4).toUShort(nullptr, 16)));
    return text;
}

FakeScriptHost::Kind FakeScriptHost::kindOf(const QString& source) {
    const QStringList lines = source.split(CR);
    if (lines.isEmpty()) return Kind::Unknown;
    if (lines[0] == QStringLiteral("tell application \"System Events\"")) return Kind::Front;
    if (lines[0].startsWith(QStringLiteral("set searchalbum to "))) return Kind::Search;
    if (lines.size() < 11 || lines[0] != kTellITunes) return Kind::Unknown;
    if (lines[8].startsWith(QStringLiteral("if exists (some user playlist whose name is ")))
        return Kind::PlaylistCreate;
    if (lines[8].startsWith(QStringLiteral("set iTunesList to delete user playlist ")))
        return Kind::PlaylistDelete;
    if (lines[8].startsWith(QStringLiteral("set iTunesList to user playlist "))) {
        if (lines[9].startsWith(QStringLiteral("set filePath to "))) return Kind::TrackAdd;
        if (lines[9].startsWith(QStringLiteral("set new_track to "))) return Kind::TrackLink;
    }
    return Kind::Unknown;
}

ScriptRun FakeScriptHost::run(const QString& source) {
    const Kind kind = kindOf(source);
    // Called before the switches are read, so a callback that sets one already affects this run.
    // The run is not yet in runs at this point.
    if (onRun) onRun(kind, source);
    ScriptRun r;
    QStringList lines = source.split(CR);
    const bool wellFormed = !source.contains(QLatin1Char('\n')) && source.endsWith(CR);
    // Splitting gives at least one piece, even for an empty source, so there is something to
    // remove. Without the final carriage return this drops a real line, but wellFormed has already
    // settled that the script is refused.
    lines.removeLast(); // after the last carriage return
    bool compiles = wellFormed;
    for (const QString& l : lines)
        if (incomplete(l)) compiles = false;
    if (kind != Kind::Front && kind != Kind::Unknown &&
        !probeAt(lines, kind == Kind::Search ? 9 : 0))
        compiles = false;
    // Counts refused and failed runs too, from the creation of the fake and not from the call of
    // setFrozen(). With afterRuns 2, the runs where before is 0 and 1 are let through and the
    // third is frozen.
    const int before = count_[kind]++;
    // The order decides which switch wins: bad syntax, unknown shape, set error, frozen, empty,
    // and last the real answer. The front script is exempt from freezing only; it can still fail
    // or return nothing.
    if (!compiles)
        r = failed(kSyntaxError);
    else if (kind == Kind::Unknown)
        r = failed(kUnknownScript);
    else if (fail_.count(kind))
        r = failed(fail_[kind]);
    else if (kind != Kind::Front &&
             (frozenAll_ || (frozenAfter_.count(kind) && before >= frozenAfter_[kind])))
        r = ScriptRun{kFrozen, 0};
    else if (empty_[kind] > 0) {
        // Used up only by a run that gets this far, so a frozen or failing run leaves the count as
        // it was.
        --empty_[kind];
        r = ScriptRun{};
    } else
        r = answer(kind, lines);
    runs.push_back(Run{source, kind, r});
    return r;
}

ScriptRun FakeScriptHost::answer(Kind kind, const QStringList& lines) {
    switch (kind) {
    case Kind::PlaylistCreate:
        return create(lines);
    case Kind::PlaylistDelete:
        return remove(lines);
    case Kind::Search:
        return search(lines);
    case Kind::TrackAdd:
        return add(lines);
    case Kind::TrackLink:
        return link(lines);
    case Kind::Front:
        // The front script is judged by its number of lines alone and changes nothing here.
        return lines.size() == 3 ? ScriptRun{} : failed(kSyntaxError);
    case Kind::Unknown:
        break;
    }
    return failed(kUnknownScript);
}

// Without a playlist the track is placed in the library playlist, with id 1. Track 102 in playlist
// 101 gives "file track id 102 of user playlist id 101 of source id 66 of application "iTunes"", a
// form that link() accepts again.
QString FakeScriptHost::reference(int trackId, const Playlist* in) const {
    // As AppleScript prints a reference: down to the application it belongs to.
    return QStringLiteral("file track id %1 of %2 id %3 of source id 66 of application \"iTunes\"")
        .arg(trackId)
        .arg(in ? QStringLiteral("user playlist") : QStringLiteral("library playlist"))
        .arg(in ? in->id : 1);
}

ScriptRun FakeScriptHost::create(const QStringList& lines) {
    const QString head = QStringLiteral("if exists (some user playlist whose name is ");
    QString expr = after(lines[8], head);
    if (!expr.endsWith(QStringLiteral(") then"))) return failed(kSyntaxError);
    // Six characters are the length of ") then", which leaves just the literal.
    expr.chop(6);
    const std::optional<QString> name = decodeLiteral(expr);
    if (!name || lines.size() != 15 || lines[14] != QStringLiteral("end tell"))
        return failed(kSyntaxError);
    // An existing name is no error: its playlist is reused and its id returned, so running the
    // script twice leaves one playlist.
    Playlist* p = findPlaylist(*name);
    if (!p) {
        playlists.push_back(Playlist{++nextId_, *name, {}});
        // Taken after push_back(), which may move the playlists and make earlier pointers invalid.
        p = &playlists.back();
    }
    return ScriptRun{QStringLiteral("user playlist id %1 of source id 66").arg(p->id), 0};
}

ScriptRun FakeScriptHost::remove(const QStringList& lines) {
    const std::optional<QString> name =
        decodeLiteral(after(lines[8], QStringLiteral("set iTunesList to delete user playlist ")));
    if (!name || lines.size() != 10) return failed(kSyntaxError);
    for (auto it = playlists.begin(); it != playlists.end(); ++it)
        if (textEquals(it->name, *name)) {
            // Only the first match goes, and its tracks stay in the library. Returning at once
            // matters, since erase() invalidates the iterator.
            playlists.erase(it);
            return ScriptRun{};
        }
    return failed(kNoSuchObject);
}

ScriptRun FakeScriptHost::search(const QStringList& lines) {
    if (lines.size() < 28) return failed(kSyntaxError);
    // Both helpers require the variable name as well as the value, so lines in another order are a
    // syntax error.
    auto text = [&](int i, const char* var) {
        return decodeLiteral(after(lines[i], QStringLiteral("set %1 to ").arg(QLatin1String(var))));
    };
    auto number = [&](int i, const char* var) -> std::optional<int> {
        const QString v = after(lines[i], QStringLiteral("set %1 to ").arg(QLatin1String(var)));
        if (!isInteger(v)) return std::nullopt;
        return v.toInt();
    };
    const auto album = text(0, "searchalbum");
    const auto artist = text(1, "searchartist");
    const auto song = text(2, "searchsong");
    const auto trackNumber = number(3, "searchtrack");
    const auto time = number(4, "searchtime");
    const auto rate = number(5, "searchrate");
    const auto kind = text(6, "searchkind");
    if (!album || !artist || !song || !trackNumber || !time || !rate || !kind)
        return failed(kSyntaxError);
    // These two script forms let a track with an empty artist or album match whatever was asked.
    // Only the start of the line is examined, and a different artist or album is still rejected.
    const bool anyArtist = lines[20].startsWith(QStringLiteral("if (artist of"));
    const bool anyAlbum = lines[21].startsWith(QStringLiteral("if (album of"));
    const bool itemFound = lines[27] == QStringLiteral("return \"item found\"");
    for (const Track& t : library) {
        // iTunes's own search by title narrows the candidates first.
        if (textIndexOf(t.name, *song) < 0) continue;
        // Spaces around the library's title are forgiven, so " Song " matches a search for "Song";
        // the searched text itself is not trimmed.
        if (!textEquals(t.name, *song) && !textEquals(t.name.trimmed(), *song)) continue;
        if (!textEquals(t.artist, *artist) && !(anyArtist && t.artist.isEmpty())) continue;
        if (!textEquals(t.album, *album) && !(anyAlbum && t.album.isEmpty())) continue;
        if (t.trackNumber != *trackNumber) continue;
        // The fraction is cut off before comparing. For a time of 200, durations from 199 up to
        // just under 202 match.
        const int seconds = int(t.duration);
        if (seconds < *time - 1 || seconds > *time + 1) continue;
        if (t.bitRate != *rate) continue;
        if (!textEquals(t.kind, *kind)) continue;
        // The first match in library order wins, even if later tracks fit as well.
        return ScriptRun{itemFound ? QStringLiteral("\"item found\"") : reference(t.id, nullptr),
                         0};
    }
    // Finding nothing is an ordinary answer with error 0, not a failure.
    return ScriptRun{QStringLiteral("\"item not found\""), 0};
}

ScriptRun FakeScriptHost::add(const QStringList& lines) {
    const auto listName = decodeLiteral(after(lines[8], QStringLiteral("set iTunesList to user playlist ")));
    const auto path = decodeLiteral(after(lines[9], QStringLiteral("set filePath to ")));
    if (!listName || !path || lines.size() < 14 ||
        lines[10] != QStringLiteral("set new_track to add ( POSIX file filePath as Unicode Text )") ||
        lines[lines.size() - 2] != QStringLiteral("duplicate new_track to iTunesList") ||
        lines.last() != QStringLiteral("end tell"))
        return failed(kSyntaxError);
    Track t;
    t.location = *path;
    // The file name serves as the title unless a name line below replaces it.
    t.name = path->section(QLatin1Char('/'), -1);
    for (int i = 11; i < lines.size() - 2; ++i) {
        const QString& l = lines[i];
        QString v;
        if (!(v = after(l, QStringLiteral("set new_track's rating to "))).isEmpty()) {
            if (!isInteger(v)) return failed(kSyntaxError);
            t.rating = v.toInt();
        } else if (!(v = after(l, QStringLiteral("set new_track's played date to date "))).isEmpty()) {
            // The length test is needed because a single quotation mark would both start and end
            // the text.
            if (v.size() < 2 || !v.startsWith(QLatin1Char('"')) || !v.endsWith(QLatin1Char('"')))
                return failed(kSyntaxError);
            t.playedDate = unescape(v.mid(1, v.size() - 2));
        } else if (!(v = after(l, QStringLiteral("set new_track's played count to "))).isEmpty()) {
            if (!isInteger(v)) return failed(kSyntaxError);
            t.playedCount = v.toInt();
        } else {
            const QStringList props = {QStringLiteral("name"), QStringLiteral("artist"),
                                       QStringLiteral("album")};
            bool known = false;
            for (const QString& prop : props) {
                // The value is also nullopt when the line sets another property, so the prefix is
                // tested before a missing value counts as an error.
                const auto value = decodeLiteral(after(l, QStringLiteral("set new_track's %1 to ").arg(prop)));
                if (!l.startsWith(QStringLiteral("set new_track's %1 to ").arg(prop))) continue;
                if (!value) return failed(kSyntaxError);
                (prop == props[0] ? t.name : prop == props[1] ? t.artist : t.album) = *value;
                known = true;
            }
            if (!known) return failed(kSyntaxError);
        }
    }
    // Looked up only once the whole text has been read, so a syntax error comes before a missing
    // playlist, and that before a missing file. None of these failures leaves a track behind.
    Playlist* p = findPlaylist(*listName);
    if (!p) return failed(kNoSuchObject);
    if (!QFileInfo::exists(*path)) return failed(kFileNotFound);
    const int id = addTrack(t);
    p = findPlaylist(*listName);
    p->trackIds.push_back(id);
    return ScriptRun{reference(id, p), 0};
}

ScriptRun FakeScriptHost::link(const QStringList& lines) {
    const auto listName = decodeLiteral(after(lines[8], QStringLiteral("set iTunesList to user playlist ")));
    if (!listName || lines.size() != 12) return failed(kSyntaxError);
    // Accepts the bare "file track id 101" as well as the longer form with its containers, which
    // are not compared with anything.
    static const QRegularExpression ref(QStringLiteral("^file track id ([0-9]+)( of .*)?$"));
    const QRegularExpressionMatch m = ref.match(after(lines[9], QStringLiteral("set new_track to ")));
    Playlist* p = findPlaylist(*listName);
    // A malformed reference is reported like an unknown track or playlist, not as a syntax error.
    if (!m.hasMatch() || !p || !track(m.captured(1).toInt())) return failed(kNoSuchObject);
    // Only the id is added, so the library keeps one track; linking it again lists it twice.
    p->trackIds.push_back(m.captured(1).toInt());
    return ScriptRun{reference(m.captured(1).toInt(), p), 0};
}
