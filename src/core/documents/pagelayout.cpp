#include "documents/pagelayout.h"

#include "rtf/itemprops.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QTextLayout>

TPageGeometry TPageGeometry::For(const QSizeF& sheetPt, const QMarginsF& marginsMm, double headerMm,
                                 double footerMm) {
    constexpr double dpi = TPageLayout::Dpi;
    TPageGeometry g;
    g.sheet = QSizeF(sheetPt.width() * dpi / 72.0, sheetPt.height() * dpi / 72.0);
    g.margins = QMarginsF(marginsMm.left() * dpi / 25.4, marginsMm.top() * dpi / 25.4,
                          marginsMm.right() * dpi / 25.4, marginsMm.bottom() * dpi / 25.4);
    // A body of at least a quarter inch each way, whatever margins a file asks for.
    const double minimum = dpi / 4;
    if (g.sheet.width() - g.margins.left() - g.margins.right() < minimum)
        g.margins.setRight(qMax(0.0, g.sheet.width() - g.margins.left() - minimum));
    if (g.sheet.width() - g.margins.left() - g.margins.right() < minimum)
        g.margins.setLeft(qMax(0.0, g.sheet.width() - minimum));
    if (g.sheet.height() - g.margins.top() - g.margins.bottom() < minimum)
        g.margins.setBottom(qMax(0.0, g.sheet.height() - g.margins.top() - minimum));
    if (g.sheet.height() - g.margins.top() - g.margins.bottom() < minimum)
        g.margins.setTop(qMax(0.0, g.sheet.height() - minimum));
    g.body = QSizeF(qMax(minimum, g.sheet.width() - g.margins.left() - g.margins.right()),
                    qMax(minimum, g.sheet.height() - g.margins.top() - g.margins.bottom()));
    g.headerTop = headerMm * dpi / 25.4;
    g.footerBottom = footerMm * dpi / 25.4;
    g.gap = TPageLayout::GapMm * dpi / 25.4;
    return g;
}

namespace TPageLayout {

QPaintDevice* Device() {
    // An image is the simplest device that states a resolution and needs no display.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        const int dpm = qRound(Dpi / 0.0254);
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        return image;
    }();
    return &device;
}

// The text layout reads frame margins (like indents and tab stops) in pixels of the screen's
// resolution and scales them to the device itself; this is that scale, measured once.
double FormatUnitScale() {
    static const double scale = [] {
        QTextDocument probe;
        probe.documentLayout()->setPaintDevice(Device());
        QTextFrameFormat root = probe.rootFrame()->frameFormat();
        root.setMargin(0);
        root.setTopMargin(1000);
        probe.rootFrame()->setFrameFormat(root);
        probe.setPageSize(QSizeF(Dpi * 10, Dpi * 10));
        const double y = probe.documentLayout()->blockBoundingRect(probe.begin()).y();
        return y > 0 ? y / 1000 : Dpi / 96;
    }();
    return scale;
}

namespace {
// The root frame's margins for a geometry, in the text format's units.
QMarginsF rootMargins(const TPageGeometry& g) {
    const double k = FormatUnitScale();
    return {g.margins.left() / k, g.margins.top() / k, g.margins.right() / k,
            (g.margins.bottom() + g.gap) / k};
}
} // namespace

bool HasMargins(QTextDocument* doc, const TPageGeometry& g) {
    const QTextFrameFormat root = doc->rootFrame()->frameFormat();
    const QMarginsF margins = rootMargins(g);
    return root.leftMargin() == margins.left() && root.rightMargin() == margins.right() &&
           root.topMargin() == margins.top() && root.bottomMargin() == margins.bottom();
}

int Paginate(QTextDocument* doc, const TPageGeometry& g) {
    QTextFrameFormat root = doc->rootFrame()->frameFormat();
    const QSizeF page(g.sheet.width(), g.Pitch());
    const QMarginsF margins = rootMargins(g);
    const bool sameMargins = HasMargins(doc, g);
    if (sameMargins && doc->pageSize() == page &&
        doc->documentLayout()->paintDevice() == Device() && doc->useDesignMetrics())
        return doc->pageCount();
    // Every change of margin, page size or device lays the document out again, and a table in
    // full each time; so the device comes first, then the margins, and the page size last
    // starts the one layout that counts.
    if (doc->documentLayout()->paintDevice() != Device())
        doc->documentLayout()->setPaintDevice(Device());
    // Text measured in the font's own design units, not rounded to the pixels of the layout's
    // resolution, so it sets the same on screen and on paper.
    if (!doc->useDesignMetrics())
        doc->setUseDesignMetrics(true);
    if (!sameMargins) {
        root.setLeftMargin(margins.left());
        root.setRightMargin(margins.right());
        root.setTopMargin(margins.top());
        root.setBottomMargin(margins.bottom());
        root.setPadding(0);
        root.setBorder(0);
        doc->rootFrame()->setFrameFormat(root);
    }
    doc->setPageSize(page);
    return doc->pageCount();
}

