// The three financial reports on a generated file of 1,000,000 transactions of 5,000 clients
// over ten years, each timed through FinancialReports (the query alone, and the table as it is
// printed and exported), beside the sqlite3 shell on the same file running
//   (a) the reports' original query shape, two correlated sub-selects per transaction,
//       made runnable on SQLite (iif(x IS NULL, 0, x), strftime for year and month, CAST for
//       whole days), and
//   (b) the one pass FinancialReports makes, with the engine's own functions in place of the
//       program's cents().
// The shell's figures are the floor any program on that file can reach with that query.
//
//   bench-reports [--transactions N] [--clients N] [--runs N] [--keep FILE] [--file FILE]
//
// --keep saves the generated file; --file times a file saved so instead of generating one.

#include "../common/sqliteshell.h"
#include "../common/timing.h"
#include "accounts/financialreports.h"
#include "data/dayserial.h"
#include "data/db_update.h"
#include "data/dbcontainer.h"
#include "data/query.h"
#include "platform/apppaths.h"
#include "shell/settings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace FR = FinancialReports;

namespace {
// Clients "Client 00001 Ltd" ...; transactions in date order (as they are entered) over ten
// years from 2015, of random clients, one in two hundred of a client no longer stored;
// 40 % invoices, 40 % payments, 10 % credits, 10 % debits, 1.00 to 2,000.00.
void generate(int clients, int transactions) {
    // The client rows and every transaction are inserted inside this one transaction and committed
    // together at the end.
    TTransaction t;
    TQuery client(QStringLiteral("INSERT INTO client (ledtCompanyName) VALUES (?)"));
    // Names are zero-padded to five digits, so client 42 becomes "Client 00042 Ltd" and names sort
    // in number order.
    for (int i = 1; i <= clients; ++i)
        client.bind(QStringLiteral("Client %1 Ltd").arg(i, 5, 10, QLatin1Char('0'))).exec();
    // A fixed seed makes the same counts give the same file on every run.
    std::mt19937 random(20240301);
    const double first = DaySerial::fromDate(QDate(2015, 1, 1));
    const double days = DaySerial::fromDate(QDate(2025, 1, 1)) - first;
    // Every date is drawn first, uniformly over the ten years, and then sorted, so the rows go in
    // in date order.
    std::vector<double> dates(static_cast<size_t>(transactions));
    std::uniform_real_distribution<double> when(0, days);
    for (double& d : dates)
        d = first + when(random);
    std::sort(dates.begin(), dates.end());
    // Ids run past the stored clients by clients / 200. With 5,000 clients that is 1 to 5,025, and
    // the 25 ids above 5,000 have no client row, which the transaction reports' inner join then
    // drops.
    std::uniform_int_distribution<int> who(1, clients + clients / 200);
    std::uniform_int_distribution<int> kind(0, 9);
    // Amounts are drawn as whole cents and divided by 100, so they run from 1.00 to 2,000.00 with
    // no more than two decimals.
    std::uniform_int_distribution<int> cents(100, 200000);
    TQuery add(QStringLiteral(
        "INSERT INTO accounts (client_id, tdate, ttype, tvalue, tdesc) VALUES (?, ?, ?, ?, ?)"));
    const QString desc = QStringLiteral("Monthly fee");
    for (double d : dates) {
        // k is 0 to 9. Values 0–3 give type 0, 4–7 give type 1, 8 gives type 2 and 9 gives type 3.
        // The queries below count types 1 and 2 as credits and 0 and 3 as debits.
        const int k = kind(random);
        const int type = k < 4 ? 0 : k < 8 ? 1 : k < 9 ? 2 : 3;
        add.bind(who(random)).bind(d).bind(type).bind(cents(random) / 100.0).bind(desc).exec();
    }
    t.commit();
}

// Gives a date's day serial with no decimals, for writing straight into SQL text.
QString serial(const QDate& d) {
    return QString::number(DaySerial::fromDate(d), 'f', 0);
}

// One report row of the output. Both functions return the number of rows they produced; the two
// strings are run by the sqlite3 shell on the same file.
struct Case {
    const char* name;
    std::function<int()> query; // rows
    std::function<int()> table; // rows
    QString original;           // the shell, shape (a)
    QString onePass;            // the shell, shape (b)
};
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption txOpt(QStringLiteral("transactions"), QStringLiteral("transactions"),
                                   QStringLiteral("N"), QStringLiteral("1000000"));
    const QCommandLineOption clientsOpt(QStringLiteral("clients"), QStringLiteral("clients"),
                                        QStringLiteral("N"), QStringLiteral("5000"));
    const QCommandLineOption runsOpt(QStringLiteral("runs"), QStringLiteral("runs"),
                                     QStringLiteral("N"), QStringLiteral("5"));
    const QCommandLineOption keepOpt(QStringLiteral("keep"),
                                     QStringLiteral("keep the generated file as FILE"),
                                     QStringLiteral("FILE"));
    const QCommandLineOption fileOpt(QStringLiteral("file"),
                                     QStringLiteral("time FILE, saved by --keep, instead"),
                                     QStringLiteral("FILE"));
    parser.addOptions({txOpt, clientsOpt, runsOpt, keepOpt, fileOpt});
    parser.process(app);
    // At least one run, because timeRuns reads the front and middle of its list of times and a
    // zero count would leave that list empty.
    const int runs = std::max(1, parser.value(runsOpt).toInt());

