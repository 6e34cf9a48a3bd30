/*
 * Checks the paged view of a TDocument: the first word of each page on screen must match both a
 * PDF export and a printed PDF. It also checks that page setup, ruler drags, zoom, keys,
 * screen-reader access and loading keep the view and the document in step. fillLetter builds a
 * long letter with a table, a picture, a header and a footer. pageStartsOnScreen reads each page's
 * first word from the text layout, and pageStartsInPdf reads it from each PDF page's text with the
 * header mark removed. Most tests show a view through shownView, drive it with key or mouse
 * events, then inspect the text, the undo stack and the page setup.
 */
#include "../print/pdftext.h"
#include "documents/document.h"
#include "documents/documentview.h"
#include "documents/pagelayout.h"
#include "documents/ruler.h"
#include "documents/trvpdf.h"
#include "print/documentprint.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUndoStack>
#include <QVBoxLayout>
#include <memory>

namespace {
// A letter of several pages with a table and a picture among its paragraphs, each paragraph
// starting with a word that names it.
void fillLetter(TDocument& doc) {
    QTextCursor c(doc.TextDocument());
    QTextCharFormat text;
    text.setFontFamilies({QStringLiteral("Liberation Serif")});
    text.setFontPointSize(12);
    // 140 wrapping paragraphs of 12-point text make enough pages for the check of at least four.
    for (int i = 1; i <= 140; ++i) {
        if (i > 1)
            c.insertBlock();
        c.insertText(QStringLiteral("P%1 of a letter that runs on long enough to wrap at the "
                                    "margin now and then, as the lines of a letter do.")
                         .arg(i),
                     text);
        // After P30 comes a 4 by 3 bordered table. Cell n sits at row n/3, column n%3, so cell 7
        // is at row 2, column 1.
        if (i == 30) {
            QTextTableFormat table;
            table.setBorder(1);
            table.setCellPadding(4);
            QTextTable* t = c.insertTable(4, 3, table);
            for (int cell = 0; cell < 12; ++cell)
                t->cellAt(cell / 3, cell % 3)
                    .firstCursorPosition()
                    .insertText(QStringLiteral("Cell%1").arg(cell), text);
            // Moves the cursor past the table, so the next paragraph continues after it.
            c.movePosition(QTextCursor::End);
        }
        // After P70 a 600x400 picture is registered as a named resource and inserted in a
        // paragraph of its own.
        if (i == 70) {
            QImage picture(600, 400, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            doc.TextDocument()->addResource(QTextDocument::ImageResource,
                                            QUrl(QStringLiteral("picture")), picture);
            c.insertBlock();
            c.insertImage(QStringLiteral("picture"));
        }
    }
    // Marks in the header and the footer. pageStartsInPdf removes Headermark, so it never counts
    // as a page's first word.
    QTextCursor(doc.Header()).insertText(QStringLiteral("Headermark"));
    QTextCursor(doc.Footer()).insertText(QStringLiteral("Footermark"));
}

// The first word of the text at the top of each page of the view.
QStringList pageStartsOnScreen(const TDocumentView& view) {
    TDocument* doc = view.Document();
    QAbstractTextDocumentLayout* layout = doc->TextDocument()->documentLayout();
    const TPageGeometry& g = doc->Geometry();
    QStringList starts;
    for (int page = 0; page < view.PageCount(); ++page) {
        // The first line whose top lies in the page's text area.
        const double top = page * g.Pitch() + g.margins.top();
        QString word;
        for (QTextBlock b = doc->TextDocument()->begin(); b.isValid() && word.isEmpty();
             b = b.next()) {
            // A paragraph pushed onto the next page keeps its place in the flow; its lines
            // carry the jump.
            const QRectF r = layout->blockBoundingRect(b);
            // Blank paragraphs never start a page.
            if (b.text().trimmed().isEmpty())
                continue;
            for (int i = 0; i < b.layout()->lineCount(); ++i) {
                const QTextLine line = b.layout()->lineAt(i);
                // A picture has no text in the PDF either: the first words are compared.
                const QString lineText = b.text()
                                             .mid(line.textStart(), line.textLength())
                                             .remove(QChar::ObjectReplacementCharacter)
                                             .trimmed();
                // The first line with text that lies no more than 1 unit above the top or anywhere
                // below it gives the word. The 1-unit slack absorbs rounding in line positions.
                if (r.top() + line.y() >= top - 1 && !lineText.isEmpty()) {
                    word = lineText.section(QLatin1Char(' '), 0, 0);
                    break;
                }
            }
        }
        // A page where no line qualifies adds an empty string, which keeps the list aligned with
        // the page numbers.
        starts << word;
    }
    return starts;
}

// A view of doc, shown and drawn.
std::unique_ptr<TDocumentView> shownView(TDocument& doc, const QSize& size = QSize(900, 700)) {
    // The view is sized before the document is set, so it lays out its sheets at that size.
    auto view = std::make_unique<TDocumentView>();
    view->resize(size);
    view->SetDocument(&doc);
    view->show();
    // A view that never shows stops the run, because every later measurement depends on a drawn
    // layout.
    if (!QTest::qWaitForWindowExposed(view.get()))
        qFatal("the view was not shown");
    return view;
}

QStringList pageStartsInPdf(const QString& path) {
    QStringList starts;
    const int pages = PdfText::pageCount(path);
    // PDF pages are numbered from 1.
    for (int page = 1; page <= pages; ++page) {
        QString text = PdfText::text(path, page).trimmed();
        text.remove(QStringLiteral("Headermark"));
        // The first word is cut at any whitespace, so a tab or newline ends it just as a space
        // does.
        starts << text.trimmed().section(QRegularExpression(QStringLiteral("\\s")), 0, 0);
    }
    return starts;
}
} // namespace

class TestDocumentView : public QObject {
    Q_OBJECT

private slots:
    void pagesAgreeOnScreenInPrintAndPdf();
    void typingUndoAndClipboard();
    void pageSetupResizesTheSheets();
    void rulerDragsMarginsAndIndents_data();
    void rulerDragsMarginsAndIndents();
    void zoomKeys();
    void tabTypesAndCtrlTabLeaves();
    void screenReaderReadsAndEdits();
    void loadingIntoAShownView();
};

// What ends page 2 on screen ends page 2 on paper (any printer) and in the PDF.
void TestDocumentView::pagesAgreeOnScreenInPrintAndPdf() {
    // The PDF text is read with pdftotext, so the test is skipped where that tool is missing.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    QTemporaryDir dir;
    TDocument doc;
    fillLetter(doc);
    const auto shown = shownView(doc, QSize(900, 700));
    TDocumentView& view = *shown;
    const QStringList screen = pageStartsOnScreen(view);
    // At least four pages, so the comparison reaches past the table and the picture.
    QVERIFY2(screen.size() >= 4, qPrintable(screen.join(QLatin1Char(' '))));
    QCOMPARE(screen.first(), QStringLiteral("P1"));

    TRichViewPDF pdf;
    pdf.SetDocument(*doc.TextDocument());
    pdf.SetHeaderFooter(doc.Header(), doc.Footer());
    const QSizeF sheet = doc.PageSetup().SheetMm();
    // Millimetres to points at 72 per inch over 25.4 mm: 210 mm gives about 595.3 pt.
    pdf.SetPageSize(QSizeF(sheet.width() * 72 / 25.4, sheet.height() * 72 / 25.4));
    pdf.SetMargins(doc.PageSetup().marginsMm);
    QVERIFY(pdf.Export(dir.filePath(QStringLiteral("letter.pdf"))));
    QCOMPARE(pageStartsInPdf(dir.filePath(QStringLiteral("letter.pdf"))), screen);

    // Printed at 600 dpi into a PDF file. PrintPages returns the page count, which must equal the
    // screen's.
    QPrinter printer(QPrinter::HighResolution);
    TDocumentPrint::PreparePrinter(printer, doc);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(600);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    QCOMPARE(TDocumentPrint::PrintPages(doc, printer), screen.size());
    QCOMPARE(pageStartsInPdf(dir.filePath(QStringLiteral("printed.pdf"))), screen);
}

void TestDocumentView::typingUndoAndClipboard() {
    TDocument doc;
    const auto shown = shownView(doc, QSize(800, 600));
    TDocumentView& view = *shown;
    view.setFocus();
    QTest::keyClicks(&view, QStringLiteral("Dear Ann"));
    QCOMPARE(doc.TextDocument()->toPlainText(), QStringLiteral("Dear Ann"));
    QVERIFY(doc.IsModified());
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClicks(&view, QStringLiteral("Thanks"));
    // Typing leaves at least one step on the document's undo stack.
    const int steps = doc.UndoStack()->index();
    QVERIFY(steps > 0);

    // Ctrl+Z goes through the document's history, so the two stay in step.
    QTest::keySequence(&view, QKeySequence::Undo);
    QCOMPARE(doc.UndoStack()->index(), steps - 1);
    QTest::keySequence(&view, QKeySequence::Redo);
    QCOMPARE(doc.UndoStack()->index(), steps);
    QCOMPARE(doc.TextDocument()->toPlainText(), QStringLiteral("Dear Ann\nThanks"));

    view.selectAll();
    view.copy();
    // Copied text uses a newline between paragraphs.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Dear Ann\nThanks"));
    QTextCursor end = view.textCursor();
    end.movePosition(QTextCursor::End);
    view.setTextCursor(end);
    // The paste lands at the end, and one undo removes the whole paste.
    view.paste();
    QCOMPARE(doc.TextDocument()->toPlainText(), QStringLiteral("Dear Ann\nThanksDear Ann\nThanks"));
    view.undo();
    QCOMPARE(doc.TextDocument()->toPlainText(), QStringLiteral("Dear Ann\nThanks"));
}

void TestDocumentView::pageSetupResizesTheSheets() {
    TDocument doc;
    fillLetter(doc);
    const auto shown = shownView(doc, QSize(900, 700));
    TDocumentView& view = *shown;
    const QRectF portrait = view.SheetRect(0);
    const int portraitPages = view.PageCount();
    QVERIFY(portrait.height() > portrait.width());

    TPageSetup page = doc.PageSetup();
    page.landscape = true;
    // Landscape swaps the sheet's sides and repaginates. The view's count must follow Paginate and
    // change.
    doc.SetPageSetup(page);
    const QRectF landscape = view.SheetRect(0);
    QVERIFY(landscape.width() > landscape.height());
    QCOMPARE(view.PageCount(), doc.Paginate());
    QVERIFY(view.PageCount() != portraitPages);

    // The page setup change is itself an undo step, and undoing it restores the sheet size and
    // page count.
    doc.UndoStack()->undo();
    QCOMPARE(view.SheetRect(0).size(), portrait.size());
    QCOMPARE(view.PageCount(), portraitPages);
}

void TestDocumentView::rulerDragsMarginsAndIndents_data() {
    QTest::addColumn<QString>("mark");
    QTest::addColumn<int>("dx"); // pixels to the right
    // 38 px drags, inward for both margins and both indents.
    QTest::newRow("left margin") << "left margin" << 38;
    QTest::newRow("right margin") << "right margin" << -38;
    QTest::newRow("left indent") << "left indent" << 38;
    QTest::newRow("right indent") << "right indent" << -38;
    // A click without a drag moves nothing.
    QTest::newRow("left margin clicked") << "left margin" << 0;
    // 1 px is taken to be below the start-drag distance, so it counts as a click.
    QTest::newRow("left indent clicked") << "left indent" << 1;
}

void TestDocumentView::rulerDragsMarginsAndIndents() {
    QFETCH(QString, mark);
    QFETCH(int, dx);
    TDocument doc;
    QTextCursor(doc.TextDocument()).insertText(QStringLiteral("A paragraph"));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    // The ruler is built on the view and laid out above it with zero margins.
    auto* view = new TDocumentView;
    auto* ruler = new TRuler(view);
    layout->addWidget(ruler);
    layout->addWidget(view);
    window.resize(900, 700);
    view->SetDocument(&doc);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The body rectangle of page 0, moved by view->x() into the ruler's x coordinates.
    const QRectF body = view->BodyRect(0);
    // Screen pixels per millimetre of the sheet.
    const double scale = view->SheetRect(0).width() / doc.PageSetup().SheetMm().width(); // px/mm
    const double left = body.left() + view->x(), right = body.right() + view->x();
    const bool leftSide = mark.startsWith(QLatin1String("left"));
    const bool margin = mark.endsWith(QLatin1String("margin"));
    // Indent triangles sit at the strip's bottom, margins are picked at mid height.
    const int y = margin ? ruler->height() / 2 : ruler->height() - 4;
    // The mark is grabbed at the body's left or right edge.
    const QPoint from(qRound(leftSide ? left : right), y);
    const QPoint to = from + QPoint(dx, 0);
    const int steps = doc.UndoStack()->count();
    QTest::mousePress(ruler, Qt::LeftButton, {}, from);
    QTest::mouseMove(ruler, to);
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, to);

