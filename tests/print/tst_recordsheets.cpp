/*
 * Draws the note sheet and the contact sheet into PDF files through writeDrawnPdf and a
 * TPageWriter, then reads them back with the PdfText helpers and pdftotext to check the text, the
 * page counts, the page sizes, the word positions in points and the fonts. The helpers build long
 * inputs whose zero-padded tokens (P001, S001) let a test confirm that every paragraph survives
 * the page breaks, in order. Every test writes into the one temporary folder, and data rows reuse
 * a file name, so each row overwrites the previous row's printout.
 */
#include "drawnpdf.h"
#include "pdftext.h"
#include "print/contact_sheet.h"
#include "print/note_sheet.h"
#include "print/pagewriter.h"

#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

// The note printout and the contact sheet, written to PDF files on A4 and Letter and read back.
namespace {
// Points per inch. Layout values such as TNoteSheet::Top and the half-inch margin are in inches
// and are multiplied by this to compare with pdftotext's point boxes.
constexpr double kPoints = 72.0;

// The first word drawn on a page and the top of its box, in points from the paper's top.
QPair<QString, double> firstWord(const QString& path, int page) {
    // With -f and -l both set to the page, only that page is listed, written to standard output by
    // "-".
    const QString html =
        PdfText::run(QStringLiteral("pdftotext"),
                     {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                      QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")});
    // Only the first match is taken, which is the first word in pdftotext's order. Group 1 is the
    // yMin of its box and group 2 is its text. The pattern expects xMin to come directly before
    // yMin.
    const auto m =
        QRegularExpression(
            QStringLiteral("<word xMin=\"[\\d.]+\" yMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>"))
            .match(html);
    // With no word on the page, this returns an empty text and -1, so any check for a position at
    // or below the top fails.
    return m.hasMatch() ? qMakePair(m.captured(2), m.captured(1).toDouble())
                        : qMakePair(QString(), -1.0);
}

// Each paragraph is numbered with three zero-padded digits, so 7 gives P007, and the paragraphs
// are joined with CRLF. A count above 999 would give four-digit numbers, which numbers() does not
// match.
QString numberedParagraphs(int count) {
    QStringList paras;
    for (int i = 1; i <= count; ++i)
        paras << QStringLiteral("P%1 opens a paragraph of the note that is long enough to wrap "
                                "onto a second line of the printed block before it ends.")
                     .arg(i, 3, 10, QLatin1Char('0'));
    return paras.join(QStringLiteral("\r\n"));
}

// Matches the prefix followed by exactly three digits as a whole word, so "P042 opens" yields 42.
// The prefix is inserted into the pattern unescaped.
QList<int> numbers(const QString& text, const QString& prefix) {
    QList<int> found;
    auto it = QRegularExpression(QStringLiteral("\\b") + prefix + QStringLiteral("(\\d{3})\\b"))
                  .globalMatch(text);
    while (it.hasNext())
        found << it.next().captured(1).toInt();
    return found;
}

// Quotes, an apostrophe, a hyphen, accented letters, a three-line address, backslashes and a
// percent sign test that each field prints literally. The id 17 and the printed-on date appear in
// later expectations as "Contact #17" and "Printed: 17/03/2025".
TContactSheetData sampleContact() {
    TContactSheetData d;
    d.contactId = 17;
    d.firstName = QStringLiteral("Zoë \"Jo\"");
    d.lastName = QStringLiteral("O'Neill-Ångström");
    d.address = QStringLiteral("Flat 2\n14 Harbour Lane\nKingsbridge TQ7 1AB");
    d.dob = QStringLiteral("03/05/1970");
    d.work = QStringLiteral("01548 555 010");
    d.home = QStringLiteral("01548 555 011");
    d.mobile = QStringLiteral("07700 900 123");
    d.fax = QStringLiteral("01548 555 019");
    d.email = QStringLiteral("jo_oneill%work@example.org");
    d.notes = QStringLiteral("Prefers calls after 10am.\nSister of a client (C:\\files\\jo).");
    d.practiceName = QStringLiteral("Harbour Lane Consulting");
    d.printedOn = QStringLiteral("17/03/2025");
    return d;
}
} // namespace

class TestRecordSheets : public QObject {
    Q_OBJECT

private slots:
    // QUILLON_KEEP_PDF=1 keeps the printouts to look at.
    void initTestCase() {
        if (qEnvironmentVariableIsSet("QUILLON_KEEP_PDF")) {
            m_dir.setAutoRemove(false);
            qInfo("printouts kept in %s", qPrintable(m_dir.path()));
        }
    }
    void noteLayout_data();
    void noteLayout();
    void longNoteContinuesAtTheTop_data();
    void longNoteContinuesAtTheTop();
    void contactSheetShowsEveryField_data();
    void contactSheetShowsEveryField();
    void contactSheetLongNotes();
    void longPracticeNameStopsShortOfTheDate();

private:
    QTemporaryDir m_dir;
};

void TestRecordSheets::noteLayout_data() {
    QTest::addColumn<int>("paper");
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The runs of spaces in this line are collapsed before comparing, because the reader returns
    // them as one space.
    const QString stored = QStringLiteral("Note #: 42    Date: 17/03/2025 14:30:00");
    // The expected text is what comes back from the PDF: CRLF is read as \n, and the blank line in
    // the note text is absent.
    QTest::newRow("stored, A4") << int(QPageSize::A4) << stored << QStringLiteral("Budget")
                                << QStringLiteral("First line\r\nSecond line\r\n\r\nThird")
                                << stored + QStringLiteral("\nTitle: Budget\nDetails:\n"
                                                           "First line\nSecond line\nThird");
    QTest::newRow("stored, Letter") << int(QPageSize::Letter) << stored << QStringLiteral("Budget")
                                    << QStringLiteral("One\r\nTwo")
                                    << stored + QStringLiteral("\nTitle: Budget\nDetails:\n"
                                                               "One\nTwo");
    // A note being written has no number or date yet: its first line is left empty.
    QTest::newRow("new note") << int(QPageSize::A4) << QString() << QStringLiteral("Call back")
                              << QStringLiteral("Ring on Monday")
                              << QStringLiteral("Title: Call back\nDetails:\nRing on Monday");
    // A title wider than the paper wraps instead of being cut off at the edge.
    QTest::newRow("long title") << int(QPageSize::Letter) << stored
                                << QStringLiteral("A very long title for a note, running well "
                                                  "past the right-hand edge of the block at seven "
                                                  "inches, ending in ZZTAIL")
                                << QStringLiteral("x") << QStringLiteral("ZZTAIL");
}

void TestRecordSheets::noteLayout() {
    QFETCH(int, paper);
    QFETCH(QString, info);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString path = m_dir.filePath(QStringLiteral("note.pdf"));
    // The lambda does the drawing; writeDrawnPdf supplies the writer for the chosen paper and
    // reports success.
    QVERIFY(writeDrawnPdf(path, QPageSize::PageSizeId(paper),
                     [&](TPageWriter& w) { TNoteSheet::draw(w, info, title, text); }));
    QCOMPARE(PdfText::pageCount(path), 1);
    // The reader gives runs of spaces as one.
    const QString read = PdfText::text(path);
    QVERIFY2(read.contains(QString(expected).replace(QRegularExpression(QStringLiteral(" +")),
                                                     QStringLiteral(" "))),
             qPrintable(read));

    // The first line at 0.5 inch from the left, 0.3 inch from the top, in Arial 10 point; a
    // new note's empty info line still takes its line.
    const auto first = firstWord(path, 1);
    QCOMPARE(first.first, info.isEmpty() ? QStringLiteral("Title:") : QStringLiteral("Note"));
    // For a new note, the empty info line still takes a 10 point line of about 11.5 points, so
    // "Title:" starts that much lower. The window from 1 point above to 5 points below allows for
    // where the glyph box begins.
    const double top = TNoteSheet::Top * kPoints + (info.isEmpty() ? 11.5 : 0);
    QVERIFY2(first.second >= top - 1 && first.second < top + 5,
             qPrintable(QString::number(first.second)));
    // The first word must start within 1.5 points of the half-inch margin, 36 points.
    QVERIFY(qAbs(PdfText::wordPosition(path, first.first).x() - 0.5 * kPoints) < 1.5);
    // A blank line between the title and "Details:" (a 10 point line is about 11.5 points).
    const double gap = PdfText::wordPosition(path, QStringLiteral("Details:")).y() -
                       PdfText::wordPosition(path, QStringLiteral("Title:")).y();
    // A wrapped title pushes "Details:" down by its extra lines, so the gap check is skipped for
    // that row.
    if (!title.contains(QStringLiteral("ZZTAIL")))
        QVERIFY2(gap > 20 && gap < 26, qPrintable(QString::number(gap)));
    // Either Arial or Liberation Sans, which stands in for Arial where Arial is not installed,
    // passes.
    QVERIFY(QRegularExpression(QStringLiteral("Arial|LiberationSans"))
                .match(PdfText::fonts(path))
                .hasMatch());
}

void TestRecordSheets::longNoteContinuesAtTheTop_data() {
    QTest::addColumn<int>("paper");
    QTest::newRow("A4") << int(QPageSize::A4);
    QTest::newRow("Letter") << int(QPageSize::Letter);
}

void TestRecordSheets::longNoteContinuesAtTheTop() {
    QFETCH(int, paper);
    // 160 paragraphs of two lines each must run to at least three pages on either paper.
    const int count = 160;
    const QString path = m_dir.filePath(QStringLiteral("long-note.pdf"));
    QVERIFY(writeDrawnPdf(path, QPageSize::PageSizeId(paper), [&](TPageWriter& w) {
        TNoteSheet::draw(w, QStringLiteral("Note #: 3    Date: 01/02/2024"),
                         QStringLiteral("Minutes"), numberedParagraphs(count));
    }));
    const int pages = PdfText::pageCount(path);
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));

