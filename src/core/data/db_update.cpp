/*
 * Reads and writes the datafile_version row in settings and brings an older file up to date.
 * Upgrade first rejects 0.9. When the version is current and the layout needs no rewrite, it only
 * adds missing indexes. Otherwise, in one transaction, it has TPlainSchema rewrite the layout and
 * keeps the backup path Rewrite returns, creates letter_templates when missing, writes the current
 * version and ensures the indexes. NeedsUpgrade uses the same two tests.
 */
#include "data/db_update.h"

#include "data/dbcontainer.h"
#include "data/dberror.h"
#include "data/plainschema.h"
#include "data/query.h"

#include <QFile>

QString Tdb_update::ReadVersionText() {
    TQuery q(QStringLiteral("SELECT value FROM settings WHERE variable = ?"));
    q.bind(QStringLiteral("datafile_version")).exec();
    // A missing row and an empty value both display as Unknown.
    const QString value = q.next() ? q.value(0).toString() : QString();
    return value.isEmpty() ? QStringLiteral("Unknown") : value;
}

double Tdb_update::ReadVersion() {
    TQuery q(QStringLiteral("SELECT value FROM settings WHERE variable = 'datafile_version'"));
    q.exec();
    // Text that is no number converts to 0, the same as no row.
    return q.next() ? q.value(0).toDouble() : 0.0;
}

QString Tdb_update::TemplatesTableSql() {
    return QStringLiteral(
        "CREATE TABLE letter_templates (id INTEGER PRIMARY KEY AUTOINCREMENT, clientid INTEGER "
        "DEFAULT 0, \"desc\" TEXT DEFAULT '', \"type\" INTEGER DEFAULT 0, category TEXT "
        "DEFAULT '', \"date\" REAL DEFAULT 0, source INTEGER DEFAULT 0, letter TEXT DEFAULT "
        "'', \"file\" BLOB)");
}

void Tdb_update::CreateTemplatesTable() {
    TQuery::execute(TemplatesTableSql());
    TQuery::execute(
        QStringLiteral("CREATE INDEX letter_templates_clientid ON letter_templates (clientid)"));
}

void Tdb_update::EnsureIndexes() {
    static const struct {
        const char* name;
        const char* table;
        const char* columns;
    } indexes[] = {
        // The day of the diary: what ends on or after a day, with its start beside it.
        {"ocalendar_enddate", "ocalendar", "enddate, startdate"},
    };
    for (const auto& index : indexes) {
        // One query finds both an object named like the index and a table named like its target;
        // the types found decide.
        TQuery q(QStringLiteral("SELECT type FROM sqlite_master WHERE name = ? COLLATE NOCASE "
                                "OR (type = 'table' AND name = ? COLLATE NOCASE)"));
        q.bind(QLatin1String(index.name)).bind(QLatin1String(index.table)).exec();
        QStringList found;
        while (q.next())
            found << q.value(0).toString();
        // Present already, or a file without the table (nothing to speed up): left alone.
        if (found.contains(QLatin1String("index")) || !found.contains(QLatin1String("table")))
            continue;
        // Names come only from the fixed table above, so they go straight into the SQL text.
        TQuery::execute(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                            .arg(QLatin1String(index.name), QLatin1String(index.table),
                                 QLatin1String(index.columns)));
    }
}

void Tdb_update::WriteVersion(double version) {
    TQuery update(
        QStringLiteral("UPDATE settings SET value = ? WHERE variable = 'datafile_version'"));
    // Update first and insert only when no row changed, so the version row is never duplicated.
    update.bind(version).exec();
    if (update.numRowsAffected() > 0)
        return;
    TQuery insert(
        QStringLiteral("INSERT INTO settings (variable, value) VALUES ('datafile_version', ?)"));
    insert.bind(version).exec();
}

bool Tdb_update::NeedsUpgrade() {
    return ReadVersion() != CurrentVersion || TPlainSchema::NeedsRewrite();
}

bool Tdb_update::Upgrade() {
    const double version = ReadVersion();
    if (version == UnsupportedVersion) {
        throw TStartupError(QStringLiteral("This file version is no longer supported and Quillon "
                                           "will close, please contact Brackwell support"));
    }
    // Asked before the transaction starts, so the catch knows whether a layout rewrite was part of
    // the attempt.
    const bool plainSchema = TPlainSchema::NeedsRewrite();
    if (version == CurrentVersion && !plainSchema) {
        EnsureIndexes();
        return true;
    }
    const TdmAccess* access = TdmAccess::instance();
    // The container's path when there is one, else the default connection's file name.
    const QString path = access ? access->DatabasePath() : TdmAccess::connection().databaseName();
    // A failure part-way leaves the old version and layout in place, so the next start tries
    // again.
    try {
        TTransaction transaction;
        if (plainSchema)
            m_backupPath = TPlainSchema::Rewrite(path);
        if (version != CurrentVersion) {
            const QStringList tables = TQuery::column(
                QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
            // Case-insensitive, as SQLite treats table names.
            if (!tables.contains(QLatin1String("letter_templates"), Qt::CaseInsensitive))
                CreateTemplatesTable();
            WriteVersion(CurrentVersion);
        }
        EnsureIndexes();
        transaction.commit();
    } catch (const TDbError& e) {
        if (!m_backupPath.isEmpty())
            QFile::remove(m_backupPath); // the file is as it was: the copy is not needed
        // Cleared so that BackupPath reports no copy after a failed upgrade.
        m_backupPath.clear();
        // Without a layout rewrite the engine's TDbError passes through unchanged; with one it
        // becomes a TStartupError naming the file and giving the engine's message.
        if (!plainSchema)
            throw;
        throw TStartupError(QStringLiteral("The database %1 could not be brought up to date for "
                                           "this version of Quillon. Quillon has not changed "
                                           "it.\r\rDetails: ")
                                .arg(path) +
                            e.message());
    }
    return true;
}
