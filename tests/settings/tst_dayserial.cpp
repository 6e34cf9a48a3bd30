/*
 * Checks the conversion between local date-times and day serials, whose whole part counts days
 * from 30 December 1899 and whose fraction is the time of day. Table rows run each value through
 * fromDateTime, toDateTime, fromDate and toDate, so both directions and the date-only forms must
 * agree. A minute-by-minute sweep looks for drift, and the format functions are checked for empty
 * output on NaN and for when they show a time.
 */
#include "data/dayserial.h"

#include <QtTest>
#include <cmath>
#include <limits>

// Day serials are what the database stores for every date, so both directions must agree.
class TestDaySerial : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls cleanup after every test function; it puts the default locale back to C so
    // that a locale change cannot carry into the format checks.
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void fromDateTime_data();
    void fromDateTime();
    void toDateTime_data();
    void toDateTime();
    void roundTripEveryMinuteOfADay();
    void formatDateOfNothing();
};

void TestDaySerial::fromDateTime_data() {
    QTest::addColumn<QDateTime>("dateTime");
    QTest::addColumn<double>("serial");

    auto dt = [](int y, int m, int d, int h = 0, int min = 0, int s = 0) {
        return QDateTime(QDate(y, m, d), QTime(h, min, s));
    };
    QTest::newRow("base day") << dt(1899, 12, 30) << 0.0;
    QTest::newRow("unix epoch") << dt(1970, 1, 1) << 25569.0;
    // The result is 61 days after the base: 2 in December 1899, 31 in January and 28 in February,
    // because 1900 gets no 29 February.
    QTest::newRow("1900-03-01 (no 1900 leap day)") << dt(1900, 3, 1) << 61.0;
    QTest::newRow("noon") << dt(2000, 1, 1, 12) << 36526.5;
    QTest::newRow("leap day evening") << dt(2024, 2, 29, 18) << 45351.75;
    QTest::newRow("last second of a day") << dt(2024, 1, 1, 23, 59, 59) << 45292 + 86399.0 / 86400;
    QTest::newRow("year 9999") << dt(9999, 12, 31) << 2958465.0;
    QTest::newRow("day before base") << dt(1899, 12, 29) << -1.0;
    // The whole part is truncated toward zero and the fraction's size is added forward as the time
    // of day, so -1.25 is day -1 (29 December) plus 0.25 of a day, which is 06:00.
    QTest::newRow("before base with time: fraction counts forward") << dt(1899, 12, 29, 6) << -1.25;
    QTest::newRow("a century before base") << dt(1800, 1, 1, 18) << -36522.75;
    QTest::newRow("invalid") << QDateTime() << 0.0;
}

void TestDaySerial::fromDateTime() {
    QFETCH(QDateTime, dateTime);
    QFETCH(double, serial);
    QCOMPARE(DaySerial::fromDateTime(dateTime), serial);
    // An invalid date-time gives 0.0, which would convert back to the base day, so the reverse
    // checks run only for valid rows; fromDate must equal the truncated serial.
    if (dateTime.isValid()) {
        QCOMPARE(DaySerial::toDateTime(serial), dateTime);
        QCOMPARE(DaySerial::fromDate(dateTime.date()), std::trunc(serial));
        QCOMPARE(DaySerial::toDate(serial), dateTime.date());
    }
}

void TestDaySerial::toDateTime_data() {
    QTest::addColumn<double>("serial");
    QTest::addColumn<QDateTime>("dateTime"); // invalid: no date

    QTest::newRow("minus a half is noon of the base day")
        << -0.5 << QDateTime(QDate(1899, 12, 30), QTime(12, 0));
    // 0.6 of a millisecond past midnight comes back as 1 ms, so the time is rounded to the nearest
    // millisecond rather than cut.
    QTest::newRow("rounds to the millisecond")
        << 45292.0 + 1.0 / 86400000 * 0.6 << QDateTime(QDate(2024, 1, 1), QTime(0, 0, 0, 1));
    // A fraction that rounds to a whole day carries into the next date; below zero the same carry
    // takes -1.99999999999 from day -1 forward to the base day.
    QTest::newRow("a hair before midnight is midnight")
        << 45292.99999999999 << QDateTime(QDate(2024, 1, 2), QTime(0, 0));
    QTest::newRow("same before base")
        << -1.99999999999 << QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    // Serials with no representable date give an invalid QDateTime, and toDate must return the
    // same invalid QDate.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << QDateTime();
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << QDateTime();
    QTest::newRow("absurdly large") << 1e300 << QDateTime();
}

void TestDaySerial::toDateTime() {
    QFETCH(double, serial);
    QFETCH(QDateTime, dateTime);
    QCOMPARE(DaySerial::toDateTime(serial), dateTime);
    QCOMPARE(DaySerial::toDate(serial), dateTime.date());
}

void TestDaySerial::roundTripEveryMinuteOfADay() {
    // Floating-point drift would show up as a minute off somewhere in the day.
    const QDate day(2031, 7, 15);
    for (int minute = 0; minute < 24 * 60; ++minute) {
        const QDateTime dt(day, QTime(0, 0).addSecs(minute * 60));
        QCOMPARE(DaySerial::toDateTime(DaySerial::fromDateTime(dt)), dt);
    }
}

void TestDaySerial::formatDateOfNothing() {
    QCOMPARE(DaySerial::formatDate(std::numeric_limits<double>::quiet_NaN()), QString());
    // 45351 is 29 February 2024, as in the leap-day row, so the formatted date must show the 29.
    QVERIFY(DaySerial::formatDate(45351).contains(QStringLiteral("29")));
    QCOMPARE(DaySerial::formatDateTime(std::numeric_limits<double>::quiet_NaN()), QString());
    // The time of day is shown to the second: 18:30:15 on 29 February 2024.
    const QString stamp = DaySerial::formatDateTime(45351 + (18 * 3600 + 30 * 60 + 15) / 86400.0);
    QVERIFY2(stamp.startsWith(DaySerial::formatDate(45351)), qPrintable(stamp));
    QVERIFY2(stamp.contains(QStringLiteral("30:15")), qPrintable(stamp));
    // A stored time is local: no time zone after it, whatever the locale's long form adds.
    QVERIFY2(!stamp.contains(QStringLiteral("UTC")) && !stamp.contains(QStringLiteral("GMT")),
             qPrintable(stamp));
    // The stamp ends with the seconds, or with the AM/PM marker that a 12-hour locale puts last.
    QVERIFY2(stamp.endsWith(QStringLiteral("15")) || stamp.endsWith(QStringLiteral("M")),
             qPrintable(stamp));
    // A date entered without a time shows without one; a second past midnight is a time.
    QCOMPARE(DaySerial::formatDateOrDateTime(45351), DaySerial::formatDate(45351));
    // Serial 0, midnight of the base day, counts as a date without a time, not as an empty value.
    QCOMPARE(DaySerial::formatDateOrDateTime(0), DaySerial::formatDate(0));
    QCOMPARE(DaySerial::formatDateOrDateTime(45351 + 1 / 86400.0),
             DaySerial::formatDateTime(45351 + 1 / 86400.0));
}

QTEST_GUILESS_MAIN(TestDaySerial)
#include "tst_dayserial.moc"
