/*
 * Reads an RTF colour table into a list addressed by position, looks colours up in either
 * direction and writes the list back as RTF. Position 0 doubles as the answer for no match, so the
 * searching and writing loops start at 1, and a lookup outside the list falls back to black.
 */
#include "help/rtf/RtfColor.h"

#include "framework/Thread.h"
#include "help/rtf/RtfModule.h"

#include <algorithm>

namespace {
// Components outside 0 to 255 are held at the nearest end.
int component(int v) {
    return std::clamp(v, 0, 255);
}
} // namespace

QColor RtfColor::getcolor(int n) const {
    if (n >= 1 && n <= count()) return c[size_t(n)];
    return QColor(Qt::black);
}

bool RtfColor::parse(BinaryStream& stream) {
    c.clear();
    // With nothing named yet, the empty entry before the first semicolon is stored as black at
    // position 0.
    int red = 0, green = 0, blue = 0;
    QByteArray word;
    int param = 0;
    while (!stream.eof()) {
        const char ch = static_cast<char>(stream.readUInt8());
        if (ch == '{') {
            RtfModule::RtfIgnoreGroup(stream);
        } else if (ch == ';') {
            // A component the next entry does not name keeps this entry's value.
            c.push_back(QColor(red, green, blue));
        } else if (ch == '}') {
            c.push_back(QColor(red, green, blue));
            return true;
        } else if (ch == '\\') {
            word.clear();
            param = 0;
            RtfModule::RtfParseCommand(stream, word, param);
            if (word == "red")
                red = component(param);
            else if (word == "green")
                green = component(param);
            else if (word == "blue")
                blue = component(param);
        }
        yieldPoint();
    }
    // Data that ends before any entry leaves c empty and count() at -1; getcolor then still
    // answers black.
    return true;
}

int RtfColor::getid(const QColor& colour) const {
    for (size_t i = 1; i < c.size(); ++i) {
        if (c[i] == colour) return int(i);
        yieldPoint();
    }
    return 0;
}

QString RtfColor::getstring() const {
    // The semicolon written here stands for the entry at position 0, which the loop leaves out.
    QString s = QStringLiteral("{\\colortbl;");
    for (size_t i = 1; i < c.size(); ++i)
        s += QStringLiteral("\\red%1\\green%2\\blue%3;")
                 .arg(c[i].red())
                 .arg(c[i].green())
                 .arg(c[i].blue());
    return s + QLatin1Char('}');
}
