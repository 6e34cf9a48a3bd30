// Tests spell their expected texts as plain literals.
#undef QT_NO_CAST_FROM_ASCII
#include "accountfixture.h"
#include "accounts/transactiontype.h"
#include "data/dberror.h"
#include "data/money.h"
#include "data/query.h"

#include <QTest>

using namespace AccountFixture;

// init creates a client database fixture and one client before each test, and cleanup releases the
// fixture after it.
class TestAccount : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_db = std::make_unique<TClientDbFixture>();
        m_client = TClientDbFixture::addClient(QStringLiteral("Harbour Lane Ltd"));
    }
    void cleanup() { m_db.reset(); }

    void saveLoadRoundTripKeepsEveryField() {
        TAccount a(m_client);
        a.tdate = day(2024, 3, 17);
        // Quotes, a percent sign, an underscore and a backslash in the reference must be stored as
        // a value and come back unchanged.
        a.trans_ref = QStringLiteral("INV-'%_\\\"-1");
        // CR LF, right-to-left script and a character outside the Basic Multilingual Plane must
        // come back unchanged.
        a.tdesc = QStringLiteral("Advice\r\nمرحبا 😀");
        a.ttype = int(TTransactionType::Invoice);
        a.tvalue = 141;
        // A lone carriage return in the details and a negative line value must also survive the
        // round trip.
        a.idetails = QStringLiteral("Harbour Lane Ltd\r1 Quay Street");
        a.lines = {{QStringLiteral("Second line first"), 20.0},
                   {QStringLiteral("Multi\r\nline"), 100.0},
                   {QStringLiteral("Refund"), -5.5}};
        // Save returns the new id and also writes it into a.id.
        const int id = a.Save();
        QVERIFY(id > 0);
        QCOMPARE(a.id, id);

        TAccount b;
        b.Load(id);
        QCOMPARE(b.id, id);
        QCOMPARE(b.client_id, m_client);
        QCOMPARE(b.tdate, a.tdate);
        QCOMPARE(b.trans_ref, a.trans_ref);
        QCOMPARE(b.tdesc, a.tdesc);
        QCOMPARE(b.ttype, a.ttype);
        QCOMPARE(b.tvalue, a.tvalue);
        QCOMPARE(b.idetails, a.idetails);
        QCOMPARE(b.lines.size(), 3);
        // The lines must come back in the order they were saved, with "Second line first" still
        // first.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(b.lines[i].idesc, a.lines[i].idesc);
            QCOMPARE(b.lines[i].ivalue, a.lines[i].ivalue);
        }

        // Saving again updates the same row and replaces the lines, in their new order.
        b.lines.swapItemsAt(0, 1);
        b.lines.removeLast();
        QCOMPARE(b.Save(), id);
        TAccount c;
        c.Load(id);
        QCOMPARE(c.lines.size(), 2);
        QCOMPARE(c.lines[0].idesc, QStringLiteral("Multi\r\nline"));
        // One accounts row and two invoice_lines rows show that the save updated the row and
        // replaced its lines instead of adding to them.
        QCOMPARE(TClientDbFixture::count(QStringLiteral("SELECT count(*) FROM accounts")), 1);
        QCOMPARE(TClientDbFixture::count(QStringLiteral("SELECT count(*) FROM invoice_lines")), 2);
    }

    void rowDeletedMeanwhileIsStoredAgain() {
        TAccount a(m_client);
        a.tvalue = 50;
        a.lines = {{QStringLiteral("x"), 1.0}};
        const int id = a.Save();
        TAccount(m_client).Load(id);
        // With the row gone from under a's id, Save must insert a new row with a new id rather
        // than update nothing.
        TQuery::execute(QStringLiteral("DELETE FROM accounts"));
        const int again = a.Save();
        QVERIFY(again > 0);
        QVERIFY(again != id);
        TAccount b;
        b.Load(again);
        QCOMPARE(b.tvalue, 50.0);
        QCOMPARE(b.lines.size(), 1);
    }

    void missingRowLoadsEmpty() {
        TAccount a;
        a.Load(4242);
        // A missing row keeps the id that was asked for, while every other field stays empty or
        // zero.
        QCOMPARE(a.id, 4242);
        QCOMPARE(a.client_id, 0);
        QCOMPARE(a.tdate, 0.0);
        QVERIFY(a.trans_ref.isEmpty() && a.tdesc.isEmpty() && a.idetails.isEmpty());
        QCOMPARE(a.tvalue, 0.0);
        QVERIFY(a.lines.isEmpty());
        a.Delete(); // gone already: nothing happens
    }

    void deleteTakesItsLinesAndNothingElse() {
        // add saves a transaction of type 0 with its invoice lines and returns its id.
        const int keep = add(m_client, 0, 10, day(2024, 1, 1), {{QStringLiteral("keep"), 10.0}});
        const int gone = add(m_client, 0, 20, day(2024, 1, 2), {{QStringLiteral("a"), 10.0},
                                                               {QStringLiteral("b"), 10.0}});
        TAccount a;
        a.Load(gone);
        a.Delete();
        // Only the deleted transaction's row and its two lines go; the other transaction and its
        // one line remain.
        QCOMPARE(TClientDbFixture::count(QStringLiteral("SELECT count(*) FROM accounts")), 1);
        QCOMPARE(TClientDbFixture::count(
                     QStringLiteral("SELECT count(*) FROM invoice_lines WHERE account_id = %1")
                         .arg(keep)),
                 1);
        QCOMPARE(TClientDbFixture::count(QStringLiteral("SELECT count(*) FROM invoice_lines")), 1);
    }

    void failedSaveStoresNothing() {
        TAccount a(m_client);
        a.lines = {{QStringLiteral("one"), 1.0}, {QStringLiteral("two"), 2.0}};
        // A trigger refuses the second line: the row and the first line must go with it.
        TQuery::execute(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON invoice_lines WHEN NEW.idesc = 'two' "
            "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        QVERIFY_THROWS_EXCEPTION(TDbError, a.Save());
        // Zero rows in both tables show that the account row and its lines are undone together
        // when a later insert fails.
        QCOMPARE(TClientDbFixture::count(QStringLiteral("SELECT count(*) FROM accounts")), 0);
        QCOMPARE(TClientDbFixture::count(QStringLiteral("SELECT count(*) FROM invoice_lines")), 0);
    }

    void sums_data() {
        QTest::addColumn<QList<double>>("prices");
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("subtotal");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("total");
        // Each data row gives line prices and a tax percent, with the expected subtotal, tax and
        // total as formatted money texts.
        QTest::newRow("no lines") << QList<double>{} << 17.5 << "0.00" << "0.00" << "0.00";
        QTest::newRow("no tax") << QList<double>{100, 20} << 0.0 << "120.00" << "0.00"
                                << "120.00";
        QTest::newRow("17.5 %") << QList<double>{100, 20} << 17.5 << "120.00" << "21.00"
                                << "141.00";
        QTest::newRow("20 %") << QList<double>{100, 20} << 20.0 << "120.00" << "24.00"
                              << "144.00";
        QTest::newRow("negative line") << QList<double>{100, -30} << 20.0 << "70.00" << "14.00"
                                       << "84.00";
        // Worked: 0.05 + 0.05 is 10 cents; 17.5 % of that is 1.75 cents, which rounds to 2, for a
        // total of 12 cents.
        QTest::newRow("tax rounded once, half up") << QList<double>{0.05, 0.05} << 17.5 << "0.10"
                                                   << "0.02" << "0.12";
        // A negative sum rounds away from zero: -1.75 cents becomes -2, for a total of -12 cents.
        QTest::newRow("credit note") << QList<double>{-0.10} << 17.5 << "-0.10" << "-0.02"
                                     << "-0.12";
        // Adding 0.10 a thousand times as doubles drifts away from 100, yet the subtotal must
        // still read exactly 100.00.
        QList<double> tenths(1000, 0.10);
        QTest::newRow("a thousand tenths") << tenths << 0.0 << "100.00" << "0.00" << "100.00";
    }
    void sums() {
        QFETCH(QList<double>, prices);
        QFETCH(double, percent);
        TAccount a(m_client);
        for (double p : prices)
            a.lines.append({QString(), p});
        // The cent forms take the rate as an argument and return whole cents, which Money::format
        // turns into text.
        QTEST(Money::format(a.SubTotalCents()), "subtotal");
        QTEST(Money::format(a.TaxCents(percent)), "tax");
        QTEST(Money::format(a.TotalCents(percent)), "total");
        // The double forms read the options' rate.
        m_db->settings().PercentTax = percent;
        // Total and Tax must agree with the cent forms once the stored rate is the same.
        QTEST(Money::formatAmount(a.Total()), "total");
        QTEST(Money::formatAmount(a.Tax()), "tax");
    }

    void typesAndTheCreditRule() {
        QCOMPARE(TransactionTypes::names(),
                 (QStringList{"Invoice", "Payment", "Credit", "Debit"}));
        QCOMPARE(TransactionTypes::pluralNames(),
                 (QStringList{"Invoices", "Payments", "Credits", "Debits"}));
        // A type outside the list is named by its number.
        QCOMPARE(TransactionTypes::name(9), QStringLiteral("9"));
        const QList<bool> credit{false, true, true, false, false, false};
        for (int t = -1; t < 5; ++t)
            QCOMPARE(TransactionTypes::isCredit(t), t >= 0 && credit[t]);
        // Credits (2) and invoices (0) come out negated, while payments (1) and debits (3) come
        // out as given.
        QCOMPARE(TransactionTypes::reportAmount(2, 1000), -1000);
        QCOMPARE(TransactionTypes::reportAmount(3, 1000), 1000);
        QCOMPARE(TransactionTypes::reportAmount(1, 1000), 1000);
        QCOMPARE(TransactionTypes::reportAmount(0, 1000), -1000);
    }

    void listCreditsDebitsAndTotals() {
        m_db->settings().PercentTax = 20; // the rate now, not the one the invoice was saved at
        const int other = TClientDbFixture::addClient(QStringLiteral("Someone else"));
        // A transaction of another client, which the list for m_client must leave out.
        add(other, 1, 999, day(2024, 1, 1));
        const int inv = add(m_client, 0, 141, day(2024, 2, 1),
                            {{QStringLiteral("a"), 100.0}, {QStringLiteral("b"), 20.0}});
        add(m_client, 1, 100, day(2024, 1, 15));
        add(m_client, 3, 0.10, day(2024, 3, 1));
        add(m_client, 7, 5, day(2024, 3, 2)); // unknown type: a debit

        // FromLines works out an invoice's amount from its lines at the rate passed, here 20 %.
        const auto rows = TAccountList::List(m_client, {}, TAccountList::InvoiceAmount::FromLines,
                                             m_db->settings().PercentTax);
        QCOMPARE(rows.size(), 4);
        // Rows come sorted by date, so the payment of 15 January comes before the invoice of 1
        // February.
        QCOMPARE(rows[0].ttype, 1); // by date
        // Amounts are in cents: the payment of 100 is a credit of 10000.
        QCOMPARE(rows[0].credit, 10000);
        QCOMPARE(rows[1].id, inv);
        QCOMPARE(rows[1].debit, 14400); // 120.00 at 20 %
        QCOMPARE(rows[1].credit, 0);
        const TAccountTotals totals = TAccountList::Totals(rows);
        QCOMPARE(totals.credits, 10000);
        // The debits are the invoice's 14400 cents, the 0.10 debit as 10 cents and type 7's 5 as
        // 500 cents; the balance is 10000 - 14910 = -4910.
        QCOMPARE(totals.debits, 14400 + 10 + 500);
        QCOMPARE(totals.balance(), -4910);

        // A statement counts the invoice at its stored amount.
        const auto stored = TAccountList::List(m_client, {}, TAccountList::InvoiceAmount::Stored,
                                               20);
        // Stored uses the saved tvalue of 141, that is 14100 cents, whatever rate is passed.
        QCOMPARE(stored[1].debit, 14100);
        // A client id with no transactions gives an empty list.
        QVERIFY(TAccountList::List(4711, {}, TAccountList::InvoiceAmount::FromLines, 0).isEmpty());
    }

    void listFilter_data() {
        QTest::addColumn<bool>("byDate");
        QTest::addColumn<bool>("byType");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("refs");
        // The date filter covers whole days: 23:59 on 31 March is inside, while 23:59:59 on 28
        // February and midnight on 1 April are outside.
        QTest::newRow("March, any time of day, not 1 April")
            << true << false << 0 << QStringList{"mar1", "mar15credit", "mar31late"};
        QTest::newRow("credits only") << false << true << 2 << QStringList{"mar15credit"};
        // Type 0 keeps all four invoices and drops the credit.
        QTest::newRow("invoices only") << false << true << 0
                                       << QStringList{"feb28", "mar1", "mar31late", "apr1"};
        QTest::newRow("both") << true << true << 0 << QStringList{"mar1", "mar31late"};
    }
    void listFilter() {
        QFETCH(bool, byDate);
        QFETCH(bool, byType);
        QFETCH(int, type);
        // Each transaction carries, as its reference, the tag that the expected lists name.
        add(m_client, 0, 1, day(2024, 2, 28, QTime(23, 59, 59)), {}, QStringLiteral("feb28"));
        add(m_client, 0, 1, day(2024, 3, 1), {}, QStringLiteral("mar1"));
        add(m_client, 0, 1, day(2024, 3, 31, QTime(23, 59)), {}, QStringLiteral("mar31late"));
        add(m_client, 0, 1, day(2024, 4, 1), {}, QStringLiteral("apr1"));
        add(m_client, 2, 1, day(2024, 3, 15, QTime(12, 0)), {}, QStringLiteral("mar15credit"));
        TAccountFilter f;
        f.byDate = byDate;
        f.from = QDate(2024, 3, 1);
        f.to = QDate(2024, 3, 31);
        f.byType = byType;
        f.type = type;
        QStringList refs;
        for (const TAccountRow& r :
             TAccountList::List(m_client, f, TAccountList::InvoiceAmount::FromLines, 0))
            refs << r.trans_ref;
        // refs is compared in order, so the list's date order is checked together with the filter.
        QTEST(refs, "refs");
    }

private:
    std::unique_ptr<TClientDbFixture> m_db;
    int m_client = 0;
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestAccount)
#include "tst_account.moc"
