// Tests spell their expected texts as plain literals.
#undef QT_NO_CAST_FROM_ASCII
#include "../print/pdftext.h"
#include "accessibilitycheck.h"
#include "accountfixture.h"
#include "accounts/reportsdialog.h"
#include "print/reportoutput.h"
#include "shell/messages.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

// The reports dialog driven through its controls, with the output seam writing the printout
// to a PDF file that is read back and the message seam answering the file dialog.
using namespace AccountFixture;
namespace FR = FinancialReports;
// Lets FR::Report serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(FR::Report)

namespace {
// A missing or renamed control stops the whole run with its name, instead of handing back a null
// pointer that would crash later without a hint.
template <typename T> T* child(const QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QLatin1String(name));
    if (!c)
        qFatal("no child %s", name);
    return c;
}

// A file that cannot be opened gives an empty array, so the checks that follow fail with their own
// messages.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The UTF-8 byte order mark, which the CSV export is expected to write first.
const QByteArray kBom("\xEF\xBB\xBF");

// The control that has the keyboard: a picker rather than the text box inside it.
QString focused() {
    // A date picker's keyboard focus sits in its inner line edit, whose parent is the
    // QAbstractSpinBox; stepping up one level makes the answer the picker's object name.
    QWidget* w = QApplication::focusWidget();
    if (w && qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
        w = w->parentWidget();
    return w ? w->objectName() : QString();
}
} // namespace

class TestReportsDialog : public QObject {
    Q_OBJECT

private slots:
    // Set once for the whole run, so every test can read what was said from TMessages::shown().
    void initTestCase() {
        TMessages::setTesting(true);
        // With QUILLON_KEEP_PDF set, the temporary folder outlives the run and its path is logged,
        // so the printouts can be looked at afterwards.
        if (qEnvironmentVariableIsSet("QUILLON_KEEP_PDF")) {
            m_out.setAutoRemove(false);
            qInfo("printouts kept in %s", qPrintable(m_out.path()));
        }
    }
    void init();
    void cleanup() { m_db.reset(); }

    void atCreation();
    void reportChoiceSetsThePeriodControls_data();
    void reportChoiceSetsThePeriodControls();
    void pickerFormats_data();
    void pickerFormats();
    void pickerFormatsOfRealLocales();
    void executePrintsTheReport_data();
    void executePrintsTheReport();
    void periodRunningBackwardsIsRefused_data();
    void periodRunningBackwardsIsRefused();
    void exportCsv();
    void exportFailureLeavesNothing_data();
    void exportFailureLeavesNothing();
    void keepsItsChoicesAndEscCloses();
    void keyboard();
    void accessible();

private:
    // Every file a test writes goes into the one temporary folder held by m_out.
    QString outPath(const QString& name) const { return m_out.filePath(name); }

    std::unique_ptr<TClientDbFixture> m_db;
    // Made once with the test object, so outputs from all tests sit side by side; tests that reuse
    // a fixed name remove the old file first.
    QTemporaryDir m_out;
    // Id of the client who owes 60.00, set in init and used to build the expected CSV lines.
    int m_owes = 0;
};

void TestReportsDialog::init() {
    // A fresh database per test with the settings printouts rely on: the pound sign appears in
    // headings such as "Due (£)", and the rate and label decide the tax column.
    m_db = std::make_unique<TClientDbFixture>();
    TAppSettings& s = m_db->settings();
    s.CompanyName = "Harbour Lane Consulting";
    s.CurrencySymbol = "£";
    s.PercentTax = 0;
    s.TaxLabel = "VAT";
    // Cleared so each test sees only its own messages.
    TMessages::shown().clear();
    TReportOutput::setTesting(true); // and no choice queued

    // A client who owes 60.00, one whose payments cover the invoice, and a transaction whose
    // client row is gone.
    m_owes = TClientDbFixture::addClient("Owes Ltd");
    // Invoice 100.00 less payment 40.00 leaves -60.00; Square's 50.00 each way leaves 0.00; the
    // late times check that the last days of March and May count in full.
    add(m_owes, 0, 100, day(2024, 3, 1));
    add(m_owes, 1, 40, day(2024, 3, 31, QTime(17, 30)));
    const int square = TClientDbFixture::addClient("Square, \"Fair\" & Co");
    add(square, 1, 50, day(2024, 4, 1));
    add(square, 0, 50, day(2024, 5, 31, QTime(23, 59)));
    add(4711, 1, 7, day(2024, 5, 10));
}

