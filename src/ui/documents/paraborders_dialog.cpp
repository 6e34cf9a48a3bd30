/*
 * Adds three border rows above the background dialog's own fields: which sides, line width and
 * colour. The sides combo carries ParaProps side flags as item data, so Sides returns the chosen
 * combination directly; a combination not in the list gets an extra Custom entry. FollowSides
 * enables width and colour only while some side is chosen, and runs once at construction and on
 * each change of the sides combo.
 */
#include "documents/paraborders_dialog.h"

#include "documents/swatch_menu.h"
#include "rtf/itemprops.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>

TParaBordersDialog::TParaBordersDialog(int sides, double width, const QColor& colour,
                                       const QColor& background, QWidget* parent)
    : TBackgroundDialog(QStringLiteral("Borders and Background"),
                        QStringLiteral("&Background color:"), background, parent) {
    setObjectName(QStringLiteral("frmParaBorders"));
    m_cmbSides = new QComboBox;
    m_cmbSides->setObjectName(QStringLiteral("cmbBorder"));
    const struct {
        const char* text;
        int sides;
    } choices[] = {{"None", 0},
                   {"Box", ParaProps::BorderBox},
                   {"Top", ParaProps::BorderTop},
                   {"Bottom", ParaProps::BorderBottom},
                   {"Left", ParaProps::BorderLeft},
                   {"Right", ParaProps::BorderRight}};
    for (const auto& c : choices)
        m_cmbSides->addItem(QString::fromLatin1(c.text), c.sides);
    // Only bits inside BorderBox are kept, so the combo's data is compared against side flags
    // alone.
    sides &= ParaProps::BorderBox;
    if (m_cmbSides->findData(sides) < 0) // another combination, as a file may bring
        m_cmbSides->addItem(QStringLiteral("Custom"), sides);
    // findData now finds either a listed entry or the Custom one just added, so the index is never
    // -1.
    m_cmbSides->setCurrentIndex(m_cmbSides->findData(sides));

    m_spnWidth = new QDoubleSpinBox;
    m_spnWidth->setObjectName(QStringLiteral("spnBorderWidth"));
    m_spnWidth->setRange(ParaProps::MinBorderWidth, ParaProps::MaxBorderWidth);
    m_spnWidth->setSingleStep(0.25);
    m_spnWidth->setDecimals(2);
    m_spnWidth->setSuffix(QStringLiteral(" pt"));
    // A width of zero or less, as for a paragraph with no border yet, shows the default width
    // instead.
    m_spnWidth->setValue(width > 0 ? width : ParaProps::DefaultBorderWidth);

    m_cmbBorderColour = new QComboBox;
    m_cmbBorderColour->setObjectName(QStringLiteral("cmbBorderColour"));
    TSwatchMenu::FillCombo(m_cmbBorderColour, colour, QStringLiteral("Automatic"));

    const struct {
        const char* label;
        QWidget* field;
    } rows[] = {
        {"Bor&der:", m_cmbSides}, {"&Width:", m_spnWidth}, {"Border co&lor:", m_cmbBorderColour}};
    // Rows go in from the top of the inherited form in this order, ahead of the background row it
    // already holds.
    int row = 0;
    for (const auto& r : rows) {
        auto* label = new QLabel(QString::fromLatin1(r.label));
        label->setBuddy(r.field);
        // The accessible name is the label without its mnemonic, e.g. "Bor&der:" gives "Border:".
        r.field->setAccessibleName(label->text().remove(QLatin1Char('&')));
        m_form->insertRow(row++, label, r.field);
    }
    connect(m_cmbSides, &QComboBox::currentIndexChanged, this, &TParaBordersDialog::FollowSides);
    // Sets the initial enabled state; e.g. None leaves width and colour disabled.
    FollowSides();
    m_cmbSides->setFocus();
}

// Width and colour mean nothing without a border.
void TParaBordersDialog::FollowSides() {
    const bool any = Sides() != 0;
    m_spnWidth->setEnabled(any);
    m_cmbBorderColour->setEnabled(any);
}

int TParaBordersDialog::Sides() const {
    return m_cmbSides->currentData().toInt();
}

double TParaBordersDialog::BorderWidth() const {
    return m_spnWidth->value();
}

QColor TParaBordersDialog::BorderColour() const {
    return m_cmbBorderColour->currentData().value<QColor>();
}
