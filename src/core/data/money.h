#pragma once

#include <QString>
#include <QtGlobal>

// Amounts of money as whole cents. The database keeps amounts as doubles; every sum, tax and
// total is worked out in cents, so a thousand lines of 0.10 make exactly 100.00, and rounded
// half away from zero once, where a value is taxed.
namespace Money {
// The cents of an amount as it was typed: 2.675 is 268 cents, though the double nearest
// 2.675 lies just below it. Not-a-number and infinities give 0.
qint64 toCents(double amount);
double fromCents(qint64 cents);

// "0.00": at least one digit before the point, exactly two after, no thousands separator, a
// leading minus for a negative amount; "0.00" for zero, never "-0.00".
QString format(qint64 cents);
QString formatAmount(double amount); // format(toCents(amount))

// Reads what a user typed in an amount field: an optional sign, digits, at most one '.', at
// least one digit ("12", "12.5", "-.5", " 3 "), rounded half away from zero to cents.
// False for anything else, an empty text included.
bool parse(const QString& text, qint64* cents);

// percent % of an amount, rounded half away from zero to the cent: 17.5 % of 120.00 is 21.00.
// The percentage is taken to six decimals, as the options dialog stores it.
qint64 percentOf(qint64 cents, double percent);

// A percentage as a plain number, without trailing zeros: 17.5 gives "17.5", 20 gives "20".
QString formatPercent(double percent);
} // namespace Money
