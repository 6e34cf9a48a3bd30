#pragma once

#include "documents/document.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;

// "Page Setup": the paper (A4, Letter, Legal), its orientation and the four margins in
// millimetres of a document.
class TfrmPageSetup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPageSetup(QWidget* parent = nullptr);

    void SetPageSetup(const TPageSetup& page);
    TPageSetup PageSetup() const;

private:
    QComboBox* m_cmbPaper;
    QComboBox* m_cmbOrientation;
    QDoubleSpinBox* m_margins[4]; // left, top, right, bottom
    QSizeF m_otherPaper;          // a paper of the document's own that the list lacks
};
