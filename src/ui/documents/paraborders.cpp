#include "documents/paraborders.h"

#include "documents/pagelayout.h"

#include <QGraphicsTextItem>
#include <QStyleOptionGraphicsItem>
#include <QTextDocument>

TParagraphBorders::TParagraphBorders(QGraphicsTextItem* text) : QGraphicsItem(text), m_text(text) {
    setAcceptedMouseButtons(Qt::NoButton);
    setFlag(ItemUsesExtendedStyleOption);
}

void TParagraphBorders::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
    if (QTextDocument* doc = m_text->document())
        TPageLayout::DrawParagraphBorders(doc, painter, option->exposedRect);
}
