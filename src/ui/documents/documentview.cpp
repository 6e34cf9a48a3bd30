#include "documents/documentview.h"

#include "documents/document.h"

#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QKeyEvent>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QUndoStack>

class TDocumentTextItem : public QGraphicsTextItem {
public:
    using QGraphicsTextItem::QGraphicsTextItem;
};

TDocumentView::TDocumentView(QWidget* parent) : QGraphicsView(parent) {
    setScene(new QGraphicsScene(this));
    m_item = new TDocumentTextItem;
    m_item->setTextInteractionFlags(Qt::TextEditorInteraction);
    scene()->addItem(m_item);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

TDocumentView::~TDocumentView() = default;

void TDocumentView::SetDocument(TDocument* doc) {
    m_doc = doc;
    m_item->setDocument(doc->TextDocument());
    m_item->setTextWidth(500);
}

QTextCursor TDocumentView::textCursor() const {
    return m_item->textCursor();
}

void TDocumentView::setTextCursor(const QTextCursor& cursor) {
    m_item->setTextCursor(cursor);
}

QTextCharFormat TDocumentView::currentCharFormat() const {
    return m_item->textCursor().charFormat();
}

void TDocumentView::mergeCurrentCharFormat(const QTextCharFormat& format) {
    QTextCursor c = m_item->textCursor();
    c.mergeCharFormat(format);
    m_item->setTextCursor(c);
}

void TDocumentView::ensureCursorVisible() {}
void TDocumentView::SetZoom(double zoom) {
    m_zoom = zoom;
}
int TDocumentView::PageCount() const {
    return m_pages;
}
QRectF TDocumentView::SheetRect(int) const {
    return {};
}
QRectF TDocumentView::BodyRect(int) const {
    return {};
}

void TDocumentView::keyPressEvent(QKeyEvent* event) {
    if (m_doc && event->matches(QKeySequence::Undo)) {
        m_doc->UndoStack()->undo();
        return;
    }
    if (m_doc && event->matches(QKeySequence::Redo)) {
        m_doc->UndoStack()->redo();
        return;
    }
    QGraphicsView::keyPressEvent(event);
}

void TDocumentView::contextMenuEvent(QContextMenuEvent* event) {
    QGraphicsView::contextMenuEvent(event);
}
void TDocumentView::drawBackground(QPainter* painter, const QRectF& rect) {
    QGraphicsView::drawBackground(painter, rect);
}
void TDocumentView::scrollContentsBy(int dx, int dy) {
    QGraphicsView::scrollContentsBy(dx, dy);
    emit GeometryChanged();
}
void TDocumentView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    emit GeometryChanged();
}
void TDocumentView::focusInEvent(QFocusEvent* event) {
    QGraphicsView::focusInEvent(event);
    m_item->setFocus();
}
void TDocumentView::relayout() {}
void TDocumentView::applyTransform() {}
