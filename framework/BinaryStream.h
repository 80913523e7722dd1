#pragma once
#include "framework/FileRead.h"
#include "framework/FolderItem.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// A binary stream over a whole file held in memory. Reading: the file is read at open;
// reading past the end gives zeros / short data and sets readPastEnd() (never undefined
// behaviour). Writing: bytes collect in memory and commit() writes the file whole or not at
// all (temporary name, then rename), so a failed save never leaves a truncated file.
class BinaryStream {
public:
    BinaryStream() = default;
    // For reading: the whole file through FileRead::readWhole, so a FIFO, a device or a file
    // longer than maxBytes gives nothing.
    static std::optional<BinaryStream> open(const FolderItem& f,
                                            qint64 maxBytes = FileRead::kMaxPrefsBytes);
    static BinaryStream create(const FolderItem& f);              // for writing
    static BinaryStream fromBytes(QByteArray bytes);

    bool littleEndian = false;  // the framework's streams are big-endian by default

    qint64 length() const { return data_.size(); }
    qint64 position() const { return pos_; }
    void setPosition(qint64 p) { pos_ = p < 0 ? 0 : p; }
    bool eof() const { return pos_ >= data_.size(); }
    bool readPastEnd() const { return readPastEnd_; }

    uint8_t readUInt8();
    int8_t readInt8() { return static_cast<int8_t>(readUInt8()); }
    bool readBoolean() { return readUInt8() != 0; }
    uint16_t readUInt16();
    int16_t readInt16() { return static_cast<int16_t>(readUInt16()); }
    uint32_t readUInt32();
    int32_t readInt32() { return static_cast<int32_t>(readUInt32()); }
    double readDouble();
    QByteArray read(qint64 n);  // up to n bytes (fewer at the end)
    QString readPString();      // one length byte, then that many bytes (UTF-8)

    void writeUInt8(uint8_t v);
    void writeInt8(int8_t v) { writeUInt8(static_cast<uint8_t>(v)); }
    void writeBoolean(bool b) { writeUInt8(b ? 1 : 0); }
    void writeUInt16(uint16_t v);
    void writeInt16(int16_t v) { writeUInt16(static_cast<uint16_t>(v)); }
    void writeUInt32(uint32_t v);
    void writeInt32(int32_t v) { writeUInt32(static_cast<uint32_t>(v)); }
    void writeDouble(double v);
    void write(const QByteArray& b);
    void writePString(const QString& s);

    const QByteArray& bytes() const { return data_; }
    // Writes the collected bytes to the file given at create(); false when that failed.
    bool commit();

private:
    uint64_t readN(int n);
    void writeN(int n, uint64_t v);
    QByteArray data_;
    qint64 pos_ = 0;
    bool readPastEnd_ = false;
    FolderItem target_;
};
