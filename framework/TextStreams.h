#pragma once
#include "framework/FileRead.h"
#include "framework/FolderItem.h"

#include <QString>
#include <QStringList>
#include <optional>

// Text files, read whole (UTF-8 unless told otherwise) or written whole: a
// TextOutputStream collects the text and commit() writes it under a temporary name and
// renames it, so the file is complete or absent.
namespace TextStreams {
// Through FileRead::readWhole: a FIFO, a device or a file longer than maxBytes gives nothing.
std::optional<QString> readAll(const FolderItem& f,
                               qint64 maxBytes = FileRead::kMaxDocumentBytes);
// Lines split at CR LF, LF or CR.
std::optional<QStringList> readLines(const FolderItem& f,
                                     qint64 maxBytes = FileRead::kMaxDocumentBytes);
}  // namespace TextStreams

class TextOutputStream {
public:
    explicit TextOutputStream(const FolderItem& f) : target_(f) {}
    void write(const QString& s) { text_ += s; }
    void writeLine(const QString& s) { text_ += s + delimiter; }
    QString delimiter = QStringLiteral("\n");
    bool commit();  // UTF-8
    const QString& text() const { return text_; }

private:
    FolderItem target_;
    QString text_;
};
