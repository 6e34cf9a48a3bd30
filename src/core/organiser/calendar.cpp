#include "organiser/calendar.h"

#include "data/dayserial.h"
#include "data/query.h"
#include "data/sqlvalue.h"

#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <cmath>

namespace {
const QString Columns = QStringLiteral(
    "id, subject, client, clientid, startdate, enddate, remindertme, showreminder, notes");

TCalendarSlot readSlot(const TQuery& q) {
    TCalendarSlot s;
    s.id = q.value(0).toInt();
    s.subject = q.value(1).toString();
    s.client = q.value(2).toString();
    s.clientid = q.value(3).toInt();
    s.startdate = q.value(4).toDouble();
    s.enddate = q.value(5).toDouble();
    s.remindertme = q.value(6).toDouble();
    s.showreminder = q.value(7).toInt() != 0;
    s.notes = q.value(8).toString();
    return s;
}

int insertSlot(const TCalendarSlot& slot, double reminder) {
    TQuery q(QStringLiteral("INSERT INTO ocalendar (subject, client, clientid, startdate, "
                            "enddate, remindertme, showreminder, notes) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    q.bind(SqlValue::text(slot.subject))
        .bind(SqlValue::text(slot.client))
        .bind(slot.clientid)
        .bind(slot.startdate)
        .bind(slot.enddate)
        .bind(reminder)
        .bind(slot.showreminder ? -1 : 0)
        .bind(SqlValue::text(slot.notes))
        .exec();
    return q.lastInsertId().toInt();
}
} // namespace

void TCalendar::LoadDay(double day) {
    const double d = std::floor(day);
    // Starting on the day, ending on it, or running across its first instant. Asked as three
    // index searches (what starts on the day; what ends on it; what ends on or after it and
    // starts before its end, which holds every appointment across it), so a day of a diary of
    // many years reads only its own rows.
    TQuery q(QStringLiteral("SELECT ") + Columns +
             QStringLiteral(" FROM ocalendar WHERE id IN ("
                            "SELECT id FROM ocalendar WHERE startdate BETWEEN ? AND ? UNION "
                            "SELECT id FROM ocalendar WHERE enddate BETWEEN ? AND ? UNION "
                            "SELECT id FROM ocalendar WHERE enddate >= ? AND startdate <= ?) "
                            "ORDER BY startdate ASC, id ASC"));
    q.bind(d).bind(d + 1).bind(d).bind(d + 1).bind(d).bind(d + 1).exec();
    Slots.clear();
    while (q.next())
        Slots.append(readSlot(q));
}

namespace {
constexpr qint64 kMsPerDay = 86400000;
constexpr qint64 kMsPerHour = 3600000;

// Milliseconds of wall-clock time from a fixed origin: a stored time has no zone, so a day is
// always 24 hours long. False for a value that is no date.
bool wallClock(double serial, qint64* ms) {
    const QDateTime dt = DaySerial::toDateTime(serial);
    if (!dt.isValid())
        return false;
    *ms = dt.date().toJulianDay() * kMsPerDay + dt.time().msecsSinceStartOfDay();
    return true;
}
} // namespace

bool TCalendar::HourSpan(const TCalendarSlot& slot, double day, int* first, int* last) {
    qint64 start = 0, end = 0, dayStart = 0;
    if (!wallClock(slot.startdate, &start) || !wallClock(slot.enddate, &end) ||
        !wallClock(std::floor(day), &dayStart))
        return false;
    // The part of the appointment that falls on the day: an appointment ending at midnight
    // takes no hour of the next day, one that began on an earlier day starts at 00:00 here.
    const qint64 from = std::max(start, dayStart);
    const qint64 to = std::min(end, dayStart + kMsPerDay);
    if (to <= from)
        return false;
    const int f = int((from - dayStart) / kMsPerHour);
    // The hour of the last second it takes: ending on the full hour does not take that hour.
    const int l = int((std::max(from, to - 1000) - dayStart) / kMsPerHour);
    if (first)
        *first = f;
    if (last)
        *last = l;
    return true;
}

std::array<QList<int>, 24> TCalendar::HourRows(double day) const {
    std::array<QList<int>, 24> rows;
    for (int i = 0; i < Slots.size(); ++i) {
        int first = 0, last = -1;
        if (!HourSpan(Slots.at(i), day, &first, &last))
            continue;
        for (int hour = first; hour <= last; ++hour)
            rows[size_t(hour)].append(i);
    }
    return rows;
}

TCalendarSlots TCalendar::StartingOn(double day) {
    const double d = std::floor(day);
    // Up to the last second of the day, as the Today list has always counted it.
    TQuery q(QStringLiteral("SELECT ") + Columns +
             QStringLiteral(" FROM ocalendar WHERE startdate BETWEEN ? AND ? "
                            "ORDER BY startdate ASC, id ASC"));
    q.bind(d).bind(d + 1 - 1.0 / 86400).exec();
    TCalendarSlots found;
    while (q.next())
        found.append(readSlot(q));
    return found;
}

int TCalendar::Add(const TCalendarSlot& slot) {
    TCalendarSlot stored = slot;
    stored.id = insertSlot(slot, slot.remindertme);
    Slots.append(stored);
    return int(Slots.size()) - 1;
}

int TCalendar::Update(const TCalendarSlot& slot) {
    if (slot.id > 0) {
        TQuery q(QStringLiteral("UPDATE ocalendar SET subject = ?, client = ?, clientid = ?, "
                                "startdate = ?, enddate = ?, remindertme = 0, showreminder = ?, "
                                "notes = ? WHERE id = ?"));
        q.bind(SqlValue::text(slot.subject))
            .bind(SqlValue::text(slot.client))
            .bind(slot.clientid)
            .bind(slot.startdate)
            .bind(slot.enddate)
            .bind(slot.showreminder ? -1 : 0)
            .bind(SqlValue::text(slot.notes))
            .bind(slot.id)
            .exec();
        if (q.numRowsAffected() > 0)
            return slot.id;
    }
    // Deleted meanwhile, or never stored: what the user typed is stored as a new row.
    return insertSlot(slot, 0);
}

void TCalendar::Delete(int id) {
    TQuery q(QStringLiteral("DELETE FROM ocalendar WHERE id = ?"));
    q.bind(id).exec();
}

bool TCalendar::Load(int id, TCalendarSlot& slot) {
    TQuery q(QStringLiteral("SELECT ") + Columns + QStringLiteral(" FROM ocalendar WHERE id = ?"));
    q.bind(id).exec();
    if (!q.next())
        return false;
    slot = readSlot(q);
    return true;
}

QStringList TCalendar::QuarterHours() {
    QStringList times;
    times.reserve(96);
    for (int h = 0; h < 24; ++h)
        for (int m = 0; m < 60; m += 15)
            times << QStringLiteral("%1:%2").arg(h, 2, 10, QChar(u'0')).arg(m, 2, 10, QChar(u'0'));
    return times;
}

bool TCalendar::ParseTime(const QString& text, QTime* time) {
    static const QRegularExpression pattern(QStringLiteral("^\\s*([0-9]{1,2}):([0-9]{2})\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return false;
    const int h = m.captured(1).toInt();
    const int min = m.captured(2).toInt();
    if (h > 23 || min > 59)
        return false;
    if (time)
        *time = QTime(h, min);
    return true;
}
