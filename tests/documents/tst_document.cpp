// The document object: one undo history for text, header, footer and page setup, the modified
// flag a save clears, RTF in and out with the page setup, and pages cut by the same code that
// exports the PDF.

// The case tables read best with plain string literals.
#undef QT_NO_CAST_FROM_ASCII

#include "documents/document.h"
#include "documents/pagelayout.h"
#include "documents/trvpdf.h"
#include "pdfreader.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUndoStack>

namespace {
// Appends the text at the very end through a throwaway cursor, so each call is one separate edit
// that the document records for undo.
void type(QTextDocument* doc, const QString& text) {
    QTextCursor c(doc);
    c.movePosition(QTextCursor::End);
    c.insertText(text);
}

// The left margin the text is laid out with, in whole millimetres.
double leftMarginMm(const TDocument& doc) {
    // The x offset of the first laid-out block is in device pixels at TPageLayout::Dpi. Times 25.4
    // over Dpi turns it into millimetres, rounded to whole ones: an offset of exactly Dpi pixels
    // is one inch, 25.4 mm, and reads as 25.
    const QTextDocument* text = doc.TextDocument();
    return qRound(text->documentLayout()->blockBoundingRect(text->begin()).x() * 25.4 /
                  TPageLayout::Dpi);
}

// Writes the given number of numbered paragraphs, each long enough to wrap, with a 12 by 3 table
// after the middle one, so the text runs over several pages and some of them hold table rows.
void fillPages(QTextDocument* doc, int paragraphs) {
    QTextCursor c(doc);
    for (int i = 0; i < paragraphs; ++i) {
        if (i > 0)
            c.insertBlock();
        c.insertText(QStringLiteral("Paragraph %1 of the letter, long enough to wrap over "
                                    "more than one line of the page's text width.")
                         .arg(i + 1));
        // Integer division picks the middle paragraph. With 150 paragraphs that is i == 75, so the
        // table follows paragraph 76.
        if (i == paragraphs / 2) {
            c.insertBlock();
            QTextTable* table = c.insertTable(12, 3);
            // The cell index is split into a row (cell / 3) and a column (cell % 3). For example,
            // cell 7 goes to row 2, column 1, and 36 indices fill the 12 by 3 cells once each.
            for (int cell = 0; cell < 36; ++cell)
                table->cellAt(cell / 3, cell % 3)
                    .firstCursorPosition()
                    .insertText(QStringLiteral("Cell %1").arg(cell));
            // insertTable leaves the cursor in the first cell, so it has to move to the end before
            // the next paragraphs go after the table instead of into it.
            c.movePosition(QTextCursor::End);
        }
    }
}
} // namespace

// Each private slot is one test case, and each _data slot supplies rows to the slot of the same
// name, which reads them with QFETCH.
class TestDocument : public QObject {
    Q_OBJECT

private slots:
    void modifiedFlag_data();
    void modifiedFlag();
    void typingAfterSaveIsModified();
    void oneUndoHistory();
    void rtfKeepsPageSetup_data();
    void rtfKeepsPageSetup();
    void rtfKeepsHeaderAndFooter_data();
    void rtfKeepsHeaderAndFooter();
    void failedLoadLeavesTheDocument();
    void fontFamilyKeptByName_data();
    void fontFamilyKeptByName();
    void newDocumentWritesNormalText();
    void pageColourCoversTheSheet();
    void newDocumentPaperFromLocale_data();
    void newDocumentPaperFromLocale();
    void pagesAgreeWithThePdf();
};

