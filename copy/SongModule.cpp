/*
 * Turns library text into plain text and locates the iTunes library file and music folder.
 * findiTunesMusicFolder first has findiTunesXML settle iTunesXMLLocation, then reads the folder's
 * URL from that file and passes it through folderFromFileUrl; if that gives no existing folder,
 * the user picks one. Both results stay in shared state, iTunesXMLLocation and iTunesMusicFolder,
 * and the returned bool tells whether they can be used. DecodingFromHTMLMBS resolves character
 * references for both the URL and DecodeiTunesString.
 */
#include "copy/SongModule.h"

#include "device/Module1.h"
#include "framework/Dialogs.h"
#include "framework/Encodings.h"
#include "framework/Exceptions.h"
#include "framework/FileRead.h"
#include "framework/HandlerGuard.h"
#include "framework/Text.h"
#include "framework/Thread.h"
#include "itunes/LibraryXML.h"
#include "itunes/ParseiTunesXMLThread.h"
#include "platform/SpecialFolders.h"

#include <QUrl>
#include <optional>
#include <vector>

namespace SongModule {

// Writes text as an AppleScript expression made of hex data, so quotes and backslashes in it need
// no escaping. Each UTF-16 unit becomes four digits: "A" gives («data utxt0041» as Unicode text).
// A text of 21 units gives two pieces joined by " & " within outer parentheses. Empty text gives
// an empty string, not an empty literal.
QString utfDataString(const QString& text) {
    QString digits;
    digits.reserve(text.size() * 4);
    for (QChar c : text) {
        digits += QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        yieldPoint();
    }
    // Must stay a multiple of 4, or a unit's four digits would be split between two pieces.
    constexpr qsizetype kPiece = 80; // 20 UTF-16 units
    QString result;
    int pieces = 0;
    for (qsizetype from = 0; from < digits.size(); from += kPiece) {
        if (pieces > 0) result += QStringLiteral(" & ");
        result += QStringLiteral("(") + QChar(0x00AB) + QStringLiteral("data utxt") +
                  digits.mid(from, kPiece) + QChar(0x00BB) + QStringLiteral(" as Unicode text)");
        ++pieces;
        yieldPoint();
    }
    if (pieces > 1) result = QStringLiteral("(") + result + QStringLiteral(")");
    return result;
}

// Misread letters are put back before references are decoded, so a character that a reference
// yields is never taken for half of a misread letter. For example, "é" is the bytes C3 A9, which
// Mac OS Roman shows as "√©"; that pair becomes "é" again.
QString DecodeiTunesString(const QString& value) {
    // Each letter, stored as UTF-8 and read as Mac OS Roman, shows as the two characters of
    // its two bytes; put the letter back, one letter after the other.
    struct Repair {
        QString misread;
        QString letter;
    };
    static const std::vector<Repair> repairs = [] {
        std::vector<Repair> r;
        for (QChar letter : QString::fromUtf8("áÁéÉíÍóÓúÚàÀèÈìÌòÒùÙäÄëËïÏöÖüÜâÂêÊîÎôÔûÛçÇœŒ¿¡ñÑ"))
            r.push_back({Encodings::fromMacRoman(QString(letter).toUtf8()), QString(letter)});
        return r;
    }();
    // Library files hold hundreds of thousands of values, nearly all without a misread
    // letter: only a text holding the first character of one is searched for each.
    static const QString leads = [] {
        QString l;
        // Many letters share a first byte ("á" and "é" both start with C3), so each lead character
        // is stored once and the list to search stays short.
        for (const Repair& r : repairs)
            if (!l.contains(r.misread.front())) l += r.misread.front();
        return l;
    }();
    const auto mayHoldOne = [&value] {
        for (QChar c : value)
            if (c.unicode() >= 0x80 && leads.contains(c)) return true;
        return false;
    };
    QString t = value;
    if (mayHoldOne())
        for (const Repair& r : repairs)
            t.replace(r.misread, r.letter, Qt::CaseSensitive);
    return DecodingFromHTMLMBS(t).trimmed();
}

// Asks the user only when the stored location is nil or its file is gone, so a good choice serves
// later calls too. The file is tested again after the dialog, and an exception caught by the guard
// leaves the result false.
bool findiTunesXML() {
    bool found = false;
    guarded(QStringLiteral("NilObjectException in findiTunesXML"),
            QStringLiteral("OutOfBoundsException in findiTunesXML"), [&] {
                if (iTunesXMLLocation.isNil() || !iTunesXMLLocation.exists()) {
                    MsgBox(QStringLiteral("The iTunes Music Library.XML file was not found.") +
                           QStringLiteral("\r\r") +
                           QStringLiteral("Please select iTunes Music Library.XML file in the "
                                          "following dialog."));
                    const FolderItem music = Platform::musicFolder();
                    const FolderItem start =
                        !music.isNil() && music.exists() ? music : FolderItem();
                    iTunesXMLLocation = Dialogs::instance().openFile(
                        QStringLiteral("Where is iTunes Music Library.XML?"), start);
                }
                found = !iTunesXMLLocation.isNil() && iTunesXMLLocation.exists();
            });
    return found;
}

FolderItem folderFromFileUrl(const QString& url) {
    QUrl u(DecodingFromHTMLMBS(url).trimmed(), QUrl::TolerantMode);
    if (!u.isValid() || u.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0)
        return FolderItem();
    // "file://localhost/Users/..." names a file on this machine; toLocalFile would keep the
    // host as "//localhost/Users/...".
    if (textEquals(u.host(), QStringLiteral("localhost"))) u.setHost(QString());
    if (!u.host().isEmpty()) return FolderItem();
    const QString local = u.toLocalFile();
    if (local.isEmpty() || !local.startsWith(QLatin1Char('/'))) return FolderItem();
    return FolderItem(local);
}

bool findiTunesMusicFolder() {
    bool found = false;
    guarded(QStringLiteral("NilObjectException in findiTunesMusicFolder"),
            QStringLiteral("OutOfBoundsException in findiTunesMusicFolder"), [&] {
                if (findiTunesXML() && iTunesXMLLocation.exists()) {
                    // Bounded as the library reader bounds the file, and read only up to
                    // the key, a window at a time: the key stands near the file's start.
                    FileRead::Window file = FileRead::openWindow(
                        iTunesXMLLocation.path(), ParseiTunesXMLThread::kMaxLibraryBytes);
                    // Leaves the whole guarded body, so a library file that cannot be opened ends
                    // the search with false and the folder dialog below is not shown. A missing or
                    // unusable value does lead to that dialog.
                    if (!file) throw NilObjectException("NilObjectException: library file");
                    const std::optional<QByteArray> value = LibraryXML::musicFolderValue(file);
                    if (value) {
                        const FolderItem folder = folderFromFileUrl(QString::fromUtf8(*value));
                        if (!folder.isNil() && folder.exists()) {
                            iTunesMusicFolder = folder;
                            found = true;
                            // Leaves only the lambda; the outer function then returns found, which
                            // is captured by reference.
                            return;
                        }
                    }
                }
                MsgBox(
                    QStringLiteral("The iTunes Music folder was not found.") +
                    QStringLiteral("\r\r") +
                    QStringLiteral("Please select iTunes Music folder in the following dialog."));
                const FolderItem music = Platform::musicFolder();
                const FolderItem iTunes = music.isNil() ? FolderItem() : music.child("iTunes");
                const FolderItem start = !iTunes.isNil() && iTunes.exists() ? iTunes : FolderItem();
                iTunesMusicFolder = Dialogs::instance().selectFolder(
                    QStringLiteral("Select the iTunes Music Folder"), start);
                if (!iTunesMusicFolder.isNil() && iTunesMusicFolder.exists()) {
                    found = true;
                } else {
                    // Drops a choice that does not exist, so after a failed pick the shared folder
                    // is nil.
                    iTunesMusicFolder = FolderItem();
                    found = false;
                }
            });
    return found;
}

} // namespace SongModule

