#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The practice-wide financial reports over every client's transactions, with the credit and
// debit rule of TransactionTypes and exact sums in cents.
namespace FinancialReports {

enum Report { ClientsOwing = 0, MonthlySummary = 1, Transactions = 2 };
// "Clients with balance outstanding", "Total received by month", "Transactions".
QStringList names();

struct ClientOwingRow {
    int client_id = 0;
    QString ledtCompanyName;
    qint64 due = 0; // cents, below zero
};
// Every stored client whose balance (credits - debits, invoices at their stored amount) is
// below zero, by company name.
QList<ClientOwingRow> clientsOwing();

struct MonthRow {
    int tyear = 0;
    int tmonth = 0;
    qint64 credits = 0;
    qint64 debits = 0;
    qint64 turnover() const { return credits - debits; }
};
// One row per calendar month with transactions, from the first day of from's month to the
// whole last day of to's month, of all transactions (a client's row need not be there).
QList<MonthRow> monthlySummary(const QDate& from, const QDate& to);
// "Jan" ... "Dec".
QString monthName(int month);

struct TransactionRow {
    int id = 0;
    int client_id = 0;
    QString ledtCompanyName;
    int ttype = 0;
    double tdate = 0;
    qint64 tvalue = 0;  // cents
    qint64 tamount = 0; // signed, TransactionTypes::reportAmount
};
// Transactions of stored clients dated from the day from to the whole day to, by date.
QList<TransactionRow> transactions(const QDate& from, const QDate& to);

// A report laid out as a table, for printing and for CSV. Amounts are "0.00" text.
struct Table {
    // Numbers, dates and amounts are right-aligned; an amount column is money, which a
    // printout heads with the currency.
    enum Kind { Text, Number, Date, Amount };
    QString title;
    QString period; // "1 Mar 2024 – 31 May 2024" in the user's format; empty when none
    QStringList headers;
    QList<Kind> kinds;          // per column
    QList<QStringList> rows;    // as shown: dates in the user's short format
    QList<QStringList> csvRows; // the same with dates as yyyy-MM-dd
    QStringList totals;         // empty, or one text per column
};
// percent and taxLabel: the options' PercentTax and TaxLabel (the monthly summary's tax
// column appears only when percent > 0, headed "Tax" when the label is blank).
Table table(Report report, const QDate& from, const QDate& to, double percent,
            const QString& taxLabel);
// RFC 4180: UTF-8, CRLF line ends, a field quoted when it holds a comma, quote or line break;
// the header row first, then the rows and totals. Dates are written as yyyy-MM-dd and amounts
// without currency symbol, so a spreadsheet reads them as dates and numbers; a text field
// starting with = + - @ gets a leading ' so that a spreadsheet does not run it as a formula.
QByteArray csv(const Table& table);

// The period a report covers: the monthly summary runs from the first of from's month to the
// last of to's month; the transactions report from from to to; clients owing has none.
void period(Report report, const QDate& from, const QDate& to, QDate* first, QDate* last);

} // namespace FinancialReports
