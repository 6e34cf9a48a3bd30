/*
 * Shows a TDocument's text as stacked sheets of paper in a graphics scene. The text item works in
 * the layout's own units, and the view's transform scales them to the screen. SetDocument wires
 * the view to the text control, the text document, its layout and the header and footer. relayout
 * then paginates, counts sheets from the laid-out height, sizes the scene and refits the zoom.
 * drawBackground paints each visible sheet, its margin marks and the faded bands behind the text.
 * Undo, redo and zoom keys are caught before the text item sees them, and the clipboard commands
 * are replayed to it as key presses.
 */
#include "documents/documentview.h"

#include "documents/document.h"
#include "documents/documentaccessible.h"
#include "documents/pagelayout.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QContextMenuEvent>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionGraphicsItem>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QUndoStack>

// The text of the document, drawn and edited at the layout's resolution; the view scales it
// to the screen.
class TDocumentTextItem : public QGraphicsTextItem {
public:
    TDocumentTextItem() {
        setTextInteractionFlags(Qt::TextEditorInteraction);
        // Ink on paper, whatever the desktop's colour scheme.
        setDefaultTextColor(Qt::black);
    }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget) override {
        // The caret shows where the focus is; no focus frame around the whole document.
        QStyleOptionGraphicsItem plain(*option);
        // QGraphicsTextItem draws a dashed frame when these states are set; clearing them on a
        // copy leaves the caller's option as it was.
        plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        QGraphicsTextItem::paint(painter, &plain, widget);
    }
};

namespace {
// setZoom clamps every request to this range: zoomIn from 4.0 asks for 5.0, which clamps back to
// 4.0, and the equality check then makes it do nothing.
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 4.0;

// The editing control inside the text item: it reports the caret and format changes that the
// item itself does not pass on.
QObject* textControl(QGraphicsTextItem* item) {
    // The first child that declares a cursorPositionChanged() signal is taken as the control; with
    // none, SetDocument forwards no caret, selection or format signals.
    for (QObject* child : item->children()) {
        if (child->metaObject()->indexOfSignal("cursorPositionChanged()") >= 0)
            return child;
    }
    return nullptr;
}
} // namespace

TDocumentView::TDocumentView(QWidget* parent) : QGraphicsView(parent) {
    TDocumentAccessible::Install();
    // The scene is parented to the view, and the scene owns the text item once it is added.
    setScene(new QGraphicsScene(this));
    m_item = new TDocumentTextItem;
    scene()->addItem(m_item);
    // When the zoomed sheets are narrower than the viewport they sit centred; the first sheet
    // starts at the top.
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                   QPainter::SmoothPixmapTransform);
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    // The Mid colour is the desk around and between the sheets; drawBackground paints the sheets
    // over it.
    setBackgroundBrush(palette().color(QPalette::Mid));
    setCursor(Qt::IBeamCursor);
    setDragMode(QGraphicsView::NoDrag);
    // Sets the scale before any document arrives, so the first layout is shown at zoom 1.0.
    applyTransform();
    // A screen reader follows the caret.
    connect(this, &TDocumentView::cursorPositionChanged, this, [this] {
        // Nothing is built when no assistive technology is listening.
        if (!QAccessible::isActive())
            return;
        QAccessibleTextCursorEvent event(this, m_item->textCursor().position());
        QAccessible::updateAccessibility(&event);
    });
}

TDocumentView::~TDocumentView() = default;

