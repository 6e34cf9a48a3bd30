// bench-startup --data-dir DIR [--runs N]
// Starts quillon N times on DIR and prints the median time from process start to the main
// window on screen: first as the folder is, then with a login defined (the benchmark types the
// name and password into the login dialog, so the figure includes the Argon2id check), then
// the password check alone. Beside them, the sqlite3 shell started on the same database to
// count its clients. The clock runs from just before the process is started until quillon
// reports the window exposed (QUILLON_EXIT_WHEN_SHOWN), so it includes loading the program.
// The web page view is part of the main window as always; its browser is only made when the
// view is first shown, which no start-up does.
#include "../common/sqliteshell.h"
#include "../common/timing.h"
#include "data/dbcontainer.h"
#include "data/query.h"
#include "platform/apppaths.h"
#include "shell/settings.h"
#include "shell/user.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

const QString kUser = QStringLiteral("bench");
const QString kPassword = QStringLiteral("a long enough pass phrase");

double median(std::vector<double> v) {
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Starts {
    double outside = -1; // process start to window shown, by this program's clock
    double inside = -1;  // from quillon's main(), by its own clock
    double login = -1;   // the login check inside quillon, when there was one
};

// The number after "<key> " in quillon's output, or -1.
double reported(const QByteArray& out, const char* key) {
    const QByteArray tag = QByteArray(key) + ' ';
    const int at = out.indexOf(tag);
    return at < 0 ? -1 : out.mid(at + tag.size()).split(' ').value(0).toDouble();
}

std::optional<Starts> timeStarts(const QString& dataDir, int count, bool withLogin) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUILLON_EXIT_WHEN_SHOWN"), QStringLiteral("1"));
    env.insert(QStringLiteral("QUILLON_TEST_NO_DIALOGS"), QStringLiteral("1"));
    if (withLogin)
        env.insert(QStringLiteral("QUILLON_BENCH_LOGIN"), kUser + u':' + kPassword);

    std::vector<double> outside, inside, login;
    for (int i = 0; i <= count; ++i) {
        QProcess p;
        p.setProcessEnvironment(env);
        QElapsedTimer clock;
        double shownAt = -1;
        QByteArray out;
        QObject::connect(&p, &QProcess::readyReadStandardOutput, [&] {
            out += p.readAllStandardOutput();
            if (shownAt < 0 && out.contains("shown "))
                shownAt = clock.nsecsElapsed() / 1e6;
        });
        clock.start();
        p.start(QStringLiteral(QUILLON_BIN_DIR "/quillon"),
                {QStringLiteral("--data-dir"), dataDir});
        if (!p.waitForFinished(60000) || p.exitCode() != 0 || shownAt < 0) {
            std::fprintf(stderr, "quillon did not show its window:\n%s\n%s\n", out.constData(),
                         p.readAllStandardError().constData());
            return std::nullopt;
        }
        if (i == 0)
            continue; // the first start warms the file cache
        outside.push_back(shownAt);
        inside.push_back(reported(out, "shown"));
        if (withLogin)
            login.push_back(reported(out, "login"));
    }
    return Starts{median(outside), median(inside), median(login)};
}

// The sqlite3 shell started on the file to count the clients, start to exit: its whole run.
double sqliteShellStartMs(const QString& file, int count) {
    std::vector<double> ms;
    for (int i = 0; i <= count; ++i) {
        QProcess p;
        QElapsedTimer clock;
        clock.start();
        p.start(QStringLiteral("sqlite3"),
                {QStringLiteral("-readonly"), file, QStringLiteral("SELECT count(*) FROM client")});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return -1;
        if (i > 0)
            ms.push_back(clock.nsecsElapsed() / 1e6);
    }
    return median(ms);
}

// Defines the benchmark's login (or takes it away again) through the program's own user
// object.
void setLogin(const QString& databasePath, bool defined) {
    TdmAccess db(databasePath);
    db.Open();
    TQuery remove(QStringLiteral("DELETE FROM users WHERE username = ?"));
    remove.bind(kUser).exec();
    if (defined) {
        TUser user;
        user.Save(kUser, kPassword);
    }
}

int countOf(const QString& databasePath, const QString& sql) {
    TdmAccess db(databasePath);
    db.Open();
    TQuery q(sql);
    q.exec();
    return q.next() ? q.value(0).toInt() : -1;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("The data folder to start on."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Starts (default 7)."),
                                  QStringLiteral("N"), QStringLiteral("7"));
    parser.addOptions({dataDir, runs});
    parser.process(app);
    if (!parser.isSet(dataDir)) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return 2;
    }
    const int count = std::max(1, parser.value(runs).toInt());
    TAppPaths::init(parser.value(dataDir));
    QString databasePath;
    {
        TAppSettings settings;
        databasePath = settings.DatabasePath;
    }

    try {
        if (countOf(databasePath, QStringLiteral("SELECT count(*) FROM users")) != 0) {
            std::fprintf(stderr, "the folder already has a login; start on a generated one\n");
            return 2;
        }
        const int clients = countOf(databasePath, QStringLiteral("SELECT count(*) FROM client"));
        const auto plain = timeStarts(parser.value(dataDir), count, false);
        if (!plain)
            return 1;
        setLogin(databasePath, true);
        const auto login = timeStarts(parser.value(dataDir), count, true);
        setLogin(databasePath, false);
        if (!login)
            return 1;

        const QString stored = TUser::HashPassword(kPassword);
        const Timing verify = timeRuns(
            count, [&] { (void)TUser::VerifyPassword(stored, kPassword); }, 1e3);
        const double shellCount =
            sqliteShellMs(databasePath, QStringLiteral("SELECT count(*) FROM client"), count);
        const double shellStart = sqliteShellStartMs(databasePath, count);

        std::printf("start-up to main window shown, median of %d starts, %d clients:\n", count,
                    clients);
        std::printf("  without login:         %7.1f ms (from main(): %.1f ms)\n", plain->outside,
                    plain->inside);
        std::printf("  with login:            %7.1f ms (from main(): %.1f ms; the login check "
                    "in it: %.1f ms)\n",
                    login->outside, login->inside, login->login);
        std::printf("  password check alone:  %7.1f ms median, %.1f ms best "
                    "(TUser::VerifyPassword, Argon2id)\n",
                    verify.median, verify.best);
        std::printf("  peer: sqlite3 shell started on the file to count the clients: %.1f ms "
                    "(the statement alone by its timer: %.1f ms)\n",
                    shellStart, shellCount);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
