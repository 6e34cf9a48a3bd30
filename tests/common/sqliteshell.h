#pragma once

// Reads a database file with the sqlite3 shell, another SQLite client than the program's own,
// so a test sees what any tool would see in the file.

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

struct TSqliteShell {
    static bool available() {
        return !QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty();
    }
    // The shell's output for one statement, without the last line break; on failure the
    // error text after "error: ".
    static QString run(const QString& path, const QString& sql) {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), path, sql});
        if (!p.waitForFinished(30000))
            return QStringLiteral("error: timed out");
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        if (p.exitCode() != 0)
            return QStringLiteral("error: ") + QString::fromUtf8(p.readAllStandardError());
        return out.endsWith(u'\n') ? out.chopped(1) : out;
    }
};
