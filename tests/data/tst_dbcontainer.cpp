/*
 * Checks TdmAccess, which finds, creates and opens the program's database file. On a first start
 * it copies the installed blank file; it never overwrites an existing file; start-up failures
 * carry the path and the system's text; a damaged file fails to open and stays byte for byte
 * unchanged. The same connection carries the program's QNOCASE collation, its LIKE and its date
 * and null functions, checked through SQL and SqlFunctions::compareFolded. Compaction is checked
 * both ways: it keeps a "compact" backup and reopens, and a failure leaves the open database as it
 * was. Some tests change process-wide settings (the installed folder, the full check limit) and
 * set them back before they end.
 */
#include "data/backups.h"
#include "data/dberror.h"
#include "data/query.h"
#include "data/sqlfunctions.h"
#include "dbfixture.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTest>

class TestDbContainer : public QObject {
    Q_OBJECT

private:
    // Binds each value in order to the statement's placeholders and returns the first column of
    // the first row. When there is no row it returns a null QVariant.
    QVariant scalar(const QString& sql, const QVariantList& binds = {}) {
        TQuery q(sql);
        for (const QVariant& v : binds)
            q.bind(v);
        q.exec();
        return q.next() ? q.value(0) : QVariant();
    }

private slots:
    // Every test finds blank.qdb through this folder. noDatabaseAndNoBlank points it at an empty
    // folder and then sets it back.
    void initTestCase() { TAppPaths::setInstalledDir(QStringLiteral(QUILLON_SHARE_DIR)); }

