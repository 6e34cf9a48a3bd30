// The hour grid of a day through its fields on a real database: the layout of the rows, what
// leaving a field stores, the appointment dialog from a double-click, and the Today signal.
#undef QT_NO_CAST_FROM_ASCII

#include "accessibilitycheck.h"
#include "clientdbfixture.h"
#include "data/dayserial.h"
#include "organiser/calendar.h"
#include "organiser/calendar_editor.h"
#include "organiser/calendar_time_slots.h"
#include "shell/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

namespace {
const QDate kDay(2024, 3, 11);

double at(const QDate& day, int h, int min = 0) {
    return DaySerial::fromDateTime(QDateTime(day, QTime(h, min)));
}

int add(const QString& subject, double start, double end, const QString& notes = QString()) {
    TCalendarSlot s;
    s.subject = subject;
    s.startdate = start;
    s.enddate = end;
    s.client = "Alpha Ltd";
    s.clientid = 3;
    s.notes = notes;
    TCalendar c;
    return c.Slots.at(c.Add(s)).id;
}

// The appointments of the day as "hh:mm-hh:mm subject", by start.
QStringList stored(const QDate& day) {
    TCalendar c;
    c.LoadDay(DaySerial::fromDate(day));
    QStringList out;
    for (const TCalendarSlot& s : c.Slots)
        out << DaySerial::toDateTime(s.startdate).toString("hh:mm") + "-" +
                   DaySerial::toDateTime(s.enddate).toString("hh:mm") + " " + s.subject;
    return out;
}

void answerDialog(std::function<void(TfrmCalendarEditor*)> act) {
    QTimer::singleShot(0, qApp, [act] {
        auto* e = qobject_cast<TfrmCalendarEditor*>(QApplication::activeModalWidget());
        QVERIFY(e);
        act(e);
    });
}
} // namespace