void TDocumentView::SetDocument(TDocument* doc) {
    // The previous document's objects stop reaching this view, so its edits and page setup no
    // longer repaint or relayout it.
    if (m_doc) {
        for (QObject* source :
             {static_cast<QObject*>(m_doc), static_cast<QObject*>(m_doc->TextDocument()),
              static_cast<QObject*>(m_doc->TextDocument()->documentLayout()),
              static_cast<QObject*>(m_doc->Header()), static_cast<QObject*>(m_doc->Footer())})
            disconnect(source, nullptr, this, nullptr);
    }
    m_doc = doc;
    m_doc->Paginate();
    m_item->setDocument(doc->TextDocument());
    if (QObject* control = textControl(m_item)) {
        // The control can be the same object on a second SetDocument; disconnecting first keeps
        // each signal from being forwarded twice.
        disconnect(control, nullptr, this, nullptr);
        // String-based connections, because the control is reached only as a QObject; each of its
        // signals is re-emitted as the view's signal of the same name.
        connect(control, SIGNAL(cursorPositionChanged()), this, SIGNAL(cursorPositionChanged()));
        connect(control, SIGNAL(selectionChanged()), this, SIGNAL(selectionChanged()));
        connect(control, SIGNAL(currentCharFormatChanged(QTextCharFormat)), this,
                SIGNAL(currentCharFormatChanged(QTextCharFormat)));
    }
    connect(doc->TextDocument(), &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) {
                if (!QAccessible::isActive())
                    return;
                // A pure insertion reports its text, read through a cursor spanning position to
                // position+added: typing "ab" at 10 selects 10..12. Deletions, replacements and
                // format changes (removed equals added) send an update with no text.
                if (removed == 0 && added > 0) {
                    QTextCursor c(m_doc->TextDocument());
                    c.setPosition(position);
                    c.setPosition(position + added, QTextCursor::KeepAnchor);
                    QAccessibleTextInsertEvent event(this, position, c.selectedText());
                    QAccessible::updateAccessibility(&event);
                } else {
                    QAccessibleTextUpdateEvent event(this, position, QString(), QString());
                    QAccessible::updateAccessibility(&event);
                }
            });
    // Loading a document gives it a new layout: the view follows it.
    connect(doc->TextDocument(), &QTextDocument::documentLayoutChanged, this,
            &TDocumentView::watchLayout);
    // The connection above covers later layout replacements; this call covers the layout the
    // document has now.
    watchLayout();
    connect(doc, &TDocument::PageSetupChanged, this, &TDocumentView::relayout);
    // Header and footer are drawn behind the text: redraw when they change.
    for (QTextDocument* band : {doc->Header(), doc->Footer()})
        connect(band, &QTextDocument::contentsChanged, this, [this] { viewport()->update(); });
    // Paginates, counts the sheets and fits the zoom for the new document.
    relayout();
}

void TDocumentView::watchLayout() {
    QAbstractTextDocumentLayout* layout = m_doc->TextDocument()->documentLayout();
    // UniqueConnection because watchLayout runs on every relayout and layout change; without it
    // updatePagesFor would run once per earlier call.
    connect(layout, &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &TDocumentView::updatePagesFor, Qt::UniqueConnection);
    // A one-pixel caret whatever the zoom (the layout draws it in its own units).
    layout->setProperty("cursorWidth",
                        qMax(1, qRound(TPageLayout::Dpi / (logicalDpiX() * m_zoom))));
}

void TDocumentView::relayout() {
    if (!m_doc)
        return;
    m_doc->Paginate();
    watchLayout();
    // -1 makes the count below differ from any real count, so PageCountChanged is emitted even
    // when the number of pages stays the same.
    m_pages = -1;
    updatePages();
    // fitWidth may call setZoom, which calls relayout again. setZoom returns early on an unchanged
    // zoom, so the nesting stops once the fitted value stops changing.
    fitWidth();
    emit GeometryChanged();
}

void TDocumentView::updatePages() {
    if (m_doc)
        updatePagesFor(m_doc->TextDocument()->documentLayout()->documentSize());
}

void TDocumentView::updatePagesFor(const QSizeF& size) {
    if (!m_doc)
        return;
    const TPageGeometry& g = m_doc->Geometry();
    // Height over pitch, rounded up with a small tolerance and never below 1. With pitch 100, a
    // height of 300 gives 3 and 301 gives 4. A height of 0 gives ceil(-1e-6) = 0, which is raised
    // to 1.
    const int pages = qMax(1, int(std::ceil(size.height() / g.Pitch() - 1e-6)));
    const double gap = g.gap;
    // Half a gap on each side and a whole gap above the first sheet; the height covers every
    // sheet's pitch plus that gap.
    scene()->setSceneRect(-gap / 2, -gap, g.sheet.width() + gap, pages * g.Pitch() + gap);
    // Repaints and emits only when the count changed, since this also runs on every layout size
    // change while typing.
    if (pages != m_pages) {
        m_pages = pages;
        viewport()->update();
        emit PageCountChanged(pages);
    }
}

