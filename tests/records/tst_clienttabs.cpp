// The client's documents, notes and contacts pages and the general documents view, driven
// through their real widgets on a real database, with the dialog seam answering.

#undef QT_NO_CAST_FROM_ASCII

#include "../print/pdftext.h"
#include "accessibilitycheck.h"
#include "clientdbfixture.h"
#include "data/dayserial.h"
#include "documents/documentlist.h"
#include "documents/letter.h"
#include "documents/reports.h"
#include "print/reportoutput.h"
#include "records/contact.h"
#include "records/contactspage.h"
#include "records/note.h"
#include "records/notespage.h"
#include "records/records.h"
#include "shell/messages.h"
#include "shell/rowlistmodel.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>

namespace {
const QString NotSelected = QStringLiteral("You have not selected an item from the list");

// Sets the text of an edit box of any kind found by name in a dialog.
void setText(QWidget* dialog, const char* name, const QString& text) {
    // Any widget with that name is found first; the branches below decide how its text is set.
    QWidget* w = dialog->findChild<QWidget*>(QLatin1String(name));
    QVERIFY2(w, name);
    // A QLineEdit is tried first, then a container holding one, then plain and rich text edits. A
    // name matching none of these fails the test.
    if (auto* line = qobject_cast<QLineEdit*>(w))
        line->setText(text);
    else if (auto* labelled = w->findChild<QLineEdit*>())
        labelled->setText(text); // a labelled edit box: the label and its edit
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(w))
        rich->setPlainText(text);
    else
        QFAIL(name);
}

// Answers the next modal dialog: fill() types into it, then the button is clicked (or the
// dialog rejected when button is null). Returns false through *seen when no dialog came.
void answerDialog(std::function<void(QDialog*)> fill, const char* button, bool* seen) {
    *seen = false;
    // Queued before the caller's blocking click, so it runs inside the dialog's modal loop. *seen
    // tells the caller whether a dialog was there at all.
    QTimer::singleShot(0, qApp, [fill, button, seen] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // No modal dialog: *seen stays false, and the caller's QVERIFY(seen) reports it.
        if (!dialog)
            return;
        *seen = true;
        fill(dialog);
        if (button) {
            auto* b = dialog->findChild<QPushButton*>(QLatin1String(button));
            if (b)
                b->click();
        }
        // With no button, or one that did not close the dialog, rejecting ends the modal loop so
        // the test's click returns. This is also the Cancel path when button is null.
        if (dialog->isVisible())
            dialog->reject();
    });
}

QStringList column(QTableView* list, int col) {
    QStringList out;
    for (int r = 0; r < list->model()->rowCount(); ++r)
        out << list->model()->index(r, col).data().toString();
    return out;
}
} // namespace

// Each test gets a fresh database with documents, notes and contacts for two clients, and a
// records view opened on the first client.
class TestClientTabs : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listsFillWhenClientOpens();
    void modelPassesTester();
    void typeFilterAppliesUntilAnotherReload();
    void commandsNeedASelection_data();
    void commandsNeedASelection();
    void deleteAsksAndRemovesOnlyThatRow_data();
    void deleteAsksAndRemovesOnlyThatRow();
    void printButtonSaysExportForAttachedFile();
    void selectionKeptByIdAcrossReload();
    void notesNewEditAndViewer();
    void notePrintsThroughOutputChoice();
    void contactsNewEditKeepOwnerAndOrder();
    void contactWithEveryKindOfCharacter();
    void attachedFileExportsSameBytes();
    void generalDocumentsListOnlyThePractices();
    void pagesAreAccessible();

private:
    // Looks up a control by object name in the records view. A missing name ends the whole run
    // with qFatal, instead of failing only one test.
    template <typename T> T* find(const char* name) const {
        T* w = m_view->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    // Selects the row with a given id in the named list by a mouse click.
    void select(const char* list, int id);

    std::unique_ptr<TClientDbFixture> m_db;
    // Owns the records view, which is created at the end of init() and destroyed first in
    // cleanup().
    std::unique_ptr<TfmeRecords> m_view;
    int m_client = 0;
    int m_other = 0;
    // Stored ids by key: documents "letter", "report", "scan" and "general"; notes "note1" and
    // "note2"; contacts "zed", "emile" and "adams".
    QMap<QString, int> m_ids;
};

