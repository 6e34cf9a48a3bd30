// The organiser view through its pages on a real database: Today, the calendar, the organiser's
// contacts with Find, its notes, how a change on one page reaches the others, and the Today
// and day printouts read back from PDF.
#undef QT_NO_CAST_FROM_ASCII

#include "../print/pdftext.h"
#include "accessibilitycheck.h"
#include "clientdbfixture.h"
#include "data/dayserial.h"
#include "organiser/calendar.h"
#include "organiser/calendar_editor.h"
#include "organiser/calendar_time_slots.h"
#include "organiser/calendarpage.h"
#include "organiser/organiser.h"
#include "organiser/task.h"
#include "organiser/task_editor.h"
#include "organiser/todaypage.h"
#include "organiser/todopage.h"
#include "print/reportoutput.h"
#include "records/contact.h"
#include "records/contactspage.h"
#include "records/note.h"
#include "records/note_editor.h"
#include "records/notespage.h"
#include "shell/messages.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {
// Turns a local date and time into the day serial the organiser stores.
double at(const QDate& day, int h, int min = 0) {
    return DaySerial::fromDateTime(QDateTime(day, QTime(h, min)));
}

// Stores the appointment through a throwaway TCalendar and returns the row id from the list entry
// at the index Add gives.
int addAppointment(const QString& subject, double start, double end,
                   const QString& client = QString()) {
    TCalendarSlot s;
    s.subject = subject;
    s.startdate = start;
    s.enddate = end;
    s.client = client;
    TCalendar c;
    return c.Slots.at(c.Add(s)).id;
}

// A clientId of 0 makes it one of the organiser's own contacts. Any other number ties it to a
// client, as contactsFind shows. The id Add returns is what SelectContact takes.
int addContact(int clientId, const QString& first, const QString& last,
               const QString& address = QString()) {
    TContact c(clientId);
    c.SetFirstname(first);
    c.SetLastname(last);
    c.SetAddress(address);
    return c.Add();
}

// Reads the shown text of one column for every row, in model order.
QStringList column(QTableView* list, int col) {
    QStringList out;
    for (int r = 0; r < list->model()->rowCount(); ++r)
        out << list->model()->index(r, col).data().toString();
    return out;
}

// Gives the cell in col of the first selected row, or an empty string when nothing is selected.
QString selectedText(QTableView* list, int col) {
    const QModelIndexList rows = list->selectionModel()->selectedRows(col);
    return rows.isEmpty() ? QString() : rows.first().data().toString();
}

// Queues the action at zero delay. It runs only once the dialog that the next call opens has
// started its own event loop, so it must be set up before that call. The action fails if the modal
// widget is not a Dialog.
template <typename Dialog>
void answer(std::function<void(Dialog*)> act) {
    QTimer::singleShot(0, qApp, [act] {
        auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        QVERIFY(d);
        act(d);
    });
}

// Finds the button by object name, and the failure message names it when it is missing.
void click(QWidget* parent, const char* name) {
    auto* button = parent->findChild<QPushButton*>(name);
    QVERIFY2(button, name);
    button->click();
}

// Makes column 1 of the row current and emits doubleClicked directly, so no row geometry or mouse
// event is needed.
void activateRow(QTableView* list, int row) {
    const QModelIndex index = list->model()->index(row, 1);
    list->setCurrentIndex(index);
    emit list->doubleClicked(index);
}
} // namespace

class TestOrganiser : public QObject {
    Q_OBJECT

private slots:
    // Message boxes answer without showing. The record of shown messages is cleared so later
    // comparisons see only this test's messages. m_today is taken once, so every check in a test
    // uses the same date.
    void init() {
        TMessages::setTesting(true);
        TMessages::shown().clear();
        m_db = std::make_unique<TClientDbFixture>();
        m_today = QDate::currentDate();
    }
    void cleanup() {
        m_view.reset();
        m_db.reset();
    }

