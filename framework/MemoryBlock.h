#pragma once
#include "framework/Exceptions.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// A block of bytes with little- or big-endian accessors. Every read and write is checked
// against the size: outside bytes (a device's files) can never make it read past the end;
// a bad offset throws OutOfBoundsException.
class MemoryBlock {
public:
    MemoryBlock() = default;
    explicit MemoryBlock(int size) : data_(size, '\0') {}
    explicit MemoryBlock(QByteArray data) : data_(std::move(data)) {}

    int size() const { return static_cast<int>(data_.size()); }
    void setSize(int n) { data_.resize(n < 0 ? 0 : n, '\0'); }
    bool littleEndian = true;

    // True when len bytes from offset lie inside the block (no overflow for any inputs).
    bool inRange(long long offset, long long len) const {
        return offset >= 0 && len >= 0 && offset <= size() && len <= size() - offset;
    }

    uint8_t byteValue(int off) const { return static_cast<uint8_t>(at(off, 1)[0]); }
    void setByteValue(int off, uint8_t v) { mut(off, 1)[0] = static_cast<char>(v); }
    uint16_t uint16Value(int off) const { return static_cast<uint16_t>(read(off, 2)); }
    uint32_t uint32Value(int off) const { return static_cast<uint32_t>(read(off, 4)); }
    int32_t int32Value(int off) const { return static_cast<int32_t>(uint32Value(off)); }
    int16_t int16Value(int off) const { return static_cast<int16_t>(uint16Value(off)); }
    uint64_t uint64Value(int off) const { return read(off, 8); }
    void setUInt16Value(int off, uint16_t v) { write(off, 2, v); }
    void setUInt32Value(int off, uint32_t v) { write(off, 4, v); }
    void setInt32Value(int off, int32_t v) { write(off, 4, static_cast<uint32_t>(v)); }
    void setUInt64Value(int off, uint64_t v) { write(off, 8, v); }

    // Raw bytes [off, off + len).
    QByteArray bytes(int off, int len) const { return QByteArray(at(off, len), len); }
    // Bytes as Latin-1 text (the device's four-letter record tags).
    QString stringValue(int off, int len) const {
        return QString::fromLatin1(at(off, len), len);
    }
    void setBytes(int off, const QByteArray& b) {
        char* p = mut(off, static_cast<int>(b.size()));
        std::copy(b.begin(), b.end(), p);
    }

    const QByteArray& data() const { return data_; }
    QByteArray& data() { return data_; }

private:
    const char* at(long long off, long long len) const {
        if (!inRange(off, len)) throw OutOfBoundsException();
        return data_.constData() + off;
    }
    char* mut(long long off, long long len) {
        if (!inRange(off, len)) throw OutOfBoundsException();
        return data_.data() + off;
    }
    uint64_t read(int off, int n) const {
        const auto* p = reinterpret_cast<const unsigned char*>(at(off, n));
        uint64_t v = 0;
        for (int i = 0; i < n; ++i) {
            const int k = littleEndian ? n - 1 - i : i;
            v = (v << 8) | p[k];
        }
        return v;
    }
    void write(int off, int n, uint64_t v) {
        auto* p = reinterpret_cast<unsigned char*>(mut(off, n));
        for (int i = 0; i < n; ++i) {
            const int k = littleEndian ? i : n - 1 - i;
            p[k] = static_cast<unsigned char>(v & 0xff);
            v >>= 8;
        }
    }
    QByteArray data_;
};
