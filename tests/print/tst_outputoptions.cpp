/*
 * Drives the output-options dialog through its named child controls. Each test builds a
 * TfrmOutputOptions around a suggested file name, picks a radio button or types a path, then
 * checks the OK button, choice(), result() after accept(), and the messages that TMessages
 * recorded. In testing mode TMessages records prompts instead of showing them. setNextAnswer and
 * setNextFile script the reply to the next question or file dialog, so each must be called before
 * the action that asks. The remembered last choice is class-wide and survives between dialogs.
 */
#include "accessibilitycheck.h"
#include "print/outputoptions.h"
#include "shell/messages.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

class TestOutputOptions : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function. Without it, the PDF choice accepted in
    // offersLastChoiceAgain would be offered to later tests, and missingFolderKeepsDialogOpen
    // could not expect Preview as the stored kind.
    void init() {
        TMessages::setTesting(true);
        TMessages::shown().clear();
        TfrmOutputOptions::setLastChoice(TOutputChoice());
    }

    void offersLastChoiceAgain();
    void pdfNeedsAFileName();
    void pdfNameGetsItsSuffix();
    void missingFolderKeepsDialogOpen();
    void existingFileAsksBeforeReplacing_data();
    void existingFileAsksBeforeReplacing();
    void browseChoosesPdf();
    void everyControlIsNamed();
    void readerHearsWhatTheScreenShows_data();
    void readerHearsWhatTheScreenShows();

private:
    // One folder serves every test and data row, so files such as exists.pdf stay between rows;
    // opening them WriteOnly again simply truncates them.
    QTemporaryDir m_dir;
};

namespace {
// These lookups rely on the dialog's object names; renaming a widget there means changing it here
// too.
QRadioButton* radio(TfrmOutputOptions& d, const char* name) {
    return d.findChild<QRadioButton*>(QLatin1String(name));
}
QLineEdit* fileEdit(TfrmOutputOptions& d) {
    return d.findChild<QLineEdit*>(QStringLiteral("edtPdfFile"));
}
QPushButton* okButton(TfrmOutputOptions& d) {
    return d.findChild<QPushButton*>(QStringLiteral("btnOk"));
}
} // namespace

void TestOutputOptions::offersLastChoiceAgain() {
    {
        // The inner scope destroys this dialog before the second is built, so the second can only
        // see what accept() stored.
        TfrmOutputOptions first(QStringLiteral("First.pdf"));
        QVERIFY(radio(first, "rbPreview")->isChecked()); // before any choice
        radio(first, "rbPdfFile")->setChecked(true);
        fileEdit(first)->setText(m_dir.filePath(QStringLiteral("First.pdf")));
        first.accept();
        QCOMPARE(first.result(), int(QDialog::Accepted));
    }
    // The next printout offers PDF again, in the same folder, under its own name.
    TfrmOutputOptions second(QStringLiteral("Second.pdf"));
    QVERIFY(radio(second, "rbPdfFile")->isChecked());
    // The folder comes from the stored choice but the name from the constructor: <dir>/First.pdf
    // chosen, then "Second.pdf", gives <dir>/Second.pdf.
    QCOMPARE(second.choice().pdfPath, m_dir.filePath(QStringLiteral("Second.pdf")));
}

void TestOutputOptions::pdfNeedsAFileName() {
    TfrmOutputOptions d(QStringLiteral("Report.pdf"));
    QVERIFY(okButton(d)->isEnabled());
    radio(d, "rbPdfFile")->setChecked(true);
    fileEdit(d)->clear();
    QVERIFY(!okButton(d)->isEnabled());
    QVERIFY(fileEdit(d)->isEnabled());
    // Printer and preview need no file.
    radio(d, "rbPrinter")->setChecked(true);
    QVERIFY(okButton(d)->isEnabled());
    QVERIFY(!fileEdit(d)->isEnabled());
}

void TestOutputOptions::pdfNameGetsItsSuffix() {
    TfrmOutputOptions d(QStringLiteral("Report.pdf"));
    radio(d, "rbPdfFile")->setChecked(true);
    fileEdit(d)->setText(m_dir.filePath(QStringLiteral("statement")));
    // A name without the suffix gains ".pdf"; one already ending in ".pdf" is kept as typed, even
    // with another dot earlier in it.
    QCOMPARE(d.choice().pdfPath, m_dir.filePath(QStringLiteral("statement.pdf")));
    fileEdit(d)->setText(m_dir.filePath(QStringLiteral("statement.v2.pdf")));
    QCOMPARE(d.choice().pdfPath, m_dir.filePath(QStringLiteral("statement.v2.pdf")));
}

