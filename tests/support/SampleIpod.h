#pragma once
#include <QString>

#include <vector>

// A sample iPod folder, for trying the program without a device and for the device road's
// tests: iPod_Control/iTunes with a database of a few hundred songs over several artists,
// albums, composers and playlists, a Play Counts file and an On-The-Go list, and under
// iPod_Control/Music/F00 ... one short WAV tone per song at the location the database
// names. A folder listed in KORVESSA_VOLUMES is found like an attached iPod.
namespace SampleIpod {

enum class Database {
    Plain,             // iTunesDB
    Compressed,        // iTunesCDB only
    DamagedCompressed, // an iTunesCDB whose compressed body is cut short
    None,              // no database file at all (the song files are still there)
};

struct Options {
    int songs = 320;
    int songFolders = 8; // F00 .. F07
    Database database = Database::Plain;
    QString deviceName = QStringLiteral("Korvessa Sample iPod");
    bool audioFiles = true; // write the WAV tones
};

// What was written, for tests to compare against.
struct Summary {
    int songs = 0;
    int artists = 0;   // distinct artist names
    int albums = 0;    // distinct album names
    int composers = 0; // distinct composer names
    std::vector<QString> playlists;
    std::vector<QString> locations; // ":iPod_Control:Music:F03:KRV00042.wav", per song
};

// Writes the sample into `root` (created when missing). A folder that already holds an
// iPod_Control folder is rewritten only when an earlier call made it (it carries a marker
// file); any other is left alone and the result is false. False too when a file could not
// be written.
bool write(const QString& root, const Options& options = {}, Summary* summary = nullptr);

// The marker file that says a folder is one of ours.
inline const QString kMarker = QStringLiteral(".korvessa-sample");

// A mono 8-bit WAV file holding a tone of `hz` for `milliseconds` at 8000 samples a second.
QByteArray wavTone(int hz, int milliseconds);

} // namespace SampleIpod