void TestReportsDialog::atCreation() {
    // Checks the state a freshly made dialog is in, before any control is touched.
    TfrmReports dlg;
    QCOMPARE(dlg.windowTitle(), "Reports");
    auto* cmb = child<QComboBox>(dlg, "cmbReport");
    QCOMPARE(cmb->count(), 3);
    QCOMPARE(cmb->itemText(0), "Clients with balance outstanding");
    QCOMPARE(cmb->itemText(1), "Total received by month");
    QCOMPARE(cmb->itemText(2), "Transactions");
    QCOMPARE(cmb->currentIndex(), 0);
    QCOMPARE(child<QGroupBox>(dlg, "gbOptions")->title(), "Period to cover");
    // The period defaults to the week ending today.
    QCOMPARE(child<QDateEdit>(dlg, "dtFrom")->date(), QDate::currentDate().addDays(-7));
    QCOMPARE(child<QDateEdit>(dlg, "dtTo")->date(), QDate::currentDate());
    QStringList captions;
    // Mnemonic ampersands are dropped so the captions compare as the user reads them.
    for (const char* name : {"btnExecute", "btnExportCsv", "btnClose"})
        captions << child<QPushButton>(dlg, name)->text().remove('&');
    QCOMPARE(captions, QStringList({"Execute report", "Export CSV...", "Close"}));
    // Being the default button is what lets Return in the combo box run the report in the keyboard
    // test.
    QVERIFY(child<QPushButton>(dlg, "btnExecute")->isDefault());
    // Each picker is named by its label, which takes the focus to it.
    for (const char* name : {"dtFrom", "dtTo"}) {
        auto* picker = child<QDateEdit>(dlg, name);
        const auto labels = dlg.findChildren<QLabel*>();
        // The picker's label is found through its buddy, and the picker's accessible name must
        // equal that label's text without the ampersand.
        const auto it = std::find_if(labels.begin(), labels.end(),
                                     [&](QLabel* l) { return l->buddy() == picker; });
        QVERIFY2(it != labels.end(), name);
        QCOMPARE(picker->accessibleName(), (*it)->text().remove('&'));
    }
}

void TestReportsDialog::reportChoiceSetsThePeriodControls_data() {
    QTest::addColumn<int>("report");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("monthly");
    QTest::newRow("clients owing") << 0 << false << false;
    QTest::newRow("by month") << 1 << true << true;
    QTest::newRow("transactions") << 2 << true << false;
}

// Only the monthly summary switches the pickers to month format; the clients owing report disables
// the period controls.
void TestReportsDialog::reportChoiceSetsThePeriodControls() {
    QFETCH(int, report);
    QFETCH(bool, enabled);
    QFETCH(bool, monthly);
    TfrmReports dlg;
    // Arrive from each of the other reports.
    for (int previous = 0; previous < 3; ++previous) {
        // When previous equals report the index does not change, so that pass checks the controls
        // keep their state; the others check each switch.
        child<QComboBox>(dlg, "cmbReport")->setCurrentIndex(previous);
        child<QComboBox>(dlg, "cmbReport")->setCurrentIndex(report);
        QCOMPARE(child<QGroupBox>(dlg, "gbOptions")->isEnabled(), enabled);
        // The expected format is the system locale's short date format passed through dayFormat or
        // monthFormat, as the report wants days or months.
        const QString system = QLocale::system().dateFormat(QLocale::ShortFormat);
        const QString format =
            monthly ? TfrmReports::monthFormat(system) : TfrmReports::dayFormat(system);
        for (const char* name : {"dtFrom", "dtTo"}) {
            QCOMPARE(child<QDateEdit>(dlg, name)->isEnabled(), enabled);
            QCOMPARE(child<QDateEdit>(dlg, name)->displayFormat(), format);
        }
    }
}

