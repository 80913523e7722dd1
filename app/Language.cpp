/*
 * Supplies interface texts by key, with an English default beside each key. Every text function
 * goes through localized and stores nothing, so a translator installed later takes effect at the
 * next call, though text already set on a control stays until it is set again.
 */
#include "app/Language.h"

#include <QCoreApplication>

namespace Language {

// Keys must be plain ASCII: translate() reads the bytes as UTF-8 but the comparison copy is made
// from Latin-1, so with other characters an untranslated key would not be recognised and would be
// displayed.
QString localized(const char* key, const QString& defaultText) {
    // The installed translators are asked for the key itself; Qt gives the key back when
    // none knows it.
    const QString key16 = QString::fromLatin1(key);
    const QString text = QCoreApplication::translate("Language", key);
    // With no translation, "Language.kNumber" comes back unchanged and "Number" is returned.
    return text.isEmpty() || text == key16 ? defaultText : text;
}

QString kCopyButtonText() {
    return localized("Language.kCopyButtonText", QStringLiteral("Copy"));
}

QString kCopyButtonHelp() {
    return localized("Language.kCopyButtonHelp", QStringLiteral("Copy Songs from iPod to Mac"));
}

QString kAddButtonText() {
    return localized("Language.kAddButtonText", QStringLiteral("Add to iTunes"));
}

QString kAddButtonHelp() {
    return localized("Language.kAddButtonHelp",
                     QStringLiteral("Add the selected songs to the iTunes Library"));
}

QString kNumber() {
    return localized("Language.kNumber", QStringLiteral("Number"));
}

QString kSongTitle() {
    return localized("Language.kSongTitle", QStringLiteral("Song Title"));
}

QString kExportMsgHeading() {
    return localized("Language.kExportMsgHeading", QStringLiteral("Tab Seperated List Export"));
}

QString kExportMsg() {
    return localized(
        "Language.kExportMsg",
        QStringLiteral("This function will export a tab seperated list of all the songs "
                       "currently listed in the song window. Only songs and columns that are "
                       "currently displayed will be exported. Microsoft excel or other "
                       "spreadsheet programs can be used to read this file."));
}

} // namespace Language
