// The day grid of the organiser: laying out a crowded day of 200 appointments, and moving from
// day to day in a diary of 50,000 appointments (ten years of about fourteen a day), each shown
// and drawn; beside the sqlite3 shell running the day's SELECT on the same file.
//
//   bench_organiser [--crowded N] [--diary N] [--runs N]

#include "../common/sqliteshell.h"
#include "../common/timing.h"
#include "data/db_update.h"
#include "data/dayserial.h"
#include "data/dbcontainer.h"
#include "data/query.h"
#include "organiser/calendar_time_slots.h"
#include "platform/apppaths.h"
#include "shell/settings.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// count appointments from `first` over `days` days, starting on the quarter hour, 15 minutes
// to 3 hours long; a few run overnight.
void fill(QRandomGenerator& random, double first, int days, int count) {
    TTransaction t;
    TQuery add(QStringLiteral("INSERT INTO ocalendar (subject, client, clientid, startdate, "
                              "enddate, remindertme, showreminder, notes) "
                              "VALUES (?, ?, 0, ?, ?, 0, 0, ?)"));
    for (int i = 0; i < count; ++i) {
        const double start =
            first + random.bounded(days) + random.bounded(96) / 96.0;
        const double length = (1 + random.bounded(12)) / 96.0;
        add.bind(QStringLiteral("Appointment %1 with a client about their accounts").arg(i))
            .bind(QStringLiteral("Client %1 Ltd").arg(random.bounded(500)))
            .bind(start)
            .bind(start + length)
            .bind(QStringLiteral("Bring the papers"))
            .exec();
    }
    t.commit();
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption crowdedOpt(QStringLiteral("crowded"),
                                        QStringLiteral("appointments on the crowded day"),
                                        QStringLiteral("N"), QStringLiteral("200"));
    const QCommandLineOption diaryOpt(QStringLiteral("diary"),
                                      QStringLiteral("appointments in the diary"),
                                      QStringLiteral("N"), QStringLiteral("50000"));
    const QCommandLineOption runsOpt(QStringLiteral("runs"), QStringLiteral("runs"),
                                     QStringLiteral("N"), QStringLiteral("15"));
    parser.addOptions({crowdedOpt, diaryOpt, runsOpt});
    parser.process(app);
    const int runs = parser.value(runsOpt).toInt();

    QTemporaryDir temp;
    const QString dbFile = QDir(temp.path()).filePath(QStringLiteral("Quillon.qdb"));
    TAppPaths::init(temp.path());
    TAppSettings settings(QStringLiteral("£"));
    TAppSettings::setInstance(&settings);
    TdmAccess db(dbFile);
    db.Open();
    Tdb_update().Upgrade();

    QRandomGenerator random(7);
    const QDate firstDay(2016, 1, 4);
    const int days = 3650;
    const double first = DaySerial::fromDate(firstDay);
    fill(random, first, days, parser.value(diaryOpt).toInt());
    // The crowded day lies beyond the diary, so it holds only its own appointments.
    const QDate crowded = firstDay.addDays(days + 30);
    fill(random, DaySerial::fromDate(crowded), 1, parser.value(crowdedOpt).toInt());

    TfmeCalendarTimeSlots grid;
    grid.resize(520, 760);
    grid.show();
    QCoreApplication::processEvents();

    // Each run comes from an empty day, so the crowded one is loaded and laid out afresh.
    const QDate empty = crowded.addDays(10);
    const Timing layout = timeRuns(
        runs,
        [&] {
            grid.ShowDay(empty);
            grid.ShowDay(crowded);
            grid.grab();
        },
        1e3);
    int extras = 0;
    for (int row = 1; row <= 24; ++row)
        extras += grid.ExtraCount(row);

    // Day after day through the diary, as a user clicks along the month calendar.
    QDate day = firstDay.addDays(days / 2);
    const Timing next = timeRuns(
        runs * 4,
        [&] {
            day = day.addDays(1);
            grid.ShowDay(day);
            grid.grab();
        },
        1e3);
    db.Close();

    const double d = DaySerial::fromDate(day);
    // The statement the program runs for a day, its values written in.
    const QString sql =
        QStringLiteral("SELECT id, subject, client, clientid, startdate, enddate, remindertme, "
                       "showreminder, notes FROM ocalendar WHERE id IN (SELECT id FROM ocalendar "
                       "WHERE startdate BETWEEN %1 AND %2 UNION SELECT id FROM ocalendar WHERE "
                       "enddate BETWEEN %1 AND %2 UNION SELECT id FROM ocalendar WHERE enddate "
                       ">= %1 AND startdate <= %2) ORDER BY startdate ASC, id ASC")
            .arg(d, 0, 'f', 0)
            .arg(d + 1, 0, 'f', 0);
    const double shell = sqliteShellMs(dbFile, sql, runs);
    std::printf("crowded day, %s appointments (%d further fields), shown and drawn: best %.1f ms, "
                "median %.1f ms   goal < 50 ms   %s\n",
                qPrintable(parser.value(crowdedOpt)), extras, layout.best, layout.median,
                layout.median < 50 ? "met" : "NOT MET");
    std::printf("next day in a diary of %s appointments, shown and drawn: best %.1f ms, median "
                "%.1f ms   sqlite3 shell, the day's SELECT: %.1f ms   goal < 30 ms   %s\n",
                qPrintable(parser.value(diaryOpt)), next.best, next.median, shell,
                next.median < 30 ? "met" : "NOT MET");
    return 0;
}
