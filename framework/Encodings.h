#pragma once
#include <QByteArray>
#include <QString>

// Text encodings at the program's edges; inside, texts are QString.
namespace Encodings {
// UTF-16 little-endian code units (a device's texts) to text: an odd trailing byte completes
// no unit and is dropped; unpaired surrogates are kept as they are. The one such decoder.
QString fromUtf16LE(const char* p, qsizetype bytes);
QString fromUtf16LE(const QByteArray& bytes);
QByteArray toUtf16LE(const QString& s);
QString fromUtf8(const QByteArray& bytes);
QByteArray toUtf8(const QString& s);
QString fromMacRoman(const QByteArray& bytes);
QByteArray toMacRoman(const QString& s);  // characters without a Mac OS Roman form become '?'
}  // namespace Encodings
