/*
 * Loads, stores and deletes one client transaction with its invoice lines, and lists a client's
 * transactions with each amount as a credit or a debit. TAccount works on one row: Load reads the
 * row and its lines, Save writes both in one SQL transaction, Delete removes both, and the cent
 * sums turn the lines into an invoice total. TAccountFilter writes its optional conditions as SQL
 * text and binds their values in the same order, and List uses it in both of its queries.
 */
#include "accounts/account.h"

#include "accounts/transactiontype.h"
#include "data/dayserial.h"
#include "data/money.h"
#include "data/query.h"
#include "data/sqlvalue.h"
#include "shell/settings.h"

#include <QDateTime>
#include <QHash>

TAccount::TAccount() : TAccount(0) {}

TAccount::TAccount(int client_id)
    : client_id(client_id), tdate(DaySerial::fromDateTime(QDateTime::currentDateTime())) {}

void TAccount::Load(int rowId) {
    TQuery q(QStringLiteral("SELECT client_id, tdate, trans_ref, tdesc, ttype, tvalue, idetails "
                            "FROM accounts WHERE id = ?"));
    q.bind(rowId).exec();
    const bool found = q.next();
    // Every field is set whether or not the row was found, so an object loaded twice keeps nothing
    // from the earlier row. id takes rowId even when no row matched.
    id = rowId;
    client_id = found ? q.value(0).toInt() : 0;
    tdate = found ? q.value(1).toDouble() : 0;
    trans_ref = found ? q.value(2).toString() : QString();
    tdesc = found ? q.value(3).toString() : QString();
    ttype = found ? q.value(4).toInt() : 0;
    tvalue = found ? q.value(5).toDouble() : 0;
    idetails = found ? q.value(6).toString() : QString();
    // The lines are cleared before the early return, so a missing row also leaves no lines.
    lines.clear();
    if (!found)
        return;
    TQuery l(QStringLiteral("SELECT idesc, ivalue FROM invoice_lines WHERE account_id = ? "
                            "ORDER BY id"));
    l.bind(rowId).exec();
    while (l.next())
        lines.append({l.value(0).toString(), l.value(1).toDouble()});
}

