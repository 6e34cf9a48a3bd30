/*
 * Lets the user pick a list marker from a fixed table of Qt list styles, and a start number; each
 * combo entry carries its style as data. StyleChanged enables the start box only for numbered
 * styles. It runs once at construction and again on every change, and Style() and Start() read the
 * result after the dialog closes.
 */
#include "documents/bullets_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

TBulletsDialog::TBulletsDialog(QTextListFormat::Style style, int start, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmBullets"));
    setWindowTitle(QStringLiteral("Bullets and Numbering"));

    m_cmbStyle = new QComboBox;
    m_cmbStyle->setObjectName(QStringLiteral("cmbListStyle"));
    const struct {
        const char* text;
        QTextListFormat::Style style;
    } styles[] = {
        {"None", QTextListFormat::ListStyleUndefined},
        {"\u2022 Bullet", QTextListFormat::ListDisc},
        {"\u25e6 Circle", QTextListFormat::ListCircle},
        {"\u25aa Square", QTextListFormat::ListSquare},
        {"1. 2. 3.", QTextListFormat::ListDecimal},
        {"a. b. c.", QTextListFormat::ListLowerAlpha},
        {"A. B. C.", QTextListFormat::ListUpperAlpha},
        {"i. ii. iii.", QTextListFormat::ListLowerRoman},
        {"I. II. III.", QTextListFormat::ListUpperRoman},
    };
    // QComboBox makes its first added entry current, so a style missing from the table shows as
    // "None".
    for (const auto& s : styles) {
        m_cmbStyle->addItem(QString::fromUtf8(s.text), int(s.style));
        if (s.style == style)
            m_cmbStyle->setCurrentIndex(m_cmbStyle->count() - 1);
    }
    auto* lblStyle = new QLabel(QStringLiteral("&Style:"));
    lblStyle->setBuddy(m_cmbStyle);
    m_cmbStyle->setAccessibleName(QStringLiteral("Style:"));

    m_edtStart = new QSpinBox;
    m_edtStart->setObjectName(QStringLiteral("edtStartAt"));
    m_edtStart->setRange(1, 32767);
    // Clamped to the spin box's range: a start of 0 shows as 1.
    m_edtStart->setValue(qBound(1, start, 32767));
    auto* lblStart = new QLabel(QStringLiteral("Start &at:"));
    lblStart->setBuddy(m_edtStart);
    m_edtStart->setAccessibleName(QStringLiteral("Start at:"));

    auto* form = new QFormLayout;
    form->addRow(lblStyle, m_cmbStyle);
    form->addRow(lblStart, m_edtStart);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // The signal is connected after the initial selection is set, so StyleChanged is called by
    // hand once to set the start box's state.
    connect(m_cmbStyle, &QComboBox::currentIndexChanged, this, &TBulletsDialog::StyleChanged);
    StyleChanged();
}

// Only numbers have a start.
void TBulletsDialog::StyleChanged() {
    // In Qt, the numbered styles run from ListDecimal (-4) down to ListUpperRoman (-8), the
    // bullets are -1 to -3 and ListStyleUndefined is 0. So ListLowerRoman (-7) enables the start
    // box, while ListSquare (-3) or None disables it.
    m_edtStart->setEnabled(Style() <= QTextListFormat::ListDecimal);
}

QTextListFormat::Style TBulletsDialog::Style() const {
    return QTextListFormat::Style(m_cmbStyle->currentData().toInt());
}

int TBulletsDialog::Start() const {
    return m_edtStart->value();
}
