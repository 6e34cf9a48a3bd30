// Tests spell their expected texts as plain literals.
#undef QT_NO_CAST_FROM_ASCII
#include "accountfixture.h"
#include "accounts/financialreports.h"
#include "data/query.h"

#include <QTest>

using namespace AccountFixture;
namespace FR = FinancialReports;

class TestFinancialReports : public QObject {
    Q_OBJECT

private slots:
    // Each test slot starts from a fresh TClientDbFixture made here and dropped in cleanup, so
    // sums and ids never carry over; the CSV test relies on this when it expects the first
    // transaction to have ID 1.
    void init() { m_db = std::make_unique<TClientDbFixture>(); }
    void cleanup() { m_db.reset(); }

    // As the sums below show, types 0 and 3 count as debits and 1 and 2 as credits, and dues come
    // back in hundredths: Owes Ltd has 40 paid against 100 invoiced, 4000 - 10000 = -6000.
    void clientsOwing() {
        const int owes = TClientDbFixture::addClient(QStringLiteral("Owes Ltd"));
        add(owes, 0, 100, day(2024, 1, 1));
        add(owes, 1, 40, day(2024, 1, 2));
        const int square = TClientDbFixture::addClient(QStringLiteral("Square Ltd"));
        // Ten payments of 0.10 cover an invoice of 1.00 exactly: not owing, not -0.00.
        add(square, 0, 1.00, day(2024, 1, 1));
        for (int i = 0; i < 10; ++i)
            add(square, 1, 0.10, day(2024, 1, 2));
        const int inCredit = TClientDbFixture::addClient(QStringLiteral("Ahead Ltd"));
        add(inCredit, 2, 5, day(2024, 1, 1));
        const int debits = TClientDbFixture::addClient(QStringLiteral("another debtor"));
        add(debits, 3, 7.5, day(2024, 1, 1));
        add(debits, 9, 2.5, day(2024, 1, 1)); // an unknown type counts as a debit
        add(4711, 0, 1000, day(2024, 1, 1));  // no client row: left out

        const QList<FR::ClientOwingRow> rows = FR::clientsOwing();
        // Only the two clients in debit are listed: Square Ltd sums to exactly 0 and Ahead Ltd is
        // 500 in credit.
        QCOMPARE(rows.size(), 2);
        // A lower-case "another" still comes before "Owes"; its 7.50 and 2.50 are both debits,
        // giving -1000.
        QCOMPARE(rows[0].ledtCompanyName, QStringLiteral("another debtor")); // by name, any case
        QCOMPARE(rows[0].due, -1000);
        QCOMPARE(rows[1].client_id, owes);
        QCOMPARE(rows[1].due, -6000);
    }

    void monthlySummary() {
        const int c = TClientDbFixture::addClient(QStringLiteral("A"));
        add(c, 0, 100, day(2024, 2, 29, QTime(23, 59))); // before the period
        add(c, 0, 100, day(2024, 3, 1));
        add(c, 1, 30, day(2024, 3, 10));
        add(c, 2, 0.5, day(2024, 3, 11));
        add(c, 3, 20, day(2024, 5, 31, QTime(23, 59, 59))); // the whole last day counts
        add(4711, 1, 7, day(2024, 5, 1));                   // no client row: still counted
        add(c, 1, 1, day(2024, 6, 1));                      // after the period

        // From any day of March to any day of May: 1 March to 31 May.
        const QList<FR::MonthRow> rows = FR::monthlySummary(QDate(2024, 3, 20), QDate(2024, 5, 2));
        // April has no transactions and gets no row, so March and May are the only two.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].tyear, 2024);
        QCOMPARE(rows[0].tmonth, 3);
        // March credits are the payment of 30 and the type 2 amount of 0.50, 3050; its debits are
        // only the invoice of 1 March, 10000.
        QCOMPARE(rows[0].credits, 3050);
        QCOMPARE(rows[0].debits, 10000);
        // Turnover is credits minus debits: 3050 - 10000 = -6950.
        QCOMPARE(rows[0].turnover(), -6950);
        QCOMPARE(rows[1].tmonth, 5);
        // May holds the 7.00 from client 4711 as credit and the 20.00 at 23:59:59 on 31 May as
        // debit; the 1 June payment is outside.
        QCOMPARE(rows[1].credits, 700);
        QCOMPARE(rows[1].debits, 2000);
        // A start after the end yields an empty list rather than an error.
        QVERIFY(FR::monthlySummary(QDate(2024, 6, 2), QDate(2024, 3, 1)).isEmpty());
        QCOMPARE(FR::monthName(1), QStringLiteral("Jan"));
        QCOMPARE(FR::monthName(12), QStringLiteral("Dec"));
    }

