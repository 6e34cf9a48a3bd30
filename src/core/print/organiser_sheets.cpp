/*
 * Draws the diary printouts: one appointment, one task, the Today page and one day. All four share
 * start(), which puts the first line and every continuation page at the same left and top. They
 * also share labelled(), which prints a bold label with its value on the same line or wrapped
 * below it. The Today sheet stacks an appointment list over a three-column task table. The day
 * sheet filters slots to the day and adds a date before a time that falls on another day.
 */
#include "print/organiser_sheets.h"

#include "data/dayserial.h"
#include "print/pagewriter.h"

#include <cmath>

namespace {
constexpr double kLeft = 0.5;
constexpr double kRight = 7.0;
constexpr double kTop = 0.3;

// Continuation pages start where the first one does.
void start(TPageWriter& w) {
    // Only left and top are changed; the right and bottom margins stay as the writer had them.
    QMarginsF margins = w.margins();
    margins.setLeft(kLeft);
    margins.setTop(kTop);
    w.setMargins(margins);
    w.gotoXY(kLeft, kTop);
}

// A bold label and its value on one line; a long value wraps under it.
void labelled(TPageWriter& w, const QString& label, const QString& value) {
    w.setBold(true);
    w.print(label);
    w.setBold(false);
    // x is where the value would start after the label, e.g. 1.3 leaves 5.7 inches before kRight.
    // A value that fits stays on the line; otherwise it wraps from the left margin on the next
    // line.
    const double x = w.x();
    if (w.textWidth(value) <= kRight - x) {
        w.print(value);
        w.newLine();
    } else {
        w.newLine();
        w.wrapText(value, kLeft, kRight);
    }
}
} // namespace

void TAppointmentSheet::draw(TPageWriter& w, const QString& subject, const QString& client,
                             const QString& startText, const QString& end,
                             const QString& notes) {
    start(w);
    w.setFont(14, true);
    w.print(QStringLiteral("Appointment details"));
    w.newLine();
    w.setFont(10);
    labelled(w, QStringLiteral("Subject: "), subject);
    labelled(w, QStringLiteral("Client: "), client);
    labelled(w, QStringLiteral("Start time: "), startText);
    labelled(w, QStringLiteral("End time: "), end);
    w.newLine();
    w.setBold(true);
    w.print(QStringLiteral("Notes"));
    w.newLine();
    w.setBold(false);
    w.wrapText(notes, kLeft, kRight);
}

void TTaskSheet::draw(TPageWriter& w, const QString& info, const QString& due,
                      const QString& priority, bool completed, const QString& task,
                      const QString& notes) {
    start(w);
    w.setFont(10);
    w.print(info);
    w.newLine();
    labelled(w, QStringLiteral("Due: "), due);
    labelled(w, QStringLiteral("Priority: "), priority);
    // The flag is always printed as "Yes" or "No".
    labelled(w, QStringLiteral("Completed: "), completed ? QStringLiteral("Yes") : QStringLiteral("No"));
    w.newLine();
    w.setBold(true);
    // Bold stays on for the task text and the "Details:" label and is switched off only before the
    // notes.
    w.wrapText(QStringLiteral("Task: ") + task, kLeft, kRight);
    w.newLine();
    w.print(QStringLiteral("Details:"));
    w.newLine();
    w.setBold(false);
    w.wrapText(notes, kLeft, kRight);
}

