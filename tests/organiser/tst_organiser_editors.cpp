// The appointment and task dialogs through their widgets, with the dialog seam answering and
// printouts read back from PDF.
#undef QT_NO_CAST_FROM_ASCII

#include "../print/pdftext.h"
#include "accessibilitycheck.h"
#include "clientdbfixture.h"
#include "data/dayserial.h"
#include "organiser/calendar_editor.h"
#include "organiser/task.h"
#include "organiser/task_editor.h"
#include "print/reportoutput.h"
#include "shell/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Converts a calendar date and time to the day-serial number that TCalendarSlot stores. Hour and
// minute default to midnight.
double at(int y, int m, int d, int h = 0, int min = 0) {
    return DaySerial::fromDateTime(QDateTime(QDate(y, m, d), QTime(h, min)));
}

// An appointment that crosses midnight, 23:00 on one day to 01:30 on the next, with CRLF notes and
// reminder fields set. The dialog's date, time and line-ending handling are all checked against
// it.
TCalendarSlot meeting() {
    TCalendarSlot s;
    s.id = 12;
    s.subject = "Review meeting";
    s.client = "Alpha Ltd";
    s.clientid = 4;
    s.startdate = at(2024, 3, 11, 23, 0);
    s.enddate = at(2024, 3, 12, 1, 30);
    s.notes = "Bring the accounts\r\nand the letter";
    s.showreminder = true;
    s.remindertme = 45000;
    return s;
}

// Finds a dialog button by its object name and clicks it, as the user would.
void click(QWidget* dialog, const char* name) {
    dialog->findChild<QPushButton*>(name)->click();
}
} // namespace

class TestOrganiserEditors : public QObject {
    Q_OBJECT

private slots:
    // The tests read messages back from TMessages::shown(), which is cleared first so each test
    // sees only its own. Each test also gets a fresh client database fixture, dropped in cleanup.
    void init() {
        TMessages::setTesting(true);
        TMessages::shown().clear();
        m_db = std::make_unique<TClientDbFixture>();
    }
    void cleanup() { m_db.reset(); }

    // The time lists offer 96 quarter-hour steps, 00:00 to 23:45. The notes' CRLF shows as a plain
    // newline in the editor yet comes back as CRLF, and a typed 9:05 with a one-digit hour is
    // taken. back starts as the same meeting with showreminder false; GetSlot leaves that flag as
    // it was, moves the start to 9:05 on the start date and keeps the end's next-day date.
    void appointmentShownAndReadBack() {
        TfrmCalendarEditor e(meeting());
        QCOMPARE(e.windowTitle(), "Calendar entry");
        QCOMPARE(e.cmbStartTime()->count(), 96);
        QCOMPARE(e.cmbEndTime()->itemText(95), "23:45");
        QCOMPARE(e.cmbStartTime()->currentText(), "23:00");
        QCOMPARE(e.cmbEndTime()->currentText(), "01:30");
        QCOMPARE(e.dtEndDate()->date(), QDate(2024, 3, 12));
        QCOMPARE(e.memNotes()->toPlainText(), "Bring the accounts\nand the letter");
        e.cmbStartTime()->setEditText("9:05");
        click(&e, "btnOk");
        QCOMPARE(e.result(), int(QDialog::Accepted));
        TCalendarSlot back = meeting();
        back.showreminder = false; // the caller's own: left alone
        e.GetSlot(back);
        QCOMPARE(back.id, 12);
        QCOMPARE(back.clientid, 4);
        QCOMPARE(back.startdate, at(2024, 3, 11, 9, 5));
        QCOMPARE(back.enddate, at(2024, 3, 12, 1, 30));
        QCOMPARE(back.notes, "Bring the accounts\r\nand the letter");
        QCOMPARE(back.showreminder, false);
        QCOMPARE(back.remindertme, 45000.0);
    }

