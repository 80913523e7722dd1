#include "platform/Commands.h"

#include <QRegularExpression>

namespace Platform {

QStringList killProcessArguments(const QString& name) {
    return {QStringLiteral("-3"), name};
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
