/*
 * Drives the contact editor dialog through its child widgets, found by object name, and checks
 * what its getters return, what it shows and prints, and when it refuses OK. The helpers share one
 * field order: kLineEdits and the first seven entries of getters and fill all run first name, last
 * name, work, home, mobile, fax, email, and getters and fill then add address and notes.
 * initTestCase must run before any test, because it sets the path root, the settings instance and
 * the testing modes of messages and report output that the message and print checks read. init
 * empties the recorded messages before each test. Only longStoredValuesKept opens a database,
 * through its own DbFixture.
 */
#include "../print/pdftext.h"
#include "accessibilitycheck.h"
#include "data/dayserial.h"
#include "dbfixture.h"
#include "print/reportoutput.h"
#include "records/contact.h"
#include "records/contact_editor.h"
#include "shell/messages.h"
#include "shell/settings.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// The contact editor driven through its widgets, with the message seam and the output seam
// answering.
namespace {
// The seven one-line fields by their object names. edit() adds "Edit" to a name to reach the
// QLineEdit inside that control.
const QStringList kLineEdits{QStringLiteral("ledtFirstName"), QStringLiteral("ledtLastName"),
                             QStringLiteral("ledtWork"),      QStringLiteral("ledtHome"),
                             QStringLiteral("ledtMobile"),    QStringLiteral("ledtFax"),
                             QStringLiteral("ledtEmail")};

// findChild gives null when no child has the name.
QLineEdit* edit(const QWidget& dlg, const QString& name) {
    return dlg.findChild<QLineEdit*>(name + QStringLiteral("Edit"));
}

// The seven one-line values and the two memos, in the order of kLineEdits, then address, notes.
QStringList getters(const TfrmContactEditor& d) {
    return {d.GetFirstName(), d.GetLastName(), d.GetWork(),    d.GetHome(), d.GetMobile(),
            d.GetFax(),       d.GetEmail(),    d.GetAddress(), d.GetNotes()};
}

// The index order matches getters, so getters(d) equals v exactly when the dialog hands back what
// SetContact received. v needs at least nine entries.
void fill(TContact& c, const QStringList& v) {
    c.SetFirstname(v[0]);
    c.SetLastname(v[1]);
    c.SetWork(v[2]);
    c.SetHome(v[3]);
    c.SetMobile(v[4]);
    c.SetFax(v[5]);
    c.SetEmail(v[6]);
    c.SetAddress(v[7]);
    c.SetNotes(v[8]);
}

// n characters as the user sees them, cycling through piece.
QString repeatTo(const QString& piece, int n) {
    // Counts code points, not UTF-16 units. A high surrogate is copied together with its low
    // partner and counted once, and the loop skips the low surrogate when its own turn comes. For
    // "😀👍🏽x" and n = 4 the result is all three emoji and the x: seven units, counted as 4.
    QString out;
    int count = 0;
    for (int i = 0; count < n; i = (i + 1) % piece.size()) {
        if (piece.at(i).isLowSurrogate())
            continue;
        out += piece.at(i);
        if (piece.at(i).isHighSurrogate())
            out += piece.at(i + 1);
        ++count;
    }
    return out;
}
} // namespace

class TestContactEditor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { TMessages::shown().clear(); }
    void newDialog();
    void okNeedsLastName_data();
    void okNeedsLastName();
    void dateOfBirth_data();
    void dateOfBirth();
    void everyCharacterAtTheLimit_data();
    void everyCharacterAtTheLimit();
    void typingStopsAtTheLimit();
    void longStoredValuesKept();
    void printsWhatIsTyped();
    void accessible();

private:
    // Serves as the app path root and holds the PDF that printsWhatIsTyped writes.
    QTemporaryDir m_dir;
    // Owned by the test object, so the pointer passed to setInstance stays valid for every test.
    std::unique_ptr<TAppSettings> m_settings;
};

