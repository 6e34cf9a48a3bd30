#include "data/plainschema.h"

#include "data/dbcontainer.h"
#include "data/dberror.h"
#include "data/sqlfunctions.h"
#include "data/sqlstatement.h"
#include "data/sqlvalue.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <sqlite3.h>

namespace {

const QRegularExpression& collationClause() {
    // Matches whitespace, COLLATE and QNOCASE bare or in any of the four quoting styles, ignoring
    // case; the leading whitespace is part of the match so removal leaves no double space.
    static const QRegularExpression re(
        QStringLiteral(
            "\\s+COLLATE\\s+(?:QNOCASE\\b|\"QNOCASE\"|'QNOCASE'|`QNOCASE`|\\[QNOCASE\\])"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

QString engineError(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}


void exec(sqlite3* db, const QString& sql) {
    // Steps until the statement has no more rows, so a statement that returns rows runs to its
    // end.
    TSqlStatement st(db, sql);
    while (st.step()) {
    }
}

sqlite3_int64 scalar(sqlite3* db, const QString& sql) {
    TSqlStatement st(db, sql);
    // A statement that gives no row counts as 0.
    return st.step() ? st.integer(0) : 0;
}

QStringList tableNames(sqlite3* db) {
    TSqlStatement st(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                     "ORDER BY name"));
    QStringList names;
    while (st.step())
        names << st.text(0);
    return names;
}

QList<sqlite3_int64> rowCounts(sqlite3* db, const QStringList& tables) {
    QList<sqlite3_int64> counts;
    for (const QString& t : tables)
        counts << scalar(db, QStringLiteral("SELECT count(*) FROM ") + SqlValue::identifier(t));
    return counts;
}

struct SchemaObject {
    QString type, name, table, sql;
};

QList<SchemaObject> schemaObjects(sqlite3* db) {
    TSqlStatement st(db, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master "
                                     "WHERE sql IS NOT NULL ORDER BY rowid"));
    QList<SchemaObject> objects;
    while (st.step())
        objects.append({st.text(0), st.text(1), st.text(2), st.text(3)});
    return objects;
}

// Copies the database page by page to path (a new file) with the engine's backup, then checks
// the copy on a connection of its own. The copy reads through a second connection: the engine
// refuses to copy from one that holds a write transaction, and the caller's holds the write
// lock, so no other program changes the file in between. Throws, leaving no file at path.
void writeCheckedBackup(sqlite3* current, const QString& databasePath, const QString& path) {
    // Copying into a ".part" file and renaming it only after all checks means path never names an
    // unchecked copy; a leftover from an earlier attempt is removed first.
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    QString error;
    sqlite3* source = nullptr;
    sqlite3* target = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(databasePath).constData(), &source, SQLITE_OPEN_READONLY,
                        nullptr) != SQLITE_OK) {
        error = engineError(source);
    } else if (sqlite3_open_v2(QFile::encodeName(part).constData(), &target,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        error = engineError(target);
    } else {
        sqlite3_busy_timeout(source, 10000);
        sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
        if (!backup) {
            error = engineError(target);
        } else {
            // -1 copies every page in a single step; anything but SQLITE_DONE is a failure.
            const int rc = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            if (rc != SQLITE_DONE)
                error = QString::fromUtf8(sqlite3_errstr(rc));
        }
    }
    // Both connections are closed before the copy is reopened for checking, whichever step failed.
    sqlite3_close(target);
    sqlite3_close(source);

    if (error.isEmpty()) {
        sqlite3* copy = nullptr;
        try {
            if (sqlite3_open_v2(QFile::encodeName(part).constData(), &copy, SQLITE_OPEN_READONLY,
                                nullptr) != SQLITE_OK)
                throw TDbError(engineError(copy));
            // The copy's indexes are still ordered by the collation: the check needs it.
            QString registerError;
            if (!SqlFunctions::registerAll(copy, &registerError))
                throw TDbError(registerError);
            TSqlStatement check(copy, QStringLiteral("PRAGMA integrity_check"));
            // A sound file answers one row "ok"; otherwise the first problem line becomes the
            // error text.
            if (!check.step() || check.text(0) != QLatin1String("ok"))
                throw TDbError(QStringLiteral("the copy fails its integrity check: ") +
                               check.text(0));
            const QStringList tables = tableNames(current);
            // Table names come back sorted from both sides, and the row counts are compared table
            // by table.
            if (tableNames(copy) != tables || rowCounts(copy, tables) != rowCounts(current, tables))
                throw TDbError(QStringLiteral("the copy does not hold the same rows"));
        } catch (const TDbError& e) {
            error = e.message();
        }
        sqlite3_close(copy);
    }
    if (error.isEmpty() && !QFile::rename(part, path))
        error = QStringLiteral("cannot rename ") + part;
    if (!error.isEmpty()) {
        // Every failure removes the ".part" file, so nothing is left behind.
        QFile::remove(part);
        throw TDbError(QStringLiteral("The backup copy %1 could not be made: %2").arg(path, error));
    }
}

} // namespace

