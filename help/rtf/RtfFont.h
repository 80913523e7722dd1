#pragma once
#include "framework/BinaryStream.h"

#include <QByteArray>
#include <QString>
#include <vector>

// A document's font table (\fonttbl): one entry per font, found by its number (\fN). Entry 0
// is a placeholder that lookups never see; read entries are 1, 2, ...
class RtfFont {
public:
    RtfFont();

    // Reads the rest of the table's group; true when its closing brace was reached, false
    // when the data ended first. Nested groups inside an entry are skipped.
    bool parse(BinaryStream& stream);
    int count() const { return int(name.size()) - 1; }
    // The font to show for number fontid: its name when installed, else its family's
    // stand-by when installed, else "System".
    QString getfont(int fontid) const;
    // The entry's \fcharset (-1 when it named none); 0 for a number the table lacks.
    int getcharset(int fontid) const;
    // The number of the first entry called fontname; 0 when none is.
    int getid(const QString& fontname) const;
    // The name the document gives font number fontid; empty when none has it.
    QString nameOf(int fontid) const {
        const int i = positionOf(fontid);
        return i == 0 ? QString() : name[size_t(i)];
    }
    void addfont(const QString& fontname);
    // The table written as RTF.
    QString getstring() const;
    void Version() {}

    std::vector<QString> name;
    std::vector<int> id;
    std::vector<QByteArray> family; // "froman", "fswiss", ... or empty
    std::vector<int> charset;

private:
    int positionOf(int fontid) const; // 0 when none
    void append(int fontId, int fontCharset, const QByteArray& fontFamily, const QString& fontName);
};