    // Checks the five page captions in order. On an empty database each Today list shows one
    // placeholder row.
    void pagesAndPlaceholders() {
        open();
        QTabWidget* tabs = m_view->PageControl1();
        QStringList captions;
        for (int i = 0; i < tabs->count(); ++i)
            captions << tabs->tabText(i);
        QCOMPARE(captions, (QStringList{"Today", "Calendar", "Contacts", "To do", "Notes"}));
        QTableView* appointments = m_view->Today()->lvTodayCalendar();
        QTableView* tasks = m_view->Today()->lvTodayTodo();
        QCOMPARE(column(appointments, 1), QStringList{"No Appointments"});
        QCOMPARE(column(tasks, 1), QStringList{"No Tasks"});
        // Column 0 holds the row id, as todayLists shows. A placeholder row has none.
        QVERIFY(column(tasks, 0).value(0).isEmpty()); // no number on a placeholder
        // Double-clicking a placeholder does nothing.
        activateRow(appointments, 0);
        activateRow(tasks, 0);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY2_ACCESSIBLE(m_view.get());
    }

    void todayLists() {
        const QDate yesterday = m_today.addDays(-1);
        addAppointment("Ran into today", at(yesterday, 22), at(m_today, 2));
        addAppointment("Afternoon", at(m_today, 14), at(m_today, 15));
        addAppointment("Morning", at(m_today, 9), at(m_today, 9, 30));
        addAppointment("Tomorrow", at(m_today.addDays(1), 9), at(m_today.addDays(1), 10));
        TTask t;
        t.Add("High", "File the return", true, at(m_today, 12), "");
        const int open = t.Add("Low", "Order stationery", false, at(m_today, 12), "");
        this->open();
        QTableView* appointments = m_view->Today()->lvTodayCalendar();
        // Column 3 holds the subject. Only appointments starting today are listed, by start, so
        // the one that ran in from yesterday is missing. The completed task is missing from the
        // to-do list.
        QCOMPARE(column(appointments, 3), (QStringList{"Morning", "Afternoon"}));
        // Column 1 shows the start in the shared date-or-date-time format.
        QCOMPARE(column(appointments, 1).value(0),
                 DaySerial::formatDateOrDateTime(at(m_today, 9)));
        QCOMPARE(column(m_view->Today()->lvTodayTodo(), 1), QStringList{"Order stationery"});
        QCOMPARE(column(m_view->Today()->lvTodayTodo(), 0), QStringList{QString::number(open)});
        QVERIFY(appointments->selectionModel()->selectedRows().isEmpty());
        // The grid for today does show the one that began yesterday.
        m_view->ShowDate(m_today);
        // Field 1 is the grid's 00:00 row. The grid, unlike the Today list, shows what ran in from
        // yesterday.
        QCOMPARE(m_view->Calendar()->fmeCalendarTimeSlots1()->Field(1)->text(), "Ran into today");
    }

