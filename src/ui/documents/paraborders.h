#pragma once

#include "documents/textoverlay.h"

// Draws the paragraphs' borders over the editing area's text, with the same code that draws
// them on a printed page; the text layout itself has no paragraph borders.
class TParagraphBorders : public TTextOverlay {
public:
    using TTextOverlay::TTextOverlay;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) override;
};