void TestContactEditor::initTestCase() {
    TAppPaths::init(m_dir.path());
    m_settings = std::make_unique<TAppSettings>(QStringLiteral("$"));
    // printsWhatIsTyped expects this company name on the printed sheet.
    m_settings->CompanyName = QStringLiteral("Northgate Accountancy");
    TAppSettings::setInstance(m_settings.get());
    TMessages::setTesting(true);
    // With testing on, the tests read messages back from TMessages::shown() and steer the next
    // output with setNextChoice.
    TReportOutput::setTesting(true);
}

void TestContactEditor::newDialog() {
    TfrmContactEditor dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Contact editor"));
    // A new contact has no id to show, so the info label stays hidden. dateOfBirth shows that it
    // reads "Contact #<id>" once an id is set.
    QVERIFY(!dlg.findChild<QLabel*>(QStringLiteral("lblInfo"))->isVisible());
    for (const QString& name : kLineEdits)
        QVERIFY2(edit(dlg, name)->text().isEmpty(), qPrintable(name));
    // Untouched, the date of birth is today, as whole days.
    QCOMPARE(dlg.findChild<QDateEdit*>(QStringLiteral("dtDOB"))->date(), QDate::currentDate());
    // GetDOB gives a whole-day serial with no time fraction.
    QCOMPARE(dlg.GetDOB(), DaySerial::fromDate(QDate::currentDate()));
    QVERIFY(dlg.findChild<QDateEdit*>(QStringLiteral("dtDOB"))->calendarPopup());
    // A fixed size.
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
}

void TestContactEditor::okNeedsLastName_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<bool>("accepted");
    // Only an empty last name is refused. Two spaces pass, so the check does not trim.
    QTest::newRow("no last name") << QStringLiteral("Ann") << QString() << false;
    QTest::newRow("spaces") << QString() << QStringLiteral("  ") << true;
    QTest::newRow("no first name") << QString() << QStringLiteral("Smith") << true;
}

void TestContactEditor::okNeedsLastName() {
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(bool, accepted);
    TfrmContactEditor dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTest::keyClicks(edit(dlg, QStringLiteral("ledtFirstName")), first);
    QTest::keyClicks(edit(dlg, QStringLiteral("ledtLastName")), last);
    // The dialog's OK button has the object name btnNewClient.
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("btnNewClient")), Qt::LeftButton);
    // An accepted dialog closes, so its visibility tells whether OK went through.
    QCOMPARE(dlg.isVisible(), !accepted);
    QCOMPARE(TMessages::shown(),
             accepted ? QStringList() : QStringList{QStringLiteral("Lastname is required")});
    // The typed values can still be read after the dialog has closed.
    QCOMPARE(dlg.GetFirstName(), first);
    QCOMPARE(dlg.GetLastName(), last);
}

void TestContactEditor::dateOfBirth_data() {
    QTest::addColumn<double>("stored");
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<double>("returned");
    // Day serials count from 30 December 1899: 0 is that day, -1 is the day before, and 45351 is
    // 29 February 2024. The .75 is a time of day, which the date edit drops, so 30000.75 comes
    // back as 30000.0.
    QTest::newRow("empty date") << 0.0 << QDate(1899, 12, 30) << 0.0;
    QTest::newRow("with a time of day") << 30000.75 << QDate(1982, 2, 18) << 30000.0;
    QTest::newRow("before 1900") << -1.0 << QDate(1899, 12, 29) << -1.0;
    QTest::newRow("leap day") << 45351.0 << QDate(2024, 2, 29) << 45351.0;
}

void TestContactEditor::dateOfBirth() {
    QFETCH(double, stored);
    QFETCH(QDate, shown);
    QFETCH(double, returned);
    TContact c(3);
    c.id = 8;
    c.SetLastname(QStringLiteral("Smith"));
    c.SetDOB(stored);
    TfrmContactEditor dlg;
    dlg.SetContact(c);
    QCOMPARE(dlg.findChild<QDateEdit*>(QStringLiteral("dtDOB"))->date(), shown);
    QCOMPARE(dlg.GetDOB(), returned);
    QCOMPARE(dlg.findChild<QLabel*>(QStringLiteral("lblInfo"))->text(),
             QStringLiteral("Contact #8"));
}

