/*
 * Sends a report, painted by the caller's draw callback, to a PDF file, a printer or a print
 * preview, and shows failures in a message box. Run picks the destination from the output options
 * dialog and passes the same callback to WritePdf, toPrinter or toPreview. Each of these opens a
 * QPainter on its device, calls the callback and ends the painter; the preview calls it again on
 * every repaint. An exception thrown by the callback reaches Run's caller only after the device is
 * closed. A process-wide seam, switched by setTesting, replaces the dialog with a queue of choices
 * filled by setNextChoice, and sends printer and preview output to PDF instead.
 */
#include "print/reportoutput.h"

#include "platform/busycursor.h"
#include "print/pagewriter.h"
#include "shell/messages.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QQueue>
#include <QSaveFile>
#include <QScreen>
#include <QTemporaryDir>
#include <exception>

namespace {
// Test state shared by every Run call. While testing is set, each Run takes the next queued choice
// instead of asking the user.
struct Seam {
    bool testing = false;
    QQueue<TOutputChoice> choices;
};

// A function-local static, so the seam exists on first use whatever the order of static
// initialisation.
Seam& seam() {
    static Seam s;
    return s;
}

const QString kCreator = QStringLiteral("Quillon");

// Setup shared by the printer and preview paths: document name, creator and full-page mode.
void preparePrinter(QPrinter& printer, const QString& title) {
    printer.setDocName(title);
    printer.setCreator(kCreator);
    // Positions are measured from the paper's corner on every device.
    printer.setFullPage(true);
    // With no default printer, the page size comes from TPageWriter::systemPageSize(), the same
    // size WritePdf uses.
    if (QPrinterInfo::defaultPrinter().isNull())
        printer.setPageSize(QPageSize(TPageWriter::systemPageSize()));
}

// Draws on a printer; false with the reason when the printer cannot take the job.
bool paintOn(QPrinter& printer, const TReportDraw& draw, QString* error) {
    // The busy cursor stays for the whole paint and is restored when the function returns or
    // throws.
    TBusyCursor busy;
    QPainter painter;
    if (!painter.begin(&printer)) {
        *error = QStringLiteral("The printer could not be started.");
        return false;
    }
    // On an exception the job is aborted and the painter ended before the exception is rethrown to
    // Run's caller.
    try {
        draw(painter, printer);
    } catch (...) {
        printer.abort();
        painter.end();
        throw;
    }
    painter.end();
    // The state is checked after end(), once the whole job has been handed over.
    if (printer.printerState() == QPrinter::Error) {
        *error = QStringLiteral("The printer reported an error; the document may not have "
                                "been printed.");
        return false;
    }
    return true;
}

// Printer and preview under tests: the same QPrinter path, into a PDF file.
TReportOutput::Result paintForTest(const TOutputChoice& choice, const QString& title,
                                   const TReportDraw& draw) {
    // The scratch directory is removed when this function returns, so output written there without
    // a pdfPath is thrown away after painting.
    QTemporaryDir scratch;
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, title);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // A choice with a pdfPath keeps the file for the test to inspect; otherwise the output goes to
    // out.pdf in the scratch directory.
    printer.setOutputFileName(choice.pdfPath.isEmpty() ? scratch.filePath(QStringLiteral("out.pdf"))
                                                       : choice.pdfPath);
    QString error;
    if (!paintOn(printer, draw, &error)) {
        TMessages::error(nullptr, error);
        return TReportOutput::Result::Failed;
    }
    return TReportOutput::Result::Done;
}

TReportOutput::Result toPrinter(QWidget* parent, const QString& title, const TReportDraw& draw) {
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, title);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print"));
    // Closing the print dialog without accepting draws nothing and returns Cancelled.
    if (dialog.exec() != QDialog::Accepted)
        return TReportOutput::Result::Cancelled;
    QString error;
    if (!paintOn(printer, draw, &error)) {
        TMessages::error(parent, error);
        return TReportOutput::Result::Failed;
    }
    return TReportOutput::Result::Done;
}

TReportOutput::Result toPreview(QWidget* parent, const QString& title, const TReportDraw& draw) {
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, title);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("frmReportPreview"));
    dialog.setWindowTitle(QStringLiteral("Report Preview"));
    // The size follows the parent's screen, or the primary screen when there is no parent. With no
    // screen at all, Qt's default size stays.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Width is 80% of the available width capped at 1000, height is 90%. On a 1920×1040 area
        // that gives min(1536, 1000) = 1000 by 936.
        dialog.resize(std::min(area.width() * 4 / 5, 1000), area.height() * 9 / 10);
    }
    // The preview repaints whenever the page setup changes; an exception must not cross the
    // dialog's event loop, so it closes the preview and is passed on afterwards.
    std::exception_ptr failure;
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
        // After the first failure, further repaints draw nothing while the queued reject is
        // pending.
        if (failure)
            return;
        try {
            QPainter painter(target);
            draw(painter, *target);
        } catch (...) {
            failure = std::current_exception();
            // Queued, so reject runs after this paint handler has returned rather than inside the
            // preview's own paint call.
            QMetaObject::invokeMethod(&dialog, &QDialog::reject, Qt::QueuedConnection);
        }
    });
    dialog.exec();
    // Returns Done however the preview is closed; only a captured exception changes the outcome.
    if (failure)
        std::rethrow_exception(failure);
    return TReportOutput::Result::Done;
}
} // namespace

