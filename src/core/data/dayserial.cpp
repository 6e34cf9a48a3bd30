#include "data/dayserial.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace {
constexpr qint64 kMsPerDay = 86400000;
// Beyond this the value is garbage rather than a date (the year 9999 is serial 2958465).
constexpr double kMaxSerial = 1.0e8;

qint64 baseJulianDay() {
    return QDate(1899, 12, 30).toJulianDay();
}
} // namespace

namespace DaySerial {

// Before the base day the whole part counts back and the fraction still counts forward from
// midnight: -1.25 is 1899-12-29 06:00, as Windows dates have it.
double fromDateTime(const QDateTime& dt) {
    if (!dt.isValid())
        return 0;
    const double day = fromDate(dt.date());
    const double time = dt.time().msecsSinceStartOfDay() / double(kMsPerDay);
    return day < 0 ? day - time : day + time;
}

double fromDate(const QDate& d) {
    if (!d.isValid())
        return 0;
    return double(d.toJulianDay() - baseJulianDay());
}

namespace {
// The day and the time of day of a serial, without going through the local time zone (a
// stored time is wall-clock time and has no zone). False for a value outside the range.
bool split(double serial, QDate& date, QTime& time) {
    if (!std::isfinite(serial) || std::fabs(serial) > kMaxSerial)
        return false;
    double whole = std::trunc(serial);
    qint64 ms = std::llround(std::fabs(serial - whole) * kMsPerDay);
    if (ms >= kMsPerDay) { // rounding reached the next midnight, which is a day later
        ms -= kMsPerDay;
        whole += 1;
    }
    date = QDate::fromJulianDay(baseJulianDay() + qint64(whole));
    time = QTime::fromMSecsSinceStartOfDay(int(ms));
    return date.isValid();
}

// The locale's short date and long time formats, the time without the zone Qt's long form
// appends. Worked out once per locale: lists format thousands of dates in a row.
struct Formats {
    QString localeName;
    QString date;
    QString time;
};

const Formats& formatsFor(const QLocale& locale) {
    thread_local Formats cached;
    if (cached.date.isEmpty() || cached.localeName != locale.name()) {
        cached.localeName = locale.name();
        cached.date = locale.dateFormat(QLocale::ShortFormat);
        QString time = locale.timeFormat(QLocale::LongFormat);
        time.remove(QRegularExpression(QStringLiteral("\\s*\\(?t+\\)?")));
        cached.time = time.trimmed();
    }
    return cached;
}
} // namespace

QDateTime toDateTime(double serial) {
    QDate date;
    QTime time;
    if (!split(serial, date, time))
        return QDateTime();
    return QDateTime(date, time);
}

QDate toDate(double serial) {
    QDate date;
    QTime time;
    return split(serial, date, time) ? date : QDate();
}

QString formatDate(double serial) {
    const QDate d = toDate(serial);
    if (!d.isValid())
        return QString();
    const QLocale locale = QLocale::system();
    return locale.toString(d, formatsFor(locale).date);
}

QString formatDateTime(double serial) {
    QDate date;
    QTime time;
    if (!split(serial, date, time))
        return QString();
    const QLocale locale = QLocale::system();
    const Formats& f = formatsFor(locale);
    return locale.toString(date, f.date) + u' ' + locale.toString(time, f.time);
}

QString formatDateOrDateTime(double serial) {
    QDate date;
    QTime time;
    if (!split(serial, date, time))
        return QString();
    const QLocale locale = QLocale::system();
    const Formats& f = formatsFor(locale);
    if (time == QTime(0, 0))
        return locale.toString(date, f.date);
    return locale.toString(date, f.date) + u' ' + locale.toString(time, f.time);
}

} // namespace DaySerial
