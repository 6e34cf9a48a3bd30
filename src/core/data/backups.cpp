/*
 * Makes, lists, checks, rotates and restores backup copies of the database, all through SQLite's
 * online backup in copy. Make creates the backups folder and names the copy from the database's
 * base name, a timestamp and the reason. It writes into a .part file, runs Check on it and renames
 * it only once it is sound. List parses those names back into Backup records, newest first;
 * DailyDue and Rotate build on List, and Rotate hands the times to KeepByRotation. Restore checks
 * the chosen backup, calls Make with reason restore, then copies the backup into the open
 * connection.
 */
#include "data/backups.h"

#include "data/dberror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <sqlite3.h>

#include <algorithm>

namespace {
// The stamp in backup file names. List parses names with this same format, so a backup named under
// a different format is invisible to List, DailyDue and Rotate.
const QString kStamp = QStringLiteral("yyyy-MM-dd-HHmmss");

// The connection's own message when there is a connection (sqlite3_open_v2 can hand one back even
// when it fails), else SQLite's generic text for the result code.
QString engine(sqlite3* db, int rc) {
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
}

// Copies from one open connection to another with SQLite's online backup, a slice of pages at
// a time, waiting out a moment's lock.
void copy(sqlite3* from, sqlite3* to, const std::function<void(int, int)>& progress) {
    // A failed init reports its error on the destination connection, hence engine(to, ...).
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        throw TDbError(engine(to, SQLITE_ERROR));
    int rc;
    do {
        // Copies 2048 pages per step, and other connections can use the source between steps.
        // Progress is pages copied out of the current total: a 5000-page file reports 2048/5000,
        // 4096/5000, then 5000/5000.
        rc = sqlite3_backup_step(backup, 2048);
        if (progress)
            progress(sqlite3_backup_pagecount(backup) - sqlite3_backup_remaining(backup),
                     sqlite3_backup_pagecount(backup));
        // A busy or locked source is retried after 20 ms; the loop ends on SQLITE_DONE or on any
        // other code.
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            QThread::msleep(20);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    // Finish runs on every path, so the backup object is freed before the result is judged; only
    // SQLITE_DONE counts as success.
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        throw TDbError(engine(to, rc));
}
} // namespace

namespace TBackups {

// A linear scan of a fixed table; captions are translated in the TBackups context, so translation
// files must use that context.
QString ReasonCaption(const QString& reason) {
    static const struct {
        const char* reason;
        const char* caption;
    } captions[] = {
        {"daily", "Daily"},
        {"manual", "Made by hand"},
        {"upgrade", "Before an upgrade"},
        {"compact", "Before compacting"},
        {"restore", "Before a restore"},
        {"switch", "Before a database change"},
    };
    for (const auto& c : captions) {
        if (reason == QLatin1String(c.reason))
            return QCoreApplication::translate("TBackups", c.caption);
    }
    return reason;
}

QString FolderFor(const QString& databasePath) {
    // The folder sits beside the database: /data/firm.qdb gives /data/backups.
    return QFileInfo(databasePath).absolutePath() + QStringLiteral("/backups");
}

QList<Backup> List(const QString& databasePath) {
    // Only names whose part before the stamp equals this base name belong to this database, so
    // several databases in one folder keep separate sets.
    const QString base = QFileInfo(databasePath).completeBaseName();
    // Capture 1 is the base name, 2 the stamp, and 3 a lowercase reason, so firm-<stamp>-daily.qdb
    // gives firm and daily. A file.qdb.part fails the *.qdb filter and never reaches this match.
    static const QRegularExpression name(
        QStringLiteral("^(.+)-(\\d{4}-\\d{2}-\\d{2}-\\d{6})-([a-z]+)\\.qdb$"));
    QList<Backup> found;
    const QFileInfoList files =
        QDir(FolderFor(databasePath)).entryInfoList({QStringLiteral("*.qdb")}, QDir::Files);
    for (const QFileInfo& file : files) {
        const QRegularExpressionMatch m = name.match(file.fileName());
        if (!m.hasMatch() || m.captured(1) != base)
            continue;
        // A name that matches the pattern but holds an impossible stamp (month 13) gives an
        // invalid time and is skipped.
        const QDateTime made = QDateTime::fromString(m.captured(2), kStamp);
        if (made.isValid())
            found.append({file.absoluteFilePath(), made, m.captured(3), file.size()});
    }
    // Two made in the same second: the later written first.
    std::stable_sort(found.begin(), found.end(), [](const Backup& a, const Backup& b) {
        if (a.made != b.made)
            return a.made > b.made;
        // Ties by stamp are broken by file modification time.
        return QFileInfo(a.path).lastModified() > QFileInfo(b.path).lastModified();
    });
    return found;
}

QString Check(const QString& path) {
    sqlite3* db = nullptr;
    // Opened read-only, so checking never changes the file.
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY,
                             nullptr);
    QString problem;
    if (rc != SQLITE_OK) {
        problem = engine(db, rc);
    } else {
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
        QStringList lines;
        // step ends up holding the last sqlite3_step result. Only SQLITE_DONE after the rows means
        // the check ran to its end; a failed prepare is reported with its own code.
        int step = rc == SQLITE_OK ? SQLITE_ROW : rc;
        while (rc == SQLITE_OK && (step = sqlite3_step(st)) == SQLITE_ROW)
            lines << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        if (rc != SQLITE_OK || step != SQLITE_DONE)
            problem = engine(db, rc != SQLITE_OK ? rc : step);
        sqlite3_finalize(st);
        // A sound file reports exactly the single line ok; otherwise at most five report lines are
        // kept, so the message stays short.
        if (problem.isEmpty() && lines != QStringList{QStringLiteral("ok")})
            problem = lines.mid(0, 5).join(u'\n');
        if (problem.isEmpty()) {
            // A Quillon database has its tables.
            sqlite3_stmt* tables = nullptr;
            sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                                   "name IN ('client', 'letters', 'settings')",
                               -1, &tables, nullptr);
            // A failed prepare leaves tables null, and that also counts as the wrong kind of file.
            // All three tables must exist, so the count must be exactly 3.
            if (!tables || sqlite3_step(tables) != SQLITE_ROW || sqlite3_column_int(tables, 0) != 3)
                problem = QStringLiteral("It is not a Quillon database.");
            sqlite3_finalize(tables);
        }
    }
    // Runs even when open failed, freeing any handle open returned; closing a null handle does
    // nothing.
    sqlite3_close(db);
    return problem;
}

