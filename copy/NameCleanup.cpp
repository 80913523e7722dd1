/*
 * Makes device names fit for files and folders here, on two levels. CheckCharacters rewrites the
 * copy-list row at copyListPointer in place, so the pointer must already stand on that row when it
 * runs. safeName and tagName leave the list alone and return a cleaned string, which may be empty.
 */
#include "copy/NameCleanup.h"

#include "device/Module1.h"
#include "framework/NativePath.h"
#include "framework/Thread.h"

namespace NameCleanup {

QString safeName(const QString& name) {
    QString s = NativePath::displayForm(name);
    s.replace(QLatin1Char('/'), QLatin1Char('_'));
    s.replace(QChar(0), QLatin1Char('_'));
    if (s.startsWith(kStagingPrefix, Qt::CaseInsensitive)) s[0] = QLatin1Char('_');
    bool onlyPeriods = true;
    for (QChar c : s)
        if (c != QLatin1Char('.')) {
            onlyPeriods = false;
            break;
        }
    // An empty name never enters the loop, so it comes back empty just as "..." does; ".a" stops
    // at the "a" and is kept.
    return onlyPeriods ? QString() : s;
}

QString tagName(const QString& name) {
    QString s = safeName(name);
    if (s.startsWith(QLatin1Char('.'))) s[0] = QLatin1Char('_');
    return s;
}

} // namespace NameCleanup

QString CopyList::RemovePeriod(const QString& text) {
    QString t = text;
    if (t.startsWith(QLatin1Char('.'))) t = QStringLiteral("_") + t.mid(1);
    // Looks at the text as the line above left it: a lone "." is already "_" here, and "..a." ends
    // as "_.a_", since one period at each end is replaced.
    if (t.endsWith(QLatin1Char('.'))) t = t.left(t.size() - 1) + QStringLiteral("_");
    return t;
}

void CopyList::CheckCharacters() {
    // An add-to-iTunes job hands the names to iTunes as they are.
    if (Module1::needToAddToLibrary) return;

    const int row = copyListPointer;
    for (int col = colArtist; col <= colSong; ++col) {
        QString t = RemovePeriod(aCopyList(row, col));
        t = t.trimmed();
        t.replace(QLatin1Char(':'), QLatin1Char('_'));
        aCopyList(row, col) = t;
        yieldPoint();
    }

    if (Module1::changeCharsForPC) {
        for (int col = colArtist; col <= colSong; ++col) {
            QString t = aCopyList(row, col);
            for (char c : NameCleanup::kSpecialCharacters)
                t.replace(QLatin1Char(c), QLatin1Char('_'));
            aCopyList(row, col) = t;
            yieldPoint();
        }
    }
}