    // The expected move in mm: zero below the drag distance, otherwise |dx|/scale. At 3 px/mm, 38
    // px gives about 12.7 mm.
    const double movedMm =
        std::abs(dx) < QApplication::startDragDistance() ? 0 : std::abs(dx) / scale;
    if (margin) {
        const QMarginsF m = doc.PageSetup().marginsMm;
        // Margins start at 20 mm and grow by the move on either side, since both drags go inward.
        QVERIFY2(std::abs((leftSide ? m.left() : m.right()) - (20 + movedMm)) < 1.0,
                 qPrintable(QString::number(leftSide ? m.left() : m.right())));
        // A real drag adds exactly one undo step, and a click adds none.
        QCOMPARE(doc.UndoStack()->count(), steps + (movedMm > 0 ? 1 : 0));
        if (movedMm > 0)
            doc.UndoStack()->undo();
        // After the undo all four margins are back to 20 mm.
        QCOMPARE(doc.PageSetup().marginsMm, QMarginsF(20, 20, 20, 20));
    } else {
        const QTextBlockFormat f = doc.TextDocument()->begin().blockFormat();
        const double indentPx = leftSide ? f.leftMargin() : f.rightMargin();
        // Block margins are stored in format units. FormatUnitScale and Dpi convert them to
        // millimetres.
        const double indentMm = indentPx * TPageLayout::FormatUnitScale() * 25.4 / TPageLayout::Dpi;
        QVERIFY2(std::abs(indentMm - movedMm) < 1.0, qPrintable(QString::number(indentMm)));
        // An indent drag changes only the paragraph and leaves the page margins alone.
        QCOMPARE(doc.PageSetup().marginsMm, QMarginsF(20, 20, 20, 20));
    }
}