void TestContactEditor::everyCharacterAtTheLimit_data() {
    QTest::addColumn<QString>("piece");
    QTest::newRow("quotes") << QStringLiteral("\"'`«»");
    QTest::newRow("wildcards") << QStringLiteral("%_*?[]");
    QTest::newRow("backslash") << QStringLiteral("\\\\n\\");
    QTest::newRow("emoji") << QStringLiteral("😀👍🏽x");
    QTest::newRow("right to left") << QStringLiteral("שלום עליכם مرحبا");
}

void TestContactEditor::everyCharacterAtTheLimit() {
    QFETCH(QString, piece);
    // For the emoji piece, value.size() is larger than MaxFieldLength because pairs count as one.
    // The comparisons below show that SetContact cuts nothing in that case.
    const QString value = repeatTo(piece, TfrmContactEditor::MaxFieldLength);
    QStringList values(7, value);
    // The address gets one CR LF and the notes a blank line between, so both memos must hand back
    // CR LF pairs and empty lines unchanged.
    values << value + QStringLiteral("\r\n") + value << value + QStringLiteral("\r\n\r\n") + value;
    TContact c(1);
    fill(c, values);
    TfrmContactEditor dlg;
    dlg.SetContact(c);
    dlg.show();
    for (const QString& name : kLineEdits)
        QCOMPARE(edit(dlg, name)->text(), value);
    // One CR LF makes two blocks, not three, so the pair is read as a single line break.
    QCOMPARE(dlg.findChild<QPlainTextEdit*>(QStringLiteral("memAddress"))->blockCount(), 2);
    QCOMPARE(getters(dlg), values);
}

void TestContactEditor::typingStopsAtTheLimit() {
    TfrmContactEditor dlg;
    dlg.show();
    QLineEdit* email = edit(dlg, QStringLiteral("ledtEmail"));
    // Sixty keystrokes go past the limit as long as MaxFieldLength is below 60, and the extra keys
    // are dropped.
    QTest::keyClicks(email, QString(60, u'e'));
    QCOMPARE(dlg.GetEmail(), QString(TfrmContactEditor::MaxFieldLength, u'e'));
}

// A value longer than the typing limit (from an import) is neither cut when the contact is
// shown nor when another field is edited and saved; the user may still change it.
void TestContactEditor::longStoredValuesKept() {
    // The only test here that needs the database, so it opens a fixture for this scope alone.
    DbFixture db;
    // longName is 80 characters. longEmail is 70 plus the 12 of the domain.
    const QString longName = repeatTo(QStringLiteral("Long-name "), 80);
    const QString longEmail =
        repeatTo(QStringLiteral("a.very.long.address"), 70) + QStringLiteral("@example.org");
    TContact stored(4);
    stored.SetFirstname(longName);
    stored.SetLastname(QStringLiteral("Smith"));
    stored.SetEmail(longEmail);
    stored.SetDOB(30000);
    const int id = stored.Add();

    TContact loaded;
    loaded.Load(id);
    TfrmContactEditor dlg;
    dlg.SetContact(loaded);
    dlg.show();
    // Typing into another field must leave the long values untouched.
    QTest::keyClicks(edit(dlg, QStringLiteral("ledtWork")), QStringLiteral("0117 496 0000"));
    // Changing the last character of the long name keeps its length.
    QLineEdit* first = edit(dlg, QStringLiteral("ledtFirstName"));
    first->setFocus();
    first->end(false);
    // Backspace then X leaves the name at 80 characters, above the typing limit, yet the getter
    // keeps the whole of it.
    QTest::keyClick(first, Qt::Key_Backspace);
    QTest::keyClick(first, Qt::Key_X);
    const QString edited = longName.left(longName.size() - 1) + u'x';
    QCOMPARE(dlg.GetFirstName(), edited);
    QCOMPARE(dlg.GetEmail(), longEmail);

    // Only these four values are copied from the dialog. The rest of loaded stays as it was read
    // from the row, and Update writes it all back.
    loaded.SetFirstname(dlg.GetFirstName());
    loaded.SetEmail(dlg.GetEmail());
    loaded.SetWork(dlg.GetWork());
    loaded.SetDOB(dlg.GetDOB());
    loaded.Update();
    TContact again;
    again.Load(id);
    QCOMPARE(again.Firstname, edited);
    QCOMPARE(again.Email, longEmail);
    QCOMPARE(again.Work, QStringLiteral("0117 496 0000"));
    // A day stored with no fraction comes back unchanged through the date edit.
    QCOMPARE(again.DOB, 30000.0);
}

