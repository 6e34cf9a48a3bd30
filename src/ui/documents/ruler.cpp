/*
 * A horizontal ruler over a TDocumentView draws the sheet, its margins, centimetre or inch ticks
 * and the caret paragraph's indent triangles, and lets the user drag those marks. Every paint and
 * mouse event recomputes positions from the view through layoutFor, so the ruler keeps no copy of
 * the document's geometry. It repaints when the view reports a geometry or caret change. A drag is
 * tracked in m_dragging, m_dragX and m_pressX and applied only on release. Margins go to the
 * document's page setup, and indents are merged into the caret paragraph's block format.
 */
#include "documents/ruler.h"

#include "documents/document.h"
#include "documents/documentview.h"
#include "documents/pagelayout.h"

#include <QApplication>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QToolTip>

namespace {
// The draggable marks, in the order they are hit when they lie on top of each other.
enum Mark { FirstLine, LeftIndent, RightIndent, LeftMargin, RightMargin, MarkCount };

// Tooltip texts shown while a mark is pressed, indexed by Mark.
const char* const kMarkNames[MarkCount] = {"First line indent", "Left indent", "Right indent",
                                           "Left margin", "Right margin"};
} // namespace

TRuler::TRuler(TDocumentView* view, QWidget* parent) : QWidget(parent), m_view(view) {
    setAccessibleName(QStringLiteral("Ruler"));
    // Mouse tracking lets mouseMoveEvent change the cursor over marks while no button is held.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(view, &TDocumentView::GeometryChanged, this, qOverload<>(&QWidget::update));
    connect(view, &TDocumentView::cursorPositionChanged, this, qOverload<>(&QWidget::update));
}

QSize TRuler::sizeHint() const {
    // One line of the widget's font plus padding for the triangles above and below the numbers.
    return {200, fontMetrics().height() + 14};
}

// Positions along the ruler, in ruler pixels, of the sheet's edges and of each mark.
struct TRulerLayout {
    double sheetLeft = 0, sheetRight = 0;
    double marks[MarkCount] = {};
    double pixelsPerUnit = 0; // ruler pixels per layout unit
    // False when there is no document or the sheet has no width; painting and mouse handling then
    // do nothing.
    bool valid = false;
};

// Example: a sheet 800 pixels wide for 1600 layout units gives pixelsPerUnit 0.5, so a 200-unit
// left margin puts the left margin mark 100 pixels right of sheetLeft.
static TRulerLayout layoutFor(const TDocumentView* view, const QWidget* ruler) {
    TRulerLayout r;
    const TDocument* doc = view->Document();
    if (!doc)
        return r;
    const QRectF sheet = view->SheetRect(0);
    // The viewport's origin in ruler coordinates, found through their shared window, shifts the
    // view's sheet rectangle into the ruler.
    const QPoint offset = view->viewport()->mapTo(ruler->window(), QPoint(0, 0)) -
                          ruler->mapTo(ruler->window(), QPoint(0, 0));
    const TPageGeometry& g = doc->Geometry();
    r.pixelsPerUnit = sheet.width() / g.sheet.width();
    r.sheetLeft = sheet.left() + offset.x();
    r.sheetRight = sheet.right() + offset.x();
    const double bodyLeft = r.sheetLeft + g.margins.left() * r.pixelsPerUnit;
    const double bodyRight = r.sheetRight - g.margins.right() * r.pixelsPerUnit;
    const QTextBlockFormat block = view->textCursor().blockFormat();
    // Converts block format margins and indents into ruler pixels through layout units.
    const double k = TPageLayout::FormatUnitScale() * r.pixelsPerUnit;
    r.marks[LeftMargin] = bodyLeft;
    r.marks[RightMargin] = bodyRight;
    r.marks[LeftIndent] = bodyLeft + block.leftMargin() * k;
    // The text indent is relative to the paragraph's left indent; a negative one puts the
    // first-line mark to its left.
    r.marks[FirstLine] = r.marks[LeftIndent] + block.textIndent() * k;
    r.marks[RightIndent] = bodyRight - block.rightMargin() * k;
    r.valid = sheet.width() > 0;
    return r;
}

