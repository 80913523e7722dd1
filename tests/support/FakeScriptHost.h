#pragma once
#include "itunes/ScriptHost.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <vector>

// A script host for tests that plays iTunes and System Events for this program's scripts.
// It recognises the program's script shapes (playlist create and delete, library search,
// track add and link, the front script), decodes their Unicode text literals, and keeps a
// small library with user playlists that the scripts change as iTunes would.
//
// A text that would not compile is refused with kSyntaxError and an empty result: a line
// feed anywhere, a last line without its carriage return, a line that ends after "to", a
// probe that is not the eight expected lines, a number that is not plain decimal. A script
// of no known shape gets kUnknownScript.
//
// It can be told to answer as an iTunes that does not answer (the probe's sentinel), to
// return an empty result for the next runs of a kind (the retry), or to fail runs of a kind
// with an error number.
class FakeScriptHost : public ScriptHost {
public:
    enum class Kind { PlaylistCreate, PlaylistDelete, Search, TrackAdd, TrackLink, Front, Unknown };
    static constexpr int kSyntaxError = -2741;
    static constexpr int kUnknownScript = -2753;
    static constexpr int kNoSuchObject = -1728;
    static constexpr int kFileNotFound = -43;

    struct Track {
        int id = 0;
        QString name;
        QString artist;
        QString album;
        QString kind = QStringLiteral("MPEG audio file");
        int trackNumber = 0;
        double duration = 0; // seconds
        int bitRate = 0;
        QString location; // the file that was added
        int rating = 0;
        QString playedDate; // the text of the date as the script gave it
        int playedCount = 0;
    };
    struct Playlist {
        int id = 0;
        QString name;
        std::vector<int> trackIds;
    };
    struct Run {
        QString source;
        Kind kind = Kind::Unknown;
        ScriptRun answer;
    };

    // The library, in its search order.
    std::vector<Track> library;
    std::vector<Playlist> playlists;
    std::vector<Run> runs;

    // Adds a track to the library and returns its id.
    int addTrack(Track t);
    const Track* track(int id) const;
    // The user playlist of that name (compared as iTunes does, ignoring case); nullptr.
    const Playlist* playlist(const QString& name) const;
    // The names of the tracks of a playlist, in order; empty when there is no such playlist.
    QStringList playlistTrackNames(const QString& name) const;

    // Every iTunes script answers as an iTunes that does not answer, or only those of `kind`
    // (after `afterRuns` runs of that kind answered normally).
    void setFrozen(bool frozen) { frozenAll_ = frozen; }
    void setFrozen(Kind kind, int afterRuns = 0) { frozenAfter_[kind] = afterRuns; }
    // The next `count` runs of `kind` return nothing, without doing anything.
    void emptyNext(Kind kind, int count = 1) { empty_[kind] += count; }
    // Every run of `kind` fails with `error` and returns nothing.
    void failWith(Kind kind, int error) { fail_[kind] = error; }
    // Called for every run before it is answered (e.g. to press Cancel meanwhile).
    std::function<void(Kind kind, const QString& source)> onRun;

    int runsOf(Kind kind) const;
    std::vector<QString> sourcesOf(Kind kind) const;

    static Kind kindOf(const QString& source);
    // The text of a Unicode text literal expression, or of "" ; nullopt for anything else.
    static std::optional<QString> decodeLiteral(const QString& expression);

    ScriptRun run(const QString& source) override;

private:
    ScriptRun answer(Kind kind, const QStringList& lines);
    ScriptRun create(const QStringList& lines);
    ScriptRun remove(const QStringList& lines);
    ScriptRun search(const QStringList& lines);
    ScriptRun add(const QStringList& lines);
    ScriptRun link(const QStringList& lines);
    Playlist* findPlaylist(const QString& name);
    QString reference(int trackId, const Playlist* in) const;

    bool frozenAll_ = false;
    std::map<Kind, int> frozenAfter_;
    std::map<Kind, int> empty_;
    std::map<Kind, int> fail_;
    std::map<Kind, int> count_;
    int nextId_ = 100;
};

// A fresh fake installed for the scope of a test; the host before is put back after.
using ScopedFakeScriptHost = ScopedOverride<FakeScriptHost>;
