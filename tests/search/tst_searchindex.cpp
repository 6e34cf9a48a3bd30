// The search index on a real database: the same hits as reading every row for a table of
// search texts, kept in step with writes from any SQLite tool, rebuilt for a changed schema,
// and a missing or damaged index answered by reading every row.
#undef QT_NO_CAST_FROM_ASCII

#include "clientdbfixture.h"
#include "data/dbcontainer.h"
#include "search/searchindex.h"
#include "search/searchstores.h"
#include "searchfixture.h"

#include <QRandomGenerator>
#include <QTest>
#include <sqlite3.h>

namespace {
QStringList search(const QString& text, bool useIndex, bool* usedIndex = nullptr) {
    QStringList out;
    TSearchRunner runner(TdmAccess::handle());
    runner.SetUseIndex(useIndex);
    runner.Run(text, 0, [&](TSearchHit&& hit) {
        out << QString("%1:%2:%3").arg(hit.store).arg(hit.id).arg(hit.context);
    });
    if (usedIndex)
        *usedIndex = runner.UsedIndex();
    return out;
}

// A few hundred rows of varied text in every store, some in other alphabets, some with quotes
// and line breaks.
void generate() {
    QRandomGenerator random(11);
    const QStringList words{"fee",   "invoice", "Émile",  "ÉMILE",  "σοφία", "ΣΟΦΊΑ",  "Олег",
                            "\"quoted\"", "O'Brien", "100%",   "a_b",   "line\r\nbreak", "2024",
                            "quokka", "naïve",  "straße", "東京",   "x"};
    const auto sentence = [&] {
        QStringList parts;
        for (int i = 0, n = 2 + random.bounded(6); i < n; ++i)
            parts << words.at(random.bounded(int(words.size())));
        return parts.join(' ');
    };
    TTransaction t;
    for (int i = 0; i < 60; ++i) {
        const int client = TSearchFixture::insert(
            "INSERT INTO client (ledtCompanyName, memAddress) VALUES (?, ?)", {sentence(), sentence()});
        TSearchFixture::insert("INSERT INTO letters (clientid, \"desc\", letter) VALUES (?, ?, ?)",
                               {i % 5 == 0 ? 0 : client, sentence(), sentence().repeated(20)});
        TSearchFixture::insert("INSERT INTO contacts (client_id, Firstname, Lastname) VALUES (?, ?, ?)",
                               {i % 3 == 0 ? 0 : client, sentence(), sentence()});
        TSearchFixture::insert("INSERT INTO notes (clientid, \"desc\", notes) VALUES (?, ?, ?)",
                               {client, sentence(), sentence()});
        const int account = TSearchFixture::insert(
            "INSERT INTO accounts (client_id, tdesc, tvalue) VALUES (?, ?, ?)",
            {client, sentence(), random.bounded(100000) / 100.0});
        TSearchFixture::insert("INSERT INTO invoice_lines (account_id, idesc, ivalue) VALUES (?, ?, ?)",
                               {account, sentence(), 12.5});
        TSearchFixture::insert("INSERT INTO ocalendar (subject, notes, startdate) VALUES (?, ?, ?)",
                               {sentence(), sentence(), 45000.5 + i});
        TSearchFixture::insert("INSERT INTO otodo (\"desc\", notes) VALUES (?, ?)", {sentence(), sentence()});
        TSearchFixture::insert("INSERT INTO onotes (\"desc\", notes) VALUES (?, ?)", {sentence(), sentence()});
    }
    t.commit();
}
} // namespace