void TestDocumentView::zoomKeys() {
    TDocument doc;
    const auto shown = shownView(doc, QSize(800, 600));
    TDocumentView& view = *shown;
    const double width = view.SheetRect(0).width();
    QTest::keySequence(&view, QKeySequence::ZoomIn);
    // Zoom in scales the sheet by 1.25 and zoom out restores it, within 2 px of rounding.
    QVERIFY(std::abs(view.SheetRect(0).width() - width * 1.25) < 2);
    QTest::keySequence(&view, QKeySequence::ZoomOut);
    QVERIFY(std::abs(view.SheetRect(0).width() - width) < 2);
    QVERIFY(doc.TextDocument()->isEmpty()); // zooming is no edit
}

// Tab is a character of the text; Ctrl+Tab takes the keyboard user on to the next control, as
// in every multi-line editor.
void TestDocumentView::tabTypesAndCtrlTabLeaves() {
    TDocument doc;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* view = new TDocumentView;
    auto* after = new QLineEdit;
    layout->addWidget(view);
    layout->addWidget(after);
    view->SetDocument(&doc);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_A);
    QTest::keyClick(view, Qt::Key_Tab);
    QTest::keyClick(view, Qt::Key_B);
    // Tab went into the text as a tab character.
    QCOMPARE(doc.TextDocument()->toPlainText(), QStringLiteral("a\tb"));
    // Ctrl+Tab moves focus to the next widget without typing anything.
    QTest::keyClick(view, Qt::Key_Tab, Qt::ControlModifier);
    QVERIFY(after->hasFocus());
    // Shift+Backtab returns focus to the view.
    QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(view->hasFocus());
    QCOMPARE(doc.TextDocument()->toPlainText(), QStringLiteral("a\tb"));
}

