/*
 * Runs the financial reports over a chosen period. The report combo decides whether the period
 * applies and which display format the date editors use. That format is derived from the system
 * short date format by split and join: either a day format with a four-digit year, or a month
 * format with the day fields removed. Execute and Export both check the period as FR::period
 * adjusts it and build the table with FR::table. Execute then draws the table through
 * TReportOutput, while Export writes it as CSV and remembers the folder of the last successful
 * export.
 */
#include "accounts/reportsdialog.h"

#include "platform/busycursor.h"
#include "print/pagewriter.h"
#include "print/report_table.h"
#include "print/reportoutput.h"
#include "shell/buttons.h"
#include "shell/messages.h"
#include "shell/settings.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace FR = FinancialReports;

namespace {
// A date format cut into its fields (runs of one letter, "dd", "MMM", "yy") and the text
// between them (separators and quoted literals), in order.
struct Part {
    QString text;
    QChar field; // the letter of a field; null for a separator
};

// Walks the format once, taking at each step a quoted literal, a run of one repeated letter, or a
// run of other non-letters. Example: "dd 'de' MMM" gives "dd" as a d field, " 'de' " as one
// separator and "MMM" as an M field.
QList<Part> split(const QString& format) {
    QList<Part> parts;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        qsizetype j = i + 1;
        if (c == u'\'') {
            // A quoted literal, '' being a quote inside it.
            while (j < format.size()) {
                // Inside quotes, a doubled quote is skipped as a pair; a single quote ends the
                // literal and is kept in it. An unclosed literal runs to the end of the format.
                if (format[j] == u'\'' && j + 1 < format.size() && format[j + 1] == u'\'')
                    j += 2;
                else if (format[j++] == u'\'')
                    break;
            }
        } else if (c.isLetter()) {
            while (j < format.size() && format[j] == c)
                ++j;
        } else {
            while (j < format.size() && !format[j].isLetter() && format[j] != u'\'')
                ++j;
        }
        const QString text = format.mid(i, j - i);
        // Neighbouring non-field pieces merge into one separator Part, so two separator Parts
        // never stand in a row; monthFormat relies on this when it drops a day field with one
        // neighbour.
        if (!parts.isEmpty() && !c.isLetter() && parts.back().field.isNull())
            parts.back().text += text;
        else
            parts.append({text, c.isLetter() ? c : QChar()});
        i = j;
    }
    return parts;
}

QString join(const QList<Part>& parts) {
    QString out;
    for (const Part& p : parts)
        out += p.text;
    return out;
}

QString documentsFolder() {
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when no documents folder is reported or it does not exist.
    if (docs.isEmpty() || !QDir(docs).exists())
        docs = QDir::homePath();
    return docs;
}

QString systemShortFormat() {
    return QLocale::system().dateFormat(QLocale::ShortFormat);
}
} // namespace

