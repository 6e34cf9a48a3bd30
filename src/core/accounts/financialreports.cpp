/*
 * Builds the three practice-wide reports from the accounts and client tables and lays any of them
 * out as a table for printing or CSV. clientsOwing, monthlySummary and transactions each run one
 * query and return typed rows in cents. table() picks one of them by Report, takes its period from
 * period(), and turns the rows into shown text and a parallel CSV copy with ISO dates. csv() then
 * writes that table row by row through appendCsvRow and escapeCsv, and names() supplies the
 * titles, indexed by the Report value.
 */
#include "accounts/financialreports.h"

#include "accounts/transactiontype.h"
#include "data/dayserial.h"
#include "data/money.h"
#include "data/query.h"
#include "data/sqlfunctions.h"

#include <QCoreApplication>
#include <QLocale>

namespace {
// Translates under the FinancialReports context, the same context that monthName's
// QT_TRANSLATE_NOOP entries are marked with.
QString tr(const char* text) {
    return QCoreApplication::translate("FinancialReports", text);
}

// Credits less debits of one row, in cents, by the one rule of TransactionTypes.
const QString SignedCents = QStringLiteral("CASE WHEN ") +
                            QLatin1String(TransactionTypes::CreditCondition) +
                            QStringLiteral(" THEN cents(tvalue) ELSE -cents(tvalue) END");

QString isoDate(double serial) {
    return DaySerial::toDate(serial).toString(Qt::ISODate);
}

// Only Text fields get the leading quote, so an Amount such as -12.50 stays a number a spreadsheet
// can add. Quoting comes second and doubles any inner quotes: a,"b becomes "a,""b".
QString escapeCsv(QString field, FinancialReports::Table::Kind kind) {
    if (kind == FinancialReports::Table::Text && !field.isEmpty() &&
        QStringLiteral("=+-@\t\r").contains(field.front()))
        field.prepend(u'\'');
    if (field.contains(u',') || field.contains(u'"') || field.contains(u'\n') ||
        field.contains(u'\r')) {
        field.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        field = u'"' + field + u'"';
    }
    return field;
}

void appendCsvRow(QByteArray& out, const QStringList& fields,
                  const QList<FinancialReports::Table::Kind>& kinds) {
    QStringList escaped;
    // A column beyond the end of kinds is treated as Text.
    for (int i = 0; i < fields.size(); ++i)
        escaped << escapeCsv(fields[i], kinds.value(i, FinancialReports::Table::Text));
    out += escaped.join(u',').toUtf8();
    // CRLF ends every row, the last one included.
    out += "\r\n";
}
} // namespace

namespace FinancialReports {

// The order matches the Report values, so names().value(report) gives a report's title.
QStringList names() {
    return {tr("Clients with balance outstanding"), tr("Total received by month"),
            tr("Transactions")};
}

QList<ClientOwingRow> clientsOwing() {
    // Each client's balance in one pass over the transactions, then their names: a join that
    // looks up every client's transactions through the index reads the table in random order
    // and takes two to three times as long on a large file.
    TQuery q(QStringLiteral("SELECT c.id, c.ledtCompanyName, b.due FROM (SELECT client_id, SUM(") +
             SignedCents +
             QStringLiteral(") AS due FROM accounts NOT INDEXED GROUP BY client_id "
                            "HAVING due < 0) b JOIN client c ON c.id = b.client_id "
                            "ORDER BY c.ledtCompanyName COLLATE ") +
             QLatin1String(SqlFunctions::CollationName) + QStringLiteral(", c.id"));
    // Only clients with a row in client appear, because of the join. c.id breaks ties between
    // equal names, so the order is stable.
    q.exec();
    QList<ClientOwingRow> rows;
    while (q.next())
        rows.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toLongLong()});
    return rows;
}

// Example for the monthly summary: a from of 15 Feb 2024 and a to of 10 May 2024 give 1 Feb 2024
// and 31 May 2024.
void period(Report report, const QDate& from, const QDate& to, QDate* first, QDate* last) {
    if (report == MonthlySummary) {
        *first = QDate(from.year(), from.month(), 1);
        *last = QDate(to.year(), to.month(), to.daysInMonth());
    } else {
        *first = from;
        *last = to;
    }
}

