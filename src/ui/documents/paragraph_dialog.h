#pragma once

#include <QDialog>
#include <QTextBlockFormat>

class QComboBox;
class QDoubleSpinBox;

// "Paragraph": alignment, indents, spacing before and after, and line spacing of the
// paragraphs a command changes, shown as the given paragraph has them.
class TParagraphDialog : public QDialog {
    Q_OBJECT
public:
    TParagraphDialog(const QTextBlockFormat& format, QWidget* parent = nullptr);

    // The format chosen, holding every property the dialog shows (to merge into each
    // paragraph's own format, which keeps the rest).
    QTextBlockFormat Format() const;

private:
    void LineSpacingChanged();

    QComboBox* m_cmbAlignment;
    QDoubleSpinBox* m_edtLeft;
    QDoubleSpinBox* m_edtRight;
    QDoubleSpinBox* m_edtFirstLine;
    QDoubleSpinBox* m_edtBefore;
    QDoubleSpinBox* m_edtAfter;
    QComboBox* m_cmbLineSpacing;
    QDoubleSpinBox* m_edtAt;
};