TfrmReports::TfrmReports(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmReports"));
    setWindowTitle(QStringLiteral("Reports"));

    auto* gbReport = new QGroupBox(QStringLiteral("&Select a report"), this);
    gbReport->setObjectName(QStringLiteral("gbReport"));
    m_cmbReport = new QComboBox(gbReport);
    m_cmbReport->setObjectName(QStringLiteral("cmbReport"));
    m_cmbReport->addItems(FR::names());
    m_cmbReport->setAccessibleName(QStringLiteral("Select a report"));
    auto* reportLayout = new QVBoxLayout(gbReport);
    reportLayout->addWidget(m_cmbReport);

    m_gbOptions = new QGroupBox(QStringLiteral("Period to cover"), this);
    m_gbOptions->setObjectName(QStringLiteral("gbOptions"));
    // Makes a calendar-popup date editor for the years 1900 to 9999 and its label. The label is
    // set as its buddy so the mnemonic focuses the editor, and the accessible name is the caption
    // without its '&'.
    const auto picker = [this](const char* name, const QString& caption, QLabel** label) {
        *label = new QLabel(caption, m_gbOptions);
        auto* edit = new QDateEdit(m_gbOptions);
        edit->setObjectName(QLatin1String(name));
        edit->setCalendarPopup(true);
        edit->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
        edit->setAccessibleName(QString(caption).remove(u'&'));
        (*label)->setBuddy(edit);
        return edit;
    };
    QLabel* lblFrom = nullptr;
    QLabel* lblTo = nullptr;
    m_dtFrom = picker("dtFrom", QStringLiteral("&From:"), &lblFrom);
    m_dtTo = picker("dtTo", QStringLiteral("&To:"), &lblTo);
    auto* periodLayout = new QGridLayout(m_gbOptions);
    periodLayout->addWidget(lblFrom, 0, 0);
    periodLayout->addWidget(m_dtFrom, 0, 1);
    periodLayout->addWidget(lblTo, 1, 0);
    periodLayout->addWidget(m_dtTo, 1, 1);
    periodLayout->setColumnStretch(1, 1);

    m_btnExecute = MakeButton(this, "btnExecute", QStringLiteral("&Execute report"),
                              QStringLiteral("Print, preview or save the report as a PDF file"));
    m_btnExecute->setDefault(true);
    m_btnExport = MakeButton(this, "btnExportCsv", QStringLiteral("E&xport CSV..."),
                             QStringLiteral("Save the report as a CSV file for a spreadsheet"));
    m_btnClose = MakeButton(this, "btnClose", QStringLiteral("&Close"));

    auto* left = new QVBoxLayout;
    left->addWidget(gbReport);
    left->addWidget(m_gbOptions);
    left->addStretch();
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_btnExecute);
    buttons->addWidget(m_btnExport);
    buttons->addStretch();
    buttons->addWidget(m_btnClose);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    // The dialog keeps to its layout's size hint instead of being resizable.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_cmbReport->setMinimumContentsLength(28);

    connect(m_cmbReport, &QComboBox::currentIndexChanged, this, &TfrmReports::cmbReportChange);
    connect(m_btnExecute, &QPushButton::clicked, this, &TfrmReports::btnExecuteClick);
    connect(m_btnExport, &QPushButton::clicked, this, &TfrmReports::btnExportClick);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);

    // Display formats are set before the first dates go in. The default period runs from seven
    // days before today through today.
    cmbReportChange();
    const QDate today = QDate::currentDate();
    setPeriod(today.addDays(-7), today);
}

FR::Report TfrmReports::report() const {
    // An empty combo's index of -1 maps to the first report.
    return FR::Report(std::max(0, m_cmbReport->currentIndex()));
}

void TfrmReports::setReport(FR::Report report) {
    m_cmbReport->setCurrentIndex(int(report));
}

QDate TfrmReports::from() const {
    return m_dtFrom->date();
}

QDate TfrmReports::to() const {
    return m_dtTo->date();
}

void TfrmReports::setPeriod(const QDate& from, const QDate& to) {
    m_dtFrom->setDate(from);
    m_dtTo->setDate(to);
}

QString TfrmReports::dayFormat(const QString& localeShortFormat) {
    // Each year field becomes "yyyy" whatever its length; for example, "d/M/yy" becomes
    // "d/M/yyyy". A result without a 'd' or an 'M' is replaced by "dd/MM/yyyy".
    QList<Part> parts = split(localeShortFormat);
    // A two-digit year could not tell 1925 from 2025.
    for (Part& p : parts) {
        if (p.field == u'y')
            p.text = QStringLiteral("yyyy");
    }
    const QString format = join(parts);
    return format.contains(u'd') && format.contains(u'M') ? format : QStringLiteral("dd/MM/yyyy");
}

QString TfrmReports::monthFormat(const QString& localeShortFormat) {
    // Starts from dayFormat, so the year already has four digits.
    QList<Part> parts = split(dayFormat(localeShortFormat));
    // Each day field goes with the separator that joins it to the rest: the one after it when
    // it leads, else the one before it.
    for (qsizetype i = 0; i < parts.size();) {
        if (parts[i].field != u'd') {
            ++i;
            continue;
        }
        // Example: "dd/MM/yyyy" loses "dd" and the "/" after it, giving "MM/yyyy"; "yyyy-MM-dd"
        // loses "-" and "dd", giving "yyyy-MM". A day field with no separator beside it is removed
        // alone.
        if (i == 0 && parts.size() > 1 && parts[1].field.isNull()) {
            parts.remove(0, 2);
        } else if (i > 0 && parts[i - 1].field.isNull()) {
            parts.remove(i - 1, 2);
            // After two entries are removed, i steps back so the Part that moved into place is
            // checked next.
            --i;
        } else {
            parts.remove(i);
        }
    }
    const QString format = join(parts);
    return format.contains(u'M') && format.contains(u'y') ? format : QStringLiteral("MM/yyyy");
}

