#pragma once
#include <QByteArray>
#include <cstdint>

// Reads of little-endian numbers from a device's bytes (database records, Play Counts,
// playlists), bounded: the bytes are [p, p + end), and a byte outside them reads as zero,
// so a record cut short can never make a reader look past its end. The one such reader of
// the program; MemoryBlock is the checked alternative that throws instead.
namespace DeviceBytes {

inline unsigned char byteAt(const char* p, qsizetype end, qsizetype i) {
    return i >= 0 && i < end ? static_cast<unsigned char>(p[i]) : 0;
}

inline uint32_t le32(const char* p, qsizetype end, qsizetype i) {
    if (i >= 0 && i <= end - 4) {
        const auto* b = reinterpret_cast<const unsigned char*>(p + i);
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
               uint32_t(b[3]) << 24;
    }
    uint32_t v = 0;
    for (int k = 3; k >= 0; --k)
        v = v << 8 | byteAt(p, end, i + k);
    return v;
}
inline uint32_t le32(const unsigned char* p, qsizetype end, qsizetype i) {
    return le32(reinterpret_cast<const char*>(p), end, i);
}
inline uint32_t le32(const QByteArray& d, qsizetype i) {
    return le32(d.constData(), d.size(), i);
}

inline int32_t int32LE(const char* p, qsizetype end, qsizetype i) {
    return static_cast<int32_t>(le32(p, end, i));
}
inline int32_t int32LE(const unsigned char* p, qsizetype end, qsizetype i) {
    return static_cast<int32_t>(le32(p, end, i));
}
inline int32_t int32LE(const QByteArray& d, qsizetype i) {
    return static_cast<int32_t>(le32(d, i));
}

inline int16_t int16LE(const char* p, qsizetype end, qsizetype i) {
    return static_cast<int16_t>(uint16_t(byteAt(p, end, i) | byteAt(p, end, i + 1) << 8));
}

} // namespace DeviceBytes
