/*
 * Checks the conversions between text, doubles and whole cents: two-decimal formatting, parsing
 * typed text into a qint64 count of cents, a percentage of cents, and showing a rate. Each _data
 * function builds a table, and QTest runs the matching slot once per row, comparing Money's result
 * with the expected column. Formatting is checked under the C locale and a German one, and cleanup
 * restores C.
 */
#include "data/money.h"

#include <QLocale>
#include <QTest>

class TestMoney : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this after each test, so the German default that formatAmount sets cannot carry
    // over into later rows or tests.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void formatAmount_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0.00");
        QTest::newRow("negative zero") << -0.0 << QStringLiteral("0.00");
        // -0.004 rounds to zero cents, and the minus sign must vanish with it.
        QTest::newRow("tiny negative is no -0.00") << -0.004 << QStringLiteral("0.00");
        QTest::newRow("fraction keeps a leading zero") << 0.5 << QStringLiteral("0.50");
        QTest::newRow("negative") << -12.5 << QStringLiteral("-12.50");
        QTest::newRow("negative below one") << -0.05 << QStringLiteral("-0.05");
        QTest::newRow("no thousands separator") << 1234567.891 << QStringLiteral("1234567.89");
        // The double nearest 2.675 lies just below it, so plain binary rounding would give 2.67.
        // The expected 2.68 requires rounding the decimal value half away from zero, and the 1.005
        // row requires the same.
        QTest::newRow("half a penny rounds up: 2.675") << 2.675 << QStringLiteral("2.68");
        QTest::newRow("half a penny rounds up: 1.005") << 1.005 << QStringLiteral("1.01");
        QTest::newRow("negative half rounds away from zero") << -2.675 << QStringLiteral("-2.68");
        QTest::newRow("just below half rounds down") << 2.6749 << QStringLiteral("2.67");
        // As a double, 0.1 + 0.2 is 0.30000000000000004; the tail must not show.
        QTest::newRow("sum of tenths") << 0.1 + 0.2 << QStringLiteral("0.30");
        QTest::newRow("large") << 98765432109.99 << QStringLiteral("98765432109.99");
        // NaN has no amount and is shown as zero.
        QTest::newRow("not a number") << qQNaN() << QStringLiteral("0.00");
    }
    void formatAmount() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(Money::formatAmount(value), text);
        // A "," locale must not leak into stored or printed amounts.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(Money::formatAmount(value), text);
    }

    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qlonglong>("cents");
        QTest::newRow("whole") << "12" << true << 1200LL;
        QTest::newRow("one decimal") << "12.5" << true << 1250LL;
        QTest::newRow("two decimals") << "0.07" << true << 7LL;
        // More than two decimals are rounded to cents rather than refused.
        QTest::newRow("third decimal rounds up") << "1.005" << true << 101LL;
        QTest::newRow("third decimal rounds down") << "1.004" << true << 100LL;
        QTest::newRow("negative") << "-1" << true << -100LL;
        QTest::newRow("negative half away from zero") << "-2.675" << true << -268LL;
        QTest::newRow("no leading digit") << ".5" << true << 50LL;
        QTest::newRow("trailing point") << "3." << true << 300LL;
        QTest::newRow("blanks around") << " 3 " << true << 300LL;
        QTest::newRow("empty") << "" << false << 0LL;
        QTest::newRow("sign alone") << "-" << false << 0LL;
        QTest::newRow("point alone") << "." << false << 0LL;
        QTest::newRow("two points") << "1.2.3" << false << 0LL;
        QTest::newRow("minus inside") << "1-2" << false << 0LL;
        QTest::newRow("letters") << "12a" << false << 0LL;
        QTest::newRow("comma decimal") << "1,50" << false << 0LL;
        // Only plain decimal notation is accepted: exponents, comma decimals and other scripts'
        // digits are refused.
        QTest::newRow("exponent") << "1e3" << false << 0LL;
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0661\u0662") << false << 0LL;
        // Forty digits far exceed qint64's nineteen, so parsing must fail instead of wrapping.
        QTest::newRow("absurdly long") << QString(40, u'9') << false << 0LL;
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qlonglong, cents);
        // Sentinel; it is compared only on success, so a failed parse may leave or overwrite it.
        qint64 value = -999;
        QCOMPARE(Money::parse(text, &value), ok);
        if (ok)
            QCOMPARE(value, cents);
    }

    void percentOf_data() {
        QTest::addColumn<qlonglong>("cents");
        QTest::addColumn<double>("percent");
        QTest::addColumn<qlonglong>("tax");
        QTest::newRow("17.5 % of 120.00") << 12000LL << 17.5 << 2100LL;
        QTest::newRow("20 % of 500.00") << 50000LL << 20.0 << 10000LL;
        QTest::newRow("17.5 % of 50.00") << 5000LL << 17.5 << 875LL;
        QTest::newRow("half a cent rounds up") << 10LL << 17.5 << 2LL;   // 1.75 cents
        QTest::newRow("below half rounds down") << 1LL << 20.0 << 0LL;   // 0.2 cents
        // -10 × 17.5 / 100 = -1.75, which rounds away from zero to -2.
        QTest::newRow("negative rounds away") << -10LL << 17.5 << -2LL;
        QTest::newRow("zero rate") << 12345LL << 0.0 << 0LL;
        // 17.3 has no exact binary form, yet the tax must still come out as exactly 17300 cents.
        QTest::newRow("inexact rate") << 100000LL << 17.3 << 17300LL;
        // 9e14 cents is below 2^53, so every integer around it is still exact as a double.
        QTest::newRow("huge amount") << 900000000000000LL << 20.0 << 180000000000000LL;
    }
    void percentOf() {
        QFETCH(qlonglong, cents);
        QFETCH(double, percent);
        QFETCH(qlonglong, tax);
        QCOMPARE(Money::percentOf(cents, percent), tax);
    }

    void sumsAreExact() {
        qint64 sum = 0;
        // Each 0.10 becomes 10 cents, so the total is exactly 10000 cents.
        for (int i = 0; i < 1000; ++i)
            sum += Money::toCents(0.10);
        QCOMPARE(Money::format(sum), QStringLiteral("100.00"));
        double doubles = 0;
        for (int i = 0; i < 1000; ++i)
            doubles += 0.10;
        QVERIFY(doubles != 100.0); // what summing doubles would have given
    }

    void formatPercent_data() {
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("text");
        QTest::newRow("fraction") << 17.5 << "17.5";
        QTest::newRow("whole") << 20.0 << "20";
        QTest::newRow("zero") << 0.0 << "0";
        // Trailing zeros and binary noise are dropped.
        QTest::newRow("binary noise dropped") << 0.1 + 0.2 << "0.3";
    }
    void formatPercent() {
        QFETCH(double, percent);
        QFETCH(QString, text);
        QCOMPARE(Money::formatPercent(percent), text);
    }
};

// Uses a console application object, so no display is needed.
QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
