#pragma once

#include "accounts/account.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QPainter;
class TAppSettings;

// What the practice's letterhead adds to an account printout. With the letterhead the logo,
// the header text (or, without a header file, the practice's name) and the footer text are
// drawn on every page; without it they are left off, because the practice prints on its own
// stationery, and the same room is kept free for what is printed on that paper. The invoice
// details (payment terms, bank details) are printed on invoices either way.
struct TLetterhead {
    bool include = false;
    QString logoPath;       // the report logo; a missing or unreadable picture is left out
    QString practiceName;   // shown in the header's place when there is no header text
    QByteArray header;      // RTF, as stored in the header file; empty for none
    QByteArray footer;      // RTF
    QByteArray invoiceInfo; // RTF, the invoice details

    // The letterhead the settings name (the report logo and the three text files). The
    // header, footer and logo are read only when include is true.
    static TLetterhead FromSettings(const TAppSettings& settings, bool include);
    // A text file's bytes; empty when it is missing, unreadable or larger than any
    // letterhead text (MaxFileSize), so such a file prints nothing.
    static QByteArray ReadFile(const QString& path);
    static constexpr qint64 MaxFileSize = 32 * 1024 * 1024;
};

// The accounts settings an account printout is made with.
struct TAccountMoney {
    QString currencySymbol;
    double percentTax = 0;
    QString taxLabel;

    static TAccountMoney FromSettings(const TAppSettings& settings);
    bool hasTax() const { return percentTax > 0; }
    // An amount with the currency symbol and one blank before it: "£ 21.00" ("21.00" when
    // there is no symbol).
    QString format(qint64 cents) const;
    // The tax line's caption: the tax label, " @ ", the rate as a plain number and "%:"
    // ("VAT @ 17.5%:").
    QString taxCaption() const;
};

// A client's statement: the client's transactions (optionally filtered by date and type) in
// date order, each invoice with the amount stored when it was saved, with a running balance.
struct TStatementPrint {
    int clientId = 0;
    QString clientInfo; // the client's company name, "\r", the client's address
    TAccountFilter filter;
    QList<TAccountRow> rows;
    QDate printedOn;
    TAccountMoney money;

    // Reads the client's transactions; throws TDbError when the database fails.
    static TStatementPrint Load(int clientId, const QString& clientInfo,
                                const TAccountFilter& filter, const TAccountMoney& money);
    // The company name from clientInfo.
    QString company() const;
    // A title for the output: "Statement - <company>" ("Statement" without a name).
    QString title() const;
};

// One transaction to print: an invoice with its lines, or a payment, credit or debit on a
// page of its own, with its net amount, tax and total worked out in cents.
struct TTransactionPrint {
    TAccount account;
    QString clientInfo; // the client's company name, "\r", the client's address
    TAccountMoney money;
    qint64 net = 0;
    qint64 tax = 0;
    qint64 total = 0;

    // Loads the transaction and its lines. The client's details are those kept with the
    // transaction when it was saved, or the client's current ones when it kept none.
    // False when no transaction has this id; throws TDbError when the database fails.
    static bool Load(int id, const TAccountMoney& money, TTransactionPrint* out);
    // The sums of a transaction at the money's tax rate: for an invoice the sum of its lines
    // (whatever amount was stored), its tax and their total; for any other transaction its
    // amount as the net, the tax on it and their total. Without a tax rate the tax is 0.
    static TTransactionPrint For(const TAccount& account, const QString& clientInfo,
                                 const TAccountMoney& money);

    bool isInvoice() const;
    // What the page is called: "Invoice", "Receipt", "Credit note", "Debit note".
    QString caption() const;
    // "Invoice 123", "Receipt 124", ...: the output's title.
    QString title() const;
};

// Draws the account printouts on a paged device (a PDF file or a printer), on whatever paper
// it has; the client's address sits where the window of a DL envelope (A4) or a #10 envelope
// (Letter) shows it. Long tables continue on further pages under their column headings, and
// every page is numbered "Page n of m".
// Each returns the number of pages drawn.
namespace TAccountPrint {
int DrawStatement(QPainter& painter, QPagedPaintDevice& device, const TStatementPrint& data,
                  const TLetterhead& letterhead);
// An invoice for an invoice, otherwise the single transaction's page.
int DrawTransaction(QPainter& painter, QPagedPaintDevice& device, const TTransactionPrint& data,
                    const TLetterhead& letterhead);

// The client's name and address lines from details (company name, a carriage return, the
// address with its line breaks); blank lines and surrounding blanks are dropped.
QStringList AddressLines(const QString& details);
} // namespace TAccountPrint