// dayFormat keeps the locale's order and separators but writes the year in four digits;
// monthFormat also drops the day with its separator, and any weekday.
void TestReportsDialog::pickerFormats_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("month");
    QTest::newRow("British") << "dd/MM/yyyy"
                             << "dd/MM/yyyy"
                             << "MM/yyyy";
    // A two-digit year is widened, "d/M/yy" becoming "d/M/yyyy", so the picker never shows an
    // ambiguous century.
    QTest::newRow("two-digit year") << "d/M/yy"
                                    << "d/M/yyyy"
                                    << "M/yyyy";
    QTest::newRow("American") << "M/d/yy"
                              << "M/d/yyyy"
                              << "M/yyyy";
    QTest::newRow("ISO") << "yyyy-MM-dd"
                         << "yyyy-MM-dd"
                         << "yyyy-MM";
    QTest::newRow("German") << "dd.MM.yy"
                            << "dd.MM.yyyy"
                            << "MM.yyyy";
    QTest::newRow("Korean") << "yy. M. d."
                            << "yyyy. M. d."
                            << "yyyy. M.";
    // The quoted literal belongs with the day and goes with it: "d 'de' MMM yyyy" gives "MMM
    // yyyy".
    QTest::newRow("quoted literal") << "d 'de' MMM yyyy"
                                    << "d 'de' MMM yyyy"
                                    << "MMM yyyy";
    QTest::newRow("weekday") << "ddd d/M/yyyy"
                             << "ddd d/M/yyyy"
                             << "M/yyyy";
    // A format with no day at all falls back to "dd/MM/yyyy" and "MM/yyyy".
    QTest::newRow("no day at all") << "yyyy"
                                   << "dd/MM/yyyy"
                                   << "MM/yyyy";
}

void TestReportsDialog::pickerFormats() {
    QFETCH(QString, locale);
    QTEST(TfrmReports::dayFormat(locale), "day");
    QTEST(TfrmReports::monthFormat(locale), "month");
}

// Day 17 cannot be confused with month 3 or year 2024, so its presence or absence in the text
// tells whether the day is shown.
void TestReportsDialog::pickerFormatsOfRealLocales() {
    // The 17th of March 2024 in each language: the day picker shows day, month and the year
    // in full, the month picker the month and year without the day.
    for (const char* name : {"en_GB", "en_US", "de_DE", "fr_FR", "ja_JP", "ko_KR", "hu_HU", "nl_NL",
                             "sv_SE", "zh_CN", "pt_BR", "C"}) {
        const QLocale l{QLatin1String(name)};
        const QString shortFormat = l.dateFormat(QLocale::ShortFormat);
        const QString day = l.toString(QDate(2024, 3, 17), TfrmReports::dayFormat(shortFormat));
        const QString month = l.toString(QDate(2024, 3, 17), TfrmReports::monthFormat(shortFormat));
        // The month counts as shown if either its number or the locale's short month name appears,
        // covering formats that spell the month.
        const auto hasMonth = [&l](const QString& text) {
            return text.contains('3') || text.contains(l.monthName(3, QLocale::ShortFormat));
        };
        QVERIFY2(day.contains("2024") && day.contains("17") && hasMonth(day),
                 qPrintable(QStringLiteral("%1: %2").arg(name, day)));
        QVERIFY2(month.contains("2024") && hasMonth(month) && !month.contains("17"),
                 qPrintable(QStringLiteral("%1: %2").arg(name, month)));
    }
}

void TestReportsDialog::executePrintsTheReport_data() {
    QTest::addColumn<FR::Report>("report");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<double>("percent");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("absent");
    // The clients owing report has no period, so its title carries today's date and the printout
    // has no "Period:" line; Square's balance of 0.00 keeps it out.
    QTest::newRow("clients owing")
        << FR::ClientsOwing << QDate() << QDate() << 0.0
        << "Clients with balance outstanding " + QDate::currentDate().toString(Qt::ISODate)
        << QStringList{"Clients with balance outstanding", "Due (£)", "Owes Ltd", "-60.00"}
        << QStringList{"Square", "Period:"};
    // March to May: the whole of both months, the transaction without a client included.
    QTest::newRow("by month, taxed")
        << FR::MonthlySummary << QDate(2024, 3, 20) << QDate(2024, 5, 2) << 20.0
        << "Total received by month 2024-03-01 to 2024-05-31"
        << QStringList{"Total received by month",
                       "Period:",
                       "Turnover (£)",
                       "VAT (£)",
                       "Mar",
                       "-60.00",
                       "-12.00",
                       "Apr",
                       "10.00",
                       "May",
                       "-43.00",
                       "-8.60",
                       "97.00",
                       "150.00",
                       "-53.00",
                       "-10.60"}
        << QStringList{"Jun", "Feb"};
    // The taxed row above works out as Mar 40 - 100 = -60.00 with tax -12.00, Apr 50.00 with tax
    // 10.00, May 7 - 50 = -43.00 with tax -8.60, and totals 97.00, 150.00, -53.00 and -10.60; this
    // row has no rate, so no VAT column.
    QTest::newRow("by month, untaxed")
        << FR::MonthlySummary << QDate(2024, 4, 1) << QDate(2024, 4, 30) << 0.0
        << "Total received by month 2024-04-01 to 2024-04-30" << QStringList{"Apr", "50.00"}
        << QStringList{"VAT", "Mar", "May"};
    // One day: every transaction of that day, whatever its time.
    QTest::newRow("transactions of one day")
        << FR::Transactions << QDate(2024, 3, 31) << QDate(2024, 3, 31) << 0.0
        << "Transactions 2024-03-31 to 2024-03-31"
        << QStringList{"Transactions", "Owes Ltd", "Payment", "40.00", "Amount (£)"}
        << QStringList{"Invoice", "Square"};
}