QList<MonthRow> monthlySummary(const QDate& from, const QDate& to) {
    QDate first, last;
    period(MonthlySummary, from, to, &first, &last);
    // Summed by day in SQL and the days by month here: working out a year and a month for
    // every transaction costs more than the sums themselves. A day is counted from the first
    // (never negative, so the cast is the floor). The whole last day counts: up to the start
    // of the next, which the index on tdate can serve.
    TQuery q(QStringLiteral("SELECT CAST(tdate - ? AS INTEGER) AS tday, SUM(CASE WHEN ") +
             QLatin1String(TransactionTypes::CreditCondition) +
             QStringLiteral(" THEN cents(tvalue) ELSE 0 END), SUM(CASE WHEN ") +
             QLatin1String(TransactionTypes::CreditCondition) +
             QStringLiteral(" THEN 0 ELSE cents(tvalue) END) FROM accounts "
                            "WHERE tdate >= ? AND tdate < ? GROUP BY tday ORDER BY tday"));
    // start is bound twice: once as the origin of the day offset and once as the lower bound. The
    // upper bound is the start of the day after last.
    const double start = DaySerial::fromDate(first);
    q.bind(start).bind(start).bind(DaySerial::fromDate(last) + 1).exec();
    QList<MonthRow> rows;
    while (q.next()) {
        // Days arrive in ascending order, so a new row starts only when the month changes, and a
        // month with no transactions gets no row. Example: with first on 1 Jan, offset 31 is 1
        // Feb, which opens February's row.
        const QDate day = first.addDays(q.value(0).toLongLong());
        if (rows.isEmpty() || rows.back().tyear != day.year() || rows.back().tmonth != day.month())
            rows.append({day.year(), day.month(), 0, 0});
        rows.back().credits += q.value(1).toLongLong();
        rows.back().debits += q.value(2).toLongLong();
    }
    return rows;
}

QString monthName(int month) {
    static const char* const names[] = {
        QT_TRANSLATE_NOOP("FinancialReports", "Jan"), QT_TRANSLATE_NOOP("FinancialReports", "Feb"),
        QT_TRANSLATE_NOOP("FinancialReports", "Mar"), QT_TRANSLATE_NOOP("FinancialReports", "Apr"),
        QT_TRANSLATE_NOOP("FinancialReports", "May"), QT_TRANSLATE_NOOP("FinancialReports", "Jun"),
        QT_TRANSLATE_NOOP("FinancialReports", "Jul"), QT_TRANSLATE_NOOP("FinancialReports", "Aug"),
        QT_TRANSLATE_NOOP("FinancialReports", "Sep"), QT_TRANSLATE_NOOP("FinancialReports", "Oct"),
        QT_TRANSLATE_NOOP("FinancialReports", "Nov"), QT_TRANSLATE_NOOP("FinancialReports", "Dec")};
    // Any month outside 1 to 12 gives an empty string and never indexes the table.
    return month >= 1 && month <= 12 ? tr(names[month - 1]) : QString();
}

QList<TransactionRow> transactions(const QDate& from, const QDate& to) {
    // The inner join leaves out transactions whose client row is missing, and cents() hands back
    // each amount already in whole cents.
    TQuery q(QStringLiteral("SELECT a.id, a.client_id, c.ledtCompanyName, a.ttype, a.tdate, "
                            "cents(a.tvalue) FROM client c JOIN accounts a ON c.id = a.client_id "
                            "WHERE a.tdate >= ? AND a.tdate < ? ORDER BY a.tdate, a.id"));
    q.bind(DaySerial::fromDate(from)).bind(DaySerial::fromDate(to) + 1).exec();
    QList<TransactionRow> rows;
    while (q.next()) {
        TransactionRow r;
        r.id = q.value(0).toInt();
        r.client_id = q.value(1).toInt();
        r.ledtCompanyName = q.value(2).toString();
        r.ttype = q.value(3).toInt();
        r.tdate = q.value(4).toDouble();
        r.tvalue = q.value(5).toLongLong();
        r.tamount = TransactionTypes::reportAmount(r.ttype, r.tvalue);
        rows.append(std::move(r));
    }
    return rows;
}