void TestContactEditor::printsWhatIsTyped() {
    TContact c(2);
    c.id = 31;
    fill(c, {QStringLiteral("Ann"), QStringLiteral("Stored"), QStringLiteral("0117 1"),
             QStringLiteral("0117 2"), QStringLiteral("07700 3"), QStringLiteral("0117 4"),
             QStringLiteral("ann@example.org"), QStringLiteral("1 Quay Road\r\nCork"),
             QStringLiteral("Call first")});
    c.SetDOB(DaySerial::fromDate(QDate(1970, 5, 3)));
    TfrmContactEditor dlg;
    dlg.SetContact(c);
    // Typed but not saved: the sheet shows it.
    edit(dlg, QStringLiteral("ledtLastName"))->setText(QStringLiteral("Typed-Surname"));
    const QString path = m_dir.filePath(QStringLiteral("contact.pdf"));
    // Sends the next output to a PDF file at path, which PdfText then reads back.
    TReportOutput::setNextChoice({TOutputKind::PdfFile, path});
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("btnPrint")), Qt::LeftButton);

    QCOMPARE(PdfText::pageCount(path), 1);
    const QString text = PdfText::text(path);
    // The address's CR LF appears as a plain line feed in the extracted text. The date is expected
    // in the format DaySerial::formatDate gives.
    const QStringList expected{QStringLiteral("Ann Typed-Surname"),
                               QStringLiteral("Contact #31"),
                               QStringLiteral("1 Quay Road\nCork"),
                               DaySerial::formatDate(DaySerial::fromDate(QDate(1970, 5, 3))),
                               QStringLiteral("0117 1"),
                               QStringLiteral("0117 2"),
                               QStringLiteral("07700 3"),
                               QStringLiteral("0117 4"),
                               QStringLiteral("ann@example.org"),
                               QStringLiteral("Call first"),
                               QStringLiteral("Northgate Accountancy")};
    for (const QString& piece : expected)
        QVERIFY2(text.contains(piece), qPrintable(piece));
    // "Stored" is absent, so the sheet takes the last name from the edit box and not from the
    // contact given to SetContact.
    QVERIFY(!text.contains(QStringLiteral("Stored")));
}

void TestContactEditor::accessible() {
    TContact c(1);
    c.id = 2;
    c.SetLastname(QStringLiteral("Smith"));
    TfrmContactEditor dlg;
    dlg.SetContact(c);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Runs the shared accessibility check on the whole dialog once it is on screen.
    QVERIFY2_ACCESSIBLE(&dlg);
    // Every edit box is named by its label.
    const QStringList captions{QStringLiteral("First name(s)"), QStringLiteral("Last name"),
                               QStringLiteral("Work"),          QStringLiteral("Home"),
                               QStringLiteral("Mobile"),        QStringLiteral("Fax"),
                               QStringLiteral("Email")};
    // captions follows the order of kLineEdits.
    for (int i = 0; i < kLineEdits.size(); ++i)
        QCOMPARE(edit(dlg, kLineEdits[i])->accessibleName(), captions[i]);
    QCOMPARE(dlg.findChild<QWidget*>(QStringLiteral("memAddress"))->accessibleName(),
             QStringLiteral("Address"));
    QCOMPARE(dlg.findChild<QWidget*>(QStringLiteral("dtDOB"))->accessibleName(),
             QStringLiteral("D.O.B"));
    QCOMPARE(dlg.findChild<QWidget*>(QStringLiteral("memNotes"))->accessibleName(),
             QStringLiteral("Notes"));
    // Print is left out of the Tab chain. printsWhatIsTyped shows it still answers a mouse click.
    QVERIFY(!(dlg.findChild<QWidget*>(QStringLiteral("btnPrint"))->focusPolicy() & Qt::TabFocus));
}

QTEST_MAIN(TestContactEditor)
#include "tst_contact_editor.moc"
