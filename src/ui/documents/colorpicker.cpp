/*
 * Builds a popup frame with an "automatic" button, a grid of 40 named swatch buttons and a button
 * for the full colour dialog. Popup places it under or over an anchor button, which is kept
 * pressed while the picker is open. Hiding it runs hideEvent, which releases the anchor and emits
 * Closed. A swatch or the automatic button hides the picker and then emits Chosen, with an invalid
 * colour for automatic. "More colors..." hides it, runs the modal dialog starting from the colour
 * set by SetCurrent, and emits Chosen only for a colour picked there.
 */
#include "documents/colorpicker.h"

#include "documents/swatch_menu.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QHideEvent>
#include <QPointer>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

const QList<QColor>& TColorPicker::GridColors() {
    // Built on the first call and shared by every picker: five rows of eight.
    static const QList<QColor> colors = {
        QColor(0, 0, 0),       QColor(153, 51, 0),    QColor(51, 51, 0),     QColor(0, 51, 0),
        QColor(0, 51, 102),    QColor(0, 0, 128),     QColor(51, 51, 153),   QColor(51, 51, 51),
        QColor(128, 0, 0),     QColor(255, 102, 0),   QColor(128, 128, 0),   QColor(0, 128, 0),
        QColor(0, 128, 128),   QColor(0, 0, 255),     QColor(102, 102, 153), QColor(128, 128, 128),
        QColor(255, 0, 0),     QColor(255, 153, 0),   QColor(153, 204, 0),   QColor(51, 153, 102),
        QColor(51, 204, 204),  QColor(51, 102, 255),  QColor(128, 0, 128),   QColor(153, 153, 153),
        QColor(255, 0, 255),   QColor(255, 204, 0),   QColor(255, 255, 0),   QColor(0, 255, 0),
        QColor(0, 255, 255),   QColor(0, 204, 255),   QColor(153, 51, 102),  QColor(192, 192, 192),
        QColor(255, 153, 204), QColor(255, 204, 153), QColor(255, 255, 153), QColor(204, 255, 204),
        QColor(204, 255, 255), QColor(153, 204, 255), QColor(204, 153, 255), QColor(255, 255, 255)};
    return colors;
}

namespace {
// What the grid's colours are called, in its order, for the tooltip and the screen reader.
const char* const kGridColorNames[40] = {"Black",
                                         "Brown",
                                         "Olive Green",
                                         "Dark Green",
                                         "Dark Teal",
                                         "Dark Blue",
                                         "Indigo",
                                         "Gray-80%",
                                         "Dark Red",
                                         "Orange",
                                         "Dark Yellow",
                                         "Green",
                                         "Teal",
                                         "Blue",
                                         "Blue-Gray",
                                         "Gray-50%",
                                         "Red",
                                         "Light Orange",
                                         "Lime",
                                         "Sea Green",
                                         "Aqua",
                                         "Light Blue",
                                         "Violet",
                                         "Gray-40%",
                                         "Pink",
                                         "Gold",
                                         "Yellow",
                                         "Bright Green",
                                         "Turquoise",
                                         "Sky Blue",
                                         "Plum",
                                         "Gray-25%",
                                         "Rose",
                                         "Tan",
                                         "Light Yellow",
                                         "Light Green",
                                         "Light Turquoise",
                                         "Pale Blue",
                                         "Lavender",
                                         "White"};
} // namespace

