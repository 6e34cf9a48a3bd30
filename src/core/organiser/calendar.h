#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class QTime;

// One appointment of the organiser (a row of `ocalendar`). Times are day serials: days since
// 30 December 1899, the time of day as the fraction.
struct TCalendarSlot {
    int id = -1; // -1: not stored yet
    QString subject;
    int clientid = 0;
    QString client;
    double startdate = 0;
    double enddate = 0;
    bool showreminder = false; // kept, never edited
    double remindertme = 0;    // kept, never edited
    QString notes;
};
using TCalendarSlots = QList<TCalendarSlot>;

// The appointments of one day, as the day grid and the Today page show them, and the store of
// single appointments. Its list is the last day loaded plus the appointments added since;
// Update and Delete reach only the database (reload the day to see them).
class TCalendar {
public:
    // Every appointment that starts on the day, ends on it, or runs across its first instant,
    // by start.
    void LoadDay(double day);
    int Count() const { return int(Slots.size()); }
    // Stores a new appointment (the slot's id is ignored), appends it with its new id to the
    // list and returns its index there.
    int Add(const TCalendarSlot& slot);
    // Writes the slot to its row; one no longer stored (or never: id -1) is stored anew.
    // The reminder time is written as 0. Returns the row's id.
    int Update(const TCalendarSlot& slot);
    // Deletes the row; nothing when it is not there. The list is left as it was.
    static void Delete(int id);
    // Fills slot from the row; leaves it as it was when there is no such row. False then.
    static bool Load(int id, TCalendarSlot& slot);

    // Per hour of `day` (0 to 23), the indexes into Slots of the appointments the day's hour
    // grid shows in that hour, in list order. An appointment shows in every hour it covers on
    // that day: one from 09:30 to 10:15 in 09:00 and 10:00, one ending on the full hour not in
    // that hour, one that runs across the whole day in all 24; one whose end is not after its
    // start in none.
    std::array<QList<int>, 24> HourRows(double day) const;
    // The hours of `day` in which the slot shows, as HourRows counts them; false for none.
    static bool HourSpan(const TCalendarSlot& slot, double day, int* first, int* last);
    // The appointments that start on the day (not those running into it from an earlier one),
    // by start.
    static TCalendarSlots StartingOn(double day);

    // "slots" is a Qt keyword: the day's appointments are Slots.
    TCalendarSlots Slots;

    // The 96 times of a day in quarter hours: "00:00", "00:15" ... "23:45".
    static QStringList QuarterHours();
    // Reads a typed time of day, "h:mm" or "hh:mm" from 00:00 to 23:59; false for anything
    // else ("25:00", "9", "9.30", "09:60", an empty text).
    static bool ParseTime(const QString& text, QTime* time);
};
