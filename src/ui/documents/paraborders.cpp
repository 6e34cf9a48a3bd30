/*
 * Paints paragraph borders on the editor's overlay by passing its document and exposed area to
 * TPageLayout::DrawParagraphBorders.
 */
#include "documents/paraborders.h"

#include "documents/pagelayout.h"

#include <QGraphicsTextItem>
#include <QStyleOptionGraphicsItem>
#include <QTextDocument>

void TParagraphBorders::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
    if (QTextDocument* doc = document())
        TPageLayout::DrawParagraphBorders(doc, painter, option->exposedRect);
}