    QTemporaryDir temp;
    const QString dbFile = QDir(temp.path()).filePath(QStringLiteral("Quillon.qdb"));
    // The installed folder is set before init, so init sees it.
    TAppPaths::setInstalledDir(QCoreApplication::applicationDirPath() +
                               QStringLiteral("/../share/quillon"));
    TAppPaths::init(temp.path());
    TAppSettings settings(QStringLiteral("£"));
    TAppSettings::setInstance(&settings);
    // A saved file is copied into the temporary folder and timed there, so upgrading and timing
    // never touch the file given.
    if (parser.isSet(fileOpt) && !QFile::copy(parser.value(fileOpt), dbFile)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(parser.value(fileOpt)));
        return 1;
    }
    TdmAccess db(dbFile);
    db.Open();
    // The upgrade runs on a generated file and on a copied one alike.
    Tdb_update().Upgrade();
    // Generation is timed once, in seconds (the default unit), so best is that single run.
    if (!parser.isSet(fileOpt)) {
        const Timing gen = timeRuns(
            1, [&] { generate(parser.value(clientsOpt).toInt(), parser.value(txOpt).toInt()); });
        std::printf("generated %s transactions of %s clients in %.1f s\n",
                    qPrintable(parser.value(txOpt)), qPrintable(parser.value(clientsOpt)),
                    gen.best);
    }
    // The counts are read from the file itself, so with --file they describe that file and not the
    // option values.
    std::printf("%d transactions of %d clients\n",
                TQuery::column(QStringLiteral("SELECT count(*) FROM accounts")).value(0).toInt(),
                TQuery::column(QStringLiteral("SELECT count(*) FROM client")).value(0).toInt());

    const QDate monthFrom(2024, 3, 1), monthTo(2024, 3, 31);
    const QDate yearFrom(2024, 1, 1), yearTo(2024, 12, 31);
    const QDate allFrom(2015, 1, 1), allTo(2024, 12, 31);
    // Turns each amount into whole cents before summing, so 19.99 adds as 1999.
    const QString cents = QStringLiteral("CAST(round(tvalue * 100) AS INTEGER)");
    // The original shape: iif(x IS NULL, 0, x) for iif(isnull(x), 0, x), strftime on the
    // Julian day for year() and month(), CAST(... AS INTEGER) for int().
    const QString spread = QStringLiteral(
        "(SELECT tv.tdate, tv.client_id, iif(tv.cAmount IS NULL, 0, tv.cAmount) AS cAmount, "
        "iif(tv.dAmount IS NULL, 0, tv.dAmount) AS dAmount FROM (SELECT m.tdate, m.client_id, "
        "(SELECT tvalue FROM accounts WHERE ttype IN (1,2) AND id = m.id) AS cAmount, "
        "(SELECT tvalue FROM accounts WHERE ttype IN (0,3) AND id = m.id) AS dAmount "
        "FROM accounts m) AS tv)");
    // Builds shape (a) and shape (b) for a monthly summary over the bounds that FR::period
    // returns. Adding 2415018.5 turns a day serial into the Julian day that strftime reads. Shape
    // (a) casts every row's tdate and tests BETWEEN first and last. Shape (b) tests tdate >= first
    // and < last + 1, which covers the same days without a cast on each row.
    const auto monthly = [&](const QDate& from, const QDate& to) {
        QDate first, last;
        FR::period(FR::MonthlySummary, from, to, &first, &last);
        return std::pair{
            QStringLiteral("SELECT CAST(strftime('%Y', tdate + 2415018.5) AS INTEGER) AS tyear, "
                           "CAST(strftime('%m', tdate + 2415018.5) AS INTEGER) AS tmonth, "
                           "sum(cAmount) AS credits, sum(dAmount) AS debits, "
                           "(sum(cAmount) - sum(dAmount)) AS turnover FROM ") +
                spread + QStringLiteral(" WHERE CAST(tdate AS INTEGER) BETWEEN ") + serial(first) +
                QStringLiteral(" AND ") + serial(last) + QStringLiteral(" GROUP BY tyear, tmonth"),
            // Summed by day, the days by month, as FinancialReports does.
            QStringLiteral("SELECT CAST(strftime('%Y', tday + 2415018.5) AS INTEGER) AS tyear, "
                           "CAST(strftime('%m', tday + 2415018.5) AS INTEGER) AS tmonth, "
                           "SUM(credits), SUM(debits) FROM (SELECT CAST(tdate AS INTEGER) AS "
                           "tday, SUM(CASE WHEN ttype IN (1, 2) THEN ") +
                cents +
                QStringLiteral(" ELSE 0 END) AS credits, SUM(CASE WHEN ttype IN (1, 2) "
                               "THEN 0 ELSE ") +
                cents + QStringLiteral(" END) AS debits FROM accounts WHERE tdate >= ") +
                serial(first) + QStringLiteral(" AND tdate < ") + serial(last.addDays(1)) +
                QStringLiteral(" GROUP BY tday) GROUP BY tyear, tmonth ORDER BY tyear, tmonth")};
    };
    // Shape (a) has no ORDER BY, while shape (b) orders by date and id. Both use an inner join, so
    // transactions of unstored clients fall out of both.
    const auto transactions = [&](const QDate& from, const QDate& to) {
        return std::pair{
            QStringLiteral("SELECT a.id, a.client_id, ledtCompanyName, ttype, tdate, tvalue "
                           "FROM client c INNER JOIN accounts a ON (c.id = a.client_id) "
                           "WHERE CAST(tdate AS INTEGER) BETWEEN ") +
                serial(from) + QStringLiteral(" AND ") + serial(to),
            QStringLiteral("SELECT a.id, a.client_id, c.ledtCompanyName, a.ttype, a.tdate, ") +
                QString(cents).replace(QStringLiteral("tvalue"), QStringLiteral("a.tvalue")) +
                QStringLiteral(" FROM client c JOIN accounts a ON c.id = a.client_id "
                               "WHERE a.tdate >= ") +
                serial(from) + QStringLiteral(" AND a.tdate < ") + serial(to.addDays(1)) +
                QStringLiteral(" ORDER BY a.tdate, a.id")};
    };
    // The returned closure copies r, from and to, so each case keeps its own period. It counts the
    // rows of the table as built for printing and export.
    const auto table = [](FR::Report r, const QDate& from, const QDate& to) {
        return [=] { return int(FR::table(r, from, to, 20, QStringLiteral("VAT")).rows.size()); };
    };
    // Each pair is unpacked once here, so every SQL string is built before the list of cases.
    const auto [monthAllA, monthAllB] = monthly(allFrom, allTo);
    const auto [monthYearA, monthYearB] = monthly(yearFrom, yearTo);
    const auto [txMonthA, txMonthB] = transactions(monthFrom, monthTo);
    const auto [txYearA, txYearB] = transactions(yearFrom, yearTo);
    // Clients owing pass empty dates to the table. In shape (b), NOT INDEXED makes the shell read
    // accounts in one scan, and HAVING due < 0 keeps only debit balances. For example, a 100.00
    // invoice (type 0) and a 60.00 payment (type 1) give due = 6000 - 10000 = -4000 cents, so the
    // client is kept.
    const std::vector<Case> cases{
        {"clients owing", [] { return int(FR::clientsOwing().size()); },
         table(FR::ClientsOwing, {}, {}),
         QStringLiteral(
             "SELECT client_id, ledtCompanyName, (sum(cAmount) - sum(dAmount)) AS due FROM "
             "client c INNER JOIN (SELECT tv.client_id, iif(tv.cAmount IS NULL, 0, tv.cAmount) "
             "AS cAmount, iif(tv.dAmount IS NULL, 0, tv.dAmount) AS dAmount FROM (SELECT "
             "m.client_id, (SELECT tvalue FROM accounts WHERE ttype IN (1,2) AND id = m.id) AS "
             "cAmount, (SELECT tvalue FROM accounts WHERE ttype IN (0,3) AND id = m.id) AS "
             "dAmount FROM accounts m) AS tv) b ON (b.client_id = c.id) GROUP BY client_id, "
             "ledtCompanyName HAVING (sum(cAmount) - sum(dAmount)) < 0"),
         // Each client's balance in one pass over the transactions, then the names.
         QStringLiteral("SELECT c.id, c.ledtCompanyName, b.due FROM (SELECT client_id, "
                        "SUM(CASE WHEN ttype IN (1, 2) THEN ") +
             cents + QStringLiteral(" ELSE -") + cents +
             QStringLiteral(" END) AS due FROM accounts NOT INDEXED GROUP BY client_id HAVING "
                            "due < 0) b JOIN client c ON c.id = b.client_id ORDER BY "
                            "c.ledtCompanyName COLLATE NOCASE, c.id")},
        {"by month, ten years", [&] { return int(FR::monthlySummary(allFrom, allTo).size()); },
         table(FR::MonthlySummary, allFrom, allTo), monthAllA, monthAllB},
        {"by month, one year", [&] { return int(FR::monthlySummary(yearFrom, yearTo).size()); },
         table(FR::MonthlySummary, yearFrom, yearTo), monthYearA, monthYearB},
        {"transactions, one month",
         [&] { return int(FR::transactions(monthFrom, monthTo).size()); },
         table(FR::Transactions, monthFrom, monthTo), txMonthA, txMonthB},
        {"transactions, one year", [&] { return int(FR::transactions(yearFrom, yearTo).size()); },
         table(FR::Transactions, yearFrom, yearTo), txYearA, txYearB},
    };

    // ours keeps the order of cases, so ours[i] is the result for cases[i] in the printing loop.
    struct Result {
        Timing query, table;
        int rows = 0, tableRows = 0;
    };
    std::vector<Result> ours;
    for (const Case& c : cases) {
        Result r;
        c.query(); // the first run reads the file into the page cache, as the shell's does
        // rows is set on every run, so the count that is kept comes from the last run.
        r.query = timeRuns(
            runs, [&] { r.rows = c.query(); }, 1e3);
        r.table = timeRuns(
            runs, [&] { r.tableRows = c.table(); }, 1e3);
        ours.push_back(r);
    }
    // The program's connection is closed before the file is copied and before the shell opens it.
    db.Close();
    if (parser.isSet(keepOpt)) {
        // QFile::copy does not overwrite an existing file, so any earlier file of that name is
        // removed first.
        QFile::remove(parser.value(keepOpt));
        QFile::copy(dbFile, parser.value(keepOpt));
    }

    // All figures are medians in milliseconds. The last column joins the shell's two row counts
    // with the program's.
    std::printf("\nmedian of %d runs, ms        FinancialReports      sqlite3 shell, same file\n"
                "%-26s %9s %9s %6s  %12s %12s %6s\n",
                runs, "report", "query", "table", "rows", "(a) original", "(b) one pass", "rows");
    for (size_t i = 0; i < cases.size(); ++i) {
        int rowsA = 0, rowsB = 0;
        // rowsA and rowsB are filled by sqliteShellMs with the rows each shape returned.
        const double a = sqliteShellMs(dbFile, cases[i].original, runs, &rowsA);
        const double b = sqliteShellMs(dbFile, cases[i].onePass, runs, &rowsB);
        // The count is shown alone only when shape (a), shape (b) and FinancialReports all agree.
        // Otherwise the two shell counts are printed with DIFFER.
        std::printf("%-26s %9.1f %9.1f %6d  %12.1f %12.1f %6s\n", cases[i].name,
                    ours[i].query.median, ours[i].table.median, ours[i].rows, a, b,
                    qPrintable(rowsA == rowsB && rowsA == ours[i].rows
                                   ? QString::number(rowsA)
                                   : QStringLiteral("%1/%2 DIFFER").arg(rowsA).arg(rowsB)));
        // Each row is flushed as soon as it is done, so results show while the next case's shell
        // runs are still going.
        std::fflush(stdout);
    }
    return 0;
}
