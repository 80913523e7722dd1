/*
 * Keeps a byte buffer and one position that reads and writes share, so each call continues where
 * the last one stopped. The fixed-size integers and doubles go through readN and writeN, which
 * apply the byte order set at that moment. Reads leave the buffer unchanged, and writes reach the
 * disk only through commit.
 */
#include "framework/BinaryStream.h"

#include <QFile>
#include <QSaveFile>
#include <cstring>

std::optional<BinaryStream> BinaryStream::open(const FolderItem& f, qint64 maxBytes) {
    FileRead::Result r = FileRead::readWhole(f.path(), maxBytes);
    if (!r) return std::nullopt;
    BinaryStream s;
    s.data_ = std::move(*r.bytes);
    return s;
}

BinaryStream BinaryStream::create(const FolderItem& f) {
    BinaryStream s;
    s.target_ = f;
    return s;
}

BinaryStream BinaryStream::fromBytes(QByteArray bytes) {
    BinaryStream s;
    s.data_ = std::move(bytes);
    return s;
}

// Bytes 01 02 give 0x0102 in big-endian order and 0x0201 in little-endian order.
uint64_t BinaryStream::readN(int n) {
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) {
        uint8_t b = 0;
        if (pos_ < data_.size()) b = static_cast<uint8_t>(data_[pos_]);
        else readPastEnd_ = true;
        // Moves on even past the end, so a later write would start beyond the data; read(n) stops
        // at the end instead.
        ++pos_;
        if (littleEndian) v |= static_cast<uint64_t>(b) << (8 * i);
        else v = (v << 8) | b;
    }
    return v;
}

void BinaryStream::writeN(int n, uint64_t v) {
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i) {
        // The value is taken lowest byte first, so big-endian order fills the array from its back.
        const int k = littleEndian ? i : n - 1 - i;
        b[k] = static_cast<char>(v & 0xff);
        v >>= 8;
    }
    write(b);
}

uint8_t BinaryStream::readUInt8() { return static_cast<uint8_t>(readN(1)); }
uint16_t BinaryStream::readUInt16() { return static_cast<uint16_t>(readN(2)); }
uint32_t BinaryStream::readUInt32() { return static_cast<uint32_t>(readN(4)); }

double BinaryStream::readDouble() {
    const uint64_t bits = readN(8);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

QByteArray BinaryStream::read(qint64 n) {
    // Asking for nothing is not a read past the end, so the flag stays as it was.
    if (n <= 0) return {};
    if (pos_ >= data_.size()) {
        readPastEnd_ = true;
        return {};
    }
    const qint64 avail = data_.size() - pos_;
    if (n > avail) {
        readPastEnd_ = true;
        n = avail;
    }
    QByteArray b = data_.mid(pos_, n);
    pos_ += n;
    return b;
}

QString BinaryStream::readPString() { return QString::fromUtf8(read(readUInt8())); }

void BinaryStream::writeUInt8(uint8_t v) { writeN(1, v); }
void BinaryStream::writeUInt16(uint16_t v) { writeN(2, v); }
void BinaryStream::writeUInt32(uint32_t v) { writeN(4, v); }

void BinaryStream::writeDouble(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    writeN(8, bits);
}

void BinaryStream::write(const QByteArray& b) {
    // A position set beyond the end leaves a gap, filled with zeros here.
    if (pos_ > data_.size()) data_.resize(pos_, '\0');
    // With 10 bytes held, writing 4 at position 8 overwrites two and grows the buffer by two.
    const qint64 over = pos_ + b.size() - data_.size();
    if (over > 0) data_.resize(data_.size() + over);
    std::memcpy(data_.data() + pos_, b.constData(), static_cast<size_t>(b.size()));
    pos_ += b.size();
}

void BinaryStream::writePString(const QString& s) {
    // The length must fit one byte, so the limit counts UTF-8 bytes, not characters.
    QByteArray u = s.toUtf8().left(255);
    writeUInt8(static_cast<uint8_t>(u.size()));
    write(u);
}

bool BinaryStream::commit() {
    // Only create() sets a target, so streams from open() or fromBytes() cannot be committed.
    if (target_.isNil()) return false;
    QSaveFile f(target_.path());
    if (!f.open(QIODevice::WriteOnly)) return false;
    // QSaveFile::commit() does not notice a buffered write that failed on its way to the disk
    // (a full disk, a file-size limit) and would put the short file in place: flush first.
    if (f.write(data_) != data_.size() || !f.flush()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}