    QString all;
    for (int page = 1; page <= pages; ++page) {
        const QString text = PdfText::text(path, page);
        all += text;
        // Page 1 starts with the info line, so only continuation pages get the position checks.
        if (page == 1)
            continue;
        // Each continuation starts at the top of its page with the note's text.
        const auto first = firstWord(path, page);
        // No header is repeated, so the text starts within 5 points of the top margin.
        QVERIFY2(first.second >= TNoteSheet::Top * kPoints &&
                     first.second < TNoteSheet::Top * kPoints + 5,
                 qPrintable(QStringLiteral("page %1: %2").arg(page).arg(first.second)));
        QVERIFY(!text.contains(QStringLiteral("Details:")));
    }
    // Every paragraph once, in order, nothing lost between pages.
    const QList<int> found = numbers(all, QStringLiteral("P"));
    QCOMPARE(found.size(), count);
    for (int i = 0; i < count; ++i)
        QCOMPARE(found.at(i), i + 1);
}

void TestRecordSheets::contactSheetShowsEveryField_data() {
    QTest::addColumn<int>("paper");
    QTest::addColumn<QSizeF>("points");
    // Expected page sizes in points: A4, 210×297 mm, is about 595.3×841.9, and Letter, 8.5×11
    // inches, is 612×792.
    QTest::newRow("A4") << int(QPageSize::A4) << QSizeF(595.3, 841.9);
    QTest::newRow("Letter") << int(QPageSize::Letter) << QSizeF(612, 792);
}

