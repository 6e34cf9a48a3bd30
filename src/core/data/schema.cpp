/*
 * Builds a new SQLite database file by running a schema script, writing first to a uniquely named
 * temporary file and renaming it onto outPath only after the whole script succeeded. A failure
 * never leaves a half-built file at outPath, and its message goes to the optional error string.
 */
#include "data/schema.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <sqlite3.h>

namespace {
bool fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}
} // namespace

bool TSchema::CreateDatabaseFile(const QString& schemaPath, const QString& outPath,
                                 QString* error) {
    QFile schema(schemaPath);
    if (!schema.open(QIODevice::ReadOnly))
        return fail(error, schema.errorString() + QStringLiteral(": ") + schemaPath);
    const QByteArray sql = schema.readAll();

    // The random suffix keeps two builds of the same output from sharing one temporary file.
    const QString tmpPath =
        outPath + QStringLiteral(".tmp-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(tmpPath).constData(), &db) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
        // SQLite can return a handle even when opening fails, so it is closed here too.
        sqlite3_close(db);
        return fail(error, msg);
    }
    // Nothing of the program's is registered here: a schema that named a collation or function
    // only Quillon knows would fail now instead of in another SQLite tool.
    char* msg = nullptr;
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &msg);
    const QString text = msg ? QString::fromUtf8(msg) : QString();
    sqlite3_free(msg);
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        QFile::remove(tmpPath);
        return fail(error, text);
    }
    // QFile::rename does not overwrite an existing file, so the old one is removed first.
    QFile::remove(outPath);
    if (!QFile::rename(tmpPath, outPath)) {
        QFile::remove(tmpPath);
        return fail(error, QStringLiteral("cannot write ") + outPath);
    }
    return true;
}
