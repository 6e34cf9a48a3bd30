#pragma once

#include <QWidget>

class TDocumentView;

// The ruler above the editing area: the page's margins and the current paragraph's indents,
// in the document's units, each of them draggable.
class TRuler : public QWidget {
    Q_OBJECT
public:
    explicit TRuler(TDocumentView* view, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TDocumentView* m_view;
    int m_dragging = -1;
    double m_dragX = 0;
    double m_pressX = 0;
};
