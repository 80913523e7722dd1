#include "device/ConvertCDB.h"

#include "framework/DeviceBytes.h"
#include "framework/Exceptions.h"
#include "framework/FileRead.h"

#include <QSaveFile>

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace Module1 {

std::optional<QByteArray> inflateCDB(const QByteArray& compressed, qsizetype limit) {
    const qsizetype size = compressed.size();
    // A file too short for the whole header length field has none.
    const uint32_t headerLength = size >= 8 ? DeviceBytes::le32(compressed, 4) : 0;
    // A header length at or past the end leaves no body: there is no stream to inflate.
    const qsizetype header = std::min<qsizetype>(headerLength, size);
    const qsizetype bodyLength = size - header;
    if (bodyLength <= 0) return std::nullopt;

    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return std::nullopt;
    QByteArray out;
    out.reserve(header + std::min<qsizetype>(limit, std::max<qsizetype>(bodyLength * 4, 1 << 16)));
    out.append(compressed.constData(), header);
    const qsizetype outStart = out.size();

    const auto* in = reinterpret_cast<const Bytef*>(compressed.constData() + header);
    qsizetype inLeft = bodyLength;
    int rc = Z_OK;
    qsizetype produced = 0;
    while (rc == Z_OK) {
        if (zs.avail_in == 0 && inLeft > 0) {
            const uInt n = uInt(std::min<qsizetype>(inLeft, UINT_MAX / 2));
            zs.next_in = const_cast<Bytef*>(in);
            zs.avail_in = n;
            in += n;
            inLeft -= n;
        }
        if (produced >= limit) {
            // At the limit: the stream may still end without another byte of output; any
            // further byte makes it too large.
            Bytef extra = 0;
            zs.next_out = &extra;
            zs.avail_out = 1;
            rc = inflate(&zs, Z_NO_FLUSH);
            if (zs.avail_out == 0) rc = Z_MEM_ERROR;
            continue;
        }
        const qsizetype room =
            std::min<qsizetype>(limit - produced, std::max<qsizetype>(1 << 16, produced));
        out.resize(outStart + produced + room);
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + outStart + produced);
        zs.avail_out = uInt(std::min<qsizetype>(room, UINT_MAX / 2));
        const uInt before = zs.avail_out;
        rc = inflate(&zs, Z_NO_FLUSH);
        produced += before - zs.avail_out;
        // Z_BUF_ERROR: no progress possible, because the input ran out before the end.
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) return std::nullopt;
    out.resize(outStart + produced);
    out.squeeze();
    return out;
}

bool ConvertCDB(const FolderItem& source, const FolderItem& destination) {
    if (source.isNil() || destination.isNil()) throw NilObjectException();
    // The compressed file is never longer than what it inflates to; a FIFO or a device node
    // in its place is a damaged database.
    const FileRead::Result read = FileRead::readWhole(source.path(), kMaxInflatedBytes);
    if (!read && read.failure == FileRead::Failure::Missing) throw NilObjectException();
    const std::optional<QByteArray> plain =
        read ? inflateCDB(*read.bytes) : std::optional<QByteArray>();
    if (!plain) {
        if (destination.exists()) destination.remove();
        return false;
    }
    QSaveFile out(destination.path());
    if (!out.open(QIODevice::WriteOnly) || out.write(*plain) != plain->size() || !out.commit())
        throw NilObjectException();
    return true;
}

} // namespace Module1
