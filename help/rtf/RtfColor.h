#pragma once
#include "framework/BinaryStream.h"

#include <QColor>
#include <QString>
#include <vector>

// A document's colour table (\colortbl). Position 0 is the table's first entry (the empty
// "auto" one writers put first); \cfN and \cbN name positions 1 and up.
class RtfColor {
public:
    RtfColor() : c{QColor(Qt::black)} {}

    // The colour at position n; black for 0 and for a number the table lacks.
    QColor getcolor(int n) const;
    // Reads the rest of the table's group (emptying the table first); always true.
    bool parse(BinaryStream& stream);
    // The highest position (0 for a new table).
    int count() const { return int(c.size()) - 1; }
    void Version() {}
    // The first position from 1 up holding colour; 0 when none does.
    int getid(const QColor& colour) const;
    void addcolor(const QColor& colour) { c.push_back(colour); }
    // The table written as RTF.
    QString getstring() const;

    std::vector<QColor> c;
};
