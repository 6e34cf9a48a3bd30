// Tests spell their expected texts as plain literals.
#undef QT_NO_CAST_FROM_ASCII
#include "../print/pdftext.h"
#include "accountfixture.h"
#include "accounts/accountprint.h"
#include "accounts/transactiontype.h"
#include "data/dayserial.h"
#include "print/account_print.h"
#include "print/reportoutput.h"
#include "shell/messages.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace AccountFixture;

// Statements, invoices and single transactions printed through the program's own code into
// PDF files and read back as a reader of the file would.
namespace {
// Reads a sample file from the test data folder. A missing or unreadable file gives an empty
// array, which is then written out as the letterhead file.
QByteArray fixture(const QString& name) {
    QFile f(QStringLiteral(QUILLON_TEST_DATA_DIR "/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A failing QVERIFY here fails the test but returns only from this helper; the caller carries
    // on.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// pdftotext's text with runs of blanks made one, so columns read as "label value".
QString squeezed(const QString& text) {
    // Each run of spaces and tabs becomes one space, so "Total:    £   141.00" reads "Total: £
    // 141.00". Line breaks are kept, so the text still splits into lines.
    QString t = text;
    t.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    return t;
}

// The lines of a page's text as laid out, blanks squeezed.
QStringList layoutLines(const QString& pdf, int page = 0) {
    // The third argument asks for layout-preserving text, which keeps each printed table row on
    // one line; page 0 is the default.
    return squeezed(PdfText::text(pdf, page, true)).split(u'\n');
}

// Whether the non-blank lines starting with expected[0] go on with the rest of expected.
bool linesStartWith(const QStringList& lines, const QStringList& expected) {
    // Blank lines are dropped first, so an empty line between address lines does not break a run.
    QStringList text;
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty())
            text << line.trimmed();
    // Slides a window of expected.size() lines over the text; each line in the window must begin
    // with its expected piece. For example {"A", "B"} matches "A x" followed directly by "B y",
    // but not when another line lies between them.
    for (qsizetype i = 0; i + expected.size() <= text.size(); ++i) {
        bool all = true;
        for (qsizetype k = 0; all && k < expected.size(); ++k)
            all = text.at(i + k).startsWith(expected.at(k));
        if (all)
            return true;
    }
    return false;
}

int imageCount(const QString& pdf) {
    const QStringList lines =
        PdfText::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
            .split(u'\n', Qt::SkipEmptyParts);
    // pdfimages -list prints two heading lines and then one line per image, so a PDF without
    // images gives zero.
    return int(lines.size()) - 2; // two heading lines
}

struct Word {
    QString text;
    QRectF box; // points
};

// Runs pdftotext with -bbox on a single page (numbered from 1 here) and reads each word and its
// box from the HTML it writes. Coordinates are in points, with y growing downwards, as the
// comparisons below use.
QList<Word> words(const QString& pdf, int page) {
    const QString html =
        PdfText::run(QStringLiteral("pdftotext"),
                     {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                      QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    QList<Word> out;
    // Groups 1 to 4 are xMin, yMin, xMax and yMax; group 5 is the word's text.
    auto it = QRegularExpression(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                                "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)"
                                                "</word>"))
                  .globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        out.append(
            {m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                   QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return out;
}

// Words that show a reader that raw RTF reached the page.
bool showsRtfCode(const QString& text) {
    // A backslash or a brace on the page shows that control words or groups were printed as text
    // instead of being read.
    return text.contains(QStringLiteral("rtf1")) || text.contains(QStringLiteral("fonttbl")) ||
           text.contains(QStringLiteral("colortbl")) || text.contains(u'\\') || text.contains(u'{');
}

// Words from the fixture header, footer and invoice-info files; finding them on a page shows which
// of these files was printed.
const QString kHeaderWords = QStringLiteral("Chartered Accountants and Tax Advisers");
const QString kFooterWords = QStringLiteral("OC123456");
const QString kInfoWords = QStringLiteral("Sort code: 12-34-56");
} // namespace

class TestAccountPrint : public QObject {
    Q_OBJECT

private slots:
    // QUILLON_KEEP_PDF=1 keeps the printouts to look at.
    void initTestCase() {
        // Without the variable, m_keep removes itself, and every printout with it, at the end of
        // the run.
        if (qEnvironmentVariableIsSet("QUILLON_KEEP_PDF")) {
            m_keep.setAutoRemove(false);
            qInfo("printouts kept in %s", qPrintable(m_keep.path()));
        }
    }
    void init();
    void cleanup();

    void invoiceAndTransactionSums_data();
    void invoiceAndTransactionSums();
    void letterheadChoice_data();
    void letterheadChoice();
    void damagedOrMissingLetterheadFiles_data();
    void damagedOrMissingLetterheadFiles();
    void oversizedLetterheadKeepsToItsPlace();
    void clientDetailsKeptWithTheTransaction();
    void statementRunningBalance_data();
    void statementRunningBalance();
    void addressInTheEnvelopeWindow_data();
    void addressInTheEnvelopeWindow();
    void longPrintoutsContinue_data();
    void longPrintoutsContinue();
    void trickyCharacters();
    void nothingToPrint();

private:
    // Prints the transaction through TdmAccounts into a PDF file; its path, or empty when
    // nothing was written.
    // Printer and preview draw on a printer's device, which tests send to a PDF file too.
    QString printTransaction(int id, const QString& name, TOutputKind kind = TOutputKind::PdfFile);
    // Prints the current client's statement under the filter; it returns the file's path, or empty
    // when nothing was written, as printTransaction does.
    QString printStatement(const TAccountFilter& filter, const QString& name,
                           TOutputKind kind = TOutputKind::PdfFile);
    void useLetterheadFiles();
    // Every printout goes into m_keep, so a kept run leaves all of them in one folder.
    QString keptPath(const QString& name) const { return m_keep.filePath(name); }

    std::unique_ptr<TClientDbFixture> m_db;
    // Id of the client that init adds afresh; the printed transactions belong to it.
    int m_client = 0;
    // Temporary folder that holds the printouts.
    QTemporaryDir m_keep;
    // The client's details as the statement receives them, using both "\r" and "\r\n" as line
    // breaks.
    const QString m_clientInfo = QStringLiteral("Harbour Lane Ltd\r1 Quay Street\r\n"
                                                "Kingsbridge\r\nTQ7 1AB");
};

// Each test starts from a fresh database with tax at zero and PrintOption 1, which never asks
// about the letterhead. Tests answer message boxes and report destinations through the testing
// modes.
void TestAccountPrint::init() {
    m_db = std::make_unique<TClientDbFixture>();
    m_db->settings().PercentTax = 0;
    m_db->settings().PrintOption = 1;
    m_db->settings().CompanyName = QStringLiteral("Harbourside Chambers");
    m_client = TClientDbFixture::addClient(QStringLiteral("Harbour Lane Ltd"),
                                           QStringLiteral("1 Quay Street\r\nKingsbridge\r\n"
                                                          "TQ7 1AB"));
    TMessages::setTesting(true);
    TMessages::shown().clear();
    TReportOutput::setTesting(true);
}

// Report output leaves testing mode before the database is released.
void TestAccountPrint::cleanup() {
    TReportOutput::setTesting(false);
    m_db.reset();
}

// The file is removed first, so its existence afterwards proves this print wrote it. A cancelled
// question or a missing transaction leaves no file and gives an empty string.
QString TestAccountPrint::printTransaction(int id, const QString& name, TOutputKind kind) {
    const QString path = keptPath(name);
    QFile::remove(path);
    TReportOutput::setNextChoice({kind, path});
    TdmAccounts::PrintTransaction(nullptr, id);
    return QFile::exists(path) ? path : QString();
}

QString TestAccountPrint::printStatement(const TAccountFilter& filter, const QString& name,
                                         TOutputKind kind) {
    const QString path = keptPath(name);
    QFile::remove(path);
    TReportOutput::setNextChoice({kind, path});
    // The parent is null and the filter is passed as given; only m_client's transactions are
    // covered.
    TdmAccounts::PrintStatement(nullptr, m_client, m_clientInfo, filter);
    return QFile::exists(path) ? path : QString();
}

// Writes the fixture header, footer and invoice info over the files the settings name, which
// printing then reads.
void TestAccountPrint::useLetterheadFiles() {
    const TAppSettings& s = m_db->settings();
    writeFile(s.PrintHeaderFile, fixture(QStringLiteral("print_header.rtf")));
    writeFile(s.PrintFooterFile, fixture(QStringLiteral("print_footer.rtf")));
    writeFile(s.PrintInvoiceInfoFile, fixture(QStringLiteral("print_invoiceinfo.rtf")));
}

// Each row gives a transaction type, its lines, the amount stored, the tax rate, texts that must
// be on the page and texts that must not.
void TestAccountPrint::invoiceAndTransactionSums_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<TInvoiceLineItems>("lines");
    QTest::addColumn<double>("stored");
    QTest::addColumn<double>("percent");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("absent");
    const int invoice = int(TTransactionType::Invoice);
    const TInvoiceLineItems lines{{"Consultation", 100.0}, {"Report", 20.0}};
    // An invoice prints the sum of its lines at today's rate, whatever amount was stored.
    QTest::newRow("invoice at 17.5%")
        << invoice << lines << 999.0 << 17.5
        << QStringList{"INVOICE", "Net: £ 120.00", "VAT @ 17.5%: £ 21.00", "Total: £ 141.00"}
        << QStringList{"999.00"};
    // At 20%, a net of 120 gives 24 tax and a total of 144; the stored 141 must not appear.
    QTest::newRow("invoice at 20%")
        << invoice << lines << 141.0 << 20.0
        << QStringList{"Net: £ 120.00", "VAT @ 20%: £ 24.00", "Total: £ 144.00"}
        << QStringList{"141.00"};
    // With no tax the VAT line is left out, not printed as zero.
    QTest::newRow("invoice without tax")
        << invoice << lines << 120.0 << 0.0 << QStringList{"Net: £ 120.00", "Total: £ 120.00"}
        << QStringList{"VAT"};
    // A negative line lowers the net: 100 − 30 = 70, 20% of 70 is 14, and the total is 84.
    QTest::newRow("negative line")
        << invoice << TInvoiceLineItems{{"Fees", 100.0}, {"Discount", -30.0}} << 84.0 << 20.0
        << QStringList{"Discount -30.00", "Net: £ 70.00", "VAT @ 20%: £ 14.00", "Total: £ 84.00"}
        << QStringList{};
    // Negative sums keep their sign on every line: 17.5% of −50 is −8.75.
    QTest::newRow("negative invoice")
        << invoice << TInvoiceLineItems{{"Refund", -50.0}} << -58.75 << 17.5
        << QStringList{"Net: £ -50.00", "VAT @ 17.5%: £ -8.75", "Total: £ -58.75"} << QStringList{};
    // Tax rounded once, half away from zero, on the exact sum of the lines.
    QTest::newRow("cents") << invoice << TInvoiceLineItems{{"a", 0.1}, {"b", 0.1}, {"c", 0.1}}
                           << 0.35 << 17.5
                           << QStringList{"Net: £ 0.30", "VAT @ 17.5%: £ 0.05", "Total: £ 0.35"}
                           << QStringList{};
    // In the cents row, three lines of 0.1 sum to 0.30; 17.5% of that is 0.0525, which rounds to
    // 0.05, giving a total of 0.35. Without lines, the page says "No items" and sums to zero,
    // ignoring the stored 10.
    QTest::newRow("invoice without lines")
        << invoice << TInvoiceLineItems{} << 10.0 << 17.5
        << QStringList{"No items", "Net: £ 0.00", "Total: £ 0.00"} << QStringList{"10.00"};
    // Any other transaction: its amount is the net, the tax is added to it.
    QTest::newRow("payment at 17.5%")
        << int(TTransactionType::Payment) << TInvoiceLineItems{} << 50.0 << 17.5
        << QStringList{"RECEIPT", "Net: £ 50.00", "VAT @ 17.5%: £ 8.75", "Total: £ 58.75",
                       "Thank you for your payment."}
        << QStringList{"Sort code"};
    // In the payment row above, 17.5% of 50 is 8.75, giving 58.75, and a receipt carries no
    // payment details ("Sort code" is absent). Without tax, only the net and the total show.
    QTest::newRow("payment without tax")
        << int(TTransactionType::Payment) << TInvoiceLineItems{} << 50.0 << 0.0
        << QStringList{"Net: £ 50.00", "Total: £ 50.00"} << QStringList{"VAT"};
    // 20% of 12.34 is 2.468, which rounds to 2.47, giving 14.81.
    QTest::newRow("debit at 20%") << int(TTransactionType::Debit) << TInvoiceLineItems{} << 12.34
                                  << 20.0
                                  << QStringList{"DEBIT NOTE", "Net: £ 12.34", "VAT @ 20%: £ 2.47",
                                                 "Total: £ 14.81"}
                                  << QStringList{};
    // The lines a transaction kept from being an invoice are not printed on its page.
    QTest::newRow("negative credit with old lines")
        << int(TTransactionType::Credit) << TInvoiceLineItems{{"Old line", 7.0}} << -20.0 << 17.5
        << QStringList{"CREDIT NOTE", "Net: £ -20.00", "VAT @ 17.5%: £ -3.50", "Total: £ -23.50"}
        << QStringList{"Old line"};
}

void TestAccountPrint::invoiceAndTransactionSums() {
    QFETCH(int, type);
    QFETCH(TInvoiceLineItems, lines);
    QFETCH(double, stored);
    QFETCH(double, percent);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, absent);
    // The rate is read from the settings at print time, which is how the printed sums can differ
    // from the stored amount.
    m_db->settings().PercentTax = percent;
    useLetterheadFiles();
    // add() returns the id of the saved transaction, which is the id printed below.
    const int id = add(m_client, type, stored, day(2025, 3, 17), lines, "REF-9");
    const QString pdf = printTransaction(id, QStringLiteral("sums.pdf"));
    QVERIFY(!pdf.isEmpty());
    const QString text = squeezed(PdfText::text(pdf, 0, true));
    for (const QString& piece : expected)
        QVERIFY2(text.contains(piece), qPrintable(piece + "\n" + text));
    for (const QString& piece : absent)
        QVERIFY2(!text.contains(piece), qPrintable(piece + "\n" + text));
    // Numbered by its id, with the reference and the date beside the address.
    QVERIFY(text.contains(QStringLiteral(" no. %1").arg(id)));
    // Beside the document number with its id come the reference and the date as DaySerial formats
    // it.
    QVERIFY(text.contains("Reference REF-9"));
    QVERIFY(text.contains(DaySerial::formatDate(day(2025, 3, 17))));
    // The payment details belong on invoices, printed also without the letterhead.
    QCOMPARE(text.contains(kInfoWords), type == int(TTransactionType::Invoice));
    QVERIFY(!showsRtfCode(text));
    // For invoices, the PDF's document information is checked through pdfinfo for "Invoice <id>".
    if (type == int(TTransactionType::Invoice))
        QVERIFY(PdfText::run("pdfinfo", {pdf}).contains(QStringLiteral("Invoice %1").arg(id)));
}

// Each row gives: statement or single transaction, the PrintOption, the queued answer, whether the
// question was asked, whether anything was printed, and whether header, footer and logo appear.
void TestAccountPrint::letterheadChoice_data() {
    QTest::addColumn<bool>("statement");
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("answer"); // queued for the question; 0 for none
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("printed");
    QTest::addColumn<bool>("letterhead");
    // Option 0 asks. Yes includes the letterhead, No prints without it, and Cancel prints nothing.
    QTest::newRow("ask, yes") << false << 0 << int(QMessageBox::Yes) << true << true << true;
    QTest::newRow("ask, no") << false << 0 << int(QMessageBox::No) << true << true << false;
    QTest::newRow("ask, cancel") << false << 0 << int(QMessageBox::Cancel) << true << false
                                 << false;
    // With no answer queued the box counts as closed, which also prints nothing.
    QTest::newRow("ask, box closed") << false << 0 << 0 << true << false << false;
    // Option 1 never asks and never includes the letterhead. Option 2 always includes it without
    // asking, and an unknown value such as 7 behaves like 2.
    QTest::newRow("never") << false << 1 << 0 << false << true << false;
    QTest::newRow("always") << false << 2 << 0 << false << true << true;
    QTest::newRow("other value") << false << 7 << 0 << false << true << true;
    // Statements follow the same question and options.
    QTest::newRow("statement, ask, cancel")
        << true << 0 << int(QMessageBox::Cancel) << true << false << false;
    QTest::newRow("statement, ask, no")
        << true << 0 << int(QMessageBox::No) << true << true << false;
    QTest::newRow("statement, always") << true << 2 << 0 << false << true << true;
}

void TestAccountPrint::letterheadChoice() {
    QFETCH(bool, statement);
    QFETCH(int, option);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, printed);
    QFETCH(bool, letterhead);
    m_db->settings().PrintOption = option;
    useLetterheadFiles();
    const int id = add(m_client, int(TTransactionType::Invoice), 141, day(2025, 3, 17),
                       {{"Consultation", 100.0}, {"Report", 20.0}});
    // An answer of 0 queues nothing.
    if (answer)
        TMessages::setNextAnswer(QMessageBox::StandardButton(answer));
    const QString pdf = statement ? printStatement({}, QStringLiteral("choice.pdf"))
                                  : printTransaction(id, QStringLiteral("choice.pdf"));

    // The question is an information box offering Yes, No and Cancel.
    if (asked) {
        QCOMPARE(TMessages::shown(), QStringList{"Would you like to include your letterhead?\n"
                                                 "See Tools->Options->Accounts for more details"});
        QCOMPARE(TMessages::lastIcon(), QMessageBox::Information);
        QCOMPARE(TMessages::lastButtons(),
                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    } else {
        QVERIFY(TMessages::shown().isEmpty());
    }
    // Rows that print nothing stop once it is shown that no file was written.
    QCOMPARE(!pdf.isEmpty(), printed);
    if (!printed)
        return;
    const QString text = squeezed(PdfText::text(pdf));
    QCOMPARE(text.contains(kHeaderWords), letterhead);
    QCOMPARE(text.contains(kFooterWords), letterhead);
    // The report logo is the image counted here, so it comes and goes with the letterhead.
    QCOMPARE(imageCount(pdf) > 0, letterhead); // the report logo
    // The invoice's payment details print on the single transaction, with or without the
    // letterhead, and never on the statement.
    QCOMPARE(text.contains(kInfoWords), !statement);
    QVERIFY(!showsRtfCode(text));
}

// Each row gives whether the letterhead files exist, their bytes, a header word expected on the
// page, and whether the practice name heads the page in the header's place.
void TestAccountPrint::damagedOrMissingLetterheadFiles_data() {
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QString>("shown"); // a word of the header that is printed, if any
    QTest::addColumn<bool>("practiceName");
    QTest::newRow("missing") << false << QByteArray() << QString() << true;
    QTest::newRow("empty") << true << QByteArray() << QString() << true;
    QTest::newRow("plain text") << true << QByteArray("Plain words, not rich text") << QString()
                                << true;
    // The generator is seeded, so the 4096 bytes of noise are the same on every run.
    QByteArray noise(4096, '\0');
    QRandomGenerator random(7);
    for (char& c : noise)
        c = char(random.bounded(256));
    QTest::newRow("binary noise") << true << noise << QString() << true;
    // Valid rich text holding only paragraph breaks draws nothing, so the practice name still
    // shows.
    QTest::newRow("only line breaks")
        << true << QByteArray("{\\rtf1\\ansi\\par\\par\\par}") << QString() << true;
    // Damaged rich text prints what could be read of it.
    QTest::newRow("truncated") << true
                               << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\b "
                                             "Truncated Letterhead")
                               << QStringLiteral("Truncated Letterhead") << false;
    // Nesting beyond any real document: the reader gives up on it, nothing is drawn.
    QTest::newRow("deeply nested")
        << true << QByteArray("{\\rtf1 ") + QByteArray(100000, '{') + "Nested" << QString() << true;
}

void TestAccountPrint::damagedOrMissingLetterheadFiles() {
    QFETCH(bool, present);
    QFETCH(QByteArray, header);
    QFETCH(QString, shown);
    QFETCH(bool, practiceName);
    TAppSettings& s = m_db->settings();
    // The letterhead is always included, so the damaged files are read without a question.
    s.PrintOption = 2;
    // Files left by an earlier test are removed, so the "missing" row really has none.
    QFile::remove(s.PrintHeaderFile);
    QFile::remove(s.PrintFooterFile);
    QFile::remove(s.PrintInvoiceInfoFile);
    if (present) {
        writeFile(s.PrintHeaderFile, header);
        writeFile(s.PrintFooterFile, header);
        writeFile(s.PrintInvoiceInfoFile, header);
        // A logo that is no picture is left out, as a missing one is.
        writeFile(s.ImagesFolder + "broken.png", header);
        s.Logo = "broken.png";
    }
    const int id = add(m_client, int(TTransactionType::Invoice), 12, day(2025, 3, 17),
                       {{"Consultation", 12.0}});
    const QString pdf = printTransaction(id, QStringLiteral("damaged.pdf"));
    QVERIFY(!pdf.isEmpty());
    const QString text = squeezed(PdfText::text(pdf, 0, true));
    // Whatever the letterhead holds, the invoice body and its total still print.
    QVERIFY2(text.contains("Total: £ 12.00"), qPrintable(text));
    QVERIFY(!showsRtfCode(text));
    // Text that is not rich text is never printed as it stands.
    QVERIFY(!text.contains("Plain words"));
    if (!shown.isEmpty())
        QVERIFY2(text.contains(shown), qPrintable(text));
    // Without a header the practice's name heads the page.
    QCOMPARE(text.contains("Harbourside Chambers"), practiceName);
    // An image appears only when the files are absent; the damaged logo file written in every
    // other row is left out.
    QCOMPARE(imageCount(pdf) > 0, !present); // missing: the installed default logo
}

void TestAccountPrint::oversizedLetterheadKeepsToItsPlace() {
    // A header and footer of many lines, and a wide table in the header: made smaller to
    // fit the letterhead's band and the footer's room, never drawn over the address, the
    // invoice or the page number.
    QByteArray header = "{\\rtf1\\ansi\\trowd\\cellx9000\\cellx18000 WideLeft\\cell "
                        "WideRight\\cell\\row\\pard ";
    QByteArray footer = "{\\rtf1\\ansi ";
    // Builds sixteen header lines and sixteen footer lines, each word numbered so it can be
    // counted on the page.
    for (int i = 1; i <= 16; ++i) {
        header += "\\fs28 HeadLine" + QByteArray::number(i) + "\\par ";
        footer += "FootLine" + QByteArray::number(i) + "\\par ";
    }
    TAppSettings& s = m_db->settings();
    writeFile(s.PrintHeaderFile, header + "}");
    writeFile(s.PrintFooterFile, footer + "}");
    s.PrintOption = 2;
    const int id =
        add(m_client, int(TTransactionType::Invoice), 1, day(2025, 3, 17), {{"Consultation", 1.0}});
    const QString pdf = printTransaction(id, "oversized.pdf");
    QVERIFY(!pdf.isEmpty());
    const QSizeF paper = PdfText::pageSize(pdf);
    // 49 mm in points (49 / 25.4 × 72 ≈ 138.9): the top of the address window.
    const double windowTop = 49 / 25.4 * 72;
    double addressTop = 0;
    double pageNumberTop = 0;
    double lowestBody = 0;
    int head = 0;
    int foot = 0;
    // Sorts each word on page 1 into header words, footer words, the "Page" word and the remaining
    // words in the top half, which form the body.
    for (const Word& w : words(pdf, 1)) {
        if (w.text.startsWith("HeadLine") || w.text.startsWith("Wide")) {
            ++head;
            // Header words must end at least 5 points above the address window and stay at least
            // 56 points inside the right edge.
            QVERIFY2(w.box.bottom() < windowTop - 5, qPrintable(w.text));
            QVERIFY(w.box.right() <= paper.width() - 56);
        } else if (w.text.startsWith("FootLine")) {
            ++foot;
            // Footer words stay in the lower half of the page.
            QVERIFY(w.box.top() > paper.height() / 2);
        } else if (w.text == "Page") {
            pageNumberTop = w.box.top();
        } else if (w.box.top() < paper.height() / 2) {
            if (w.text == "Harbour" && addressTop == 0)
                addressTop = w.box.top();
            lowestBody = std::max(lowestBody, w.box.bottom());
        }
    }
    // 18 is the 16 HeadLine words plus WideLeft and WideRight, so shrinking dropped nothing from
    // the header.
    QCOMPARE(head, 18);
    QCOMPARE(foot, 16);
    // The address still begins at or below the window top, within half a point.
    QVERIFY(addressTop >= windowTop - 0.5);
    // A second pass is needed because the page number's top and the lowest body word are known
    // only after the first. Each footer word must lie between them.
    for (const Word& w : words(pdf, 1))
        if (w.text.startsWith("FootLine"))
            QVERIFY2(w.box.bottom() < pageNumberTop && w.box.top() > lowestBody,
                     qPrintable(w.text));
}

void TestAccountPrint::clientDetailsKeptWithTheTransaction() {
    // The details kept at saving win over the client's current ones...
    TAccount a(m_client);
    a.ttype = int(TTransactionType::Invoice);
    a.idetails = "Old Name Trading\r7 Former Road\r\nOldtown";
    a.lines = {{"Work", 10.0}};
    // Save returns the new row's id. The client details stored in idetails print instead of the
    // client's current record.
    const int kept = a.Save();
    const QStringList text = layoutLines(printTransaction(kept, "kept.pdf"));
    QVERIFY2(linesStartWith(text, {"Old Name Trading", "7 Former Road", "Oldtown"}),
             qPrintable(text.join(u'\n')));
    // The client's current name must not appear anywhere.
    QVERIFY(!text.join(u'\n').contains("Harbour Lane Ltd"));
    // ...and a transaction without them prints the client as it is now.
    const int bare = add(m_client, int(TTransactionType::Payment), 5, day(2025, 1, 2));
    const QStringList now = layoutLines(printTransaction(bare, "bare.pdf"));
    QVERIFY2(linesStartWith(now, {"Harbour Lane Ltd", "1 Quay Street", "Kingsbridge", "TQ7 1AB"}),
             qPrintable(now.join(u'\n')));
}

// Each row gives a filter, the expected rows as a reference followed by the amounts printed, texts
// that must be absent, the totals line, the closing line and notes describing the filter.
void TestAccountPrint::statementRunningBalance_data() {
    QTest::addColumn<TAccountFilter>("filter");
    QTest::addColumn<QStringList>("rows"); // ref, then the row's amounts as printed
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<QString>("totals");
    QTest::addColumn<QString>("closing");
    QTest::addColumn<QStringList>("notes");
    // An invoice counts with the amount stored when it was saved (141.00 at the 17.5% of the
    // time), not its lines at today's 20%.
    QTest::newRow("all") << TAccountFilter{} << QStringList{"INV-1 January advice 141.00 -141.00",
                                                            "CHQ-7 Cheque received 100.00 -41.00",
                                                            "CR-2 Goodwill 10.00 -31.00",
                                                            "DB-3 Postage 5.00 -36.00",
                                                            "INV-2 March work 60.00 -96.00",
                                                            "INV-3 April 1000.00 -1096.00"}
                         << QStringList{"144.00"} << "Totals 110.00 1206.00 -1096.00"
                         << "Balance due: £ 1096.00" << QStringList{"Balance due £ 1096.00"};
    // Credits add to the balance and debits take from it. Unfiltered: −141, then +100 gives −41,
    // +10 gives −31, −5 gives −36, −60 gives −96 and −1000 gives −1096; the totals are 110
    // credited and 1206 debited.
    TAccountFilter invoicesQ1;
    invoicesQ1.byDate = true;
    invoicesQ1.from = QDate(2025, 1, 1);
    invoicesQ1.to = QDate(2025, 3, 31);
    invoicesQ1.byType = true;
    invoicesQ1.type = int(TTransactionType::Invoice);
    QTest::newRow("invoices in a date range")
        << invoicesQ1
        << QStringList{"INV-1 January advice 141.00 -141.00", "INV-2 March work 60.00 -201.00"}
        << QStringList{"CHQ-7", "CR-2", "DB-3", "INV-3"} << "Totals 0.00 201.00 -201.00"
        << "Balance due: £ 201.00"
        << QStringList{"Showing Invoices",
                       "Period " + DaySerial::formatDate(day(2025, 1, 1)) + " to " +
                           DaySerial::formatDate(day(2025, 3, 31)),
                       "Invoices dated"};
    // Within a date range the balance starts from zero: the payment and the credit give 100, then
    // 110, which is in credit.
    TAccountFilter february;
    february.byDate = true;
    february.from = QDate(2025, 2, 1);
    february.to = QDate(2025, 2, 28);
    QTest::newRow("one month in credit")
        << february
        << QStringList{"CHQ-7 Cheque received 100.00 100.00", "CR-2 Goodwill 10.00 110.00"}
        << QStringList{"INV-1", "DB-3"} << "Totals 110.00 0.00 110.00"
        << "In credit: £ 110.00" << QStringList{"Transactions dated"};
    // A type filter on its own keeps every date.
    TAccountFilter debits;
    debits.byType = true;
    debits.type = int(TTransactionType::Debit);
    QTest::newRow("debits only") << debits << QStringList{"DB-3 Postage 5.00 -5.00"}
                                 << QStringList{"INV-1", "CHQ-7"} << "Totals 0.00 5.00 -5.00"
                                 << "Balance due: £ 5.00" << QStringList{"Debits only"};
}

void TestAccountPrint::statementRunningBalance() {
    QFETCH(TAccountFilter, filter);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, absent);
    QFETCH(QString, totals);
    QFETCH(QString, closing);
    QFETCH(QStringList, notes);
    // 20% differs from the 17.5% behind the stored 141, which shows that the statement uses stored
    // amounts.
    m_db->settings().PercentTax = 20;
    const TInvoiceLineItems lines{{"Consultation", 100.0}, {"Report", 20.0}};
    // Stored out of date order: the statement lists them by date.
    add(m_client, int(TTransactionType::Invoice), 60, day(2025, 3, 20), {{"Work", 50.0}}, "INV-2");
    // INV-2 was added before INV-1; date order must still put INV-1 first.
    add(m_client, int(TTransactionType::Invoice), 141, day(2025, 1, 10), lines, "INV-1");
    add(m_client, int(TTransactionType::Payment), 100, day(2025, 2, 1), {}, "CHQ-7");
    add(m_client, int(TTransactionType::Credit), 10, day(2025, 2, 15), {}, "CR-2");
    // A time of day on the date does not change where the row sorts.
    add(m_client, int(TTransactionType::Debit), 5, day(2025, 3, 5, QTime(16, 30)), {}, "DB-3");
    add(m_client, int(TTransactionType::Invoice), 1000, day(2025, 4, 1), {}, "INV-3");
    // Descriptions as the transactions carry them.
    TQuery::execute("UPDATE accounts SET tdesc = CASE trans_ref WHEN 'INV-1' THEN "
                    "'January advice' WHEN 'CHQ-7' THEN 'Cheque received' WHEN 'CR-2' THEN "
                    "'Goodwill' WHEN 'DB-3' THEN 'Postage' WHEN 'INV-2' THEN 'March work' ELSE "
                    "'April' END");
    // Another client's transactions never show.
    add(TClientDbFixture::addClient("Someone Else"), 0, 77, day(2025, 2, 2), {}, "OTHER");

    const QString pdf = printStatement(filter, QStringLiteral("statement.pdf"));
    QVERIFY(!pdf.isEmpty());
    const QStringList lines2 = layoutLines(pdf);
    const QString all = lines2.join(u'\n');
    qsizetype last = -1;
    // For each expected row: find the first line holding the reference followed by a space, check
    // that it ends with the amounts, and check that it comes after the previous row.
    for (const QString& row : rows) {
        const QString ref = row.section(u' ', 0, 0);
        const qsizetype at =
            lines2.indexOf(QRegularExpression("^.*" + QRegularExpression::escape(ref) + " .*$"));
        QVERIFY2(at >= 0, qPrintable(ref + "\n" + all));
        QVERIFY2(lines2.at(at).trimmed().endsWith(row.section(u' ', 1)), qPrintable(lines2.at(at)));
        QVERIFY2(at > last, "rows in date order");
        last = at;
    }
    // Another client's reference and amount must never show.
    for (const QString& piece : absent + QStringList{"OTHER", "77.00"})
        QVERIFY2(!all.contains(piece), qPrintable(piece));
    QVERIFY2(all.contains(totals), qPrintable(all));
    QVERIFY2(all.contains(closing), qPrintable(all));
    for (const QString& note : notes)
        QVERIFY2(all.contains(note), qPrintable(note + "\n" + all));
    QVERIFY(all.contains("STATEMENT"));
    QVERIFY(all.contains("Harbour Lane Ltd"));
    // The column headings of the statement table.
    QVERIFY(all.contains("Date Type Ref Description Credit Debit Balance"));
    QVERIFY(PdfText::run("pdfinfo", {pdf}).contains("Statement - Harbour Lane Ltd"));
}

void TestAccountPrint::addressInTheEnvelopeWindow_data() {
    QTest::addColumn<int>("paper");
    QTest::addColumn<bool>("statement");
    QTest::addColumn<QPointF>("window"); // the address's top-left corner, points
    // 20 mm across and 49 mm down, converted to points (about 56.7 and 138.9).
    const QPointF dl(20 / 25.4 * 72, 49 / 25.4 * 72);
    // 0.875 and 2 inches at 72 points per inch (63 and 144).
    const QPointF us(0.875 * 72, 2.0 * 72);
    QTest::newRow("A4 invoice") << int(QPageSize::A4) << false << dl;
    QTest::newRow("A4 statement") << int(QPageSize::A4) << true << dl;
    QTest::newRow("Letter invoice") << int(QPageSize::Letter) << false << us;
    QTest::newRow("Letter statement") << int(QPageSize::Letter) << true << us;
    // Small paper chosen in the print dialog: the columns shrink, nothing leaves the paper.
    QTest::newRow("A5 statement") << int(QPageSize::A5) << true << dl;
}

void TestAccountPrint::addressInTheEnvelopeWindow() {
    QFETCH(int, paper);
    QFETCH(bool, statement);
    QFETCH(QPointF, window);
    useLetterheadFiles();
    m_db->settings().PercentTax = 17.5;
    // A very long description and a seven-digit amount stretch the column widths.
    const int id = add(m_client, 0, 141, day(2025, 3, 17),
                       {{"Preparation of the annual accounts and the corporation tax return for "
                         "the year to 31 December 2024, with the directors' report",
                         1234567.89}});
    // Drawing directly with TAccountPrint skips TdmAccounts and the letterhead question, so the
    // paper size can be set on the writer.
    const TAccountMoney money = TAccountMoney::FromSettings(m_db->settings());
    TTransactionPrint invoice;
    QVERIFY(TTransactionPrint::Load(id, money, &invoice));
    const TStatementPrint list = TStatementPrint::Load(m_client, m_clientInfo, {}, money);
    const TLetterhead letterhead = TLetterhead::FromSettings(m_db->settings(), true);

    // The file is named after the paper key and the kind, so kept files do not overwrite each
    // other.
    const QString pdf = keptPath(QStringLiteral("%1-%2.pdf")
                                     .arg(QPageSize(QPageSize::PageSizeId(paper)).key(),
                                          statement ? "statement" : "invoice"));
    {
        // Writer and painter are scoped so the PDF is finished and closed before it is read below.
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::PageSizeId(paper)));
        // With zero margins, the page's coordinates are measured from the paper's edge, like the
        // window position.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        if (statement)
            TAccountPrint::DrawStatement(painter, writer, list, letterhead);
        else
            TAccountPrint::DrawTransaction(painter, writer, invoice, letterhead);
    }
    // Both the transaction and the statement must fit on one page.
    QCOMPARE(PdfText::pageCount(pdf), 1);
    const QSizeF size = PdfText::pageSize(pdf);
    // The page width must match the chosen paper, rounded to whole points.
    QCOMPARE(qRound(size.width()), QPageSize(QPageSize::PageSizeId(paper)).sizePoints().width());

    const QList<Word> page = words(pdf, 1);
    QVERIFY(!page.isEmpty());
    for (const Word& w : page) {
        // The first word of the client's name is taken only between 100 and 300 points down, so
        // other occurrences are ignored. It must sit within 2 points across, and between half a
        // point above and 8 points below the window's top.
        if (w.text == "Harbour" && w.box.top() > 100 && w.box.top() < 300) {
            QVERIFY2(qAbs(w.box.left() - window.x()) < 2,
                     qPrintable(QString::number(w.box.left())));
            QVERIFY2(w.box.top() >= window.y() - 0.5 && w.box.top() < window.y() + 8,
                     qPrintable(QString::number(w.box.top())));
        }
        // Everything within the side margins, nothing cut off at the paper's edge.
        QVERIFY2(w.box.left() >= window.x() - 1 && w.box.right() <= size.width() - window.x() + 1,
                 qPrintable(w.text + " " + QString::number(w.box.right())));
        // Every word must end more than 20 points above the bottom edge.
        QVERIFY(w.box.bottom() < size.height() - 20);
    }
    const QString text = squeezed(PdfText::text(pdf, 0, true));
    // The statement shows the running balance −141.00; the invoice shows the full line amount.
    QVERIFY(text.contains(statement ? "-141.00" : "1234567.89"));
    QVERIFY(text.contains("Page 1 of 1"));
}

