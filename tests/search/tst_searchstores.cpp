// The search's stores, entries and queries on a real database: what each "Search in:" entry
// finds, texts searched as typed in every alphabet, BLOBs skipped, a column added later
// searched, an empty text listing every row, and a search stopped part-way.
#undef QT_NO_CAST_FROM_ASCII

#include "clientdbfixture.h"
#include "data/dbcontainer.h"
#include "searchfixture.h"
#include "search/searchstores.h"

#include <QTest>
#include <sqlite3.h>

namespace {
// "Found in:id" for every hit, in order.
QStringList search(const QString& text, int entry = 0, QList<TSearchHit>* hits = nullptr) {
    // The out list holds one "Found in:id" string per hit, and when hits is given every full
    // TSearchHit is appended alongside in the same order, so a caller can look up a hit's fields
    // by the position its string has in the returned list.
    QStringList out;
    TSearchRunner runner(TdmAccess::handle());
    runner.Run(text, entry, [&](TSearchHit&& hit) {
        // hit.store is a position in SearchStores::Stores(), so the label is that store's foundIn
        // caption rather than a table name.
        out << QString("%1:%2").arg(SearchStores::Stores().at(hit.store).foundIn).arg(hit.id);
        if (hits)
            hits->append(hit);
    });
    return out;
}

// Builds the same form search() returns, so expected lists compare as plain strings: hit("Client
// details", 7) gives "Client details:7".
QString hit(const char* foundIn, int id) {
    return QString("%1:%2").arg(foundIn).arg(id);
}
} // namespace

// Each test starts from a new database with the search fixture's rows, made in init and thrown
// away in cleanup.
class TestSearchStores : public QObject {
    Q_OBJECT

private slots:
    // The database fixture comes first because the search fixture's rows are written into it.
    void init() {
        m_db = std::make_unique<TClientDbFixture>();
        m_f = std::make_unique<TSearchFixture>();
    }
    // Reset in the reverse order of init, so the search fixture never outlives its database.
    void cleanup() {
        m_f.reset();
        m_db.reset();
    }

    // The entry number passed to search() is a position in this list, and the other tests rely on
    // it: 0 is All, 2 Clients -> Details, 4 Contacts, 6 Accounts.
    void entriesInOrder() {
        QStringList captions;
        for (const SearchStores::Entry& e : SearchStores::Entries())
            captions << e.caption;
        QCOMPARE(captions, (QStringList{"All", "Clients -> All", "Clients -> Details",
                                        "Clients -> Documents and files", "Clients -> Contacts",
                                        "Clients -> General notes", "Clients -> Accounts",
                                        "General documents -> All", "Organiser ->All",
                                        "Organiser ->Calendar", "Organiser ->Contacts",
                                        "Organiser ->Todo", "Organiser ->Notes"}));
    }

    // What each entry finds of the fixture's quokkas, in the order of the stores.
    void eachEntry() {
        const TSearchFixture& f = *m_f;
        // The accounts store gives three hits: the transaction through its own text, the same
        // transaction again through its invoice line, and lineOnly. That makes seven client hits,
        // and with one general and four organiser hits the 12 the later tests count.
        const QStringList clients{hit("Client details", f.client),
                                  hit("Client documents", f.document),
                                  hit("Client contacts", f.contact),
                                  hit("Client general notes", f.note),
                                  hit("Client accounts", f.transaction),
                                  // an invoice line finds its transaction: the survey twice
                                  hit("Client accounts", f.transaction),
                                  hit("Client accounts", f.lineOnly)};
        const QStringList organiser{hit("Organiser calendar", f.appointment),
                                    hit("Organiser contacts", f.orgContact),
                                    hit("Organiser todo", f.task),
                                    hit("Organiser notes", f.orgNote)};
        const QStringList general{hit("General documents", f.general)};
        // Indexed by entry as in entriesInOrder: entry 0 is every store in store order, clients
        // then general then organiser; entries 2 to 5 are one client store each, and entry 6 is
        // mid(4), the three account hits.
        const QList<QStringList> expected = {
            clients + general + organiser,
            clients,
            {clients.at(0)},
            {clients.at(1)},
            {clients.at(2)},
            {clients.at(3)},
            clients.mid(4),
            general,
            organiser,
            {organiser.at(0)},
            {organiser.at(1)},
            {organiser.at(2)},
            {organiser.at(3)},
        };
        // On a mismatch the search is run again only to put the caption and what it actually found
        // into the message.
        for (int entry = 0; entry < expected.size(); ++entry)
            QVERIFY2(search("quokka", entry) == expected.at(entry),
                     qPrintable(SearchStores::Entries().at(entry).caption + ": " +
                                search("quokka", entry).join(", ")));
    }

