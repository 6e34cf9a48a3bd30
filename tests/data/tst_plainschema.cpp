// A Quillon database opens in the sqlite3 shell, and files made by earlier versions (whose
// schema named the program's collation) are rewritten once, with their data unchanged.
#include "data/client.h"
#include "data/db_update.h"
#include "data/dberror.h"
#include "data/plainschema.h"
#include "data/query.h"
#include "data/sqlfunctions.h"
#include "dbfixture.h"
#include "sqliteshell.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {
// What a support person or a backup script runs: the integrity check, a count of every table,
// and an ORDER BY and an equality on every text column. All of it in the shell, which knows
// nothing of Quillon.
void checkInShell(const QString& db) {
    const TSqliteShell tables = TSqliteShell::script(
        db, u"SELECT m.name || '|' || p.name FROM sqlite_master m, pragma_table_info(m.name) p "
            "WHERE m.type = 'table' AND upper(p.type) = 'TEXT';"_s);
    QVERIFY2(tables.exitCode == 0, qPrintable(tables.err));
    QString sql = u"PRAGMA integrity_check;\n"_s;
    QStringList seen;
    const QStringList columns = tables.out.split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(columns.size() > 30);
    for (const QString& line : columns) {
        const QString table = u'"' + line.section(u'|', 0, 0) + u'"';
        const QString column = u'"' + line.section(u'|', 1, 1) + u'"';
        if (!seen.contains(table)) {
            seen << table;
            sql += u"SELECT count(*) FROM "_s + table + u";\n"_s;
        }
        sql += u"SELECT count(*) FROM (SELECT "_s + column + u" FROM "_s + table + u" ORDER BY "_s +
               column + u");\n"_s;
        sql += u"SELECT count(*) FROM "_s + table + u" WHERE "_s + column + u" = 'x';\n"_s;
    }
    const TSqliteShell run = TSqliteShell::script(db, sql);
    QVERIFY2(run.exitCode == 0 && run.err.isEmpty(), qPrintable(run.err));
    QVERIFY2(run.out.startsWith(u"ok\n"_s), qPrintable(run.out.left(200)));
    QCOMPARE(run.out.count(u'\n'), 1 + seen.size() + 2 * columns.size());
}

