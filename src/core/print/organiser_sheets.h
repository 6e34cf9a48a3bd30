#pragma once

#include "organiser/calendar.h"

class TPageWriter;

// The printout of one appointment: "Appointment details", subject, client, start and end as
// the dialog shows them, and the notes word-wrapped over as many pages as they need.
class TAppointmentSheet {
public:
    static void draw(TPageWriter& writer, const QString& subject, const QString& client,
                     const QString& start, const QString& end, const QString& notes);
};

// The printout of one task: the info line ("Task #: n", empty for a new task), due date,
// priority, completed, the task in bold, "Details:" and the notes.
class TTaskSheet {
public:
    static void draw(TPageWriter& writer, const QString& info, const QString& due,
                     const QString& priority, bool completed, const QString& task,
                     const QString& notes);
};

// The printout of the Today page: "Today - <date>", the appointments starting today (start,
// finish, subject) and the unfinished tasks in three columns (task, priority, due date). An
// empty section prints its placeholder ("No Appointments", "No Tasks").
class TTodaySheet {
public:
    struct Appointment {
        QString start, finish, subject;
    };
    struct Task {
        QString task, priority, due;
    };
    static void draw(TPageWriter& writer, const QString& date,
                     const QList<Appointment>& appointments, const QList<Task>& tasks);
};

// The printout of one day of the diary: the day as a title, then per appointment its times
// ("hh:mm - hh:mm", with the date before a time on another day), the subject and the client.
class TDaySheet {
public:
    static void draw(TPageWriter& writer, const QString& title, double day,
                     const TCalendarSlots& appointments);
};
