#pragma once

#include <QDate>
#include <QList>
#include <QString>

class TQuery;

// One invoice line: its description (may hold line breaks) and its price before tax.
struct TInvoiceLineItem {
    QString idesc;
    double ivalue = 0;
};
using TInvoiceLineItems = QList<TInvoiceLineItem>;

// One account transaction of a client (a row of `accounts`) with its invoice lines (rows of
// `invoice_lines`, kept in the order the user arranged them). Created for one operation.
// Sums are exact in cents; the tax rate is the options' PercentTax at the moment of asking.
//
//   TAccount a(clientId);
//   a.ttype = int(TTransactionType::Invoice);
//   a.lines = {{"Consultation", 100.0}, {"Report", 20.0}};
//   a.tvalue = Money::fromCents(a.TotalCents(percent));
//   a.Save();
class TAccount {
public:
    TAccount(); // for loading: client 0
    explicit TAccount(int client_id);

    int id = -1; // -1: not stored yet
    int client_id = 0;
    double tdate = 0; // day serial; only the day has meaning
    QString trans_ref;
    QString tdesc;
    int ttype = 0; // TTransactionType
    double tvalue = 0;
    QString idetails; // company name, "\r", address: taken at every save
    TInvoiceLineItems lines;

    // Fills the object from the row and its lines; id := rowId. No such row: empty and zero
    // fields and no lines.
    void Load(int rowId);
    // Writes the row (a new one when id is not stored) and replaces its lines, all in one
    // SQL transaction: on failure nothing of it is stored. Returns and keeps the id.
    int Save();
    // Removes the row and its lines in one SQL transaction; nothing when the row is gone.
    void Delete();

    // In cents: the sum of the lines; the tax on it at percent, rounded half away from zero
    // once; and their sum.
    qint64 SubTotalCents() const;
    qint64 TaxCents(double percent) const;
    qint64 TotalCents(double percent) const;
    // The same as amounts, at the options' PercentTax.
    double SubTotal() const;
    double Tax() const;
    double Total() const;
};

// Which of a client's transactions a list or statement shows: a range of whole days (both
// included) and one type, each optional.
struct TAccountFilter {
    bool byDate = false;
    QDate from;
    QDate to;
    bool byType = false;
    int type = 0;

    bool isEmpty() const { return !byDate && !byType; }
    // " AND <condition>" with positional parameters, or empty; bind() supplies their values.
    QString sql() const;
    void bind(TQuery& query) const;
};

// A row of a client's account list: the transaction and its amount as credit or debit.
struct TAccountRow {
    int id = 0;
    double tdate = 0;
    int ttype = 0;
    QString trans_ref;
    QString tdesc;
    double tvalue = 0;
    qint64 credit = 0; // cents
    qint64 debit = 0;  // cents
};

struct TAccountTotals {
    qint64 credits = 0;
    qint64 debits = 0;
    qint64 balance() const { return credits - debits; } // negative: the client owes
};

namespace TAccountList {
// How an invoice counts as a debit: the client's account list recomputes it from its lines
// at the tax rate now in force; statements and reports take the amount stored when it was
// saved.
enum class InvoiceAmount { FromLines, Stored };

// A client's transactions by date (then by id), in two queries whatever their number.
QList<TAccountRow> List(int clientId, const TAccountFilter& filter, InvoiceAmount invoices,
                        double percent);
TAccountTotals Totals(const QList<TAccountRow>& rows);
} // namespace TAccountList
