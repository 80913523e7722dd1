#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// The few outside commands the program runs, as argument lists for the process runner.
namespace Platform {

// The name of the account this process runs as; "" when the user database has none.
QString currentUserName();
// "killall -u <user> -3 <name>": signal 3 to the processes of that name that this user owns
// (never another user's, even when run as root); the name is passed unchanged as one
// argument. Empty, so that nothing is run, when the user is unknown.
QStringList killProcessArguments(const QString& name); // {"-u", user, "-3", name}
inline QString killProcessProgram() {
    return QStringLiteral("killall");
}

// "ping -c 1 -W 2 <host>": one echo request, at most two seconds for the answer. Without the
// time limit: "ping -c 1 <host>".
QStringList pingArguments(const QString& host, bool withTimeLimit = true);
inline QString pingProgram() {
    return QStringLiteral("ping");
}
// Whether ping's output reports the one answer: Linux's ping writes "1 received", others
// "1 packets received"; both count.
bool pingAnswered(const QByteArray& output);

} // namespace Platform
