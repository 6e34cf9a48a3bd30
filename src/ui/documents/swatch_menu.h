#pragma once

#include <QColor>
#include <QList>
#include <QMenu>

class QAction;
class QComboBox;
class QToolButton;

// A colour picker that drops down from a colour button: "No Color", the named colours of a
// small palette and "More Colors..." (the platform's colour dialog). While it shows next to
// a button, that button stays pressed.
class TSwatchMenu : public QMenu {
    Q_OBJECT
public:
    TSwatchMenu(const QString& noColourText, QWidget* parent);

    struct TNamedColour {
        QString name;
        QColor colour;
    };
    static const QList<TNamedColour>& Palette();
    // A square of the colour, crossed out for no colour.
    static QIcon SwatchIcon(const QColor& colour, int size = 16);
    // Fills a combo box with "None" and the palette (and `current` when it is none of them),
    // each entry's data its colour, and selects `current`.
    static void FillCombo(QComboBox* combo, const QColor& current, const QString& noneText);

    // Opens next to `button` when it is shown (keeping it down until the menu closes),
    // otherwise at the mouse pointer.
    void PopupBeside(QToolButton* button);

signals:
    // The colour picked; an invalid colour for "No Color".
    void ColourChosen(const QColor& colour);

private:
    void MoreColours();
};