    void firstStartCopiesBlankExactly() {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/Quillon.qdb");
        {
            // Constructing TdmAccess for a missing file copies the blank into place without
            // opening it. While this object lives, it is the one instance() returns.
            TdmAccess access(path);
            QVERIFY(!access.IsOpen());
            QCOMPARE(TdmAccess::instance(), &access);
        }
        // The new file equals the blank byte for byte, and no journal or other file is left beside
        // it.
        QCOMPARE(readAll(path), readAll(QStringLiteral(QUILLON_SHARE_DIR "/blank.qdb")));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("Quillon.qdb")});
    }

    void existingDatabaseIsNeverOverwritten() {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/Quillon.qdb");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("mine");
        f.close();
        // The constructor alone must leave an existing file untouched, even one that is not a
        // database.
        TdmAccess access(path);
        QCOMPARE(readAll(path), QByteArray("mine"));
    }

    void missingFolderFailsWithSystemText() {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/absent/Quillon.qdb");
        try {
            // The folder is absent, so placing the blank fails. The TStartupError message must
            // contain the path and the system's error text, and the folder must not be created on
            // the way.
            TdmAccess access(path);
            QFAIL("no error");
        } catch (const TStartupError& e) {
            QVERIFY2(e.message().contains(path), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("No such file or directory")),
                     qPrintable(e.message()));
        }
        QVERIFY(!QFileInfo::exists(dir.path() + QStringLiteral("/absent")));
    }

    void noDatabaseAndNoBlank() {
        QTemporaryDir dir, emptyInstall;
        TAppPaths::setInstalledDir(emptyInstall.path());
        const QString path = dir.path() + QStringLiteral("/Quillon.qdb");
        try {
            TdmAccess access(path);
            QFAIL("no error");
        } catch (const TStartupError& e) {
            // With no blank.qdb installed, the message is a fixed text, with two carriage returns,
            // followed by the path.
            QCOMPARE(e.message(), QStringLiteral("Unable to locate database \r\rPath:") + path);
        }
        TAppPaths::setInstalledDir(QStringLiteral(QUILLON_SHARE_DIR));
    }

    void damagedFileFailsUnchanged_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        const QByteArray blank = readAll(QStringLiteral(QUILLON_SHARE_DIR "/blank.qdb"));
        // The letter repeated 200 times fills a file that cannot be read as a database. Half of
        // the blank gives a database cut short, whose error must say "malformed".
        QTest::newRow("text file") << QByteArray("Dear client,\nthis is a letter.\n").repeated(200)
                                   << QStringLiteral("file is not a database");
        QTest::newRow("truncated database")
            << blank.left(blank.size() / 2) << QStringLiteral("malformed");
    }
    void damagedFileFailsUnchanged() {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/Quillon.qdb");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        // The constructor leaves the existing file alone and only Open fails, with TDbError. The
        // access then stays closed, the bytes are unchanged, and no side file appears.
        TdmAccess access(path);
        try {
            access.Open();
            QFAIL("opened a damaged file");
        } catch (const TDbError& e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
        QVERIFY(!access.IsOpen());
        QCOMPARE(readAll(path), content);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("Quillon.qdb")});
    }

    // A damaged page stops the start: anywhere in a file of ordinary size; in a large file,
    // anywhere but in the document bodies, which are left to be checked as they are read.
    void damagedPageFoundAtStart_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("largeFile");
        QTest::addColumn<bool>("found");
        QTest::newRow("clients, ordinary file") << "client" << false << true;
        QTest::newRow("clients, large file") << "client" << true << true;
        QTest::newRow("documents, ordinary file") << "letters" << false << true;
        QTest::newRow("documents, large file") << "letters" << true << false;
    }
    void damagedPageFoundAtStart() {
        QFETCH(QString, table);
        QFETCH(bool, largeFile);
        QFETCH(bool, found);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/Quillon.qdb");
        {
            TdmAccess access(path);
            access.Open();
            // The table damaged is the one written last, so its rows end the file.
            const QString column = table == QLatin1String("client")
                                       ? QStringLiteral("ledtCompanyName")
                                       : QStringLiteral("letter");
            // The recursive CTE counts 1 to 400 and inserts one row for each: a 300-character run
            // of 'x' into the chosen table and column, about 120,000 bytes in all. The table
            // filled last therefore holds the final 4096 bytes overwritten below.
            TQuery::execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
                                           "i + 1 FROM n WHERE i < 400) INSERT INTO %1 (%2) "
                                           "SELECT printf('%.300c', 'x') FROM n")
                                .arg(table, column));
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(f.size() - 4096));
        f.write(QByteArray(4096, char(0xA5)));
        f.close();
        const QByteArray before = readAll(path);

        // A limit of 0 makes this file count as large, and 2^40 bytes makes it ordinary. After the
        // check the limit goes back to 256 MiB, so each data row starts from the same setting.
        TdmAccess::SetFullCheckLimit(largeFile ? 0 : qint64(1) << 40);
        TdmAccess access(path);
        access.Open();
        bool stopped = false;
        try {
            // CheckFile reports damage as a TStartupError containing "is damaged". For the large
            // file with damaged document rows, it must return normally.
            access.CheckFile();
        } catch (const TStartupError& e) {
            stopped = true;
            QVERIFY2(e.message().contains(QStringLiteral("is damaged")), qPrintable(e.message()));
        }
        TdmAccess::SetFullCheckLimit(qint64(256) * 1024 * 1024);
        QCOMPARE(stopped, found);
        access.Close();
        // Neither the check nor Close writes to the file: its bytes equal those taken right after
        // the damage.
        QCOMPARE(readAll(path), before);
    }

    void caseInsensitiveEquality_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("equal");
        // QNOCASE folds case for letters beyond ASCII too, yet keeps accented and plain letters
        // apart, and compares whole strings rather than prefixes.
        QTest::newRow("ascii") << QStringLiteral("Acme Ltd") << QStringLiteral("ACME ltd") << true;
        QTest::newRow("accent") << QStringLiteral("Émile") << QStringLiteral("émile") << true;
        QTest::newRow("accent upper") << QStringLiteral("émile") << QStringLiteral("ÉMILE") << true;
        QTest::newRow("greek") << QStringLiteral("Σοφία") << QStringLiteral("σοφία") << true;
        QTest::newRow("cyrillic") << QStringLiteral("Борис") << QStringLiteral("БОРИС") << true;
        QTest::newRow("accent differs")
            << QStringLiteral("Emile") << QStringLiteral("Émile") << false;
        QTest::newRow("prefix only")
            << QStringLiteral("Acme") << QStringLiteral("Acme Ltd") << false;
    }
    void caseInsensitiveEquality() {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, equal);
        // The same pair must give the same answer through the SQL collation and through
        // compareFolded, where 0 means equal.
        DbFixture db;
        TQuery ins(QStringLiteral("INSERT INTO client (ledtCompanyName) VALUES (?)"));
        ins.bind(stored).exec();
        QCOMPARE(
            scalar(QStringLiteral(
                       "SELECT count(*) FROM client WHERE ledtCompanyName = ? COLLATE QNOCASE"),
                   {typed})
                .toInt(),
            equal ? 1 : 0);
        QCOMPARE(SqlFunctions::compareFolded(stored, typed) == 0, equal);
    }

    void likeIgnoresCaseForEveryLetter_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("escape");
        QTest::addColumn<bool>("match");
        QTest::newRow("ascii") << QStringLiteral("Acme Ltd") << QStringLiteral("%ME L%")
                               << QString() << true;
        QTest::newRow("accent") << QStringLiteral("Café Émile") << QStringLiteral("%émile")
                                << QString() << true;
        QTest::newRow("german") << QStringLiteral("Müller GmbH") << QStringLiteral("MÜLLER%")
                                << QString() << true;
        QTest::newRow("underscore")
            << QStringLiteral("Zoë") << QStringLiteral("zo_") << QString() << true;
        QTest::newRow("no match") << QStringLiteral("Acme") << QStringLiteral("%acne%") << QString()
                                  << false;
        // An empty pattern matches only an empty text, so "x" fails.
        QTest::newRow("empty pattern")
            << QStringLiteral("x") << QString(QLatin1String("")) << QString() << false;
        // An empty part matches everything, the empty text too, as SQLite's own LIKE says.
        QTest::newRow("empty text, empty part")
            << QString(QLatin1String("")) << QStringLiteral("%%") << QString() << true;
        QTest::newRow("empty text, lone percent")
            << QString(QLatin1String("")) << QStringLiteral("%") << QString() << true;
        QTest::newRow("empty text, empty part, escape")
            << QString(QLatin1String("")) << QStringLiteral("%%") << QStringLiteral("\\") << true;
        QTest::newRow("accented text, empty part")
            << QStringLiteral("Zoë") << QStringLiteral("%%") << QString() << true;
        // '_' needs exactly one character, so with '%' around it the empty text still fails.
        QTest::newRow("empty text, one character")
            << QString(QLatin1String("")) << QStringLiteral("%_%") << QString() << false;
        // With '\' as the escape, "\%" stands for a literal percent sign. "50% off" contains "0%
        // o" once case is ignored, while "500 off" has no percent sign at all.
        QTest::newRow("percent literal") << QStringLiteral("50% off") << QStringLiteral("%0\\% O%")
                                         << QStringLiteral("\\") << true;
        QTest::newRow("escaped percent is not a wildcard")
            << QStringLiteral("500 off") << QStringLiteral("%0\\% O%") << QStringLiteral("\\")
            << false;
        // The first '%' must first take nothing, then the second '%' takes one 'a', for "ab" to
        // meet the end of "aaab". A match that never tried another split would fail here.
        QTest::newRow("backtracking")
            << QStringLiteral("aaab") << QStringLiteral("%a%ab") << QString() << true;
        QTest::newRow("quote") << QStringLiteral("The \"Best\" Co") << QStringLiteral("%\"best\"%")
                               << QString() << true;
        // The quick way for a plain text: letters outside ASCII passed over, the two that fold
        // into ASCII (long s, Kelvin sign) folded all the same.
        QTest::newRow("plain text after accents") << QStringLiteral("Zoë Müller, Straße 5")
                                                  << QStringLiteral("%straße 5%") << QString() << true;
        QTest::newRow("ascii text among accents") << QStringLiteral("Zoë Müller & Sons")
                                                  << QStringLiteral("%ller & SONS%") << QString() << true;
        QTest::newRow("long s") << QStringLiteral("Kla\u017Fs") << QStringLiteral("%klass%")
                                << QString() << true;
        QTest::newRow("Kelvin sign at the end") << QStringLiteral("100 \u212A")
                                                << QStringLiteral("%100 k%") << QString() << true;
        QTest::newRow("accented text, no match") << QStringLiteral("Zoë Müller")
                                                 << QStringLiteral("%zoe%") << QString() << false;
    }

    // The quick way of LIKE relies on these two being the only letters outside ASCII whose
    // case fold lies in ASCII.
    void onlyTwoLettersFoldIntoAscii() {
        QList<char32_t> found;
        // Walks every code point from 0x80 to the last one and collects each whose case fold is an
        // ASCII value.
        for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
            if (QChar::toCaseFolded(c) < 0x80)
                found << c;
        }
        QCOMPARE(found, (QList<char32_t>{0x17F, 0x212A}));
    }
    void likeIgnoresCaseForEveryLetter() {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(QString, escape);
        QFETCH(bool, match);
        DbFixture db;
        // The ESCAPE clause is added only when the row gives an escape, and that escape is bound
        // as a third value.
        const QString sql = escape.isEmpty() ? QStringLiteral("SELECT ? LIKE ?")
                                             : QStringLiteral("SELECT ? LIKE ? ESCAPE ?");
        QVariantList binds{text, pattern};
        if (!escape.isEmpty())
            binds << escape;
        QCOMPARE(scalar(sql, binds).toInt(), match ? 1 : 0);
    }

    void dateAndNullFunctions_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("expected");
        // year and month read the whole-number part of their argument as in the dates noted beside
        // them. int rounds down, so 45000.99 gives 45000 and -0.25 gives -1, and a NULL argument
        // gives NULL.
        QTest::newRow("year") << QStringLiteral("year(25569.75)") << QVariant(1970);
        QTest::newRow("month") << QStringLiteral("month(45657.5)") << QVariant(12); // 2024-12-30
        QTest::newRow("month leap day")
            << QStringLiteral("month(45351)") << QVariant(2); // 2024-02-29
        QTest::newRow("int") << QStringLiteral("int(45000.99)") << QVariant(45000);
        QTest::newRow("int negative") << QStringLiteral("int(-0.25)") << QVariant(-1);
        QTest::newRow("year of null") << QStringLiteral("year(NULL) IS NULL") << QVariant(1);
        // isnull is written in double quotes because SQLite also has ISNULL as an operator;
        // quoted, it is called as the function. An empty string is not NULL, so it gives 0.
        QTest::newRow("isnull null") << QStringLiteral("\"isnull\"(NULL)") << QVariant(1);
        QTest::newRow("isnull value") << QStringLiteral("\"isnull\"('')") << QVariant(0);
        QTest::newRow("iif") << QStringLiteral("iif(NULL IS NULL, 7, 8)") << QVariant(7);
    }
    void dateAndNullFunctions() {
        QFETCH(QString, expression);
        QFETCH(QVariant, expected);
        DbFixture db;
        QCOMPARE(scalar(QStringLiteral("SELECT ") + expression).toInt(), expected.toInt());
    }

    void compactionReplacesFileAndReopens() {
        DbFixture db;
        {
            TTransaction t;
            TQuery ins(QStringLiteral("INSERT INTO letters (\"desc\", \"file\") VALUES (?, ?)"));
            // 50 rows with a 20000-byte blob each are written in one transaction. Deleting the
            // even ids below leaves 25 rows and free space for compaction to give back.
            for (int i = 0; i < 50; ++i)
                ins.bind(QStringLiteral("doc %1").arg(i)).bind(QByteArray(20000, 'x')).exec();
            t.commit();
        }
        TQuery::execute(QStringLiteral("DELETE FROM letters WHERE id % 2 = 0"));
        const qint64 before = QFileInfo(db.path()).size();
        // A stale temporary file from an earlier failed run is replaced.
        const QString temp = db.dir.path() + QStringLiteral("/TEMPQuillon.qdb");
        QFile stale(temp);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("stale");
        stale.close();

        // CompactDatabase builds TEMPQuillon.qdb beside the database, replacing the stale file,
        // and puts it in the database's place. Afterwards the connection is open again, the file
        // is smaller, one checked "compact" backup exists and the temporary file is gone.
        QVERIFY(db.access->CompactDatabase(db.path()));
        QVERIFY(db.access->IsOpen());
        QVERIFY(QFileInfo(db.path()).size() < before);
        // The database as it was before is kept as a checked backup.
        const QList<TBackups::Backup> backups = TBackups::List(db.path());
        QCOMPARE(backups.size(), 1);
        QCOMPARE(backups.first().reason, QStringLiteral("compact"));
        QVERIFY(TBackups::Check(backups.first().path).isEmpty());
        QVERIFY(!QFileInfo::exists(temp));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM letters")).toInt(), 25);
        // A query with a bound value on another table shows that the reopened connection works
        // past the table that was compacted.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM client WHERE ledtCompanyName = ?"),
                        {QStringLiteral("x")})
                     .toInt(),
                 0);
    }

    void compactionFailureLeavesDatabaseUntouched() {
        DbFixture db;
        TQuery::execute(QStringLiteral("INSERT INTO client (ledtCompanyName) VALUES ('Kept')"));
        const QByteArray before = readAll(db.path());
        // A folder standing at the temporary path cannot be removed or written.
        const QString temp = db.dir.path() + QStringLiteral("/TEMPQuillon.qdb");
        // A folder with contents at the temporary path cannot be replaced. Compaction must throw
        // TDbError yet keep the connection open, the file byte for byte the same and its row
        // readable.
        QVERIFY(QDir().mkpath(temp + QStringLiteral("/inside")));
        QVERIFY_THROWS_EXCEPTION(TDbError, db.access->CompactDatabase(db.path()));
        QVERIFY(db.access->IsOpen());
        QCOMPARE(readAll(db.path()), before);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM client")).toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDbContainer)
#include "tst_dbcontainer.moc"
