/*
 * Holds the table of document formats offered by the Import and Export dialogs, and the
 * conversions Qt can do by itself. DocumentFormats builds the table, appending LibreOffice's
 * entries when it is available. ImportFormats and ExportFormats filter it through only, and
 * FormatFor picks the entry for a dialog's choice. WriteDocumentAs and ReadDocumentFrom handle
 * Odf, Html, Markdown and plain text, and DecodeText picks the encoding of text that is read in.
 */
#include "documents/docformats.h"

#include "documents/htmlexport.h"
#include "rtf/codepages.h"
#include "rtf/plaintext.h"

#include <QBuffer>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTextDocument>
#include <QTextDocumentWriter>

namespace {
TDocumentFormat format(const char* filter, QStringList extensions, bool in, bool out,
                       TFormatHow how, const char* officeFilter = "") {
    // Latin-1 literals become the entry's strings; the built-in formats leave officeFilter empty.
    return TDocumentFormat{QString::fromLatin1(filter),      std::move(extensions), in, out, how,
                           QString::fromLatin1(officeFilter)};
}

// Keeps the table's order, which FormatFor relies on for its suffix match and its fallback.
QList<TDocumentFormat> only(bool officeAvailable, bool import) {
    QList<TDocumentFormat> result;
    for (const TDocumentFormat& f : DocumentFormats(officeAvailable))
        if (import ? f.canImport : f.canExport)
            result.append(f);
    return result;
}
} // namespace

QList<TDocumentFormat> DocumentFormats(bool officeAvailable) {
    using H = TFormatHow;
    const QString qdf = QStringLiteral("qdf"), rtf = QStringLiteral("rtf");
    // RTF has one import-only and one export-only entry, so it sits at a different place in each
    // direction's list. Order decides ties: exporting "x.odt" with LibreOffice available matches
    // the built-in ODF entry before LibreOffice's "odt:writer8" one.
    QList<TDocumentFormat> formats{
        format("Quillon document files (*.qdf)", {qdf}, true, true, H::Rtf),
        format("Rich text documents (*.rtf)", {rtf}, true, false, H::Rtf),
        format("PDF (*.pdf)", {QStringLiteral("pdf")}, false, true, H::Pdf),
        format("Rich text documents (*.rtf)", {rtf}, false, true, H::Rtf),
        format("OpenDocument text (*.odt)", {QStringLiteral("odt")}, false, true, H::Odf),
        format("HTML (*.html *.htm)", {QStringLiteral("html"), QStringLiteral("htm")}, true, true,
               H::Html),
        format("Markdown (*.md *.markdown)", {QStringLiteral("md"), QStringLiteral("markdown")},
               true, false, H::Markdown),
        format("Plain text (*.txt)", {QStringLiteral("txt")}, true, true, H::PlainText),
    };
    if (officeAvailable) {
        formats += {
            format("Word documents (*.docx *.doc)", {QStringLiteral("docx"), QStringLiteral("doc")},
                   true, false, H::Office, "rtf"),
            format("OpenDocument text (*.odt)", {QStringLiteral("odt")}, true, false, H::Office,
                   "rtf"),
            format("Word document (*.docx)", {QStringLiteral("docx")}, false, true, H::Office,
                   "docx:MS Word 2007 XML"),
            format("Word 97-2003 document (*.doc)", {QStringLiteral("doc")}, false, true, H::Office,
                   "doc:MS Word 97"),
            // Through LibreOffice the page setup, header and footer reach the file too.
            format("OpenDocument text, with page layout (*.odt)", {QStringLiteral("odt")}, false,
                   true, H::Office, "odt:writer8"),
        };
    }
    return formats;
}

QList<TDocumentFormat> ImportFormats(bool officeAvailable) {
    return only(officeAvailable, true);
}

QList<TDocumentFormat> ExportFormats(bool officeAvailable) {
    return only(officeAvailable, false);
}

TDocumentFormat FormatFor(const QList<TDocumentFormat>& formats, const QString& fileName,
                          const QString& filter) {
    // Filters are compared by text. Within one direction's list each filter text appears once, so
    // the two RTF entries never compete.
    for (const TDocumentFormat& f : formats)
        if (f.filter == filter)
            return f;
    // Lower-cased because the extensions are, so "Letter.DOCX" matches "docx".
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (const TDocumentFormat& f : formats)
        if (f.extensions.contains(suffix))
            return f;
    // An empty list gives a default entry, whose handling is Rtf.
    return formats.isEmpty() ? TDocumentFormat{} : formats.first();
}

QString WithFormatSuffix(const QString& fileName, const TDocumentFormat& format) {
    // Any existing suffix is kept, so "notes.v2" stays as it is. A bare "report" with a Word entry
    // becomes "report.docx".
    if (!QFileInfo(fileName).suffix().isEmpty() || format.extensions.isEmpty())
        return fileName;
    return fileName + u'.' + format.extensions.first();
}

QByteArray WriteDocumentAs(const QTextDocument& doc, TFormatHow how) {
    switch (how) {
    case TFormatHow::Odf: {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QTextDocumentWriter writer(&buffer, "odf");
        // A failed write gives an empty array instead of a partial file.
        return writer.write(&doc) ? buffer.data() : QByteArray();
    }
    case TFormatHow::Html:
        return DocumentHtml(doc).toUtf8();
    case TFormatHow::PlainText:
        return DocumentPlainText(doc).toUtf8();
    // Rtf, Pdf, Markdown and Office have no writer here and give an empty array.
    default:
        return {};
    }
}

QString DecodeText(const QByteArray& data) {
    // A byte order mark decides the encoding outright.
    if (const auto bom = QStringConverter::encodingForData(data)) {
        QStringDecoder decoder(*bom);
        return decoder(data);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(data);
    // Strict UTF-8 first. A single invalid sequence, such as a lone 0xE9 byte, sends the whole
    // file to code page 1252.
    if (!utf8.hasError())
        return text;
    return DecodeCodePage(1252, data);
}

bool ReadDocumentFrom(const QByteArray& data, TFormatHow how, QTextDocument& doc, QString* error) {
    // UTF-16 holds NUL bytes by nature; anything else with them is not text.
    const bool utf16 = QStringConverter::encodingForData(data).value_or(QStringConverter::Utf8) !=
                       QStringConverter::Utf8;
    if (!utf16 && data.contains('\0')) {
        if (error)
            *error = QStringLiteral("The file is not a text file.");
        return false;
    }
    switch (how) {
    case TFormatHow::Html: {
        // An HTML page names its own encoding; without one, as any other text file.
        // (Qt reports UTF-8 also when the page names none.)
        const auto named = QStringConverter::encodingForHtml(data);
        // A page that names a non-UTF-8 encoding is decoded with it. Otherwise DecodeText applies,
        // so a byte order mark or the code page fallback still works.
        if (named && *named != QStringConverter::Utf8)
            doc.setHtml(QStringDecoder(*named).decode(data));
        else
            doc.setHtml(DecodeText(data));
        return true;
    }
    case TFormatHow::Markdown:
        doc.setMarkdown(DecodeText(data));
        return true;
    case TFormatHow::PlainText:
        doc.setPlainText(DecodeText(data));
        return true;
    // Rtf, Pdf, Odf and Office files are not read by this function.
    default:
        if (error)
            *error = QStringLiteral("The format cannot be read here.");
        return false;
    }
}
