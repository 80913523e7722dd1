#pragma once
#include "framework/Controls.h"

#include <QFont>
#include <QLabel>
#include <QRect>
#include <QStringList>

// The static texts of the phone notices. Sizes are the Mac's points on a pixel layout: set as
// pixel sizes, in Arial's metrics (the system font's were as narrow), so that the texts fit
// their boxes.
namespace NoticeText {

inline QLabel* make(QWidget* parent, const char* name, const QRect& g, const QString& text,
                    int points, bool bold, bool multiline) {
    return makeStaticText(parent, name, g, text, pixelFont(points, bold), Qt::AlignLeft, multiline);
}

// A notice's wording in the Mac's line breaks: the paragraphs a blank line apart, then the
// numbered steps one a line.
inline QString withSteps(const QStringList& paragraphs, const QStringList& steps) {
    const QString CR = QStringLiteral("\r");
    return (QStringList(paragraphs) << steps.join(CR)).join(CR + CR);
}

} // namespace NoticeText
