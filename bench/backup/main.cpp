// A checked backup of a large database (the file given, for example one quillon-sample filled
// with 100,000 clients), beside the sqlite3 shell making a .backup of the same file and
// running PRAGMA integrity_check on its copy.
//
//   bench_backup FILE [--runs N]

#include "../common/timing.h"
#include "data/backups.h"
#include "data/dbcontainer.h"
#include "platform/apppaths.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption runsOpt(QStringLiteral("runs"), QStringLiteral("runs"),
                                     QStringLiteral("N"), QStringLiteral("3"));
    parser.addOption(runsOpt);
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("the database"));
    parser.process(app);
    if (parser.positionalArguments().size() != 1) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return 2;
    }
    const QString file = QFileInfo(parser.positionalArguments().first()).absoluteFilePath();
    const int runs = parser.value(runsOpt).toInt();
    TAppPaths::init(QFileInfo(file).absolutePath());
    TdmAccess db(file);
    db.Open();

    const Timing ours = timeRuns(
        runs,
        [&] {
            const QString copy = TBackups::Make(TdmAccess::handle(), file, QStringLiteral("bench"));
            QFile::remove(copy);
        },
        1);
    db.Close();

    QTemporaryDir temp(QFileInfo(file).absolutePath() + QStringLiteral("/bench-XXXXXX"));
    const QString target = temp.filePath(QStringLiteral("copy.qdb"));
    const Timing shell = timeRuns(
        runs,
        [&] {
            QFile::remove(target);
            QProcess backup;
            backup.start(QStringLiteral("sqlite3"),
                         {file, QStringLiteral(".backup '%1'").arg(target)});
            backup.waitForFinished(-1);
            QProcess check;
            check.start(QStringLiteral("sqlite3"), {target, QStringLiteral("PRAGMA integrity_check")});
            check.waitForFinished(-1);
        },
        1);
    std::printf("checked backup of %.0f MB: median %.1f s (best %.1f s)   sqlite3 shell .backup + "
                "integrity_check: median %.1f s   ratio %.2f   goal <= 1.5   %s\n",
                QFileInfo(file).size() / 1e6, ours.median, ours.best, shell.median,
                ours.median / shell.median, ours.median <= 1.5 * shell.median ? "met" : "NOT MET");
    QDir(TBackups::FolderFor(file)).removeRecursively();
    return 0;
}
