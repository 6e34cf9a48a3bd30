#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Dates and times are stored as day serials: days since 1899-12-30 00:00, the fraction being
// the time of day. This is the one place that converts them, and that formats amounts.
// The wall-clock date and time of a QDateTime are stored as they are, without any time-zone
// conversion. Before the base day the whole part counts back while the fraction still counts
// forward from midnight (-1.25 is 1899-12-29 06:00), as Windows dates do. An invalid date gives
// 0; a serial that is not a finite, plausible number gives an invalid date.
namespace DaySerial {
double fromDateTime(const QDateTime& dt);
double fromDate(const QDate& d);
QDateTime toDateTime(double serial);
QDate toDate(double serial);
// The user's short date format; empty for a serial that is no date.
QString formatDate(double serial);
// The user's short date and long time, as lists show a modification time; empty for a serial
// that is no date.
QString formatDateTime(double serial);
// As formatDateTime, but the date alone when the time is exactly midnight (a date entered
// without a time); the client's lists and the note editor show dates this way.
QString formatDateOrDateTime(double serial);
} // namespace DaySerial