    // A change on one page shows on the others at once.
    void changesReachThePages() {
        const int id = addAppointment("Morning", at(m_today, 9), at(m_today, 10));
        TTask t;
        const int task = t.Add("Low", "Order stationery", false, at(m_today, 12), "");
        open();
        TfmeCalendarTimeSlots* grid = m_view->Calendar()->fmeCalendarTimeSlots1();

        // Typed into today's grid: on the Today page.
        m_view->ShowDate(m_today);
        grid->Field(15)->setFocus();
        grid->Field(15)->setText("Typed in the grid");
        // CommitTimeSlots stores the focused field's text without leaving it. The Today list then
        // shows it after the 09:00 entry.
        m_view->CommitTimeSlots();
        QCOMPARE(column(m_view->Today()->lvTodayCalendar(), 3),
                 (QStringList{"Morning", "Typed in the grid"}));

        // Changed from the Today page: the calendar showing today follows.
        answer<TfrmCalendarEditor>([](TfrmCalendarEditor* e) {
            e->edtSubject()->setText("Morning meeting");
            click(e, "btnOk");
        });
        // Row 0 is the 09:00 "Morning" appointment, which sorts before the 14:00 one typed above.
        activateRow(m_view->Today()->lvTodayCalendar(), 0);
        TCalendarSlot back;
        QVERIFY(TCalendar::Load(id, back));
        QCOMPARE(back.subject, "Morning meeting");
        QCOMPARE(column(m_view->Today()->lvTodayCalendar(), 3).value(0), "Morning meeting");
        // Field 10 is the grid's 09:00 row; it follows the change made in the dialog.
        QCOMPARE(grid->Field(10)->text(), "Morning meeting");

        // A task completed from Today leaves it; one deleted on To do leaves it too.
        const int other = t.Add("High", "Call the bank", false, at(m_today, 13), "");
        // The task was added straight to the store after the view opened, so the Today list is
        // refreshed by hand.
        m_view->Today()->RefreshTasks();
        answer<TfrmTaskEditor>([](TfrmTaskEditor* e) {
            e->chkCompleted()->setChecked(true);
            click(e, "btnOk");
        });
        // Row 0 is "Order stationery", due at 12:00. Completing it leaves only the 13:00 task.
        activateRow(m_view->Today()->lvTodayTodo(), 0);
        QCOMPARE(column(m_view->Today()->lvTodayTodo(), 1), QStringList{"Call the bank"});
        m_view->SelectTask(other);
        // Answers Yes to the delete confirmation that the next click raises.
        TMessages::setNextAnswer(QMessageBox::Yes);
        click(m_view->ToDo(), "btnDeleteToDoItem");
        // With its last task deleted, the list falls back to its placeholder.
        QCOMPARE(column(m_view->Today()->lvTodayTodo(), 1), QStringList{"No Tasks"});
        TTask done;
        done.Load(task);
        QVERIFY(done.completed);
    }

    void calendarPage() {
        const QDate day(2024, 3, 5);
        addAppointment("Supervision", at(day, 9), at(day, 10));
        open();
        m_view->ShowDate(day);
        // ShowDate switches to the Calendar page and selects the day in the month calendar.
        QCOMPARE(m_view->PageControl1()->currentIndex(), int(TfrmOrganiser::pgCalendar));
        QCOMPARE(m_view->mcCalendar()->selectedDate(), day);
        // The date label uses the current locale with the pattern "dd MMMM yyyy".
        QCOMPARE(m_view->Calendar()->lblDate()->text(), QLocale().toString(day, "dd MMMM yyyy"));
        TfmeCalendarTimeSlots* grid = m_view->Calendar()->fmeCalendarTimeSlots1();
        QCOMPARE(grid->Field(10)->text(), "Supervision");

        // Choosing another day stores what is being typed first.
        grid->Field(12)->setFocus();
        grid->Field(12)->setText("Lunch");
        // Choosing another date first stores "Lunch" at 11:00 on the old day. That is why the old
        // day counts two appointments and the grid for the new day is empty at 09:00.
        m_view->mcCalendar()->setSelectedDate(day.addDays(1));
        QCOMPARE(grid->Day(), day.addDays(1));
        TCalendar c;
        c.LoadDay(DaySerial::fromDate(day));
        QCOMPARE(c.Count(), 2);
        QVERIFY(grid->Field(10)->text().isEmpty());
    }