    void monthlySummaryAcrossTheYearEnd() {
        const int c = TClientDbFixture::addClient(QStringLiteral("A"));
        add(c, 1, 1, day(2023, 11, 30, QTime(23, 59, 59))); // before the period
        add(c, 1, 2, day(2023, 12, 1));
        add(c, 1, 3, day(2023, 12, 31, QTime(23, 59, 59)));
        add(c, 0, 4, day(2024, 1, 1));
        add(c, 3, 5, day(2024, 1, 31, QTime(12, 0)));
        // 5 December to 5 January widens to 1 December to 31 January, so the payment a second
        // before December is out and the one a second before January is in.
        const QList<FR::MonthRow> rows = FR::monthlySummary(QDate(2023, 12, 5), QDate(2024, 1, 5));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(QPair(rows[0].tyear, rows[0].tmonth), QPair(2023, 12));
        // December's payments are 2 + 3 = 5.00.
        QCOMPARE(rows[0].credits, 500);
        QCOMPARE(QPair(rows[1].tyear, rows[1].tmonth), QPair(2024, 1));
        QCOMPARE(rows[1].debits, 900);
        // January keeps its row though it has no credits; its debits are 4 + 5 = 9.00.
        QCOMPARE(rows[1].credits, 0);
    }

    void periodCoversLeapFebruary() {
        QDate first, last;
        // A single day widens to its whole month, so the last day follows the length of February:
        // 29 in 2024, 28 in 2023.
        FR::period(FR::MonthlySummary, QDate(2024, 2, 10), QDate(2024, 2, 10), &first, &last);
        QCOMPARE(first, QDate(2024, 2, 1));
        QCOMPARE(last, QDate(2024, 2, 29));
        FR::period(FR::MonthlySummary, QDate(2023, 2, 10), QDate(2023, 2, 10), &first, &last);
        QCOMPARE(last, QDate(2023, 2, 28));
    }