int TDocumentView::PageCount() const {
    // m_pages is 0 before any document and -1 during relayout; callers always get at least one
    // page.
    return qMax(m_pages, 1);
}

QRectF TDocumentView::sheetInScene(int page) const {
    const TPageGeometry& g = m_doc->Geometry();
    // The sheet of page n starts n pitches down, at x 0. Callers check m_doc first.
    return {0, page * g.Pitch(), g.sheet.width(), g.sheet.height()};
}

QRectF TDocumentView::SheetRect(int page) const {
    if (!m_doc)
        return {};
    // The polygon's bounding rectangle, in viewport pixels after the current scroll and zoom.
    return mapFromScene(sheetInScene(page)).boundingRect();
}

QRectF TDocumentView::BodyRect(int page) const {
    if (!m_doc)
        return {};
    const TPageGeometry& g = m_doc->Geometry();
    const QRectF sheet = sheetInScene(page);
    const QRectF body(sheet.left() + g.margins.left(), sheet.top() + g.margins.top(),
                      g.body.width(), g.body.height());
    return mapFromScene(body).boundingRect();
}

void TDocumentView::drawBackground(QPainter* painter, const QRectF& rect) {
    painter->fillRect(rect, backgroundBrush());
    if (!m_doc)
        return;
    const TPageGeometry& g = m_doc->Geometry();
    // rect is in scene units. With pitch 100 and rect spanning 150..420, pages 1 to 4 are drawn,
    // capped at the last page. The gap above the first sheet has a negative top, which qMax turns
    // into page 0.
    const int first = qMax(0, int(rect.top() / g.Pitch()));
    const int last = qMin(PageCount() - 1, int(rect.bottom() / g.Pitch()));
    // A scene unit is 1/Dpi inch (see applyTransform), so the shadow is 1/48 inch and the marks
    // 1/6 inch on paper; both scale with the zoom.
    const double shadow = TPageLayout::Dpi / 48;
    const double mark = TPageLayout::Dpi / 6;
    // The page colour of the document (its root frame's background) covers the whole sheet.
    const QBrush paper = m_doc->TextDocument()->rootFrame()->frameFormat().background();
    // A document with no page colour is shown on white.
    const QColor sheetColour = paper.style() == Qt::NoBrush ? QColor(Qt::white) : paper.color();
    for (int page = first; page <= last; ++page) {
        const QRectF sheet = sheetInScene(page);
        // The shadow is filled first, offset down and right, so the sheet then covers all of it
        // except a strip along two edges.
        painter->fillRect(sheet.translated(shadow, shadow), QColor(0, 0, 0, 60));
        painter->fillRect(sheet, sheetColour);

        // Corner marks at the text area, as a word processor shows the margins.
        painter->save();
        // Pen width 0 draws cosmetic lines one pixel wide at any zoom.
        painter->setPen(QPen(QColor(170, 170, 170), 0));
        const QRectF body(sheet.left() + g.margins.left(), sheet.top() + g.margins.top(),
                          g.body.width(), g.body.height());
        const QPointF corners[4] = {body.topLeft(), body.topRight(), body.bottomLeft(),
                                    body.bottomRight()};
        // The signs point each mark away from the text area into the margin: the top-left corner
        // gets one stroke to the left and one upward.
        const int sx[4] = {-1, 1, -1, 1};
        const int sy[4] = {-1, -1, 1, 1};
        for (int i = 0; i < 4; ++i) {
            painter->drawLine(corners[i], corners[i] + QPointF(sx[i] * mark, 0));
            painter->drawLine(corners[i], corners[i] + QPointF(0, sy[i] * mark));
        }
        painter->restore();

        // Header and footer as they print, a little faded: they are not edited here.
        painter->save();
        // DrawBands works in sheet coordinates; translating for each page repeats the header and
        // footer on every sheet.
        painter->translate(sheet.topLeft());
        painter->setOpacity(0.55);
        TPageLayout::DrawBands(painter, g, m_doc->Header(), m_doc->Footer());
        painter->restore();
    }
}

QGraphicsTextItem* TDocumentView::TextItem() const {
    return m_item;
}

QTextCursor TDocumentView::textCursor() const {
    return m_item->textCursor();
}

void TDocumentView::setTextCursor(const QTextCursor& cursor) {
    // A cursor set from outside, such as after a search, is scrolled into view.
    m_item->setTextCursor(cursor);
    ensureCursorVisible();
}

