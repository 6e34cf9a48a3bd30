#pragma once

#include <QColor>
#include <QDialog>
#include <QList>
#include <QPushButton>
#include <QWidget>

class QCheckBox;
class QLabel;
class QSpinBox;

// The largest table the insert commands make: word processors stop at these too, and Qt
// lays out a wider table ever more slowly.
namespace TTableLimits {
constexpr int MaxRows = 500;
constexpr int MaxColumns = 63;
// The table cells a document keeps through save and reload (what the RTF reader takes of
// the tables of one document).
constexpr int MaxCells = 20000;
} // namespace TTableLimits

// "Insert Table": the size of the new table, its width and its border.
class TfrmInsertTable : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInsertTable(QWidget* parent = nullptr);

    int Rows() const;
    int Columns() const;
    int WidthPercent() const; // 0: as wide as its contents need
    int BorderWidth() const;  // pixels; 0: no border

private:
    QSpinBox* m_rows;
    QSpinBox* m_columns;
    QSpinBox* m_width;
    QSpinBox* m_border;
};

// What "Table Properties..." shows and changes.
struct TTableProperties {
    int widthPercent = 0;      // 0: automatic
    QList<int> columnPercents; // per column, of the table's width; 0: automatic
    int padding = 0;           // pixels
    int borderWidth = 0;       // pixels
    QColor borderColor = Qt::black;
    QColor background; // of every cell; invalid: none
};

// A button showing a colour that opens the colour dialog.
class TColorButton : public QPushButton {
    Q_OBJECT
public:
    TColorButton(const QString& text, QWidget* parent = nullptr);
    QColor Color() const { return m_color; }
    void SetColor(const QColor& color);

private:
    QColor m_color;
};

class TfrmTableProperties : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTableProperties(const TTableProperties& props, QWidget* parent = nullptr);
    TTableProperties Properties() const;

    // For tests and keyboard users alike: the controls by what they set.
    void SetWidthPercent(int value);
    void SetColumnPercent(int column, int value); // column from 0
    void SetPadding(int value);
    void SetBorderWidth(int value);
    void SetBorderColor(const QColor& color);
    void SetBackground(const QColor& color); // invalid: none

private:
    void ShowColumn();

    TTableProperties m_props;
    QSpinBox* m_width;
    QSpinBox* m_column;
    QSpinBox* m_columnWidth;
    QSpinBox* m_padding;
    QSpinBox* m_border;
    TColorButton* m_borderColor;
    QCheckBox* m_hasBackground;
    TColorButton* m_background;
};

// The grid under the "Insert Table" button: the pointer (or the arrow keys) chooses rows x
// columns, a click (or Enter) inserts a table of that size.
class TTableSizePicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int GridRows = 8;
    static constexpr int GridColumns = 10;

    explicit TTableSizePicker(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    int Rows() const { return m_rows; }
    int Columns() const { return m_columns; }
    void SetSize(int rows, int columns);
    QString Caption() const; // "rows x columns Table"

signals:
    void Picked(int rows, int columns);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QRect CellRect(int row, int column) const;
    bool CellAt(const QPoint& pos, int& row, int& column) const;
    int m_rows = 1;
    int m_columns = 1;
};
