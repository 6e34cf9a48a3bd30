/*
 * Turns a QTextBlockFormat into editable fields and back: the constructor converts the format's
 * pixel values to centimetres for indents and to points for spacing, and Format converts them back
 * with the same factors. Line spacing is a combo of six kinds plus one At field whose meaning
 * depends on the kind: points for At least and Exactly, a multiple of a line for Multiple, unused
 * for Single, 1.5 lines and Double. LineSpacingChanged reconfigures the At field only when the
 * kind switches between points and lines, and the constructor sets that field up before connecting
 * it, so the loaded value is not reset.
 */
#include "documents/paragraph_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// The document measures in pixels at 96 dpi; people in centimetres and points.
constexpr double kPxPerCm = 96.0 / 2.54;
// Worked numbers: kPxPerCm is about 37.8, so 2 cm is 75.6 px; kPxPerPt is 1.333, so 12 pt is 16
// px.
constexpr double kPxPerPt = 96.0 / 72.0;

// Indices of the line-spacing combo in the order its items are added; tests such as "< AtLeast"
// rely on the three proportional kinds coming first.
enum LineSpacing { Single, OneAndHalf, Double, AtLeast, Exactly, Multiple };

QDoubleSpinBox* spin(double min, double max, int decimals, const QString& suffix) {
    auto* box = new QDoubleSpinBox;
    box->setRange(min, max);
    box->setDecimals(decimals);
    box->setSuffix(suffix);
    return box;
}

// The label's text without its ampersand becomes the field's accessible name, e.g. "&Left indent:"
// gives "Left indent:".
void addRow(QFormLayout* form, const QString& label, QWidget* field) {
    auto* caption = new QLabel(label);
    caption->setBuddy(field);
    field->setAccessibleName(QString(label).remove(QLatin1Char('&')));
    form->addRow(caption, field);
}
} // namespace

TParagraphDialog::TParagraphDialog(const QTextBlockFormat& format, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmParagraph"));
    setWindowTitle(QStringLiteral("Paragraph"));
    auto* form = new QFormLayout;

    m_cmbAlignment = new QComboBox;
    m_cmbAlignment->setObjectName(QStringLiteral("cmbAlignment"));
    m_cmbAlignment->addItem(QStringLiteral("Left"), int(Qt::AlignLeft));
    m_cmbAlignment->addItem(QStringLiteral("Center"), int(Qt::AlignHCenter));
    m_cmbAlignment->addItem(QStringLiteral("Right"), int(Qt::AlignRight));
    m_cmbAlignment->addItem(QStringLiteral("Justify"), int(Qt::AlignJustify));
    const Qt::Alignment align = format.alignment();
    // Any alignment without the justify, centre or right bits, an unset one included, shows as
    // Left.
    m_cmbAlignment->setCurrentIndex(align & Qt::AlignJustify   ? 3
                                    : align & Qt::AlignHCenter ? 1
                                    : align & Qt::AlignRight   ? 2
                                                               : 0);
    addRow(form, QStringLiteral("&Alignment:"), m_cmbAlignment);

    const QString cm = QStringLiteral(" cm");
    const QString pt = QStringLiteral(" pt");
    m_edtLeft = spin(0, 50, 2, cm);
    m_edtLeft->setObjectName(QStringLiteral("edtLeftIndent"));
    // e.g. a leftMargin of 75.6 px shows as 2.00 cm.
    m_edtLeft->setValue(format.leftMargin() / kPxPerCm);
    addRow(form, QStringLiteral("&Left indent:"), m_edtLeft);
    m_edtRight = spin(0, 50, 2, cm);
    m_edtRight->setObjectName(QStringLiteral("edtRightIndent"));
    m_edtRight->setValue(format.rightMargin() / kPxPerCm);
    addRow(form, QStringLiteral("&Right indent:"), m_edtRight);
    // Only the first-line indent may be negative, for a hanging first line.
    m_edtFirstLine = spin(-50, 50, 2, cm);
    m_edtFirstLine->setObjectName(QStringLiteral("edtFirstLine"));
    m_edtFirstLine->setValue(format.textIndent() / kPxPerCm);
    addRow(form, QStringLiteral("&First line:"), m_edtFirstLine);

    m_edtBefore = spin(0, 1584, 1, pt);
    m_edtBefore->setObjectName(QStringLiteral("edtSpaceBefore"));
    // e.g. a topMargin of 16 px shows as 12.0 pt.
    m_edtBefore->setValue(format.topMargin() / kPxPerPt);
    addRow(form, QStringLiteral("Spacing &before:"), m_edtBefore);
    m_edtAfter = spin(0, 1584, 1, pt);
    m_edtAfter->setObjectName(QStringLiteral("edtSpaceAfter"));
    m_edtAfter->setValue(format.bottomMargin() / kPxPerPt);
    addRow(form, QStringLiteral("Spacing a&fter:"), m_edtAfter);

    m_cmbLineSpacing = new QComboBox;
    m_cmbLineSpacing->setObjectName(QStringLiteral("cmbLineSpacing"));
    m_cmbLineSpacing->addItems({QStringLiteral("Single"), QStringLiteral("1.5 lines"),
                                QStringLiteral("Double"), QStringLiteral("At least"),
                                QStringLiteral("Exactly"), QStringLiteral("Multiple")});
    addRow(form, QStringLiteral("Li&ne spacing:"), m_cmbLineSpacing);
    m_edtAt = spin(1, 1584, 1, pt);
    m_edtAt->setObjectName(QStringLiteral("edtLineSpacingAt"));
    addRow(form, QStringLiteral("A&t:"), m_edtAt);

    const double height = format.lineHeight();
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // A proportional height of exactly 100 percent, or zero or less, shows as Single.
        if (qFuzzyCompare(height, 100.0) || height <= 0) {
            m_cmbLineSpacing->setCurrentIndex(Single);
        } else if (qFuzzyCompare(height, 150.0)) {
            m_cmbLineSpacing->setCurrentIndex(OneAndHalf);
        } else if (qFuzzyCompare(height, 200.0)) {
            m_cmbLineSpacing->setCurrentIndex(Double);
        } else {
            // Any other percentage shows as Multiple in lines, e.g. 125 becomes 1.25 and anything
            // above 1000 is clamped to 10; the field is switched to lines here because
            // LineSpacingChanged is not connected yet.
            m_cmbLineSpacing->setCurrentIndex(Multiple);
            m_edtAt->setSuffix(QStringLiteral(" lines"));
            m_edtAt->setRange(0.25, 10);
            m_edtAt->setDecimals(2);
            m_edtAt->setValue(height / 100.0);
        }
        break;
    case QTextBlockFormat::MinimumHeight:
        m_cmbLineSpacing->setCurrentIndex(AtLeast);
        // e.g. a minimum height of 16 px shows as 12.0 pt.
        m_edtAt->setValue(height / kPxPerPt);
        break;
    case QTextBlockFormat::FixedHeight:
        m_cmbLineSpacing->setCurrentIndex(Exactly);
        m_edtAt->setValue(height / kPxPerPt);
        break;
    // SingleHeight and any other height type show as Single.
    default:
        m_cmbLineSpacing->setCurrentIndex(Single);
        break;
    }
    // The proportional kinds leave At unused, so it holds 12 pt as the value offered when the user
    // picks At least or Exactly.
    if (m_cmbLineSpacing->currentIndex() < AtLeast)
        m_edtAt->setValue(12);
    // Runs before the connect below: it sets the enabled state and finds the At field already in
    // the right unit, so the loaded value is kept.
    LineSpacingChanged();
    connect(m_cmbLineSpacing, &QComboBox::currentIndexChanged, this,
            &TParagraphDialog::LineSpacingChanged);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// "At" means points for the fixed kinds and a multiple of a line for "Multiple".