void TestClientTabs::init() {
    TMessages::setTesting(true);
    TMessages::shown().clear();
    // Output goes through the seam in every test; cleanup() turns it off again.
    TReportOutput::setTesting(true);
    m_db = std::make_unique<TClientDbFixture>();
    m_client = TClientDbFixture::addClient(QStringLiteral("Alpha Ltd"));
    m_other = TClientDbFixture::addClient(QStringLiteral("Beta Ltd"));
    // One moment with a time of day and one at exactly midnight, so the date column's two formats
    // can be compared.
    const double when = DaySerial::fromDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15)));
    const double midnight = DaySerial::fromDate(QDate(2024, 3, 6));

    TLetter letter(m_client);
    // The last-but-one number is the type shown in the list: 1 is listed as Letters, 2 as Reports
    // and 5 as Other.
    letter.Save("Engagement", "Letter", "{\\rtf1 Hello\\par}", when, 0, 1, "Hello");
    m_ids["letter"] = letter.id;
    TLetter report(m_client);
    report.Save("Assessment", "Report", "{\\rtf1 Report\\par}", midnight, 0, 2, "Report");
    m_ids["report"] = report.id;
    TLetter scan(m_client);
    // The scan, with 1 before its type, is stored as an attached file. The explicit length 12
    // keeps the NUL byte and the two bytes after it, and the export test expects exactly these
    // bytes back.
    scan.Save("Scanned contract", "Other", QByteArray("%PDF-1.4 \x00\x01\xff", 12), when, 1, 5,
              "contract.pdf");
    m_ids["scan"] = scan.id;
    // Beta Ltd's document, which must only be listed once Beta Ltd is opened.
    TLetter(m_other).Add("Other client's", "", "{\\rtf1 x}", when, 0, 0, "x");
    // A document of the practice, with no client; it is listed only by the general documents view.
    TLetter general(DocumentOwner::General);
    general.Save("Fee schedule", "General", "{\\rtf1 Fees\\par}", when, 0, 0, "Fees");
    m_ids["general"] = general.id;

    // The note's lines are stored with "\r\n", and the viewer must show them split by "\n".
    m_ids["note1"] = TNote(m_client).Add("Phone call", "Line one\r\nLine two", when);
    m_ids["note2"] = TNote(m_client).Add("Meeting", "Agreed the plan", midnight);
    TNote(m_other).Add("Not this client", "x", when);

    // Stored in an order that differs from the sorted one. Emile's date of birth 0 tests how a
    // missing date is shown.
    const struct {
        const char* key;
        const char* first;
        const char* last;
        double dob;
    } contacts[] = {{"zed", "Zoë", "zimmer", 20000},
                    {"emile", "Anne", "Émile", 0},
                    {"adams", "Bob", "Adams", 30000}};
    for (const auto& c : contacts) {
        TContact contact(m_client);
        contact.SetFirstname(QString::fromUtf8(c.first));
        contact.SetLastname(QString::fromUtf8(c.last));
        contact.SetDOB(c.dob);
        contact.SetAddress("1 High St\r\nLeeds");
        m_ids[c.key] = contact.Add();
    }
    // Beta Ltd's only contact, listed once that client is opened.
    TContact stranger(m_other);
    stranger.SetLastname("Stranger");
    stranger.Add();

    m_view = std::make_unique<TfmeRecords>();
    m_view->resize(1000, 700);
    m_view->show();
    QCoreApplication::processEvents();
    m_view->OpenClient(m_client);
}

void TestClientTabs::cleanup() {
    m_view.reset();
    m_db.reset();
    TReportOutput::setTesting(false);
}