    void transactionsOfOneDay() {
        const int c = TClientDbFixture::addClient(QStringLiteral("A"));
        add(c, 2, 10, day(2024, 3, 1, QTime(17, 0)));
        add(c, 3, 10, day(2024, 3, 1));
        add(c, 0, 10, day(2024, 3, 2));
        add(c, 1, 10, day(2024, 2, 29, QTime(23, 59, 59)));
        add(4711, 1, 10, day(2024, 3, 1)); // no client row
        // Only 1 March counts: the entry a second before midnight on 29 February and the 2 March
        // one stay out, and unlike the monthly summary, client 4711 without a client row is
        // dropped.
        const QList<FR::TransactionRow> rows =
            FR::transactions(QDate(2024, 3, 1), QDate(2024, 3, 1));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].ttype, 3); // by date and time
        QCOMPARE(rows[0].tamount, 1000);
        QCOMPARE(rows[1].ttype, 2);
        QCOMPARE(rows[1].tamount, -1000);
        QCOMPARE(rows[1].ledtCompanyName, QStringLiteral("A"));
    }

    void taxColumn_data() {
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QStringList>("row");
        // Without a rate the table ends at Turnover; at 20 % a sixth column holds 20 % of the
        // turnover of 500.00, that is 100.00.
        QTest::newRow("no tax") << 0.0 << QStringLiteral("VAT")
                                << QStringList{"Year", "Month", "Credits", "Debits", "Turnover"}
                                << QStringList{"2024", "Mar", "500.00", "0.00", "500.00"};
        QTest::newRow("20 %") << 20.0 << QStringLiteral("VAT")
                              << QStringList{"Year",   "Month",    "Credits",
                                             "Debits", "Turnover", "VAT"}
                              << QStringList{"2024", "Mar", "500.00", "0.00", "500.00", "100.00"};
        // A tax column is never left without a heading.
        QTest::newRow("20 %, blank label")
            << 20.0 << QStringLiteral(" ")
            << QStringList{"Year", "Month", "Credits", "Debits", "Turnover", "Tax"}
            << QStringList{"2024", "Mar", "500.00", "0.00", "500.00", "100.00"};
    }
    void taxColumn() {
        QFETCH(double, percent);
        QFETCH(QString, label);
        const int c = TClientDbFixture::addClient(QStringLiteral("A"));
        // One payment of 500 in March gives credits 500.00, debits 0.00 and turnover 500.00.
        add(c, 1, 500, day(2024, 3, 5));
        const FR::Table t =
            FR::table(FR::MonthlySummary, QDate(2024, 3, 1), QDate(2024, 3, 1), percent, label);
        QTEST(t.headers, "headers");
        QCOMPARE(t.rows.size(), 1);
        QTEST(t.rows[0], "row");
        // Kinds and totals keep one entry per header whether or not the tax column is there.
        QCOMPARE(t.kinds.size(), t.headers.size());
        QCOMPARE(t.totals.size(), t.headers.size());
        // Money columns are marked as such, so a printout can head them with the currency.
        for (int i = 0; i < t.kinds.size(); ++i)
            QCOMPARE(t.kinds[i] == FR::Table::Amount, i >= 2);
    }

    void csvFollowsRfc4180() {
        // The name holds a comma, quotes, a non-ASCII letter and a CR LF, each of which needs
        // quoting in a CSV field.
        const int c = TClientDbFixture::addClient(QStringLiteral("Smith, \"Jo\" & Söhne\r\nLtd"));
        const int f = TClientDbFixture::addClient(QStringLiteral("=HYPERLINK(\"x\")"));
        add(c, 0, 12.5, day(2024, 3, 5));
        add(f, 1, 1, day(2024, 3, 6));
        const FR::Table t =
            FR::table(FR::Transactions, QDate(2024, 3, 1), QDate(2024, 3, 31), 0, QString());
        const QByteArray csv = FR::csv(t);
        // Splitting on LF alone leaves each line's CR at its end, which is how the header check
        // sees the CR LF ending.
        const QList<QByteArray> lines = csv.split('\n');
        QCOMPARE(lines[0], QByteArray("ID,Client ID,Company name,Type,Date,Value,Amount\r"));
        QVERIFY(csv.endsWith("\r\n"));
        // Inner quotes are doubled and the CR LF stays inside the quoted field; the invoice of
        // 12.50 shows as value 12.50 and amount -12.50.
        QVERIFY2(csv.contains(QStringLiteral("1,%1,\"Smith, \"\"Jo\"\" & Söhne\r\nLtd\",Invoice,"
                                             "2024-03-05,12.50,-12.50\r\n")
                                  .arg(c)
                                  .toUtf8()),
                 csv.constData());
        // A formula is text to a spreadsheet, not something to run.
        QVERIFY(csv.contains("\"'=HYPERLINK(\"\"x\"\")\",Payment,2024-03-06,1.00,1.00\r\n"));
        // The closing total row is -12.50 + 1.00 = -11.50, with its label in the company name
        // column and the other columns empty.
        QVERIFY(csv.endsWith(",,Total,,,,-11.50\r\n"));
    }

private:
    std::unique_ptr<TClientDbFixture> m_db;
};

// No widgets are made, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestFinancialReports)
#include "tst_financialreports.moc"
