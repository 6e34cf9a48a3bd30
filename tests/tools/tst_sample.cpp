/*
 * Runs the quillon-sample tool as a child process in a throwaway data folder, then opens the
 * SQLite database it wrote and checks its rows with plain SQL. The helper run starts the tool and
 * returns the database path, or an empty string when the tool fails or takes longer than two
 * minutes. The helper rows reads any query back as a list of strings, so whole tables from two
 * runs can be compared with one QCOMPARE. Folders of successful runs stay in the shared list
 * s_dirs until the last test has finished, so their databases remain readable while later checks
 * and comparisons run.
 */
#include "data/sqlfunctions.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

// Runs the sample-data generator as a user would and reads its database back.
class TestSample : public QObject {
    Q_OBJECT

private:
    // Each row comes back as its columns' text joined with '|', so a row (3, 'Acme') gives
    // "3|Acme". A NULL column has no text and reads as an empty string. The database is opened
    // read-only, and the functions of SqlFunctions are registered before preparing so queries can
    // call them. A statement that fails to prepare yields an empty list.
    static QStringList rows(const QString& path, const char* sql) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        SqlFunctions::registerAll(db, nullptr);
        sqlite3_stmt* st = nullptr;
        QStringList out;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                QStringList cols;
                for (int i = 0; i < sqlite3_column_count(st); ++i)
                    cols << QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
                out << cols.join(QLatin1Char('|'));
            }
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }
    // The folder is allocated on the heap so it outlives this call. It is added to s_dirs, and
    // deleted in cleanupTestCase, only when the tool exits with status 0. The returned path names
    // the database file the tool writes into that folder.
    static QString run(const QStringList& args) {
        QTemporaryDir* dir = new QTemporaryDir;
        dir->setAutoRemove(true);
        QProcess p;
        // QUILLON_BIN_DIR is a string literal pasted in front of the tool's name, so the path to
        // the tool is fixed when the test is compiled.
        p.start(QStringLiteral(QUILLON_BIN_DIR "/quillon-sample"),
                QStringList{QStringLiteral("--data-dir"), dir->path()} + args);
        if (!p.waitForFinished(120000) || p.exitCode() != 0)
            return QString();
        s_dirs.append(dir);
        return dir->path() + QStringLiteral("/Quillon.qdb");
    }
    // An inline static member, so one list is shared by every call of run.
    static inline QList<QTemporaryDir*> s_dirs;

