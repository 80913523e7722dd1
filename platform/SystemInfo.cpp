/*
 * Keeps the version and the function registrations as settings in memory. A version set by a call
 * wins over the environment, which is otherwise read afresh at each query.
 */
#include "platform/SystemInfo.h"

#include <QMap>
#include <QPair>

namespace Platform {
namespace {

// A separate flag is needed because an empty versionValue is itself a setting: a system that does
// not answer.
bool versionSet = false;
std::optional<int> versionValue;

QMap<QPair<QString, QString>, bool>& availability() {
    static QMap<QPair<QString, QString>, bool> m;
    return m;
}

std::optional<int> versionFromEnvironment() {
    const QString v = qEnvironmentVariable("KORVESSA_SYSTEM_VERSION").trimmed();
    if (v.isEmpty()) return kDefaultSystemVersion;
    if (v.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) return std::nullopt;
    bool ok = false;
    const int n = v.toInt(&ok, 16); // accepts "0x1049" and "1049"
    // Text that is not hex, zero and negative numbers all fall back to the default.
    return ok && n > 0 ? std::optional<int>(n) : std::optional<int>(kDefaultSystemVersion);
}

} // namespace

std::optional<int> systemVersion() {
    if (versionSet) return versionValue;
    return versionFromEnvironment();
}

void setSystemVersion(std::optional<int> bcd) {
    versionSet = true;
    versionValue = bcd;
}

void resetSystemVersion() {
    versionSet = false;
    versionValue.reset();
}

bool isFunctionAvailable(const QString& function, const QString& libraryPath) {
    // Name and path together are the key, so the same function in another library is unaffected.
    return availability().value({function, libraryPath}, true);
}

void setFunctionAvailable(const QString& function, const QString& libraryPath, bool available) {
    availability().insert({function, libraryPath}, available);
}

void resetFunctionAvailability() {
    availability().clear();
}

} // namespace Platform
