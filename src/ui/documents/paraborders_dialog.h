#pragma once

#include "documents/background_dialog.h"

class QComboBox;
class QDoubleSpinBox;

// "Borders and Background": the selected paragraphs' border (which sides, width, colour) and
// background colour.
class TParaBordersDialog : public TBackgroundDialog {
    Q_OBJECT
public:
    // sides: ParaProps::BorderSide flags; width in points; colour invalid for automatic.
    TParaBordersDialog(int sides, double width, const QColor& colour, const QColor& background,
                       QWidget* parent = nullptr);

    int Sides() const;
    double BorderWidth() const;
    // Invalid for automatic (black).
    QColor BorderColour() const;

private:
    void FollowSides();

    QComboBox* m_cmbSides;
    QDoubleSpinBox* m_spnWidth;
    QComboBox* m_cmbBorderColour;
};