void TRuler::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const TRulerLayout r = layoutFor(m_view, this);
    if (!r.valid)
        return;
    const int top = 3, bottom = height() - 3;
    const QRectF strip(r.sheetLeft, top, r.sheetRight - r.sheetLeft, bottom - top);
    p.fillRect(strip, palette().color(QPalette::Mid));
    p.fillRect(QRectF(QPointF(r.marks[LeftMargin], top), QPointF(r.marks[RightMargin], bottom)),
               palette().color(QPalette::Base));

    // Ticks every millimetre or sixteenth of an inch, as the locale measures.
    const bool metric = QLocale().measurementSystem() == QLocale::MetricSystem;
    // Labels count centimetres or inches; a centimetre has 10 steps and an inch 8.
    const double unitMm = metric ? 10.0 : 25.4; // labelled unit
    const int steps = metric ? 10 : 8;
    // A step in mm is converted to layout units through Dpi and then to pixels; e.g. an inch step
    // is Dpi / 8 units, so Dpi / 16 pixels at pixelsPerUnit 0.5.
    const double perStep = unitMm / steps * TPageLayout::Dpi / 25.4 * r.pixelsPerUnit;
    p.setPen(palette().color(QPalette::Text));
    QFont small = font();
    small.setPointSizeF(qMax(6.0, small.pointSizeF() * 0.8));
    p.setFont(small);
    // Ticks count from the left margin, so zero sits there, and before and after are truncated to
    // keep ticks inside the sheet.
    const double origin = r.marks[LeftMargin];
    const int before = int((origin - r.sheetLeft) / perStep);
    const int after = int((r.sheetRight - origin) / perStep);
    const int mid = (top + bottom) / 2;
    for (int i = -before; i <= after; ++i) {
        const double x = origin + i * perStep;
        // Every steps-th tick carries the whole unit number, shown without sign on both sides;
        // e.g. i = -20 in cm shows 2.
        if (i % steps == 0) {
            if (i != 0)
                p.drawText(QRectF(x - 20, top, 40, bottom - top), Qt::AlignCenter,
                           QString::number(std::abs(i / steps)));
        } else {
            // Half-unit ticks are longer: in cm, i = 5 gives 4 pixels and i = 3 gives 2.
            const int len = (i % (steps / 2) == 0) ? 4 : 2;
            p.drawLine(QPointF(x, mid - len), QPointF(x, mid + len));
        }
    }

    // Indent marks: triangles below (left and right indent) and above (first line).
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(palette().color(QPalette::Button));
    p.setPen(palette().color(QPalette::ButtonText));
    // A downward triangle hangs from the strip's top edge, an upward one stands on its bottom
    // edge.
    const auto triangle = [&](double x, bool down) {
        const double y = down ? top : bottom;
        const double d = down ? 5 : -5;
        const QPointF pts[3] = {QPointF(x - 4, y), QPointF(x + 4, y), QPointF(x, y + d)};
        p.drawPolygon(pts, 3);
    };
    triangle(r.marks[FirstLine], true);
    triangle(r.marks[LeftIndent], false);
    triangle(r.marks[RightIndent], false);
    // While dragging, only this highlight line moves; the mark itself moves after the release
    // applies the change.
    if (m_dragging >= 0) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.drawLine(QPointF(m_dragX, top), QPointF(m_dragX, bottom));
    }
}

// The mark under a point: the first-line triangle in the strip's top part, the indent
// triangles in its bottom part, the margins (the edges of the white part) in between.
static int markAt(const TRulerLayout& r, const QPointF& pos, int height) {
    // E.g. at height 30 the band is 10: y below 10 hits the first-line mark, y from 20 the
    // indents, anything else the margins.
    const int band = qMax(6, height / 3);
    QList<int> candidates;
    if (pos.y() < band)
        candidates = {FirstLine};
    else if (pos.y() >= height - band)
        candidates = {LeftIndent, RightIndent};
    else
        candidates = {LeftMargin, RightMargin};
    for (int m : candidates) {
        // A mark is hit within 4 pixels; the left candidate wins when both are that close.
        if (std::abs(r.marks[m] - pos.x()) <= 4)
            return m;
    }
    return -1;
}