    // Each row gives subject, start and end text and the first message OK should raise. A time
    // needs hours and minutes split by a colon, with the hour under 24 and the minute under 60. A
    // lone hour, a point as separator or an empty box is refused, with the text quoted back.
    void okRefuses_data() {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("message");
        const QString noSubject = "Please enter a subject.  To remove this item please use delete";
        const auto invalid = [](const QString& t) {
            return QString("\"%1\" is not a valid time. Please type a time such as 09:30, or "
                           "choose one from the list.")
                .arg(t);
        };
        QTest::newRow("no subject") << "" << "09:00" << "10:00" << noSubject;
        QTest::newRow("hour 25") << "x" << "25:00" << "10:00" << invalid("25:00");
        QTest::newRow("hour alone") << "x" << "9" << "10:00" << invalid("9");
        QTest::newRow("point") << "x" << "09:00" << "9.30" << invalid("9.30");
        QTest::newRow("minute 60") << "x" << "09:60" << "10:00" << invalid("09:60");
        QTest::newRow("empty time") << "x" << "" << "10:00" << invalid("");
        QTest::newRow("end before start")
            << "x" << "10:00" << "09:45" << "End date/time cannot be before start date/time";
    }
    // Both times fall on 1 May 2024, so in the last row 10:00 to 09:45 puts the end a quarter hour
    // before the start. shown().value(0) gives an empty string when nothing was shown, so a
    // missing message also fails the comparison.
    void okRefuses() {
        QFETCH(QString, subject);
        QFETCH(QString, start);
        QFETCH(QString, end);
        TCalendarSlot s;
        s.startdate = s.enddate = at(2024, 5, 1);
        TfrmCalendarEditor e(s);
        e.edtSubject()->setText(subject);
        e.cmbStartTime()->setEditText(start);
        e.cmbEndTime()->setEditText(end);
        click(&e, "btnOk");
        QTEST(TMessages::shown().value(0), "message");
        QCOMPARE(e.result(), int(QDialog::Rejected)); // still open, nothing returned
    }

    // An end equal to the start passes. The subject typed is 34 + 33 + 40 = 107 non-ASCII
    // characters, of which the line edit keeps 100, and OK then accepts with no message.
    void endEqualToStartAndLongSubject() {
        TCalendarSlot s;
        s.startdate = s.enddate = at(2024, 5, 1, 9);
        TfrmCalendarEditor e(s);
        const QString subject = QString(34, QChar(0x05D0)) + QString(33, QChar(0x4E2D)) +
                                QString(40, u'é');
        e.edtSubject()->setText(subject);
        QCOMPARE(e.edtSubject()->text().size(), 100); // the field's limit
        click(&e, "btnOk");
        QVERIFY(TMessages::shown().isEmpty());
        QCOMPARE(e.result(), int(QDialog::Accepted));
    }

    // Delete closes the dialog as accepted, and GetSlot hands back an empty subject with the id
    // still set.
    void deleteAndNewAppointment() {
        TfrmCalendarEditor del(meeting());
        click(&del, "btnDelete");
        QCOMPARE(del.result(), int(QDialog::Accepted));
        TCalendarSlot gone;
        del.GetSlot(gone);
        QVERIFY(gone.subject.isEmpty());
        QCOMPARE(gone.id, 12); // the caller deletes it

        // New clears subject, client and notes and sets the id to -1. The client id stays 4
        // although the client box is emptied, so the added slot still belongs to client 4.
        TfrmCalendarEditor e(meeting());
        click(&e, "btnNew");
        QCOMPARE(e.Id(), -1);
        QVERIFY(e.edtSubject()->text().isEmpty() && e.edtClient()->text().isEmpty() &&
                e.memNotes()->toPlainText().isEmpty());
        QCOMPARE(e.cmbStartTime()->currentText(), "23:00"); // dates and times stay
        e.edtSubject()->setText("Follow-up");
        click(&e, "btnOk");
        TCalendarSlot added;
        e.GetSlot(added);
        QCOMPARE(added.id, -1);
        QCOMPARE(added.clientid, 4);
    }

