#pragma once
#include "device/DatabaseReader.h"
#include "framework/FolderItem.h"

#include <QByteArray>
#include <optional>

// The compressed device database ("iTunesCDB"): the database header (its length H at
// offset 4, unsigned 32-bit little-endian) followed by one zlib stream that inflates to the
// rest of a plain "iTunesDB". The plain form is the same header, byte for byte, followed by
// the inflated bytes, which the track reader reads like any database.
namespace Module1 {

// Writes the plain database made from source into destination (whole or not at all) and
// returns true. When the compressed body is damaged, truncated, missing, or would inflate
// to more than kMaxInflatedBytes, nothing is written, an existing destination is removed,
// and the result is false: there is then no database to read. A source that cannot be read
// or a destination that cannot be written throws NilObjectException.
bool ConvertCDB(const FolderItem& source, const FolderItem& destination);

// A guard against a crafted stream: what the largest database the reader accepts can need.
// The working copy lives in the runtime folder, often a small RAM disk.
constexpr qsizetype kMaxInflatedBytes = DatabaseReader::kMaxDatabaseBytes;

// The conversion in memory: the plain database, or nothing for a body that does not
// inflate to the end of its stream within limit bytes of output.
std::optional<QByteArray> inflateCDB(const QByteArray& compressed,
                                     qsizetype limit = kMaxInflatedBytes);

} // namespace Module1
