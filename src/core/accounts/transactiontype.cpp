/*
 * Names the transaction types and decides which of them count as credits, from one table indexed
 * by the TTransactionType value. Each lookup checks the value against the table's bounds first, so
 * a stored type outside it still gets a name and is treated as a debit.
 */
#include "accounts/transactiontype.h"

#include <QCoreApplication>

namespace {
struct TypeInfo {
    const char* name;
    const char* plural;
    bool credit;
};

// In the order of TTransactionType.
constexpr TypeInfo Types[TransactionTypes::Count] = {
    {QT_TRANSLATE_NOOP("TransactionTypes", "Invoice"),
     QT_TRANSLATE_NOOP("TransactionTypes", "Invoices"), false},
    {QT_TRANSLATE_NOOP("TransactionTypes", "Payment"),
     QT_TRANSLATE_NOOP("TransactionTypes", "Payments"), true},
    {QT_TRANSLATE_NOOP("TransactionTypes", "Credit"),
     QT_TRANSLATE_NOOP("TransactionTypes", "Credits"), true},
    {QT_TRANSLATE_NOOP("TransactionTypes", "Debit"),
     QT_TRANSLATE_NOOP("TransactionTypes", "Debits"), false},
};

bool known(int ttype) {
    return ttype >= 0 && ttype < TransactionTypes::Count;
}
} // namespace

namespace TransactionTypes {

QString name(int ttype) {
    // An unknown type shows as its number: 7 gives "7".
    if (!known(ttype))
        return QString::number(ttype);
    return QCoreApplication::translate("TransactionTypes", Types[ttype].name);
}

QStringList names() {
    QStringList out;
    for (int t = 0; t < Count; ++t)
        out << name(t);
    return out;
}

QStringList pluralNames() {
    QStringList out;
    for (const TypeInfo& t : Types)
        out << QCoreApplication::translate("TransactionTypes", t.plural);
    return out;
}

bool isCredit(int ttype) {
    return known(ttype) && Types[ttype].credit;
}

// Only payments and debits keep their sign. Invoices, credits and unknown types are negated, so an
// invoice of 5000 cents reports -5000.
qint64 reportAmount(int ttype, qint64 cents) {
    const bool positive =
        ttype == int(TTransactionType::Payment) || ttype == int(TTransactionType::Debit);
    return positive ? cents : -cents;
}

} // namespace TransactionTypes
