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

namespace {
struct HostPort {
    QString host;
    int port = -1; // none given
};

// The setting is a host with an optional port: "name", "name:8765", "[::1]:8765"; a bare
// IPv6 address is a host without a port.
HostPort settingHostPort(const QString& makerHost) {
    const QUrl u(QStringLiteral("http://") + makerHost, QUrl::StrictMode);
    if (u.isValid() && !u.host().isEmpty() && u.path().isEmpty() && u.userInfo().isEmpty())
        return {u.host(), u.port()};
    return {makerHost, -1};
}
} // namespace

bool isAddressOnHost(const QString& line, const QString& makerHost) {
    const QUrl url(line, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    int defaultPort = 0;
    if (scheme == QLatin1String("http"))
        defaultPort = 80;
    else if (scheme == QLatin1String("https"))
        defaultPort = 443;
    else
        return false;
    const HostPort maker = settingHostPort(makerHost);
    // The same server: its host, and its port, the scheme's own when the setting names none.
    return textEquals(url.host(), maker.host) &&
           url.port(defaultPort) == (maker.port < 0 ? defaultPort : maker.port);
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
