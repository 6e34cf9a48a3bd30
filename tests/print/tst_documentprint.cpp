/*
 * Checks how TDocumentPrint prints a TDocument by printing to PDF files and reading them back with
 * PdfText: which pages come out, on what paper, and through the print dialog, the preview and
 * quick print. In testing mode TDocumentPrint takes the print dialog's answer from setNextAnswer
 * as first page, last page, copies and output path. It reports the job it sent through lastJob and
 * hands the preview dialog to setPreviewHook, while TMessages records any message shown. Documents
 * are built with fill, whose one-word page texts and header and footer marks make each printed
 * page easy to identify.
 */
#include "documents/document.h"
#include "documents/pagelayout.h"
#include "pdftext.h"
#include "print/documentprint.h"
#include "shell/messages.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QFile>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>

namespace {
// Paper sizes in millimetres. At 72 points per inch A4 is 595.3 by 841.9 points and Letter, 8.5 by
// 11 inches, is 612 by 792.
const QSizeF kA4{210.0, 297.0};
const QSizeF kLetter{215.9, 279.4};

// A document of `pages` pages, each holding "Page N" alone and forced onto its own sheet,
// with a header and a footer.
void fill(TDocument& doc, int pages, const QSizeF& paperMm = kA4, bool landscape = false) {
    TPageSetup setup;
    setup.paperMm = paperMm;
    setup.landscape = landscape;
    doc.SetPageSetup(setup);
    QTextCursor cursor(doc.TextDocument());
    // Every page after the first opens a block with PageBreak_AlwaysBefore, so each PageNtext
    // starts its own sheet. With pages 0 the loop adds nothing, but the header and footer below
    // are still filled.
    for (int i = 1; i <= pages; ++i) {
        if (i > 1) {
            QTextBlockFormat format;
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.insertBlock(format);
        }
        cursor.insertText(QStringLiteral("Page%1text").arg(i));
    }
    QTextCursor(doc.Header()).insertText(QStringLiteral("Headermark"));
    QTextCursor(doc.Footer()).insertText(QStringLiteral("Footermark"));
}

QString pdfText(const QString& path, int page) {
    return PdfText::text(path, page);
}
} // namespace

class TestDocumentPrint : public QObject {
    Q_OBJECT

private slots:
    void init() {
        TMessages::setTesting(true);
        TMessages::shown().clear();
        TDocumentPrint::setTesting(true);
    }

    void printsTheChosenPages_data();
    void printsTheChosenPages();
    void paperIsTheDocuments_data();
    void paperIsTheDocuments();
    void printDocument_data();
    void printDocument();
    void samePagesOnEveryPrinter();
    void previewShowsThePagesAndPrints();
    void previewOfEmptyDocumentShowsNothing();
    void quickPrintPrintsEveryPageOnce();

private:
    // Each PDF is named after its data tag or label and placed in the test's temporary directory.
    QString pdfPath(const char* name) const {
        return m_dir.filePath(QString::fromLatin1(name) + QStringLiteral(".pdf"));
    }
    QTemporaryDir m_dir;
};

// A to of 0 means up to the last page. firstPrinted is the document page whose text should open
// the PDF.
void TestDocumentPrint::printsTheChosenPages_data() {
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("firstPrinted"); // 0: nothing printed
    QTest::addColumn<int>("printed");
    QTest::newRow("all pages") << 3 << 1 << 0 << 1 << 3;
    QTest::newRow("pages 2 to 3") << 3 << 2 << 3 << 2 << 2;
    QTest::newRow("one page") << 3 << 3 << 3 << 3 << 1;
    QTest::newRow("range past the end is cut") << 3 << 2 << 9 << 2 << 2;
    QTest::newRow("range beyond the last page") << 3 << 5 << 6 << 0 << 0;
    QTest::newRow("empty document") << 0 << 1 << 0 << 0 << 0;
}

