#pragma once

#include <QDialog>
#include <QFont>

class QFontComboBox;
class QLabel;
class QTableWidget;

// "Symbol": a character map. The font, a grid of its characters and "Insert"; a character is
// chosen by clicking, by the arrow keys or by double-clicking it.
class TfrmSymbol : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSymbol(QWidget* parent = nullptr);

    void SetFontFamily(const QString& family);
    QString FontFamily() const;
    // The chosen character (null while none is chosen).
    QChar Symbol() const;
    // Chooses `c` in the grid, when the grid has it.
    bool SelectSymbol(QChar c);

private:
    void Fill();
    void ShowChoice();

    QFontComboBox* m_cmbFont;
    QTableWidget* m_grid;
    QLabel* m_lblCode;
};