QTextCharFormat TDocumentView::currentCharFormat() const {
    return m_item->textCursor().charFormat();
}

void TDocumentView::mergeCurrentCharFormat(const QTextCharFormat& format) {
    QTextCursor c = m_item->textCursor();
    if (c.hasSelection()) {
        // With a selection the format is merged onto the selected text itself.
        c.mergeCharFormat(format);
    } else {
        // With no selection the change applies to what is typed next, as in any editor.
        QTextCharFormat next = c.charFormat();
        next.merge(format);
        c.setCharFormat(next);
    }
    // c is a copy, so the item only sees the change once it is set back.
    m_item->setTextCursor(c);
    emit currentCharFormatChanged(c.charFormat());
}

void TDocumentView::ensureCursorVisible() {
    if (!m_doc)
        return;
    const QTextCursor c = m_item->textCursor();
    const QTextBlock block = c.block();
    // A block not laid out yet has no layout, and the caret cannot be located.
    const QTextLayout* layout = block.layout();
    if (!layout)
        return;
    const QRectF blockRect = m_doc->TextDocument()->documentLayout()->blockBoundingRect(block);
    const QTextLine line = layout->lineForTextPosition(c.positionInBlock());
    if (!line.isValid())
        return;
    const double x = line.cursorToX(c.positionInBlock());
    // The caret is one unit wide in item coordinates: the block's origin plus the line's x and y.
    const QRectF caret(blockRect.left() + x, blockRect.top() + line.y(), 1, line.height());
    // The 24-pixel margins keep some text visible around the caret after scrolling.
    ensureVisible(m_item->mapRectToScene(caret), 24, 24);
}

void TDocumentView::SetZoom(double zoom) {
    // Any zoom asked for from outside (buttons, keys, Ctrl+wheel) ends fit-to-width for good;
    // fitWidth uses setZoom and keeps it.
    m_fitWidth = false;
    setZoom(zoom);
}

void TDocumentView::setZoom(double zoom) {
    // Clamped and compared, so a repeated value neither relayouts nor emits GeometryChanged.
    zoom = qBound(kMinZoom, zoom, kMaxZoom);
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    m_zoom = zoom;
    applyTransform();
    // relayout also recomputes the caret width through watchLayout, which depends on m_zoom.
    relayout();
    ensureCursorVisible();
}

void TDocumentView::applyTransform() {
    // Pixels per scene unit: at zoom 1 an inch of paper (Dpi units) is logicalDpiX pixels. The
    // horizontal DPI is used for both axes.
    const double s = m_zoom * logicalDpiX() / TPageLayout::Dpi;
    setTransform(QTransform::fromScale(s, s));
}

void TDocumentView::zoomIn() {
    // Steps of 1.25: 1.0 becomes 1.25 and then 1.5625; zoomOut divides back. Both are clamped in
    // setZoom.
    SetZoom(m_zoom * 1.25);
}

void TDocumentView::zoomOut() {
    SetZoom(m_zoom / 1.25);
}

void TDocumentView::sendKey(const QKeySequence& keys) {
    if (keys.isEmpty())
        return;
    // Only the first key combination of the sequence is sent, which is the platform's main binding
    // for Cut, Copy or Paste.
    const QKeyCombination combination = keys[0];
    QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
    // The item must hold the scene's focus for the view to pass the key event on to it.
    m_item->setFocus();
    scene()->setFocusItem(m_item);
    // The base handler is called directly, so this class's own undo, redo and zoom interception is
    // bypassed.
    QGraphicsView::keyPressEvent(&press);
}

void TDocumentView::cut() {
    sendKey(QKeySequence(QKeySequence::Cut));
}

void TDocumentView::copy() {
    sendKey(QKeySequence(QKeySequence::Copy));
}

void TDocumentView::paste() {
    sendKey(QKeySequence(QKeySequence::Paste));
    ensureCursorVisible();
}

void TDocumentView::selectAll() {
    QTextCursor c = m_item->textCursor();
    c.select(QTextCursor::Document);
    m_item->setTextCursor(c);
    // Emitted here by the view itself, so listeners update after a select-all.
    emit selectionChanged();
}