bool TPlainSchema::NamesCollation(const QString& sql) {
    return sql.contains(collationClause());
}

QString TPlainSchema::WithoutCollation(const QString& sql) {
    QString out = sql;
    out.remove(collationClause());
    return out;
}

QString TPlainSchema::BackupPath(const QString& databasePath, const QDateTime& now) {
    // The suffix is the date and time as yyyyMMdd-HHmmss; when that name is taken, "-2", "-3" and
    // so on are tried until one is free.
    const QString base =
        databasePath + QStringLiteral(".bak-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = base;
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = base + u'-' + QString::number(n);
    return path;
}

QByteArray TPlainSchema::TableDigest(sqlite3* db, const QString& table) {
    TSqlStatement st(db, QStringLiteral("SELECT * FROM ") + SqlValue::identifier(table) +
                          QStringLiteral(" ORDER BY rowid"));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const int columns = sqlite3_column_count(st.get());
    while (st.step()) {
        for (int c = 0; c < columns; ++c) {
            // The storage type is hashed before each value, so an integer 1 and the text "1" give
            // different digests.
            const char type = char(sqlite3_column_type(st.get(), c));
            hash.addData(QByteArrayView(&type, 1));
            switch (type) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 v = sqlite3_column_int64(st.get(), c);
                hash.addData(QByteArrayView(reinterpret_cast<const char*>(&v), sizeof v));
                break;
            }
            case SQLITE_FLOAT: {
                const double v = sqlite3_column_double(st.get(), c);
                hash.addData(QByteArrayView(reinterpret_cast<const char*>(&v), sizeof v));
                break;
            }
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const void* p = type == SQLITE_TEXT
                                    ? static_cast<const void*>(sqlite3_column_text(st.get(), c))
                                    : sqlite3_column_blob(st.get(), c);
                const qsizetype n = sqlite3_column_bytes(st.get(), c);
                // Text and blobs are hashed with their byte length first, so "ab","c" and "a","bc"
                // do not hash alike; NULL contributes only its type byte.
                hash.addData(QByteArrayView(reinterpret_cast<const char*>(&n), sizeof n));
                hash.addData(QByteArrayView(static_cast<const char*>(p), n));
                break;
            }
            default:
                break;
            }
        }
    }
    return hash.result();
}

bool TPlainSchema::NeedsRewrite() {
    sqlite3* db = TdmAccess::handle();
    // A database already at Revision or later is never rewritten, whatever its schema text says.
    if (scalar(db, QStringLiteral("PRAGMA user_version")) >= Revision)
        return false;
    for (const SchemaObject& o : schemaObjects(db)) {
        if (NamesCollation(o.sql))
            return true;
    }
    return false;
}