void TTodaySheet::draw(TPageWriter& w, const QString& date, const QList<Appointment>& appointments,
                       const QList<Task>& tasks) {
    start(w);
    w.setFont(14, true);
    w.printCenter(QStringLiteral("Today - ") + date);
    w.newLine(2);
    w.setFont(10, true);
    w.print(QStringLiteral("Appointments"));
    w.newLine();
    w.setBold(false);
    if (appointments.isEmpty()) {
        w.print(QStringLiteral(" No Appointments"));
        w.newLine();
    }
    for (const Appointment& a : appointments) {
        // At least one line is kept free so a time range never sits alone at a page's foot.
        w.ensureSpace(w.lineHeight());
        w.setBold(true);
        w.print(u' ' + a.start + QStringLiteral(" - ") + a.finish);
        w.setBold(false);
        w.print(QStringLiteral("  "));
        // The subject starts right after the time range and wraps at kRight.
        w.wrapText(a.subject, w.x(), kRight);
    }
    w.newLine();
    w.setBold(true);
    // Room for the "Tasks" heading, the column titles and a first row, so the heading is not left
    // alone at a page's end.
    w.ensureSpace(3 * w.lineHeight());
    w.print(QStringLiteral("Tasks"));
    w.newLine();
    // Three columns: the task on the first half of the width, priority and due date on a
    // quarter each.
    const double width = kRight - kLeft;
    // With width 6.5, the columns start at 0.5, 3.75 and 5.375.
    const double columns[] = {kLeft, kLeft + width / 2, kLeft + width * 3 / 4};
    const double gap = 0.1;
    w.printAt(columns[0], QStringLiteral("Todo"));
    w.printAt(columns[1], QStringLiteral("Priority"));
    w.printAt(columns[2], QStringLiteral("Due date"));
    w.newLine();
    w.setBold(false);
    if (tasks.isEmpty()) {
        w.printAt(columns[0], QStringLiteral("No Tasks"));
        w.newLine();
    }
    for (const Task& t : tasks) {
        // A long task wraps within its column; the row takes the height of its lines.
        const QStringList lines = w.wrapLines(t.task, columns[1] - columns[0] - gap);
        // An empty task still reserves one line.
        w.ensureSpace(w.lineHeight() * std::max<qsizetype>(1, lines.size()));
        w.printAt(columns[1], t.priority);
        w.printAt(columns[2], t.due);
        // Priority and due date print at the row's top; the task wraps from there and moves y
        // below its last line.
        const double top = w.y();
        w.wrapText(t.task, columns[0], columns[1] - gap);
        // A task with no lines would leave y unmoved, so the row is given one line by hand to keep
        // the next row from overprinting it.
        if (lines.isEmpty())
            w.setY(top + w.lineHeight());
    }
}

void TDaySheet::draw(TPageWriter& w, const QString& title, double day,
                     const TCalendarSlots& appointments) {
    start(w);
    w.setFont(14, true);
    w.printCenter(title);
    w.newLine(2);
    w.setFont(10);
    // What starts on the day or runs into it; not one that ended at its first instant, nor
    // one starting at the next midnight.
    const double first = std::floor(day);
    constexpr double eps = 1e-9;
    TCalendarSlots shown;
    for (const TCalendarSlot& slot : appointments) {
        // A slot is shown when it starts before the next midnight and either starts on the day or
        // ends after its first instant. For day 45000.6, a slot from 44999.9 to 45000.0 is left
        // out, and so is one starting at 45001.0. eps absorbs rounding in the serials.
        if (slot.startdate < first + 1 - eps &&
            (slot.startdate >= first - eps || slot.enddate > first + eps))
            shown.append(slot);
    }
    if (shown.isEmpty()) {
        w.print(QStringLiteral("No Appointments"));
        w.newLine();
        return;
    }
    const double dayNumber = std::floor(day);
    // A time on another day than the one printed (an appointment across midnight) says which.
    auto when = [dayNumber](double serial) {
        const QString time = DaySerial::toDateTime(serial).toString(QStringLiteral("hh:mm"));
        // A time on the printed day shows as "hh:mm"; an end at 45001.1 on day 45000 gets its date
        // before the time.
        if (std::floor(serial) == dayNumber)
            return time;
        return DaySerial::formatDate(serial) + u' ' + time;
    };
    // The client line is indented by the width of 22 spaces.
    const double indent = w.textWidth(QString(22, u' '));
    for (const TCalendarSlot& slot : shown) {
        // Two lines are kept free so the time row and the client line stay on one page.
        w.ensureSpace(2 * w.lineHeight());
        w.setBold(true);
        w.print(when(slot.startdate) + QStringLiteral(" - ") + when(slot.enddate));
        w.setBold(false);
        w.print(QStringLiteral("  "));
        w.wrapText(slot.subject, w.x(), kRight);
        // Without a client, a blank line takes the client line's place.
        if (!slot.client.isEmpty())
            w.wrapText(QStringLiteral("Client:  ") + slot.client, kLeft + indent, kRight);
        else
            w.newLine();
    }
}