void TParagraphDialog::LineSpacingChanged() {
    const int kind = m_cmbLineSpacing->currentIndex();
    // Only At least, Exactly and Multiple use the field.
    m_edtAt->setEnabled(kind >= AtLeast);
    const bool lines = kind == Multiple;
    // Returns when the unit already fits, so switching between At least and Exactly keeps the
    // typed points, e.g. 14 pt survives.
    if (lines == (m_edtAt->suffix() == QLatin1String(" lines")))
        return;
    // Switching units resets the value to 1 line or 12 pt; the old number is not converted.
    if (lines) {
        m_edtAt->setSuffix(QStringLiteral(" lines"));
        m_edtAt->setRange(0.25, 10);
        m_edtAt->setDecimals(2);
        m_edtAt->setValue(1);
    } else {
        m_edtAt->setSuffix(QStringLiteral(" pt"));
        m_edtAt->setDecimals(1);
        m_edtAt->setRange(1, 1584);
        m_edtAt->setValue(12);
    }
}

QTextBlockFormat TParagraphDialog::Format() const {
    // A fresh format holds only the properties set below; e.g. a 2 cm left indent becomes 75.6 px
    // and Multiple 1.25 becomes ProportionalHeight 125.
    QTextBlockFormat f;
    f.setAlignment(Qt::Alignment(m_cmbAlignment->currentData().toInt()));
    f.setLeftMargin(m_edtLeft->value() * kPxPerCm);
    f.setRightMargin(m_edtRight->value() * kPxPerCm);
    f.setTextIndent(m_edtFirstLine->value() * kPxPerCm);
    f.setTopMargin(m_edtBefore->value() * kPxPerPt);
    f.setBottomMargin(m_edtAfter->value() * kPxPerPt);
    switch (m_cmbLineSpacing->currentIndex()) {
    case OneAndHalf:
        f.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
        break;
    case Double:
        f.setLineHeight(200, QTextBlockFormat::ProportionalHeight);
        break;
    case AtLeast:
        f.setLineHeight(m_edtAt->value() * kPxPerPt, QTextBlockFormat::MinimumHeight);
        break;
    case Exactly:
        f.setLineHeight(m_edtAt->value() * kPxPerPt, QTextBlockFormat::FixedHeight);
        break;
    case Multiple:
        f.setLineHeight(m_edtAt->value() * 100, QTextBlockFormat::ProportionalHeight);
        break;
    default:
        // Single is written as SingleHeight with 0, so merging it replaces a paragraph's earlier
        // line height.
        f.setLineHeight(0, QTextBlockFormat::SingleHeight);
        break;
    }
    return f;
}
