#pragma once
#include <QDateTime>
#include <QString>

// The framework's date: a moment kept as local wall-clock seconds since 1904-01-01 00:00,
// as the device database and the Mac framework count them.
class Date {
public:
    Date();  // now
    static Date fromTotalSeconds(double secondsSince1904Local);
    static Date fromDateTime(const QDateTime& dt);

    double totalSeconds() const { return seconds_; }
    void setTotalSeconds(double s) { seconds_ = s; }
    QDateTime toDateTime() const;  // local time

    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;

    // The system's short date and short time ("3/14/08", "9:30 AM" in a US locale).
    QString shortDate() const;
    QString shortTime() const;
    // The system's abbreviated date: its long date with short day and month names
    // ("Sun, Jan 10, 2010" in a US locale).
    QString abbreviatedDate() const;
    QString sqlDateTime() const;  // "2008-03-14 09:30:05"
    // The system's long date and long time ("Friday, March 14, 2008", "9:30:05 AM PDT").
    QString longDate() const;
    QString longTime() const;

    bool operator==(const Date& o) const { return seconds_ == o.seconds_; }
    bool operator<(const Date& o) const { return seconds_ < o.seconds_; }
    bool operator>(const Date& o) const { return seconds_ > o.seconds_; }

private:
    struct Raw {};
    Date(Raw, double s) : seconds_(s) {}
    double seconds_ = 0;
};
