#pragma once
#include <QByteArray>
#include <QString>

// The one conversion between the program's texts and the file system's names, used by every
// call that hands a path to the system (FolderItem, FileRead, the file copier).
//
// Names on disk are bytes, mostly UTF-8. A name whose bytes are not UTF-8 is decoded with
// each stray byte b (0x80..0xFF) as the lone surrogate U+DC00 + b, and encoded back to the
// same byte, so a file listed under such a name is still reached by its real name. Any other
// unpaired surrogate in a text (a crafted title, say) is encoded as U+FFFD, the same way by
// every call: a test for existence and the copy that follows it always mean the same file.
namespace NativePath {

QByteArray encode(const QString& path);
QString decode(const QByteArray& name);
QString decode(const char* name, qsizetype length);

// The text as a person should see it: every unpaired surrogate (a stray byte of a name that
// is not UTF-8 among them) shown as U+FFFD.
QString displayForm(const QString& text);

// Whether the text holds an unpaired surrogate.
bool hasLoneSurrogate(const QString& text);

}  // namespace NativePath
