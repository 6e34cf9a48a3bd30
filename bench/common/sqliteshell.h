#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <vector>

// The median time in milliseconds the sqlite3 shell takes for a statement on a file, by the
// shell's own timer with its output discarded: no process start-up in the figure. The
// statement runs once untimed first, so the file is in the page cache for both sides. -1 when
// the shell gave no timing. With rows, the number of rows the statement gives goes there.
inline double sqliteShellMs(const QString& file, const QString& sql, int runs,
                            int* rows = nullptr) {
    QString script;
    if (rows)
        script = QStringLiteral("SELECT count(*) FROM (") + sql + QStringLiteral(");\n");
    script += QStringLiteral(".output /dev/null\n") + sql + QStringLiteral(";\n");
    script += QStringLiteral(".timer on\n");
    for (int i = 0; i < runs; ++i)
        script += sql + QStringLiteral(";\n");
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), file});
    p.write(script.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(1800000))
        return -1;
    const QString out = QString::fromUtf8(p.readAll());
    if (rows)
        *rows = out.section(u'\n', 0, 0).trimmed().toInt();
    static const QRegularExpression re(QStringLiteral("Run Time: real ([0-9.]+)"));
    std::vector<double> ms;
    for (auto it = re.globalMatch(out); it.hasNext();)
        ms.push_back(it.next().captured(1).toDouble() * 1000);
    if (ms.empty()) {
        std::fprintf(stderr, "sqlite3 gave no timing:\n%s\n", qPrintable(out.left(2000)));
        return -1;
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}