TColorPicker::TColorPicker(const QString& automaticText, const QString& dialogTitle,
                           QWidget* parent)
    : QFrame(parent, Qt::Popup), m_dialogTitle(dialogTitle) {
    setObjectName(QStringLiteral("ColorPicker"));
    setAccessibleName(dialogTitle);
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    auto* automatic = new QToolButton(this);
    automatic->setObjectName(QStringLiteral("btnAutomatic"));
    automatic->setText(automaticText);
    automatic->setAccessibleName(automaticText);
    automatic->setToolButtonStyle(Qt::ToolButtonTextOnly);
    automatic->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    automatic->setAutoRaise(true);
    connect(automatic, &QToolButton::clicked, this, [this] { choose(QColor()); });
    layout->addWidget(automatic);

    auto* grid = new QGridLayout;
    grid->setSpacing(1);
    const QList<QColor>& colors = GridColors();
    for (int i = 0; i < colors.size(); ++i) {
        const QColor color = colors.at(i);
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("btnColor%1").arg(i));
        button->setIcon(TSwatchMenu::SwatchIcon(color));
        button->setAutoRaise(true);
        // Colours past the 40 names fall back to their hex name, so a longer list never reads past
        // the name table.
        const QString name = i < 40 ? QString::fromLatin1(kGridColorNames[i]) : color.name();
        button->setToolTip(name);
        button->setAccessibleName(name);
        connect(button, &QToolButton::clicked, this, [this, color] { choose(color); });
        // Eight columns: colour 13 goes to row 1, column 5.
        grid->addWidget(button, i / 8, i % 8);
    }
    layout->addLayout(grid);

    auto* more = new QToolButton(this);
    more->setObjectName(QStringLiteral("btnMoreColors"));
    more->setText(QStringLiteral("More colors..."));
    more->setAccessibleName(QStringLiteral("More colors..."));
    more->setToolButtonStyle(Qt::ToolButtonTextOnly);
    more->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    more->setAutoRaise(true);
    connect(more, &QToolButton::clicked, this, &TColorPicker::moreColors);
    layout->addWidget(more);
}

void TColorPicker::Popup(QWidget* anchor, const QPoint& globalPos) {
    // Only a tool button is shown pressed; any other anchor still sets the picker's position.
    m_anchor = qobject_cast<QToolButton*>(anchor);
    QPoint at = globalPos;
    if (anchor && anchor->isVisible())
        at = anchor->mapToGlobal(QPoint(0, anchor->height()));
    // Sized first, so that width() and height() below give the picker's final size.
    adjustSize();
    // Keep the whole picker on the screen it opens on.
    if (const QScreen* screen = anchor ? anchor->screen() : this->screen()) {
        const QRect room = screen->availableGeometry();
        // Moves the picker left so its right edge stays on the screen. With room from 0 to 1919
        // and a width of 200, an x of 1850 becomes 1719. qMax keeps the bounds in order when the
        // picker is wider than the screen.
        at.setX(qBound(room.left(), at.x(), qMax(room.left(), room.right() - width())));
        // When it is too low to fit below the anchor, it opens above the anchor's top instead;
        // without an anchor it stays at globalPos.
        if (at.y() + height() > room.bottom() && anchor)
            at.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - height());
    }
    move(at);
    if (m_anchor)
        m_anchor->setDown(true);
    show();
    // Focus goes to the first button, so the keyboard can move through the picker at once.
    if (QWidget* first = findChild<QToolButton*>(QStringLiteral("btnAutomatic")))
        first->setFocus();
}

void TColorPicker::hideEvent(QHideEvent* event) {
    // Reached from choose, from moreColors, and from Escape or a click outside, both of which
    // close a Qt::Popup. So this is the one place the anchor is released.
    QFrame::hideEvent(event);
    if (m_anchor)
        m_anchor->setDown(false);
    m_anchor = nullptr;
    emit Closed();
}

void TColorPicker::choose(const QColor& color) {
    // Hiding first runs hideEvent, so Closed is emitted before Chosen.
    hide();
    emit Chosen(color);
}

void TColorPicker::moreColors() {
    // The picker is hidden before the modal dialog opens, and the dialog is parented to the
    // picker's parent instead of the picker.
    hide();
    // The dialog runs its own event loop, during which the picker may be deleted; the guard keeps
    // the emit from reaching a deleted object.
    QPointer<TColorPicker> self(this);
    const QColor color = QColorDialog::getColor(m_current.isValid() ? m_current : Qt::black,
                                                parentWidget(), m_dialogTitle);
    // A cancelled dialog returns an invalid colour, which here emits nothing, unlike the automatic
    // choice.
    if (self && color.isValid())
        emit Chosen(color);
}