QString Make(sqlite3* db, const QString& databasePath, const QString& reason,
             const std::function<void(int, int)>& progress, const QDateTime& now) {
    const QString folder = FolderFor(databasePath);
    // The folder is made first, and failing that throws before any file is touched.
    if (!QDir().mkpath(folder))
        throw TDbError(QStringLiteral("The backup folder %1 cannot be made.")
                           .arg(QDir::toNativeSeparators(folder)));
    QString final = folder + u'/' + QFileInfo(databasePath).completeBaseName() + u'-' +
                    now.toString(kStamp) + u'-' + reason + QStringLiteral(".qdb");
    // While the name is taken, the stamp moves one more second per try. A second backup in the
    // same second therefore carries the next second's stamp, and List sorts it as newer.
    for (int n = 1; QFileInfo::exists(final); ++n) // two in the same second
        final = folder + u'/' + QFileInfo(databasePath).completeBaseName() + u'-' +
                now.addSecs(n).toString(kStamp) + u'-' + reason + QStringLiteral(".qdb");
    // Written under .part so that List never sees an unfinished copy; a leftover .part of the same
    // name is removed first.
    const QString part = final + QStringLiteral(".part");
    QFile::remove(part);
    sqlite3* target = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(part).constData(), &target,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    try {
        if (rc != SQLITE_OK)
            throw TDbError(engine(target, rc));
        copy(db, target, progress);
        // Closed before Check, so Check opens the finished file afresh; target is nulled so the
        // catch does not close it twice.
        sqlite3_close(target);
        target = nullptr;
        const QString problem = Check(part);
        if (!problem.isEmpty())
            throw TDbError(QStringLiteral("The backup copy did not check out: ") + problem);
        if (!QFile::rename(part, final))
            throw TDbError(QStringLiteral("The backup copy could not be named %1.").arg(final));
    } catch (...) {
        // On any failure the .part file is removed and the exception rethrown, so no half-made
        // copy stays behind.
        sqlite3_close(target);
        QFile::remove(part);
        throw;
    }
    return final;
}