    // Print goes to a PDF file through TReportOutput's queued choice, and testing is turned off
    // again once the click returns. The notes are 26 characters repeated 400 times, 10,400
    // characters, enough to need a second page.
    void appointmentPrintout() {
        TReportOutput::setTesting(true);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("appointment.pdf");
        TfrmCalendarEditor e(meeting());
        e.memNotes()->setPlainText(QString("A long note that runs on. ").repeated(400));
        TReportOutput::setNextChoice({TOutputKind::PdfFile, pdf});
        click(&e, "btnPrint");
        TReportOutput::setTesting(false);
        const QString text = PdfText::text(pdf);
        for (const QString& part : {QString("Appointment details"), QString("Subject: Review meeting"),
                                    QString("Client: Alpha Ltd"), QString("Start time:"),
                                    QString("23:00"), QString("End time:"), QString("01:30"),
                                    QString("Notes")})
            QVERIFY2(text.contains(part), qPrintable(part));
        QVERIFY(PdfText::pageCount(pdf) >= 2); // long notes continue on further pages
    }

    // A fresh task editor defaults to Normal priority and not completed, with no task number
    // shown, and OK with an empty task is refused. Loading a saved task fills every field and
    // shows its id.
    void taskEditor() {
        TfrmTaskEditor e;
        QCOMPARE(e.windowTitle(), "Task editor");
        QCOMPARE(e.GetPriority(), "Normal");
        QVERIFY(!e.GetCompleted());
        QVERIFY(e.lblInfo()->isHidden());
        click(&e, "btnOk");
        QCOMPARE(TMessages::shown(), QStringList{"Task is required"});
        QCOMPARE(e.result(), int(QDialog::Rejected));

        TTask t;
        // Add returns the new task's id in the fixture database, and Load reads it back into t
        // before the editor is filled.
        const int id = t.Add("Medium", "File the return", true, at(2024, 5, 6, 14, 30), "a\r\nb");
        t.Load(id);
        e.SetTask(t);
        QCOMPARE(e.lblInfo()->text(), QString("Task #: %1").arg(id));
        QCOMPARE(e.GetTask(), "File the return");
        QCOMPARE(e.GetPriority(), "Medium");
        QVERIFY(e.GetCompleted());
        QCOMPARE(e.GetDate(), at(2024, 5, 6, 14, 30)); // keeps its time of day
        QCOMPARE(e.GetNotes(), "a\r\nb");
    }

    // A task that was never saved prints without a task number, with the default priority,
    // Completed: No, and today's date formatted by DaySerial.
    void taskPrintouts() {
        TReportOutput::setTesting(true);
        QTemporaryDir dir;
        TfrmTaskEditor fresh;
        fresh.edtTask()->setText("Order stationery");
        TReportOutput::setNextChoice({TOutputKind::PdfFile, dir.filePath("new.pdf")});
        fresh.Print();
        TReportOutput::setTesting(false);
        const QString text = PdfText::text(dir.filePath("new.pdf"));
        QVERIFY2(!text.contains("Task #"), qPrintable(text));
        QVERIFY(text.contains("Priority: Normal"));
        QVERIFY(text.contains("Completed: No"));
        QVERIFY(text.contains("Task: Order stationery"));
        QVERIFY(text.contains(DaySerial::formatDate(DaySerial::fromDateTime(QDateTime::currentDateTime()))));
    }

    // Each dialog is shown and waited on until exposed, so the accessibility check runs against
    // widgets that are really on screen.
    void accessible() {
        TfrmCalendarEditor e(meeting());
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        QVERIFY2_ACCESSIBLE(&e);
        TfrmTaskEditor t;
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        QVERIFY2_ACCESSIBLE(&t);
    }

private:
    std::unique_ptr<TClientDbFixture> m_db;
};

QTEST_MAIN(TestOrganiserEditors)
#include "tst_organiser_editors.moc"
