/*
 * Drives the note editor dialog through its child widgets, found by object name, and checks what
 * it shows, returns, warns about and prints. initTestCase switches TMessages and TReportOutput
 * into testing mode. After that, a warning is recorded in TMessages::shown() and a print is
 * written to the PDF path queued with setNextChoice, which PdfText then reads back. init empties
 * the recorded messages before every test, so each comparison sees only its own warnings. Each
 * test builds its own dialog: SetNote with storedNote makes it an existing note, and without that
 * call it acts as a new one.
 */
#include "../print/pdftext.h"
#include "accessibilitycheck.h"
#include "data/dayserial.h"
#include "print/reportoutput.h"
#include "records/note.h"
#include "records/note_editor.h"
#include "shell/messages.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

// The note editor driven through its widgets, with the message seam and the output seam
// answering.
namespace {
// Fills only the id, title (desc), text (notes) and date of a note, which is all SetNote needs
// here; the remaining fields keep what the TNote constructor gives them.
TNote storedNote(int id, const QString& title, const QString& text, double date) {
    TNote n(5);
    n.id = id;
    n.desc = title;
    n.notes = text;
    n.date = date;
    return n;
}
} // namespace

class TestNoteEditor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { TMessages::shown().clear(); }
    void newDialog();
    void okNeedsTitle_data();
    void okNeedsTitle();
    void infoLine_data();
    void infoLine();
    void dateOfStoredAndNewNote();
    void lineBreaksKept();
    void printKeepsOutOfTabOrder();
    void printsTheNote_data();
    void printsTheNote();
    void accessible();

private:
    // One temporary directory shared by all tests for the PDF files; QTemporaryDir deletes it with
    // its contents when the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestNoteEditor::initTestCase() {
    TMessages::setTesting(true);
    TReportOutput::setTesting(true);
}

void TestNoteEditor::newDialog() {
    TfrmNoteEditor dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Note editor"));
    // A dialog that never received SetNote has no stored note, so the number-and-date line stays
    // hidden.
    QVERIFY(!dlg.findChild<QLabel*>(QStringLiteral("lblinfo"))->isVisible());
    QCOMPARE(dlg.findChild<QPushButton*>(QStringLiteral("btnOk"))->text(), QStringLiteral("Ok"));
    // The text grows with the window.
    auto* memo = dlg.findChild<QPlainTextEdit*>(QStringLiteral("memNote"));
    const QSize before = memo->size();
    dlg.resize(dlg.width() + 200, dlg.height() + 150);
    // QTRY_VERIFY keeps polling because the layout applies the new size through queued events; the
    // memo must take at least 150 of the 200 extra pixels of width and 100 of the 150 extra pixels
    // of height.
    QTRY_VERIFY(memo->width() >= before.width() + 150 && memo->height() >= before.height() + 100);
}

void TestNoteEditor::okNeedsTitle_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("accepted");
    // Only a truly empty title is refused: a title of three spaces passes, and the mixed row
    // checks that quotes, %, _, backslash, emoji and right-to-left text are kept unchanged.
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("spaces") << QStringLiteral("   ") << true;
    QTest::newRow("text") << QStringLiteral("Call \"Ann\" 50% _x_ \\ 😀 שלום") << true;
}

void TestNoteEditor::okNeedsTitle() {
    QFETCH(QString, title);
    QFETCH(bool, accepted);
    TfrmNoteEditor dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto* edtTitle = dlg.findChild<QLineEdit*>(QStringLiteral("edtTitle"));
    auto* memo = dlg.findChild<QPlainTextEdit*>(QStringLiteral("memNote"));
    edtTitle->setText(title);
    memo->setPlainText(QStringLiteral("typed text"));
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
    // A refused Ok leaves the dialog open with the default Rejected result, and Accepted only
    // comes with the dialog closing.
    QCOMPARE(dlg.isVisible(), !accepted);
    QCOMPARE(dlg.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(TMessages::shown(),
             accepted ? QStringList() : QStringList{QStringLiteral("Title is required")});
    // Whatever was typed is still there.
    QCOMPARE(dlg.GetTitle(), title);
    QCOMPARE(dlg.GetText(), QStringLiteral("typed text"));
}

void TestNoteEditor::infoLine_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("time");
    // The expected time part starts with its separating space, and the midnight row expects no
    // time at all, so the label drops the time when it is exactly 00:00:00.
    QTest::newRow("afternoon") << 42 << QDateTime(QDate(2025, 3, 17), QTime(14, 30, 15))
                               << QStringLiteral(" 14:30:15");
    QTest::newRow("one second past midnight")
        << 7 << QDateTime(QDate(2024, 2, 29), QTime(0, 0, 1)) << QStringLiteral(" 00:00:01");
    QTest::newRow("exactly midnight")
        << 1 << QDateTime(QDate(2024, 2, 29), QTime(0, 0)) << QString();
}

void TestNoteEditor::infoLine() {
    QFETCH(int, id);
    QFETCH(QDateTime, when);
    QFETCH(QString, time);
    TfrmNoteEditor dlg;
    // The date goes in as a DaySerial number, the same form the stored note keeps.
    dlg.SetNote(storedNote(id, QStringLiteral("T"), QString(), DaySerial::fromDateTime(when)));
    dlg.show();
    auto* info = dlg.findChild<QLabel*>(QStringLiteral("lblinfo"));
    QVERIFY(info->isVisible());
    // The date part is rebuilt with the machine's own short format so the test passes under any
    // locale, while the time is always compared as 24-hour hh:mm:ss.
    const QLocale locale = QLocale::system();
    QCOMPARE(info->text(),
             QStringLiteral("Note #: %1    Date: ").arg(id) +
                 locale.toString(when.date(), locale.dateFormat(QLocale::ShortFormat)) + time);
}