void TestOutputOptions::missingFolderKeepsDialogOpen() {
    TfrmOutputOptions d(QStringLiteral("Report.pdf"));
    radio(d, "rbPdfFile")->setChecked(true);
    fileEdit(d)->setText(m_dir.filePath(QStringLiteral("gone/Report.pdf")));
    d.accept();
    // A failed accept() leaves the result Rejected, shows one message and leaves the stored choice
    // at the Preview that init() set.
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(TMessages::shown().size(), 1);
    QVERIFY(TMessages::shown().first().contains(QStringLiteral("does not exist")));
    QCOMPARE(TfrmOutputOptions::lastChoice().kind, TOutputKind::Preview);
}

// Each row pairs the scripted reply to the replace question with whether accept() should then
// succeed.
void TestOutputOptions::existingFileAsksBeforeReplacing_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("replace") << int(QMessageBox::Yes) << true;
    QTest::newRow("keep") << int(QMessageBox::No) << false;
}

void TestOutputOptions::existingFileAsksBeforeReplacing() {
    QFETCH(int, answer);
    QFETCH(bool, accepted);
    const QString path = m_dir.filePath(QStringLiteral("exists.pdf"));
    // An empty file is enough to make the path exist.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();

    TfrmOutputOptions d(QStringLiteral("exists.pdf"));
    radio(d, "rbPdfFile")->setChecked(true);
    fileEdit(d)->setText(path);
    TMessages::setNextAnswer(QMessageBox::StandardButton(answer));
    d.accept();
    QCOMPARE(TMessages::shown().size(), 1);
    QVERIFY(TMessages::shown().first().contains(QStringLiteral("already exists")));
    QCOMPARE(d.result() == QDialog::Accepted, accepted);
}

void TestOutputOptions::browseChoosesPdf() {
    const QString path = m_dir.filePath(QStringLiteral("browsed.pdf"));
    QFile f(path); // the file dialog has already asked about replacing it
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();

    TfrmOutputOptions d(QStringLiteral("Report.pdf"));
    radio(d, "rbPdfFile")->setChecked(true);
    TMessages::setNextFile(path);
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btnBrowse")), Qt::LeftButton);
    QCOMPARE(d.choice().kind, TOutputKind::PdfFile);
    QCOMPARE(d.choice().pdfPath, path);
    d.accept();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // No replace question is asked here, because the browsed path counts as already confirmed.
    QVERIFY(TMessages::shown().isEmpty());

    // A cancelled file dialog changes nothing.
    TMessages::setNextFile(QString());
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btnBrowse")), Qt::LeftButton);
    QCOMPARE(d.choice().pdfPath, path);
}

void TestOutputOptions::everyControlIsNamed() {
    TfrmOutputOptions d(QStringLiteral("Report.pdf"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Output Options"));
    const auto buttons = d.findChildren<QAbstractButton*>();
    // The lower bound stops the loop below from passing when no buttons are found.
    QVERIFY(buttons.size() >= 6);
    // A button passes with either an accessible name or visible text.
    for (QAbstractButton* b : buttons)
        QVERIFY2(!b->accessibleName().isEmpty() || !b->text().isEmpty(),
                 qPrintable(b->objectName()));
    // Named by its label, as a reader hears it.
    QCOMPARE(QAccessible::queryAccessibleInterface(fileEdit(d))->text(QAccessible::Name),
             QStringLiteral("File name:"));
}

void TestOutputOptions::readerHearsWhatTheScreenShows_data() {
    QTest::addColumn<QString>("choice"); // the radio button chosen
    QTest::newRow("preview") << QStringLiteral("rbPreview");
    QTest::newRow("PDF file") << QStringLiteral("rbPdfFile");
}

void TestOutputOptions::readerHearsWhatTheScreenShows() {
    QFETCH(QString, choice);
    TfrmOutputOptions d(QStringLiteral("Report.pdf"));
    // The accessibility check runs on a shown, exposed window after each choice, since choosing
    // PDF or not changes which file controls are enabled.
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    radio(d, qPrintable(choice))->setChecked(true);
    QVERIFY2_ACCESSIBLE(&d);
}

QTEST_MAIN(TestOutputOptions)
#include "tst_outputoptions.moc"