// Each row lists the steps applied in order to a fresh document, the expected modified flag
// afterwards, and how many times the flag's signal must fire. For example, "typing undone" fires
// on false to true, then true to false: 2.
void TestDocument::modifiedFlag_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("notices"); // ModifiedChanged emissions
    QTest::newRow("new document") << QStringList{} << false << 0;
    QTest::newRow("typing") << QStringList{"type"} << true << 1;
    QTest::newRow("typing undone") << QStringList{"type", "undo"} << false << 2;
    QTest::newRow("typing undone and redone") << QStringList{"type", "undo", "redo"} << true << 3;
    QTest::newRow("saved") << QStringList{"type", "save"} << false << 2;
    QTest::newRow("undo after saving") << QStringList{"type", "save", "undo"} << true << 3;
    QTest::newRow("page setup") << QStringList{"landscape"} << true << 1;
    QTest::newRow("page setup undone") << QStringList{"landscape", "undo"} << false << 2;
    // Portrait equals the new document's setup, so setting it again must record no step and emit
    // nothing.
    QTest::newRow("same page setup again") << QStringList{"portrait"} << false << 0;
    QTest::newRow("marked, as a changed description") << QStringList{"mark"} << true << 1;
    QTest::newRow("marked, then saved") << QStringList{"mark", "save"} << false << 2;
    QTest::newRow("typing in the header") << QStringList{"header"} << true << 1;
    // A successful load resets the flag after the footer typing set it, which makes two notices.
    QTest::newRow("footer typed then loaded over") << QStringList{"footer", "load"} << false << 2;
    QTest::newRow("typing then cleared") << QStringList{"type", "clear"} << false << 2;
}

void TestDocument::modifiedFlag() {
    QFETCH(QStringList, steps);
    QFETCH(bool, modified);
    QFETCH(int, notices);
    TDocument doc;
    // The spy is attached before any step, so every change of the flag during the steps is
    // counted.
    QSignalSpy spy(&doc, &TDocument::ModifiedChanged);
    // The letter to load lives in a second document, so "load" brings in text that differs from
    // the typed footer.
    TDocument source;
    type(source.TextDocument(), "Stored letter");
    for (const QString& step : steps) {
        if (step == "type")
            type(doc.TextDocument(), "Dear Mrs Holt,");
        else if (step == "header")
            type(doc.Header(), "Private and personal");
        else if (step == "footer")
            type(doc.Footer(), "Page footer");
        else if (step == "undo")
            doc.UndoStack()->undo();
        else if (step == "redo")
            doc.UndoStack()->redo();
        else if (step == "save")
            doc.SetModified(false);
        else if (step == "mark")
            doc.SetModified(true);
        else if (step == "clear")
            doc.Clear();
        else if (step == "load")
            QVERIFY(doc.LoadRtf(source.ToRtf()));
        else {
            // Any other step name ("landscape" or "portrait") changes only the orientation of the
            // current setup, keeping its paper size and margins.
            TPageSetup page = doc.PageSetup();
            page.landscape = step == "landscape";
            doc.SetPageSetup(page);
        }
    }
    QCOMPARE(doc.IsModified(), modified);
    QCOMPARE(spy.size(), notices);
}

// Typing goes on after a save: what is typed then is unsaved, even where the text document
// would add it to the undo step of what was typed before.
void TestDocument::typingAfterSaveIsModified() {
    // Both inserts go through one cursor, so the text document may merge them into a single undo
    // step. The flag must still turn true after the second insert, and one undo must return
    // exactly to the saved text with the flag false.
    TDocument doc;
    QTextCursor c(doc.TextDocument());
    c.insertText(QStringLiteral("Dear Sir"));
    doc.SetModified(false);
    c.insertText(QStringLiteral(", thank you"));
    QVERIFY(doc.IsModified());
    doc.UndoStack()->undo();
    QCOMPARE(doc.TextDocument()->toPlainText(), QStringLiteral("Dear Sir"));
    QVERIFY(!doc.IsModified());
    // The same rule holds for the header, which is a separate text document.
    QTextCursor h(doc.Header());
    h.insertText(QStringLiteral("Private"));
    doc.SetModified(false);
    h.insertText(QStringLiteral(" and personal"));
    QVERIFY(doc.IsModified());
}

