#pragma once

#include <QByteArray>
#include <QString>

class QWidget;
class TDocument;

// What an import or export came to. A cancelled one is no failure: nothing is reported.
struct TConversionResult {
    bool ok = false;
    bool cancelled = false;
    QString reason; // why it failed, for the user; empty when there is nothing to add
};

// The document editor's Import and Export formats (the table in docformats.h) and the work
// behind them. Conversions through LibreOffice run in the background behind a progress dialog
// with Cancel, so the window keeps painting while the document waits.
class TDocumentConverters {
public:
    // The file dialogs' filters, separated by ";;": the built-in formats, then the ones
    // LibreOffice converts when it is installed; the Import filter ends with "All files".
    static QString ImportFilter();
    static QString ExportFilter();

    // Reads fileName in the format of the chosen filter (when empty or "All files", the format
    // of its extension; RTF when that names none) and gives it as RTF for TDocument::LoadRtf.
    static TConversionResult ReadAsRtf(QWidget* parent, const QString& fileName,
                                       const QString& filter, QByteArray& rtf);
    // Writes the document to fileName in the format of the chosen filter (when empty, that of
    // the extension); a name without an extension gets the format's own.
    static TConversionResult Write(QWidget* parent, const TDocument& doc, const QString& fileName,
                                   const QString& filter);
};