    void contactsFind() {
        const int mine = addContact(0, "Ann", "Smith", "1 High Street");
        addContact(0, "Bob", "Jones", "Smithfield Road");
        addContact(0, "Cy", "Percent", "100% Lane");
        addContact(0, "Di", "Under", "A_B Road");
        addContact(7, "Clara", "Smith", "2 High Street"); // a client's contact
        open();
        m_view->PageControl1()->setCurrentIndex(TfrmOrganiser::pgContacts);
        TContactsPage* page = m_view->Contacts();
        QTableView* list = page->List();
        // Only contacts with clientId 0 are listed, sorted by the last name in column 2, not in
        // the order they were added.
        QCOMPARE(column(list, 2), (QStringList{"Jones", "Percent", "Smith", "Under"}));

        const struct {
            const char* find;
            QStringList lastNames;
        } cases[] = {
            {"smith", {"Jones", "Smith"}},   // first name, last name or address; any case
            {"Clara", {}},                   // never a client's contact
            {"100%", {"Percent"}},           // the text as typed, no wildcards
            {"A_B", {"Under"}},
            {"%", {"Percent"}},
            {"", {"Jones", "Percent", "Smith", "Under"}}, // an empty find lists every one
        };
        for (const auto& c : cases) {
            page->edtFindContact()->setText(c.find);
            // Pressing Enter in the find field runs Find just as the button does.
            QTest::keyClick(page->edtFindContact(), Qt::Key_Return); // Enter runs Find
            QVERIFY2(column(list, 2) == c.lastNames, c.find);
        }
        page->edtFindContact()->setText("Jones");
        click(page, "btnFindContact");
        QCOMPARE(column(list, 2), QStringList{"Jones"});
        // Clear lists every contact again but leaves the find text in place.
        click(page, "btnClearFind");
        QCOMPARE(column(list, 2).size(), 4);
        QCOMPARE(page->edtFindContact()->text(), "Jones"); // Clear keeps the text

        // Selects the row of the contact with that id; its last name confirms the right row.
        m_view->SelectContact(mine);
        QCOMPARE(selectedText(list, 2), "Smith");
        // New stores an organiser contact.
        answer<QDialog>([](QDialog* e) {
            // The last name is a QLineEdit inside the widget named ledtLastName, and btnNewClient
            // confirms the dialog.
            e->findChild<QWidget*>("ledtLastName")->findChild<QLineEdit*>()->setText("Zed");
            click(e, "btnNewClient");
        });
        m_view->btnNewContactClick();
        // The new contact joins the organiser's own (0), and the client's single contact is
        // untouched.
        QCOMPARE(TContact::List(0).size(), 5);
        QCOMPARE(TContact::List(7).size(), 1);
    }

    void notes() {
        // TNote(0) makes organiser notes. The note for client 3 must not show in the list.
        TNote note(0);
        const int first = note.Add("Ideas", "line one\r\nline two", at(m_today, 9));
        note.Add("Phone numbers", "Bank 0123", at(m_today, 10));
        TNote(3).Add("A client's note", "not here", at(m_today, 11));
        open();
        m_view->PageControl1()->setCurrentIndex(TfrmOrganiser::pgNotes);
        TNotesPage* page = m_view->Notes();
        QCOMPARE(column(page->List(), 1), (QStringList{"Ideas", "Phone numbers"}));
        m_view->SelectNote(first);
        // The stored CRLF shows as a single line break in the viewer.
        QCOMPARE(page->memNoteViewer()->toPlainText(), "line one\nline two");

        // After an edit the same note stays selected.
        answer<TfrmNoteEditor>([](TfrmNoteEditor* e) {
            e->findChild<QLineEdit*>("edtTitle")->setText("Ideas for the newsletter");
            click(e, "btnOk");
        });
        // After OK the list is rebuilt, and the selection follows the same note: both its new
        // title and its id in column 0 match.
        click(page, "btnEditNotes");
        QCOMPARE(selectedText(page->List(), 1), "Ideas for the newsletter");
        QCOMPARE(selectedText(page->List(), 0), QString::number(first));

        // Delete empties the viewer.
        TMessages::setNextAnswer(QMessageBox::Yes);
        click(page, "btnDeleteNotes");
        // The confirmation text is the last message recorded before Yes is given.
        QCOMPARE(TMessages::shown().last(), "Are you sure you want to delete this note?");
        QCOMPARE(column(page->List(), 1), QStringList{"Phone numbers"});
        QVERIFY(page->memNoteViewer()->toPlainText().isEmpty());
        // Deleting the organiser's note leaves the client's note in place.
        QCOMPARE(TNote::List(3).size(), 1);
    }