void TfrmReports::cmbReportChange() {
    const FR::Report r = report();
    // Clients owing takes no period, so the date editors are disabled for it.
    m_gbOptions->setEnabled(r != FR::ClientsOwing);
    const QString format =
        r == FR::MonthlySummary ? monthFormat(systemShortFormat()) : dayFormat(systemShortFormat());
    m_dtFrom->setDisplayFormat(format);
    m_dtTo->setDisplayFormat(format);
}

// Gives the output name: the report name followed by today's ISO date for clients owing, or by the
// first and last ISO dates of the period for the other reports.
QString TfrmReports::outputName() const {
    const FR::Report r = report();
    const QString name = FR::names().value(r);
    if (r == FR::ClientsOwing)
        return QStringLiteral("%1 %2").arg(name, QDate::currentDate().toString(Qt::ISODate));
    QDate first, last;
    // The dates in the name are those FR::period hands back, not the raw editor values.
    FR::period(r, from(), to(), &first, &last);
    return QStringLiteral("%1 %2 to %3")
        .arg(name, first.toString(Qt::ISODate), last.toString(Qt::ISODate));
}

bool TfrmReports::periodIsValid() {
    const FR::Report r = report();
    if (r == FR::ClientsOwing)
        return true;
    QDate first, last;
    FR::period(r, from(), to(), &first, &last);
    // The check runs on the adjusted dates. When they are out of order the user is told, focus
    // goes to To, and false stops the caller.
    if (first <= last)
        return true;
    TMessages::information(this, QStringLiteral("The period to cover ends before it starts. "
                                                "Please choose a \"To\" date on or after the "
                                                "\"From\" date."));
    m_dtTo->setFocus();
    return false;
}

FR::Table TfrmReports::table() const {
    const TAppSettings& settings = TAppSettings::instance();
    // The busy cursor object lives for the length of the FR::table call.
    TBusyCursor busy;
    return FR::table(report(), from(), to(), settings.PercentTax, settings.TaxLabel);
}

void TfrmReports::btnExecuteClick() {
    if (!periodIsValid())
        return;
    const TAppSettings& settings = TAppSettings::instance();
    TReportTableData data;
    // The data is filled before Run, and the drawing callback captures it by reference.
    data.table = table();
    data.practiceName = settings.CompanyName;
    data.currency = settings.CurrencySymbol;
    data.printedOn = QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    TReportOutput::Run(this, outputName(), [&data](QPainter& painter, QPagedPaintDevice& device) {
        TPageWriter writer(painter, device);
        TReportTable::draw(writer, data);
    });
}

void TfrmReports::btnExportClick() {
    if (!periodIsValid())
        return;
    QString name = TReportOutput::pdfFileName(outputName());
    name.chop(4); // ".pdf"
    // The last successful export folder is reused while it still exists; otherwise the documents
    // folder is used.
    const QString folder =
        !m_csvFolder.isEmpty() && QDir(m_csvFolder).exists() ? m_csvFolder : documentsFolder();
    QString path = TMessages::saveFile(this, QStringLiteral("Export CSV"),
                                       QDir(folder).filePath(name + QStringLiteral(".csv")),
                                       QStringLiteral("CSV files (*.csv);;All files (*)"));
    if (path.isEmpty())
        return;
    // A name typed without a suffix gets ".csv", while one with any suffix is kept: "summary"
    // becomes "summary.csv", and "summary.txt" stays as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");

    // A spreadsheet takes the file for UTF-8 by its byte order mark; without it, names with
    // accents come out garbled.
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + FR::csv(table());
    // Written beside the target and renamed over it at the end: a failure leaves neither a
    // half-written file nor a damaged earlier one.
    QSaveFile file(path);
    // A short write counts as a failure, just like an open error; only a complete write is
    // committed.
    bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    if (written)
        written = file.commit();
    else
        file.cancelWriting();
    if (!written) {
        // The message shows the path with the platform's separators and the error text from
        // QSaveFile.
        TMessages::error(this, QStringLiteral("The file \"%1\" could not be written.\n\n%2")
                                   .arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    // Only a successful export updates the remembered folder.
    m_csvFolder = QFileInfo(path).absolutePath();
}
