#pragma once

#include <QGraphicsItem>

class QGraphicsTextItem;

// Draws the paragraphs' borders over the editing area's text, with the same code that draws
// them on a printed page; the text layout itself has no paragraph borders.
class TParagraphBorders : public QGraphicsItem {
public:
    explicit TParagraphBorders(QGraphicsTextItem* text);

    // Large and fixed, so the scene's index never needs telling that the document grew.
    QRectF boundingRect() const override { return {-1e3, -1e3, 1e8, 1e8}; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) override;

private:
    QGraphicsTextItem* m_text;
};