    void todayPrintout() {
        addAppointment("Supervision", at(m_today, 9), at(m_today, 10));
        TTask t;
        t.Add("High", "Chase unpaid invoices", false, at(m_today, 12), "");
        // The description is repeated four times so that it wraps. Only a fragment of it is
        // searched for in the PDF text.
        t.Add("Low", QString("A task with a long description that wraps. ").repeated(4), false,
              at(m_today, 13), "");
        open();
        const QString text = printPdf([this] { click(m_view->Today(), "btnPrintToday"); });
        for (const QString& part :
             {"Today - " + DaySerial::formatDate(DaySerial::fromDate(m_today)),
              QString("Appointments"), DaySerial::formatDateOrDateTime(at(m_today, 9)),
              QString("Supervision"), QString("Tasks"), QString("Todo"), QString("Priority"),
              QString("Due date"), QString("Chase unpaid invoices"), QString("High"),
              QString("that wraps")})
            QVERIFY2(text.contains(part), qPrintable(part + " in:\n" + text));

        // With nothing today, the placeholders print.
        m_view.reset();
        m_db.reset();
        m_db = std::make_unique<TClientDbFixture>();
        open();
        const QString empty = printPdf([this] { click(m_view->Today(), "btnPrintToday"); });
        QVERIFY2(empty.contains("No Appointments") && empty.contains("No Tasks"), qPrintable(empty));
    }

    void dayPrintout() {
        const QDate day(2024, 3, 5);
        addAppointment("Supervision", at(day, 9), at(day, 10, 30), "Alpha Ltd");
        addAppointment("Overnight", at(day, 22), at(day.addDays(1), 2));
        // Ends exactly at the day's 00:00, so the day printout leaves it out.
        addAppointment("Ended at midnight", at(day.addDays(-1), 20), at(day, 0));
        open();
        m_view->ShowDate(day);
        const QString text = printPdf([this] { click(m_view->Calendar(), "btnPrintDay"); });
        QVERIFY2(text.contains(QLocale().toString(day, "dd MMMM yyyy")), qPrintable(text));
        QVERIFY2(text.contains("09:00 - 10:30"), qPrintable(text));
        QVERIFY(text.contains("Supervision"));
        QVERIFY(text.contains("Client:  Alpha Ltd") || text.contains("Client: Alpha Ltd"));
        // A time on another day says which day.
        QVERIFY2(text.contains("22:00 - " + DaySerial::formatDate(at(day.addDays(1), 0)) + " 02:00"),
                 qPrintable(text));
        QVERIFY(!text.contains("Ended at midnight"));
        // Appointments print in start order: 09:00 before 22:00.
        QVERIFY(text.indexOf("Supervision") < text.indexOf("Overnight"));
    }

    // Three buttons on each of two pages are clicked with nothing selected. Each click must record
    // the same message, six in all.
    void withoutSelection() {
        open();
        m_view->PageControl1()->setCurrentIndex(TfrmOrganiser::pgContacts);
        for (const char* name : {"btnEditContact", "btnPrintContact", "btnDeleteContact"})
            click(m_view->Contacts(), name);
        m_view->PageControl1()->setCurrentIndex(TfrmOrganiser::pgNotes);
        for (const char* name : {"btnEditNotes", "btnPrintNotes", "btnDeleteNotes"})
            click(m_view->Notes(), name);
        QCOMPARE(TMessages::shown(),
                 QStringList(6, "You have not selected an item from the list"));
    }

private:
    // Makes a new view on each call and waits until it is exposed before a test touches it.
    void open() {
        m_view = std::make_unique<TfrmOrganiser>();
        m_view->resize(900, 600);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }

    // The next print goes to out.pdf in a temporary folder instead of asking where to send it.
    // Testing mode is switched off again before the text is read back. The folder is removed when
    // the function returns.
    QString printPdf(const std::function<void()>& print) {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("out.pdf");
        TReportOutput::setTesting(true);
        TReportOutput::setNextChoice({TOutputKind::PdfFile, pdf});
        print();
        TReportOutput::setTesting(false);
        return PdfText::text(pdf);
    }

    std::unique_ptr<TClientDbFixture> m_db;
    std::unique_ptr<TfrmOrganiser> m_view;
    QDate m_today;
};

QTEST_MAIN(TestOrganiser)
#include "tst_organiser.moc"