// A screen reader reads the text, follows the caret and the selection, finds characters on
// screen, and its edits are undoable like typing.
void TestDocumentView::screenReaderReadsAndEdits() {
    TDocument doc;
    QTextCursor(doc.TextDocument()).insertText(QStringLiteral("Dear Ann\nThank you"));
    const auto shown = shownView(doc, QSize(800, 600));
    TDocumentView& view = *shown;
    view.setAccessibleName(QStringLiteral("Document"));

    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&view);
    QVERIFY(a);
    QCOMPARE(a->role(), QAccessible::EditableText);
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Document"));
    QVERIFY(a->state().multiLine);
    QAccessibleTextInterface* text = a->textInterface();
    QVERIFY(text);
    // 18 characters, with the paragraph break counted as one.
    QCOMPARE(text->characterCount(), 18);
    QCOMPARE(text->text(0, 18), QStringLiteral("Dear Ann\nThank you"));
    QCOMPARE(a->text(QAccessible::Value), QStringLiteral("Dear Ann\nThank you"));

    text->setCursorPosition(5);
    QCOMPARE(view.textCursor().position(), 5);
    QCOMPARE(text->cursorPosition(), 5);
    // Characters 9 to 14 select "Thank".
    text->setSelection(0, 9, 14);
    QCOMPARE(view.textCursor().selectedText(), QStringLiteral("Thank"));
    int start = 0, end = 0;
    text->selection(0, &start, &end);
    QCOMPARE(start, 9);
    QCOMPARE(end, 14);

    // The rectangle of a character holds the point that finds it again.
    const QRect r = text->characterRect(10);
    // The rectangle is in global coordinates and must fall inside the visible viewport.
    QVERIFY(r.width() > 0 && r.height() > 0);
    QVERIFY(view.viewport()->rect().contains(view.viewport()->mapFromGlobal(r.center())));
    QCOMPARE(text->offsetAtPoint(r.center()), 10);

    QAccessibleEditableTextInterface* edit = a->editableTextInterface();
    QVERIFY(edit);
    // Replaces characters 0 to 4 ("Dear") through the editable-text interface.
    edit->replaceText(0, 4, QStringLiteral("Hello"));
    QCOMPARE(doc.TextDocument()->toPlainText(), QStringLiteral("Hello Ann\nThank you"));
    QVERIFY(doc.IsModified());
    // The edit went through the document's undo stack, so one undo restores the text.
    doc.UndoStack()->undo();
    QCOMPARE(doc.TextDocument()->toPlainText(), QStringLiteral("Dear Ann\nThank you"));
}

