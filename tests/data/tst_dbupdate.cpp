/*
 * Checks Tdb_update, which reads datafile_version from settings and brings the open database to
 * version 1.3. Each test opens the file through a TdmAccess first, because the upgrade works on
 * that connection. From 1.0 to 1.2, from a file with no version row, or from 1.4, Upgrade creates
 * letter_templates unless a table by that name exists, then writes version 1.3. For a current file
 * it writes nothing unless it adds the diary index. Version 0.9 is refused with a TStartupError;
 * SQL failures surface as TDbError and leave the stored version as it was.
 */
#include "data/db_update.h"
#include "data/dberror.h"
#include "data/query.h"
#include "dbfixture.h"
#include "sqliteshell.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <sqlite3.h>

// Old data files are built with plain SQLite, as an earlier version of the program left them.
class TestDbUpdate : public QObject {
    Q_OBJECT

private:
    // Builds the file with plain SQLite and registers none of the program's functions.
    static void makeFile(const QString& path, const QString& sql) {
        ExecOnFile(path, sql.toUtf8());
    }

private slots:
    void initTestCase() { TAppPaths::setInstalledDir(QStringLiteral(QUILLON_SHARE_DIR)); }

    void upgradesOlderFiles_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("creates");
        // Every row starts from a settings table and a letters table and adds its own version row,
        // or none.
        const QString base = QStringLiteral("CREATE TABLE settings (variable TEXT, value);"
                                            "CREATE TABLE letters (id INTEGER PRIMARY KEY);");
        for (const char* v : {"1.0", "1.1", "1.2"})
            QTest::newRow(v) << base + QStringLiteral("INSERT INTO settings VALUES "
                                                      "('datafile_version', %1);")
                                           .arg(QLatin1String(v))
                             << true;
        // A version stored as the text '1.2' must be handled the same as the number.
        QTest::newRow("1.2 as text") << base + QStringLiteral("INSERT INTO settings VALUES "
                                                              "('datafile_version', '1.2');")
                                     << true;
        QTest::newRow("no version row") << base << true;
        // A file marked 1.4 is also taken to 1.3 and gains the table.
        QTest::newRow("newer 1.4") << base + QStringLiteral("INSERT INTO settings VALUES "
                                                            "('datafile_version', 1.4);")
                                   << true;
        // SQLite table names ignore ASCII case, so LETTER_TEMPLATES already counts as the table.
        // The upgrade keeps that spelling, creates nothing, and still writes version 1.3.
        QTest::newRow("table in upper case")
            << base + QStringLiteral("CREATE TABLE LETTER_TEMPLATES (id INTEGER PRIMARY KEY);"
                                     "INSERT INTO settings VALUES ('datafile_version', 1.1);")
            << false;
    }
    void upgradesOlderFiles() {
        QFETCH(QString, setup);
        QFETCH(bool, creates);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/old.qdb");
        makeFile(path, setup);
        TdmAccess access(path);
        access.Open();
        Tdb_update update;
        QVERIFY(update.Upgrade());
        // After Upgrade, ReadVersion gives 1.3 and settings holds exactly one row, whose value
        // reads back as "1.3".
        QCOMPARE(update.ReadVersion(), 1.3);
        QCOMPARE(TQuery::column(QStringLiteral("SELECT value FROM settings")),
                 QStringList{QStringLiteral("1.3")});
        // LIKE ignores ASCII case in SQLite, so this finds the table under either spelling, and
        // the size check shows only one exists.
        const QStringList tables = TQuery::column(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name "
                           "LIKE 'letter_templates'"));
        QCOMPARE(tables.size(), 1);
        QCOMPARE(tables.first(),
                 creates ? QStringLiteral("letter_templates") : QStringLiteral("LETTER_TEMPLATES"));
        if (creates) {
            // The table made by the upgrade is the one a new database has.
            const QStringList sql = TQuery::column(
                QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'letter_templates'"));
            // The stored CREATE text must equal TemplatesTableSql exactly. The insert with
            // clientid -1 and an RTF blob shows the columns it names are there.
            QCOMPARE(sql, QStringList{Tdb_update::TemplatesTableSql()});
            TQuery ins(QStringLiteral("INSERT INTO letter_templates (clientid, \"desc\", \"file\") "
                                      "VALUES (-1, 'T', ?)"));
            ins.bind(QByteArray("{\\rtf1 }")).exec();
        }
        // The next start does nothing.
        QVERIFY(update.Upgrade());
        QCOMPARE(TQuery::column(QStringLiteral("SELECT value FROM settings")).size(), 1);
    }

    void blankDatabaseIsCurrent() {
        DbFixture db;
        // A blank database already reads as 1.3 and has the templates table and the letter types 0
        // to 5. After Upgrade and Close, its bytes must be the same as before.
        const QByteArray before = readAll(db.path());
        Tdb_update update;
        QCOMPARE(update.ReadVersion(), 1.3);
        QVERIFY(update.Upgrade());
        QCOMPARE(TQuery::column(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = "
                                               "'letter_templates'")),
                 QStringList{Tdb_update::TemplatesTableSql()});
        QCOMPARE(TQuery::column(QStringLiteral("SELECT value FROM settings WHERE variable = "
                                               "'datafile_version'")),
                 QStringList{QStringLiteral("1.3")});
        QCOMPARE(TQuery::column(QStringLiteral("SELECT \"type\" FROM letterTypes ORDER BY 1")),
                 (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                              QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")}));
        db.access->Close();
        QCOMPARE(readAll(db.path()), before);
    }

    // A diary made by an earlier version gains the index its days are read by, once.
    void olderDiaryGainsItsIndex() {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/diary.qdb");
        makeFile(path, QStringLiteral(
                           "CREATE TABLE settings (variable TEXT, value);"
                           "INSERT INTO settings VALUES ('datafile_version', 1.3);"
                           "CREATE TABLE ocalendar (id INTEGER PRIMARY KEY, startdate REAL, "
                           "enddate REAL);"
                           "INSERT INTO ocalendar VALUES (1, 45000.375, 45000.4166);"));
        {
            TdmAccess access(path);
            access.Open();
            // The 1.3 file with an ocalendar table gains the index ocalendar_enddate on (enddate,
            // startdate). A second open and Upgrade must leave the file byte for byte the same, so
            // the index is not made again.
            QVERIFY(Tdb_update().Upgrade());
            QCOMPARE(TQuery::column(QStringLiteral(
                         "SELECT sql FROM sqlite_master WHERE name = 'ocalendar_enddate'")),
                     QStringList{QStringLiteral(
                         "CREATE INDEX ocalendar_enddate ON ocalendar (enddate, startdate)")});
            access.Close();
        }
        const QByteArray before = readAll(path);
        {
            TdmAccess access(path);
            access.Open();
            QVERIFY(Tdb_update().Upgrade());
            access.Close();
        }
        QCOMPARE(readAll(path), before);
    }

    void currentVersionWritesNothing() {
        // No table list is read, so even a file missing letter_templates is left alone.
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/cur.qdb");
        makeFile(path, QStringLiteral("CREATE TABLE settings (variable TEXT, value);"
                                      "INSERT INTO settings VALUES ('datafile_version', 1.3);"));
        const QByteArray before = readAll(path);
        {
            TdmAccess access(path);
            access.Open();
            QVERIFY(Tdb_update().Upgrade());
        }
        QCOMPARE(readAll(path), before);
    }

    void version09IsRefusedUnchanged() {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/old.qdb");
        // 0.9 is refused with a fixed message even though letter_templates exists, and the file's
        // bytes stay as they were.
        makeFile(path, QStringLiteral("CREATE TABLE settings (variable TEXT, value);"
                                      "CREATE TABLE letter_templates (id INTEGER);"
                                      "INSERT INTO settings VALUES ('datafile_version', 0.9);"));
        const QByteArray before = readAll(path);
        {
            TdmAccess access(path);
            access.Open();
            try {
                Tdb_update().Upgrade();
                QFAIL("0.9 accepted");
            } catch (const TStartupError& e) {
                QCOMPARE(e.message(),
                         QStringLiteral("This file version is no longer supported and Quillon will "
                                        "close, please contact Brackwell support"));
            }
        }
        QCOMPARE(readAll(path), before);
    }

    void fileWithoutSettingsFailsWithEngineText() {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/other.qdb");
        // Without a settings table, the TDbError carries SQLite's own "no such table" text.
        makeFile(path, QStringLiteral("CREATE TABLE something (a);"));
        TdmAccess access(path);
        access.Open();
        try {
            Tdb_update().Upgrade();
            QFAIL("no error");
        } catch (const TDbError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("no such table: settings")),
                     qPrintable(e.message()));
        }
    }

    // Another program holds the write lock for a moment: the upgrade waits for it (busy
    // timeout) instead of failing at once with "database is locked".
    void upgradeWaitsForAnotherWriter() {
        const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (shell.isEmpty())
            QSKIP("the sqlite3 shell is not installed (Debian package sqlite3)");
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/old.qdb");
        makeFile(path, QStringLiteral("CREATE TABLE settings (variable TEXT, value);"
                                      "INSERT INTO settings VALUES ('datafile_version', 1.2);"));
        TdmAccess access(path);
        access.Open();
        QFile script(dir.path() + QStringLiteral("/hold.sql"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script sets the shell's wait, takes the write lock with BEGIN IMMEDIATE and inserts
        // a row of its own. COMMIT comes later from the pipe.
        script.write(".timeout 5000\nBEGIN IMMEDIATE;\n"
                     "INSERT INTO settings VALUES ('other', 1);\n");
        script.close();
        QProcess other;
        // sh gets the sqlite3 path as $0, the database as $1 and the script as $2. The brace group
        // sends the script, waits one second and then sends COMMIT, so the lock is held for about
        // that long.
        other.start(QStringLiteral("sh"),
                    {QStringLiteral("-c"),
                     QStringLiteral("{ cat \"$2\"; sleep 1; echo 'COMMIT;'; } | \"$0\" -batch "
                                    "-bail \"$1\""),
                     shell, path, script.fileName()});
        QVERIFY(other.waitForStarted());
        // Wait until the other program has the lock.
        sqlite3* probe = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &probe), SQLITE_OK);
        bool held = false;
        // BEGIN IMMEDIATE from the probe gives SQLITE_BUSY only while another connection holds the
        // write lock. If the probe gets the lock instead, it rolls back and tries again every 20
        // ms, up to 5 seconds, so Upgrade surely meets a held lock.
        for (QDeadlineTimer deadline(5000); !held && !deadline.hasExpired();) {
            held = sqlite3_exec(probe, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_BUSY;
            if (!held) {
                sqlite3_exec(probe, "ROLLBACK", nullptr, nullptr, nullptr);
                QThread::msleep(20);
            }
        }
        sqlite3_close(probe);
        QVERIFY(held);

        Tdb_update update;
        // Upgrade must succeed once the lock is freed, and the other program's commit must land
        // too. Both settings rows are then present, with the version at 1.3.
        QVERIFY(update.Upgrade());
        QVERIFY(other.waitForFinished(10000));
        QCOMPARE(other.exitCode(), 0);
        QCOMPARE(update.ReadVersion(), 1.3);
        QCOMPARE(TQuery::column(QStringLiteral("SELECT variable FROM settings ORDER BY 1")),
                 QStringList({QStringLiteral("datafile_version"), QStringLiteral("other")}));
    }

    void failedCreateKeepsOldVersion() {
        // A view named like the table makes CREATE TABLE fail after the version was read.
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/old.qdb");
        makeFile(path, QStringLiteral("CREATE TABLE settings (variable TEXT, value);"
                                      "CREATE VIEW letter_templates AS SELECT 1;"
                                      "INSERT INTO settings VALUES ('datafile_version', 1.1);"));
        TdmAccess access(path);
        access.Open();
        Tdb_update update;
        // A view named letter_templates makes CREATE TABLE fail. The TDbError comes out of
        // Upgrade, and the stored version is still 1.1, so it was not written before the failing
        // step.
        QVERIFY_THROWS_EXCEPTION(TDbError, update.Upgrade());
        QCOMPARE(update.ReadVersion(), 1.1);
    }
};

QTEST_GUILESS_MAIN(TestDbUpdate)
#include "tst_dbupdate.moc"
