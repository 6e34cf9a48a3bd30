// The search over a ten-year practice: 100,000 clients with their documents, contacts, notes
// and accounts (about 300,000 documents and a million transactions with their invoice lines,
// as quillon-sample makes them), and 50,000 appointments, 20,000 tasks and 20,000 organiser
// notes. "All" is timed reading every row, beside the sqlite3 shell running the same queries
// on the same file, and through the search index for a table of texts; the file's size is
// given with and without the index.
//
//   bench_search [--file F] [--clients N] [--runs N]
// With --file an existing Quillon database is used (it gains the organiser rows and the index);
// without, one is generated in a temporary folder (several minutes).

#include "../common/sqliteshell.h"
#include "../common/timing.h"
#include "data/db_update.h"
#include "data/dbcontainer.h"
#include "data/query.h"
#include "platform/apppaths.h"
#include "sampledata.h"
#include "search/searchindex.h"
#include "search/searchstores.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// Returns the row count of the named table, or 0 if the statement gives back no row. The name is
// pasted into the SQL, so only fixed table names are passed.
int count(const char* table) {
    TQuery q(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table));
    q.exec();
    return q.next() ? q.value(0).toInt() : 0;
}

// Tops the organiser up to the sizes of a busy practice.
void fillOrganiser() {
    // A fixed seed makes every generated file get the same organiser rows, so timings on fresh
    // files compare from run to run.
    QRandomGenerator random(5);
    const QStringList subjects{QStringLiteral("Review of accounts"), QStringLiteral("Call with the bank"),
                               QStringLiteral("Supervision"), QStringLiteral("Tax return meeting"),
                               QStringLiteral("Site visit"), QStringLiteral("Training day")};
    // All inserts of the three loops happen inside this one transaction, committed at the end.
    TTransaction t;
    TQuery appointment(QStringLiteral(
        "INSERT INTO ocalendar (subject, client, startdate, enddate, notes) VALUES (?, ?, ?, ?, ?)"));
    // Counting from the rows already present only tops the table up. A file that already holds
    // 50,000 appointments gains none, so a second run with --file does not double them.
    for (int i = count("ocalendar"); i < 50000; ++i) {
        // The start is a day number from 42000 to 45649 plus a time of day in quarter-hour steps.
        // For example, bounded(96) giving 48 adds 48/96 = 0.5, which is noon. The end falls one
        // hour (1/24 day) later.
        const double start = 42000 + random.bounded(3650) + random.bounded(96) / 96.0;
        // The loop index in the subject keeps subjects distinct. The client is one of 100,000
        // made-up names.
        appointment.bind(subjects.at(random.bounded(int(subjects.size()))) + QStringLiteral(" %1").arg(i))
            .bind(QStringLiteral("Client %1 Ltd").arg(random.bounded(100000)))
            .bind(start)
            .bind(start + 1 / 24.0)
            .bind(QStringLiteral("Bring the papers for the quarterly review"))
            .exec();
    }
    // desc is quoted because it is an SQL keyword.
    TQuery task(QStringLiteral("INSERT INTO otodo (\"desc\", priority, \"date\", notes) VALUES (?, 'Normal', ?, ?)"));
    // Dates cycle through ten years of days by i % 3650.
    for (int i = count("otodo"); i < 20000; ++i)
        task.bind(QStringLiteral("Chase the signed engagement letter %1").arg(i))
            .bind(42000.0 + i % 3650)
            .bind(QStringLiteral("Ask again next week"))
            .exec();
    TQuery note(QStringLiteral("INSERT INTO onotes (\"desc\", \"date\", notes) VALUES (?, ?, ?)"));
    for (int i = count("onotes"); i < 20000; ++i)
        note.bind(QStringLiteral("Practice note %1").arg(i))
            .bind(42000.0 + i % 3650)
            .bind(QStringLiteral("Ideas for the newsletter and the office move"))
            .exec();
    t.commit();
}