// The editor loads a stored body into the document it already shows: the view takes the new
// text and its pages, and typing and undo work on it.
void TestDocumentView::loadingIntoAShownView() {
    TDocument stored;
    fillLetter(stored);
    const QByteArray rtf = stored.ToRtf();

    TDocument doc;
    const auto shown = shownView(doc, QSize(800, 600));
    TDocumentView& view = *shown;
    // An empty document fills one page.
    QCOMPARE(view.PageCount(), 1);
    // Loading into the document already shown makes the view repaginate.
    QVERIFY(doc.LoadRtf(rtf));
    QCOMPARE(view.PageCount(), doc.Paginate());
    QVERIFY(view.PageCount() >= 4);
    QCOMPARE(pageStartsOnScreen(view).first(), QStringLiteral("P1"));
    // A freshly loaded body counts as unmodified.
    QVERIFY(!doc.IsModified());

    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(&view, QStringLiteral("New "));
    QVERIFY(doc.TextDocument()->toPlainText().startsWith(QStringLiteral("New P1 of")));
    QVERIFY(doc.IsModified());
    // Undoing back to the loaded state clears the modified flag again.
    view.undo();
    QVERIFY(doc.TextDocument()->toPlainText().startsWith(QStringLiteral("P1 of")));
    QVERIFY(!doc.IsModified());

    // A file that is not RTF leaves the shown document as it was.
    QVERIFY(!doc.LoadRtf("not a document"));
    // The failed load left the earlier body in place.
    QVERIFY(doc.TextDocument()->toPlainText().startsWith(QStringLiteral("P1 of")));
    // The page count still agrees with a fresh pagination.
    QCOMPARE(view.PageCount(), doc.Paginate());
}

QTEST_MAIN(TestDocumentView)
#include "tst_documentview.moc"
