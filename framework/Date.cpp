#include "framework/Date.h"

#include <QLocale>
#include <cmath>
#include <ctime>

namespace {
// Local wall clock as seconds since 1904-01-01, via a UTC-interpreted copy of the wall time.
const QDateTime& epoch1904() {
    static const QDateTime e(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC);
    return e;
}
}  // namespace

// "Now" is asked for very often (every default-constructed date of a table, 180,003 for a
// full song table), so it avoids QDateTime's time-zone work and asks the C library for the
// local time only once a second: the second's wall-clock time is kept.
Date::Date() {
    thread_local std::time_t lastSecond = -1;
    thread_local double lastWallClock = 0;
    const std::time_t t = std::time(nullptr);
    if (t != lastSecond) {
        std::tm local{};
        localtime_r(&t, &local);
        constexpr double k1904To1970 = 2082844800.0;
        lastWallClock = static_cast<double>(timegm(&local)) + k1904To1970;
        lastSecond = t;
    }
    seconds_ = lastWallClock;
}

Date Date::fromTotalSeconds(double s) { return Date(Raw{}, s); }

Date Date::fromDateTime(const QDateTime& dt) {
    const QDateTime local = dt.toLocalTime();
    const QDateTime wall(local.date(), local.time(), Qt::UTC);
    return Date(Raw{}, static_cast<double>(epoch1904().secsTo(wall)) +
                           local.time().msec() / 1000.0);
}

QDateTime Date::toDateTime() const {
    const QDateTime wall = epoch1904().addSecs(static_cast<qint64>(std::floor(seconds_)));
    return QDateTime(wall.date(), wall.time(), Qt::LocalTime);
}

int Date::year() const { return toDateTime().date().year(); }
int Date::month() const { return toDateTime().date().month(); }
int Date::day() const { return toDateTime().date().day(); }
int Date::hour() const { return toDateTime().time().hour(); }
int Date::minute() const { return toDateTime().time().minute(); }
int Date::second() const { return toDateTime().time().second(); }

QString Date::shortDate() const {
    return QLocale().toString(toDateTime().date(), QLocale::ShortFormat);
}

QString Date::abbreviatedDate() const {
    QString pattern = QLocale().dateFormat(QLocale::LongFormat);
    pattern.replace(QLatin1String("dddd"), QLatin1String("ddd"));
    pattern.replace(QLatin1String("MMMM"), QLatin1String("MMM"));
    return QLocale().toString(toDateTime().date(), pattern);
}

QString Date::shortTime() const {
    return QLocale().toString(toDateTime().time(), QLocale::ShortFormat);
}

QString Date::longDate() const {
    return QLocale().toString(toDateTime().date(), QLocale::LongFormat);
}

QString Date::longTime() const {
    return QLocale().toString(toDateTime().time(), QLocale::LongFormat);
}

QString Date::sqlDateTime() const { return toDateTime().toString("yyyy-MM-dd HH:mm:ss"); }
