/*
 * Reads and writes rows of the contacts table through TQuery. Add and Update bind the same eleven
 * columns through bindColumns, while Load and List read them through readRow from the
 * ContactColumns select, so the column order in those places must stay in step. List filters in
 * SQL, then re-sorts the rows in the user's language.
 */
#include "records/contact.h"

#include "data/query.h"
#include "data/sqlfunctions.h"
#include "data/textorder.h"
#include "data/sqlvalue.h"
#include "records/clientlist.h"

#include <algorithm>
#include <cmath>

namespace {
// A date of birth keeps its day, never a time of day.
double wholeDays(double serial) {
    // The fraction is dropped, 45000.75 is stored as 45000; a NaN or infinite serial is stored as
    // 0.
    return std::isfinite(serial) ? std::floor(serial) : 0.0;
}

// The columns in the order both statements name them.
void bindColumns(TQuery& q, const TContact& c) {
    // Binds in placeholder order and runs the statement; Update puts its id in the SQL text, so
    // both statements have exactly these eleven placeholders.
    q.bind(c.client_id)
        .bind(SqlValue::text(c.Firstname))
        .bind(SqlValue::text(c.Lastname))
        .bind(SqlValue::text(c.Address))
        .bind(wholeDays(c.DOB))
        .bind(SqlValue::text(c.Work))
        .bind(SqlValue::text(c.Home))
        .bind(SqlValue::text(c.Mobile))
        .bind(SqlValue::text(c.Fax))
        .bind(SqlValue::text(c.Email))
        .bind(SqlValue::text(c.Notes))
        .exec();
}
} // namespace

int TContact::Add() {
    TQuery q(QStringLiteral("INSERT INTO contacts (client_id, Firstname, Lastname, Address, DOB, "
                            "Work, Home, Mobile, Fax, Email, Notes) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    bindColumns(q, *this);
    return q.lastInsertId().toInt();
}

namespace {
const QLatin1String ContactColumns("SELECT id, client_id, Firstname, Lastname, Address, DOB, "
                                   "Work, Home, Mobile, Fax, Email, Notes FROM contacts");

// Fills every field but id from a row of ContactColumns.
void readRow(TQuery& q, TContact& c) {
    // Column 0, the id, is left to the caller: Load sets it from rowId, List from the row.
    const auto text = [&](int column) { return q.value(column).toString(); };
    c.client_id = q.value(1).toInt();
    c.Firstname = text(2);
    c.Lastname = text(3);
    c.Address = text(4);
    // Read as a whole number, matching the whole days bindColumns writes.
    c.DOB = double(q.value(5).toLongLong());
    c.Work = text(6);
    c.Home = text(7);
    c.Mobile = text(8);
    c.Fax = text(9);
    c.Email = text(10);
    c.Notes = text(11);
}
} // namespace

void TContact::Load(int rowId) {
    TQuery q(ContactColumns + QStringLiteral(" WHERE id = ") + QString::number(rowId));
    q.exec();
    const bool found = q.next();
    if (found) {
        readRow(q, *this);
    } else {
        *this = TContact();
    }
    // Set after the reset, so after a miss the object holds rowId with empty fields.
    id = rowId;
}

QList<TContact> TContact::List(int clientId) {
    return List(clientId, QString());
}

QList<TContact> TContact::List(int clientId, const QString& find) {
    QString condition;
    if (!find.isEmpty()) {
        const QLatin1String like = TClientList::NeedsEscape(find)
                                       ? QLatin1String(" LIKE ? ESCAPE '\\'")
                                       : QLatin1String(" LIKE ?");
        // The parentheses keep the three ORs inside the client_id condition; without them a name
        // match would pass rows of any client. The same escaped pattern is then bound three times,
        // once per column.
        condition = QStringLiteral(" AND (Firstname") + like + QStringLiteral(" OR Lastname") +
                    like + QStringLiteral(" OR Address") + like + u')';
    }
    TQuery q(ContactColumns + QStringLiteral(" WHERE client_id = ") + QString::number(clientId) +
             condition + QStringLiteral(" ORDER BY Lastname COLLATE ") +
             QLatin1String(SqlFunctions::CollationName) +
             QStringLiteral(" ASC, Firstname COLLATE ") +
             QLatin1String(SqlFunctions::CollationName) + QStringLiteral(", id"));
    if (!find.isEmpty()) {
        const QString pattern = u'%' + TClientList::LikeLiteral(find) + u'%';
        q.bind(pattern).bind(pattern).bind(pattern);
    }
    q.exec();
    QList<TContact> rows;
    while (q.next()) {
        TContact c;
        c.id = q.value(0).toInt();
        readRow(q, c);
        rows.append(std::move(c));
    }
    // SQL orders by code point, which puts "Émile" after "Zimmer"; people expect the order of
    // their language. The collation's order stays the tie-break, so equal names keep it.
    const QCollator collator = TextOrder::collator();
    // Equal last names fall to first names; the stable sort keeps SQL's order, ending in id, for
    // names the collator calls equal.
    std::stable_sort(rows.begin(), rows.end(), [&](const TContact& a, const TContact& b) {
        if (const int c = collator.compare(a.Lastname, b.Lastname); c != 0)
            return c < 0;
        return collator.compare(a.Firstname, b.Firstname) < 0;
    });
    return rows;
}

void TContact::Update() {
    TQuery q(QStringLiteral("UPDATE contacts SET client_id = ?, Firstname = ?, Lastname = ?, "
                            "Address = ?, DOB = ?, Work = ?, Home = ?, Mobile = ?, Fax = ?, "
                            "Email = ?, Notes = ? WHERE id = ") +
             QString::number(id));
    bindColumns(q, *this);
    // No row changed means the row was deleted meanwhile; it is appended again and id takes the
    // new row's id.
    if (q.numRowsAffected() == 0)
        id = Add();
}

void TContact::Delete(int rowId) {
    TQuery::execute(QStringLiteral("DELETE FROM contacts WHERE id = ") + QString::number(rowId));
}
