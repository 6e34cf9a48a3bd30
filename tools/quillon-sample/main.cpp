// quillon-sample --data-dir DIR --clients N [--seed S] [--no-documents]
#include "data/db_update.h"
#include "data/dbcontainer.h"
#include "data/dberror.h"
#include "sampledata.h"
#include "platform/apppaths.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Adds generated clients, documents and notes to a Quillon database."));
    parser.addHelpOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("The data folder holding Quillon.qdb."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption clients(
        QStringLiteral("clients"), QStringLiteral("How many clients to add."), QStringLiteral("N"));
    // The default "1" means a run without --seed still parses a number and behaves as seed 1.
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  QStringLiteral("Seed of the generator (default 1)."),
                                  QStringLiteral("S"), QStringLiteral("1"));
    const QCommandLineOption noDocuments(QStringLiteral("no-documents"),
                                         QStringLiteral("Add clients only."));
    parser.addOptions({dataDir, clients, seed, noDocuments});
    // process answers --help and rejects unknown options itself, and both end the program before
    // the checks below.
    parser.process(app);

    // When --clients is missing its value is empty, and toInt rejects that. So a missing count is
    // caught along with non-numbers such as "many".
    bool okCount = false, okSeed = false;
    SampleOptions options;
    options.clients = parser.value(clients).toInt(&okCount);
    options.seed = parser.value(seed).toUInt(&okSeed);
    options.documents = !parser.isSet(noDocuments);
    // Any bad argument prints the help text and exits with 2, before any folder or database is
    // touched.
    if (!parser.isSet(dataDir) || !okCount || options.clients < 0 || !okSeed) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return 2;
    }

    try {
        // The paths are set before the database is opened. Upgrade runs on the open database
        // before any sample row is added.
        TAppPaths::init(parser.value(dataDir));
        TdmAccess access(TAppPaths::dataDir() + QStringLiteral("Quillon.qdb"));
        access.Open();
        Tdb_update().Upgrade();
        QElapsedTimer timer;
        timer.start();
        // The timer covers only the generation, not opening or upgrading.
        AddSampleData(options);
        std::printf("Added %d clients to %s in %lld ms\n", options.clients,
                    qPrintable(access.DatabasePath()), timer.elapsed());
    } catch (const TStartupError& e) {
        // Carriage returns in a startup message become newlines, so each part prints on a line of
        // its own.
        std::fprintf(stderr, "quillon-sample: %s\n",
                     qPrintable(e.message().replace(QLatin1Char('\r'), QLatin1Char('\n'))));
        return 1;
    } catch (const TDbError& e) {
        std::fprintf(stderr, "quillon-sample: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
