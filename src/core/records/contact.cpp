#include "records/contact.h"

#include "data/query.h"
#include "data/sqlvalue.h"

#include <cmath>

namespace {
// A date of birth keeps its day, never a time of day.
double wholeDays(double serial) {
    return std::isfinite(serial) ? std::floor(serial) : 0.0;
}

// The columns in the order both statements name them.
void bindColumns(TQuery& q, const TContact& c) {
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

void TContact::Load(int rowId) {
    TQuery q(QStringLiteral("SELECT client_id, Firstname, Lastname, Address, DOB, Work, Home, "
                            "Mobile, Fax, Email, Notes FROM contacts WHERE id = ") +
             QString::number(rowId));
    q.exec();
    id = rowId;
    const bool found = q.next();
    const auto text = [&](int column) { return found ? q.value(column).toString() : QString(); };
    client_id = found ? q.value(0).toInt() : 0;
    Firstname = text(1);
    Lastname = text(2);
    Address = text(3);
    DOB = found ? double(q.value(4).toLongLong()) : 0;
    Work = text(5);
    Home = text(6);
    Mobile = text(7);
    Fax = text(8);
    Email = text(9);
    Notes = text(10);
}

void TContact::Update() {
    TQuery q(QStringLiteral("UPDATE contacts SET client_id = ?, Firstname = ?, Lastname = ?, "
                            "Address = ?, DOB = ?, Work = ?, Home = ?, Mobile = ?, Fax = ?, "
                            "Email = ?, Notes = ? WHERE id = ") +
             QString::number(id));
    bindColumns(q, *this);
    if (q.numRowsAffected() == 0)
        id = Add();
}

void TContact::Delete(int rowId) {
    TQuery::execute(QStringLiteral("DELETE FROM contacts WHERE id = ") + QString::number(rowId));
}