void TestReportsDialog::executePrintsTheReport() {
    QFETCH(FR::Report, report);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(double, percent);
    QFETCH(QString, title);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, absent);
    // The rate goes into the settings before the dialog is made.
    m_db->settings().PercentTax = percent;
    TfrmReports dlg;
    dlg.setReport(report);
    // An invalid date marks a row without a period, which leaves the pickers at their defaults.
    if (from.isValid())
        dlg.setPeriod(from, to);
    // The same name must come back as the PDF's title, checked with pdfinfo at the end.
    QCOMPARE(dlg.outputName(), title);

    const QString pdf = outPath(QStringLiteral("report-%1.pdf").arg(QTest::currentDataTag()));
    // The output seam writes the next printout to this PDF file instead of asking.
    TReportOutput::setNextChoice({TOutputKind::PdfFile, pdf});
    child<QPushButton>(dlg, "btnExecute")->click();
    // An empty list means the run raised no message.
    QCOMPARE(TMessages::shown(), QStringList());
    const QString text = PdfText::text(pdf);
    QVERIFY2(!text.isEmpty(), "no PDF written");
    // Every printout carries the company name from the settings and a "Printed:" line besides the
    // report's own text.
    for (const QString& piece : shown + QStringList{"Harbour Lane Consulting", "Printed:"})
        QVERIFY2(text.contains(piece), qPrintable(piece + "\n" + text));
    for (const QString& piece : absent)
        QVERIFY2(!text.contains(piece), qPrintable(piece + "\n" + text));
    // Escaping makes the title match literally, and the trailing newline makes it match up to the
    // end of pdfinfo's Title line.
    const QString info = PdfText::run("pdfinfo", {pdf});
    QVERIFY2(QRegularExpression("Title: +" + QRegularExpression::escape(title) + "\n")
                 .match(info)
                 .hasMatch(),
             qPrintable(info));
}

void TestReportsDialog::periodRunningBackwardsIsRefused_data() {
    QTest::addColumn<FR::Report>("report");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<bool>("refused");
    // Both actions must refuse a period whose end comes before its start.
    QTest::newRow("days backwards")
        << FR::Transactions << QDate(2024, 3, 2) << QDate(2024, 3, 1) << true;
    // In whole months 1 April already lies after 31 March, so this is backwards; in the next row
    // both days fall in March and widen to 1 to 31 March.
    QTest::newRow("months backwards")
        << FR::MonthlySummary << QDate(2024, 4, 1) << QDate(2024, 3, 31) << true;
    // Within one month the days do not matter: the summary covers the whole month.
    QTest::newRow("one month, days backwards")
        << FR::MonthlySummary << QDate(2024, 3, 31) << QDate(2024, 3, 1) << false;
    // The clients owing report has no period.
    QTest::newRow("no period") << FR::ClientsOwing << QDate(2024, 3, 2) << QDate(2024, 3, 1)
                               << false;
}