class TestCalendarTimeSlots : public QObject {
    Q_OBJECT

private slots:
    void init() {
        TMessages::setTesting(true);
        m_db = std::make_unique<TClientDbFixture>();
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        m_elsewhere = new QLineEdit(m_window.get());
        m_elsewhere->setAccessibleName("Elsewhere");
        m_grid = new TfmeCalendarTimeSlots(m_window.get());
        layout->addWidget(m_elsewhere);
        layout->addWidget(m_grid, 1);
        m_window->resize(500, 600);
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    void cleanup() {
        m_window.reset();
        m_db.reset();
    }

    void rowsAndNames() {
        m_grid->ShowDay(kDay);
        for (int row = 1; row <= 24; ++row) {
            const QString hour = QString("%1:00").arg(row - 1, 2, 10, QChar('0'));
            QCOMPARE(m_grid->HourLabel(row)->text(), hour);
            QCOMPARE(m_grid->Field(row)->objectName(), QString("Edit%1").arg(row));
            QCOMPARE(m_grid->Field(row)->accessibleName(), hour);
            QCOMPARE(m_grid->HourLabel(row)->buddy(), m_grid->Field(row));
            QVERIFY(m_grid->Field(row)->text().isEmpty());
            QCOMPARE(TfmeCalendarTimeSlots::Tag(m_grid->Field(row)), -1);
        }
        QVERIFY(m_grid->Field(1)->x() >= 64); // the fields start right of the hours
        QVERIFY2_ACCESSIBLE(m_window.get());
    }

    void layout() {
        add("two hours", at(kDay, 9), at(kDay, 11));
        add("part hours", at(kDay, 9, 30), at(kDay, 10, 15));
        add("first at two", at(kDay, 14), at(kDay, 15));
        add("second at two", at(kDay, 14), at(kDay, 15));
        add("no length", at(kDay, 18), at(kDay, 18));
        add("across midnight", at(kDay, 22), at(kDay.addDays(1), 2));
        add("the day before to the day after", at(kDay.addDays(-1), 9), at(kDay.addDays(2), 9));
        m_grid->ShowDay(kDay);
        const int h = m_grid->RowHeight();

        // Row N is the hour N - 1; the multi-day appointment is in every row, first where it
        // starts earliest.
        const auto texts = [this](int row) {
            QStringList out{m_grid->Field(row)->text()};
            for (int extra = 1; extra <= m_grid->ExtraCount(row); ++extra)
                out << m_grid->Field(row, extra)->text();
            return out;
        };
        const QString all = "the day before to the day after";
        QCOMPARE(texts(10), (QStringList{all, "two hours", "part hours"}));
        QCOMPARE(texts(11), (QStringList{all, "two hours", "part hours"}));
        QCOMPARE(texts(12), QStringList{all});
        QCOMPARE(texts(15), (QStringList{all, "first at two", "second at two"}));
        QCOMPARE(texts(19), QStringList{all}); // an appointment without length shows nowhere
        QCOMPARE(texts(23), (QStringList{all, "across midnight"}));
        QCOMPARE(texts(24), (QStringList{all, "across midnight"}));
        QCOMPARE(m_grid->Field(15, 1)->objectName(), "Edit15_1");
        QVERIFY(!m_grid->Field(15, 1)->hasFrame());

        // Every further appointment in an hour pushes the later hours down one row.
        QCOMPARE(m_grid->Field(15, 1)->y(), m_grid->Field(15)->y() + h);
        QCOMPARE(m_grid->Field(15, 1)->x(), m_grid->Field(15)->x());
        QCOMPARE(m_grid->Field(15, 1)->width(), m_grid->Field(15)->width());
        QCOMPARE(m_grid->Field(16)->y(), m_grid->Field(15)->y() + 3 * h);
        QCOMPARE(m_grid->Field(2)->y(), m_grid->Field(1)->y() + h);
        QCOMPARE(m_grid->HourLabel(16)->y(), m_grid->Field(16)->y());

        // The next day shows the end of the appointment across midnight in 00:00 and 01:00.
        m_grid->ShowDay(kDay.addDays(1));
        QCOMPARE(texts(1), (QStringList{all, "across midnight"}));
        QCOMPARE(texts(2), (QStringList{all, "across midnight"}));
        QCOMPARE(texts(3), QStringList{all});
        QCOMPARE(m_grid->ExtraCount(15), 0);
        QVERIFY(m_grid->Field(15, 1) == nullptr || !m_grid->Field(15, 1)->isVisible());
        QCOMPARE(m_grid->Field(16)->y(), m_grid->Field(15)->y() + h);
    }

    // What leaving a field stores: add, rename, delete, and a new one in a freed extra field.
    void leavingAField() {
        const int kept = add("Call the bank", at(kDay, 14), at(kDay, 15), "ask about the loan");
        add("Post to sign", at(kDay, 14), at(kDay, 14, 30));
        m_grid->ShowDay(kDay);

        type(m_grid->Field(11), "Supervision");
        QCOMPARE(stored(kDay), (QStringList{"10:00-11:00 Supervision", "14:00-15:00 Call the bank",
                                            "14:00-14:30 Post to sign"}));
        QVERIFY(TfmeCalendarTimeSlots::Tag(m_grid->Field(11)) >= 0);

        // Renaming changes the subject only.
        type(m_grid->Field(15), "Call the bank again");
        TCalendarSlot back;
        QVERIFY(TCalendar::Load(kept, back));
        QCOMPARE(back.subject, "Call the bank again");
        QCOMPARE(back.notes, "ask about the loan");
        QCOMPARE(back.client, "Alpha Ltd");
        QCOMPARE(back.startdate, at(kDay, 14));

        // Emptying deletes; typing into the freed extra field stores a new one at its hour.
        type(m_grid->Field(15, 1), "");
        QCOMPARE(TfmeCalendarTimeSlots::Tag(m_grid->Field(15, 1)), -1);
        type(m_grid->Field(11), "");
        QCOMPARE(stored(kDay), QStringList{"14:00-15:00 Call the bank again"});
        type(m_grid->Field(15, 1), "Lunch");
        QCOMPARE(stored(kDay), (QStringList{"14:00-15:00 Call the bank again", "14:00-15:00 Lunch"}));

        // Leaving an empty row, or one not changed, stores nothing.
        const QStringList before = stored(kDay);
        type(m_grid->Field(3), "");
        m_grid->Field(15)->setFocus();
        m_elsewhere->setFocus();
        QCOMPARE(stored(kDay), before);
    }

    void renameAndDeleteReachEveryHourOfIt() {
        add("Training", at(kDay, 9), at(kDay, 12));
        m_grid->ShowDay(kDay);
        type(m_grid->Field(11), "Training day");
        QCOMPARE(m_grid->Field(10)->text(), "Training day");
        QCOMPARE(m_grid->Field(12)->text(), "Training day");
        type(m_grid->Field(10), "");
        QVERIFY(stored(kDay).isEmpty());
        QVERIFY(m_grid->Field(11)->text().isEmpty());
        // The emptied hours take new appointments, not the old one back.
        type(m_grid->Field(12), "Lunch");
        QCOMPARE(stored(kDay), QStringList{"11:00-12:00 Lunch"});
    }

    void keyboard() {
        m_grid->ShowDay(kDay);
        m_grid->Field(10)->setFocus();
        QTest::keyClicks(m_grid->Field(10), "Review");
        QTest::keyClick(m_grid->Field(10), Qt::Key_Return); // stored at once, the caret stays
        QCOMPARE(stored(kDay), QStringList{"09:00-10:00 Review"});
        QVERIFY(m_grid->Field(10)->hasFocus());
        QTest::keyClicks(m_grid->Field(10), " meeting");
        QTest::keyClick(m_grid->Field(10), Qt::Key_Escape); // the typing undone
        QCOMPARE(m_grid->Field(10)->text(), "Review");
        QTest::keyClick(m_grid->Field(10), Qt::Key_Down);
        QVERIFY(m_grid->Field(11)->hasFocus());
        QTest::keyClick(m_grid->Field(11), Qt::Key_Up);
        QVERIFY(m_grid->Field(10)->hasFocus());
        // One tab stop for the grid: the hour last used.
        QCOMPARE(m_grid->Field(10)->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(m_grid->Field(11)->focusPolicy(), Qt::ClickFocus);
        // The focus colour.
        QCOMPARE(m_grid->Field(10)->palette().color(QPalette::Base), QColor(0xA6, 0xCA, 0xF0));
        m_elsewhere->setFocus();
        QVERIFY(m_grid->Field(10)->palette().color(QPalette::Base) != QColor(0xA6, 0xCA, 0xF0));
    }

    void commitFocused() {
        m_grid->ShowDay(kDay);
        m_grid->Field(17)->setFocus();
        m_grid->Field(17)->setText("Typed while closing");
        m_grid->CommitFocused();
        QCOMPARE(stored(kDay), QStringList{"16:00-17:00 Typed while closing"});
        m_elsewhere->setFocus(); // leaving afterwards stores it only once
        QCOMPARE(stored(kDay).size(), 1);
    }

    void doubleClickOpensTheDialog() {
        m_grid->ShowDay(kDay);
        // A subject just typed is stored first, then edited in the dialog.
        m_grid->Field(12)->setFocus();
        m_grid->Field(12)->setText("Draft");
        answerDialog([](TfrmCalendarEditor* e) {
            QCOMPARE(e->edtSubject()->text(), "Draft");
            QCOMPARE(e->cmbStartTime()->currentText(), "11:00");
            e->edtSubject()->setText("Draft reviewed");
            e->cmbEndTime()->setEditText("13:00");
            e->findChild<QPushButton*>("btnOk")->click();
        });
        QTest::mouseDClick(m_grid->Field(12), Qt::LeftButton);
        QCOMPARE(stored(kDay), QStringList{"11:00-13:00 Draft reviewed"});
        QCOMPARE(m_grid->Field(13)->text(), "Draft reviewed"); // laid out again

        // On an empty row: a new appointment at that hour; Cancel stores nothing.
        answerDialog([](TfrmCalendarEditor* e) {
            QCOMPARE(e->cmbStartTime()->currentText(), "15:00");
            QCOMPARE(e->cmbEndTime()->currentText(), "16:00");
            e->findChild<QPushButton*>("btnCancel")->click();
        });
        QTest::mouseDClick(m_grid->Field(16), Qt::LeftButton);
        QCOMPARE(stored(kDay).size(), 1);

        // Delete in the dialog removes it.
        answerDialog([](TfrmCalendarEditor* e) { e->findChild<QPushButton*>("btnDelete")->click(); });
        QTest::mouseDClick(m_grid->Field(12), Qt::LeftButton);
        QVERIFY(stored(kDay).isEmpty());
        QVERIFY(m_grid->Field(12)->text().isEmpty());
    }

    // Changes raise OnTodayChanged only while today is shown.
    void todayChanged() {
        QSignalSpy spy(m_grid, &TfmeCalendarTimeSlots::OnTodayChanged);
        m_grid->ShowDay(kDay);
        type(m_grid->Field(10), "Not today");
        QCOMPARE(spy.count(), 0);
        m_grid->ShowDay(QDate::currentDate());
        type(m_grid->Field(10), "Today");
        QCOMPARE(spy.count(), 1);
        answerDialog([](TfrmCalendarEditor* e) { e->findChild<QPushButton*>("btnCancel")->click(); });
        QTest::mouseDClick(m_grid->Field(20), Qt::LeftButton);
        QCOMPARE(spy.count(), 2); // after the dialog, OK or Cancel
    }

private:
    // Types text into the field as a user would and leaves it.
    void type(QLineEdit* field, const QString& text) {
        QVERIFY(field);
        field->setFocus();
        QVERIFY(field->hasFocus());
        field->selectAll();
        field->del();
        QTest::keyClicks(field, text);
        m_elsewhere->setFocus();
    }

    std::unique_ptr<TClientDbFixture> m_db;
    std::unique_ptr<QWidget> m_window;
    QLineEdit* m_elsewhere = nullptr;
    TfmeCalendarTimeSlots* m_grid = nullptr;
};

QTEST_MAIN(TestCalendarTimeSlots)
#include "tst_calendar_time_slots.moc"