private slots:
    void cleanupTestCase() { qDeleteAll(s_dirs); }

    // Two runs with seed 7 must write identical client, letter, contact and account rows, while
    // seed 8 must give a different client table. Every later check is made on the first seed-7
    // database.
    void sameSeedSameData() {
        const QString a = run({QStringLiteral("--clients"), QStringLiteral("300"),
                               QStringLiteral("--seed"), QStringLiteral("7")});
        const QString b = run({QStringLiteral("--clients"), QStringLiteral("300"),
                               QStringLiteral("--seed"), QStringLiteral("7")});
        const QString c = run({QStringLiteral("--clients"), QStringLiteral("300"),
                               QStringLiteral("--seed"), QStringLiteral("8")});
        QVERIFY(!a.isEmpty() && !b.isEmpty() && !c.isEmpty());
        const char* all = "SELECT * FROM client ORDER BY id";
        QCOMPARE(rows(a, all).size(), 300);
        QCOMPARE(rows(a, all), rows(b, all));
        QVERIFY(rows(a, all) != rows(c, all));
        // The file blob goes through hex(). Without it the blob would be read as text only up to
        // its first zero byte, and PNG data has zero bytes, so most of each picture would go
        // uncompared.
        const char* docs =
            "SELECT clientid, \"desc\", letter, hex(\"file\") FROM letters ORDER BY id";
        QCOMPARE(rows(a, docs), rows(b, docs));
        // Every client gets at least one editor letter, so 300 clients give at least 300 rows
        // before the practice's own papers are counted.
        QVERIFY(rows(a, "SELECT count(*) FROM letters").first().toInt() >= 300);
        // Every document belongs to a client or to the practice; every body written in the
        // editor is an RTF stream, some with tables; attached files are PDFs and pictures.
        QCOMPARE(rows(a, "SELECT count(*) FROM letters WHERE (clientid NOT IN (SELECT id FROM "
                         "client) AND clientid <> 0) OR (source = 0 AND substr(\"file\", 1, 6) "
                         "<> CAST('{\\rtf1' AS BLOB))")
                     .first(),
                 QStringLiteral("0"));
        // After C++ unescaping the SQL pattern is \trowd, the RTF control word that opens a table
        // row. makeLetter adds a fee table to about 30 percent of letters.
        QVERIFY(rows(a, "SELECT 1 FROM letters WHERE source = 0 AND instr(\"file\", "
                        "CAST('\\trowd' AS BLOB)) > 0")
                    .size() > 20);
        QVERIFY(rows(a, "SELECT 1 FROM letters WHERE source = 0 AND length(letter) > 800").size() >
                100);
        // Attached files have source 1. A PDF must begin with the bytes %PDF-.
        QVERIFY(rows(a, "SELECT 1 FROM letters WHERE source = 1 AND letter LIKE '%.pdf' AND "
                        "substr(\"file\", 1, 5) = CAST('%PDF-' AS BLOB)")
                    .size() > 20);
        // A PNG signature carries the letters PNG at bytes 2 to 4, after its first non-ASCII byte.
        QVERIFY(rows(a, "SELECT 1 FROM letters WHERE source = 1 AND letter LIKE '%.png' AND "
                        "substr(\"file\", 2, 3) = CAST('PNG' AS BLOB)")
                    .size() > 20);
        // With 300 clients the practice gets 3 + 300 / 25 = 15 editor documents and two attached
        // files, an insurance PDF and an office picture, so the bounds of 3 and 2 hold with room
        // to spare.
        QVERIFY(rows(a, "SELECT 1 FROM letters WHERE clientid = 0 AND source = 0").size() >= 3);
        QVERIFY(rows(a, "SELECT 1 FROM letters WHERE clientid = 0 AND source = 1").size() >= 2);
        // Notes and contacts belong to the clients; dates of birth are whole days.
        QCOMPARE(rows(a, "SELECT count(*) FROM notes WHERE clientid NOT IN (SELECT id FROM "
                         "client)")
                     .first(),
                 QStringLiteral("0"));
        QVERIFY(rows(a, "SELECT 1 FROM notes").size() > 200);
        QVERIFY(
            rows(a, "SELECT 1 FROM contacts WHERE client_id IN (SELECT id FROM client)").size() >
            200);
        // DOB is bound as a whole number held in a double, so casting it to INTEGER must leave it
        // unchanged.
        QCOMPARE(rows(a, "SELECT count(*) FROM contacts WHERE DOB <> CAST(DOB AS INTEGER)").first(),
                 QStringLiteral("0"));
        QCOMPARE(rows(a, "SELECT * FROM contacts ORDER BY id"),
                 rows(b, "SELECT * FROM contacts ORDER BY id"));
        // Accounts: every type, each invoice with lines summing to its amount, all within the
        // ten years.
        QCOMPARE(rows(a, "SELECT DISTINCT ttype FROM accounts ORDER BY ttype"),
                 (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                              QStringLiteral("3")}));
        // Invoices are ttype 0. Their lines are stored as cents divided by 100 in floating point,
        // so the sum is compared within 0.001 rather than for exact equality.
        QCOMPARE(rows(a, "SELECT count(*) FROM accounts a WHERE ttype = 0 AND abs(tvalue - "
                         "(SELECT sum(ivalue) FROM invoice_lines WHERE account_id = a.id)) > "
                         "0.001")
                     .first(),
                 QStringLiteral("0"));
        QCOMPARE(rows(a, "SELECT count(*) FROM accounts WHERE tdate < 42005 OR tdate >= 45700 OR "
                         "client_id NOT IN (SELECT id FROM client)")
                     .first(),
                 QStringLiteral("0"));
        // The organiser: appointments (one across midnight, several in one hour), tasks with
        // some done (stored as -1), its own notes and contacts.
        QVERIFY(rows(a, "SELECT 1 FROM ocalendar").size() > 20);
        // Random diary entries start by 16:45 and last at most two hours, so they end the same
        // day. Only the filing deadline (22:00 plus three hours) and the conference (two days and
        // eight hours) end on a later serial day, which makes exactly 2.
        QCOMPARE(rows(a, "SELECT count(*) FROM ocalendar WHERE CAST(enddate AS INTEGER) > "
                         "CAST(startdate AS INTEGER)")
                     .first(),
                 QStringLiteral("2"));
        // Truncating startdate times 24 gives an hour number. The two entries at 10:00 today and
        // the one at 10:15 fall into the same group.
        QVERIFY(rows(a, "SELECT 1 FROM ocalendar GROUP BY CAST(startdate * 24 AS INTEGER) "
                        "HAVING count(*) > 1")
                    .size() >= 1);
        QCOMPARE(rows(a, "SELECT DISTINCT completed FROM otodo ORDER BY completed"),
                 (QStringList{QStringLiteral("-1"), QStringLiteral("0")}));
        QVERIFY(rows(a, "SELECT 1 FROM onotes").size() >= 4);
        // addOrganiser adds one contact with client_id 0 for each of its six roles.
        QVERIFY(rows(a, "SELECT 1 FROM contacts WHERE client_id = 0").size() >= 6);
        QCOMPARE(rows(a, "SELECT * FROM accounts ORDER BY id"),
                 rows(b, "SELECT * FROM accounts ORDER BY id"));
        QCOMPARE(rows(a, "SELECT value FROM settings").first(), QStringLiteral("1.3"));
    }

    // Without --seed the tool uses seed 1, and 2000 clients make the rare cases appear. Addresses
    // always join at least three lines with CR LF. About 5 percent of company names carry quotes,
    // and about 2 percent of all names get a long suffix.
    void clientsOnlyAndVariety() {
        const QString path = run({QStringLiteral("--clients"), QStringLiteral("2000"),
                                  QStringLiteral("--no-documents")});
        QVERIFY(!path.isEmpty());
        QCOMPARE(rows(path, "SELECT count(*) FROM letters").first(), QStringLiteral("0"));
        QCOMPARE(rows(path, "SELECT count(*) FROM client").first(), QStringLiteral("2000"));
        QVERIFY(rows(path, "SELECT 1 FROM client WHERE memAddress LIKE '%' || char(13, 10) || '%'")
                    .size() > 100);
        QVERIFY(!rows(path, "SELECT 1 FROM client WHERE ledtCompanyName LIKE '%\"%'").isEmpty());
        // The suffix alone is longer than 60 characters, so every name that gets it passes this
        // check.
        QVERIFY(!rows(path, "SELECT 1 FROM client WHERE length(ledtCompanyName) > 60").isEmpty());
        // FirstNames holds this name only as Émile, with a capital, so the query finds it only if
        // LIKE folds the case of that accented letter.
        QVERIFY(!rows(path, "SELECT 1 FROM client WHERE ledtCompanyName LIKE '%émile%'").isEmpty());
    }

    // A client count that is not a number makes the tool print its help and exit with status 2. No
    // data folder is given because the arguments are rejected before any folder is needed.
    void badArgumentsFail() {
        QProcess p;
        p.start(QStringLiteral(QUILLON_BIN_DIR "/quillon-sample"),
                {QStringLiteral("--clients"), QStringLiteral("many")});
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 2);
    }
};

QTEST_GUILESS_MAIN(TestSample)
#include "tst_sample.moc"
