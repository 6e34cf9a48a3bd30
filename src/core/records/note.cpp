/*
 * Keeps a note in one of two tables, notes for a client or onotes for the organiser, picked from
 * whether clientid is 0 when the object is built. Only the client insert and update bind a
 * clientid, decided by clientNote(), and it goes before the title, date and text. "desc" is quoted
 * because DESC is an SQL keyword.
 */
#include "records/note.h"

#include "data/query.h"
#include "data/sqlvalue.h"

TNote::TNote(int clientid)
    : clientid(clientid),
      tableName(clientid != 0 ? QStringLiteral("notes") : QStringLiteral("onotes")) {}

// Binds in the columns' order: clientid first for a client note, then title, date and text. It
// returns the new row's id and leaves the object's id alone.
int TNote::insert(const QString& title, const QString& text, double when) {
    TQuery q(clientNote()
                 ? QStringLiteral("INSERT INTO notes (clientid, \"desc\", \"date\", notes) "
                                  "VALUES (?, ?, ?, ?)")
                 : QStringLiteral("INSERT INTO onotes (\"desc\", \"date\", notes) "
                                  "VALUES (?, ?, ?)"));
    if (clientNote())
        q.bind(clientid);
    q.bind(SqlValue::text(title)).bind(when).bind(SqlValue::text(text)).exec();
    return q.lastInsertId().toInt();
}

int TNote::Add(const QString& title, const QString& text, double when) {
    return insert(title, text, when);
}

void TNote::Load(int rowId) {
    TQuery q(QStringLiteral("SELECT id, \"desc\", notes, \"date\" FROM ") + tableName +
             QStringLiteral(" WHERE id = ") + QString::number(rowId));
    q.exec();
    const bool found = q.next();
    // A missing row leaves id 0 and empty fields; id comes from the row, not from rowId.
    id = found ? q.value(0).toInt() : 0;
    desc = found ? q.value(1).toString() : QString();
    notes = found ? q.value(2).toString() : QString();
    date = found ? q.value(3).toDouble() : 0;
}

void TNote::Update(const QString& title, const QString& text, double when) {
    // The id goes into the SQL text, so the placeholders match the binds that insert also uses.
    TQuery q(clientNote() ? QStringLiteral("UPDATE notes SET clientid = ?, \"desc\" = ?, "
                                           "\"date\" = ?, notes = ? WHERE id = ") +
                                QString::number(id)
                          : QStringLiteral("UPDATE onotes SET \"desc\" = ?, \"date\" = ?, "
                                           "notes = ? WHERE id = ") +
                                QString::number(id));
    if (clientNote())
        q.bind(clientid);
    q.bind(SqlValue::text(title)).bind(when).bind(SqlValue::text(text)).exec();
    // No row changed means the note was deleted meanwhile; it is written again as a new row and id
    // takes that row's id.
    if (q.numRowsAffected() == 0)
        id = insert(title, text, when);
}

void TNote::Delete(int rowId) {
    // The table follows the object's tableName, so an organiser note is deleted from onotes.
    TQuery::execute(QStringLiteral("DELETE FROM ") + tableName + QStringLiteral(" WHERE id = ") +
                    QString::number(rowId));
}

// The table is picked from the argument, not from the object. With no ORDER BY, the rows come in
// no set order.
QList<TNoteRow> TNote::List(int clientid) {
    const bool client = clientid != 0;
    TQuery q(client ? QStringLiteral("SELECT id, \"desc\", \"date\", notes FROM notes "
                                     "WHERE clientid = ") +
                          QString::number(clientid)
                    : QStringLiteral("SELECT id, \"desc\", \"date\", notes FROM onotes"));
    q.exec();
    QList<TNoteRow> rows;
    while (q.next()) {
        // This select names the date before the notes, unlike Load's, so the column indices differ
        // between the two.
        rows.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toDouble(),
                     q.value(3).toString()});
    }
    return rows;
}