void TestRecordSheets::contactSheetShowsEveryField() {
    QFETCH(int, paper);
    QFETCH(QSizeF, points);
    const TContactSheetData data = sampleContact();
    const QString path = m_dir.filePath(QStringLiteral("contact.pdf"));
    QVERIFY(writeDrawnPdf(path, QPageSize::PageSizeId(paper),
                     [&](TPageWriter& w) { TContactSheet::draw(w, data); }));
    QCOMPARE(PdfText::pageCount(path), 1);
    const QSizeF size = PdfText::pageSize(path);
    // A tolerance of one point allows for rounding in the written page size.
    QVERIFY(qAbs(size.width() - points.width()) < 1 && qAbs(size.height() - points.height()) < 1);

    const QString text = PdfText::text(path);
    // The first and last names are expected on one line joined by a space, and the address lines
    // come back separated by newlines.
    const QStringList expected{
        QStringLiteral("Zoë \"Jo\" O'Neill-Ångström"),
        QStringLiteral("Contact #17"),
        QStringLiteral("Flat 2\n14 Harbour Lane\nKingsbridge TQ7 1AB"),
        data.dob,
        data.work,
        data.home,
        data.mobile,
        data.fax,
        data.email,
        QStringLiteral("Prefers calls after 10am.\nSister of a client (C:\\files\\jo)."),
        data.practiceName,
        data.printedOn,
        QStringLiteral("First name(s):"),
        QStringLiteral("Last name:"),
        QStringLiteral("Address:"),
        QStringLiteral("D.O.B:"),
        QStringLiteral("Work:"),
        QStringLiteral("Home:"),
        QStringLiteral("Mobile:"),
        QStringLiteral("Fax:"),
        QStringLiteral("Email:"),
        QStringLiteral("Notes")};
    for (const QString& piece : expected)
        QVERIFY2(text.contains(piece), qPrintable(piece));
    // The title puts "Contact - " before the full name.
    QCOMPARE(TContactSheet::title(data), QStringLiteral("Contact - Zoë \"Jo\" O'Neill-Ångström"));
}