QString TPlainSchema::Rewrite(const QString& databasePath, const QDateTime& now) {
    sqlite3* db = TdmAccess::handle();
    const QString backup = BackupPath(databasePath, now);
    writeCheckedBackup(db, databasePath, backup);
    try {
        rewriteTables(db);
    } catch (...) {
        // The backup is removed when the rewrite fails and kept when it succeeds, and its path is
        // returned.
        QFile::remove(backup);
        throw;
    }
    return backup;
}

void TPlainSchema::rewriteTables(sqlite3* db) {
    const QList<SchemaObject> objects = schemaObjects(db);
    QStringList rebuilt;
    for (const SchemaObject& o : objects) {
        // Only tables whose own definition names the collation are rebuilt.
        if (o.type == QLatin1String("table") && NamesCollation(o.sql))
            rebuilt << o.name;
    }
    // What goes with a rebuilt table, or names the collation itself, is made again after it.
    // Views and triggers are all set aside, so renaming a table rewrites none of them.
    QList<SchemaObject> remade;
    for (const SchemaObject& o : objects) {
        // o.table is the table an index belongs to, so indexes of a rebuilt table are remade even
        // when they do not name the collation themselves.
        const bool onRebuilt = rebuilt.contains(o.table);
        if ((o.type == QLatin1String("index") && (onRebuilt || NamesCollation(o.sql))) ||
            o.type == QLatin1String("trigger") || o.type == QLatin1String("view"))
            remade.append(o);
    }
    for (const SchemaObject& o : remade) {
        exec(db, QStringLiteral("DROP ") + o.type.toUpper() + u' ' + SqlValue::identifier(o.name));
    }

    const bool hasSequence =
        scalar(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                                  "name = 'sqlite_sequence'")) > 0;
    for (const SchemaObject& t : objects) {
        if (!rebuilt.contains(t.name))
            continue;
        // Ids are never reused: the counter goes on from where it was, even past deleted rows.
        bool hadSequence = false;
        sqlite3_int64 sequence = 0;
        if (hasSequence) {
            TSqlStatement seq(db, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"));
            seq.bind(1, t.name);
            if (seq.step()) {
                hadSequence = true;
                sequence = seq.integer(0);
            }
        }
        const QString table = SqlValue::identifier(t.name);
        const QString old = SqlValue::identifier(t.name + QStringLiteral("__before_plain"));
        // The digest is taken before the rename, so it covers the rows exactly as they stood.
        const QByteArray before = TableDigest(db, t.name);
        exec(db, QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" RENAME TO ") + old);
        // The new table keeps the old definition minus the collation, so its columns come in the
        // same order and SELECT * copies into them position by position.
        exec(db, WithoutCollation(t.sql));
        exec(db, QStringLiteral("INSERT INTO ") + table + QStringLiteral(" SELECT * FROM ") + old +
                     QStringLiteral(" ORDER BY rowid"));
        // A mismatch throws before the old table is dropped.
        if (TableDigest(db, t.name) != before)
            throw TDbError(
                QStringLiteral("The rows of %1 changed while it was rewritten").arg(t.name));
        exec(db, QStringLiteral("DROP TABLE ") + old);
        // The copy made or moved the counter; it is put back as it was (none stays none).
        if (hasSequence) {
            // The copy may have created a counter; it is removed first, so a table that had none
            // ends with none.
            TSqlStatement drop(db, QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"));
            drop.bind(1, t.name);
            drop.step();
        }
        if (hadSequence) {
            TSqlStatement seq(db,
                           QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"));
            seq.bind(1, t.name);
            seq.bind(2, sequence);
            seq.step();
        }
    }
    // Remade in their original rowid order, so views and triggers find the tables they refer to.
    for (const SchemaObject& o : remade)
        exec(db, WithoutCollation(o.sql));
    exec(db, QStringLiteral("PRAGMA user_version = %1").arg(Revision));

    for (const SchemaObject& o : schemaObjects(db)) {
        // A last pass over the whole schema fails when any object still names the collation.
        if (NamesCollation(o.sql))
            throw TDbError(QStringLiteral("%1 still names the collation").arg(o.name));
    }
}
