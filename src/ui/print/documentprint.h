#pragma once

#include <QString>
#include <functional>

class QPrintPreviewDialog;
class QPrinter;
class QWidget;
class TDocument;

// Printing and previewing a document written in the editor. The pages are those of the
// document's own page setup (paper, orientation, margins) and are drawn by
// TDocument::DrawPage, so print, preview and PDF export show the same pages.
//
//   TDocumentPrint::PrintPreview(this, *m_document);
class TDocumentPrint {
public:
    enum class Result { Printed, Cancelled, NothingToPrint, Failed };

    // Shows the print preview of doc; its print button prints as PrintDocument does and
    // closes the preview once printed. A document without a page shows nothing and no
    // message; returns whether the preview was shown.
    static bool PrintPreview(QWidget* parent, TDocument& doc);

    // The system print dialog with page ranges allowed, then the chosen pages (or all) with
    // the dialog's number of copies, uncollated, under an empty job title. A document without
    // a page (or a range past its last page) says "Nothing to print!".
    static Result PrintDocument(QWidget* parent, TDocument& doc);
    // Every page once on the default printer, without asking (the print dialog asks where
    // there is no default printer). Under testing it prints into the next answer's pdfPath.
    static Result QuickPrint(QWidget* parent, TDocument& doc);

    // Sets printer's paper, orientation and (full-page) origin to the document's page setup.
    static void PreparePrinter(QPrinter& printer, const TDocument& doc);

    // Prints pages from..to (1-based; to = 0 means the last page) of doc on printer, cut to the
    // pages the document has. Returns the number of pages printed: 0 when there is nothing to
    // print (the printer is not started, so no blank sheet comes out), -1 when the printer
    // failed, with the reason in *error.
    static int PrintPages(TDocument& doc, QPrinter& printer, int from = 1, int to = 0,
                          QString* error = nullptr);

    // Test seam. With testing on, PrintDocument takes the next queued answer instead of showing
    // the print dialog (none queued means the user cancelled) and prints into a PDF file at
    // pdfPath (or a scratch file when empty); PrintPreview hands its dialog to the preview hook
    // instead of showing it.
    struct TestAnswer {
        int from = 0; // 0: all pages
        int to = 0;
        int copies = 1;
        QString pdfPath;
    };
    // What the last PrintDocument gave the printer.
    struct TestJob {
        int from = 0;
        int to = 0;
        int copies = 0;
        bool collate = true;
        QString docName;
        int pages = 0;
    };
    static void setTesting(bool on);
    static void setNextAnswer(const TestAnswer& answer);
    static void setPreviewHook(std::function<void(QPrintPreviewDialog&)> hook);
    static TestJob lastJob();

private:
    static Result finishJob(QWidget* parent, TDocument& doc, QPrinter& printer);
};
