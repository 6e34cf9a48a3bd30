/*
 * Reads and writes the organiser's to-do rows in the otodo table. Add inserts a row, and Load
 * fills the object's fields from one row. Update writes the fields back under the object's id, so
 * the id must come from Load or an earlier Update. Delete removes a row, and List reads the rows a
 * task list shows.
 */
#include "organiser/task.h"

#include "data/query.h"
#include "data/sqlvalue.h"

#include <QCoreApplication>

QStringList TTask::Priorities() {
    return {QCoreApplication::translate("TTask", "Normal"),
            QCoreApplication::translate("TTask", "High"),
            QCoreApplication::translate("TTask", "Medium"),
            QCoreApplication::translate("TTask", "Low")};
}

int TTask::Add(const QString& priority, const QString& desc, bool completed, double date,
               const QString& notes) {
    // desc and date are quoted because the column names clash with SQL words.
    TQuery q(QStringLiteral("INSERT INTO otodo (\"desc\", \"date\", priority, notes, completed) "
                            "VALUES (?, ?, ?, ?, ?)"));
    q.bind(SqlValue::text(desc))
        .bind(date)
        .bind(SqlValue::text(priority))
        .bind(SqlValue::text(notes))
        .bind(completed ? -1 : 0)
        .exec();
    return q.lastInsertId().toInt();
}

void TTask::Load(int rowId) {
    TQuery q(QStringLiteral("SELECT id, \"desc\", notes, \"date\", priority, completed FROM otodo "
                            "WHERE id = ?"));
    q.bind(rowId).exec();
    const bool found = q.next();
    // Every field is set even when no row matches, so nothing from an earlier Load survives.
    id = found ? q.value(0).toInt() : 0;
    desc = found ? q.value(1).toString() : QString();
    notes = found ? q.value(2).toString() : QString();
    date = found ? q.value(3).toDouble() : 0;
    priority = found ? q.value(4).toString() : QString();
    completed = found && q.value(5).toInt() != 0;
}

void TTask::Update(const QString& newPriority, const QString& newDesc, bool isCompleted,
                   double newDate, const QString& newNotes) {
    TQuery q(QStringLiteral("UPDATE otodo SET \"desc\" = ?, \"date\" = ?, priority = ?, "
                            "notes = ?, completed = ? WHERE id = ?"));
    q.bind(SqlValue::text(newDesc))
        .bind(newDate)
        .bind(SqlValue::text(newPriority))
        .bind(SqlValue::text(newNotes))
        .bind(isCompleted ? -1 : 0)
        .bind(id)
        .exec();
    // No row changed because the row is gone or id matched none (0 after a Load that found
    // nothing). The values are then inserted, and id takes the new row's id.
    if (q.numRowsAffected() == 0)
        id = Add(newPriority, newDesc, isCompleted, newDate, newNotes);
    priority = newPriority;
    desc = newDesc;
    completed = isCompleted;
    date = newDate;
    notes = newNotes;
}

void TTask::Delete(int rowId) {
    TQuery q(QStringLiteral("DELETE FROM otodo WHERE id = ?"));
    q.bind(rowId).exec();
}

QList<TTaskRow> TTask::List(Filter filter) {
    QString where;
    if (filter == Filter::Completed)
        where = QStringLiteral(" WHERE completed <> 0");
    else if (filter == Filter::Incomplete)
        where = QStringLiteral(" WHERE completed = 0 OR completed IS NULL");
    TQuery q(QStringLiteral("SELECT id, \"desc\", priority, \"date\", completed, notes FROM otodo") +
             where + QStringLiteral(" ORDER BY \"date\", id"));
    q.exec();
    QList<TTaskRow> rows;
    while (q.next())
        rows.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                     q.value(3).toDouble(), q.value(4).toInt() != 0, q.value(5).toString()});
    return rows;
}