void TestClientTabs::select(const char* list, int id) {
    auto* view = find<QTableView>(list);
    auto* model = qobject_cast<TRowListModel*>(view->model());
    // rowOfId gives −1 for an id that is not listed, which fails the check below.
    const int row = model->rowOfId(id);
    QVERIFY2(row >= 0, list);
    // A click, as the user selects a row.
    const QRect rect = view->visualRect(model->index(row, 1));
    // A real click in the centre of column 1, so the view's selection handling runs as it does for
    // a user.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

void TestClientTabs::listsFillWhenClientOpens() {
    auto* letters = find<QTableView>("lvLetters");
    QCOMPARE(letters->model()->columnCount(), 5);
    QCOMPARE(column(letters, 0),
             (QStringList{QString::number(m_ids["letter"]), QString::number(m_ids["report"]),
                          QString::number(m_ids["scan"])}));
    QCOMPARE(column(letters, 2), (QStringList{"Letters", "Reports", "Other"}));
    // The time is left out only at exactly midnight.
    QCOMPARE(column(letters, 4).at(1), DaySerial::formatDate(DaySerial::fromDate({2024, 3, 6})));
    // A time that is not midnight is shown, with its seconds.
    QVERIFY(column(letters, 4).at(0).contains("30:15"));

    auto* notes = find<QTableView>("lvNotes");
    QCOMPARE(column(notes, 1), (QStringList{"Phone call", "Meeting"}));

    // Contacts by last name, ignoring case and accents' case; a missing date of birth is the
    // day the count of days starts from; the address reads on one line.
    auto* contacts = find<QTableView>("lvContacts");
    QCOMPARE(contacts->model()->columnCount(), 10);
    QCOMPARE(column(contacts, 2), (QStringList{"Adams", "Émile", "zimmer"}));
    QCOMPARE(column(contacts, 4).at(1), DaySerial::formatDate(0));
    QVERIFY(column(contacts, 4).at(1).contains("1899"));
    // The stored "\r\n" in the address is shown as ", ".
    QCOMPARE(column(contacts, 3).at(0), QStringLiteral("1 High St, Leeds"));

    // Another client's rows replace these.
    m_view->OpenClient(m_other);
    QCOMPARE(column(letters, 1), QStringList{"Other client's"});
    QCOMPARE(column(notes, 1), QStringList{"Not this client"});
    QCOMPARE(column(contacts, 2), QStringList{"Stranger"});
}

// For each list the tester watches a reload to another client and back, a removal of the first
// row, and a removal of id −5, which is not listed.
void TestClientTabs::modelPassesTester() {
    for (const char* name : {"lvLetters", "lvNotes", "lvContacts"}) {
        auto* model = qobject_cast<TRowListModel*>(find<QTableView>(name)->model());
        QAbstractItemModelTester tester(model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        m_view->OpenClient(m_other);
        m_view->OpenClient(m_client);
        model->removeId(model->idAt(0));
        model->removeId(-5);
    }
}

void TestClientTabs::typeFilterAppliesUntilAnotherReload() {
    auto* box = find<QComboBox>("cmbDocType");
    QCOMPARE(box->count(), 7);
    QCOMPARE(box->currentText(), QStringLiteral("All"));
    box->setCurrentIndex(2); // "Letters" is type 1
    // setCurrentIndex alone never emits activated, so the signal is emitted here as a user's
    // choice would emit it.
    emit box->activated(2);
    auto* letters = find<QTableView>("lvLetters");
    QCOMPARE(column(letters, 1), QStringList{"Engagement"});
    // Opening a client lists all its documents while the box keeps showing "Letters".
    m_view->OpenClient(m_other);
    m_view->OpenClient(m_client);
    // Reopening the client lists all three documents, with no type filter, even though the box
    // still shows Letters.
    QCOMPARE(letters->model()->rowCount(), 3);
    QCOMPARE(box->currentText(), QStringLiteral("Letters"));
}

void TestClientTabs::commandsNeedASelection_data() {
    QTest::addColumn<QString>("button");
    // Every edit, print and delete command on the three pages, each run with nothing selected.
    for (const char* b :
         {"btnEditLetter", "btnPrintLetter", "btnDeleteLetter", "btnEditNotes", "btnPrintNotes",
          "btnDeleteNotes", "btnEditContact", "btnPrintContact", "btnDeleteContact"})
        QTest::newRow(b) << QString::fromLatin1(b);
}

void TestClientTabs::commandsNeedASelection() {
    QFETCH(QString, button);
    // The letters count must not change: no command may act without a selection.
    const int letters = TClientDbFixture::count("SELECT count(*) FROM letters");
    find<QPushButton>(button.toLatin1().constData())->click();
    QCOMPARE(TMessages::shown(), QStringList{NotSelected});
    QCOMPARE(TClientDbFixture::count("SELECT count(*) FROM letters"), letters);
}

// Each row names the list, its delete button, the row's key in m_ids, the question asked and the
// table checked.
void TestClientTabs::deleteAsksAndRemovesOnlyThatRow_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("table");
    QTest::newRow("document") << "lvLetters"
                              << "btnDeleteLetter"
                              << "report"
                              << "Are you sure you want to delete this letter?"
                              << "letters";
    QTest::newRow("note") << "lvNotes"
                          << "btnDeleteNotes"
                          << "note1"
                          << "Are you sure you want to delete this note?"
                          << "notes";
    QTest::newRow("contact") << "lvContacts"
                             << "btnDeleteContact"
                             << "emile"
                             << "Are you sure you want to delete this contact?"
                             << "contacts";
}

void TestClientTabs::deleteAsksAndRemovesOnlyThatRow() {
    QFETCH(QString, list);
    QFETCH(QString, button);
    QFETCH(QString, key);
    QFETCH(QString, question);
    QFETCH(QString, table);
    auto* view = find<QTableView>(list.toLatin1().constData());
    const QStringList before = column(view, 0);
    const QString id = QString::number(m_ids[key]);
    // Counts only the chosen row, so it reads 1 while the row exists and 0 once it is deleted.
    const QString countSql = "SELECT count(*) FROM " + table + " WHERE id = " + id;
    select(list.toLatin1().constData(), m_ids[key]);
    // Whatever the viewer shows after the selection, which must still be shown after the delete.
    const QString viewerText = find<QPlainTextEdit>("memNoteViewer")->toPlainText();

    // No leaves the list and the stored row as they were, and the question must offer No as its
    // default.
    TMessages::setNextAnswer(QMessageBox::No);
    find<QPushButton>(button.toLatin1().constData())->click();
    QCOMPARE(TMessages::shown(), QStringList{question});
    QCOMPARE(TMessages::lastDefaultButton(), QMessageBox::No);
    QCOMPARE(column(view, 0), before);
    QCOMPARE(TClientDbFixture::count(countSql), 1);

    TMessages::setNextAnswer(QMessageBox::Yes);
    find<QPushButton>(button.toLatin1().constData())->click();
    QStringList after = before;
    // The expected list is the earlier one with only the deleted id removed, with the other rows
    // in the same order.
    after.removeOne(id);
    QCOMPARE(column(view, 0), after);
    QCOMPARE(TClientDbFixture::count(countSql), 0);
    QVERIFY(view->selectionModel()->selectedRows().isEmpty());
    // The note viewer keeps what it showed.
    QCOMPARE(find<QPlainTextEdit>("memNoteViewer")->toPlainText(), viewerText);
}

void TestClientTabs::printButtonSaysExportForAttachedFile() {
    auto* print = find<QPushButton>("btnPrintLetter");
    QCOMPARE(print->text(), QStringLiteral("Print"));
    select("lvLetters", m_ids["scan"]);
    // Selecting the attached scan changes the caption to Export, and the accessible name follows
    // it.
    QCOMPARE(print->text(), QStringLiteral("Export"));
    QCOMPARE(QAccessible::queryAccessibleInterface(print)->text(QAccessible::Name),
             QStringLiteral("Export"));
    // By keyboard too: the caption follows the selected row.
    auto* letters = find<QTableView>("lvLetters");
    letters->setFocus();
    // Up from the scan at row 2 reaches the report, which is not an attached file, so the caption
    // goes back to Print.
    QTest::keyClick(letters, Qt::Key_Up);
    QCOMPARE(print->text(), QStringLiteral("Print"));
}

void TestClientTabs::selectionKeptByIdAcrossReload() {
    select("lvNotes", m_ids["note2"]);
    // A note added outside the view, which the reload must list.
    TNote(m_client).Add("Added elsewhere", "", 45000);
    m_view->LoadNotes();
    auto* notes = find<QTableView>("lvNotes");
    // The selection follows note2's id through the reload, not its row number.
    QCOMPARE(notes->model()->rowCount(), 3);
    QCOMPARE(qobject_cast<TRowListModel*>(notes->model())
                 ->idAt(notes->selectionModel()->selectedRows().value(0).row()),
             m_ids["note2"]);
    // The search's select-by-id: a listed id is selected, an unknown one changes nothing.
    m_view->SelectContact(m_ids["zed"]);
    auto* contacts = find<QTableView>("lvContacts");
    // Zed's last name "zimmer" sorts last, at row 2. An unknown id leaves that selection as it
    // was.
    QCOMPARE(contacts->selectionModel()->selectedRows().value(0).row(), 2);
    m_view->SelectContact(999999);
    QCOMPARE(contacts->selectionModel()->selectedRows().value(0).row(), 2);
    m_view->SelectDocument(m_ids["scan"]);
    QCOMPARE(find<QTableView>("lvLetters")->selectionModel()->selectedRows().value(0).row(), 2);
}

void TestClientTabs::notesNewEditAndViewer() {
    // Clicking a row shows its text, line breaks kept.
    select("lvNotes", m_ids["note1"]);
    QCOMPARE(find<QPlainTextEdit>("memNoteViewer")->toPlainText(),
             QStringLiteral("Line one\nLine two"));

    // New: the title and text typed are stored with the moment of OK.
    bool seen = false;
    // Taken before OK, so the stored date must be at least this. The 1e-6 allows for rounding of
    // the day serial.
    const double before = DaySerial::fromDateTime(QDateTime::currentDateTime());
    answerDialog(
        [](QDialog* d) {
            setText(d, "edtTitle", "Visit");
            setText(d, "memNote", "First\nSecond");
        },
        "btnOk", &seen);
    find<QPushButton>("btnNewNotes")->click();
    QVERIFY(seen);
    // "desc" and "date" are quoted because both are SQL keywords.
    TQuery q("SELECT id, \"desc\", notes, \"date\" FROM notes WHERE \"desc\" = 'Visit'");
    q.exec();
    QVERIFY(q.next());
    const int id = q.value(0).toInt();
    QVERIFY(q.value(2).toString().contains("Second"));
    QVERIFY(q.value(3).toDouble() >= before - 1e-6);
    QCOMPARE(find<QTableView>("lvNotes")->model()->rowCount(), 3);

    // Edit changes title and text but keeps the date; the edited row stays selected.
    select("lvNotes", m_ids["note2"]);
    answerDialog([](QDialog* d) { setText(d, "edtTitle", "Meeting (moved)"); }, "btnOk", &seen);
    find<QPushButton>("btnEditNotes")->click();
    QVERIFY(seen);
    TNote edited(m_client);
    edited.Load(m_ids["note2"]);
    QCOMPARE(edited.desc, QStringLiteral("Meeting (moved)"));
    // Still 6 March 2024, the date the note was stored with in init().
    QCOMPARE(edited.date, DaySerial::fromDate(QDate(2024, 3, 6)));
    auto* notes = find<QTableView>("lvNotes");
    QCOMPARE(qobject_cast<TRowListModel*>(notes->model())
                 ->idAt(notes->selectionModel()->selectedRows().value(0).row()),
             m_ids["note2"]);

    // Cancel stores nothing.
    answerDialog([](QDialog* d) { setText(d, "edtTitle", "Never"); }, nullptr, &seen);
    find<QPushButton>("btnNewNotes")->click();
    QVERIFY(seen);
    QCOMPARE(TClientDbFixture::count("SELECT count(*) FROM notes WHERE \"desc\" = 'Never'"), 0);
    QVERIFY(id > 0);
}

// The note is printed to a PDF through the output seam, and its text is read back from the file.
void TestClientTabs::notePrintsThroughOutputChoice() {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("note.pdf");
    select("lvNotes", m_ids["note1"]);
    TReportOutput::setNextChoice({TOutputKind::PdfFile, pdf});
    find<QPushButton>("btnPrintNotes")->click();
    const QString text = PdfText::text(pdf);
    QVERIFY2(text.contains("Note #: " + QString::number(m_ids["note1"])), qPrintable(text));
    QVERIFY2(text.contains("Phone call") && text.contains("Line two"), qPrintable(text));
}

// The contact dialog confirms with btnNewClient, which is the button answerDialog clicks.
void TestClientTabs::contactsNewEditKeepOwnerAndOrder() {
    bool seen = false;
    answerDialog(
        [](QDialog* d) {
            setText(d, "ledtFirstName", "Carl");
            setText(d, "ledtLastName", "Brown");
            setText(d, "ledtEmail", "carl@example.com");
        },
        "btnNewClient", &seen);
    find<QPushButton>("btnNewContact")->click();
    QVERIFY(seen);
    auto* contacts = find<QTableView>("lvContacts");
    // Brown is placed by last name, between Adams and Émile.
    QCOMPARE(column(contacts, 2), (QStringList{"Adams", "Brown", "Émile", "zimmer"}));
    TQuery q("SELECT client_id, DOB FROM contacts WHERE Lastname = 'Brown'");
    q.exec();
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), m_client);
    // Not touched, the date of birth is today, without a time.
    QCOMPARE(q.value(1).toDouble(), DaySerial::fromDate(QDate::currentDate()));

    // Edit: renamed, re-sorted, still the same client's, the edited row selected.
    select("lvContacts", m_ids["adams"]);
    // Renamed from Adams to Young, the row moves from first to third.
    answerDialog([](QDialog* d) { setText(d, "ledtLastName", "Young"); }, "btnNewClient", &seen);
    find<QPushButton>("btnEditContact")->click();
    QVERIFY(seen);
    QCOMPARE(column(contacts, 2), (QStringList{"Brown", "Émile", "Young", "zimmer"}));
    TContact edited;
    edited.Load(m_ids["adams"]);
    QCOMPARE(edited.client_id, m_client);
    // The date of birth set in init() is kept through the edit.
    QCOMPARE(edited.DOB, 30000.0);
    QCOMPARE(qobject_cast<TRowListModel*>(contacts->model())
                 ->idAt(contacts->selectionModel()->selectedRows().value(0).row()),
             m_ids["adams"]);
}

