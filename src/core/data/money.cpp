/*
 * Converts, formats, parses and takes percentages of money kept as whole cents in qint64. Doubles
 * enter only through toCents and leave through fromCents, while format, parse and percentOf work
 * on cents alone. The rounding is half away from zero, done in integers so the result does not
 * depend on binary fractions.
 */
#include "data/money.h"

#include <QLocale>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Money {

qint64 toCents(double amount) {
    if (!std::isfinite(amount))
        return 0;
    // Example: 12.34 * 100 is about 1233.9999999999998; its fraction lies far from one half, so
    // round gives 1234 directly.
    const double scaled = amount * 100.0;
    const double rounded = std::round(scaled);
    // Far from a half cent the product decides; near one, the 15 significant digits the
    // double stands for do (2.675 * 100 is 267.49999999999997, typed as 267.5).
    if (std::fabs(std::fabs(scaled - std::trunc(scaled)) - 0.5) > 1e-6)
        return qint64(rounded);
    // Near a half cent the product is reprinted to 15 significant digits: 1.005 * 100 is
    // 100.49999999999999, which prints as "100.5" and rounds to 101.
    const double typed = QString::number(scaled, 'g', 15).toDouble();
    return qint64(std::round(typed));
}

double fromCents(qint64 cents) {
    return double(cents) / 100.0;
}

QString format(qint64 cents) {
    const bool negative = cents < 0;
    // Negating in unsigned arithmetic also covers the smallest qint64, whose magnitude has no
    // positive qint64.
    const quint64 magnitude = negative ? quint64(0) - quint64(cents) : quint64(cents);
    QString text = QString::number(magnitude / 100) + u'.' +
                   QStringLiteral("%1").arg(magnitude % 100, 2, 10, QChar(u'0'));
    return negative ? u'-' + text : text;
}

QString formatAmount(double amount) {
    return format(toCents(amount));
}

bool parse(const QString& text, qint64* cents) {
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        negative = t[i] == u'-';
        ++i;
    }
    qint64 whole = 0;
    int digits = 0;
    // Only ASCII digits count; other Unicode digits end the number and so fail the end-of-text
    // test below.
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, ++digits) {
        // Stops before whole could grow past about qint64 max / 100, so whole * 100 plus 99 and a
        // round-up cent still fit.
        if (whole > (std::numeric_limits<qint64>::max() / 100 - 9) / 10)
            return false; // beyond any amount a practice has
        whole = whole * 10 + (t[i].unicode() - u'0');
    }
    qint64 fraction = 0; // hundredths
    int fractionDigits = 0;
    bool roundUp = false;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, ++fractionDigits) {
            const int d = t[i].unicode() - u'0';
            if (fractionDigits < 2)
                fraction = fraction * 10 + d;
            else if (fractionDigits == 2)
                roundUp = d >= 5;
        }
    }
    // Trailing text fails, and so does a sign or point with no digit at all, as in "-" or ".".
    if (i != t.size() || digits + fractionDigits == 0)
        return false;
    // A single decimal is tenths: "-.5" gives 5 * 10 = 50, then -50.
    if (fractionDigits == 1)
        fraction *= 10;
    qint64 value = whole * 100 + fraction + (roundUp ? 1 : 0);
    if (cents)
        *cents = negative ? -value : value;
    return true;
}

qint64 percentOf(qint64 cents, double percent) {
    if (!std::isfinite(percent))
        return 0;
    // Millionths of a percent, so 17.5 is exactly 17500000 and the product is exact.
    const __int128 millionths = std::llround(percent * 1e6);
    const __int128 product = __int128(cents) * millionths;
    constexpr __int128 divisor = 100000000; // 100 % in millionths
    const __int128 magnitude = product < 0 ? -product : product;
    // Example: 17.5 % of 12000 cents gives 12000 * 17500000 = 210000000000; adding 50000000 and
    // dividing by 100000000 gives 2100. Rounding the magnitude makes negatives round away from
    // zero too.
    const __int128 rounded = (magnitude + divisor / 2) / divisor;
    return qint64(product < 0 ? -rounded : rounded);
}

QString formatPercent(double percent) {
    if (!std::isfinite(percent))
        return QStringLiteral("0");
    // Rounding to six decimals first drops binary noise, so 17.5 prints "17.5" and not a long
    // tail.
    return QString::number(std::round(percent * 1e6) / 1e6, 'g', 15);
}

} // namespace Money
