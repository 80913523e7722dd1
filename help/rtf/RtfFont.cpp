/*
 * Reads an RTF font table, finds a font to show for each font number and writes the table back as
 * RTF. An entry is spread over four parallel vectors that share one index, and append is what
 * makes them grow together. Lookups go from number to position through positionOf, where 0 means
 * not found.
 */
#include "help/rtf/RtfFont.h"

#include "framework/InstalledFonts.h"
#include "framework/Text.h"
#include "framework/Thread.h"
#include "help/rtf/RtfModule.h"

namespace {

// Anything else, including fnil and an entry without a family, gets Geneva.
QString standByFor(const QByteArray& family) {
    if (family == "froman") return QStringLiteral("Times");
    if (family == "fswiss") return QStringLiteral("Helvetica");
    if (family == "fmodern") return QStringLiteral("Courier");
    if (family == "fscript") return QStringLiteral("Script");
    if (family == "fdecor") return QStringLiteral("Zapf Chancery");
    if (family == "ftech") return QStringLiteral("Symbol");
    return QStringLiteral("Geneva");
}

bool isFamilyWord(const QByteArray& w) {
    return w == "froman" || w == "fswiss" || w == "fmodern" || w == "fscript" || w == "fdecor" ||
           w == "ftech" || w == "fnil";
}

} // namespace

// The placeholder keeps position 0 free to mean "none", and gives parse an entry to write to when
// a name or charset comes before the first \f.
RtfFont::RtfFont() {
    append(0, 0, {}, {});
}

void RtfFont::append(int fontId, int fontCharset, const QByteArray& fontFamily,
                     const QString& fontName) {
    id.push_back(fontId);
    charset.push_back(fontCharset);
    family.push_back(fontFamily);
    name.push_back(fontName);
}

bool RtfFont::parse(BinaryStream& stream) {
    // The table's own opening brace is already read. Depth 2 is inside an entry's braces.
    int depth = 1;
    size_t current = 0;
    QByteArray word;
    int param = 0;
    while (!stream.eof()) {
        const char c = static_cast<char>(stream.readUInt8());
        if (c == '{') {
            if (++depth > 2) {
                RtfModule::RtfIgnoreGroup(stream);
                // RtfIgnoreGroup has consumed the nested group with its closing brace, so the
                // depth is back at the entry.
                depth = 2;
            }
        } else if (c == '}') {
            --depth;
        } else if (c == '\\') {
            word.clear();
            param = 0;
            RtfModule::RtfParseCommand(stream, word, param);
            if (word == "f") {
                // The \f word starts the entry, not the brace, so a table without inner braces is
                // read as well. The words and name that follow fill the entry at current.
                append(param, -1, {}, {});
                current = name.size() - 1;
            } else if (word == "fcharset") {
                charset[current] = param;
            } else if (isFamilyWord(word)) {
                family[current] = word;
            }
        } else if (c != '\r' && c != '\n') {
            // This byte is already the first of the name, so it goes back for RtfParseLabel to
            // read the name whole.
            RtfModule::giveBack(stream);
            // Names are read as the bytes of the document; font names are ASCII in practice.
            name[current] = QString::fromLatin1(RtfModule::RtfParseLabel(stream));
        }
        if (depth == 0) return true;
        yieldPoint();
    }
    return false;
}

// When a number occurs twice, the first entry wins.
int RtfFont::positionOf(int fontid) const {
    for (size_t i = 1; i < id.size(); ++i) {
        if (id[i] == fontid) return int(i);
        yieldPoint();
    }
    return 0;
}

QString RtfFont::getfont(int fontid) const {
    const int i = positionOf(fontid);
    if (i == 0) return QStringLiteral("System");
    InstalledFonts& installed = InstalledFonts::instance();
    if (installed.contains(name[i])) return name[i];
    const QString standBy = standByFor(family[i]);
    return installed.contains(standBy) ? standBy : QStringLiteral("System");
}

int RtfFont::getcharset(int fontid) const {
    const int i = positionOf(fontid);
    return i == 0 ? 0 : charset[i];
}

// The result is the number written after \f, not the position in the vectors.
int RtfFont::getid(const QString& fontname) const {
    for (size_t i = 1; i < name.size(); ++i) {
        if (textEquals(name[i], fontname)) return id[i];
        yieldPoint();
    }
    return 0;
}

void RtfFont::addfont(const QString& fontname) {
    QByteArray fam = "fnil";
    if (fontname == QLatin1String("Times"))
        fam = "froman";
    else if (fontname == QLatin1String("Helvetica"))
        fam = "fswiss";
    else if (fontname == QLatin1String("Courier"))
        fam = "fmodern";
    // The count is taken before the entry is added: in a new table the first font gets number 1,
    // the second 2.
    append(count() + 1, 0, fam, fontname);
}

QString RtfFont::getstring() const {
    QString s = QStringLiteral("{\\fonttbl");
    for (size_t i = 1; i < name.size(); ++i) {
        s += QStringLiteral("{\\f") + QString::number(id[i]);
        // Both 0 and -1 (none named) are left out, so an added Helvetica is written as \f1,
        // \fswiss and its name.
        if (charset[i] > 0) s += QStringLiteral("\\fcharset") + QString::number(charset[i]);
        if (!family[i].isEmpty()) s += QLatin1Char('\\') + QString::fromLatin1(family[i]);
        s += QLatin1Char(' ') + name[i] + QStringLiteral(";}");
    }
    return s + QLatin1Char('}');
}
