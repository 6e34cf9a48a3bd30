#pragma once

#include <QColor>
#include <QDialog>

class QComboBox;
class QFormLayout;

// Chooses one background colour, or none: the paragraphs' background ("Borders and
// Background") or the page's ("Background").
class TBackgroundDialog : public QDialog {
    Q_OBJECT
public:
    TBackgroundDialog(const QString& title, const QString& label, const QColor& current,
                      QWidget* parent = nullptr);

    // Invalid for none.
    QColor Colour() const;

protected:
    // The rows of the dialog, for a dialog that offers more than the colour.
    QFormLayout* m_form;

private:
    void Pick(int index);

    QComboBox* m_cmbColour;
    QColor m_chosen; // before "More Colors..." was picked
};
