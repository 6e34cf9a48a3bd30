/*
 * The table dialogs. Insert Table reads rows, columns, width and border straight from spin boxes.
 * Table Properties edits a copy of TTableProperties and keeps each column's percentage in that
 * copy, while one spin box picks the column and another shows its width. TColorButton is a push
 * button that holds a colour and shows it as a swatch. TTableSizePicker is a grid the user drags
 * or arrows over to choose a size, and it emits Picked.
 */
#include "documents/table_dialogs.h"

#include <QAccessible>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// A spin box in the form under its label, the label its buddy and its accessible name.
QSpinBox* addSpin(QFormLayout* form, const QString& label, const char* name, int min, int max,
                  int value, const QString& special = QString()) {
    // The range is set before the value; otherwise a start value past QSpinBox's default maximum
    // of 99 would be clamped.
    auto* spin = new QSpinBox;
    spin->setObjectName(QLatin1String(name));
    spin->setRange(min, max);
    // The special text replaces the minimum, so a width of 0 shows "Automatic" and a border of 0
    // shows "No border".
    spin->setSpecialValueText(special);
    spin->setValue(value);
    auto* l = new QLabel(label);
    l->setBuddy(spin);
    // The mnemonic marker is removed for the accessible name: "&Rows:" becomes "Rows:".
    spin->setAccessibleName(QString(label).remove(QLatin1Char('&')));
    form->addRow(l, spin);
    return spin;
}

QDialogButtonBox* addButtons(QDialog* dialog, QVBoxLayout* layout) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // OK accepts as it is; the spin boxes' ranges are the only limits on the values.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return buttons;
}
} // namespace

