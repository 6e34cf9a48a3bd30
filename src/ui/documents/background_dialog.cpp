/*
 * Offers one colour, or none, in a combo box that TSwatchMenu fills with a "None" entry, followed
 * by a "More Colors..." entry that opens the platform's colour dialog. Pick keeps m_chosen as the
 * colour shown before that dialog opened, so a cancelled dialog can select it again. Colour()
 * reads the current entry's data, and a subclass adds its own rows through m_form.
 */
#include "documents/background_dialog.h"

#include "documents/swatch_menu.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

TBackgroundDialog::TBackgroundDialog(const QString& title, const QString& label,
                                     const QColor& current, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmBackground"));
    setWindowTitle(title);
    m_cmbColour = new QComboBox;
    m_cmbColour->setObjectName(QStringLiteral("cmbColour"));
    TSwatchMenu::FillCombo(m_cmbColour, current, QStringLiteral("None"));
    m_cmbColour->addItem(QStringLiteral("More Colors..."));
    auto* caption = new QLabel(label);
    caption->setBuddy(m_cmbColour);
    m_cmbColour->setAccessibleName(QString(label).remove(QLatin1Char('&')));
    // Records the starting choice, so cancelling the colour dialog on the first pick returns to
    // it.
    m_chosen = Colour();
    connect(m_cmbColour, &QComboBox::activated, this, &TBackgroundDialog::Pick);

    m_form = new QFormLayout;
    m_form->addRow(caption, m_cmbColour);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_form);
    layout->addWidget(buttons);
}

// The last entry asks the platform's colour dialog for any other colour.
void TBackgroundDialog::Pick(int index) {
    if (index != m_cmbColour->count() - 1) {
        m_chosen = Colour();
        return;
    }
    const QColor colour = QColorDialog::getColor(m_chosen.isValid() ? m_chosen : Qt::white, this,
                                                 QStringLiteral("More Colors"));
    if (!colour.isValid()) { // cancelled: the colour chosen before stays
        m_cmbColour->setCurrentIndex(m_cmbColour->findData(m_chosen));
        return;
    }
    // The combo is filled again with the picked colour as current, and "More Colors..." is
    // appended after it, as in the constructor, so it stays the last entry that the index test
    // above looks for.
    TSwatchMenu::FillCombo(m_cmbColour, colour, QStringLiteral("None"));
    m_cmbColour->addItem(QStringLiteral("More Colors..."));
}

// An entry without colour data, "More Colors..." included, gives a default-constructed, invalid
// QColor, which means none.
QColor TBackgroundDialog::Colour() const {
    return m_cmbColour->currentData().value<QColor>();
}