// Decodes in one pass from left to right and never rereads its output, so "&amp;lt;" gives the
// text "&lt;" and not "<". Text without "&" is returned at once. Named references are matched with
// their case, and an unknown one stays as it is.
QString DecodingFromHTMLMBS(const QString& text) {
    if (!text.contains(QLatin1Char('&'))) return text;
    static const struct {
        const char* name;
        char16_t ch;
    } named[] = {{"amp", u'&'}, {"lt", u'<'}, {"gt", u'>'}, {"quot", u'"'}, {"apos", u'\''}};

    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        const qsizetype semi = c == QLatin1Char('&') ? text.indexOf(QLatin1Char(';'), i + 1) : -1;
        // References are short; a far-away semicolon belongs to something else.
        if (semi < 0 || semi - i > 12) {
            out += c;
            ++i;
            continue;
        }
        const QString body = text.mid(i + 1, semi - i - 1);
        bool replaced = false;
        if (body.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            uint code = 0;
            // "&#x41;" takes this branch and gives "A". "&#x;" has no digits, falls to the decimal
            // branch and fails to convert there, so it stays as text.
            if (body.size() > 2 && (body[1] == QLatin1Char('x') || body[1] == QLatin1Char('X')))
                code = body.mid(2).toUInt(&ok, 16);
            else if (body.size() > 1)
                code = body.mid(1).toUInt(&ok, 10);
            // Only characters that exist: not NUL, not a lone surrogate, not beyond U+10FFFF.
            if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                const char32_t cp = code;
                // A code above U+FFFF becomes two UTF-16 units, which a single QChar could not
                // hold.
                out += QString::fromUcs4(&cp, 1);
                replaced = true;
            }
        } else {
            for (const auto& n : named)
                if (body == QLatin1String(n.name)) {
                    out += QChar(n.ch);
                    replaced = true;
                    break;
                }
        }
        if (replaced) {
            i = semi + 1;
        } else {
            // Copies just the "&" and resumes right after it, so a reference inside the rejected
            // stretch is still found: "&x&lt;" gives "&x<".
            out += c;
            ++i;
        }
    }
    return out;
}
