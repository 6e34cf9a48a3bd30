#pragma once

// Database files as other programs see and make them: the sqlite3 shell reading a file (it
// knows nothing of Quillon, so a test sees what any tool would see), and plain SQLite writing
// one, as another program or an earlier version of this one would.

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTest>
#include <sqlite3.h>

struct TSqliteShell {
    int exitCode = -1;
    QString out;
    QString err;

    static bool available() {
        return !QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty();
    }
    // Runs a script of statements (fed on standard input, stopping at the first error).
    static TSqliteShell script(const QString& path, const QString& sql) {
        QProcess p;
        p.start(QStringLiteral("sqlite3"),
                {QStringLiteral("-batch"), QStringLiteral("-bail"), path});
        p.write(sql.toUtf8());
        p.closeWriteChannel();
        if (!p.waitForFinished(60000))
            p.kill();
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    // The output of one statement without its last line break; on failure "error: " and the
    // shell's message.
    static QString run(const QString& path, const QString& sql) {
        const TSqliteShell shell = script(path, sql.endsWith(u';') ? sql : sql + u';');
        if (shell.exitCode != 0)
            return QStringLiteral("error: ") + shell.err;
        return shell.out.endsWith(u'\n') ? shell.out.chopped(1) : shell.out;
    }
};

// Runs SQL on a file through plain SQLite; with programFunctions, the program's own collation
// and functions are registered first, as earlier versions of the program had them.
using TRegisterFunctions = bool (*)(sqlite3*, QString*);
inline void ExecOnFile(const QString& path, const QByteArray& sql,
                       TRegisterFunctions registerFunctions = nullptr) {
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    if (registerFunctions)
        registerFunctions(db, nullptr);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &err);
    const QString msg = QString::fromUtf8(err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(msg));
}
