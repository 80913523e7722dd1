/*
 * Turns the downloaded bytes into version, address and features, and gives nothing unless the
 * first two lines pass their checks. featuresText() is a separate step that prepares the features
 * for display.
 */
#include "help/VersionText.h"

#include "framework/Text.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace VersionText {

bool looksLikeVersion(const QString& line) {
    // "5.0 beta 2" matches as 5, .0, space, beta, space, 2; "404 Not Found" fails, since only
    // digits may follow the one word.
    static const QRegularExpression shape(
        QStringLiteral("^[0-9]{1,4}(\\.[0-9]{1,4}){0,3}([ .\\-]?[A-Za-z]{1,8}[ ]?[0-9]{0,4})?$"));
    return line.size() <= 32 && shape.match(line).hasMatch();
}

bool isAddressOnHost(const QString& line, const QString& makerHost) {
    const QUrl url(line, QUrl::StrictMode);
    // A user part is refused because text before the @ can be mistaken for the host.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return false;
    return textEquals(url.host(), makerHost);
}

std::optional<Content> parse(const QByteArray& bytes, const QString& makerHost) {
    QString text = QString::fromUtf8(bytes);
    // CR LF goes first; otherwise it would become two breaks and put an empty line between version
    // and address.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line break ends line 3; it does not start a line of its own.
    if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
    Content c;
    // value() gives an empty string for a missing line, which then fails the checks below.
    c.version = lines.value(0).trimmed();
    c.address = lines.value(1).trimmed();
    if (lines.size() > 2) {
        c.features = lines[2];
        c.hasFeatures = true;
    }
    if (!looksLikeVersion(c.version) || !isAddressOnHost(c.address, makerHost)) return std::nullopt;
    return c;
}

QString featuresText(const QString& features) {
    QString s = features;
    s.replace(QLatin1String("::"), QString(QChar(13)));
    return s;
}

} // namespace VersionText