void TDocumentView::undo() {
    // The document's undo stack, not the text document's own undo; without a document only the
    // scroll check runs.
    if (m_doc)
        m_doc->UndoStack()->undo();
    ensureCursorVisible();
}

void TDocumentView::redo() {
    if (m_doc)
        m_doc->UndoStack()->redo();
    ensureCursorVisible();
}

bool TDocumentView::event(QEvent* event) {
    // Tab is typed into the text; Ctrl+Tab and Ctrl+Shift+Tab move on to the next or previous
    // control, as they do from every multi-line editor.
    if (event->type() == QEvent::KeyPress) {
        // Handled here, before keyPressEvent, so the text item never receives Ctrl+Tab. Plain Tab
        // falls through and is typed.
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            (key->modifiers() & Qt::ControlModifier)) {
            const bool back =
                key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            // Backtab or Shift goes to the previous control; the event is consumed.
            focusNextPrevChild(!back);
            return true;
        }
    }
    return QGraphicsView::event(event);
}

void TDocumentView::keyPressEvent(QKeyEvent* event) {
    // The text's own undo would bypass the document's history of every change.
    if (event->matches(QKeySequence::Undo)) {
        undo();
        return;
    }
    if (event->matches(QKeySequence::Redo)) {
        redo();
        return;
    }
    if (event->matches(QKeySequence::ZoomIn)) {
        zoomIn();
        return;
    }
    if (event->matches(QKeySequence::ZoomOut)) {
        zoomOut();
        return;
    }
    QGraphicsView::keyPressEvent(event);
}

void TDocumentView::wheelEvent(QWheelEvent* event) {
    // One zoom step per wheel event whatever its size. A purely horizontal scroll with Ctrl is
    // still accepted, so the view does not scroll.
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->angleDelta().y() > 0)
            zoomIn();
        else if (event->angleDelta().y() < 0)
            zoomOut();
        event->accept();
        return;
    }
    QGraphicsView::wheelEvent(event);
}

void TDocumentView::contextMenuEvent(QContextMenuEvent* event) {
    // Whoever embeds the view may offer its own menu (Qt::CustomContextMenu); the default is
    // the clipboard's.
    if (contextMenuPolicy() == Qt::CustomContextMenu) {
        emit customContextMenuRequested(event->pos());
        return;
    }
    QMenu menu(this);
    // Cut and Copy are enabled only with a selection; Paste is always offered.
    const bool selection = m_item->textCursor().hasSelection();
    menu.addAction(QStringLiteral("Cut"), this, &TDocumentView::cut)->setEnabled(selection);
    menu.addAction(QStringLiteral("Copy"), this, &TDocumentView::copy)->setEnabled(selection);
    menu.addAction(QStringLiteral("Paste"), this, &TDocumentView::paste);
    // exec blocks until the menu closes, so the stack-allocated menu outlives its use.
    menu.exec(event->globalPos());
}

void TDocumentView::scrollContentsBy(int dx, int dy) {
    QGraphicsView::scrollContentsBy(dx, dy);
    // The ruler is laid out against viewport coordinates, so every scroll moves it.
    emit GeometryChanged();
}

void TDocumentView::fitWidth() {
    if (!m_fitWidth || !m_doc)
        return;
    // Real size where the sheet fits, smaller where it does not, until the user zooms.
    const TPageGeometry& g = m_doc->Geometry();
    // The sheet plus one gap, in screen pixels at zoom 1.
    const double atRealSize = (g.sheet.width() + g.gap) * logicalDpiX() / TPageLayout::Dpi;
    const double room = viewport()->width() - 2;
    // With 800 pixels needed and a 602-pixel viewport, room is 600 and the zoom becomes 0.75. A
    // wider viewport gives 1.0, so fitting never enlarges. A size of zero or less also gives 1.0,
    // which avoids the division.
    setZoom(room >= atRealSize || atRealSize <= 0 ? 1.0 : room / atRealSize);
}

void TDocumentView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    // While fitting is on, the zoom follows the window's width.
    fitWidth();
    emit GeometryChanged();
}

void TDocumentView::focusInEvent(QFocusEvent* event) {
    QGraphicsView::focusInEvent(event);
    // The view's focus is handed to the text item, so typing reaches the text without a click.
    scene()->setFocusItem(m_item);
}
