#pragma once

#include <QByteArray>
#include <QMarginsF>
#include <QSizeF>

class QTextDocument;

// Paper size and page margins written into a document's RTF, in millimetres.
struct TRtfPageSetup {
    QSizeF paperSizeMm{210.0, 297.0};            // A4
    QMarginsF marginsMm{20.0, 20.0, 20.0, 20.0}; // left, top, right, bottom
};

// A document's header and footer, written with it; either may be missing or empty.
struct TRtfHeaderFooter {
    const QTextDocument* header = nullptr;
    const QTextDocument* footer = nullptr;
};

// Writes a QTextDocument as a self-contained RTF document (font, colour and list tables,
// pictures embedded), with its header and footer when they hold anything. The output depends
// only on the documents and the page setup, so the same document always gives the same bytes.
class TRtfWriter {
public:
    static QByteArray Write(const QTextDocument& doc, const TRtfPageSetup& page = {},
                            const TRtfHeaderFooter& bands = {});
};