// Text, header and page setup changes undo and redo in the order they were made.
void TestDocument::oneUndoHistory() {
    TDocument doc;
    type(doc.TextDocument(), "a");
    TPageSetup page = doc.PageSetup();
    page.landscape = true;
    page.marginsMm = QMarginsF(30, 25, 30, 25); // the text's root frame changes with them
    doc.SetPageSetup(page);
    type(doc.Header(), "h");
    QTextCursor c(doc.TextDocument());
    c.movePosition(QTextCursor::End);
    c.beginEditBlock(); // one command of the editor: one step
    c.insertBlock();
    c.insertText("b");
    c.endEditBlock();
    // Four steps: the typed "a", the page setup, the header, and the edit block. The header and
    // the page setup therefore land on the same stack as the text.
    QCOMPARE(doc.UndoStack()->count(), 4);

    doc.UndoStack()->undo(); // the second paragraph
    QCOMPARE(doc.TextDocument()->toPlainText(), QString("a"));
    doc.UndoStack()->undo(); // the header
    QVERIFY(doc.Header()->isEmpty());
    QVERIFY(doc.PageSetup().landscape);
    // Undoing the header leaves the landscape setup in place, and the text is still laid out with
    // its 30 mm margin.
    QCOMPARE(leftMarginMm(doc), 30.0);
    doc.UndoStack()->undo(); // the page setup
    QVERIFY(!doc.PageSetup().landscape);
    // 20 mm is the left margin of a new document, which undoing the page setup brings back to the
    // layout.
    QCOMPARE(leftMarginMm(doc), 20.0);
    QCOMPARE(doc.TextDocument()->toPlainText(), QString("a"));
    doc.UndoStack()->undo();
    QVERIFY(doc.TextDocument()->isEmpty());
    // With every step undone, the document is back at its unmodified starting state, so the flag
    // clears.
    QVERIFY(!doc.IsModified());

    // Redoing all four steps must restore text, header, orientation and layout margin together.
    for (int i = 0; i < 4; ++i)
        doc.UndoStack()->redo();
    QCOMPARE(doc.TextDocument()->toPlainText(), QString("a\nb"));
    QCOMPARE(doc.Header()->toPlainText(), QString("h"));
    QVERIFY(doc.PageSetup().landscape);
    QCOMPARE(leftMarginMm(doc), 30.0);
}

// Paper is width by height in millimetres as given. Margins are left, top, right, bottom in
// millimetres.
void TestDocument::rtfKeepsPageSetup_data() {
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QMarginsF>("margins");
    QTest::newRow("A4, 20 mm") << QSizeF(210, 297) << false << QMarginsF(20, 20, 20, 20);
    QTest::newRow("Letter landscape")
        << QSizeF(215.9, 279.4) << true << QMarginsF(25.4, 19.05, 25.4, 19.05);
    QTest::newRow("A5, uneven margins") << QSizeF(148, 210) << false << QMarginsF(10, 30, 15, 5);
}

void TestDocument::rtfKeepsPageSetup() {
    QFETCH(QSizeF, paper);
    QFETCH(bool, landscape);
    QFETCH(QMarginsF, margins);
    TDocument doc;
    type(doc.TextDocument(), "Körper des Briefes");
    // The brace order is paper size, orientation, margins, matching the fields read back below.
    doc.SetPageSetup(TPageSetup{paper, landscape, margins});
    const QByteArray rtf = doc.ToRtf();

    TDocument read;
    QVERIFY(read.LoadRtf(rtf));
    // A load is not an edit, so the freshly read document is unmodified.
    QVERIFY(!read.IsModified());
    QCOMPARE(read.PlainText(), QString("Körper des Briefes"));
    const TPageSetup& page = read.PageSetup();
    QCOMPARE(page.landscape, landscape);
    // Stored in twips: a fiftieth of a millimetre is as close as the file keeps it.
    QVERIFY2(qAbs(page.paperMm.width() - paper.width()) < 0.02 &&
                 qAbs(page.paperMm.height() - paper.height()) < 0.02,
             qPrintable(QString("%1 x %2").arg(page.paperMm.width()).arg(page.paperMm.height())));
    // Each of the four margins is paired with its expected value and must come back within 0.02
    // mm.
    for (const auto& [got, want] : {std::pair{page.marginsMm.left(), margins.left()},
                                    {page.marginsMm.top(), margins.top()},
                                    {page.marginsMm.right(), margins.right()},
                                    {page.marginsMm.bottom(), margins.bottom()}})
        QVERIFY2(qAbs(got - want) < 0.02, qPrintable(QString::number(got)));
    // Writing the read document again must give the same bytes, so nothing drifts on a second
    // round trip.
    QCOMPARE(read.ToRtf(), rtf);
}