void TestNoteEditor::dateOfStoredAndNewNote() {
    // A stored note keeps the date it was first written.
    const double stored = DaySerial::fromDateTime(QDateTime(QDate(2020, 1, 2), QTime(9, 15)));
    TfrmNoteEditor edited;
    edited.SetNote(storedNote(3, QStringLiteral("Old"), QStringLiteral("x"), stored));
    QCOMPARE(edited.GetDate(), stored);

    // A new note gets the moment the date is asked for.
    TfrmNoteEditor fresh;
    const double before = DaySerial::fromDateTime(QDateTime::currentDateTime());
    const double date = fresh.GetDate();
    const double after = DaySerial::fromDateTime(QDateTime::currentDateTime());
    // The new note's date is taken when GetDate is called, so it must fall between the two
    // readings around that call; 1e-8 of a day allows for rounding in the day-serial conversion.
    QVERIFY(date >= before - 1e-8 && date <= after + 1e-8);
}

void TestNoteEditor::lineBreaksKept() {
    // Split on CR LF, this text gives four blocks: two lines, an empty one (block 2), then the
    // emoji and Hebrew line.
    const QString text = QStringLiteral("First paragraph\r\nsecond line\r\n\r\nThird 😀 שלום");
    TfrmNoteEditor dlg;
    dlg.SetNote(storedNote(9, QStringLiteral("Breaks"), text, 40000));
    auto* memo = dlg.findChild<QPlainTextEdit*>(QStringLiteral("memNote"));
    QCOMPARE(memo->blockCount(), 4);
    QCOMPARE(memo->document()->findBlockByNumber(2).text(), QString());
    // GetText joins the blocks back with CR LF, so the stored text comes back exactly as it went
    // in.
    QCOMPARE(dlg.GetText(), text);

    // Lines typed with Enter are stored with CR LF.
    dlg.show();
    memo->moveCursor(QTextCursor::End);
    memo->setFocus();
    // Return adds a new block, which GetText turns into one more CR LF.
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("added"));
    QCOMPARE(dlg.GetText(), text + QStringLiteral("\r\nadded"));
}

void TestNoteEditor::printKeepsOutOfTabOrder() {
    TfrmNoteEditor dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto* print = dlg.findChild<QPushButton*>(QStringLiteral("btnPrint"));
    // Tab walks title, text, Ok, Cancel and round again, never landing on Print.
    QStringList visited;
    QWidget* w = dlg.findChild<QLineEdit*>(QStringLiteral("edtTitle"));
    // Five steps go title, text, Ok, Cancel and back to the title, skipping hidden widgets and
    // those without tab focus the way Tab does; only the first four names are compared.
    for (int i = 0; i < 5; ++i) {
        visited << w->objectName();
        w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible())
            w = w->nextInFocusChain();
        QVERIFY(w != print);
    }
    QCOMPARE(visited.mid(0, 4),
             (QStringList{QStringLiteral("edtTitle"), QStringLiteral("memNote"),
                          QStringLiteral("btnOk"), QStringLiteral("btnCancel")}));
    // The keyboard still reaches it.
    QVERIFY(print->focusPolicy() != Qt::NoFocus);
    const QString path = m_dir.filePath(QStringLiteral("shortcut.pdf"));
    TReportOutput::setNextChoice({TOutputKind::PdfFile, path});
    // The standard Print shortcut has to reach the print button's action even though Tab never
    // lands on it.
    QTest::keySequence(&dlg, QKeySequence::Print);
    QVERIFY(QFile::exists(path));
}

void TestNoteEditor::printsTheNote_data() {
    QTest::addColumn<bool>("stored");
    QTest::newRow("stored note") << true;
    QTest::newRow("new note") << false;
}

void TestNoteEditor::printsTheNote() {
    QFETCH(bool, stored);
    TfrmNoteEditor dlg;
    // The stored note's title "Saved" and text "old" must not appear, because printing reads what
    // is in the widgets.
    if (stored)
        dlg.SetNote(storedNote(12, QStringLiteral("Saved"), QStringLiteral("old"), 45000.5));
    // What is typed prints, saved or not.
    dlg.findChild<QLineEdit*>(QStringLiteral("edtTitle"))->setText(QStringLiteral("Typed title"));
    dlg.findChild<QPlainTextEdit*>(QStringLiteral("memNote"))
        ->setPlainText(QStringLiteral("Line one\nLine two"));
    const QString path = m_dir.filePath(QStringLiteral("note.pdf"));
    TReportOutput::setNextChoice({TOutputKind::PdfFile, path});
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("btnPrint")), Qt::LeftButton);

    const QString text = PdfText::text(path);
    QVERIFY2(text.contains(QStringLiteral("Title: Typed title\nDetails:\nLine one\nLine two")),
             qPrintable(text));
    // The number and date header is printed only for a stored note; a new note has no number to
    // show.
    QCOMPARE(text.contains(QStringLiteral("Note #: 12 Date: ")), stored);
    // The pdfinfo tool reports the document title, which the print sets to "Note - " followed by
    // the title.
    QVERIFY(PdfText::run(QStringLiteral("pdfinfo"), {path})
                .contains(QStringLiteral("Note - Typed title")));
}

void TestNoteEditor::accessible() {
    TfrmNoteEditor dlg;
    dlg.SetNote(storedNote(1, QStringLiteral("A"), QStringLiteral("B"), 45000));
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QVERIFY2_ACCESSIBLE(&dlg);
}

// QTEST_MAIN creates the application object the widgets need and runs every private slot in order.
QTEST_MAIN(TestNoteEditor)
#include "tst_note_editor.moc"
