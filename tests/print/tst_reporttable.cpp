// Tests spell their expected texts as plain literals.
#undef QT_NO_CAST_FROM_ASCII
#include "drawnpdf.h"
#include "pdftext.h"
#include "print/pagewriter.h"
#include "print/report_table.h"

#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

// The printed financial report: a table drawn over as many pages as it needs, written to PDF
// files on A4 and Letter and read back word by word.
namespace {
using Table = FinancialReports::Table;
constexpr double kPoints = 72.0;

struct Word {
    int page;
    QString text;
    QRectF box; // points from the paper's top-left corner
};

// Every word of the file with its page and box, in reading order.
QList<Word> words(const QString& path) {
    const QString html = PdfText::run(QStringLiteral("pdftotext"),
                                      {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    static const QRegularExpression re(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
        "yMax=\"([\\d.]+)\">([^<]*)</word>");
    QList<Word> out;
    int page = 0;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith("<page")) {
            ++page;
            continue;
        }
        const QString text = m.captured(5)
                                 .replace("&amp;", "&")
                                 .replace("&lt;", "<")
                                 .replace("&gt;", ">")
                                 .replace("&quot;", "\"")
                                 .replace("&apos;", "'");
        out.append({page, text,
                    QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                           QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return out;
}

QList<Word> find(const QList<Word>& all, const QString& text) {
    QList<Word> found;
    for (const Word& w : all) {
        if (w.text == text)
            found << w;
    }
    return found;
}

// A transactions table of count rows: ids R0001..., every seventh company name long enough to
// wrap, amounts of different widths, a totals line.
TReportTableData transactions(int count, const QString& longName) {
    TReportTableData d;
    d.practiceName = "Harbour Lane Consulting";
    d.printedOn = "17/03/2025 14:30";
    d.currency = "£";
    Table& t = d.table;
    t.title = "Transactions";
    t.period = "01/03/2024 – 31/03/2024";
    t.headers = {"ID", "Client ID", "Company name", "Type", "Date", "Value", "Amount"};
    t.kinds = {Table::Number, Table::Number, Table::Text,  Table::Text,
               Table::Date,   Table::Amount, Table::Amount};
    for (int i = 1; i <= count; ++i) {
        const QString amount = QString::number(i * 1234.5, 'f', 2);
        t.rows << QStringList{QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0')),
                              QString::number(i % 50 + 1),
                              i % 7 == 0 ? longName : QStringLiteral("Client %1 Ltd").arg(i),
                              "Payment",
                              "05/03/2024",
                              amount,
                              amount};
    }
    t.csvRows = t.rows;
    t.totals = {"", "", "Total", "", "", "", "999999.99"};
    return d;
}
} // namespace

class TestReportTable : public QObject {
    Q_OBJECT

private slots:
    // QUILLON_KEEP_PDF=1 keeps the printouts to look at.
    void initTestCase() {
        if (qEnvironmentVariableIsSet("QUILLON_KEEP_PDF")) {
            m_dir.setAutoRemove(false);
            qInfo("printouts kept in %s", qPrintable(m_dir.path()));
        }
    }
    void longTableOverSeveralPages_data();
    void longTableOverSeveralPages();
    void longNamesWrapOrEndInEllipsis();
    void columnWidths_data();
    void columnWidths();
    void emptyReport();

private:
    QTemporaryDir m_dir;
};

void TestReportTable::longTableOverSeveralPages_data() {
    QTest::addColumn<int>("paper");
    QTest::newRow("A4") << int(QPageSize::A4);
    QTest::newRow("Letter") << int(QPageSize::Letter);
}

void TestReportTable::longTableOverSeveralPages() {
    QFETCH(int, paper);
    const int count = 150;
    const TReportTableData data =
        transactions(count, "The Very Long Name Partnership of Accountants and Tax Advisers LLP");
    const QString path = m_dir.filePath(QStringLiteral("transactions-%1.pdf").arg(paper));
    QVERIFY(writeDrawnPdf(path, QPageSize::PageSizeId(paper),
                     [&](TPageWriter& w) { TReportTable::draw(w, data); }));
    const int pages = PdfText::pageCount(path);
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
    const QSizeF paperSize = PdfText::pageSize(path);
    const QList<Word> all = words(path);

    // The letterhead, title and period once, on the first page; the practice's name on every
    // page.
    QCOMPARE(find(all, "Harbour").size(), pages);
    for (const char* w : {"Printed:", "14:30", "Period:", "31/03/2024"}) {
        QCOMPARE(find(all, w).size(), 1);
        QCOMPARE(find(all, w).first().page, 1);
    }

    // Headings at the top of every page, the amounts headed with the currency; every
    // further page says what it continues.
    const QList<Word> headings = find(all, "(£)");
    QCOMPARE(headings.size(), 2 * pages);
    QCOMPARE(find(all, "Company").size(), pages);
    QCOMPARE(find(all, "(continued)").size(), pages - 1);
    for (int page = 1; page <= pages; ++page) {
        double headingY = -1, firstRowY = 1e9;
        for (const Word& w : all) {
            if (w.page != page)
                continue;
            if (w.text == "Company")
                headingY = w.box.top();
            if (w.text.startsWith("R0"))
                firstRowY = std::min(firstRowY, w.box.top());
        }
        QVERIFY2(headingY > 0 && headingY < firstRowY, qPrintable(QString::number(page)));
    }
    // "Page n" on every page.
    QCOMPARE(find(all, "Page").size(), pages);

    // Every row once, in order, nothing lost between pages.
    int expected = 1;
    for (const Word& w : all) {
        if (w.text.startsWith("R0")) {
            QCOMPARE(w.text, QStringLiteral("R%1").arg(expected, 4, 10, QLatin1Char('0')));
            ++expected;
        }
    }
    QCOMPARE(expected, count + 1);

    // Figures right-aligned: the amounts of short and long rows end at one edge, and every
    // word stays inside the margins.
    const double valueRight = find(all, "1234.50").first().box.right();
    const double amountRight = find(all, "1234.50").last().box.right();
    QVERIFY(amountRight > valueRight + 20);
    QVERIFY(qAbs(find(all, "185175.00").first().box.right() - valueRight) < 0.5);
    QVERIFY(qAbs(find(all, "185175.00").last().box.right() - amountRight) < 0.5);
    QVERIFY(qAbs(find(all, "999999.99").first().box.right() - amountRight) < 0.5);
    for (const Word& w : all) {
        QVERIFY2(w.box.left() >= 0.5 * kPoints - 0.5 &&
                     w.box.right() <= paperSize.width() - 0.5 * kPoints,
                 qPrintable(w.text));
        QVERIFY2(w.box.bottom() <= paperSize.height() - 0.2 * kPoints, qPrintable(w.text));
    }

    // The totals after the last row, on the last page, in bold.
    const Word total = find(all, "Total").first();
    QCOMPARE(total.page, pages);
    QVERIFY(total.box.top() > find(all, "R0150").first().box.top());
}

void TestReportTable::longNamesWrapOrEndInEllipsis() {
    // A name that wraps onto a second line is printed whole; one too long for three lines
    // ends in an ellipsis, and the row still fits its column.
    const QString wraps = "Morgan Whitfield Harrington and Associates Chartered Accountants ENDA";
    const QString endless = QString("Endless Name Company ").repeated(20) + "ENDB";
    TReportTableData data = transactions(14, wraps);
    data.table.rows[6][2] = endless; // row 7, the first long one, is now far too long
    const QString path = m_dir.filePath(QStringLiteral("names.pdf"));
    QVERIFY(writeDrawnPdf(path, QPageSize::A4, [&](TPageWriter& w) { TReportTable::draw(w, data); }));
    QCOMPARE(PdfText::pageCount(path), 1);
    const QList<Word> all = words(path);

    const Word enda = find(all, "ENDA").first();
    const Word morgan = find(all, "Morgan").first();
    QVERIFY(enda.box.top() > morgan.box.top() + 5); // on a line below the first
    QVERIFY(find(all, "ENDB").isEmpty());
    const QString text = PdfText::text(path);
    QVERIFY2(text.contains(QStringLiteral("\u2026")), qPrintable(text));
    // The row after the long ones starts below their last line.
    QVERIFY(find(all, "R0008").first().box.top() > find(all, "Endless").last().box.bottom());
    // Company names stay left of the type column.
    const double typeLeft = find(all, "Type").first().box.left();
    for (const char* w : {"ENDA", "Endless", "Chartered"}) {
        for (const Word& word : find(all, w))
            QVERIFY2(word.box.right() < typeLeft, qPrintable(w));
    }
}

void TestReportTable::columnWidths_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("pageWidth");
    QTest::newRow("short names, full width") << "A Ltd" << 7.0;
    QTest::newRow("long names wrap") << QString("Long Company Name ").repeated(6) << 7.0;
    QTest::newRow("narrow paper") << QString("Long Company Name ").repeated(6) << 5.5;
}

void TestReportTable::columnWidths() {
    QFETCH(QString, name);
    QFETCH(double, pageWidth);
    TReportTableData data = transactions(20, name);
    for (QStringList& row : data.table.rows)
        row[2] = name;
    const QString path = m_dir.filePath(QStringLiteral("widths.pdf"));
    QList<double> widths;
    QVERIFY(writeDrawnPdf(path, QPageSize::A4, [&](TPageWriter& w) {
        widths = TReportTable::columnWidths(w, data, pageWidth);
        w.setFont(9, true);
        // Every heading fits its column.
        for (int c = 0; c < widths.size(); ++c)
            QVERIFY2(w.textWidth(TReportTable::heading(data, c)) < widths[c],
                     qPrintable(TReportTable::heading(data, c)));
    }));
    QCOMPARE(widths.size(), 7);
    double sum = 0;
    for (double w : widths)
        sum += w;
    // The table takes the page's width, no more; the company column at least an inch.
    QVERIFY2(qAbs(sum - pageWidth) < 0.01, qPrintable(QString::number(sum)));
    QVERIFY(widths[2] >= 1.0);
    QCOMPARE(TReportTable::heading(data, 5), QStringLiteral("Value (£)"));
    QCOMPARE(TReportTable::heading(data, 2), QStringLiteral("Company name"));
    data.currency.clear();
    QCOMPARE(TReportTable::heading(data, 5), QStringLiteral("Value"));
}

void TestReportTable::emptyReport() {
    TReportTableData data = transactions(0, QString());
    const QString path = m_dir.filePath(QStringLiteral("empty.pdf"));
    QVERIFY(writeDrawnPdf(path, QPageSize::A4, [&](TPageWriter& w) { TReportTable::draw(w, data); }));
    QCOMPARE(PdfText::pageCount(path), 1);
    const QString text = PdfText::text(path);
    QVERIFY2(text.contains("Nothing to report for this period."), qPrintable(text));
    QVERIFY(text.contains("Company name"));
    QVERIFY(!text.contains("Total")); // no totals line under no rows
}

QTEST_MAIN(TestReportTable)
#include "tst_reporttable.moc"