TfrmInsertTable::TfrmInsertTable(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmInsertTable"));
    setWindowTitle(QStringLiteral("Insert Table"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    m_rows = addSpin(form, QStringLiteral("&Rows:"), "spnRows", 1, TTableLimits::MaxRows, 2);
    m_columns =
        addSpin(form, QStringLiteral("&Columns:"), "spnColumns", 1, TTableLimits::MaxColumns, 2);
    m_width = addSpin(form, QStringLiteral("&Width (% of the line):"), "spnWidth", 0, 100, 100,
                      QStringLiteral("Automatic"));
    m_border = addSpin(form, QStringLiteral("&Border width (pixels):"), "spnBorder", 0, 20, 1,
                       QStringLiteral("No border"));
    auto* bounds = new QLabel(QStringLiteral("At most %1 rows and %2 columns.")
                                  .arg(TTableLimits::MaxRows)
                                  .arg(TTableLimits::MaxColumns));
    bounds->setObjectName(QStringLiteral("lblBounds"));
    layout->addWidget(bounds);
    addButtons(this, layout);
}

int TfrmInsertTable::Rows() const {
    return m_rows->value();
}

int TfrmInsertTable::Columns() const {
    return m_columns->value();
}

int TfrmInsertTable::WidthPercent() const {
    return m_width->value();
}

int TfrmInsertTable::BorderWidth() const {
    return m_border->value();
}

TColorButton::TColorButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    // The dialog starts from the current colour, or from white when none is set. Cancelling
    // returns an invalid colour and leaves the button as it was.
    connect(this, &QPushButton::clicked, this, [this] {
        const QColor chosen =
            QColorDialog::getColor(m_color.isValid() ? m_color : Qt::white, this, accessibleName());
        if (chosen.isValid())
            SetColor(chosen);
    });
}

void TColorButton::SetColor(const QColor& color) {
    m_color = color;
    QPixmap swatch(16, 16);
    // An invalid colour gives a transparent swatch.
    swatch.fill(color.isValid() ? color : QColor(Qt::transparent));
    setIcon(QIcon(swatch));
}

TfrmTableProperties::TfrmTableProperties(const TTableProperties& props, QWidget* parent)
    : QDialog(parent), m_props(props) {
    setObjectName(QStringLiteral("frmTableProperties"));
    setWindowTitle(QStringLiteral("Table Properties"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    m_width = addSpin(form, QStringLiteral("Table &width (% of the line):"), "spnWidth", 0, 100,
                      props.widthPercent, QStringLiteral("Automatic"));
    // At least one column, so the column spin box has a valid range and index 0 exists. resize
    // only adds an entry, with 0 meaning Automatic, when the list was empty.
    const int columns = qMax(1, int(props.columnPercents.size()));
    m_props.columnPercents.resize(columns);
    // The spin box counts columns from 1, and the list index is its value minus 1.
    m_column = addSpin(form, QStringLiteral("&Column:"), "spnColumn", 1, columns, 1);
    m_columnWidth = addSpin(form, QStringLiteral("Column w&idth (% of the table):"),
                            "spnColumnWidth", 0, 100, 0, QStringLiteral("Automatic"));
    m_padding = addSpin(form, QStringLiteral("Cell &padding (pixels):"), "spnPadding", 0, 72,
                        props.padding);
    m_border = addSpin(form, QStringLiteral("&Border width (pixels):"), "spnBorder", 0, 20,
                       props.borderWidth, QStringLiteral("No border"));

    // The colour buttons say what they choose; the swatch on each shows the colour.
    m_borderColor = new TColorButton(QStringLiteral("Border c&olour..."));
    m_borderColor->setObjectName(QStringLiteral("btnBorderColor"));
    m_borderColor->SetColor(props.borderColor);
    form->addRow(m_borderColor);

    m_hasBackground = new QCheckBox(QStringLiteral("Cell bac&kground"));
    m_hasBackground->setObjectName(QStringLiteral("chkBackground"));
    m_background = new TColorButton(QStringLiteral("Backgro&und colour..."));
    m_background->setObjectName(QStringLiteral("btnBackground"));
    // Without a background the button still holds white, so ticking the box has a colour to offer;
    // the checkbox decides whether it is used.
    m_background->SetColor(props.background.isValid() ? props.background : QColor(Qt::white));
    m_hasBackground->setChecked(props.background.isValid());
    m_background->setEnabled(props.background.isValid());
    connect(m_hasBackground, &QCheckBox::toggled, m_background, &QWidget::setEnabled);
    form->addRow(m_hasBackground, m_background);

    connect(m_column, &QSpinBox::valueChanged, this, &TfrmTableProperties::ShowColumn);
    connect(m_columnWidth, &QSpinBox::valueChanged, this,
            [this](int value) { m_props.columnPercents[m_column->value() - 1] = value; });
    ShowColumn();
    addButtons(this, layout);
}

void TfrmTableProperties::ShowColumn() {
    // The blocker keeps the displayed value from being stored back through the width handler as if
    // the user had edited it.
    const int value = m_props.columnPercents.at(m_column->value() - 1);
    const QSignalBlocker block(m_columnWidth);
    m_columnWidth->setValue(value);
}

TTableProperties TfrmTableProperties::Properties() const {
    // Column percentages come from the edited copy; everything else is read from the widgets.
    // Unticking the background gives an invalid colour.
    TTableProperties p = m_props;
    p.widthPercent = m_width->value();
    p.padding = m_padding->value();
    p.borderWidth = m_border->value();
    p.borderColor = m_borderColor->Color();
    p.background = m_hasBackground->isChecked() ? m_background->Color() : QColor();
    return p;
}

void TfrmTableProperties::SetWidthPercent(int value) {
    m_width->setValue(value);
}

void TfrmTableProperties::SetColumnPercent(int column, int value) {
    // The column is selected first, so the width handler stores the value for that column. The
    // argument is 0-based, and the spin box clamps it to its range.
    m_column->setValue(column + 1);
    m_columnWidth->setValue(value);
}

void TfrmTableProperties::SetPadding(int value) {
    m_padding->setValue(value);
}

void TfrmTableProperties::SetBorderWidth(int value) {
    m_border->setValue(value);
}

void TfrmTableProperties::SetBorderColor(const QColor& color) {
    m_borderColor->SetColor(color);
}

void TfrmTableProperties::SetBackground(const QColor& color) {
    // An invalid colour only unticks the box; the button keeps its last colour.
    m_hasBackground->setChecked(color.isValid());
    if (color.isValid())
        m_background->SetColor(color);
}

namespace {
constexpr int kCell = 18; // one square of the grid, in pixels
// Space around the grid, in pixels.
constexpr int kMargin = 4;
constexpr int kLabel = 22; // the "rows x columns" line under the grid
} // namespace

TTableSizePicker::TTableSizePicker(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tableSizePicker"));
    setAccessibleName(QStringLiteral("Table size"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

QSize TTableSizePicker::sizeHint() const {
    // The height adds the caption line below the grid.
    return {2 * kMargin + GridColumns * kCell + 1, 2 * kMargin + GridRows * kCell + kLabel};
}

QRect TTableSizePicker::CellRect(int row, int column) const {
    // Each square is drawn two pixels smaller than its pitch, which leaves a gap between
    // neighbours.
    return {kMargin + column * kCell, kMargin + row * kCell, kCell - 2, kCell - 2};
}

// Integer division puts a gap in the cell to its left or above. For example, (40,25) gives x=36
// and y=21, so column 2 and row 1. Points outside the grid, including the caption, give false.
bool TTableSizePicker::CellAt(const QPoint& pos, int& row, int& column) const {
    const int x = pos.x() - kMargin;
    const int y = pos.y() - kMargin;
    if (x < 0 || y < 0 || x >= GridColumns * kCell || y >= GridRows * kCell)
        return false;
    row = y / kCell;
    column = x / kCell;
    return true;
}

QString TTableSizePicker::Caption() const {
    return QStringLiteral("%1 x %2 Table").arg(m_rows).arg(m_columns);
}

void TTableSizePicker::SetSize(int rows, int columns) {
    // Keeps the size within 1 and the grid's bounds, so an arrow key at an edge changes nothing.
    // An unchanged size sends no accessibility event and no repaint.
    rows = qBound(1, rows, GridRows);
    columns = qBound(1, columns, GridColumns);
    if (rows == m_rows && columns == m_columns)
        return;
    m_rows = rows;
    m_columns = columns;
    // Screen readers hear the new caption as the widget's value.
    QAccessible::updateAccessibility(new QAccessibleValueChangeEvent(this, Caption()));
    update();
}

void TTableSizePicker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    for (int r = 0; r < GridRows; ++r)
        for (int c = 0; c < GridColumns; ++c) {
            const QRect cell = CellRect(r, c);
            // Cells up to the current size are highlighted as a block from the top-left corner.
            const bool chosen = r < m_rows && c < m_columns;
            p.fillRect(cell, chosen ? palette().highlight() : palette().base());
            p.setPen(chosen ? palette().highlight().color().darker() : palette().mid().color());
            p.drawRect(cell);
        }
    p.setPen(palette().text().color());
    p.drawText(QRect(0, height() - kLabel, width(), kLabel), Qt::AlignCenter, Caption());
}

void TTableSizePicker::mouseMoveEvent(QMouseEvent* event) {
    int row = 0, column = 0;
    // With mouse tracking on, moving over the grid resizes without a button held.
    if (CellAt(event->position().toPoint(), row, column))
        SetSize(row + 1, column + 1);
}

void TTableSizePicker::mouseReleaseEvent(QMouseEvent* event) {
    int row = 0, column = 0;
    // Only a left-button release over a cell picks; releasing elsewhere keeps the size and emits
    // nothing.
    if (event->button() == Qt::LeftButton && CellAt(event->position().toPoint(), row, column)) {
        SetSize(row + 1, column + 1);
        emit Picked(m_rows, m_columns);
    }
}

void TTableSizePicker::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        SetSize(m_rows, m_columns - 1);
        break;
    case Qt::Key_Right:
        SetSize(m_rows, m_columns + 1);
        break;
    case Qt::Key_Up:
        SetSize(m_rows - 1, m_columns);
        break;
    case Qt::Key_Down:
        SetSize(m_rows + 1, m_columns);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit Picked(m_rows, m_columns);
        break;
    default:
        // Other keys go to QWidget; the return skips accepting them.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TTableSizePicker::showEvent(QShowEvent* event) {
    // Each showing starts at 1 x 1 and takes the focus, so the arrow keys work at once.
    m_rows = 1;
    m_columns = 1;
    QWidget::showEvent(event);
    setFocus();
}
