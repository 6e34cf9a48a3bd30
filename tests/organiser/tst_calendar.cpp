// Tests spell their expected texts as plain literals.
#undef QT_NO_CAST_FROM_ASCII

#include "clientdbfixture.h"
#include "data/dayserial.h"
#include "data/query.h"
#include "organiser/calendar.h"
#include "organiser/task.h"

#include <QDateTime>
#include <QTest>

namespace {
// Turns a local date and time into the day serial the calendar stores. One day is 1.0, so the
// tests below add fractions for parts of a day: 59.0 / 86400 is 59 seconds.
double at(int y, int m, int d, int h = 0, int min = 0) {
    return DaySerial::fromDateTime(QDateTime(QDate(y, m, d), QTime(h, min)));
}

// Builds a slot with only a subject and a range set. Every other field keeps its default, so the
// tests that care about them set them by hand.
TCalendarSlot slot(const QString& subject, double start, double end) {
    TCalendarSlot s;
    s.subject = subject;
    s.startdate = start;
    s.enddate = end;
    return s;
}
} // namespace

class TestCalendar : public QObject {
    Q_OBJECT

private slots:
    // Each test starts on a new, empty database fixture. The counts and "first id" checks below
    // depend on that, for example the single row expected in goneOrMissingRows.
    void init() { m_db = std::make_unique<TClientDbFixture>(); }
    void cleanup() { m_db.reset(); }

    // All six appointments go into the store through one TCalendar. Each lookup then uses a new
    // TCalendar, so its list holds only what LoadDay read back.
    void loadDay() {
        TCalendar c;
        c.Add(slot("morning", at(2024, 3, 11, 9), at(2024, 3, 11, 10)));
        c.Add(slot("overnight", at(2024, 3, 10, 23), at(2024, 3, 11, 1)));
        // Starts 0.01 of a day (14.4 minutes) after 23:30, at about 23:44. It therefore sorts
        // after "overnight" (23:00) on both the 10th and the 11th.
        c.Add(slot("three days", at(2024, 3, 10, 23, 30) + 0.01, at(2024, 3, 12, 12)));
        c.Add(slot("before", at(2024, 3, 10, 8), at(2024, 3, 10, 9)));
        // Has no length, yet it still belongs to the 11th because it starts on that day.
        c.Add(slot("late", at(2024, 3, 11, 23, 45), at(2024, 3, 11, 23, 45)));
        c.Add(slot("far", at(2024, 4, 1, 9), at(2024, 4, 1, 10)));
        QCOMPARE(c.Count(), 6);
        const auto subjects = [](double day) {
            TCalendar d;
            d.LoadDay(day);
            QStringList out;
            for (const TCalendarSlot& s : d.Slots)
                out << s.subject;
            return out;
        };
        // Starting on the day, ending on it, or running across its first instant; by start.
        QCOMPARE(subjects(at(2024, 3, 10, 15)), (QStringList{"before", "overnight", "three days"}));
        // "before" ended on the 10th and drops out. The two runs across midnight come first by
        // start, then 09:00 and 23:45.
        QCOMPARE(subjects(at(2024, 3, 11)),
                 (QStringList{"overnight", "three days", "morning", "late"}));
        // A time of 23:59 still selects the whole 12th, where only the three-day appointment ends.
        QCOMPARE(subjects(at(2024, 3, 12, 23, 59)), QStringList{"three days"});
        // A day with nothing on it gives an empty list, not an error.
        QVERIFY(subjects(at(2024, 3, 20)).isEmpty());
    }

    // The appointment neither starts nor ends on 15 June 2024, but it covers that day's first
    // instant, so it is loaded.
    void acrossTheWholeDayThroughBetween() {
        TCalendar c;
        c.Add(slot("ten years", at(2020, 1, 1, 9), at(2030, 1, 1, 9)));
        c.LoadDay(at(2024, 6, 15));
        QCOMPARE(c.Count(), 1);
    }