void TestDocumentPrint::printsTheChosenPages() {
    QFETCH(int, pages);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, firstPrinted);
    QFETCH(int, printed);

    TDocument doc;
    fill(doc, pages);
    // Clears the body so the document has no printable page even though it keeps a header and a
    // footer.
    if (pages == 0)
        doc.TextDocument()->clear();
    const QString path = pdfPath(QTest::currentDataTag());
    QPrinter printer(QPrinter::HighResolution);
    TDocumentPrint::PreparePrinter(printer, doc);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);

    QString error;
    // PrintPages returns how many pages it printed. A range running past the end is cut at the
    // last page, and a range starting past the end prints none without setting an error.
    QCOMPARE(TDocumentPrint::PrintPages(doc, printer, from, to, &error), printed);
    QVERIFY(error.isEmpty());
    if (printed == 0) {
        // The printer was never started, so no blank sheet comes out.
        QVERIFY(!QFile::exists(path));
        return;
    }
    QCOMPARE(PdfText::pageCount(path), printed);
    // PDF page i should hold document page firstPrinted + i - 1, so for pages 2 to 3, PDF page 1
    // holds Page2text and PDF page 2 holds Page3text. The header and footer repeat on every
    // printed sheet.
    for (int i = 1; i <= printed; ++i) {
        const QString text = pdfText(path, i);
        QVERIFY2(text.contains(QStringLiteral("Page%1text").arg(firstPrinted + i - 1)),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Headermark")));
        QVERIFY(text.contains(QStringLiteral("Footermark")));
    }
    // When printing starts after page 1, the first page's text must be absent from the whole file.
    if (firstPrinted > 1)
        QVERIFY(!PdfText::text(path).contains(QStringLiteral("Page1text")));
}

// sheetPt is the expected PDF page size in points. Landscape swaps width and height, so Letter
// landscape is 11 by 8.5 inches, 792 by 612.
void TestDocumentPrint::paperIsTheDocuments_data() {
    QTest::addColumn<QSizeF>("paperMm");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QSizeF>("sheetPt");
    QTest::newRow("A4") << kA4 << false << QSizeF(595.3, 841.9);
    QTest::newRow("A4 landscape") << kA4 << true << QSizeF(841.9, 595.3);
    QTest::newRow("Letter landscape") << kLetter << true << QSizeF(792, 612);
}

void TestDocumentPrint::paperIsTheDocuments() {
    QFETCH(QSizeF, paperMm);
    QFETCH(bool, landscape);
    QFETCH(QSizeF, sheetPt);

    TDocument doc;
    fill(doc, 1, paperMm, landscape);
    const QString path = pdfPath(QTest::currentDataTag());
    TDocumentPrint::setNextAnswer({0, 0, 1, path});
    // The answer asks for all pages (0 to 0) and one copy. The PDF sheet must then match the
    // document's own paper within 1 point either way.
    QCOMPARE(TDocumentPrint::PrintDocument(nullptr, doc), TDocumentPrint::Result::Printed);
    const QSizeF size = PdfText::pageSize(path);
    QVERIFY2(qAbs(size.width() - sheetPt.width()) < 1 && qAbs(size.height() - sheetPt.height()) < 1,
             qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    // The body starts at the document's left margin (20 mm), not at a printer margin.
    const QPointF at = PdfText::wordPosition(path, QStringLiteral("Page1text"));
    // 20 mm is 20 × 72 / 25.4 ≈ 56.7 points from the sheet's left edge, allowed within 2 points.
    QVERIFY2(qAbs(at.x() - 20 * 72 / 25.4) < 2, qPrintable(QString::number(at.x())));
}

// A from and to of 0 ask for every page. Two copies still give a two-page PDF, because copies are
// checked on the job and are not counted in the file.
void TestDocumentPrint::printDocument_data() {
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("answered"); // false: the user cancelled the print dialog
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("pdfPages"); // 0: no file
    QTest::addColumn<QString>("firstText");
    QTest::addColumn<QString>("message");
    using R = TDocumentPrint::Result;
    QTest::newRow("all pages") << 3 << true << 0 << 0 << 1 << int(R::Printed) << 3 << "Page1text"
                               << QString();
    QTest::newRow("pages 2 to 3, two copies")
        << 3 << true << 2 << 3 << 2 << int(R::Printed) << 2 << "Page2text" << QString();
    QTest::newRow("empty document") << 0 << true << 0 << 0 << 1 << int(R::NothingToPrint) << 0
                                    << QString() << "Nothing to print!";
    QTest::newRow("range past the last page") << 2 << true << 4 << 5 << 1 << int(R::NothingToPrint)
                                              << 0 << QString() << "Nothing to print!";
    QTest::newRow("cancelled") << 3 << false << 0 << 0 << 1 << int(R::Cancelled) << 0 << QString()
                               << QString();
}

void TestDocumentPrint::printDocument() {
    QFETCH(int, pages);
    QFETCH(bool, answered);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, copies);
    QFETCH(int, result);
    QFETCH(int, pdfPages);
    QFETCH(QString, firstText);
    QFETCH(QString, message);

    TDocument doc;
    fill(doc, pages);
    const QString path = pdfPath(QTest::currentDataTag());
    // When no answer is queued, PrintDocument reports Cancelled, writes no file and shows no
    // message.
    if (answered)
        TDocumentPrint::setNextAnswer({from, to, copies, path});

    QCOMPARE(int(TDocumentPrint::PrintDocument(nullptr, doc)), result);
    QCOMPARE(TMessages::shown(), message.isEmpty() ? QStringList() : QStringList{message});
    if (pdfPages == 0) {
        QVERIFY(!QFile::exists(path));
        return;
    }
    QCOMPARE(PdfText::pageCount(path), pdfPages);
    QVERIFY(pdfText(path, 1).contains(firstText));
    // The last job must be uncollated and untitled, and its page count must match the PDF's.
    const TDocumentPrint::TestJob job = TDocumentPrint::lastJob();
    QCOMPARE(job.copies, copies);
    QVERIFY(!job.collate);
    QVERIFY(job.docName.isEmpty());
    QCOMPARE(job.pages, pdfPages);
}

