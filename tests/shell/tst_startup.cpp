#include "data/backups.h"
#include "data/db_update.h"
#include "data/dbcontainer.h"
#include "platform/apppaths.h"
#include "runquillon.h"
#include "shell/user.h"
#include "sqliteshell.h"
#include "version.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <grp.h>
#include <sqlite3.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

void execSql(const QString& path, const char* sql) {
    ExecOnFile(path, QByteArray(sql));
}

QByteArray digest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A database as the installed blank one, with another version number.
void createWithVersion(const QString& path, double version) {
    TAppPaths::setInstalledDir(QStringLiteral(QUILLON_SHARE_DIR));
    TdmAccess access(path);
    access.Open();
    Tdb_update().WriteVersion(version);
}
} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void firstStartCreatesTheDatabase() {
        QTemporaryDir dir;
        const TRun run = runQuillon({u"--data-dir"_s, dir.path()});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(run.out.startsWith(u"shown "_s));
        QVERIFY(QFile::exists(dir.filePath(u"Quillon.qdb"_s)));
    }

    // A start copies the database once a day, and before an upgrade changes it: checked,
    // complete copies in the backups folder beside it.
    void backupsAtStart() {
        QTemporaryDir dir;
        const QString db = dir.filePath(u"Quillon.qdb"_s);
        createWithVersion(db, 1.2);
        const QByteArray before = digest(db);
        QCOMPARE(runQuillon({u"--data-dir"_s, dir.path()}).exitCode, 0);
        QCOMPARE(runQuillon({u"--data-dir"_s, dir.path()}).exitCode, 0);
        QStringList reasons;
        for (const TBackups::Backup& b : TBackups::List(db)) {
            reasons << b.reason;
            QVERIFY2(TBackups::Check(b.path).isEmpty(), qPrintable(b.path));
        }
        // The upgrade's copy is the day's: no second one that day.
        QCOMPARE(reasons, QStringList{u"upgrade"_s});
        // The upgrade's copy is the file as it was.
        for (const TBackups::Backup& b : TBackups::List(db)) {
            if (b.reason == u"upgrade"_s) {
                TdmAccess copy(b.path);
                copy.Open();
                QCOMPARE(Tdb_update().ReadVersion(), 1.2);
            }
        }
        QVERIFY(digest(db) != before); // upgraded

        // A current file gets the day's copy once, whatever the number of starts.
        QTemporaryDir fresh;
        QCOMPARE(runQuillon({u"--data-dir"_s, fresh.path()}).exitCode, 0);
        QCOMPARE(runQuillon({u"--data-dir"_s, fresh.path()}).exitCode, 0);
        const QList<TBackups::Backup> daily = TBackups::List(fresh.filePath(u"Quillon.qdb"_s));
        QCOMPARE(daily.size(), 1);
        QCOMPARE(daily.first().reason, u"daily"_s);
    }

    void secondStartLeavesACurrentDatabaseAlone() {
        QTemporaryDir dir;
        QCOMPARE(runQuillon({u"--data-dir"_s, dir.path()}).exitCode, 0);
        const QByteArray before = digest(dir.filePath(u"Quillon.qdb"_s));
        const TRun run = runQuillon({u"--data-dir"_s, dir.path()});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(digest(dir.filePath(u"Quillon.qdb"_s)), before);
    }

    void refusedStart_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("message");
        QTest::newRow("database folder missing") << u"missing-folder"_s << u"gone/Quillon.qdb"_s;
        QTest::newRow("not a database")
            << u"not-a-database"_s << u"The file %1 is not a Quillon database."_s;
        QTest::newRow("empty file") << u"empty"_s << u"The file %1 is not a Quillon database."_s;
        QTest::newRow("another program's database")
            << u"other-sqlite"_s << u"The file %1 is not a Quillon database."_s;
        QTest::newRow("missing core table") << u"missing-table"_s << u"The file %1 is damaged."_s;
        QTest::newRow("damaged page") << u"damaged-page"_s << u"The file %1 is damaged."_s;
        QTest::newRow("version 0.9")
            << u"version-0.9"_s
            << u"This file version is no longer supported and Quillon will close, please "
               "contact Brackwell support"_s;
    }

    // Start-up stops before any window, says why, and leaves the file exactly as it was.
    void refusedStart() {
        QFETCH(QString, fixture);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString db = dir.filePath(u"Quillon.qdb"_s);
        if (fixture == u"missing-folder"_s) {
            writeFile(dir.filePath(u"settings.ini"_s),
                      "[Program]\r\nDB=" + dir.filePath(u"gone/Quillon.qdb"_s).toLocal8Bit() +
                          "\r\n");
        } else if (fixture == u"not-a-database"_s) {
            writeFile(db,
                      QByteArray("Dear Mrs Holt,\r\nthank you for your letter.\r\n").repeated(200));
        } else if (fixture == u"empty"_s) {
            writeFile(db, QByteArray());
        } else if (fixture == u"other-sqlite"_s) {
            execSql(db, "CREATE TABLE photos (id INTEGER PRIMARY KEY, name TEXT);");
        } else if (fixture == u"missing-table"_s) {
            createWithVersion(db, 1.3);
            execSql(db, "DROP TABLE client;");
        } else if (fixture == u"damaged-page"_s) {
            createWithVersion(db, 1.3);
            execSql(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i "
                        "< 400) INSERT INTO client (ledtCompanyName, memNotes) SELECT 'Client ' "
                        "|| i, printf('%.200c', 'x') FROM n;");
            // Garbage over the last page: a leaf of the client table.
            QFile f(db);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.seek(f.size() - 4096));
            f.write(QByteArray(4096, char(0xA5)));
        } else {
            createWithVersion(db, 0.9);
        }
        message.replace(u"%1"_s, db);
        const QByteArray before = digest(db);

        const TRun run = runQuillon({u"--data-dir"_s, dir.path()});
        QVERIFY2(run.exitCode == 1, qPrintable(run.err));
        QVERIFY2(!run.out.contains(u"shown"_s), "the main window was created");
        QVERIFY(!run.err.trimmed().isEmpty());
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(digest(db), before);
        QVERIFY(!QFile::exists(dir.filePath(u"gone"_s)));
        QCOMPARE(QDir(dir.path()).entryList({u"Quillon.qdb*"_s}, QDir::Files),
                 fixture == u"missing-folder"_s ? QStringList() : QStringList{u"Quillon.qdb"_s});
    }

    // Another program has the file to itself: the program waits (busy timeout), then says so.
    void lockedDatabase() {
        const QString shell = QStandardPaths::findExecutable(u"sqlite3"_s);
        if (shell.isEmpty())
            QSKIP("the sqlite3 shell is not installed (Debian package sqlite3)");
        QTemporaryDir dir;
        const QString db = dir.filePath(u"Quillon.qdb"_s);
        createWithVersion(db, 1.3);
        QProcess other;
        other.start(shell, {u"-batch"_s, db});
        QVERIFY(other.waitForStarted());
        other.write("BEGIN EXCLUSIVE;\nSELECT 'held';\n");
        QVERIFY(other.waitForReadyRead(5000));
        const TRun run = runQuillon({u"--data-dir"_s, dir.path()});
        other.closeWriteChannel();
        QVERIFY(other.waitForFinished(5000));
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(u"The file "_s + db + u" is in use by another program."_s),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(u"database is locked"_s), qPrintable(run.err));
    }

    void unwritableDatabase_data() {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("message");
        QTest::newRow("read-only file")
            << false << u"The database file %1/Quillon.qdb cannot be written: Permission denied"_s;
        QTest::newRow("read-only folder")
            << true
            << u"The folder %1, which holds the database Quillon.qdb, cannot be written: "
               "Permission denied"_s;
    }
    // Found at start, not at the first save: the message names the file or the folder and why.
    void unwritableDatabase() {
        QFETCH(bool, folder);
        QFETCH(QString, message);
        const bool root = ::geteuid() == 0;
        if (root && runQuillon({u"--version"_s}, QString(), true).exitCode != 0)
            QSKIP("running as root, and the unprivileged user cannot run the program from this "
                  "build folder: file permissions cannot be tried");
        QTemporaryDir dir;
        const QString db = dir.filePath(u"Quillon.qdb"_s);
        createWithVersion(db, 1.3);
        if (root) {
            for (const QString& p : {dir.path(), db, dir.filePath(u"images"_s)})
                QVERIFY(::chown(QFile::encodeName(p).constData(), NobodyId, NobodyId) == 0 ||
                        !QFile::exists(p));
        }
        QVERIFY(QFile::setPermissions(db, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther |
                                              (folder ? QFile::WriteOwner : QFile::Permissions())));
        if (folder)
            QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        const QByteArray before = digest(db);

        const TRun run = runQuillon({u"--data-dir"_s, dir.path()}, QString(), root);
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY2(run.exitCode == 1, qPrintable(run.err));
        QVERIFY2(run.err.contains(message.arg(dir.path())), qPrintable(run.err));
        QVERIFY2(run.err.contains(u"owned by "_s), qPrintable(run.err));
        QCOMPARE(digest(db), before);
    }

    // A relative database path in the settings is taken in the data folder, whatever folder
    // the program is started from.
    void relativeDatabasePath() {
        QTemporaryDir dir, elsewhere;
        QVERIFY(QDir(dir.path()).mkpath(u"books"_s));
        const QString db = dir.filePath(u"books/Practice.qdb"_s);
        createWithVersion(db, 1.3);
        execSql(db, "INSERT INTO client (ledtCompanyName) VALUES ('Holt & Co');");
        writeFile(dir.filePath(u"settings.ini"_s), "[Program]\r\nDB=books/Practice.qdb\r\n");
        const QByteArray before = digest(db);

        const TRun run = runQuillon({u"--data-dir"_s, dir.path()}, elsewhere.path());
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(digest(db), before);
        QVERIFY(QDir(elsewhere.path()).isEmpty());
    }

    // The database is gone but its folder holds the user's other Quillon files: it was
    // probably moved, so the program asks before making an empty one (here: No).
    void missingDatabaseBesideOtherData() {
        QTemporaryDir dir;
        writeFile(dir.filePath(u"settings.ini"_s), "[General]\r\nCompanyName=Holt & Co\r\n");
        QVERIFY(QDir(dir.path()).mkpath(u"images"_s));
        writeFile(dir.filePath(u"images/logo.png"_s), "png");
        const TRun run = runQuillon({u"--data-dir"_s, dir.path()});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(u"The database "_s + dir.filePath(u"Quillon.qdb"_s) +
                                  u" is missing, but its folder holds other Quillon data"_s),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(u"settings.ini"_s) && run.err.contains(u"images/ (1 file)"_s),
                 qPrintable(run.err));
        QVERIFY(!QFile::exists(dir.filePath(u"Quillon.qdb"_s)));
        QVERIFY(!run.out.contains(u"shown"_s));
    }

    // The start-up benchmark types a login into the dialog: a right one reaches the main
    // window, a wrong one ends the start without it instead of waiting for a click.
    void benchmarkLogin_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("shown");
        QTest::newRow("right") << u"Practitioner:open sesame"_s << true;
        QTest::newRow("name in other case") << u"practitioner:open sesame"_s << true;
        QTest::newRow("wrong password") << u"Practitioner:open sesame!"_s << false;
        QTest::newRow("unknown name") << u"nobody:open sesame"_s << false;
    }
    void benchmarkLogin() {
        QFETCH(QString, given);
        QFETCH(bool, shown);
        QTemporaryDir dir;
        {
            TAppPaths::setInstalledDir(QStringLiteral(QUILLON_SHARE_DIR));
            TdmAccess access(dir.filePath(u"Quillon.qdb"_s));
            access.Open();
            Tdb_update().Upgrade();
            TUser().Save(u"Practitioner"_s, u"open sesame"_s);
        }
        qputenv("QUILLON_BENCH_LOGIN", given.toUtf8());
        const TRun run = runQuillon({u"--data-dir"_s, dir.path()});
        qunsetenv("QUILLON_BENCH_LOGIN");
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.startsWith(u"login "_s), qPrintable(run.out + run.err));
        QCOMPARE(run.out.contains(u"shown "_s), shown);
        QCOMPARE(run.err.contains(u"Invalid login"_s), !shown);
    }

    void version() {
        const TRun run = runQuillon({u"--version"_s});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains(QStringLiteral(QUILLON_VERSION_STRING)), qPrintable(run.out));
    }

    void help() {
        const TRun run = runQuillon({u"--help"_s});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains(u"--data-dir"_s));
    }

    void unknownOption() {
        const TRun run = runQuillon({u"--no-such-option"_s});
        QVERIFY(run.exitCode != 0);
        QVERIFY(run.err.contains(u"no-such-option"_s));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