// The statement of each store of "All" with the text written in, for the shell.
QStringList literalStatements(const QString& text) {
    // The runner is used here only to build the SQL of each store, not to search.
    TSearchRunner runner(TdmAccess::handle());
    QString escaped;
    // Backslash, % and _ get a backslash in front. For example, 50%_off becomes the pattern
    // %50\%\_off%.
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    QString quotedPattern = u'%' + escaped + u'%';
    // Single quotes are doubled for the SQL string literal, so O'Brien gives '%O''Brien%'.
    quotedPattern.replace(u'\'', QStringLiteral("''"));
    const QString pattern = u'\'' + quotedPattern + u'\'';
    QStringList statements;
    // There is one statement per store of the first entry of SearchStores::Entries, in that
    // entry's order.
    for (const int store : SearchStores::Entries().first().stores) {
        QString sql = runner.BuildSearchSql(store, text, nullptr);
        // Each placeholder gets the same literal pattern, so the shell can run the statement
        // without binding.
        sql.replace(u'?', pattern);
        statements << sql;
    }
    return statements;
}

// Until the first `first` hits are there, what the window shows first.
Timing firstHits(const QString& text, int first, int runs) {
    return timeRuns(
        runs,
        [&] {
            // This flag is handed to the runner as its cancel flag and raised at the first-th hit,
            // so the time measured ends around the moment the window would have enough to show.
            std::atomic_bool enough(false);
            TSearchRunner runner(TdmAccess::handle());
            runner.SetUseIndex(true);
            runner.SetCancelFlag(&enough);
            int hits = 0;
            // Hits count from 1, so with first = 100 the flag goes up on the hundredth hit.
            runner.Run(text, 0, [&](TSearchHit&&) {
                if (++hits >= first)
                    enough = true;
            });
        },
        1e3);
}

