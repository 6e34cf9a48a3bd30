#pragma once

#include <QDateTime>
#include <QString>

struct sqlite3;

// Databases made by earlier versions named the program's own collation (QNOCASE) in their
// tables and indexes, so no other SQLite tool could check or read them. This rewrites such a
// file to the same tables without it; the program's queries name the collation instead.
// The program's schema revisions are kept in SQLite's PRAGMA user_version, apart from the
// data file version row of the settings table.
class TPlainSchema {
public:
    // user_version of a database whose schema names nothing that only Quillon registers.
    static constexpr int Revision = 1;

    // True when the open database is older than Revision and still names the collation.
    static bool NeedsRewrite();

    // Runs inside the caller's write transaction on the shared connection. First copies the
    // database to BackupPath() beside it and checks the copy (integrity check, row counts);
    // then rebuilds every table, index, trigger and view that names the collation, checks that
    // each table's rows are byte for byte what they were, keeps the AUTOINCREMENT counters and
    // sets user_version. Throws TDbError on any failure (the caller rolls back; a backup that
    // failed its check is removed). Returns the backup's path.
    static QString Rewrite(const QString& databasePath,
                           const QDateTime& now = QDateTime::currentDateTime());

    // "<database>.bak-<yyyyMMdd-HHmmss>" beside the database, numbered when taken.
    static QString BackupPath(const QString& databasePath, const QDateTime& now);
    // The statement without its "COLLATE QNOCASE" clauses.
    static QString WithoutCollation(const QString& sql);
    static bool NamesCollation(const QString& sql);
    // SHA-256 over every row of a table in rowid order: each value's type and exact bytes.
    static QByteArray TableDigest(sqlite3* db, const QString& table);

private:
    static void rewriteTables(sqlite3* db);
};
