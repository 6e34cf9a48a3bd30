#pragma once

#include <QGraphicsItem>
#include <QGraphicsTextItem>

// A drawing layer over the editing area's text, in the text's (the layout's) coordinates. What
// it draws shows on screen only: it never reaches the document, a printout or a PDF.
class TTextOverlay : public QGraphicsItem {
public:
    explicit TTextOverlay(QGraphicsTextItem* text) : QGraphicsItem(text), m_text(text) {
        setAcceptedMouseButtons(Qt::NoButton);
        setFlag(ItemUsesExtendedStyleOption);
    }

    // Large and fixed, so the scene's index never needs telling that the document grew.
    QRectF boundingRect() const override { return {-1e3, -1e3, 1e8, 1e8}; }

protected:
    QTextDocument* document() const { return m_text->document(); }

private:
    QGraphicsTextItem* m_text;
};
