/*
 * Sends a TDocument to a printer, to PDF or to Qt's print preview, always with the document's own
 * paper and orientation and with origin at the paper's corner. PrintDocument and QuickPrint set up
 * a QPrinter, by dialog, by default printer or from a test answer, and then share finishJob.
 * finishJob reads the page range, calls PrintPages, records the job for tests and turns the page
 * count into a Result with a message. PrintPreview reroutes the preview's Print action through
 * PrintDocument and hides its page setup controls. A process-wide test seam replaces the dialogs
 * with queued answers and a hook.
 */
#include "print/documentprint.h"

#include "documents/document.h"
#include "platform/busycursor.h"
#include "shell/messages.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QQueue>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextDocument>

namespace {
// State for the test seam, shared by all calls in the process: whether testing is on, the answers
// waiting for PrintDocument and QuickPrint, the hook that receives the preview dialog, and the job
// that finishJob recorded last.
struct Seam {
    bool testing = false;
    QQueue<TDocumentPrint::TestAnswer> answers;
    std::function<void(QPrintPreviewDialog&)> previewHook;
    TDocumentPrint::TestJob lastJob;
};

Seam& seam() {
    static Seam s;
    return s;
}

const QString kNothingToPrint = QStringLiteral("Nothing to print!");

} // namespace

void TDocumentPrint::PreparePrinter(QPrinter& printer, const TDocument& doc) {
    const TPageSetup& page = doc.PageSetup();
    // Positions are measured from the paper's corner, as TDocument::DrawPage expects.
    printer.setFullPage(true);
    // The margins are zero because full-page mode and DrawPage place everything from the paper's
    // corner; the document's own margins are applied when the pages are drawn.
    printer.setPageLayout(QPageLayout(
        QPageSize(page.paperMm, QPageSize::Millimeter),
        page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}

int TDocumentPrint::PrintPages(TDocument& doc, QPrinter& printer, int from, int to,
                               QString* error) {
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return -1;
    };
    TBusyCursor busy;
    // Paginate is run on every call, so the count reflects the document's current text and page
    // setup.
    const int count = doc.Paginate();
    from = qMax(from, 1);
    // Range clamping, with a count of 5: (0, 0) gives pages 1 to 5; (3, 9) gives 3 to 5; (7, 0)
    // gives 7 to 5, which returns 0 before the painter starts, so no blank sheet is produced.
    to = to <= 0 ? count : qMin(to, count);
    if (from > to)
        return 0;

    QPainter painter;
    if (!painter.begin(&printer))
        return fail(QStringLiteral("The printer could not be started."));
    for (int page = from; page <= to; ++page) {
        // newPage only goes between pages; calling it before the first page would eject an empty
        // sheet.
        if (page > from)
            printer.newPage();
        doc.DrawPage(&painter, page - 1);
    }
    painter.end();
    // The error state is checked after end(), since a failure can show up only when the job is
    // finished.
    if (printer.printerState() == QPrinter::Error)
        return fail(QStringLiteral("The printer reported an error; the document may not have "
                                   "been printed."));
    return to - from + 1;
}

TDocumentPrint::Result TDocumentPrint::PrintDocument(QWidget* parent, TDocument& doc) {
    Seam& s = seam();
    // The scratch folder lives until the function returns, so a test PDF written without a pdfPath
    // is thrown away afterwards.
    QTemporaryDir scratch;
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer, doc);
    if (s.testing) {
        // An empty queue stands for a cancelled dialog.
        if (s.answers.isEmpty())
            return Result::Cancelled;
        const TestAnswer answer = s.answers.dequeue();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(answer.pdfPath.isEmpty()
                                      ? scratch.filePath(QStringLiteral("out.pdf"))
                                      : answer.pdfPath);
        // An answer with from at 0 or below means all pages, so finishJob prints from 1 to the
        // last page.
        printer.setPrintRange(answer.from > 0 ? QPrinter::PageRange : QPrinter::AllPages);
        printer.setFromTo(answer.from, answer.to);
        printer.setCopyCount(answer.copies);
    } else {
        QPrintDialog dialog(&printer, parent);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        if (dialog.exec() != QDialog::Accepted)
            return Result::Cancelled;
    }

    return finishJob(parent, doc, printer);
}