    void hitFields() {
        QList<TSearchHit> hits;
        search("quokka", 0, &hits);
        // Returns the first hit of a store kind, or a default TSearchHit when there is none, so a
        // kind that is not found fails the comparisons below instead of reading past the list.
        const auto of = [&](SearchStores::Kind kind) {
            for (const TSearchHit& h : hits)
                if (SearchStores::Stores().at(h.store).kind == kind)
                    return h;
            return TSearchHit{};
        };
        QCOMPARE(of(SearchStores::Kind::ClientContact).clientId, qint64(m_f->client));
        QCOMPARE(of(SearchStores::Kind::ClientContact).result, "Quinn Smith");
        QCOMPARE(of(SearchStores::Kind::ClientDetails).clientId, qint64(m_f->client));
        QCOMPARE(of(SearchStores::Kind::ClientAccount).clientId, qint64(m_f->client));
        QCOMPARE(of(SearchStores::Kind::Appointment).startDate, m_f->appointmentStart);
        QCOMPARE(of(SearchStores::Kind::OrganiserContact).result, "Olive Jones");
        // The found text in context, on one line, the match marked.
        const TSearchHit doc = of(SearchStores::Kind::ClientDocument);
        QCOMPARE(doc.result, "Engagement letter");
        // matchStart and matchLength index into the context, not into the stored column, so mid
        // gives the match in its stored case, "QUOKKA", though "quokka" was searched.
        QCOMPARE(doc.context, "Dear Sir,  about the QUOKKA enclosure");
        QCOMPARE(doc.context.mid(doc.matchStart, doc.matchLength), "QUOKKA");
        // Position 5 follows eachEntry's order: details, document, contact, note, transaction,
        // then the invoice line. Its context is the line's text, while its result is the survey.
        const TSearchHit line = hits.at(5); // the survey's invoice line
        QCOMPARE(line.context.mid(line.matchStart, line.matchLength), "quokka");
        QCOMPARE(line.result, "Survey of the quokka colony");
    }

    // Texts are searched as the characters they are, in any letter case of any alphabet.
    void textsAsTyped_data() {
        // Each row stores one text in a new client's memAddress and searches for another; found
        // says whether that client is among the Clients -> Details hits.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::newRow("double quote") << "The \"Best\" Ltd" << "\"Best\"" << true;
        QTest::newRow("percent") << "100% Ltd" << "100%" << true;
        // "1%0" would match "100" if % were a LIKE wildcard, so found is false only when it is
        // taken as a literal percent sign; the underscore rows test the same for _.
        QTest::newRow("percent is no wildcard") << "100 Ltd" << "1%0" << false;
        QTest::newRow("underscore is no wildcard") << "AxB Ltd" << "A_B" << false;
        QTest::newRow("underscore") << "A_B Ltd" << "A_B" << true;
        QTest::newRow("backslash") << "C:\\Data Ltd" << "C:\\D" << true;
        QTest::newRow("accented capitals") << "émile dubois" << "ÉMILE" << true;
        QTest::newRow("Greek") << "ΣΟΦΊΑ Ltd" << "σοφία" << true;
        QTest::newRow("Cyrillic") << "Олег и партнёры" << "ОЛЕГ" << true;
        QTest::newRow("across a line break") << "line one\r\nline two" << "one\r\nline" << true;
        QTest::newRow("quote and apostrophe") << "O'Brien's \"Deli\"" << "n's \"D" << true;
        // A text far longer than any stored value simply finds nothing.
        QTest::newRow("10,000 characters") << "short" << QString(10000, 'x') << false;
    }
    void textsAsTyped() {
        QFETCH(QString, stored);
        QFETCH(QString, text);
        QFETCH(bool, found);
        const int id = TSearchFixture::insert(
            "INSERT INTO client (ledtCompanyName, memAddress) VALUES ('Probe', ?)", {stored});
        // contains, not equality, because other client rows may hold the same text.
        QCOMPARE(search(text, 2).contains(hit("Client details", id)), found);
    }