// Each row gives statement or invoice, the number of items or transactions, the lines in each
// item's description, and the output kind chosen.
void TestAccountPrint::longPrintoutsContinue_data() {
    QTest::addColumn<bool>("statement");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("descriptionLines");
    QTest::addColumn<TOutputKind>("kind");
    QTest::newRow("invoice of many lines") << false << 70 << 1 << TOutputKind::PdfFile;
    QTest::newRow("invoice of multi-line items, preview")
        << false << 30 << 4 << TOutputKind::Preview;
    // One item longer than a page breaks inside itself instead of running off the page.
    QTest::newRow("invoice of one huge item") << false << 1 << 160 << TOutputKind::PdfFile;
    QTest::newRow("statement of many transactions, printer")
        << true << 90 << 1 << TOutputKind::Printer;
}

void TestAccountPrint::longPrintoutsContinue() {
    QFETCH(bool, statement);
    QFETCH(int, count);
    QFETCH(int, descriptionLines);
    QFETCH(TOutputKind, kind);
    m_db->settings().PrintOption = 2;
    m_db->settings().PercentTax = 20;
    useLetterheadFiles();
    // Item i's description is "Item" plus i in three digits, followed by descriptionLines − 1
    // "Part" lines joined by "\r\n". For example, item 7 with 2 lines is "Item007 work
    // done\r\nPart001 of the item".
    const auto item = [&](int i) {
        QStringList parts{QStringLiteral("Item%1 work done").arg(i, 3, 10, QLatin1Char('0'))};
        for (int l = 1; l < descriptionLines; ++l)
            parts << QStringLiteral("Part%1 of the item").arg(l, 3, 10, QLatin1Char('0'));
        return parts.join("\r\n");
    };
    TInvoiceLineItems lines;
    // For a statement, count debits of 1 are saved, with day(...) + i giving each a later date;
    // for an invoice, the lines collect into one transaction.
    for (int i = 1; i <= count; ++i) {
        if (statement)
            add(m_client, int(TTransactionType::Debit), 1, day(2024, 1, 1) + i, {},
                QStringLiteral("R%1").arg(i));
        else
            lines.append({item(i), 1.0});
    }
    // Each description becomes "Item" plus the id padded to three digits: substr with a start of
    // −3 keeps the last three characters, so id 7 gives "Item007 work". The order check below
    // expects the ids to run from 1 to count.
    if (statement)
        TQuery::execute("UPDATE accounts SET tdesc = 'Item' || substr('00' || id, -3) || ' work'");
    // The invoice is stored with amount 0; its printed net is the sum of its lines.
    const int id = statement ? 0 : add(m_client, 0, 0, day(2025, 3, 17), lines);
    const QString pdf = statement ? printStatement({}, "long-statement.pdf", kind)
                                  : printTransaction(id, "long-invoice.pdf", kind);
    QVERIFY(!pdf.isEmpty());
    // At least two pages are required, or nothing about continuing is tested.
    const int pages = PdfText::pageCount(pdf);
    QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));

    QString all;
    int totals = 0;
    // Each page must show "Page p of n" and the header and footer words. Where the table runs it
    // repeats the column heading, and every page after the first says "(continued)".
    for (int p = 1; p <= pages; ++p) {
        const QString text = squeezed(PdfText::text(pdf, p, true));
        all += text;
        QVERIFY2(text.contains(QStringLiteral("Page %1 of %2").arg(p).arg(pages)),
                 qPrintable(text));
        QVERIFY(text.contains(kHeaderWords));
        QVERIFY(text.contains(kFooterWords));
        // The columns' heading on every page the table runs on.
        const bool table = text.contains("Item") || text.contains("Part");
        if (table)
            QVERIFY2(text.contains(statement ? "Credit Debit Balance" : "Description Amount"),
                     qPrintable(QStringLiteral("page %1").arg(p)));
        // The table starts on the first page, however tall its first row.
        if (p == 1)
            QVERIFY(text.contains("Item001"));
        if (p > 1)
            QVERIFY(text.contains("(continued)"));
        // Over all pages, the closing sum line must appear exactly once, on whichever page the
        // table ends.
        totals += text.count(statement ? "Balance due:" : "Total:");
    }
    QCOMPARE(totals, 1);
    // Every item and every part of one once, in order.
    const auto numbers = [&](const QString& prefix) {
        QList<int> found;
        // Exactly three digits followed by a word boundary, so a longer number such as "0010" does
        // not match.
        auto it = QRegularExpression(prefix + "(\\d{3})\\b").globalMatch(all);
        while (it.hasNext())
            found << it.next().captured(1).toInt();
        return found;
    };
    // Each item appears once, in order from 1 to count, across all pages.
    const QList<int> items = numbers("Item");
    QCOMPARE(items.size(), count);
    for (int i = 0; i < count; ++i)
        QCOMPARE(items.at(i), i + 1);
    // For example, 30 items of 4 lines give 90 Part numbers; one-line descriptions give none.
    QCOMPARE(numbers("Part").size(), count * (descriptionLines - 1));
    // Every line is 1.00, so the net equals the count.
    if (!statement)
        QVERIFY(all.contains(QStringLiteral("Net: £ %1.00").arg(count)));
}