    // Stresses the text fields with 100 Hebrew letters, quotes, an apostrophe, %, _, a backslash,
    // an emoji and CRLF line ends. Each field must come back from the store exactly as written.
    void everyFieldRoundTrips() {
        TCalendar c;
        TCalendarSlot s = slot(QString(100, QChar(0x05D0)) /* Hebrew */, at(2024, 1, 2, 9, 15),
                               at(2024, 1, 2, 9, 15));
        s.client = "O'Brien \"Jo\" 100% _x_ \\ 😀";
        s.clientid = 7;
        s.notes = "line one\r\nline two";
        s.showreminder = true;
        s.remindertme = at(2024, 1, 2, 8);
        // Add returns an index into c.Slots, not the row id; the id is read from that list entry.
        const int index = c.Add(s);
        const int id = c.Slots[index].id;
        QVERIFY(id > 0);
        TCalendarSlot back;
        QVERIFY(TCalendar::Load(id, back));
        QCOMPARE(back.id, id);
        QCOMPARE(back.subject, s.subject);
        QCOMPARE(back.client, s.client);
        QCOMPARE(back.clientid, 7);
        QCOMPARE(back.startdate, s.startdate);
        QCOMPARE(back.enddate, s.enddate);
        QCOMPARE(back.notes, s.notes);
        QCOMPARE(back.showreminder, true);
        QCOMPARE(back.remindertme, s.remindertme);

        // Update writes the reminder time as 0; the list keeps what it had until reloaded.
        back.subject = "moved";
        // While the row exists, Update returns its existing id.
        QCOMPARE(c.Update(back), id);
        TCalendarSlot again;
        TCalendar::Load(id, again);
        QCOMPARE(again.subject, "moved");
        QCOMPARE(again.remindertme, 0.0);
        QCOMPARE(c.Slots[index].subject, s.subject);
    }

    void goneOrMissingRows() {
        TCalendar c;
        // Add's index is passed through value(), so a bad index would give a default slot instead
        // of a crash.
        const int id = c.Slots.value(c.Add(slot("x", 45000, 45000.5))).id;
        TCalendar::Delete(id);
        // The second Delete finds no row and must not fail.
        TCalendar::Delete(id); // already gone: nothing
        TCalendarSlot kept = slot("unchanged", 1, 2);
        // A missing id makes Load return false and leaves the slot it was given untouched, as the
        // kept subject shows.
        QVERIFY(!TCalendar::Load(id, kept));
        QCOMPARE(kept.subject, "unchanged");
        // Updating a deleted appointment stores it again.
        TCalendarSlot s = slot("again", 45000, 45000.5);
        s.id = id;
        // The old id no longer exists, so Update inserts a new row with a fresh id. The table ends
        // with that one row only.
        const int stored = c.Update(s);
        QVERIFY(stored > 0 && stored != id);
        QCOMPARE(TClientDbFixture::count("SELECT count(*) FROM ocalendar"), 1);
    }

    void quarterHours() {
        // 24 hours at four entries each gives 96. Entry 5 is 5 × 15 = 75 minutes, which is 01:15.
        const QStringList times = TCalendar::QuarterHours();
        QCOMPARE(times.size(), 96);
        QCOMPARE(times.first(), "00:00");
        QCOMPARE(times[5], "01:15");
        QCOMPARE(times.last(), "23:45");
    }