void TestReportsDialog::periodRunningBackwardsIsRefused() {
    QFETCH(FR::Report, report);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(bool, refused);
    TfrmReports dlg;
    dlg.setReport(report);
    // The period goes straight into the pickers before both actions run.
    dlg.setPeriod(from, to);
    const QString pdf = outPath("backwards.pdf");
    const QString csv = outPath("backwards.csv");
    // Leftovers from an earlier row would make the existence checks pass wrongly.
    QFile::remove(pdf);
    QFile::remove(csv);
    // Both answers are queued before the actions that use them: the PDF target for execute, the
    // file name for export.
    TReportOutput::setNextChoice({TOutputKind::PdfFile, pdf});
    dlg.btnExecuteClick();
    TMessages::setNextFile(csv);
    dlg.btnExportClick();
    QCOMPARE(QFile::exists(pdf), !refused);
    QCOMPARE(QFile::exists(csv), !refused);
    // A refusal shows one message per action, two in all, and writes neither file.
    QCOMPARE(TMessages::shown().size(), refused ? 2 : 0);
    if (refused)
        QVERIFY(TMessages::shown().first().contains("ends before it starts"));
    // Drop the answers a refusal left unused.
    TReportOutput::setTesting(true);
    // An export that went ahead used up the queued file name; only a refused one leaves it queued,
    // and this call takes it.
    if (refused)
        TMessages::saveFile(nullptr, QString(), QString(), QString());
}

void TestReportsDialog::exportCsv() {
    TfrmReports dlg;
    // In March Owes Ltd has the invoice of 100.00 and the payment of 40.00, so the export's total
    // is -60.00.
    dlg.setReport(FR::Transactions);
    dlg.setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    const QString path = outPath("march.csv");
    TMessages::setNextFile(path);
    child<QPushButton>(dlg, "btnExportCsv")->click();
    QCOMPARE(TMessages::shown(), QStringList());
    // The file dialog's caption and suggested path are recorded; the suggested name is the
    // report's title with ".csv".
    QCOMPARE(TMessages::lastFileDialog().value(0), "Export CSV");
    QCOMPARE(QFileInfo(TMessages::lastFileDialog().value(1)).fileName(),
             "Transactions 2024-03-01 to 2024-03-31.csv");
    const QByteArray csv = readAll(path);
    // UTF-8 with its byte order mark, so a spreadsheet reads the names as they are.
    QVERIFY2(csv.startsWith(kBom + "ID,Client ID,Company name,Type,Date,Value,Amount\r\n"),
             csv.constData());
    // The match starts at the comma after the transaction id, so the id itself is not assumed.
    QVERIFY2(
        csv.contains(
            QStringLiteral(",%1,Owes Ltd,Payment,2024-03-31,40.00,40.00\r\n").arg(m_owes).toUtf8()),
        csv.constData());
    QVERIFY(csv.endsWith(",,Total,,,,-60.00\r\n"));

    // The next export is offered in the same folder; a name typed without an extension
    // gets ".csv"; what the user chose last is written, the name given replaced.
    dlg.setReport(FR::ClientsOwing);
    // Queued without an extension, so the export must add ".csv" itself.
    TMessages::setNextFile(outPath("owing"));
    dlg.btnExportClick();
    // The second dialog starts in the folder of the first export.
    QCOMPARE(QFileInfo(TMessages::lastFileDialog().value(1)).absolutePath(),
             QFileInfo(path).absolutePath());
    // The name "owing" was written as "owing.csv".
    const QByteArray owing = readAll(outPath("owing.csv"));
    QVERIFY2(owing.startsWith(kBom + "Client ID,Company name,Due\r\n"), owing.constData());
    QVERIFY(owing.contains(QStringLiteral("%1,Owes Ltd,-60.00\r\n").arg(m_owes).toUtf8()));

    // Cancelling the file dialog writes nothing and says nothing.
    TMessages::setNextFile(QString());
    // An empty name is the file dialog's answer for Cancel.
    dlg.btnExportClick();
    QCOMPARE(TMessages::shown(), QStringList());
}

void TestReportsDialog::exportFailureLeavesNothing_data() {
    QTest::addColumn<QString>("target");
    // In the second row the target name is taken by a directory, so writing it as a file fails.
    QTest::newRow("missing folder") << "no such folder/report.csv";
    QTest::newRow("a folder") << "folder.csv";
}

void TestReportsDialog::exportFailureLeavesNothing() {
    QFETCH(QString, target);
    QTemporaryDir dir;
    // Made for both rows, so the final listing, which counts hidden entries too, expects exactly
    // this one entry either way.
    QVERIFY(QDir(dir.path()).mkdir("folder.csv"));
    const QString path = QDir(dir.path()).filePath(target);
    TfrmReports dlg;
    TMessages::setNextFile(path);
    dlg.btnExportClick();
    QCOMPARE(TMessages::shown().size(), 1);
    // The path in the message uses native separators, as the user would see it.
    QVERIFY2(TMessages::shown().first().startsWith(
                 QStringLiteral("The file \"%1\" could not be written.")
                     .arg(QDir::toNativeSeparators(path))),
             qPrintable(TMessages::shown().first()));
    // Nothing beside the target either: no temporary file left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"folder.csv"});
    // The directory in the way is left as it was, still a directory and still empty.
    QVERIFY(QFileInfo(QDir(dir.path()).filePath("folder.csv")).isDir());
    QVERIFY(QDir(QDir(dir.path()).filePath("folder.csv")).isEmpty());
}