    // A number hits through a numeric column: the id, the amount.
    void digitsHitNumbers() {
        // The client's id as decimal text, searched under Clients -> Details.
        const QStringList byId = search(QString::number(m_f->otherClient), 2);
        QVERIFY(byId.contains(hit("Client details", m_f->otherClient)));
        QVERIFY(search("100", 6).contains(hit("Client accounts", m_f->transaction)));
    }

    // The columns come from the schema at search time: one added later is searched too.
    void columnAddedLater() {
        // Before the column exists no client row has the word.
        QVERIFY(search("zebra", 2).isEmpty());
        TQuery::execute("ALTER TABLE client ADD COLUMN ledtExtra TEXT DEFAULT ''");
        TQuery::execute(QString("UPDATE client SET ledtExtra = 'zebra crossing' WHERE id = %1")
                            .arg(m_f->otherClient));
        // Only otherClient gets the text, so it is the one hit.
        QCOMPARE(search("zebra", 2), QStringList{hit("Client details", m_f->otherClient)});
        TSearchRunner runner(TdmAccess::handle());
        // SearchedColumns gives the columns the runner reads for a table: letters' letter column
        // is among them, its file column is not.
        QVERIFY(runner.SearchedColumns("letters").contains("letter"));
        QVERIFY(!runner.SearchedColumns("letters").contains("file"));
    }

    // Every row of every chosen store, each once per store (invoice lines once per line).
    void emptyTextListsEveryRow() {
        // One hit is expected per row of each table, invoice_lines included, since each line gives
        // its own account hit as the survey's line does.
        const int rows = TClientDbFixture::count("SELECT count(*) FROM client") +
                         TClientDbFixture::count("SELECT count(*) FROM letters") +
                         TClientDbFixture::count("SELECT count(*) FROM contacts") +
                         TClientDbFixture::count("SELECT count(*) FROM notes") +
                         TClientDbFixture::count("SELECT count(*) FROM accounts") +
                         TClientDbFixture::count("SELECT count(*) FROM invoice_lines") +
                         TClientDbFixture::count("SELECT count(*) FROM ocalendar") +
                         TClientDbFixture::count("SELECT count(*) FROM otodo") +
                         TClientDbFixture::count("SELECT count(*) FROM onotes");
        QCOMPARE(search("").size(), rows);
        // With entry 4 the empty text lists only the fixture's one contact.
        QCOMPARE(search("", 4), (QStringList{hit("Client contacts", m_f->contact)}));
    }

    // A search stopped part-way says so and leaves the connection as it was.
    void stopped() {
        // Set before the run, so Run stops before the first hit, returns false and never calls the
        // callback.
        std::atomic_bool cancel(true);
        TSearchRunner runner(TdmAccess::handle());
        runner.SetCancelFlag(&cancel);
        int hits = 0;
        QVERIFY(!runner.Run("quokka", 0, [&](TSearchHit&&) { ++hits; }));
        QCOMPARE(hits, 0);
        // Cleared, the same runner then runs to the end, so a stopped run leaves it usable.
        cancel = false;
        QVERIFY(runner.Run("quokka", 0, [&](TSearchHit&&) { ++hits; }));
        QCOMPARE(hits, 12);
    }

    // A reader of its own finds the same as the shared connection.
    void ownReader() {
        QString error;
        // OpenReader opens a connection of its own on the fixture's file; on failure it returns
        // null and fills error.
        sqlite3* reader = TSearchRunner::OpenReader(m_db->path(), &error);
        QVERIFY2(reader, qPrintable(error));
        QStringList found;
        TSearchRunner(reader).Run("QUOKKA", 0, [&](TSearchHit&& h) { found << QString::number(h.id); });
        // The caller owns the handle and closes it; the temporary runner is already gone by then.
        sqlite3_close(reader);
        // Twelve as on the shared connection, though searched in capitals.
        QCOMPARE(found.size(), 12);
        // A file that does not exist gives null and a non-empty error.
        QVERIFY(!TSearchRunner::OpenReader(m_db->path() + ".missing", &error));
        QVERIFY(!error.isEmpty());
    }

private:
    std::unique_ptr<TClientDbFixture> m_db;
    std::unique_ptr<TSearchFixture> m_f;
};

// No widgets are made here, so no full QApplication is needed.
QTEST_GUILESS_MAIN(TestSearchStores)
#include "tst_searchstores.moc"
