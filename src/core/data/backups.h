#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

struct sqlite3;

// Copies of the database in the "backups" folder beside it: made with SQLite's online backup
// while the program runs, checked page by page (integrity_check) before they count, and kept
// as a rotating set. A copy is written under a temporary name and renamed only once checked,
// so every file named like a backup is a complete, sound database.
namespace TBackups {

struct Backup {
    QString path;
    QDateTime made;
    QString reason; // "daily", "manual", "upgrade", "compact", "restore", "switch"
    qint64 size = 0;
};

// What a backup was made for, as a list of backups names it ("Daily", "Before compacting");
// an unknown reason as it stands.
QString ReasonCaption(const QString& reason);

// The folder of the backups of the database at that path.
QString FolderFor(const QString& databasePath);
// The backups there, newest first.
QList<Backup> List(const QString& databasePath);

// Copies the open database (its connection) to a new backup and checks the copy. progress(done,
// total) in pages, now and then. Returns the new backup's path; throws TDbError saying why
// when the copy cannot be made or is not sound (no file is left behind then).
QString Make(sqlite3* db, const QString& databasePath, const QString& reason,
             const std::function<void(int done, int total)>& progress = {},
             const QDateTime& now = QDateTime::currentDateTime());
// Whether no backup was made today.
bool DailyDue(const QString& databasePath, const QDate& today = QDate::currentDate());
// Deletes the backups the rotation no longer keeps: the newest of each of the last 7 days,
// 4 weeks and 12 months that have one are kept. Returns the paths deleted.
QStringList Rotate(const QString& databasePath);
// The rotation's choice among backups made at those times (newest first): which to keep.
QList<bool> KeepByRotation(const QList<QDateTime>& newestFirst);

// An empty string when the file is a sound Quillon database, else what is wrong.
QString Check(const QString& path);
// Puts a backup in place of the open database through its connection, after checking the
// backup and backing up the current database first (reason "restore"). Throws TDbError when
// anything fails; the database is then as it was.
void Restore(sqlite3* db, const QString& databasePath, const QString& backupPath,
             const std::function<void(int done, int total)>& progress = {});

} // namespace TBackups
