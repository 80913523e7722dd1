#pragma once
#include <QtGlobal>

// The largest files the device readers take, apart from the reader itself so that whatever
// fetches those files (the phone helpers too, which compile none of the reader) bounds them
// by the same figures.
namespace DatabaseReader {

// The largest database file read (plain, or a compressed one once inflated): room for
// DatabaseReader::kMaxSongs tracks with long texts and many playlists. A larger file cannot be one the
// reader accepts, so it is refused before it costs memory or disk.
constexpr qint64 kMaxDatabaseBytes = qint64(384) << 20;
// Play Counts: a header and one entry per track (entries are some tens of bytes).
constexpr qint64 kMaxPlayCountsBytes = qint64(16) << 20;
// An On-The-Go file: a header and four bytes per entry.
constexpr qint64 kMaxOTGBytes = qint64(4) << 20;

} // namespace DatabaseReader