void TestClientTabs::contactWithEveryKindOfCharacter() {
    // Quotes, percent, underscore, backslash, an emoji and right-to-left text, which must be
    // stored and shown unchanged.
    const QString tricky = QString::fromUtf8("O'Neil \"Q\" 100% _x_ C:\\ 🙂 שלום");
    bool seen = false;
    answerDialog(
        [tricky](QDialog* d) {
            setText(d, "ledtLastName", tricky);
            setText(d, "ledtWork", tricky);
            setText(d, "memAddress", tricky + "\n" + tricky);
        },
        "btnNewClient", &seen);
    find<QPushButton>("btnNewContact")->click();
    QVERIFY(seen);
    TQuery q("SELECT id, Lastname, Work FROM contacts WHERE Lastname = ?");
    // The value is bound as a parameter, so the quotes in it are compared as text in the query.
    q.bind(tricky).exec();
    QVERIFY(q.next());
    QCOMPARE(q.value(2).toString(), tricky);
    const int id = q.value(0).toInt();
    auto* contacts = find<QTableView>("lvContacts");
    const int row = qobject_cast<TRowListModel*>(contacts->model())->rowOfId(id);
    QCOMPARE(contacts->model()->index(row, 2).data().toString(), tricky);
    QCOMPARE(contacts->model()->index(row, 5).data().toString(), tricky);
    // The two address lines are shown joined by ", ", like the stored "\r\n" in init().
    QCOMPARE(contacts->model()->index(row, 3).data().toString(), tricky + ", " + tricky);
}

