#include "framework/Text.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdlib>

int textCompare(const QString& a, const QString& b) {
    const int r = a.compare(b, Qt::CaseInsensitive);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int textIndexOf(const QString& hay, const QString& needle, int start) {
    return static_cast<int>(hay.indexOf(needle, start, Qt::CaseInsensitive));
}

bool textStartsWith(const QString& s, const QString& prefix) {
    return s.startsWith(prefix, Qt::CaseInsensitive);
}

bool textEndsWith(const QString& s, const QString& suffix) {
    return s.endsWith(suffix, Qt::CaseInsensitive);
}

double Val(const QString& s) {
    const QByteArray b = s.trimmed().toLatin1();
    const char* p = b.constData();
    // Only a plain decimal prefix counts: sign, digits, one point, an exponent.
    int i = 0;
    if (p[i] == '+' || p[i] == '-') ++i;
    bool digits = false;
    while (p[i] >= '0' && p[i] <= '9') ++i, digits = true;
    if (p[i] == '.') {
        ++i;
        while (p[i] >= '0' && p[i] <= '9') ++i, digits = true;
    }
    if (!digits) return 0;
    if (p[i] == 'e' || p[i] == 'E') {
        int j = i + 1;
        if (p[j] == '+' || p[j] == '-') ++j;
        if (p[j] >= '0' && p[j] <= '9') {
            while (p[j] >= '0' && p[j] <= '9') ++j;
            i = j;
        }
    }
    return std::strtod(QByteArray(p, i).constData(), nullptr);
}

QString Str(long long v) { return QString::number(v); }

QString Str(double v) {
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(static_cast<long long>(v));
    return QString::number(v, 'g', 7);
}

QString Format(double v, const QString& pattern) {
    const int point = static_cast<int>(pattern.indexOf('.'));
    const QString intPart = point < 0 ? pattern : pattern.left(point);
    const QString fracPart = point < 0 ? QString() : pattern.mid(point + 1);
    int fracZeros = 0, fracHashes = 0;
    for (QChar c : fracPart) {
        if (c == '0') ++fracZeros;
        else if (c == '#') ++fracHashes;
    }
    int intZeros = 0;
    bool grouping = false;
    for (QChar c : intPart) {
        if (c == '0') ++intZeros;
        else if (c == ',') grouping = true;
    }
    const int decimals = fracZeros + fracHashes;
    const bool negative = v < 0;
    // Halves round away from zero, as the framework's Format does.
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(std::fabs(v) * scale) / scale;
    QString digits = QString::number(rounded, 'f', decimals);
    QString ip = digits, fp;
    const int dp = static_cast<int>(digits.indexOf('.'));
    if (dp >= 0) {
        ip = digits.left(dp);
        fp = digits.mid(dp + 1);
    }
    // Optional fraction digits drop trailing zeros beyond the required ones.
    while (fp.size() > fracZeros && fp.endsWith('0')) fp.chop(1);
    // "#" in the integer part writes no digit for a zero integer part.
    if (ip == "0" && intZeros == 0) ip.clear();
    while (ip.size() < intZeros) ip.prepend('0');
    if (grouping && ip.size() > 3) {
        for (int i = static_cast<int>(ip.size()) - 3; i > 0; i -= 3) ip.insert(i, ',');
    }
    QString out = ip;
    if (point >= 0 && (!fp.isEmpty() || fracZeros > 0)) out += '.' + fp;
    if (negative && (out.contains(QRegularExpression("[1-9]")))) out.prepend('-');
    return out;
}

int CountFields(const QString& s, const QString& sep) {
    if (sep.isEmpty()) return s.isEmpty() ? 0 : 1;
    return static_cast<int>(s.count(sep)) + 1;
}

QString NthField(const QString& s, const QString& sep, int n) {
    if (n < 1 || sep.isEmpty()) return QString();
    const QStringList parts = s.split(sep);
    return n <= parts.size() ? parts[n - 1] : QString();
}