TReportOutput::Result TReportOutput::Run(QWidget* parent, const QString& title,
                                         const TReportDraw& draw) {
    TOutputChoice choice;
    Seam& s = seam();
    // Under tests an empty queue acts like a cancelled dialog. The dequeued choice is handed to
    // TfrmOutputOptions::setLastChoice, as a confirmed dialog would do.
    if (s.testing) {
        if (s.choices.isEmpty())
            return Result::Cancelled;
        choice = s.choices.dequeue();
        TfrmOutputOptions::setLastChoice(choice);
    } else {
        // The dialog is offered a file name built from the title by pdfFileName.
        TfrmOutputOptions dialog(pdfFileName(title), parent);
        if (dialog.exec() != QDialog::Accepted)
            return Result::Cancelled;
        choice = dialog.choice();
    }

    // A PDF choice goes through WritePdf both in and out of tests; only printer and preview are
    // swapped for paintForTest.
    switch (choice.kind) {
    case TOutputKind::PdfFile: {
        QString error;
        if (!WritePdf(choice.pdfPath, title, draw, &error)) {
            TMessages::error(parent,
                             QStringLiteral("The PDF file \"%1\" could not be written.\n\n%2")
                                 .arg(QDir::toNativeSeparators(choice.pdfPath), error));
            return Result::Failed;
        }
        return Result::Done;
    }
    case TOutputKind::Printer:
        return s.testing ? paintForTest(choice, title, draw) : toPrinter(parent, title, draw);
    case TOutputKind::Preview:
        return s.testing ? paintForTest(choice, title, draw) : toPreview(parent, title, draw);
    }
    // Reached only for a kind value outside the three cases.
    return Result::Cancelled;
}

bool TReportOutput::WritePdf(const QString& path, const QString& title, const TReportDraw& draw,
                             QString* error) {
    QString reason;
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // These checks run before anything is opened and give a readable reason for three cases: no
    // name, a missing folder, or a folder given as the file.
    if (path.isEmpty())
        return fail(QStringLiteral("No file name was given."));
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        return fail(QStringLiteral("The folder \"%1\" does not exist.")
                        .arg(QDir::toNativeSeparators(info.absolutePath())));
    if (info.isDir())
        return fail(QStringLiteral("\"%1\" is a folder.").arg(QDir::toNativeSeparators(path)));

    TBusyCursor busy;
    // Written beside the target and renamed over it at the end, so a failure never leaves a
    // truncated file or destroys the one that was there.
    QSaveFile file(path);
    // When open fails, errorString carries the system's reason.
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    {
        // The writer lives in its own block, so it is destroyed before commit renames the file
        // into place.
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(kCreator);
        // The page size matches the printer path's fallback. Zero margins keep positions measured
        // from the paper's corner.
        writer.setPageSize(QPageSize(TPageWriter::systemPageSize()));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer)) {
            // After cancelWriting, commit is never reached and the temporary file is discarded, so
            // any existing target file is kept.
            file.cancelWriting();
            return fail(QStringLiteral("The PDF file could not be started."));
        }
        try {
            draw(painter, writer);
        } catch (...) {
            painter.end();
            file.cancelWriting();
            throw;
        }
        painter.end();
    }
    // commit is the only step that replaces the target file. When it fails, errorString gives the
    // reason.
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

QString TReportOutput::pdfFileName(const QString& title) {
    // simplified trims both ends and collapses every run of whitespace, tabs and newlines
    // included, to one space.
    QString name = title.simplified();
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : name) {
        // The listed path separators, wildcards and quote characters, and any control characters,
        // become underscores: "Q1: North/South" gives "Q1_ North_South".
        if (forbidden.contains(c) || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    // Leading dots are dropped, so "..notes" becomes "notes".
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    // A title that leaves nothing, such as "...", falls back to Report.pdf.
    if (name.isEmpty())
        name = QStringLiteral("Report");
    // At most 120 characters come before the extension, so the whole name is at most 124.
    return name.left(120) + QStringLiteral(".pdf");
}

void TReportOutput::setTesting(bool on) {
    seam().testing = on;
    // The queue is emptied on every switch, on or off, so queued choices never carry over from one
    // test to the next.
    seam().choices.clear();
}

void TReportOutput::setNextChoice(const TOutputChoice& choice) {
    seam().choices.enqueue(choice);
}
