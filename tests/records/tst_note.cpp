/*
 * Checks TNote against a fresh DbFixture database in each test. It covers which table a note goes
 * to, round trips of title, text and date, Load of a missing id, Update after a delete, and
 * Delete. A nonzero owner uses the notes table with its clientid column, and owner 0 uses onotes.
 * Add does not read the new id back, so the tests find rows with the count and lastId helpers,
 * which query the table directly.
 */
#include "data/query.h"
#include "dbfixture.h"
#include "records/note.h"

#include <QTest>

namespace {
// Gives -1 only when the query returns no row.
int count(const QString& table) {
    TQuery q(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    q.exec();
    return q.next() ? q.value(0).toInt() : -1;
}

// Add leaves note.id at 0, so the largest id is how these tests find the row it just inserted.
int lastId(const QString& table) {
    TQuery q(QStringLiteral("SELECT MAX(id) FROM ") + table);
    q.exec();
    return q.next() ? q.value(0).toInt() : -1;
}
} // namespace

class TestNote : public QObject {
    Q_OBJECT

private slots:
    void init() { m_db = std::make_unique<DbFixture>(); }
    void cleanup() { m_db.reset(); }

    void storesInTheOwnersTable_data();
    void storesInTheOwnersTable();
    void loadOfMissingRow();
    void updateOfDeletedNoteAppends();
    void deleteOnlyTheRow();

private:
    std::unique_ptr<DbFixture> m_db;
};

// A client's note goes to `notes` with its client, the organiser's to `onotes`; title, text
// (any length, line breaks and characters as typed) and date come back exactly.
void TestNote::storesInTheOwnersTable_data() {
    QTest::addColumn<int>("owner");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("text");
    QTest::newRow("client") << 12 << "notes" << QStringLiteral("Called about the invoice.");
    QTest::newRow("organiser") << 0 << "onotes" << QStringLiteral("Order paper.");
    QTest::newRow("every character")
        << 12 << "notes" << QStringLiteral("O'Brien \"quoted\" 100% a_b \\ 🌷 مرحبا\r\nline 2");
    // 200000 characters, to show that note text has no length limit.
    QTest::newRow("long") << 0 << "onotes" << QString(200000, QLatin1Char('x'));
}

void TestNote::storesInTheOwnersTable() {
    QFETCH(int, owner);
    QFETCH(QString, table);
    QFETCH(QString, text);
    TNote note(owner);
    QCOMPARE(note.tableName, table);
    // The .5 fraction of the date is kept, as read.date shows below, unlike a contact's date of
    // birth.
    note.Add(QStringLiteral("Title"), text, 46000.5);
    QCOMPARE(note.id, 0); // Add does not read the id back
    QCOMPARE(count(table), 1);
    // The other owner's table stays empty.
    QCOMPARE(count(owner ? QStringLiteral("onotes") : QStringLiteral("notes")), 0);

    TNote read(owner);
    read.Load(lastId(table));
    QCOMPARE(read.id, lastId(table));
    QCOMPARE(read.desc, QStringLiteral("Title"));
    QCOMPARE(read.notes, text);
    QCOMPARE(read.date, 46000.5);
    // Only the client table has an owner column to check.
    if (owner) {
        TQuery q(QStringLiteral("SELECT clientid FROM notes"));
        q.exec();
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), owner);
    }
}

void TestNote::loadOfMissingRow() {
    TNote note(3);
    note.Add(QStringLiteral("Title"), QStringLiteral("Text"), 1);
    note.Load(lastId(QStringLiteral("notes")));
    // A missing id after a good load sets id back to 0 and clears title, text and date.
    note.Load(999);
    QCOMPARE(note.id, 0);
    QVERIFY(note.desc.isEmpty() && note.notes.isEmpty());
    QCOMPARE(note.date, 0.0);
    QCOMPARE(note.clientid, 3); // Load never changes the owner
}

// A note deleted while it was being edited is stored again on OK rather than dropped; an
// ordinary update keeps the note's first date as the caller passes it.
void TestNote::updateOfDeletedNoteAppends() {
    // Both owners share one database, but each writes to its own table, so count(table) is 1 in
    // each pass.
    for (const int owner : {8, 0}) {
        TNote note(owner);
        note.Add(QStringLiteral("Title"), QStringLiteral("Text"), 45000);
        const QString table = note.tableName;
        note.Load(lastId(table));
        const int id = note.id;
        // Passing note.date back is what keeps the first date.
        note.Update(QStringLiteral("New title"), QStringLiteral("New text"), note.date);
        TNote read(owner);
        read.Load(id);
        QCOMPARE(read.desc, QStringLiteral("New title"));
        QCOMPARE(read.date, 45000.0);

        note.Delete(id);
        // Update on a removed id inserts a new row with a higher id. The count stays at 1 because
        // the old row is gone.
        note.Update(QStringLiteral("Kept"), QStringLiteral("Typed while it was deleted"), 45000);
        QVERIFY(note.id > id);
        read.Load(note.id);
        QCOMPARE(read.notes, QStringLiteral("Typed while it was deleted"));
        QCOMPARE(count(table), 1);
    }
}

void TestNote::deleteOnlyTheRow() {
    TNote note(4);
    note.Add(QStringLiteral("One"), QString(), 1);
    const int first = lastId(QStringLiteral("notes"));
    note.Add(QStringLiteral("Two"), QString(), 2);
    note.Delete(first);
    // Deleting the same id again, or an id that was never used, changes nothing.
    note.Delete(first);
    note.Delete(777);
    QCOMPARE(count(QStringLiteral("notes")), 1);
    TNote read(4);
    // The newest id is now the second note's.
    read.Load(lastId(QStringLiteral("notes")));
    QCOMPARE(read.desc, QStringLiteral("Two"));
}

QTEST_GUILESS_MAIN(TestNote)
#include "tst_note.moc"