void TestClientTabs::attachedFileExportsSameBytes() {
    QTemporaryDir dir;
    const QString target = dir.filePath("out.pdf");
    select("lvLetters", m_ids["scan"]);
    // The seam gives this path to the save dialog, and the No answer declines opening the exported
    // file.
    TMessages::setNextFile(target);
    TMessages::setNextAnswer(QMessageBox::No); // do not open it
    find<QPushButton>("btnPrintLetter")->click();
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file holds exactly the 12 stored bytes, including the NUL byte.
    QCOMPARE(file.readAll(), QByteArray("%PDF-1.4 \x00\x01\xff", 12));
    QVERIFY(TMessages::shown().contains("Would you like to open the exported file?"));
}

void TestClientTabs::generalDocumentsListOnlyThePractices() {
    // A separate general documents view, which lists only documents with no client.
    TfmeReports reports;
    reports.resize(900, 500);
    reports.show();
    QCoreApplication::processEvents();
    auto* list = reports.findChild<QTableView*>("lvReports");
    QVERIFY(list);
    QCOMPARE(column(list, 1), QStringList{"Fee schedule"});
    QCOMPARE(reports.findChild<QPushButton*>("btnDeleteReport")->toolTip(),
             QStringLiteral("Delete general document"));
    // An id that is not listed leaves the selection as it was.
    reports.SelectDocument(m_ids["general"]);
    reports.SelectDocument(m_ids["letter"]);
    QCOMPARE(list->selectionModel()->selectedRows().value(0).row(), 0);
    TMessages::setNextAnswer(QMessageBox::Yes);
    // Calls the delete handler directly, with the seam answering Yes.
    reports.btnDeleteReportClick();
    QCOMPARE(TMessages::shown(), QStringList{"Are you sure you want to delete this report?"});
    QCOMPARE(list->model()->rowCount(), 0);
    QVERIFY(list->selectionModel()->selectedRows().isEmpty());
    // No row with clientid 0 is left after the delete.
    QCOMPARE(TClientDbFixture::count("SELECT count(*) FROM letters WHERE clientid = 0"), 0);
}

void TestClientTabs::pagesAreAccessible() {
    for (int page :
         {TfmeRecords::ContactsPage, TfmeRecords::DocumentsPage, TfmeRecords::NotesPage}) {
        // The accessibility check runs on each page in turn, with that page shown.
        m_view->pcRecords()->setCurrentIndex(page);
        QVERIFY2_ACCESSIBLE(m_view.get());
    }
}

QTEST_MAIN(TestClientTabs)
#include "tst_clienttabs.moc"