// A printer of any resolution gets the pages the editor shows: the document is laid out once,
// at the layout's own resolution, and printing neither lays it out again nor keeps the printer.
void TestDocumentPrint::samePagesOnEveryPrinter() {
    // 160 wrapping lines fill at least three A4 pages. Paginate lays the document out and gives
    // the page count, and the last block's position is kept to compare after printing.
    TDocument doc;
    TPageSetup setup;
    setup.paperMm = kA4;
    doc.SetPageSetup(setup);
    QTextCursor cursor(doc.TextDocument());
    for (int i = 1; i <= 160; ++i) {
        if (i > 1)
            cursor.insertBlock();
        cursor.insertText(QStringLiteral("Line%1 of a letter long enough to wrap now and then, "
                                         "as the words of a real letter do when it runs on.")
                              .arg(i));
    }
    const int pages = doc.Paginate();
    QVERIFY(pages >= 3);
    const qreal lastY = doc.TextDocument()
                            ->documentLayout()
                            ->blockBoundingRect(doc.TextDocument()->lastBlock())
                            .y();

    QStringList firstLines;
    // The same document goes to three printers of falling resolution. For each one, the first word
    // of every page, such as Line1, is gathered into one string, so all three must break pages at
    // the same lines.
    for (const int dpi : {1200, 600, 300}) {
        QPrinter printer(QPrinter::HighResolution);
        TDocumentPrint::PreparePrinter(printer, doc);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(dpi);
        const QString path = pdfPath(QByteArray("dpi" + QByteArray::number(dpi)).constData());
        printer.setOutputFileName(path);
        QCOMPARE(TDocumentPrint::PrintPages(doc, printer), pages);
        QCOMPARE(PdfText::pageCount(path), pages);
        QString starts;
        for (int page = 1; page <= pages; ++page)
            starts +=
                pdfText(path, page).trimmed().section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ');
        firstLines << starts;
    }
    // The layout must still draw on TPageLayout::Device() and the last block must not have moved,
    // or a printer has re-laid the document.
    QCOMPARE(firstLines.at(1), firstLines.at(0));
    QCOMPARE(firstLines.at(2), firstLines.at(0));
    QCOMPARE(doc.TextDocument()->documentLayout()->paintDevice(), TPageLayout::Device());
    QCOMPARE(doc.TextDocument()
                 ->documentLayout()
                 ->blockBoundingRect(doc.TextDocument()->lastBlock())
                 .y(),
             lastY);
}