bool DailyDue(const QString& databasePath, const QDate& today) {
    // Backups of every reason count, so a manual backup made today also makes the daily one not
    // due.
    for (const Backup& b : List(databasePath)) {
        if (b.made.date() == today)
            return false;
    }
    return true;
}

// Three passes each mark the first, and so the newest, entry for each distinct day, ISO week and
// month, stopping after 7, 4 and 12 distinct keys. An entry is kept when any pass marks it. With
// backups at 10:00 and 09:00 on one day, the 10:00 comes first for that day, week and month, so
// the 09:00 is never marked.
QList<bool> KeepByRotation(const QList<QDateTime>& newestFirst) {
    QList<bool> keep(newestFirst.size(), false);
    const auto keepNewestPer = [&](const std::function<qint64(const QDate&)>& key, int count) {
        QSet<qint64> seen;
        for (int i = 0; i < newestFirst.size() && seen.size() < count; ++i) {
            const qint64 k = key(newestFirst.at(i).date());
            if (seen.contains(k))
                continue;
            seen.insert(k);
            keep[i] = true;
        }
    };
    keepNewestPer([](const QDate& d) { return d.toJulianDay(); }, 7);
    keepNewestPer(
        [](const QDate& d) {
            int year = 0;
            // weekNumber gives the ISO week and sets year to that week's year, which can differ
            // from the calendar year at the turn of a year. year*100+week keeps the keys distinct.
            const int week = d.weekNumber(&year);
            return qint64(year) * 100 + week;
        },
        4);
    keepNewestPer([](const QDate& d) { return qint64(d.year()) * 100 + d.month(); }, 12);
    return keep;
}

QStringList Rotate(const QString& databasePath) {
    const QList<Backup> backups = List(databasePath);
    QList<QDateTime> times;
    for (const Backup& b : backups)
        times << b.made;
    const QList<bool> keep = KeepByRotation(times);
    QStringList deleted;
    // backups and keep share indexes in List's newest-first order. Only files actually removed are
    // returned; a file that cannot be removed stays and is left out.
    for (int i = 0; i < backups.size(); ++i) {
        if (!keep.at(i) && QFile::remove(backups.at(i).path))
            deleted << backups.at(i).path;
    }
    return deleted;
}

void Restore(sqlite3* db, const QString& databasePath, const QString& backupPath,
             const std::function<void(int, int)>& progress) {
    // The backup is checked before the current database is saved, so a bad backup throws before
    // any restore copy is made. If Make throws, nothing is restored.
    const QString problem = Check(backupPath);
    if (!problem.isEmpty())
        throw TDbError(QStringLiteral("The backup %1 cannot be restored: %2")
                           .arg(QDir::toNativeSeparators(backupPath), problem));
    Make(db, databasePath, QStringLiteral("restore"));
    sqlite3* source = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(backupPath).constData(), &source,
                                   SQLITE_OPEN_READONLY, nullptr);
    try {
        if (rc != SQLITE_OK)
            throw TDbError(engine(source, rc));
        // Into the open database, in one transaction of SQLite's own: a failure part-way
        // leaves the database as it was.
        copy(source, db, progress);
    } catch (...) {
        // The source is closed on both the failure path and the success path.
        sqlite3_close(source);
        throw;
    }
    sqlite3_close(source);
}

} // namespace TBackups
