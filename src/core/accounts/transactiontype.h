#pragma once

#include <QString>
#include <QStringList>

// The four kinds of account transaction, stored in accounts.ttype. Their order is the order
// of every type choice (the editor's, the account filter's), so a choice's position is the
// stored value.
enum class TTransactionType { Invoice = 0, Payment = 1, Credit = 2, Debit = 3 };

// The one place that says what each type is called and whether it counts as a credit (money
// received from or credited to the client) or a debit (money the client is charged). Every
// list, total, statement and report asks here.
namespace TransactionTypes {
constexpr int Count = 4;

// "Invoice", "Payment", "Credit", "Debit"; a value outside the four gives its number.
QString name(int ttype);
QStringList names();
// "Invoices", "Payments", "Credits", "Debits": the account filter's choices.
QStringList pluralNames();

// Payments and credits are credits; invoices, debits and any unknown value are debits.
bool isCredit(int ttype);
// The SQL condition, on a column holding ttype, that is true for a credit.
inline constexpr const char* CreditCondition = "ttype IN (1, 2)";

// The transactions report's signed amount: positive for payments and debits, negative for
// invoices and credits.
qint64 reportAmount(int ttype, qint64 cents);
} // namespace TransactionTypes
