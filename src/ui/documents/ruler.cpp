#include "documents/ruler.h"

#include "documents/documentview.h"

#include <QPainter>

TRuler::TRuler(TDocumentView* view, QWidget* parent) : QWidget(parent), m_view(view) {
    setAccessibleName(QStringLiteral("Ruler"));
}

QSize TRuler::sizeHint() const {
    return {200, fontMetrics().height() + 8};
}

void TRuler::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
}

void TRuler::mousePressEvent(QMouseEvent*) {}
void TRuler::mouseMoveEvent(QMouseEvent*) {}
void TRuler::mouseReleaseEvent(QMouseEvent*) {}
