#pragma once
#include <QByteArray>
#include <QString>

// Text encodings at the program's edges; inside, texts are QString.
namespace Encodings {
QString fromUtf16LE(const QByteArray& bytes);  // an odd trailing byte is dropped
QByteArray toUtf16LE(const QString& s);
QString fromUtf8(const QByteArray& bytes);
QByteArray toUtf8(const QString& s);
QString fromMacRoman(const QByteArray& bytes);
QByteArray toMacRoman(const QString& s);  // characters without a Mac OS Roman form become '?'
}  // namespace Encodings
