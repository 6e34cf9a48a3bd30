#pragma once

#include <QString>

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
