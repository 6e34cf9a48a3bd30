#include "print/organiser_sheets.h"

#include "print/pagewriter.h"

namespace {
constexpr double kLeft = 0.5;
constexpr double kRight = 7.0;
constexpr double kTop = 0.3;

// Continuation pages start where the first one does.
void start(TPageWriter& w) {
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
    labelled(w, QStringLiteral("Completed: "), completed ? QStringLiteral("Yes") : QStringLiteral("No"));
    w.newLine();
    w.setBold(true);
    w.wrapText(QStringLiteral("Task: ") + task, kLeft, kRight);
    w.newLine();
    w.print(QStringLiteral("Details:"));
    w.newLine();
    w.setBold(false);
    w.wrapText(notes, kLeft, kRight);
}
