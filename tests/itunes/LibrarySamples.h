#pragma once
// Library files that iTunes itself wrote, kept whole in library-samples/ (its README names
// where each came from).
#include <QByteArray>
#include <QFile>
#include <QString>

namespace LibrarySamples {

inline constexpr const char* kMac = "mac-itunes-10.1.1.xml";
inline constexpr const char* kMacNoPlaylists = "mac-itunes-11.1.3-no-playlists.xml";
inline constexpr const char* kMacEmpty = "mac-itunes-11.0.4-empty-library.xml";

// The file's bytes; empty when it cannot be read.
inline QByteArray read(const char* name) {
    QFile f(QStringLiteral(KORVESSA_LIBRARY_SAMPLES "/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

} // namespace LibrarySamples
