/*
 * Exports a QTextDocument of its own to a PDF. Export first clears the last result, then opens the
 * PDF with a custom page box and paginates with the editor's page geometry. It draws each page
 * with the header, footer and optional outline entries, then closes the file.
 */
#include "documents/trvpdf.h"

#include "documents/pagelayout.h"
#include "documents/pdfhdr.h"
#include "platform/busycursor.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScopeGuard>
#include <QTextDocument>

TRichViewPDF::TRichViewPDF() : m_doc(std::make_unique<QTextDocument>()) {}

TRichViewPDF::~TRichViewPDF() = default;

void TRichViewPDF::SetDocument(const QTextDocument& doc) {
    // reset destroys the previous document; the clone belongs to the exporter, so later changes to
    // doc do not reach it.
    m_doc.reset(doc.clone());
}

QString TRichViewPDF::PdfFileName(const QString& fileName) {
    const QFileInfo info(fileName);
    QString name = info.fileName();
    // Only a dot after the first character counts: "report.rtf" gives "report.pdf", "a.tar.gz"
    // gives "a.tar.pdf" and ".notes" gives ".notes.pdf".
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0)
        name.truncate(dot);
    name += QLatin1String(".pdf");
    // The folder is cut from the string as given, so a relative or uncleaned path keeps its form.
    const QString folder = fileName.left(fileName.size() - info.fileName().size());
    return folder + name;
}

bool TRichViewPDF::Export(const QString& fileName) {
    // Cleared first, so an empty or failed export reports no earlier file name or page count.
    m_error.clear();
    m_output.clear();
    m_pageCount = 0;
    if (m_doc->isEmpty())
        return true;

    const QString pdfName = PdfFileName(fileName);
    TRolePDF pdf;
    pdf.FileName = pdfName;
    pdf.AutoLaunch = m_autoLaunch;
    pdf.SetPageSize(TRolePDF::psCustom);
    pdf.SetPageWidth(qRound(m_pageSize.width()));
    pdf.SetPageHeight(qRound(m_pageSize.height()));

    TBusyCursor busy;
    if (!pdf.BeginDoc()) {
        m_error = pdf.ErrorString();
        return false;
    }

    // The export's own copy of the document, laid out in the document's exact page (the PDF's
    // page box is in whole points) as the editor and the printer lay it out, and drawn scaled
    // to the PDF's resolution.
    const TPageGeometry geometry = TPageGeometry::For(m_pageSize, m_margins);
    const int pages = TPageLayout::Paginate(m_doc.get(), geometry);

    int top = -1;
    if (m_createOutlines)
        top = pdf.AddOutline(QStringLiteral("Pages of ") + QFileInfo(pdfName).fileName(), -1, 1);
    for (int i = 0; i < pages; ++i) {
        // The first page is drawn without NewPage; each later one starts a new page before it is
        // drawn.
        if (i > 0)
            pdf.NewPage();
        if (m_createOutlines)
            pdf.AddOutline(QStringLiteral("Page ") + QString::number(i + 1), top, i + 1);
        TPageLayout::DrawPage(m_doc.get(), pdf.Canvas(), geometry, i, m_header, m_footer);
    }

    if (!pdf.EndDoc()) {
        m_error = pdf.ErrorString();
        return false;
    }
    m_output = pdfName;
    m_pageCount = pages;
    return true;
}
