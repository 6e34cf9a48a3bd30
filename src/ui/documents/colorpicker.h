#pragma once

#include <QColor>
#include <QFrame>

class QToolButton;

// The colour picker that drops down from a colour button: "Automatic" (or "None"), a grid of
// common colours and "More colors..." for the full colour dialog. It closes on any choice, a
// click elsewhere or Escape; Chosen() reports the choice, an invalid colour meaning automatic.
class TColorPicker : public QFrame {
    Q_OBJECT
public:
    // automaticText: "Automatic" for text, "None" for backgrounds.
    TColorPicker(const QString& automaticText, const QString& dialogTitle,
                 QWidget* parent = nullptr);

    // Shows the picker below `anchor` (or at `globalPos` when there is no anchor), the anchor
    // shown pressed until the picker closes.
    void Popup(QWidget* anchor, const QPoint& globalPos = QPoint());
    void SetCurrent(const QColor& color) { m_current = color; }

    // The colours of the grid, eight to a row.
    static const QList<QColor>& GridColors();

signals:
    void Chosen(const QColor& color);
    void Closed();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void choose(const QColor& color);
    void moreColors();

    QString m_dialogTitle;
    QColor m_current;
    QToolButton* m_anchor = nullptr;
};