// An empty string means that part is absent from the letter.
void TestDocument::rtfKeepsHeaderAndFooter_data() {
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("footer");
    // The footer row holds a tab, which must survive as a tab in the footer's plain text.
    QTest::newRow("both") << "Holt & Partner \u00b7 Solicitors"
                          << "Ref. 2024/17\tPage 1";
    QTest::newRow("header only") << "Private and personal"
                                 << "";
    QTest::newRow("footer only") << ""
                                 << "Registered in England";
    QTest::newRow("neither") << ""
                             << "";
}

// Header and footer are saved with the text and come back in their own documents; a file
// without them leaves none of the previous document's behind.
void TestDocument::rtfKeepsHeaderAndFooter() {
    QFETCH(QString, header);
    QFETCH(QString, footer);
    TDocument doc;
    type(doc.TextDocument(), "Dear Mrs Holt,");
    type(doc.Header(), header);
    type(doc.Footer(), footer);
    const QByteArray rtf = doc.ToRtf();

    TDocument read;
    // The target document already has a header and footer, so the load must replace them, with
    // empty ones where the file has none.
    type(read.Header(), "Previous letter's header");
    type(read.Footer(), "Previous letter's footer");
    QVERIFY(read.LoadRtf(rtf));
    QCOMPARE(read.PlainText(), QString("Dear Mrs Holt,"));
    QCOMPARE(read.Header()->toPlainText(), header);
    QCOMPARE(read.Footer()->toPlainText(), footer);
    // Loading is no edit: nothing to undo, nothing unsaved.
    QVERIFY(!read.IsModified());
    // Neither the shared stack nor the header's own document may offer an undo after loading.
    QCOMPARE(read.UndoStack()->count(), 0);
    QVERIFY(!read.Header()->isUndoAvailable());
    QCOMPARE(read.ToRtf(), rtf);
}