int TAccount::Save() {
    // Every statement up to commit() runs inside t, which is what lets a failure part-way store
    // nothing of the row or its lines.
    TTransaction t;
    bool stored = false;
    if (id > 0) {
        TQuery update(QStringLiteral("UPDATE accounts SET client_id = ?, tdate = ?, trans_ref = ?, "
                                     "tdesc = ?, ttype = ?, tvalue = ?, idetails = ? WHERE id = ?"));
        update.bind(client_id)
            .bind(tdate)
            .bind(SqlValue::text(trans_ref))
            .bind(SqlValue::text(tdesc))
            .bind(ttype)
            .bind(tvalue)
            .bind(SqlValue::text(idetails))
            .bind(id)
            .exec();
        // Zero rows affected means the row with this id is gone, which sends the save into the
        // insert branch below.
        stored = update.numRowsAffected() > 0;
    }
    if (!stored) {
        // New, or deleted meanwhile: what the user entered is stored as a new row.
        TQuery insert(QStringLiteral("INSERT INTO accounts (client_id, tdate, trans_ref, tdesc, "
                                     "ttype, tvalue, idetails) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        insert.bind(client_id)
            .bind(tdate)
            .bind(SqlValue::text(trans_ref))
            .bind(SqlValue::text(tdesc))
            .bind(ttype)
            .bind(tvalue)
            .bind(SqlValue::text(idetails))
            .exec();
        // The object takes the new id, so the lines below and any later Save use it.
        id = insert.lastInsertId().toInt();
    }
    // The lines are replaced wholesale rather than matched: all old lines go, then each current
    // line is inserted in list order, which keeps the order the user arranged.
    TQuery clear(QStringLiteral("DELETE FROM invoice_lines WHERE account_id = ?"));
    clear.bind(id).exec();
    TQuery line(
        QStringLiteral("INSERT INTO invoice_lines (account_id, idesc, ivalue) VALUES (?, ?, ?)"));
    for (const TInvoiceLineItem& item : lines)
        line.bind(id).bind(SqlValue::text(item.idesc)).bind(item.ivalue).exec();
    t.commit();
    return id;
}

void TAccount::Delete() {
    TTransaction t;
    TQuery lines(QStringLiteral("DELETE FROM invoice_lines WHERE account_id = ?"));
    lines.bind(id).exec();
    TQuery row(QStringLiteral("DELETE FROM accounts WHERE id = ?"));
    row.bind(id).exec();
    t.commit();
}

qint64 TAccount::SubTotalCents() const {
    qint64 sum = 0;
    // Each line becomes whole cents before it is added, so the sum gathers no floating-point
    // error: lines of 0.10 and 0.20 give 10 + 20 = 30.
    for (const TInvoiceLineItem& item : lines)
        sum += Money::toCents(item.ivalue);
    return sum;
}

qint64 TAccount::TaxCents(double percent) const {
    return Money::percentOf(SubTotalCents(), percent);
}

qint64 TAccount::TotalCents(double percent) const {
    return SubTotalCents() + TaxCents(percent);
}

double TAccount::SubTotal() const {
    return Money::fromCents(SubTotalCents());
}

// PercentTax is read at each call, so a changed option shows at the next call.
double TAccount::Tax() const {
    return Money::fromCents(TaxCents(TAppSettings::instance().PercentTax));
}

double TAccount::Total() const {
    return Money::fromCents(TotalCents(TAppSettings::instance().PercentTax));
}

QString TAccountFilter::sql() const {
    QString out;
    // The days run from the start of the first to the start of the day after the last, which
    // is itself left out: a transaction of 1 April is not March's.
    if (byDate)
        out += QStringLiteral(" AND tdate >= ? AND tdate < ?");
    if (byType)
        out += QStringLiteral(" AND ttype = ?");
    return out;
}

// Values are bound in the order sql() writes its conditions, dates before type. The end is the day
// after to, so 1 March to 31 March binds the serials of 1 March and 1 April.
void TAccountFilter::bind(TQuery& query) const {
    if (byDate)
        query.bind(DaySerial::fromDate(from)).bind(DaySerial::fromDate(to) + 1);
    if (byType)
        query.bind(type);
}

namespace TAccountList {

QList<TAccountRow> List(int clientId, const TAccountFilter& filter, InvoiceAmount invoices,
                        double percent) {
    // Invoice subtotals from their lines, summed here in cents: one query for all of them.
    QHash<int, qint64> subtotals;
    // Only the lines of this client's invoices that pass the filter are read. The parameters go
    // client, type, then the filter's, which matches the order of the text.
    if (invoices == InvoiceAmount::FromLines) {
        TQuery l(QStringLiteral("SELECT l.account_id, l.ivalue FROM invoice_lines l "
                                "JOIN accounts a ON a.id = l.account_id "
                                "WHERE a.client_id = ? AND a.ttype = ?") +
                 filter.sql());
        l.bind(clientId).bind(int(TTransactionType::Invoice));
        filter.bind(l);
        l.exec();
        while (l.next())
            subtotals[l.value(0).toInt()] += Money::toCents(l.value(1).toDouble());
    }
    TQuery q(QStringLiteral("SELECT id, tdate, ttype, trans_ref, tdesc, tvalue FROM accounts "
                            "WHERE client_id = ?") +
             filter.sql() + QStringLiteral(" ORDER BY tdate, id"));
    q.bind(clientId);
    filter.bind(q);
    q.exec();
    QList<TAccountRow> rows;
    while (q.next()) {
        TAccountRow r;
        r.id = q.value(0).toInt();
        r.tdate = q.value(1).toDouble();
        r.ttype = q.value(2).toInt();
        r.trans_ref = q.value(3).toString();
        r.tdesc = q.value(4).toString();
        r.tvalue = q.value(5).toDouble();
        qint64 amount = Money::toCents(r.tvalue);
        // An invoice with no lines finds no entry and counts as 0. Example at 10%: lines of 100.00
        // and 20.00 give 12000 cents, plus 1200 tax, a debit of 13200.
        if (r.ttype == int(TTransactionType::Invoice) && invoices == InvoiceAmount::FromLines) {
            const qint64 sub = subtotals.value(r.id);
            amount = sub + Money::percentOf(sub, percent);
        }
        (TransactionTypes::isCredit(r.ttype) ? r.credit : r.debit) = amount;
        rows.append(std::move(r));
    }
    return rows;
}

TAccountTotals Totals(const QList<TAccountRow>& rows) {
    TAccountTotals t;
    for (const TAccountRow& r : rows) {
        t.credits += r.credit;
        t.debits += r.debit;
    }
    return t;
}

} // namespace TAccountList