Table table(Report report, const QDate& from, const QDate& to, double percent,
            const QString& taxLabel) {
    Table t;
    // A Report outside the enum gets an empty title.
    t.title = names().value(report);
    QDate first, last;
    period(report, from, to, &first, &last);
    // Clients owing is not limited by date, so it shows no period.
    if (report != ClientsOwing)
        t.period = DaySerial::formatDate(DaySerial::fromDate(first)) + QStringLiteral(" – ") +
                   DaySerial::formatDate(DaySerial::fromDate(last));
    // Each row is added to both lists together, so rows[i] and csvRows[i] describe the same line.
    const auto add = [&t](const QStringList& shown, const QStringList& csv) {
        t.rows.append(shown);
        t.csvRows.append(csv);
    };
    switch (report) {
    case ClientsOwing: {
        t.headers = {tr("Client ID"), tr("Company name"), tr("Due")};
        t.kinds = {Table::Number, Table::Text, Table::Amount};
        qint64 total = 0;
        for (const ClientOwingRow& r : clientsOwing()) {
            const QStringList cells{QString::number(r.client_id), r.ledtCompanyName,
                                    Money::format(r.due)};
            add(cells, cells);
            total += r.due;
        }
        t.totals = {QString(), tr("Total"), Money::format(total)};
        break;
    }
    case MonthlySummary: {
        // A zero or negative rate leaves out the tax column in the headers, in every row and in
        // the totals alike, so all rows keep the same width.
        const bool taxed = percent > 0;
        t.headers = {tr("Year"), tr("Month"), tr("Credits"), tr("Debits"), tr("Turnover")};
        t.kinds = {Table::Number, Table::Text, Table::Amount, Table::Amount, Table::Amount};
        if (taxed) {
            t.headers << (taxLabel.trimmed().isEmpty() ? tr("Tax") : taxLabel.trimmed());
            t.kinds << Table::Amount;
        }
        qint64 credits = 0, debits = 0, tax = 0;
        for (const MonthRow& r : monthlySummary(from, to)) {
            QStringList cells{QString::number(r.tyear), monthName(r.tmonth),
                              Money::format(r.credits), Money::format(r.debits),
                              Money::format(r.turnover())};
            if (taxed) {
                // Tax is rounded per month and the total is the sum of those roundings, so it can
                // differ by a cent from the tax on the total turnover. Example at 20%: a turnover
                // of 1001 cents gives 200.
                const qint64 vat = Money::percentOf(r.turnover(), percent);
                cells << Money::format(vat);
                tax += vat;
            }
            add(cells, cells);
            credits += r.credits;
            debits += r.debits;
        }
        // The totals row has one entry per column, with the label in the Year column.
        t.totals = {tr("Total"), QString(), Money::format(credits), Money::format(debits),
                    Money::format(credits - debits)};
        if (taxed)
            t.totals << Money::format(tax);
        break;
    }
    case Transactions: {
        t.headers = {tr("ID"),   tr("Client ID"), tr("Company name"), tr("Type"),
                     tr("Date"), tr("Value"),     tr("Amount")};
        t.kinds = {Table::Number, Table::Number, Table::Text,  Table::Text,
                   Table::Date,   Table::Amount, Table::Amount};
        qint64 total = 0;
        // The rows come by date: each day is written out once for all its transactions.
        QDate day;
        QString shownDate, csvDate;
        for (const TransactionRow& r : transactions(from, to)) {
            const QDate date = DaySerial::toDate(r.tdate);
            // day starts invalid, so the first row always formats its date. Later rows reuse the
            // text while the day stays the same.
            if (date != day || !day.isValid()) {
                day = date;
                shownDate = DaySerial::formatDate(r.tdate);
                csvDate = isoDate(r.tdate);
            }
            QStringList cells{QString::number(r.id),
                              QString::number(r.client_id),
                              r.ledtCompanyName,
                              TransactionTypes::name(r.ttype),
                              shownDate,
                              Money::format(r.tvalue),
                              Money::format(r.tamount)};
            QStringList csv = cells;
            // Column 4 is the Date column: the CSV copy swaps the user's short format for
            // yyyy-MM-dd.
            csv[4] = csvDate;
            add(cells, csv);
            total += r.tamount;
        }
        // There are seven entries, one per header, with the label under Company name and the sum
        // under Amount.
        t.totals = {QString(), QString(), tr("Total"),         QString(),
                    QString(), QString(), Money::format(total)};
        break;
    }
    }
    return t;
}

QByteArray csv(const Table& table) {
    QByteArray out;
    // Headers are escaped as Text, whatever the kind of their column.
    QList<Table::Kind> headerKinds(table.headers.size(), Table::Text);
    appendCsvRow(out, table.headers, headerKinds);
    for (const QStringList& row : table.csvRows)
        appendCsvRow(out, row, table.kinds);
    // An empty totals list writes no row at all.
    if (!table.totals.isEmpty())
        appendCsvRow(out, table.totals, table.kinds);
    return out;
}

} // namespace FinancialReports