void PrepareBand(QTextDocument* band, const TPageGeometry& g) {
    if (band->documentLayout()->paintDevice() != Device())
        band->documentLayout()->setPaintDevice(Device());
    if (!band->useDesignMetrics())
        band->setUseDesignMetrics(true);
    if (band->documentMargin() != 0) {
        // The band's margin is layout, not content: it is not an undoable edit.
        const bool undo = band->isUndoRedoEnabled();
        band->setUndoRedoEnabled(false);
        band->setDocumentMargin(0);
        band->setUndoRedoEnabled(undo);
    }
    if (band->textWidth() != g.body.width())
        band->setTextWidth(g.body.width());
}

namespace {
QAbstractTextDocumentLayout::PaintContext printContext() {
    QAbstractTextDocumentLayout::PaintContext context;
    // Text is black on paper whatever the desktop's colour scheme.
    context.palette.setColor(QPalette::Text, Qt::black);
    return context;
}

void drawBand(QTextDocument* band, QPainter* painter, const TPageGeometry& g, double top) {
    painter->save();
    painter->translate(g.margins.left(), top);
    QAbstractTextDocumentLayout::PaintContext c = printContext();
    c.clip = QRectF(QPointF(0, 0), band->size());
    band->documentLayout()->draw(painter, c);
    painter->restore();
}
} // namespace

void DrawBands(QPainter* painter, const TPageGeometry& g, QTextDocument* header,
               QTextDocument* footer) {
    if (header && !header->isEmpty()) {
        PrepareBand(header, g);
        drawBand(header, painter, g, g.headerTop);
    }
    if (footer && !footer->isEmpty()) {
        PrepareBand(footer, g);
        drawBand(footer, painter, g, g.sheet.height() - g.footerBottom - footer->size().height());
    }
}