void TestDocumentPrint::previewShowsThePagesAndPrints() {
    TDocument doc;
    fill(doc, 3, kLetter, true);
    const QString path = pdfPath("preview");
    int shownPages = -1;
    int result = -1;
    bool pageSetupOffered = true;
    // The hook receives the preview dialog and runs its checks inside it. updatePreview renders
    // the pages before the count is read, and the Page setup action is found by its translated
    // text to check that it is hidden.
    TDocumentPrint::setPreviewHook([&](QPrintPreviewDialog& dialog) {
        auto* widget = dialog.findChild<QPrintPreviewWidget*>();
        QVERIFY(widget);
        widget->updatePreview();
        shownPages = widget->pageCount();
        QCOMPARE(widget->currentPage(), 1);
        for (QAction* action : dialog.findChildren<QAction*>()) {
            if (action->text() == QCoreApplication::translate("QPrintPreviewDialog", "Page setup"))
                pageSetupOffered = action->isVisible();
        }
        // The preview's print button asks like the editor's Print: here pages 2 to 3.
        TDocumentPrint::setNextAnswer({2, 3, 1, path});
        auto* print = dialog.findChild<QAction*>(QStringLiteral("printAction"));
        QVERIFY(print);
        // Triggering printAction prints through the answer queued just above, pages 2 to 3, and
        // leaves the preview dialog accepted. The resulting PDF is Letter landscape, 792 points
        // wide.
        print->trigger();
        result = dialog.result();
    });

    QVERIFY(TDocumentPrint::PrintPreview(nullptr, doc));
    QCOMPARE(shownPages, 3);
    QVERIFY(!pageSetupOffered);
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(PdfText::pageCount(path), 2);
    QVERIFY(pdfText(path, 1).contains(QStringLiteral("Page2text")));
    QVERIFY(qAbs(PdfText::pageSize(path).width() - 792) < 1);
    QVERIFY(TMessages::shown().isEmpty());
}

// A document holding only a header has no body pages. PrintPreview returns false without opening
// the dialog or showing any message, unlike printing, which says Nothing to print!
void TestDocumentPrint::previewOfEmptyDocumentShowsNothing() {
    TDocument doc;
    QTextCursor(doc.Header()).insertText(QStringLiteral("Only a header"));
    bool shown = false;
    TDocumentPrint::setPreviewHook([&](QPrintPreviewDialog&) { shown = true; });
    QVERIFY(!TDocumentPrint::PrintPreview(nullptr, doc));
    QVERIFY(!shown);
    QVERIFY(TMessages::shown().isEmpty());
}

// Quick print asks nothing: every page, one copy, uncollated, under an empty job title; an
// empty document says "Nothing to print!" as printing does.
void TestDocumentPrint::quickPrintPrintsEveryPageOnce() {
    TDocument doc;
    fill(doc, 3);
    // The queued answer asks for page 2 only and five copies. Quick print ignores both and takes
    // only the output path, so all three pages come out once.
    TDocumentPrint::setNextAnswer({2, 2, 5, pdfPath("quick")});
    QCOMPARE(TDocumentPrint::QuickPrint(nullptr, doc), TDocumentPrint::Result::Printed);
    QCOMPARE(PdfText::pageCount(pdfPath("quick")), 3);
    const TDocumentPrint::TestJob job = TDocumentPrint::lastJob();
    QCOMPARE(job.pages, 3);
    QCOMPARE(job.copies, 1);
    QVERIFY(job.docName.isEmpty());

    TDocument empty;
    QCOMPARE(TDocumentPrint::QuickPrint(nullptr, empty), TDocumentPrint::Result::NothingToPrint);
    QCOMPARE(TMessages::shown().last(), QStringLiteral("Nothing to print!"));
}

QTEST_MAIN(TestDocumentPrint)
#include "tst_documentprint.moc"