void TRuler::mousePressEvent(QMouseEvent* event) {
    const TRulerLayout r = layoutFor(m_view, this);
    // -1 when nothing is hit; m_pressX keeps the press point so the release can tell a click from
    // a drag.
    m_dragging = r.valid ? markAt(r, event->position(), height()) : -1;
    m_dragX = event->position().x();
    m_pressX = m_dragX;
    // Margins are dragged on the strip's edges, indents on their triangles.
    if (m_dragging >= 0)
        QToolTip::showText(event->globalPosition().toPoint(),
                           QString::fromLatin1(kMarkNames[m_dragging]), this);
}

void TRuler::mouseMoveEvent(QMouseEvent* event) {
    const TRulerLayout r = layoutFor(m_view, this);
    if (m_dragging < 0) {
        setCursor(r.valid && markAt(r, event->position(), height()) >= 0 ? Qt::SizeHorCursor
                                                                         : Qt::ArrowCursor);
        return;
    }
    // The drag line is clamped to the sheet, as the applied position is on release.
    m_dragX = qBound(r.sheetLeft, event->position().x(), r.sheetRight);
    update();
}

void TRuler::mouseReleaseEvent(QMouseEvent* event) {
    const int mark = m_dragging;
    // The drag ends and repaints first, so the line goes away even when nothing is applied.
    m_dragging = -1;
    update();
    // A click on a mark is no drag: nothing moves.
    if (std::abs(event->position().x() - m_pressX) < QApplication::startDragDistance())
        return;
    TDocument* doc = m_view->Document();
    const TRulerLayout r = layoutFor(m_view, this);
    if (mark < 0 || !doc || !r.valid)
        return;
    const double x = qBound(r.sheetLeft, event->position().x(), r.sheetRight);
    // Pixels to layout units (divided by pixelsPerUnit), to inches (divided by Dpi), to
    // millimetres.
    const double unitsToMm = 25.4 / TPageLayout::Dpi / r.pixelsPerUnit;
    const double k = TPageLayout::FormatUnitScale() * r.pixelsPerUnit;
    const double minBody = 10; // mm of text width always left

    if (mark == LeftMargin || mark == RightMargin) {
        // Each margin stays between 0 and the sheet width less the other margin and minBody; e.g.
        // on a 210 mm sheet with a 20 mm right margin the left one can reach 180 mm.
        TPageSetup page = doc->PageSetup();
        const double sheetMm = (r.sheetRight - r.sheetLeft) * unitsToMm;
        if (mark == LeftMargin)
            page.marginsMm.setLeft(qBound(0.0, (x - r.sheetLeft) * unitsToMm,
                                          sheetMm - page.marginsMm.right() - minBody));
        else
            page.marginsMm.setRight(qBound(0.0, (r.sheetRight - x) * unitsToMm,
                                           sheetMm - page.marginsMm.left() - minBody));
        doc->SetPageSetup(page);
        return;
    }

    QTextCursor cursor = m_view->textCursor();
    // Starts empty, so merging changes only the properties set below and keeps the rest of each
    // paragraph's format.
    QTextBlockFormat block;
    const QTextBlockFormat now = cursor.blockFormat();
    switch (mark) {
    case LeftIndent:
        // Measured from the left margin and never below 0.
        block.setLeftMargin(qMax(0.0, (x - r.marks[LeftMargin]) / k));
        // The first line keeps its place relative to the paragraph, as word processors do.
        block.setTextIndent(now.textIndent());
        break;
    case FirstLine:
        // May be negative, which gives a hanging first line.
        block.setTextIndent((x - r.marks[LeftIndent]) / k);
        break;
    case RightIndent:
        // Measured inwards from the right margin and never below 0.
        block.setRightMargin(qMax(0.0, (r.marks[RightMargin] - x) / k));
        break;
    }
    // Applies to the caret's paragraph, or to every paragraph of the selection.
    cursor.mergeBlockFormat(block);
    update();
}