namespace {
struct TParaBorder {
    int sides = 0;
    double width = 0; // points
    QColor color;
    bool operator==(const TParaBorder&) const = default;
};

TParaBorder borderOf(const QTextBlockFormat& f) {
    TParaBorder b;
    // A horizontal line is drawn by the layout as its own bottom border.
    if (f.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
        return b;
    b.sides = f.intProperty(ParaProps::BorderSides) & ParaProps::BorderBox;
    if (!b.sides)
        return b;
    b.width = f.hasProperty(ParaProps::BorderWidth)
                  ? qBound(ParaProps::MinBorderWidth, f.doubleProperty(ParaProps::BorderWidth),
                           ParaProps::MaxBorderWidth)
                  : ParaProps::DefaultBorderWidth;
    const QColor color = f.colorProperty(ParaProps::BorderColor);
    b.color = color.isValid() ? color : QColor(Qt::black);
    return b;
}

// Draws one page's part of a box around `lines`; `first` and `last` say whether it holds the
// box's top and bottom.
void drawBox(QPainter* painter, const TParaBorder& border, const QRectF& lines, bool first,
             bool last, const QRectF& area) {
    const double unit = FormatUnitScale() * 96.0 / 72.0; // layout units per point
    // The line's middle lies the padding and half its width outside the text.
    const double d = (ParaProps::BorderPadding + border.width / 2) * unit;
    const QRectF box = lines.adjusted(-d, -d, d, d);
    if (!box.intersects(area))
        return;
    QPen pen(border.color, border.width * unit);
    // Square ends close the corners where two sides meet.
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->save();
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    if (border.sides & ParaProps::BorderTop && first)
        painter->drawLine(box.topLeft(), box.topRight());
    if (border.sides & ParaProps::BorderBottom && last)
        painter->drawLine(box.bottomLeft(), box.bottomRight());
    if (border.sides & ParaProps::BorderLeft)
        painter->drawLine(box.topLeft(), box.bottomLeft());
    if (border.sides & ParaProps::BorderRight)
        painter->drawLine(box.topRight(), box.bottomRight());
    painter->restore();
}
} // namespace

void DrawParagraphBorders(QTextDocument* doc, QPainter* painter, const QRectF& area) {
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    const double pitch = doc->pageSize().height();
    auto pageOf = [pitch](double y) { return pitch > 0 ? int(y / pitch) : 0; };
    const double textRight = layout->documentSize().width() -
                             doc->rootFrame()->frameFormat().rightMargin() * FormatUnitScale();
    // Body paragraphs follow one another down the page, so drawing stops at the first one
    // below the area (a table's cells sit side by side, so theirs do not end it).
    const double reach =
        (ParaProps::BorderPadding + ParaProps::MaxBorderWidth) * FormatUnitScale() * 96.0 / 72.0;
    QTextBlock block = doc->begin();
    while (block.isValid()) {
        if (doc->frameAt(block.position()) == doc->rootFrame() &&
            layout->blockBoundingRect(block).top() > area.bottom() + reach)
            break;
        const TParaBorder border = borderOf(block.blockFormat());
        if (!border.sides) {
            block = block.next();
            continue;
        }
        // The box runs on over the following paragraphs with the same border in the same
        // frame (a table cell's paragraphs are boxed within the cell).
        const QTextFrame* frame = doc->frameAt(block.position());
        QList<QRectF> lines;
        for (; block.isValid(); block = block.next()) {
            if (!(borderOf(block.blockFormat()) == border) ||
                doc->frameAt(block.position()) != frame)
                break;
            const QTextLayout* tl = block.layout();
            const QRectF rect = layout->blockBoundingRect(block);
            for (int i = 0; tl && i < tl->lineCount(); ++i) {
                const QTextLine line = tl->lineAt(i);
                // An unwrapped line is as wide as the layout allows: the box keeps to the text.
                const double right = qMin(rect.left() + line.x() + line.width(), textRight);
                lines.append(QRectF(rect.left() + line.x(), rect.top() + line.y(),
                                    qMax(0.0, right - rect.left() - line.x()), line.height()));
            }
        }
        // One part of the box on each page its lines fall on.
        for (qsizetype i = 0; i < lines.size();) {
            const int page = pageOf(lines.at(i).top());
            QRectF part = lines.at(i);
            const qsizetype from = i;
            while (++i < lines.size() && pageOf(lines.at(i).top()) == page)
                part = part.united(lines.at(i));
            drawBox(painter, border, part, from == 0, i == lines.size(), area);
        }
    }
}

void DrawPage(QTextDocument* doc, QPainter* painter, const TPageGeometry& g, int page,
              QTextDocument* header, QTextDocument* footer) {
    painter->save();
    QPaintDevice* device = painter->device();
    painter->scale(device->logicalDpiX() / Dpi, device->logicalDpiY() / Dpi);

    const double top = page * g.Pitch();
    // A page colour covers the whole sheet, as the editor shows it, not the text area alone.
    const QBrush paper = doc->rootFrame()->frameFormat().background();
    if (paper.style() != Qt::NoBrush)
        painter->fillRect(QRectF(QPointF(0, 0), g.sheet), paper);
    painter->save();
    // Only the page's own slice of the document, but across the whole sheet: a table a little
    // wider than the text keeps its right-hand border, as it does in a word processor.
    painter->setClipRect(QRectF(0, g.margins.top(), g.sheet.width(), g.body.height()));
    painter->translate(0, -top);
    QAbstractTextDocumentLayout::PaintContext context = printContext();
    // Half a layout unit in from the body's edges: a line that starts exactly on the boundary
    // belongs to one page only.
    context.clip = QRectF(0, top + g.margins.top() + 0.5, g.sheet.width(), g.body.height() - 1);
    doc->documentLayout()->draw(painter, context);
    // A border lies outside its text: one around the page's first or last line reaches into
    // the margin (the layout gives a page's first paragraph no space above it).
    const double reach =
        (ParaProps::BorderPadding + ParaProps::MaxBorderWidth) * FormatUnitScale() * 96.0 / 72.0;
    painter->setClipRect(
        QRectF(0, top + g.margins.top() - reach, g.sheet.width(), g.body.height() + 2 * reach));
    DrawParagraphBorders(doc, painter, QRectF(0, top, g.sheet.width(), g.Pitch()));
    painter->restore();

    DrawBands(painter, g, header, footer);
    painter->restore();
}

} // namespace TPageLayout
