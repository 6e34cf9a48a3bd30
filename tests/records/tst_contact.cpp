#include "data/query.h"
#include "dbfixture.h"
#include "records/contact.h"

#include <QTest>

namespace {
TContact filled(int clientId, const QString& text) {
    TContact c(clientId);
    c.SetFirstname(text + QStringLiteral(" first"));
    c.SetLastname(text);
    c.SetAddress(text + QStringLiteral("\r\n2 High Street\r\nBristol"));
    c.SetDOB(30000.75); // 18 February 1982, a quarter to six in the evening
    c.SetWork(QStringLiteral("0117 496 0000"));
    c.SetHome(QStringLiteral("0117 496 0001"));
    c.SetMobile(QStringLiteral("07700 900000"));
    c.SetFax(QStringLiteral("0117 496 0002"));
    c.SetEmail(QStringLiteral("ann@example.org"));
    c.SetNotes(text + QStringLiteral(" notes"));
    return c;
}

int count(const QString& where = QString()) {
    TQuery q(QStringLiteral("SELECT COUNT(*) FROM contacts ") + where);
    q.exec();
    return q.next() ? q.value(0).toInt() : -1;
}
} // namespace

class TestContact : public QObject {
    Q_OBJECT

private slots:
    void init() { m_db = std::make_unique<DbFixture>(); }
    void cleanup() { m_db.reset(); }

    void addLoadKeepsEveryField_data();
    void addLoadKeepsEveryField();
    void loadOfMissingRow();
    void updateKeepsOwnerAndDay();
    void updateOfDeletedRowAppends();
    void deleteOnlyTheRow();

private:
    std::unique_ptr<DbFixture> m_db;
};

// Whatever a user types comes back exactly: quotes, wildcards, backslashes, emoji,
// right-to-left text, line breaks, and names at the fields' typing limit.
void TestContact::addLoadKeepsEveryField_data() {
    QTest::addColumn<int>("owner");
    QTest::addColumn<QString>("text");
    QTest::newRow("client's") << 7 << QStringLiteral("Holt");
    QTest::newRow("organiser's") << 0 << QStringLiteral("Carter");
    QTest::newRow("quotes and wildcards") << 3 << QStringLiteral("O'Brien \"Bob\" 100% a_b \\x");
    QTest::newRow("emoji and right-to-left") << 3 << QStringLiteral("Ann 🌷 مرحبا שלום");
    QTest::newRow("fifty characters") << 3 << QString(50, QLatin1Char('W'));
}

void TestContact::addLoadKeepsEveryField() {
    QFETCH(int, owner);
    QFETCH(QString, text);
    TContact c = filled(owner, text);
    const int id = c.Add();
    QVERIFY(id > 0);
    QCOMPARE(c.id, 0); // Add leaves the object's own id alone

    TContact read;
    read.Load(id);
    QCOMPARE(read.id, id);
    QCOMPARE(read.client_id, owner);
    QCOMPARE(read.Firstname, c.Firstname);
    QCOMPARE(read.Lastname, text);
    QCOMPARE(read.Address, c.Address);
    QCOMPARE(read.DOB, 30000.0); // the day, not the time
    QCOMPARE(read.Work, c.Work);
    QCOMPARE(read.Home, c.Home);
    QCOMPARE(read.Mobile, c.Mobile);
    QCOMPARE(read.Fax, c.Fax);
    QCOMPARE(read.Email, c.Email);
    QCOMPARE(read.Notes, c.Notes);
}

void TestContact::loadOfMissingRow() {
    TContact c = filled(4, QStringLiteral("Holt"));
    c.Load(999);
    QCOMPARE(c.id, 999);
    QCOMPARE(c.client_id, 0);
    QVERIFY(c.Lastname.isEmpty() && c.Address.isEmpty() && c.Notes.isEmpty());
    QCOMPARE(c.DOB, 0.0);
    // A row with no date of birth reads as day 0 (30 December 1899).
    TQuery insert(QStringLiteral("INSERT INTO contacts (client_id, Lastname, DOB) "
                                 "VALUES (2, 'Nodate', NULL)"));
    insert.exec();
    TContact nodate;
    nodate.Load(insert.lastInsertId().toInt());
    QCOMPARE(nodate.Lastname, QStringLiteral("Nodate"));
    QCOMPARE(nodate.DOB, 0.0);
}

// Updating writes every field back, the owner as loaded from the row, and the day alone;
// loading and saving again changes nothing.
void TestContact::updateKeepsOwnerAndDay() {
    TContact c = filled(5, QStringLiteral("Holt"));
    const int id = c.Add();
    TContact edit; // not told the owner: it comes from the row
    edit.Load(id);
    edit.SetLastname(QStringLiteral("Holt-Smith"));
    edit.SetDOB(31000.5);
    edit.Update();
    QCOMPARE(edit.id, id);
    TContact read;
    read.Load(id);
    QCOMPARE(read.client_id, 5);
    QCOMPARE(read.Lastname, QStringLiteral("Holt-Smith"));
    QCOMPARE(read.DOB, 31000.0);
    read.Update();
    TContact again;
    again.Load(id);
    QCOMPARE(again.DOB, 31000.0);
    QCOMPARE(again.Address, c.Address);
    QCOMPARE(count(), 1);
}

// A contact deleted while its editor was open is stored again on OK, not silently dropped.
void TestContact::updateOfDeletedRowAppends() {
    TContact c = filled(5, QStringLiteral("Holt"));
    const int id = c.Add();
    TContact edit;
    edit.Load(id);
    TContact::Delete(id);
    edit.SetNotes(QStringLiteral("Typed while it was deleted"));
    edit.Update();
    QVERIFY(edit.id != id && edit.id > 0);
    TContact read;
    read.Load(edit.id);
    QCOMPARE(read.Notes, QStringLiteral("Typed while it was deleted"));
    QCOMPARE(read.client_id, 5);
}

void TestContact::deleteOnlyTheRow() {
    const int first = filled(1, QStringLiteral("One")).Add();
    const int second = filled(1, QStringLiteral("Two")).Add();
    TContact::Delete(first);
    TContact::Delete(first); // gone already: nothing happens
    TContact::Delete(12345);
    QCOMPARE(count(), 1);
    TContact read;
    read.Load(second);
    QCOMPARE(read.Lastname, QStringLiteral("Two"));
}

QTEST_GUILESS_MAIN(TestContact)
#include "tst_contact.moc"
