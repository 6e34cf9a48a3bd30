/*
 * Builds a colour menu, and fills combo boxes, from one static palette with icons drawn on demand.
 * Each menu action emits ColourChosen with its colour, and an invalid QColor stands for no colour;
 * "More Colors..." asks the platform's colour dialog first. PopupBeside keeps the originating
 * button down until the menu hides.
 */
#include "documents/swatch_menu.h"

#include <QColorDialog>
#include <QComboBox>
#include <QCursor>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>

TSwatchMenu::TSwatchMenu(const QString& noColourText, QWidget* parent) : QMenu(parent) {
    // No colour is represented by an invalid QColor, which SwatchIcon draws as a crossed-out
    // square.
    QAction* none = addAction(SwatchIcon(QColor()), noColourText);
    none->setObjectName(QStringLiteral("actNoColour"));
    connect(none, &QAction::triggered, this, [this] { emit ColourChosen(QColor()); });
    addSeparator();
    for (const TNamedColour& entry : Palette()) {
        QAction* a = addAction(SwatchIcon(entry.colour), entry.name);
        // Object names drop the spaces, so "Light Blue" becomes "actColourLightBlue".
        a->setObjectName(QStringLiteral("actColour") +
                         QString(entry.name).remove(QLatin1Char(' ')));
        // Each action's lambda captures its own copy of the colour.
        const QColor colour = entry.colour;
        connect(a, &QAction::triggered, this, [this, colour] { emit ColourChosen(colour); });
    }
    addSeparator();
    QAction* more = addAction(QStringLiteral("More Colors..."));
    more->setObjectName(QStringLiteral("actMoreColours"));
    connect(more, &QAction::triggered, this, &TSwatchMenu::MoreColours);
}

const QList<TSwatchMenu::TNamedColour>& TSwatchMenu::Palette() {
    // A function-local static, built on first use and shared by the menu and FillCombo; this order
    // is the order shown.
    static const QList<TNamedColour> palette = {
        {QStringLiteral("Black"), QColor(0, 0, 0)},
        {QStringLiteral("Gray"), QColor(128, 128, 128)},
        {QStringLiteral("Silver"), QColor(192, 192, 192)},
        {QStringLiteral("White"), QColor(255, 255, 255)},
        {QStringLiteral("Maroon"), QColor(128, 0, 0)},
        {QStringLiteral("Red"), QColor(255, 0, 0)},
        {QStringLiteral("Orange"), QColor(255, 165, 0)},
        {QStringLiteral("Yellow"), QColor(255, 255, 0)},
        {QStringLiteral("Light Yellow"), QColor(255, 255, 204)},
        {QStringLiteral("Green"), QColor(0, 128, 0)},
        {QStringLiteral("Lime"), QColor(0, 255, 0)},
        {QStringLiteral("Light Green"), QColor(204, 255, 204)},
        {QStringLiteral("Teal"), QColor(0, 128, 128)},
        {QStringLiteral("Aqua"), QColor(0, 255, 255)},
        {QStringLiteral("Light Blue"), QColor(204, 229, 255)},
        {QStringLiteral("Navy"), QColor(0, 0, 128)},
        {QStringLiteral("Blue"), QColor(0, 0, 255)},
        {QStringLiteral("Purple"), QColor(128, 0, 128)},
        {QStringLiteral("Fuchsia"), QColor(255, 0, 255)},
        {QStringLiteral("Light Gray"), QColor(230, 230, 230)},
    };
    return palette;
}

QIcon TSwatchMenu::SwatchIcon(const QColor& colour, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // The box is size-3 wide because drawRect's outline reaches one pixel past it. At 16 the box
    // spans pixels 1 to 13, the outline reaches 14, and the outer edges stay transparent.
    const QRect box(1, 1, size - 3, size - 3);
    if (colour.isValid())
        p.fillRect(box, colour);
    p.setPen(QColor(96, 96, 96));
    p.drawRect(box);
    if (!colour.isValid()) {
        p.setPen(QPen(QColor(200, 0, 0), 1.5));
        p.drawLine(box.bottomLeft(), box.topRight());
    }
    return QIcon(pixmap);
}

void TSwatchMenu::FillCombo(QComboBox* combo, const QColor& current, const QString& noneText) {
    combo->clear();
    combo->addItem(SwatchIcon(QColor()), noneText, QColor());
    // 0 picks the "None" entry for an invalid current colour; -1 means not found yet.
    int selected = current.isValid() ? -1 : 0;
    for (const TNamedColour& entry : Palette()) {
        combo->addItem(SwatchIcon(entry.colour), entry.name, entry.colour);
        // Compares rgb(), so alpha and colour spec do not matter.
        if (current.isValid() && entry.colour.rgb() == current.rgb())
            selected = combo->count() - 1;
    }
    if (selected < 0) {
        // A colour outside the palette gets its own entry, named by its hex value; with 20 palette
        // colours, it lands at index 21.
        combo->addItem(SwatchIcon(current), current.name(QColor::HexRgb), current);
        selected = combo->count() - 1;
    }
    combo->setCurrentIndex(selected);
}

void TSwatchMenu::PopupBeside(QToolButton* button) {
    if (button && button->isVisible()) {
        // The QPointer keeps the lambda off a button deleted while the menu is open. The
        // single-shot connection drops itself after the first hide, so repeated popups do not pile
        // up handlers.
        QPointer<QToolButton> pressed(button);
        button->setDown(true);
        connect(
            this, &QMenu::aboutToHide, button,
            [pressed] {
                if (pressed)
                    pressed->setDown(false);
            },
            Qt::SingleShotConnection);
        // Opens at the button's bottom-left corner.
        popup(button->mapToGlobal(QPoint(0, button->height())));
    } else {
        popup(QCursor::pos());
    }
}

void TSwatchMenu::MoreColours() {
    // The dialog starts at white. Cancelling returns an invalid colour, which is not emitted, so
    // it cannot be mistaken for "No Color".
    const QColor colour =
        QColorDialog::getColor(Qt::white, parentWidget(), QStringLiteral("More Colors"));
    if (colour.isValid())
        emit ColourChosen(colour);
}
