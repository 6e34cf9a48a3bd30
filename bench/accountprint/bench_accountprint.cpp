// Draws generated statements and invoices of growing length to PDF files and reports the time
// per page. Every account printout is drawn twice (once to count its pages for "Page n of m"),
// so beside each figure stands the client sheet drawn once through the page writer, with notes
// long enough for about as many pages, measured in the same run.
//   bench_accountprint [rows...]   (default 100 1000 5000)

#include "accounts/transactiontype.h"
#include "print/account_print.h"
#include "print/client_sheet.h"
#include "print/pagewriter.h"
#include "print/reportoutput.h"
#include "timing.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

namespace {
// Builds seeded statements and invoices of a given row count, draws each into a PDF through
// TAccountPrint three times, and prints the best and median milliseconds and the time per page.
// The page count each printout returns then sizes a client sheet. That sheet is drawn through one
// TPageWriter and timed the same way, so each output row sets the two per-page figures side by
// side.
const QStringList kWords =
    QStringLiteral("advice meeting quarterly review letter draft account payment "
                   "schedule report receipt consultation return preparation")
        .split(QLatin1Char(' '));

// Picks count words with replacement, uniform over kWords, and joins them with spaces; count 0
// gives an empty string.
QString words(QRandomGenerator& rng, int count) {
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << kWords.at(int(rng.bounded(qsizetype(kWords.size()))));
    return out.join(QLatin1Char(' '));
}

TStatementPrint statement(int rows) {
    // The fixed seed gives the same statement for the same row count on every run.
    QRandomGenerator rng(42);
    TStatementPrint s;
    s.clientId = 7;
    s.clientInfo = QStringLiteral("Bench Client Ltd\r1 High Street\r\nTown\r\nAB1 2CD");
    s.printedOn = QDate(2025, 3, 17);
    s.money.currencySymbol = QStringLiteral("£");
    for (int i = 0; i < rows; ++i) {
        TAccountRow r;
        r.id = i + 1;
        r.tdate = 45000 + i;
        r.ttype = int(rng.bounded(4));
        r.trans_ref = QStringLiteral("R%1").arg(i + 1);
        r.tdesc = words(rng, 2 + int(rng.bounded(12)));
        // tvalue runs from 0.00 to 999.99. The same amount in hundredths goes to credit when
        // TransactionTypes::isCredit holds for the type, and to debit otherwise.
        r.tvalue = double(rng.bounded(100000)) / 100;
        (TransactionTypes::isCredit(r.ttype) ? r.credit : r.debit) = qint64(r.tvalue * 100);
        s.rows.append(r);
    }
    return s;
}

TTransactionPrint invoice(int lines) {
    // Also repeatable: each line has a 3 to 32 word description and an amount from 0.00 to 499.99.
    QRandomGenerator rng(43);
    TAccount a(7);
    a.id = 1;
    a.ttype = int(TTransactionType::Invoice);
    for (int i = 0; i < lines; ++i)
        a.lines.append({words(rng, 3 + int(rng.bounded(30))), double(rng.bounded(50000)) / 100});
    TAccountMoney money;
    money.currencySymbol = QStringLiteral("£");
    money.percentTax = 17.5;
    money.taxLabel = QStringLiteral("VAT");
    return TTransactionPrint::For(a, QStringLiteral("Bench Client Ltd\r1 High Street"), money);
}

struct Run {
    int pages = 0;
    Timing ms;
};

// run.pages is overwritten on each of the three runs, so it keeps the last run's count; a failed
// write ends the bench through qFatal.
Run time(const QString& path, const std::function<int(QPainter&, QPagedPaintDevice&)>& draw) {
    Run run;
    run.ms = timeRuns(
        3,
        [&] {
            if (!TReportOutput::WritePdf(
                    path, QStringLiteral("Bench"),
                    [&](QPainter& p, QPagedPaintDevice& d) { run.pages = draw(p, d); }))
                qFatal("the PDF file could not be written");
        },
        1e3);
    return run;
}

// The client sheet with notes of about `pages` pages: the page writer alone, drawn once.
Run sheet(const QString& path, int pages) {
    QRandomGenerator rng(44);
    TClientSheetData data;
    data.clientId = 7;
    data.labels = TClientSheet::labels({});
    data.values.insert(QStringLiteral("ledtCompanyName"), QStringLiteral("Bench Client Ltd"));
    QStringList notes;
    // The notes get 58 eight-word lines per requested page, joined by \r\n; 0 pages gives empty
    // notes.
    for (int i = 0; i < pages * 58; ++i)
        notes << words(rng, 8);
    data.values.insert(QStringLiteral("memNotes"), notes.join(QStringLiteral("\r\n")));
    return time(path, [&](QPainter& p, QPagedPaintDevice& d) {
        TPageWriter w(p, d);
        TClientSheet::draw(w, data);
        // The writer's page number after drawing counts as the sheet's pages.
        return w.pageNumber();
    });
}
} // namespace

int main(int argc, char* argv[]) {
    // A platform already set is kept; otherwise offscreen lets the bench run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QList<int> sizes;
    for (const QString& arg : app.arguments().mid(1))
        sizes << arg.toInt();
    if (sizes.isEmpty())
        sizes = {100, 1000, 5000};

    // Every PDF goes to this one path, each write replacing the last, and the folder is removed
    // when main returns.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.pdf"));
    TLetterhead letterhead; // without: no files to read
    QTextStream out(stdout);
    out << "printout        rows  pages  best ms  median ms  ms/page | client sheet pages  "
           "ms/page\n";
    // Widths line up under the header, and width 0 before " |" leaves the separator unpadded.
    // max(1, pages) avoids dividing by zero: 420.0 ms over 12 pages prints 35.00.
    const auto line = [&](const char* what, int rows, const Run& r, const Run& peer) {
        out << qSetFieldWidth(14) << Qt::left << what << Qt::right << qSetFieldWidth(6) << rows
            << qSetFieldWidth(7) << r.pages << qSetFieldWidth(9)
            << QString::number(r.ms.best, 'f', 1) << qSetFieldWidth(11)
            << QString::number(r.ms.median, 'f', 1) << qSetFieldWidth(9)
            << QString::number(r.ms.best / std::max(1, r.pages), 'f', 2) << qSetFieldWidth(0)
            << " |" << qSetFieldWidth(19) << peer.pages << qSetFieldWidth(9)
            << QString::number(peer.ms.best / std::max(1, peer.pages), 'f', 2) << qSetFieldWidth(0)
            << "\n";
        out.flush();
    };
    for (int rows : sizes) {
        const TStatementPrint s = statement(rows);
        const Run r = time(path, [&](QPainter& p, QPagedPaintDevice& d) {
            return TAccountPrint::DrawStatement(p, d, s, letterhead);
        });
        // The sheet is asked for as many pages as this statement drew, so both ms/page figures
        // cover similar lengths.
        line("statement", rows, r, sheet(path, r.pages));
        const TTransactionPrint i = invoice(rows);
        const Run v = time(path, [&](QPainter& p, QPagedPaintDevice& d) {
            return TAccountPrint::DrawTransaction(p, d, i, letterhead);
        });
        line("invoice", rows, v, sheet(path, v.pages));
    }
    return 0;
}
