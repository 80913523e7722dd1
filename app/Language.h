#pragma once
#include <QString>

// The interface texts that can be translated. Each is looked up, every time it is used, under
// the key "Language." + its name; without a translation the English text is given.
namespace Language {

QString kCopyButtonText();
QString kCopyButtonHelp();
QString kAddButtonText();
QString kAddButtonHelp();
QString kNumber();
QString kSongTitle();
QString kExportMsgHeading();
QString kExportMsg();

// The translation of `key`, or `defaultText` when the current language has none.
QString localized(const char* key, const QString& defaultText);

} // namespace Language