void TestAccountPrint::trickyCharacters() {
    // 123 characters without a space, wider than the description column.
    const QString longWord = QString(120, u'W') + "END";
    TAccount a(m_client);
    a.ttype = int(TTransactionType::Invoice);
    // Ampersands, angle brackets, quotes, and %1 and %n, which QString::arg and tr treat as
    // placeholders, must all print as typed.
    a.trans_ref = "R&D <1> \"q\"";
    a.tdesc = "Zoë's 50% \"special\" rate\r\n— for O'Neill-Ångström";
    // Braces and a backslash in the client details must print as text.
    a.idetails = "Müller & Söhne <GmbH>\r{Quay} 1\\2\r\n\tKöln";
    // The first line holds a tab and a line break; after squeezing, the tab reads as a single
    // space.
    a.lines = {{"Fees & <b>expenses</b> €5 ½ %1 %n\r\nSecond line\tafter a tab", 10.0},
               {longWord, 1.0},
               {"", 2.0}};
    const int id = a.Save();
    const QString pdf = printTransaction(id, "tricky.pdf");
    QVERIFY(!pdf.isEmpty());
    // Without the layout flag, this is the page's text in reading order.
    const QString text = squeezed(PdfText::text(pdf));
    for (const char* piece :
         {"Fees & <b>expenses</b> €5 ½ %1 %n", "Second line after a tab", "R&D <1> \"q\"",
          "Zoë's 50% \"special\" rate", "— for O'Neill-Ångström", "Müller & Söhne <GmbH>",
          "{Quay} 1\\2", "Köln"})
        QVERIFY2(text.contains(QString::fromUtf8(piece)), qPrintable(piece + ("\n" + text)));
    // 10 + 1 + 2 = 13; the line with an empty description still counts.
    QVERIFY(squeezed(PdfText::text(pdf, 0, true)).contains("Net: £ 13.00"));
    // A word wider than the column is broken, not cut off.
    QString joined = text;
    // The long word may be broken over lines; once all whitespace is removed, it must come back
    // whole.
    joined.remove(QRegularExpression("\\s"));
    QVERIFY(joined.contains(longWord));
}

void TestAccountPrint::nothingToPrint() {
    m_db->settings().PrintOption = 0;
    // A transaction deleted meanwhile: said so, before any question.
    QVERIFY(printTransaction(999, "gone.pdf").isEmpty());
    // PrintOption 0 would ask about the letterhead, yet a transaction id that does not exist
    // produces only this message.
    QCOMPARE(TMessages::shown(), QStringList{"This transaction no longer exists."});
    // No client open: nothing asked, nothing printed.
    TMessages::shown().clear();
    TReportOutput::setNextChoice({TOutputKind::PdfFile, keptPath("none.pdf")});
    // Client 0 means no client is open: printing returns Cancelled without a message and without
    // writing the queued file.
    QCOMPARE(TdmAccounts::PrintStatement(nullptr, 0, QString(), {}),
             TReportOutput::Result::Cancelled);
    QVERIFY(TMessages::shown().isEmpty());
    QVERIFY(!QFile::exists(keptPath("none.pdf")));
}

QTEST_MAIN(TestAccountPrint)
#include "tst_accountprint.moc"
