#include "documents/pagelayout.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

TPageGeometry TPageGeometry::For(const QSizeF& sheetPt, const QMarginsF& marginsMm, double dpiX,
                                 double dpiY, double headerMm, double footerMm) {
    TPageGeometry g;
    g.sheet = QSizeF(sheetPt.width() * dpiX / 72.0, sheetPt.height() * dpiY / 72.0);
    g.margins = QMarginsF(marginsMm.left() * dpiX / 25.4, marginsMm.top() * dpiY / 25.4,
                          marginsMm.right() * dpiX / 25.4, marginsMm.bottom() * dpiY / 25.4);
    // A body of at least a quarter inch each way, whatever margins a file asks for.
    g.body = QSizeF(qMax(dpiX / 4, g.sheet.width() - g.margins.left() - g.margins.right()),
                    qMax(dpiY / 4, g.sheet.height() - g.margins.top() - g.margins.bottom()));
    g.headerTop = headerMm * dpiY / 25.4;
    g.footerBottom = footerMm * dpiY / 25.4;
    return g;
}

namespace TPageLayout {

int Paginate(QTextDocument* doc, QPaintDevice* device, const TPageGeometry& geometry) {
    // Every change of margin, page size or paint device lays the document out again, and a
    // table in full each time. So margin and size are set before the document has a layout (a
    // document just read has none); once the layout has the device, setting the size again
    // starts the one layout that counts.
    doc->setDocumentMargin(0);
    doc->setPageSize(geometry.body);
    doc->documentLayout()->setPaintDevice(device);
    doc->setPageSize(geometry.body);
    return doc->pageCount();
}

void ReleaseDevice(QTextDocument* doc, QTextDocument* header, QTextDocument* footer) {
    for (QTextDocument* d : {doc, header, footer}) {
        if (d && d->documentLayout()->paintDevice())
            d->documentLayout()->setPaintDevice(nullptr);
    }
}

namespace {
// A header or footer: laid out across the body's width, drawn whole.
void drawBand(QTextDocument* band, QPainter* painter, const TPageGeometry& g, double top,
              const QAbstractTextDocumentLayout::PaintContext& context) {
    painter->save();
    painter->translate(g.margins.left(), top);
    QAbstractTextDocumentLayout::PaintContext c = context;
    c.clip = QRectF(QPointF(0, 0), band->size());
    band->documentLayout()->draw(painter, c);
    painter->restore();
}

void prepareBand(QTextDocument* band, QPaintDevice* device, double width) {
    band->setDocumentMargin(0);
    if (band->documentLayout()->paintDevice() != device)
        band->documentLayout()->setPaintDevice(device);
    band->setTextWidth(width);
}
} // namespace

void DrawPage(QTextDocument* doc, QPainter* painter, const TPageGeometry& g, int page,
              QTextDocument* header, QTextDocument* footer) {
    QAbstractTextDocumentLayout::PaintContext context;
    // Printed text is black whatever the desktop's colour scheme.
    context.palette.setColor(QPalette::Text, Qt::black);

    painter->save();
    painter->translate(g.margins.left(), g.margins.top());
    // Only the page's own slice of the document, but across the whole sheet: a table a little
    // wider than the text keeps its right-hand border, as it does in a word processor.
    painter->setClipRect(QRectF(-g.margins.left(), 0, g.sheet.width(), g.body.height()));
    painter->translate(0, -page * g.body.height());
    // Half a device pixel in from the page edges: a line that starts exactly on the boundary
    // belongs to one page only, and no hidden copy of it lands on the other.
    context.clip = QRectF(-g.margins.left(), page * g.body.height() + 0.5, g.sheet.width(),
                          g.body.height() - 1);
    doc->documentLayout()->draw(painter, context);
    painter->restore();

    QPaintDevice* device = painter->device();
    if (header && !header->isEmpty()) {
        prepareBand(header, device, g.body.width());
        drawBand(header, painter, g, g.headerTop, context);
    }
    if (footer && !footer->isEmpty()) {
        prepareBand(footer, device, g.body.width());
        drawBand(footer, painter, g, g.sheet.height() - g.footerBottom - footer->size().height(),
                 context);
    }
}

} // namespace TPageLayout