void TestRecordSheets::contactSheetLongNotes() {
    TContactSheetData data = sampleContact();
    data.notes.clear();
    // 90 sentences run together as one paragraph, with no newlines, must overflow A4 onto exactly
    // two pages.
    for (int i = 1; i <= 90; ++i)
        data.notes += QStringLiteral("Sentence S%1 of the notes runs on long enough to wrap. ")
                          .arg(i, 3, 10, QLatin1Char('0'));
    const QString path = m_dir.filePath(QStringLiteral("contact-long.pdf"));
    QVERIFY(writeDrawnPdf(path, QPageSize::A4, [&](TPageWriter& w) { TContactSheet::draw(w, data); }));
    QCOMPARE(PdfText::pageCount(path), 2);
    const QString second = PdfText::text(path, 2);
    // The second page carries its own continuation heading and repeats none of the field labels.
    QVERIFY(second.contains(QStringLiteral("contact (continued)")));
    QVERIFY(!second.contains(QStringLiteral("Last name:")));
    const QList<int> found = numbers(PdfText::text(path, 1) + second, QStringLiteral("S"));
    QCOMPARE(found.size(), 90);
    // Together with the count of 90, the last number shows that the notes were not cut short at
    // the page break.
    QCOMPARE(found.last(), 90);
}

// The letterhead line of a long practice name is cut short with an ellipsis before the date,
// which is printed whole.
void TestRecordSheets::longPracticeNameStopsShortOfTheDate() {
    TContactSheetData data = sampleContact();
    // The marker at the end lets the test show that the tail of the name was dropped.
    data.practiceName = QStringLiteral("The Harbour Lane Consulting, Counselling and Family "
                                       "Mediation Partnership of Kingsbridge and Salcombe ZZEND");
    const QString path = m_dir.filePath(QStringLiteral("contact-letterhead.pdf"));
    QVERIFY(writeDrawnPdf(path, QPageSize::A4, [&](TPageWriter& w) { TContactSheet::draw(w, data); }));
    const QString text = PdfText::text(path);
    QVERIFY2(text.contains(QStringLiteral("The Harbour Lane Consulting")), qPrintable(text));
    // U+2026 is the single-character ellipsis.
    QVERIFY(text.contains(QStringLiteral("\u2026")));
    QVERIFY(!text.contains(QStringLiteral("ZZEND")));
    QVERIFY(text.contains(QStringLiteral("Printed: 17/03/2025")));
}

QTEST_MAIN(TestRecordSheets)
#include "tst_recordsheets.moc"