// Each run resets *hits and overwrites *usedIndex, so both report the last run only.
Timing searchAll(const QString& text, bool useIndex, int runs, int* hits, bool* usedIndex) {
    return timeRuns(
        runs,
        [&] {
            TSearchRunner runner(TdmAccess::handle());
            runner.SetUseIndex(useIndex);
            *hits = 0;
            runner.Run(text, 0, [&](TSearchHit&&) { ++*hits; });
            *usedIndex = runner.UsedIndex();
        },
        1e3);
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption fileOpt(QStringLiteral("file"), QStringLiteral("database to use"),
                                     QStringLiteral("F"));
    const QCommandLineOption clientsOpt(QStringLiteral("clients"), QStringLiteral("clients to generate"),
                                        QStringLiteral("N"), QStringLiteral("100000"));
    const QCommandLineOption runsOpt(QStringLiteral("runs"), QStringLiteral("runs"),
                                     QStringLiteral("N"), QStringLiteral("5"));
    const QCommandLineOption scanOpt(QStringLiteral("scan-only"),
                                     QStringLiteral("time reading every row only, leave the file alone"));
    parser.addOptions({fileOpt, clientsOpt, runsOpt, scanOpt});
    parser.process(app);
    // A value that is not a number gives 0 runs.
    const int runs = parser.value(runsOpt).toInt();

    // The temporary folder is made even with --file. It then stays empty and is removed when main
    // returns.
    QTemporaryDir temp;
    TAppPaths::setInstalledDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/quillon"));
    QString file = parser.value(fileOpt);
    // App paths are rooted in the folder of the given database, or in the temporary folder.
    TAppPaths::init(file.isEmpty() ? temp.path() : QFileInfo(file).absolutePath());
    if (file.isEmpty())
        file = QDir(temp.path()).filePath(QStringLiteral("Quillon.qdb"));
    TdmAccess db(file);
    db.Open();
    // The schema is upgraded before any table is counted or written.
    Tdb_update().Upgrade();
    // Sample data is generated only into a file without clients. With an existing file, --clients
    // has no effect.
    if (count("client") == 0) {
        SampleOptions options;
        options.clients = parser.value(clientsOpt).toInt();
        AddSampleData(options);
    }
    fillOrganiser();
    TSearchIndex index(TdmAccess::handle());
    // Dropping the index and vacuuming makes the size read next that of the file without the
    // index, with freed pages given back. With --scan-only the index stays as it is.
    if (!parser.isSet(scanOpt)) {
        index.Drop();
        TQuery::execute(QStringLiteral("VACUUM"));
    }
    const qint64 sizeWithout = QFileInfo(file).size();
    std::printf("%d clients, %d documents, %d contacts, %d notes, %d transactions, %d invoice lines, "
                "%d appointments, %d tasks, %d organiser notes; file %.0f MB\n",
                count("client"), count("letters"), count("contacts"), count("notes"),
                count("accounts"), count("invoice_lines"), count("ocalendar"), count("otodo"),
                count("onotes"), sizeWithout / 1e6);

    // Every row read, beside the shell running the same statements (its LIKE folds ASCII only;
    // ours folds every alphabet).
    const QString word = QStringLiteral("quarterly");
    int hits = 0;
    bool used = false;
    // This is the baseline: the index is off, so every row is read.
    const Timing scan = searchAll(word, false, runs, &hits, &used);
    double shell = 0;
    // The shell's times are summed over all the statements, since one search covers every store.
    for (const QString& sql : literalStatements(word))
        shell += sqliteShellMs(file, sql, runs);
    // The goal holds when the scan median is within 1.2 times the shell's sum. For example, a
    // shell total of 400 ms allows up to 480 ms.
    std::printf("\"All\" reading every row, \"%s\" (%d hits): median %.0f ms, best %.0f ms   "
                "sqlite3 shell, the same 11 statements: %.0f ms   ratio %.2f   goal <= 1.2   %s\n",
                qPrintable(word), hits, scan.median, scan.best, shell, scan.median / shell,
                scan.median <= 1.2 * shell ? "met" : "NOT MET");
    if (parser.isSet(scanOpt))
        return 0;

    QElapsedTimer build;
    build.start();
    // Only the rebuild is timed. The VACUUM after it compacts the file as was done before
    // sizeWithout was read, so the two sizes compare.
    index.Rebuild();
    const double buildSeconds = build.nsecsElapsed() / 1e9;
    TQuery::execute(QStringLiteral("VACUUM"));
    const qint64 sizeWith = QFileInfo(file).size();
    // Growth is relative to the size without the index. For example, 200 MB growing to 230 MB
    // prints +15%.
    std::printf("index built in %.0f s; file %.0f MB without the index, %.0f MB with it (+%.0f%%)\n",
                buildSeconds, sizeWithout / 1e6, sizeWith / 1e6,
                100.0 * (sizeWith - sizeWithout) / sizeWithout);

    const QStringList texts{QStringLiteral("quarterly"), QStringLiteral("engagement"),
                            QStringLiteral("Dubois"),    QStringLiteral("Émile"),
                            QStringLiteral("2024"),      QStringLiteral("signed engagement letter"),
                            QStringLiteral("newsletter"), QStringLiteral("zzqx"),
                            QStringLiteral("O'Brien"),   QStringLiteral("fee")};
    std::vector<double> medians;
    for (const QString& text : texts) {
        // The indexed search is timed. One untimed scan run follows to check that both ways find
        // the same number of hits.
        const Timing t = searchAll(text, true, runs, &hits, &used);
        int scanHits = 0;
        bool scanUsed = false;
        searchAll(text, false, 1, &scanHits, &scanUsed);
        medians.push_back(t.median);
        // This times how long until a hundred hits are in, as the window would first show them.
        const Timing shown = firstHits(text, 100, runs);
        // The flag from the indexed run marks texts the runner did not take through the index.
        std::printf("  through the index: %-26s %8d hits  median %8.1f ms  best %8.1f ms  "
                    "first 100 hits %6.1f ms  %s%s\n",
                    qPrintable(u'"' + text + u'"'), hits, t.median, t.best, shown.median,
                    used ? "" : "(not through the index) ",
                    hits == scanHits ? "same hits as reading every row" : "HITS DIFFER");
    }
    // The medians are sorted on a copy. With the ten texts, element size/2 is the sixth smallest,
    // the upper of the middle two, not their average.
    std::vector<double> sorted = medians;
    std::sort(sorted.begin(), sorted.end());
    std::printf("through the index: median of the table %.1f ms, worst %.1f ms   goal < 20 ms for a "
                "typical word\n",
                sorted[sorted.size() / 2], sorted.back());
    return 0;
}