void TestReportsDialog::keepsItsChoicesAndEscCloses() {
    TfrmReports dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // The monthly summary is picked through the combo box, which enables the period group.
    child<QComboBox>(dlg, "cmbReport")->setCurrentIndex(1);
    dlg.setPeriod(QDate(2023, 1, 5), QDate(2023, 6, 7));
    // Escape rejects and hides the dialog; the object lives on, so showing it again must bring
    // back the report and period.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));

    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.report(), FR::MonthlySummary);
    QCOMPARE(dlg.from(), QDate(2023, 1, 5));
    QCOMPARE(dlg.to(), QDate(2023, 6, 7));
    QVERIFY(child<QGroupBox>(dlg, "gbOptions")->isEnabled());
    // Close hides the dialog as Escape does.
    child<QPushButton>(dlg, "btnClose")->click();
    QVERIFY(!dlg.isVisible());
}

void TestReportsDialog::keyboard() {
    TfrmReports dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Waiting for activation makes the key presses reach the dialog's focus widget.
    dlg.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    auto* cmb = child<QComboBox>(dlg, "cmbReport");
    QCOMPARE(focused(), "cmbReport");
    // The arrow keys choose the report; the mnemonics reach the pickers.
    QTest::keyClick(cmb, Qt::Key_Down);
    // From index 0, two Down presses reach the third report, Transactions.
    QTest::keyClick(cmb, Qt::Key_Down);
    QCOMPARE(dlg.report(), FR::Transactions);
    // Alt+F and Alt+T are the pickers' label mnemonics, and Alt+S leads back to the combo box.
    QTest::keyClick(&dlg, Qt::Key_F, Qt::AltModifier);
    QCOMPARE(focused(), "dtFrom");
    QTest::keyClick(&dlg, Qt::Key_T, Qt::AltModifier);
    QCOMPARE(focused(), "dtTo");
    QTest::keyClick(&dlg, Qt::Key_S, Qt::AltModifier);
    QCOMPARE(focused(), "cmbReport");
    // Tab runs through the controls in the order they are seen (and, in a picker, through
    // its day, month and year first).
    QStringList order{focused()};
    // At most 20 presses; those that only move between a picker's sections leave focused()
    // unchanged and add nothing, and the loop stops once six distinct controls are seen.
    for (int i = 0; i < 20 && order.size() < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (focused() != order.back())
            order << focused();
    }
    QCOMPARE(order, QStringList(
                        {"cmbReport", "dtFrom", "dtTo", "btnExecute", "btnExportCsv", "btnClose"}));
    // Enter runs the report.
    dlg.setPeriod(QDate(2024, 3, 31), QDate(2024, 3, 31));
    // The report is still Transactions from the arrow keys, so the one-day period of 31 March
    // prints the Owes Ltd payment; Return in the combo box reaches the default Execute button.
    cmb->setFocus();
    const QString pdf = outPath("enter.pdf");
    TReportOutput::setNextChoice({TOutputKind::PdfFile, pdf});
    QTest::keyClick(cmb, Qt::Key_Return);
    QVERIFY(PdfText::text(pdf).contains("Owes Ltd"));
}

void TestReportsDialog::accessible() {
    TfrmReports dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Each report enables or disables the period controls, so each state is checked on its own.
    for (FR::Report r : {FR::ClientsOwing, FR::MonthlySummary, FR::Transactions}) {
        dlg.setReport(r);
        QVERIFY2_ACCESSIBLE(&dlg);
        // QUILLON_KEEP_PDF=1 keeps pictures of the dialog beside the printouts.
        if (!m_out.autoRemove())
            dlg.grab().save(outPath(QStringLiteral("dialog-%1.png").arg(int(r))));
    }
}

// The dialog needs a full QApplication, not the GUI-less main of the report tests.
QTEST_MAIN(TestReportsDialog)
#include "tst_reportsdialog.moc"