class TestSearchIndex : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_db = std::make_unique<TClientDbFixture>();
        m_f = std::make_unique<TSearchFixture>();
        generate();
        TSearchIndex index(TdmAccess::handle());
        QVERIFY(!index.IsCurrent());
        QVERIFY(index.Rebuild());
        QVERIFY(index.IsCurrent());
    }
    void cleanup() {
        m_f.reset();
        m_db.reset();
    }

    // The same hits, in the same order, as reading every row.
    void agreesWithTheScan_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("indexed");
        QTest::newRow("word") << "quokka" << true;
        QTest::newRow("common short word") << "fee" << true;
        QTest::newRow("one character") << "x" << false;
        QTest::newRow("two characters") << "fe" << false;
        QTest::newRow("accents, other case") << "émile" << true;
        QTest::newRow("Greek, other case") << "ΣΟΦΊΑ" << true;
        QTest::newRow("Cyrillic") << "олег" << true;
        QTest::newRow("quotes") << "\"quoted\"" << true;
        QTest::newRow("apostrophe") << "o'brien" << true;
        QTest::newRow("percent") << "100%" << true;
        QTest::newRow("underscore") << "a_b" << true;
        QTest::newRow("digits") << "2024" << true;
        QTest::newRow("a decimal amount") << "12.5" << true;
        QTest::newRow("across a line break") << "line\r\nbreak" << true;
        QTest::newRow("two words") << "fee invoice" << true;
        QTest::newRow("CJK") << "東京" << false;
        QTest::newRow("sharp s") << "STRASSE" << true;
        QTest::newRow("not there") << "zzzzqqq" << true;
        QTest::newRow("10,000 characters") << QString("quokka ").repeated(1430) << true;
    }
    void agreesWithTheScan() {
        QFETCH(QString, text);
        QFETCH(bool, indexed);
        bool used = false;
        const QStringList viaIndex = search(text, true, &used);
        QCOMPARE(used, indexed);
        QCOMPARE(viaIndex, search(text, false));
    }

    // Writes from any tool reach the index through its triggers and the next sync.
    void keptInStep() {
        TSearchIndex index(TdmAccess::handle());
        const QString probe = "wombat";
        QVERIFY(search(probe, true).isEmpty());
        // Inserted, updated (also its id), deleted, with plain SQL as the sqlite3 shell would.
        TQuery::execute(QString("UPDATE notes SET notes = 'a wombat here' WHERE id = %1").arg(m_f->note));
        TQuery::execute("INSERT INTO otodo (\"desc\") VALUES ('Feed the WOMBAT')");
        TQuery::execute(QString("UPDATE client SET memNotes = 'WOMBAT' WHERE id = %1").arg(m_f->otherClient));
        TQuery::execute(QString("UPDATE client SET id = 9000 WHERE id = %1").arg(m_f->otherClient));
        // Not synced yet: the changed rows are candidates all the same.
        QCOMPARE(search(probe, true), search(probe, false));
        QCOMPARE(search(probe, true).size(), 3);
        QCOMPARE(index.Sync(), 4); // the client once, though its id changed: its old key was pending
        QCOMPARE(search(probe, true), search(probe, false));
        // The old text no longer finds a row: the quokka of the note was replaced.
        TQuery::execute(QString("DELETE FROM otodo WHERE \"desc\" = 'Feed the WOMBAT'"));
        TQuery::execute(QString("UPDATE notes SET notes = 'gone' WHERE id = %1").arg(m_f->note));
        QCOMPARE(index.Sync(), 2);
        QCOMPARE(search(probe, true), search(probe, false));
        QCOMPARE(search("quokka", true), search("quokka", false));
        QCOMPARE(index.Sync(), 0);
        QVERIFY(index.IsCurrent());
    }

    // Many rows written at once (an import): the sync reports its progress, and stopped it
    // leaves them pending, where they are found all the same.
    void largeSyncStopped() {
        TSearchIndex index(TdmAccess::handle());
        {
            TTransaction t;
            for (int i = 0; i < 2500; ++i)
                TSearchFixture::insert("INSERT INTO onotes (\"desc\") VALUES (?)",
                                       {QString("Imported note %1 about a numbat").arg(i)});
            t.commit();
        }
        QCOMPARE(index.Pending(), qint64(2500));
        QList<qint64> reported;
        QCOMPARE(index.Sync([&](qint64 done, qint64 total) {
                     reported << done << total;
                     return false;
                 }),
                 0);
        QCOMPARE(reported, (QList<qint64>{1000, 2500}));
        QCOMPARE(index.Pending(), qint64(2500));
        bool used = false;
        QCOMPARE(search("numbat", true, &used).size(), 2500);
        QVERIFY(used);
        QCOMPARE(index.Sync([](qint64, qint64) { return true; }), 2500);
        QCOMPARE(index.Pending(), qint64(0));
        QCOMPARE(search("numbat", true), search("numbat", false));
    }

    // A column added later makes the index out of date: the search reads every row until it
    // is rebuilt, and then finds the new column through it.
    void schemaChange() {
        TQuery::execute("ALTER TABLE otodo ADD COLUMN place TEXT DEFAULT ''");
        TQuery::execute("UPDATE otodo SET place = 'the platypus pond' WHERE id = 1");
        TSearchIndex index(TdmAccess::handle());
        QVERIFY(!index.IsCurrent());
        bool used = true;
        QCOMPARE(search("platypus", true, &used).size(), 1);
        QVERIFY(!used);
        QVERIFY(index.Rebuild());
        QCOMPARE(search("platypus", true, &used).size(), 1);
        QVERIFY(used);
    }

    // Missing or damaged, the index never costs a hit.
    void missingOrDamaged() {
        const QStringList expected = search("quokka", false);
        TSearchIndex index(TdmAccess::handle());
        TQuery::execute("UPDATE search_index_data SET block = x'0102030405' WHERE id > 10");
        QCOMPARE(search("quokka", true), expected);
        index.Drop();
        QVERIFY(!index.IsCurrent());
        bool used = true;
        QCOMPARE(search("quokka", true, &used), expected);
        QVERIFY(!used);
        // Writes without the index work as before.
        TQuery::execute("INSERT INTO otodo (\"desc\") VALUES ('no index')");
    }

    // A rebuild stopped part-way leaves the file as it was: the index before it, or none.
    void stoppedRebuild() {
        TSearchIndex index(TdmAccess::handle());
        const auto stop = [](qint64, qint64) { return false; };
        QVERIFY(!index.Rebuild(stop));
        QVERIFY(index.IsCurrent());
        index.Drop();
        QVERIFY(!index.Rebuild(stop));
        QVERIFY(!index.IsCurrent());
        QCOMPARE(TClientDbFixture::count(
                     "SELECT count(*) FROM sqlite_master WHERE name LIKE 'search%'"),
                 0);
    }

private:
    std::unique_ptr<TClientDbFixture> m_db;
    std::unique_ptr<TSearchFixture> m_f;
};

QTEST_GUILESS_MAIN(TestSearchIndex)
#include "tst_searchindex.moc"
