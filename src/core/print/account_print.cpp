/*
 * Builds the data the account printouts are drawn from: the letterhead files and money settings
 * come from the application settings, and a client's statement rows or a single transaction come
 * from the database. A statement keeps the filtered rows with each invoice at its stored amount. A
 * single transaction gets its net, tax and total in cents from For, which Load calls after
 * checking that the id exists. Client details hold a company name and an address separated by line
 * breaks, and AddressLines splits them for titles and the address block.
 */
#include "print/account_print.h"

#include "accounts/transactiontype.h"
#include "data/client.h"
#include "data/money.h"
#include "data/query.h"
#include "shell/settings.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

// ---- Letterhead and settings -------------------------------------------------------------

QByteArray TLetterhead::ReadFile(const QString& path) {
    if (path.isEmpty())
        return {};
    QFile file(path);
    // The size is checked before the file is opened, so an oversized file is never read. The read
    // is still capped at MaxFileSize in case the file grows after the check.
    if (!QFileInfo(path).isFile() || file.size() > MaxFileSize || !file.open(QIODevice::ReadOnly))
        return {};
    return file.read(MaxFileSize);
}

TLetterhead TLetterhead::FromSettings(const TAppSettings& settings, bool include) {
    TLetterhead l;
    l.include = include;
    if (include) {
        l.logoPath = settings.ReportLogoPath();
        l.practiceName = settings.CompanyName.simplified();
        l.header = ReadFile(settings.PrintHeaderFile);
        l.footer = ReadFile(settings.PrintFooterFile);
    }
    // Read whether or not the letterhead is included, because invoices print these details either
    // way.
    l.invoiceInfo = ReadFile(settings.PrintInvoiceInfoFile);
    return l;
}

TAccountMoney TAccountMoney::FromSettings(const TAppSettings& settings) {
    TAccountMoney m;
    m.currencySymbol = settings.CurrencySymbol.trimmed();
    m.percentTax = settings.PercentTax;
    m.taxLabel = settings.TaxLabel.trimmed();
    return m;
}

QString TAccountMoney::format(qint64 cents) const {
    const QString amount = Money::format(cents);
    // The symbol was trimmed in FromSettings, so a blank-only symbol leaves the amount without a
    // leading space.
    return currencySymbol.isEmpty() ? amount : currencySymbol + u' ' + amount;
}

QString TAccountMoney::taxCaption() const {
    return taxLabel + QStringLiteral(" @ ") + Money::formatPercent(percentTax) +
           QStringLiteral("%:");
}

// ---- Statement ---------------------------------------------------------------------------

TStatementPrint TStatementPrint::Load(int clientId, const QString& clientInfo,
                                      const TAccountFilter& filter, const TAccountMoney& money) {
    TStatementPrint s;
    s.clientId = clientId;
    s.clientInfo = clientInfo;
    s.filter = filter;
    s.money = money;
    s.printedOn = QDate::currentDate();
    // Invoices take the amount stored when they were saved, so the statement shows what was
    // recorded rather than re-summing their lines.
    s.rows =
        TAccountList::List(clientId, filter, TAccountList::InvoiceAmount::Stored, money.percentTax);
    return s;
}

QString TStatementPrint::company() const {
    const QStringList lines = TAccountPrint::AddressLines(clientInfo);
    return lines.isEmpty() ? QString() : lines.first();
}

QString TStatementPrint::title() const {
    const QString name = company();
    return name.isEmpty() ? QStringLiteral("Statement") : QStringLiteral("Statement - ") + name;
}

// ---- Single transaction ------------------------------------------------------------------

bool TTransactionPrint::Load(int id, const TAccountMoney& money, TTransactionPrint* out) {
    if (id <= 0)
        return false;
    {
        // An unknown id returns false here instead of going on to load an empty account.
        TQuery exists(QStringLiteral("SELECT 1 FROM accounts WHERE id = ?"));
        exists.bind(id).exec();
        if (!exists.next())
            return false;
    }
    TAccount account;
    account.Load(id);
    QString details = account.idetails;
    // Details made up only of blank lines count as none.
    if (TAccountPrint::AddressLines(details).isEmpty()) {
        // Kept no details (stored by an older version, or never saved through the editor):
        // the client as it is now.
        QHash<QString, QString> values;
        const QString name = QStringLiteral("ledtCompanyName");
        const QString address = QStringLiteral("memAddress");
        // If the client's values cannot be loaded, the details stay as kept (blank), and the
        // printout shows no address.
        if (TClient::LoadValues(account.client_id, {name, address}, values))
            details = values.value(name) + u'\r' + values.value(address);
    }
    *out = For(account, details, money);
    return true;
}

TTransactionPrint TTransactionPrint::For(const TAccount& account, const QString& clientInfo,
                                         const TAccountMoney& money) {
    TTransactionPrint t;
    t.account = account;
    t.clientInfo = clientInfo;
    t.money = money;
    // A zero or negative rate counts as no tax, so tax is 0 for invoices and other transactions
    // alike.
    const double percent = money.hasTax() ? money.percentTax : 0;
    if (t.isInvoice()) {
        t.net = account.SubTotalCents();
        t.tax = account.TaxCents(percent);
    } else {
        // For anything but an invoice, the stored amount is the net, and tax is added on top of it
        // to make the total.
        t.net = Money::toCents(account.tvalue);
        t.tax = Money::percentOf(t.net, percent);
    }
    t.total = t.net + t.tax;
    return t;
}

bool TTransactionPrint::isInvoice() const {
    return account.ttype == int(TTransactionType::Invoice);
}

QString TTransactionPrint::caption() const {
    switch (TTransactionType(account.ttype)) {
    case TTransactionType::Invoice:
        return QStringLiteral("Invoice");
    case TTransactionType::Payment:
        return QStringLiteral("Receipt");
    case TTransactionType::Credit:
        return QStringLiteral("Credit note");
    case TTransactionType::Debit:
        return QStringLiteral("Debit note");
    }
    // Reached only when ttype matches none of the four types handled above.
    return QStringLiteral("Transaction");
}

QString TTransactionPrint::title() const {
    return caption() + u' ' + QString::number(account.id);
}

// ---- Shared ------------------------------------------------------------------------------

QStringList TAccountPrint::AddressLines(const QString& details) {
    QStringList lines;
    // CRLF is tried before the single characters, so "Acme\r\nHigh St" gives two lines rather than
    // an extra empty one between them.
    static const QRegularExpression breaks(QStringLiteral("\r\n|[\r\n\u2028\u2029]"));
    for (const QString& line : details.split(breaks)) {
        // simplified() trims the ends and collapses inner runs of whitespace, so lines holding
        // only whitespace are dropped.
        const QString clean = line.simplified();
        if (!clean.isEmpty())
            lines.append(clean);
    }
    return lines;
}