    // Accepted: an hour of 0–23 with one or two digits, a colon, exactly two minute digits 00–59,
    // and optional blanks around. Everything else is rejected.
    void parseTime_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QTime>("time");
        QTest::newRow("list entry") << "09:30" << true << QTime(9, 30);
        QTest::newRow("one-digit hour") << "9:05" << true << QTime(9, 5);
        QTest::newRow("last minute") << "23:59" << true << QTime(23, 59);
        QTest::newRow("blanks around") << " 7:00 " << true << QTime(7, 0);
        QTest::newRow("hour 25") << "25:00" << false << QTime();
        QTest::newRow("hour 24") << "24:00" << false << QTime();
        QTest::newRow("hour alone") << "9" << false << QTime();
        QTest::newRow("point") << "9.30" << false << QTime();
        QTest::newRow("minute 60") << "09:60" << false << QTime();
        QTest::newRow("empty") << "" << false << QTime();
        QTest::newRow("one-digit minute") << "9:5" << false << QTime();
        QTest::newRow("seconds") << "09:30:00" << false << QTime();
        QTest::newRow("letters") << "ab:cd" << false << QTime();
    }
    void parseTime() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QTime time;
        // The parsed time is compared only when parsing succeeded; after a failure its value is
        // not checked.
        QCOMPARE(TCalendar::ParseTime(text, &time), ok);
        if (ok)
            QTEST(time, "time");
    }

    // The hours of the day grid an appointment takes, on the day shown (11 March 2024).
    void hourSpan_data() {
        // Each row gives a range and the first and last grid hour it fills on 11 March.
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<QList<int>>("hours"); // first and last, or empty for none
        const auto d = [](int day, int h, int m = 0) { return at(2024, 3, day, h, m); };
        // An end on the hour does not fill that hour, so 09:00–11:00 gives hours 9 and 10.
        QTest::newRow("09:00-11:00") << d(11, 9) << d(11, 11) << QList<int>{9, 10};
        // Part hours count: 09:30 fills hour 9 and 10:15 fills hour 10.
        QTest::newRow("09:30-10:15") << d(11, 9, 30) << d(11, 10, 15) << QList<int>{9, 10};
        QTest::newRow("one hour") << d(11, 14) << d(11, 15) << QList<int>{14, 14};
        QTest::newRow("22:00 to 02:00, first day") << d(11, 22) << d(12, 2) << QList<int>{22, 23};
        // A start on the day before is clipped to hour 0. The end at 02:00 makes hour 1 the last.
        QTest::newRow("22:00 to 02:00, second day") << d(10, 22) << d(11, 2) << QList<int>{0, 1};
        QTest::newRow("from the day before to the day after")
            << d(10, 9) << d(12, 9) << QList<int>{0, 23};
        // Ends exactly at the 11th's 00:00, so none of that day's hours is filled.
        QTest::newRow("ends at the day's first instant") << d(10, 22) << d(11, 0) << QList<int>{};
        // An end at the next midnight makes hour 23 the last.
        QTest::newRow("runs to midnight") << d(11, 22) << d(12, 0) << QList<int>{22, 23};
        QTest::newRow("starts at the next midnight") << d(12, 0) << d(12, 1) << QList<int>{};
        QTest::newRow("end equals start") << d(11, 10) << d(11, 10) << QList<int>{};
        // An empty or reversed range fills no hours.
        QTest::newRow("end before start") << d(11, 10) << d(11, 9) << QList<int>{};
        QTest::newRow("whole day") << d(11, 0) << d(12, 0) << QList<int>{0, 23};
        // The quarter hour from 23:45 to midnight still fills hour 23.
        QTest::newRow("a quarter hour at 23:45") << d(11, 23, 45) << d(12, 0) << QList<int>{23, 23};
    }

    void hourSpan() {
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(QList<int>, hours);
        int first = -1, last = -1;
        // The day is passed as 15:00 on the 11th, and only its date counts. first and last start
        // at -1 and are compared only when HourSpan returns true.
        const bool shows = TCalendar::HourSpan(slot("x", start, end), at(2024, 3, 11, 15), &first,
                                               &last);
        QCOMPARE(shows, !hours.isEmpty());
        if (shows)
            QCOMPARE((QList<int>{first, last}), hours);
    }

    // Per hour, HourRows gives indexes into c.Slots in list order, not start order. "c" starts
    // earliest but was added third, so it is index 2.
    void hourRowsKeepListOrder() {
        TCalendar c;
        c.Add(slot("a", at(2024, 3, 11, 14), at(2024, 3, 11, 15)));
        c.Add(slot("b", at(2024, 3, 11, 14, 30), at(2024, 3, 11, 16)));
        c.Add(slot("c", at(2024, 3, 10, 20), at(2024, 3, 12, 1)));
        // At 14: a, b and c. At 15: a has ended, so b and c. At 0 and 23: only c, which runs from
        // the day before to the day after.
        const auto rows = c.HourRows(at(2024, 3, 11));
        QCOMPARE(rows[14], (QList<int>{0, 1, 2}));
        QCOMPARE(rows[15], (QList<int>{1, 2}));
        QCOMPARE(rows[0], QList<int>{2});
        QCOMPARE(rows[23], QList<int>{2});
    }

    // The Today list: what starts on the day, to its last second; not what runs into it.
    void startingOn() {
        // StartingOn is static and reads the store, so nothing here depends on c.Slots.
        TCalendar c;
        c.Add(slot("yesterday into today", at(2024, 3, 10, 22), at(2024, 3, 11, 2)));
        // Starts at 23:59:59 on the 11th, the day's last second, and still counts.
        c.Add(slot("late", at(2024, 3, 11, 23, 59) + 59.0 / 86400, at(2024, 3, 12, 1)));
        c.Add(slot("early", at(2024, 3, 11, 0), at(2024, 3, 11, 1)));
        c.Add(slot("tomorrow", at(2024, 3, 12, 0), at(2024, 3, 12, 1)));
        QStringList subjects;
        // Only the date of the 12:00 passed in matters.
        for (const TCalendarSlot& s : TCalendar::StartingOn(at(2024, 3, 11, 12)))
            subjects << s.subject;
        // Appointments that run into the day, or start on the next day, are left out. The rest
        // come by start: 00:00, then 23:59:59.
        QCOMPARE(subjects, (QStringList{"early", "late"}));
    }

    void tasks() {
        TTask t;
        // The priorities come in this fixed order, not sorted.
        QCOMPARE(TTask::Priorities(), (QStringList{"Normal", "High", "Medium", "Low"}));
        const double due = at(2024, 5, 6, 14, 30);
        // Add returns the new row's id.
        const int done = t.Add("High", "File the return", true, due, "Before the 31st");
        const int open = t.Add("Normal", "Call the bank", false, due - 1, "");
        // The helper returns the value that the query selects. A completed task is stored as -1 in
        // the completed column.
        QCOMPARE(TClientDbFixture::count(
                     QString("SELECT completed FROM otodo WHERE id = %1").arg(done)),
                 -1);
        TTask back;
        back.Load(done);
        QCOMPARE(back.id, done);
        QCOMPARE(back.completed, true);
        QCOMPARE(back.date, due); // keeps its time of day
        QCOMPARE(back.priority, "High");
        QCOMPARE(back.notes, "Before the 31st");
        // Any number but 0 is done.
        TQuery::execute(QString("UPDATE otodo SET completed = 1 WHERE id = %1").arg(open));
        back.Load(open);
        QCOMPARE(back.completed, true);
        // Marks the task open again, leaving "done" as the only completed one among the two.
        back.Update("Low", "Call the bank", false, due, "n");
        QCOMPARE(TTask::List(TTask::Filter::Incomplete).size(), 1);
        // value(0) gives a default task with id 0 if the list were empty, so the comparison fails
        // instead of crashing.
        QCOMPARE(TTask::List(TTask::Filter::Completed).value(0).id, done);
        QCOMPARE(TTask::List(TTask::Filter::All).size(), 2);

        // A task deleted while being edited is stored again.
        TTask::Delete(open);
        // The row behind back.id is gone, so Update inserts a new one and moves back.id to the new
        // id.
        back.Update("Low", "Call the bank again", false, due, "n");
        QVERIFY(back.id != open && back.id > 0);
        TTask missing;
        // Load on an id that does not exist leaves the default fields: id 0, an empty description
        // and not completed.
        missing.Load(99999);
        QCOMPARE(missing.id, 0);
        QVERIFY(missing.desc.isEmpty() && !missing.completed);
    }

private:
    std::unique_ptr<TClientDbFixture> m_db;
};

// Runs without a GUI application, since these tests use no widgets.
QTEST_GUILESS_MAIN(TestCalendar)
#include "tst_calendar.moc"