TDocumentPrint::Result TDocumentPrint::QuickPrint(QWidget* parent, TDocument& doc) {
    Seam& s = seam();
    QTemporaryDir scratch;
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer, doc);
    if (s.testing) {
        // In testing, an answer is taken from the queue if one is waiting, but only its pdfPath is
        // used; the range is always all pages and the copy count is always 1.
        const QString path = s.answers.isEmpty() ? QString() : s.answers.dequeue().pdfPath;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path.isEmpty() ? scratch.filePath(QStringLiteral("out.pdf"))
                                                 : path);
    } else if (QPrinterInfo::defaultPrinter().isNull()) {
        // Nowhere to print without asking: the print dialog lets the user choose.
        return PrintDocument(parent, doc);
    }
    printer.setPrintRange(QPrinter::AllPages);
    printer.setCopyCount(1);
    return finishJob(parent, doc, printer);
}

TDocumentPrint::Result TDocumentPrint::finishJob(QWidget* parent, TDocument& doc,
                                                 QPrinter& printer) {
    Seam& s = seam();
    // The dialog's number of copies, uncollated, under an empty job title.
    printer.setCollateCopies(false);
    printer.setDocName(QString());
    const bool range = printer.printRange() == QPrinter::PageRange;
    const int from = range ? printer.fromPage() : 1;
    // A to of 0 tells PrintPages to run to the last page.
    const int to = range ? printer.toPage() : 0;

    QString error;
    const int printed = PrintPages(doc, printer, from, to, &error);
    // The job is recorded even on failure, with the page count floored at 0, so tests can inspect
    // what was sent.
    s.lastJob = {from,
                 to,
                 printer.copyCount(),
                 printer.collateCopies(),
                 printer.docName(),
                 qMax(printed, 0)};
    if (printed < 0) {
        TMessages::error(parent, error);
        return Result::Failed;
    }
    if (printed == 0) {
        TMessages::error(parent, kNothingToPrint);
        return Result::NothingToPrint;
    }
    return Result::Printed;
}

bool TDocumentPrint::PrintPreview(QWidget* parent, TDocument& doc) {
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer, doc);
    // An empty document shows no preview and no message; the caller learns of it from the false
    // result.
    if (doc.Paginate() == 0)
        return false;

    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("frmDocumentPreview"));
    dialog.setWindowTitle(QStringLiteral("Print Preview"));
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The dialog takes 80 percent of the screen's width, capped at 1000 pixels, and 90 percent
        // of its height. For example, a 1920×1040 available area gives 1000×936.
        dialog.resize(std::min(area.width() * 4 / 5, 1000), area.height() * 9 / 10);
    }
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&doc](QPrinter* target) { PrintPages(doc, *target); });

    // The actions are found by their text as translated in Qt's own QPrintPreviewDialog context,
    // so the match still holds when Qt's translations are loaded.
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    const QString setupText = QCoreApplication::translate("QPrintPreviewDialog", "Page setup");
    const QString portraitText = QCoreApplication::translate("QPrintPreviewDialog", "Portrait");
    const QString landscapeText = QCoreApplication::translate("QPrintPreviewDialog", "Landscape");
    for (QAction* action : dialog.findChildren<QAction*>()) {
        const QString text = action->text();
        if (text == printText) {
            // The print button asks for pages and copies like the editor's Print does,
            // instead of the preview printing every page on the printer it holds.
            action->setObjectName(QStringLiteral("printAction"));
            // Drops the action's triggered connections to the dialog, so only the handler below
            // runs.
            QObject::disconnect(action, &QAction::triggered, &dialog, nullptr);
            QObject::connect(action, &QAction::triggered, &dialog, [&dialog, &doc] {
                // The preview stays open after a cancelled or failed print, so the user can try
                // again.
                if (PrintDocument(&dialog, doc) == Result::Printed)
                    dialog.accept();
            });
        } else if (text == setupText || text == portraitText || text == landscapeText) {
            // Paper and orientation are the document's own; the preview's would be ignored.
            action->setVisible(false);
        }
    }

    // In testing the dialog is never executed; the hook can inspect or trigger it while it exists,
    // and the result is true even without a hook.
    if (seam().testing) {
        if (seam().previewHook)
            seam().previewHook(dialog);
    } else {
        dialog.exec();
    }
    return true;
}

void TDocumentPrint::setTesting(bool on) {
    Seam& s = seam();
    // Turning testing on or off also empties the queue and clears the hook and the last job, so no
    // test inherits another's answers.
    s.testing = on;
    s.answers.clear();
    s.previewHook = nullptr;
    s.lastJob = {};
}

void TDocumentPrint::setNextAnswer(const TestAnswer& answer) {
    seam().answers.enqueue(answer);
}

void TDocumentPrint::setPreviewHook(std::function<void(QPrintPreviewDialog&)> hook) {
    seam().previewHook = std::move(hook);
}

TDocumentPrint::TestJob TDocumentPrint::lastJob() {
    return seam().lastJob;
}
