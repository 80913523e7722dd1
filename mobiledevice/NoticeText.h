#pragma once
#include "framework/Dialogs.h"
#include "framework/Placement.h"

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
    auto* label = new QLabel(Dialogs::displayText(text), parent);
    Placement::place(label, name, parent, g);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(points);
    f.setBold(bold);
    label->setFont(f);
    label->setWordWrap(multiline);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// A notice's wording in the Mac's line breaks: the paragraphs a blank line apart, then the
// numbered steps one a line.
inline QString withSteps(const QStringList& paragraphs, const QStringList& steps) {
    const QString CR = QStringLiteral("\r");
    return (QStringList(paragraphs) << steps.join(CR)).join(CR + CR);
}

} // namespace NoticeText