// A file that cannot be read changes nothing: text, history and modified flag stay.
void TestDocument::failedLoadLeavesTheDocument() {
    TDocument doc;
    type(doc.TextDocument(), "Unsaved typing");
    // Three unreadable inputs: empty bytes, plain text with no RTF group, and a cut-off group
    // start. Each must fail with a non-empty message.
    for (const QByteArray& bad : {QByteArray(), QByteArray("Dear Sir"), QByteArray("{\\rt")}) {
        QString error;
        QVERIFY(!doc.LoadRtf(bad, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(doc.TextDocument()->toPlainText(), QString("Unsaved typing"));
        QVERIFY(doc.IsModified());
        // The one step left is the typing done before the failed loads.
        QCOMPARE(doc.UndoStack()->count(), 1);
    }
}

// The rows use family names that differ in whether this machine has them. The test checks the
// stored name, never the font actually used.
void TestDocument::fontFamilyKeptByName_data() {
    QTest::addColumn<QString>("family");
    QTest::newRow("shown by a metric-compatible stand-in") << "Calibri";
    QTest::newRow("installed") << "Liberation Serif";
    QTest::newRow("nowhere on this machine") << "Quillon Test Garamond";
    QTest::newRow("name with spaces and accents") << "Gill Sans Nova Éclat";
}

// A document keeps the font family its author chose, whatever font this machine shows it
// with, through save and load.
void TestDocument::fontFamilyKeptByName() {
    QFETCH(QString, family);
    TDocument doc;
    QTextCursor c(doc.TextDocument());
    QTextCharFormat format;
    format.setFontFamilies({family});
    format.setFontPointSize(11);
    c.insertText("Dear Mrs Holt,", format);
    TDocument read;
    QVERIFY(read.LoadRtf(doc.ToRtf()));
    QTextCursor r(read.TextDocument());
    // A cursor reports the format of the character before it, so it moves past the first character
    // to read that character's format.
    r.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(r.charFormat().fontFamilies().toStringList().value(0), family);
    QCOMPARE(r.charFormat().fontPointSize(), 11.0);
    // Saving the loaded document must give the same RTF as the original, so the family name is
    // written back unchanged.
    QCOMPARE(read.ToRtf(), doc.ToRtf());
}

// A new (or cleared) document writes in Normal text, Times New Roman 12 points, and text typed
// in it keeps that font through save and load.
void TestDocument::newDocumentWritesNormalText() {
    TDocument doc;
    type(doc.TextDocument(), "Dear Mrs Holt,");
    TDocument read;
    QVERIFY(read.LoadRtf(doc.ToRtf()));
    for (TDocument* d : {&doc, &read}) {
        QTextCursor c(d->TextDocument());
        c.movePosition(QTextCursor::NextCharacter);
        // The character format may leave family or size unset and inherit them from the document.
        // resolve fills unset properties from the default font, so the check sees the font the
        // text is actually shown in.
        const QFont font = c.charFormat().font().resolve(d->TextDocument()->defaultFont());
        QCOMPARE(font.family(), QStringLiteral("Times New Roman"));
        QCOMPARE(font.pointSizeF(), 12.0);
    }
    QTextDocument* text = read.TextDocument();
    // Setting another default font first shows that Clear restores the default font and the
    // default tab stop distance rather than keeping what was set.
    text->setDefaultFont(QFont(QStringLiteral("Arial"), 9));
    read.Clear();
    QCOMPARE(text->defaultFont().family(), QStringLiteral("Times New Roman"));
    QCOMPARE(text->defaultTextOption().tabStopDistance(), 48.0);
}

// A page colour is printed over the whole sheet, margins included, as the editor shows it.
void TestDocument::pageColourCoversTheSheet() {
    TDocument doc;
    type(doc.TextDocument(), "Dear Ann,");
    QTextFrameFormat root = doc.TextDocument()->rootFrame()->frameFormat();
    root.setBackground(QColor(255, 250, 200));
    doc.TextDocument()->rootFrame()->setFrameFormat(root);
    // Paginate returns the number of pages, and one short line fits on one.
    QCOMPARE(doc.Paginate(), 1);
    const QSizeF sheet = doc.Geometry().sheet;
    QImage page(sheet.toSize(), QImage::Format_RGB32);
    // The image's resolution is set from Dpi, divided by 0.0254 m per inch, to match the layout,
    // so the sheet size in pixels covers exactly one page.
    page.setDotsPerMeterX(qRound(TPageLayout::Dpi / 0.0254));
    page.setDotsPerMeterY(qRound(TPageLayout::Dpi / 0.0254));
    // The image starts white, so any pixel the page does not paint fails the colour comparison.
    page.fill(Qt::white);
    QPainter painter(&page);
    doc.DrawPage(&painter, 0);
    painter.end();
    // The sample points sit two or three pixels inside the sheet edge: top left, bottom right and
    // bottom middle, all in the margins or the footer area.
    for (const QPoint& at : {QPoint(2, 2), QPoint(page.width() - 3, page.height() - 3),
                             QPoint(page.width() / 2, page.height() - 3)})
        QCOMPARE(page.pixelColor(at), QColor(255, 250, 200));
}

void TestDocument::newDocumentPaperFromLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QSizeF>("paper");
    // Canadian French uses Letter paper, as the United States does.
    QTest::newRow("United States") << "en_US" << QSizeF(215.9, 279.4);
    QTest::newRow("Canada") << "fr_CA" << QSizeF(215.9, 279.4);
    QTest::newRow("United Kingdom") << "en_GB" << QSizeF(210, 297);
    QTest::newRow("Germany") << "de_DE" << QSizeF(210, 297);
}

void TestDocument::newDocumentPaperFromLocale() {
    QFETCH(QString, locale);
    QFETCH(QSizeF, paper);
    // The locale rule is checked directly, and then through a new document created while that
    // locale is the default.
    QCOMPARE(TPageSetup::ForLocale(QLocale(locale)).paperMm, paper);
    // The current default is kept so it can be restored for the rest of the test run.
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(TDocument().PageSetup().paperMm, paper);
    QLocale::setDefault(before);
}

// The document cut into pages on a PDF device gives the pages the PDF export writes, and the
// header and footer stand on every one of them.
void TestDocument::pagesAgreeWithThePdf() {
    // The temporary directory and the exported PDF are removed when the test ends.
    QTemporaryDir dir;
    TDocument doc;
    doc.SetPageSetup(TPageSetup{QSizeF(210, 297), false, QMarginsF(20, 20, 20, 20)});
    // 150 wrapping paragraphs plus the table must yield at least three pages.
    fillPages(doc.TextDocument(), 150);
    type(doc.Header(), "Private and personal");
    type(doc.Footer(), "Harbour Street Practice");

    const int pages = doc.Paginate();
    QVERIFY(pages >= 3);

    TRichViewPDF exporter;
    exporter.SetDocument(*doc.TextDocument());
    exporter.SetHeaderFooter(doc.Header(), doc.Footer());
    // The page size is given in points, at 72 per inch: 210 mm gives about 595.3 and 297 mm about
    // 841.9.
    exporter.SetPageSize(QSizeF(210 * 72 / 25.4, 297 * 72 / 25.4));
    QVERIFY(exporter.Export(dir.filePath("letter.pdf")));
    // The exporter's page count, the count read from the written PDF, and Paginate's result must
    // all agree.
    QCOMPARE(exporter.PageCount(), pages);
    QCOMPARE(ReadPdfFacts(dir.filePath("letter.pdf")).pages, pages);
    // The export's PDF writer is gone: no layout may keep it.
    for (QTextDocument* d : {doc.TextDocument(), doc.Header(), doc.Footer()})
        QCOMPARE(d->documentLayout()->paintDevice(), TPageLayout::Device());

    // The per-page text check needs pdftotext on the PATH. Without it, the test is skipped after
    // the page counts have already passed.
    const QString tool = QStandardPaths::findExecutable("pdftotext");
    if (tool.isEmpty())
        QSKIP("pdftotext is not installed; the page texts are not checked");
    for (int page = 1; page <= pages; ++page) {
        QProcess p;
        // -f and -l select one page, and "-" sends its text to standard output.
        p.start(tool, {"-f", QString::number(page), "-l", QString::number(page),
                       dir.filePath("letter.pdf"), "-"});
        // Waits up to 20 seconds for the tool to finish each page.
        QVERIFY(p.waitForFinished(20000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        // On failure, the first 200 characters of the page text are printed to show what was
        // found.
        QVERIFY2(text.contains("Private and personal"), qPrintable(text.left(200)));
        QVERIFY2(text.contains("Harbour Street Practice"), qPrintable(text.left(200)));
    }
}

// QTEST_MAIN supplies main() to run every slot. The moc include that follows is needed because
// this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(TestDocument)
#include "tst_document.moc"