// Every table's rows, read on a connection of its own that knows the old collation.
QMap<QString, QByteArray> digests(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    SqlFunctions::registerAll(db, nullptr);
    QMap<QString, QByteArray> out;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &st, nullptr);
    QStringList tables;
    while (sqlite3_step(st) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (const QString& t : tables)
        out[t] = TPlainSchema::TableDigest(db, t);
    // The engine's own counters table: the same counters, in whatever row order.
    out.remove(u"sqlite_sequence"_s);
    sqlite3_prepare_v2(db, "SELECT name || '=' || seq FROM sqlite_sequence ORDER BY name", -1, &st,
                       nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        out[u"counters"_s] += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// A database as an earlier version made it: every text column and the name indexes name the
// collation. Its rows hold what real files hold: letters of every alphabet, CR LF, nulls
// written by other programs, a picture, and a deleted last client (ids are never reused).
void makeOldFile(const QString& path, const QString& version = u"1.3"_s) {
    QFile schemaFile(QStringLiteral(QUILLON_TEST_DATA_DIR "/schema-qnocase.sql"));
    QVERIFY(schemaFile.open(QIODevice::ReadOnly));
    QByteArray sql = schemaFile.readAll();
    sql += "UPDATE settings SET value = " + version.toUtf8() +
           ";"
           "INSERT INTO client (ledtCompanyName, memAddress, ledtOffice) VALUES"
           " ('Émile Zola & Fils', '1 Rue Haute' || char(13, 10) || 'Paris', '01 23'),"
           " ('acme ltd', 'Leeds', NULL), ('Σοφία', '', '0161'), ('ZZ deleted', '', '');"
           "DELETE FROM client WHERE ledtCompanyName = 'ZZ deleted';"
           "INSERT INTO letters (clientid, \"desc\", letter, \"file\") VALUES"
           " (1, 'Brief', 'Lieber Herr Müller', x'89504E470D0A1A0A00FF');"
           "INSERT INTO users (username, password) VALUES ('Ann', 'x');"
           "INSERT INTO settings (variable, value) VALUES ('number', 42), ('text', '42 ');";
    ExecOnFile(path, sql, SqlFunctions::registerAll);
}

// The program's start on a file: open, check, bring up to date.
QString startOn(const QString& path) {
    TdmAccess access(path);
    access.Open();
    access.CheckFile();
    Tdb_update update;
    try {
        update.Upgrade();
    } catch (const TStartupError& e) {
        qWarning("%s", qPrintable(e.message()));
        throw;
    }
    return update.BackupPath();
}
} // namespace

class TestPlainSchema : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        TAppPaths::setInstalledDir(QStringLiteral(QUILLON_SHARE_DIR));
        if (!TSqliteShell::available())
            QSKIP("the sqlite3 shell is not installed (Debian package sqlite3)");
    }

    void newDatabaseOpensInShell() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Quillon.qdb"_s);
        QVERIFY(startOn(path).isEmpty());
        checkInShell(path);
        QCOMPARE(TSqliteShell::script(path, u"PRAGMA user_version;"_s).out.trimmed(), u"1"_s);
    }

    void sampleFilledDatabaseOpensInShell() {
        QTemporaryDir dir;
        QProcess p;
        p.start(QStringLiteral(QUILLON_BIN_DIR "/quillon-sample"),
                {u"--data-dir"_s, dir.path(), u"--clients"_s, u"60"_s});
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        const QString path = dir.filePath(u"Quillon.qdb"_s);
        QVERIFY(
            TSqliteShell::script(path, u"SELECT count(*) FROM client;"_s).out.trimmed().toInt() >=
            60);
        checkInShell(path);
    }

    void olderFileIsRewrittenWithItsDataUnchanged_data() {
        QTest::addColumn<QString>("version");
        QTest::newRow("current version") << u"1.3"_s;
        QTest::newRow("older version, upgraded too") << u"1.2"_s;
    }
    void olderFileIsRewrittenWithItsDataUnchanged() {
        QFETCH(QString, version);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Quillon.qdb"_s);
        makeOldFile(path, version);
        QVERIFY(
            TSqliteShell::script(path, u"PRAGMA integrity_check;"_s).err.contains(u"QNOCASE"_s));
        QMap<QString, QByteArray> before = digests(path);

        const QString backup = startOn(path);

        // The copy beside the database holds the file as it was (the engine's page copy; the
        // file header's counters differ).
        QVERIFY(QFileInfo(backup).fileName().startsWith(u"Quillon.qdb.bak-"_s));
        QCOMPARE(QFileInfo(backup).absolutePath(), QFileInfo(path).absolutePath());
        QCOMPARE(digests(backup), before);
        QVERIFY(
            TSqliteShell::script(backup, u"PRAGMA integrity_check;"_s).err.contains(u"QNOCASE"_s));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 QStringList({u"Quillon.qdb"_s, QFileInfo(backup).fileName()}));
        // Every row of every table is what it was; only the version row moves to 1.3.
        QMap<QString, QByteArray> after = digests(path);
        if (version != u"1.3"_s) {
            QVERIFY(after[u"settings"_s] != before[u"settings"_s]);
            before.remove(u"settings"_s);
            after.remove(u"settings"_s);
        }
        QCOMPARE(after.keys(), before.keys());
        for (const QString& table : before.keys())
            QVERIFY2(after[table] == before[table], qPrintable(table));
        checkInShell(path);
        const TSqliteShell shell = TSqliteShell::script(
            path, u"PRAGMA user_version; SELECT seq FROM sqlite_sequence WHERE name = 'client';"
                  "SELECT count(*) FROM sqlite_master WHERE sql LIKE '%QNOCASE%';"_s);
        QCOMPARE(shell.out, u"1\n4\n0\n"_s);

        // The program still compares in any case, for every alphabet.
        {
            TdmAccess access(path);
            access.Open();
            QVERIFY(TClient::CompanyNameInUse(u"ÉMILE ZOLA & FILS"_s));
            QVERIFY(TClient::CompanyNameInUse(u"σοφία"_s));
            QCOMPARE(TQuery::column(
                         u"SELECT ledtCompanyName FROM client ORDER BY ledtCompanyName COLLATE "
                         "QNOCASE"_s),
                     QStringList({u"acme ltd"_s, u"Émile Zola & Fils"_s, u"Σοφία"_s}));
            TQuery insert(u"INSERT INTO client (ledtCompanyName) VALUES ('New')"_s);
            insert.exec();
            QCOMPARE(insert.lastInsertId().toInt(), 5);
        }
        QVERIFY(QFile::remove(path)); // the row just added
        QVERIFY(QFile::copy(backup, path));
        QVERIFY(startOn(path) != backup);

        // The next start finds nothing to do.
        const QByteArray rewritten = readAll(path);
        QVERIFY(startOn(path).isEmpty());
        QCOMPARE(readAll(path), rewritten);
    }

    // A backup that cannot be made stops the rewrite before anything is changed.
    void failedBackupLeavesFileUntouched() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Quillon.qdb"_s);
        makeOldFile(path);
        const QByteArray original = readAll(path);
        const QDateTime when(QDate(2026, 3, 1), QTime(9, 30));
        const QString backup = TPlainSchema::BackupPath(path, when);
        QVERIFY(QDir().mkpath(backup + u".part/in-the-way"_s));
        {
            TdmAccess access(path);
            access.Open();
            TTransaction transaction;
            QVERIFY_THROWS_EXCEPTION(TDbError, TPlainSchema::Rewrite(path, when));
        }
        QCOMPARE(readAll(path), original);
        QVERIFY(!QFileInfo::exists(backup));
    }

    void backupNamesAreNeverReused() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Quillon.qdb"_s);
        const QDateTime when(QDate(2026, 3, 1), QTime(9, 30, 5));
        const QString first = TPlainSchema::BackupPath(path, when);
        QCOMPARE(first, path + u".bak-20260301-093005"_s);
        QFile f(first);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(TPlainSchema::BackupPath(path, when), first + u"-2"_s);
    }

    void collationClauseRemoved_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("plain");
        QTest::newRow("column") << u"CREATE TABLE t (a TEXT COLLATE QNOCASE DEFAULT '')"_s
                                << u"CREATE TABLE t (a TEXT DEFAULT '')"_s;
        QTest::newRow("quoted, lower case")
            << u"CREATE TABLE t (a text collate \"qnocase\")"_s << u"CREATE TABLE t (a text)"_s;
        QTest::newRow("index") << u"CREATE INDEX i ON t (a COLLATE QNOCASE, b)"_s
                               << u"CREATE INDEX i ON t (a, b)"_s;
        QTest::newRow("other collation kept") << u"CREATE TABLE t (a TEXT COLLATE NOCASE)"_s
                                              << u"CREATE TABLE t (a TEXT COLLATE NOCASE)"_s;
        QTest::newRow("longer name kept") << u"CREATE TABLE t (a TEXT COLLATE QNOCASE2)"_s
                                          << u"CREATE TABLE t (a TEXT COLLATE QNOCASE2)"_s;
    }
    void collationClauseRemoved() {
        QFETCH(QString, sql);
        QFETCH(QString, plain);
        QCOMPARE(TPlainSchema::WithoutCollation(sql), plain);
        QCOMPARE(TPlainSchema::NamesCollation(sql), sql != plain);
    }
};

QTEST_GUILESS_MAIN(TestPlainSchema)
#include "tst_plainschema.moc"
