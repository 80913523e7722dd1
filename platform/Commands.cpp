#include "platform/Commands.h"

#include <QRegularExpression>

#include <pwd.h>
#include <unistd.h>

namespace Platform {

QString currentUserName() {
    // The account the process runs as, from the user database: the environment's USER may be
    // missing or say anything.
    const passwd* pw = getpwuid(geteuid());
    return pw && pw->pw_name ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

QStringList killProcessArguments(const QString& name) {
    const QString user = currentUserName();
    if (user.isEmpty()) return {};
    return {QStringLiteral("-u"), user, QStringLiteral("-3"), name};
}

QStringList pingArguments(const QString& host, bool withTimeLimit) {
    QStringList args{QStringLiteral("-c"), QStringLiteral("1")};
    if (withTimeLimit) args << QStringLiteral("-W") << QStringLiteral("2");
    args << host;
    return args;
}

bool pingAnswered(const QByteArray& output) {
    // "1 packets transmitted, 1 received, 0% packet loss" (Linux) or
    // "1 packets transmitted, 1 packets received, 0.0% packet loss" (BSD); "11 received" and
    // "0 received" must not count.
    static const QRegularExpression answered(QStringLiteral("(^|[^0-9])1 (packets )?received"));
    return answered.match(QString::fromUtf8(output)).hasMatch();
}

} // namespace Platform
