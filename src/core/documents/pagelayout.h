#pragma once

#include <QMarginsF>
#include <QSizeF>

class QPaintDevice;
class QPainter;
class QTextDocument;

// Where a page's parts lie on a sheet, in the device units of the device a document is laid
// out on.
struct TPageGeometry {
    QSizeF sheet;            // the whole sheet
    QMarginsF margins;       // from the sheet's edges to the body
    QSizeF body;             // the text area a page of the document fills
    double headerTop = 0;    // from the sheet's top to the header's top
    double footerBottom = 0; // from the sheet's bottom to the footer's bottom

    // The geometry of a sheet sheetPt (points) with marginsMm, and the header and footer at
    // these distances (millimetres) from the sheet's edges, on a device of this resolution.
    static TPageGeometry For(const QSizeF& sheetPt, const QMarginsF& marginsMm, double dpiX,
                             double dpiY, double headerMm = 12.7, double footerMm = 12.7);
};

// The one way a document is cut into pages and drawn: the screen's page view, printing and
// PDF export all call these, so a line that ends page 2 in one ends page 2 in all of them.
namespace TPageLayout {

// Lays doc out in pages of the geometry's body, measuring text on device (which keeps it until
// ReleaseDevice). Returns the number of pages.
int Paginate(QTextDocument* doc, QPaintDevice* device, const TPageGeometry& geometry);
// Lets go of the device Paginate and DrawPage gave the document and its header and footer
// (a printer or PDF writer is gone once its job ends).
void ReleaseDevice(QTextDocument* doc, QTextDocument* header = nullptr,
                   QTextDocument* footer = nullptr);

// Draws page `page` (from 0) of a paginated document on painter, whose origin is the sheet's
// top-left corner; the header and footer (either may be null) are drawn on every page.
void DrawPage(QTextDocument* doc, QPainter* painter, const TPageGeometry& geometry, int page,
              QTextDocument* header = nullptr, QTextDocument* footer = nullptr);

} // namespace TPageLayout
