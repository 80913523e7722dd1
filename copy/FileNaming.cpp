#include "copy/FileNaming.h"

#include "copy/NameCleanup.h"
#include "device/Module1.h"
#include "framework/Text.h"

#include <algorithm>

namespace FileNaming {

QString extensionOf(const QString& location) {
    // Characters, not UTF-16 units: a character outside the BMP counts once.
    const QList<uint> chars = location.toUcs4();
    auto lastChars = [&](qsizetype n) {
        const qsizetype from = std::max<qsizetype>(0, chars.size() - n);
        return chars.mid(from);
    };
    auto toText = [](const QList<uint>& c) {
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(c.constData()), c.size());
    };
    QString extension;
    const QList<uint> four = lastChars(4);
    if (!four.isEmpty() && four.first() == '.') extension = toText(four);
    const QList<uint> five = lastChars(5);
    if (!five.isEmpty() && five.first() == '.') extension = toText(five);
    return extension;
}

QString deviceFileName(const QString& location) {
    return NameCleanup::safeName(
        NthField(location, QStringLiteral(":"), CountFields(location, QStringLiteral(":"))));
}

} // namespace FileNaming

QString CopyList::RenameFiles(const QString& location, int row) {
    using namespace FileNaming;
    const QString underscore = QStringLiteral("_");
    const QString hyphen = QStringLiteral(" - ");
    QString name;
    switch (Module1::RenameSongsWhenCopied) {
    case SongName:
        name = aCopyList(row, colSong);
        break;
    case TrackSongName:
        name = aCopyList(row, colTrack) + underscore + aCopyList(row, colSong);
        break;
    case ArtistSongName:
        name = aCopyList(row, colArtist) + hyphen + aCopyList(row, colSong);
        break;
    case NumberSongName:
        name = aCopyList(row, colRow) + hyphen + aCopyList(row, colSong);
        break;
    case SongArtistNumber:
        name = aCopyList(row, colSong) + hyphen + aCopyList(row, colArtist) + hyphen +
               aCopyList(row, colRow);
        break;
    case TrackSongNameArtist:
        name = aCopyList(row, colTrack) + underscore + aCopyList(row, colSong) + underscore +
               aCopyList(row, colArtist);
        break;
    default:
        // A value no pattern has (only a prefs file can hold one) keeps the device's name.
        return deviceFileName(location);
    }
    // An empty title would give a name of the extension alone (".m4a"), a hidden file.
    if (name.isEmpty()) return deviceFileName(location);
    name = NameCleanup::tagName(name + extensionOf(location));
    // A name that cannot be a file of its own here would make the song's folder the target.
    return name.isEmpty() ? deviceFileName(location) : name;
}
