// Backups on real files: made with the online backup and checked, the rotation of the set, a
// damaged file refused, and a restore that backs up the current database first.
#undef QT_NO_CAST_FROM_ASCII

#include "clientdbfixture.h"
#include "data/backups.h"
#include "data/dberror.h"
#include "data/dbcontainer.h"
#include "data/query.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <sqlite3.h>

namespace {
int clients() {
    return TClientDbFixture::count("SELECT count(*) FROM client");
}
} // namespace

// Each test gets a fresh fixture database, and cleanup drops it, so backups and client rows from
// one test never reach the next.
class TestBackups : public QObject {
    Q_OBJECT

private slots:
    void init() { m_db = std::make_unique<TClientDbFixture>(); }
    void cleanup() { m_db.reset(); }

    void makeAndCheck() {
        TClientDbFixture::addClient("Holt & Co");
        // DailyDue is true while no backup exists. It turns false once one "daily" backup has been
        // made, which is checked further down.
        QVERIFY(TBackups::DailyDue(m_db->path()));
        int lastDone = -1, lastTotal = -1;
        // The callback keeps only the last progress pair it is given. done equal to total shows
        // that the copy reported its end. With no "*.part" file left in the folder, a finished
        // Make leaves only the finished file behind.
        const QString path = TBackups::Make(TdmAccess::handle(), m_db->path(), "daily",
                                            [&](int done, int total) {
                                                lastDone = done;
                                                lastTotal = total;
                                            });
        QVERIFY(QFileInfo(path).fileName().startsWith("Quillon-"));
        QVERIFY(path.endsWith("-daily.qdb"));
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(m_db->path()).absolutePath() + "/backups");
        QCOMPARE(lastDone, lastTotal);
        QVERIFY(TBackups::Check(path).isEmpty());
        QVERIFY(!TBackups::DailyDue(m_db->path()));
        QVERIFY(QDir(TBackups::FolderFor(m_db->path())).entryList({"*.part"}).isEmpty());
        const QList<TBackups::Backup> list = TBackups::List(m_db->path());
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().reason, "daily");
        QCOMPARE(list.first().size, QFileInfo(path).size());
        // Two in the same second get two files.
        const QDateTime now = list.first().made;
        // Passing the first backup's own time as the moment gives both backups the same time
        // stamp. Make must still choose a new path rather than overwrite the first file.
        const QString second = TBackups::Make(TdmAccess::handle(), m_db->path(), "daily", {}, now);
        QVERIFY(second != path);
    }

    void checkRefuses() {
        QTemporaryDir dir;
        const QString garbage = dir.filePath("garbage.qdb");
        QFile f(garbage);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 8192 bytes of 'x' cannot be read as a database, so Check must return a non-empty
        // message.
        f.write(QByteArray(8192, 'x'));
        f.close();
        QVERIFY(!TBackups::Check(garbage).isEmpty());
        const QString other = dir.filePath("other.qdb");
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(other).constData(), &db);
        // This is a valid SQLite file holding an unrelated table. Check must tell it apart from
        // the program's database by its content and give the exact message compared below.
        sqlite3_exec(db, "CREATE TABLE t (x)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        QCOMPARE(TBackups::Check(other), "It is not a Quillon database.");
        QVERIFY(!TBackups::Check(dir.filePath("missing.qdb")).isEmpty());
    }

    // The newest of each of the last 7 days, 4 weeks and 12 months.
    void rotation() {
        QList<QDateTime> times;
        const QDate newest(2026, 12, 13);
        // One time at 09:00 is made for each of 400 consecutive days back from newest. An 08:00
        // time on the newest day is then inserted at index 1, so for i ≥ 2 index i is the day i -
        // 1 before newest.
        for (int i = 0; i < 400; ++i)
            times << QDateTime(newest.addDays(-i), QTime(9, 0));
        times.insert(1, QDateTime(newest, QTime(8, 0))); // an earlier one that day
        const QList<bool> keep = TBackups::KeepByRotation(times);
        QList<QDate> kept;
        for (int i = 0; i < times.size(); ++i)
            if (keep.at(i))
                kept << times.at(i).date();
        QList<QDate> expected;
        for (int i = 0; i < 7; ++i)
            expected << newest.addDays(-i);                      // 13 to 7 December
        // After the 7 newest days come 3 further week dates and 11 further month dates, so 21 kept
        // in all. Sorting them newest first matches the order of times.
        expected << QDate(2026, 12, 6) << QDate(2026, 11, 30) << QDate(2026, 11, 29)
                 << QDate(2026, 11, 22) << QDate(2026, 10, 31) << QDate(2026, 9, 30)
                 << QDate(2026, 8, 31) << QDate(2026, 7, 31) << QDate(2026, 6, 30)
                 << QDate(2026, 5, 31) << QDate(2026, 4, 30) << QDate(2026, 3, 31)
                 << QDate(2026, 2, 28) << QDate(2026, 1, 31);
        std::sort(expected.begin(), expected.end(), std::greater<>());
        QCOMPARE(kept, expected);
        // Only one backup per day is kept. The 09:00 at index 0 stays and the 08:00 at index 1
        // goes.
        QVERIFY(!keep.at(1)); // the earlier one of the newest day goes
    }

    void rotateFiles() {
        // The backup made now is copied under ten names that follow the file name pattern with
        // older dates. Rotate therefore sees eleven backups.
        const QString made = TBackups::Make(TdmAccess::handle(), m_db->path(), "daily");
        const QString folder = TBackups::FolderFor(m_db->path());
        for (int i = 1; i <= 10; ++i) {
            const QString name = QString("Quillon-%1-090000-daily.qdb")
                                     .arg(QDate(2020, 1, 1).addDays(i).toString("yyyy-MM-dd"));
            QVERIFY(QFile::copy(made, folder + "/" + name));
        }
        QFile other(folder + "/notes.txt"); // not a backup: left alone
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        // Rotate returns the paths it deleted: 11 backups minus 3 deleted leaves the 8 that List
        // reports.
        const QStringList deleted = TBackups::Rotate(m_db->path());
        // Today's, the 6 newest days of January 2020 and the newest of its weeks and month stay.
        QCOMPARE(TBackups::List(m_db->path()).size(), 8);
        QCOMPARE(deleted.size(), 3);
        QVERIFY(QFile::exists(made));
        QVERIFY(other.exists());
    }

    void restore() {
        TClientDbFixture::addClient("Before");
        const QString backup = TBackups::Make(TdmAccess::handle(), m_db->path(), "daily");
        TClientDbFixture::addClient("After");
        QCOMPARE(clients(), 2);
        // The database holds two clients here and the backup holds one. Restore leaves the live
        // database with one, and List's newest entry is the "restore" copy of what was there
        // before.
        TBackups::Restore(TdmAccess::handle(), m_db->path(), backup);
        QCOMPARE(clients(), 1);
        // The database as it was before the restore is itself a backup.
        const QList<TBackups::Backup> list = TBackups::List(m_db->path());
        QCOMPARE(list.first().reason, "restore");
        // The copy is opened read-only with plain SQLite, apart from the program, and must still
        // hold both clients.
        sqlite3* copy = nullptr;
        sqlite3_open_v2(QFile::encodeName(list.first().path).constData(), &copy,
                        SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(copy, "SELECT count(*) FROM client", -1, &st, nullptr);
        QCOMPARE(sqlite3_step(st), SQLITE_ROW);
        QCOMPARE(sqlite3_column_int(st, 0), 2);
        sqlite3_finalize(st);
        sqlite3_close(copy);

        // A damaged backup is refused and changes nothing.
        QFile damaged(backup);
        QVERIFY(damaged.open(QIODevice::ReadWrite));
        // Overwriting 4096 bytes from offset 100 spoils the backup. Restore must throw TDbError
        // and leave the live database with its two rows ("Before" and "Kept").
        damaged.seek(100);
        damaged.write(QByteArray(4096, '\xff'));
        damaged.close();
        TClientDbFixture::addClient("Kept");
        QVERIFY_THROWS_EXCEPTION(TDbError, TBackups::Restore(TdmAccess::handle(), m_db->path(), backup));
        QCOMPARE(clients(), 2);
    }

private:
    std::unique_ptr<TClientDbFixture> m_db;
};

QTEST_GUILESS_MAIN(TestBackups)
#include "tst_backups.moc"
