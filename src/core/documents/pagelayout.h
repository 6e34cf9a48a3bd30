#pragma once

#include <QMarginsF>
#include <QSizeF>

class QPaintDevice;
class QPainter;
class QRectF;
class QTextDocument;

// Where a page's parts lie on a sheet, in layout units (TPageLayout::Dpi per inch).
struct TPageGeometry {
    QSizeF sheet;            // the whole sheet
    QMarginsF margins;       // from the sheet's edges to the body
    QSizeF body;             // the text area a page of the document fills
    double headerTop = 0;    // from the sheet's top to the header's top
    double footerBottom = 0; // from the sheet's bottom to the footer's bottom
    double gap = 0;          // the space below each sheet in the layout (between sheets on screen)

    // From the top of one sheet to the top of the next.
    double Pitch() const { return sheet.height() + gap; }

    // The geometry of a sheet sheetPt (points) with marginsMm, and the header and footer at
    // these distances (millimetres) from the sheet's edges.
    static TPageGeometry For(const QSizeF& sheetPt, const QMarginsF& marginsMm,
                             double headerMm = 12.7, double footerMm = 12.7);
};

// The one way a document is cut into pages and drawn: the editor's page view, printing and
// PDF export all use it, so a line that ends page 2 in one ends page 2 in all of them. Every
// document is laid out at one fixed resolution, whatever it is shown or printed on, and drawn
// scaled to the device; so the page breaks cannot depend on the printer.
namespace TPageLayout {

inline constexpr double Dpi = 96;
// The sheets' gap in the layout, in millimetres: room for the page view to show paper edges.
inline constexpr double GapMm = 8;

// The device every document is measured on (Dpi in both directions).
QPaintDevice* Device();
// Layout units per unit of a text format's lengths (indents, frame margins, tab stops), which
// the text layout reads as screen pixels and scales to the device.
double FormatUnitScale();

// Lays doc out in pages of the geometry: the root frame's margins become the page margins on
// every page and the layout's pages are a sheet and a gap high. Changing margins is a format
// change of the document, which its undo history records; callers that must not record it
// disable the history around the call. Returns the number of pages.
int Paginate(QTextDocument* doc, const TPageGeometry& geometry);

// Whether doc's root frame already has the geometry's page margins.
bool HasMargins(QTextDocument* doc, const TPageGeometry& geometry);

// Prepares a header or footer for drawing across the body's width.
void PrepareBand(QTextDocument* band, const TPageGeometry& geometry);

// Draws page `page` (from 0) of a paginated document on painter, whose origin is the sheet's
// top-left corner in the units of the painter's device; the header and footer (either may be
// null) are drawn on every page.
void DrawPage(QTextDocument* doc, QPainter* painter, const TPageGeometry& geometry, int page,
              QTextDocument* header = nullptr, QTextDocument* footer = nullptr);
// Draws the paragraphs' borders (ParaProps) that fall in `area` of the laid-out document, in
// layout coordinates: consecutive paragraphs with the same border share one box, and a box
// that runs over a page break is drawn in parts, one on each page.
void DrawParagraphBorders(QTextDocument* doc, QPainter* painter, const QRectF& area);
// Draws the header and footer of the sheet whose top-left corner is the painter's origin, in
// layout units.
void DrawBands(QPainter* painter, const TPageGeometry& geometry, QTextDocument* header,
               QTextDocument* footer);

} // namespace TPageLayout
