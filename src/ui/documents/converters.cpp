/*
 * Builds the file-dialog filter strings and moves documents between files and RTF, including the
 * formats that LibreOffice handles when it is available. ReadAsRtf and Write pick a format with
 * FormatFor from the file name and the chosen filter. LibreOffice formats go through convert(),
 * which runs a TOfficeConversion behind a window-modal progress dialog and a local event loop,
 * after which its output file is read. Other formats are read or written directly. Non-RTF imports
 * pass through a TDocument, so the caller always receives that document's RTF.
 */
#include "documents/converters.h"

#include "documents/docformats.h"
#include "documents/document.h"
#include "documents/officeconvert.h"
#include "documents/trvpdf.h"
#include "shell/messages.h"

#include <QEventLoop>
#include <QFile>
#include <QProgressDialog>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextDocument>

namespace {
// Appended only to the import filter, so an export is always made in one of the listed formats.
const QString kAllFilter = QStringLiteral("All files (*)");

// Joins each format's filter with ";;", the separator Qt file dialogs use between filters; an
// empty list gives an empty string.
QString joined(const QList<TDocumentFormat>& formats) {
    QStringList filters;
    for (const TDocumentFormat& f : formats)
        filters.append(f.filter);
    return filters.join(QStringLiteral(";;"));
}

// 72 points per inch over 25.4 mm per inch: an A4 sheet of 210 x 297 mm becomes about 595.3 x
// 841.9 points.
QSizeF mmToPoints(const QSizeF& mm) {
    return mm * (72.0 / 25.4);
}

// QSaveFile writes to a temporary file and replaces fileName only on commit, so a short write
// leaves any existing file untouched and returns false.
bool writeFile(const QString& fileName, const QByteArray& data) {
    QSaveFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

// Runs LibreOffice on input behind a progress dialog; the result names the converted file.
TConversionResult convert(QWidget* parent, TOfficeConversion& conversion, const QString& input,
                          const QString& target) {
    // A range of 0 to 0 makes the dialog a busy indicator with no percentage.
    QProgressDialog progress(QStringLiteral("Converting the document with LibreOffice..."),
                             QStringLiteral("Cancel"), 0, 0, parent);
    progress.setObjectName(QStringLiteral("dlgConversionProgress"));
    progress.setWindowTitle(QStringLiteral("Converting"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400); // a quick conversion shows no dialog at all
    progress.setValue(0);
    // The local loop keeps this call synchronous while the window still repaints; Finished quits
    // it.
    QEventLoop loop;
    QObject::connect(&conversion, &TOfficeConversion::Finished, &loop, &QEventLoop::quit);
    QObject::connect(&progress, &QProgressDialog::canceled, &conversion,
                     &TOfficeConversion::Cancel);
    // Escape rejects the dialog without the canceled() its button sends.
    QObject::connect(&progress, &QDialog::rejected, &conversion, &TOfficeConversion::Cancel);
    conversion.Start(input, target);
    // Only a conversion still running needs the loop; one that has already ended would leave
    // nothing to quit it.
    if (conversion.Result() == TOfficeConversion::Outcome::Running)
        loop.exec();
    // Hides the dialog before the outcome is read.
    progress.reset();

    TConversionResult result;
    // Separate flags let a caller tell a cancel from a failure; the reason is copied in every
    // case.
    result.cancelled = conversion.Result() == TOfficeConversion::Outcome::Cancelled;
    result.ok = conversion.Result() == TOfficeConversion::Outcome::Done;
    result.reason = conversion.Reason();
    return result;
}
} // namespace

QString TDocumentConverters::ImportFilter() {
    return joined(ImportFormats(TOfficeConversion::Available())) + QStringLiteral(";;") +
           kAllFilter;
}

QString TDocumentConverters::ExportFilter() {
    return joined(ExportFormats(TOfficeConversion::Available()));
}

// On every failure rtf is left empty; a failure to open the file returns ok false with no reason.
TConversionResult TDocumentConverters::ReadAsRtf(QWidget* parent, const QString& fileName,
                                                 const QString& filter, QByteArray& rtf) {
    TConversionResult result;
    rtf.clear();
    const bool office = TOfficeConversion::Available();
    const TDocumentFormat format = FormatFor(ImportFormats(office), fileName, filter);
    if (format.how == TFormatHow::Office) {
        TOfficeConversion conversion;
        result = convert(parent, conversion, fileName, format.officeFilter);
        if (!result.ok)
            return result;
        QFile out(conversion.OutputFile());
        if (out.open(QIODevice::ReadOnly))
            rtf = out.readAll();
        // A missing or unreadable output file also leaves rtf empty, so it fails this check too.
        if (!rtf.startsWith("{\\rtf")) {
            rtf.clear();
            result.ok = false;
            result.reason = QStringLiteral("LibreOffice did not give a rich text document.");
        }
        return result;
    }

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return result; // the plain "Error"
    const QByteArray data = file.readAll();
    if (format.how == TFormatHow::Rtf) {
        // An empty file is no RTF document; an empty text file is an empty document.
        rtf = data;
        result.ok = !data.isEmpty();
        return result;
    }
    // Through a document of our own, so what is imported is exactly what a save keeps.
    TDocument doc;
    // Fills the document's QTextDocument and may set the reason when parsing fails.
    if (!ReadDocumentFrom(data, format.how, *doc.TextDocument(), &result.reason))
        return result;
    rtf = doc.ToRtf();
    result.ok = true;
    return result;
}

TConversionResult TDocumentConverters::Write(QWidget* parent, const TDocument& doc,
                                             const QString& fileName, const QString& filter) {
    TConversionResult result;
    const bool office = TOfficeConversion::Available();
    const TDocumentFormat format = FormatFor(ExportFormats(office), fileName, filter);
    // The file written carries the format's suffix, so it can differ from fileName.
    const QString target = WithFormatSuffix(fileName, format);
    switch (format.how) {
    case TFormatHow::Rtf:
        result.ok = writeFile(target, doc.ToRtf());
        break;
    case TFormatHow::Pdf: {
        TRichViewPDF pdf;
        pdf.SetDocument(*doc.TextDocument());
        pdf.SetHeaderFooter(doc.Header(), doc.Footer());
        pdf.SetPageSize(mmToPoints(doc.PageSetup().SheetMm()));
        pdf.SetMargins(doc.PageSetup().marginsMm);
        pdf.SetCreateOutlines(true);
        // Under tests nothing is launched.
        pdf.SetAutoLaunch(!TMessages::isTesting());
        result.ok = pdf.Export(target);
        break;
    }
    case TFormatHow::Odf:
    case TFormatHow::Html:
    case TFormatHow::PlainText: {
        const QByteArray data = WriteDocumentAs(*doc.TextDocument(), format.how);
        // An empty result counts as a failure unless the document itself is empty.
        result.ok = !data.isEmpty() || doc.TextDocument()->isEmpty();
        result.ok = result.ok && writeFile(target, data);
        break;
    }
    case TFormatHow::Markdown:
        break; // not offered for export
    case TFormatHow::Office: {
        // LibreOffice converts the document as we write it, header, footer and page included.
        QTemporaryDir temp;
        const QString rtf = temp.filePath(QStringLiteral("document.rtf"));
        if (!temp.isValid() || !writeFile(rtf, doc.ToRtf())) {
            result.reason = QStringLiteral("No temporary folder could be made.");
            break;
        }
        TOfficeConversion conversion;
        result = convert(parent, conversion, rtf, format.officeFilter);
        if (!result.ok)
            break;
        QFile out(conversion.OutputFile());
        // The converted output is copied into target through writeFile, so a failed copy leaves
        // any existing target unchanged.
        result.ok = out.open(QIODevice::ReadOnly) && writeFile(target, out.readAll());
        break;
    }
    }
    return result;
}
