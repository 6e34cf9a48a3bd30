#pragma once

#include <QDialog>
#include <QTextListFormat>

class QComboBox;
class QSpinBox;

// "Bullets and Numbering": the marker of the paragraphs' list (none, a bullet or a kind of
// number) and the number a numbered list starts at.
class TBulletsDialog : public QDialog {
    Q_OBJECT
public:
    // style ListStyleUndefined for paragraphs in no list.
    TBulletsDialog(QTextListFormat::Style style, int start, QWidget* parent = nullptr);

    // ListStyleUndefined: no list.
    QTextListFormat::Style Style() const;
    int Start() const;

private:
    void StyleChanged();

    QComboBox* m_cmbStyle;
    QSpinBox* m_edtStart;
};
