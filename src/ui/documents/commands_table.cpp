// The "&Table" menu's commands and the toolbar's "Insert Table" button with its size picker.
#include "documents/commands_table.h"

#include "documents/document.h"
#include "documents/document_editor.h"
#include "documents/documentview.h"
#include "documents/table_dialogs.h"
#include "documents/textoverlay.h"
#include "rtf/rtfprops.h"
#include "shell/messages.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QWidgetAction>
#include <algorithm>

// Light dotted lines round the cells of borderless tables, drawn over the text on screen
// only: they are no part of the document, so neither printing nor saving sees them.
class TTableGridItem : public TTextOverlay {
public:
    // A z value of 1 draws the grid above siblings left at the default of 0.
    explicit TTableGridItem(QGraphicsTextItem* text) : TTextOverlay(text) { setZValue(1); }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        painter->save();
        // A pen width of 0 is cosmetic, so the dots stay one pixel wide at any zoom.
        painter->setPen(QPen(QColor(150, 150, 220), 0, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        PaintFrame(painter, document()->rootFrame());
        painter->restore();
    }

private:
    // The walk recurses into every child frame, so tables nested in cells or frames get grid lines
    // too. Only tables whose border width is 0 or whose style is None are drawn.
    void PaintFrame(QPainter* painter, QTextFrame* frame) {
        for (QTextFrame* child : frame->childFrames()) {
            if (auto* table = qobject_cast<QTextTable*>(child)) {
                const QTextTableFormat tf = table->format();
                if (tf.border() <= 0 || tf.borderStyle() == QTextFrameFormat::BorderStyle_None)
                    PaintTable(painter, table);
            }
            PaintFrame(painter, child);
        }
    }

    // Qt gives no cell rectangles: a cell starts where its first paragraph does, less its
    // padding, and ends where the next row or column starts or the table ends.
    void PaintTable(QPainter* painter, QTextTable* table) {
        QAbstractTextDocumentLayout* layout = document()->documentLayout();
        const int rows = table->rows(), columns = table->columns();
        const qreal pad = table->format().cellPadding();
        // 1e9 marks an edge not yet found. Each column's left edge and each row's top edge is the
        // least over the cells that start there. For example, a first block at x 50 with padding 4
        // gives an edge at 46.
        QList<qreal> left(columns + 1, 1e9), top(rows + 1, 1e9);
        qreal right = 0, bottom = 0;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                const QRectF first = layout->blockBoundingRect(cell.firstCursorPosition().block());
                const QRectF last = layout->blockBoundingRect(cell.lastCursorPosition().block());
                // The cell.column() == c test keeps a merged cell that started in an earlier
                // column from moving this column's edge.
                if (cell.column() == c)
                    left[c] = std::min(left[c], first.left() - pad);
                if (cell.row() == r)
                    top[r] = std::min(top[r], first.top() - pad);
                right = std::max(right, first.right() + pad);
                bottom = std::max(bottom, last.bottom() + pad);
            }
        // The right and bottom edges of the whole table close the last column and row, so
        // left[columns] and top[rows] exist for spanning cells to end on.
        left[columns] = right;
        top[rows] = bottom;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (cell.row() != r || cell.column() != c)
                    continue;
                // Each cell is drawn once, from its origin to the edge after its span. The span is
                // clamped to the table, so a cell at column 0 spanning 2 runs from left[0] to
                // left[2].
                const int c2 = std::min(columns, c + cell.columnSpan());
                const int r2 = std::min(rows, r + cell.rowSpan());
                painter->drawRect(QRectF(QPointF(left[c], top[r]), QPointF(left[c2], top[r2])));
            }
    }
};

namespace {
// A cell's sides in the order of the "Cell Borders" menu.
struct Side {
    QTextFormat::Property width, style, brush;
};
// Left, top, right, bottom: index i is bit 1 << i of the `sides` mask in SetBorders, so kAllSides,
// 0xF, covers all four.
constexpr Side kSides[] = {
    {QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle,
     QTextFormat::TableCellLeftBorderBrush},
    {QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle,
     QTextFormat::TableCellTopBorderBrush},
    {QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle,
     QTextFormat::TableCellRightBorderBrush},
    {QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle,
     QTextFormat::TableCellBottomBorderBrush},
};
constexpr int kAllSides = 0xF;

// A small table drawn in the text colour, where the icon theme has no table icon.
QIcon TableIcon() {
    // The theme icon is preferred. Otherwise a header band is drawn in the Highlight colour, with
    // an outline and two lines each way making a 3x3 grid.
    if (QIcon::hasThemeIcon(QStringLiteral("insert-table")))
        return QIcon::fromTheme(QStringLiteral("insert-table"));
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QApplication::palette().color(QPalette::WindowText));
    p.fillRect(QRect(2, 3, 16, 4), QApplication::palette().color(QPalette::Highlight));
    p.drawRect(QRect(2, 3, 15, 13));
    for (int y : {7, 11})
        p.drawLine(2, y, 17, y);
    for (int x : {7, 12})
        p.drawLine(x, 3, x, 16);
    return QIcon(pixmap);
}

// Whether the cell shows a line on this side: its own, or the table's where it has none.
bool HasBorder(const QTextTableFormat& tf, const QTextTableCellFormat& f, const Side& side) {
    // A cell's own side counts only under collapsed borders and when the property is present. A
    // cell set to width 0 by "No Border" then shows no line even inside a bordered table.
    // Otherwise the table's own border decides.
    if (tf.borderCollapse() && f.hasProperty(side.width))
        return f.doubleProperty(side.width) > 0 &&
               f.intProperty(side.style) != QTextFrameFormat::BorderStyle_None;
    return tf.border() > 0 && tf.borderStyle() != QTextFrameFormat::BorderStyle_None;
}

// Every distinct cell of the range once (a merged cell covers several positions).
template <typename F>
void ForEachCell(QTextTable* table, int row, int column, int rows, int columns, F f) {
    // A merged cell is visited at its own origin, or at the range's first row or column when it
    // starts before the range. For example, a cell spanning rows 0–1 with a range starting at row
    // 1 is visited at r = 1 and skipped after that.
    for (int r = row; r < row + rows; ++r)
        for (int c = column; c < column + columns; ++c) {
            QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() == r || r == row)
                if (cell.column() == c || c == column)
                    f(cell);
        }
}
} // namespace

TTableCommands::TTableCommands(TfrmDocumentEditor& editor) : QObject(&editor), m_editor(editor) {
    setObjectName(QStringLiteral("TableCommands"));
    // Actions added to m_needTable are enabled only while the caret is in a table (see
    // UpdateState). Split, merge and the grid toggle are kept out of that list.
    QMenu* menu = editor.Menu(QStringLiteral("Table1"));

    QAction* insert = Add("actInsertTable", QStringLiteral("&Insert Table..."),
                          &TTableCommands::InsertTableDialog);
    insert->setIcon(TableIcon());
    insert->setToolTip(QStringLiteral("Insert Table"));
    menu->addAction(insert);
    menu->addSeparator();
    for (QAction* a : {Add("actInsertColumnLeft", QStringLiteral("Insert Column &Left"),
                           &TTableCommands::InsertColumnLeft),
                       Add("actInsertColumnRight", QStringLiteral("Insert Column &Right"),
                           &TTableCommands::InsertColumnRight),
                       Add("actInsertRowAbove", QStringLiteral("Insert Row &Above"),
                           &TTableCommands::InsertRowAbove),
                       Add("actInsertRowBelow", QStringLiteral("Insert Row &Below"),
                           &TTableCommands::InsertRowBelow)}) {
        menu->addAction(a);
        m_needTable.append(a);
    }
    menu->addSeparator();
    for (QAction* a :
         {Add("actDeleteRows", QStringLiteral("Delete R&ows"), &TTableCommands::DeleteRows),
          Add("actDeleteColumns", QStringLiteral("Delete Col&umns"),
              &TTableCommands::DeleteColumns),
          Add("actDeleteTable", QStringLiteral("&Delete Table"), &TTableCommands::DeleteTable,
              "edit-table-delete")}) {
        menu->addAction(a);
        m_needTable.append(a);
    }
    menu->addSeparator();

    // A submenu's own action joins m_needTable, so the whole submenu greys out outside a table.
    auto subMenu = [&](const char* name, const QString& title) {
        QMenu* sub = menu->addMenu(title);
        sub->setObjectName(QLatin1String(name));
        sub->menuAction()->setObjectName(QLatin1String(name));
        m_needTable.append(sub->menuAction());
        return sub;
    };
    QMenu* select = subMenu("mnuTableSelect", QStringLiteral("S&elect"));
    for (QAction* a :
         {Add("actSelectTable", QStringLiteral("&Table"), &TTableCommands::SelectTable),
          Add("actSelectColumns", QStringLiteral("&Columns"), &TTableCommands::SelectColumns),
          Add("actSelectRows", QStringLiteral("&Rows"), &TTableCommands::SelectRows),
          Add("actSelectCell", QStringLiteral("C&ell"), &TTableCommands::SelectCell)}) {
        select->addAction(a);
        m_needTable.append(a);
    }

    QMenu* align = subMenu("mnuTableAlign", QStringLiteral("Align Cell Contents"));
    // Each action's data holds its vertical alignment as an int, for UpdateState to compare.
    // AlignNormal stands for "Default" and clears the property.
    m_align = new QActionGroup(this);
    const struct {
        const char* name;
        const char* text;
        int alignment;
    } aligns[] = {{"actCellAlignTop", "&Top", QTextCharFormat::AlignTop},
                  {"actCellAlignMiddle", "&Middle", QTextCharFormat::AlignMiddle},
                  {"actCellAlignBottom", "&Bottom", QTextCharFormat::AlignBottom},
                  {"actCellAlignDefault", "&Default", QTextCharFormat::AlignNormal}};
    for (const auto& a : aligns) {
        auto* action = new QAction(QLatin1String(a.text), this);
        action->setObjectName(QLatin1String(a.name));
        action->setCheckable(true);
        action->setData(a.alignment);
        const int alignment = a.alignment;
        connect(action, &QAction::triggered, this, [this, alignment] { AlignCells(alignment); });
        m_align->addAction(action);
        align->addAction(action);
        m_needTable.append(action);
    }

    QMenu* borders = subMenu("mnuTableBorders", QStringLiteral("Cell Borders"));
    const char* sideNames[][2] = {{"actCellBorderLeft", "&Left Border"},
                                  {"actCellBorderTop", "&Top Border"},
                                  {"actCellBorderRight", "&Right Border"},
                                  {"actCellBorderBottom", "&Bottom Border"}};
    // Index i matches kSides[i] and m_sideActions[i], which UpdateState checks in the same order.
    for (int i = 0; i < 4; ++i) {
        auto* action = new QAction(QLatin1String(sideNames[i][1]), this);
        action->setObjectName(QLatin1String(sideNames[i][0]));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, i] { ToggleBorder(i); });
        borders->addAction(action);
        m_sideActions.append(action);
        m_needTable.append(action);
    }
    auto* all = new QAction(QStringLiteral("&All Borders"), this);
    all->setObjectName(QStringLiteral("actCellBorderAll"));
    connect(all, &QAction::triggered, this, [this] { SetBorders(kAllSides, true); });
    auto* none = new QAction(QStringLiteral("&No Border"), this);
    none->setObjectName(QStringLiteral("actCellBorderNone"));
    connect(none, &QAction::triggered, this, [this] { SetBorders(kAllSides, false); });
    borders->addActions({all, none});
    m_needTable << all << none;
    menu->addSeparator();

    m_split = Add("actSplitCells", QStringLiteral("Spli&t Cells"), &TTableCommands::SplitCells);
    m_merge = Add("actMergeCells", QStringLiteral("&Merge Cells"), &TTableCommands::MergeCells);
    menu->addActions({m_split, m_merge});
    menu->addSeparator();

    auto* grid = new QAction(QStringLiteral("Show &Grid Lines"), this);
    grid->setObjectName(QStringLiteral("actShowGridLines"));
    grid->setCheckable(true);
    connect(grid, &QAction::toggled, this, &TTableCommands::ShowGridLines);
    menu->addAction(grid);
    QAction* props = Add("actTableProperties", QStringLiteral("Table &Properties..."),
                         &TTableCommands::TableProperties, "document-properties");
    menu->addAction(props);
    m_needTable.append(props);

    // The toolbar button inserts with the dialog; its drop-down part opens the size picker.
    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("btnInsertTable"));
    button->setDefaultAction(insert);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    auto* pickerMenu = new QMenu(button);
    pickerMenu->setObjectName(QStringLiteral("mnuTableSize"));
    auto* picker = new TTableSizePicker(pickerMenu);
    auto* pickerAction = new QWidgetAction(pickerMenu);
    pickerAction->setDefaultWidget(picker);
    pickerMenu->addAction(pickerAction);
    // The menu is closed before inserting, so the table is inserted with the popup already gone.
    connect(picker, &TTableSizePicker::Picked, this, [this, pickerMenu](int rows, int columns) {
        pickerMenu->close();
        InsertTable(rows, columns);
    });
    button->setMenu(pickerMenu);
    editor.ToolBar(QStringLiteral("tbrMain"))->addWidget(button);

    // Grid lines show by default, so a table without borders can be seen while it is edited.
    QTextDocument* text = editor.Document().TextDocument();
    m_grid = new TTableGridItem(editor.rve()->TextItem());
    // Loading a document gives it a new layout: the grid follows that one.
    const auto followLayout = [this, text, view = editor.rve()] {
        connect(text->documentLayout(), &QAbstractTextDocumentLayout::update, view,
                [this] { m_grid->update(); });
    };
    followLayout();
    connect(text, &QTextDocument::documentLayoutChanged, editor.rve(), followLayout);
    // Checking emits toggled, which is already connected, so ShowGridLines(true) shows the grid
    // created above.
    grid->setChecked(true);

    TDocumentView* view = editor.rve();
    connect(view, &TDocumentView::cursorPositionChanged, this, &TTableCommands::UpdateState);
    connect(view, &TDocumentView::selectionChanged, this, &TTableCommands::UpdateState);
    // Undo may take away the table at the caret. The view is the context: the window frees
    // the document's undo stack after the view, and then there is nothing to update.
    connect(editor.Document().UndoStack(), &QUndoStack::indexChanged, view,
            [this] { UpdateState(); });
    UpdateState();
}

// The tooltip is the text without '&' and "...", so "&Insert Table..." becomes "Insert Table".
QAction* TTableCommands::Add(const char* name, const QString& text, void (TTableCommands::*slot)(),
                             const char* iconName) {
    auto* a = new QAction(text, this);
    a->setObjectName(QLatin1String(name));
    if (iconName)
        a->setIcon(QIcon::fromTheme(QLatin1String(iconName)));
    a->setToolTip(QString(text).remove(QLatin1Char('&')).remove(QStringLiteral("...")));
    connect(a, &QAction::triggered, this, slot);
    return a;
}

// Outside a table the returned Range has a null table. A cell selection gives its row, column and
// counts, and a row below 0 falls back to the caret's cell. The caret's cell carries its spans, so
// a cell at (1,2) merged over two columns gives {table, 1, 2, 1, 2}.
TTableCommands::Range TTableCommands::Current() const {
    const QTextCursor c = m_editor.rve()->textCursor();
    QTextTable* table = c.currentTable();
    if (!table)
        return {};
    if (c.hasComplexSelection()) {
        Range r{table};
        c.selectedTableCells(&r.row, &r.rows, &r.column, &r.columns);
        if (r.row >= 0)
            return r;
    }
    const QTextTableCell cell = table->cellAt(c.position());
    return {table, cell.row(), cell.column(), cell.rowSpan(), cell.columnSpan()};
}

void TTableCommands::UpdateState() {
    const Range r = Current();
    for (QAction* a : std::as_const(m_needTable))
        a->setEnabled(r.table);
    // Merge needs a cell selection covering more than one grid position.
    m_merge->setEnabled(r.table && r.rows * r.columns > 1 && (r.rows > 1 || r.columns > 1) &&
                        m_editor.rve()->textCursor().hasComplexSelection());
    // Split is enabled when any cell of the range is merged.
    bool merged = false;
    if (r.table)
        ForEachCell(r.table, r.row, r.column, r.rows, r.columns, [&](const QTextTableCell& cell) {
            merged = merged || cell.rowSpan() > 1 || cell.columnSpan() > 1;
        });
    m_split->setEnabled(merged);
    if (!r.table) {
        for (QAction* a : m_align->actions())
            a->setChecked(false);
        for (QAction* a : std::as_const(m_sideActions))
            a->setChecked(false);
        return;
    }
    // The check marks come from the range's first cell. A cell with no vertical alignment of its
    // own checks "Default".
    const QTextTableCell cell = r.table->cellAt(r.row, r.column);
    const QTextTableCellFormat f = cell.format().toTableCellFormat();
    const int alignment = f.hasProperty(QTextFormat::TextVerticalAlignment)
                              ? int(f.verticalAlignment())
                              : int(QTextCharFormat::AlignNormal);
    for (QAction* a : m_align->actions())
        a->setChecked(a->data().toInt() == alignment);
    const QTextTableFormat tf = r.table->format();
    for (int i = 0; i < 4; ++i)
        m_sideActions[i]->setChecked(HasBorder(tf, f, kSides[i]));
}

void TTableCommands::InsertTableDialog() {
    TfrmInsertTable dialog(&m_editor);
    if (dialog.exec() == QDialog::Accepted)
        InsertTable(dialog.Rows(), dialog.Columns(), dialog.WidthPercent(), dialog.BorderWidth());
}

namespace {
// The table cells the document holds now, in tables within tables too.
int cellsIn(QTextFrame* frame) {
    // Counts grid positions, rows × columns, so a merged cell counts every position it covers.
    int cells = 0;
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child))
            cells += table->rows() * table->columns();
        cells += cellsIn(child);
    }
    return cells;
}
} // namespace

// Whether `more` cells fit in the document and still come back whole after save and reload;
// says so when they do not.
bool TTableCommands::RoomForCells(int more) {
    // Compares the document's cells plus the new ones with TTableLimits::MaxCells. It beeps and
    // reports the current count when the total would be too high.
    const int now = cellsIn(m_editor.Document().TextDocument()->rootFrame());
    if (now + more <= TTableLimits::MaxCells)
        return true;
    QApplication::beep();
    TMessages::information(&m_editor,
                           QStringLiteral("A document can hold at most %L1 table cells; this "
                                          "one has %L2.")
                               .arg(TTableLimits::MaxCells)
                               .arg(now));
    return false;
}

void TTableCommands::InsertTable(int rows, int columns, int widthPercent, int border) {
    // Sizes are clamped before the cell check, so the check sees the table that would really be
    // inserted.
    rows = qBound(1, rows, TTableLimits::MaxRows);
    columns = qBound(1, columns, TTableLimits::MaxColumns);
    if (!RoomForCells(rows * columns))
        return;
    QTextTableFormat tf;
    // Collapsed borders: one line between cells, and cells may have borders of their own.
    tf.setBorderCollapse(true);
    tf.setCellSpacing(0);
    tf.setCellPadding(4);
    // A border of 0 gives style None but still collapsed borders, so cell borders set later draw.
    // The width is left unset when widthPercent is 0 or less, and is capped at 100.
    tf.setBorder(qBound(0, border, 20));
    tf.setBorderStyle(border > 0 ? QTextFrameFormat::BorderStyle_Solid
                                 : QTextFrameFormat::BorderStyle_None);
    tf.setBorderBrush(QBrush(Qt::black));
    if (widthPercent > 0)
        tf.setWidth(QTextLength(QTextLength::PercentageLength, qMin(widthPercent, 100)));
    QTextCursor c = m_editor.rve()->textCursor();
    c.beginEditBlock();
    // The selection is replaced by the table, all in one undo step, and then the caret goes to the
    // first cell.
    c.removeSelectedText();
    QTextTable* table = c.insertTable(rows, columns, tf);
    c.endEditBlock();
    m_editor.rve()->setTextCursor(table->cellAt(0, 0).firstCursorPosition());
    m_editor.rve()->setFocus();
}

void TTableCommands::InsertColumnLeft() {
    InsertColumns(false);
}

void TTableCommands::InsertColumnRight() {
    InsertColumns(true);
}

void TTableCommands::InsertRowAbove() {
    InsertRows(false);
}

void TTableCommands::InsertRowBelow() {
    InsertRows(true);
}

// As many columns as are selected, beside them; never beyond the widest table there is.
void TTableCommands::InsertColumns(bool right) {
    // As many columns are inserted as the range covers, before its first column or after its last.
    // For example, columns 2–3 inserted to the right go in at index 4. The cell check counts every
    // row of the table for each new column.
    const Range r = Current();
    if (!r.table)
        return;
    if (r.table->columns() + r.columns > TTableLimits::MaxColumns) {
        QApplication::beep();
        TMessages::information(
            &m_editor,
            QStringLiteral("A table can have at most %1 columns.").arg(TTableLimits::MaxColumns));
        return;
    }
    if (!RoomForCells(r.table->rows() * r.columns))
        return;
    QTextCursor c = m_editor.rve()->textCursor();
    c.beginEditBlock();
    r.table->insertColumns(right ? r.column + r.columns : r.column, r.columns);
    c.endEditBlock();
}

void TTableCommands::InsertRows(bool below) {
    // Rows are inserted above the range's first row or below its last. Only the cell total is
    // checked here, not a row count.
    const Range r = Current();
    if (!r.table || !RoomForCells(r.rows * r.table->columns()))
        return;
    QTextCursor c = m_editor.rve()->textCursor();
    c.beginEditBlock();
    r.table->insertRows(below ? r.row + r.rows : r.row, r.rows);
    c.endEditBlock();
}

void TTableCommands::DeleteRows() {
    const Range r = Current();
    if (!r.table)
        return;
    // Deleting every row, or every column below, removes the whole table instead of leaving an
    // empty one.
    if (r.rows >= r.table->rows())
        return DeleteTable();
    QTextCursor c = m_editor.rve()->textCursor();
    c.beginEditBlock();
    r.table->removeRows(r.row, r.rows);
    c.endEditBlock();
}

void TTableCommands::DeleteColumns() {
    const Range r = Current();
    if (!r.table)
        return;
    if (r.columns >= r.table->columns())
        return DeleteTable();
    QTextCursor c = m_editor.rve()->textCursor();
    c.beginEditBlock();
    r.table->removeColumns(r.column, r.columns);
    c.endEditBlock();
}

void TTableCommands::DeleteTable() {
    const Range r = Current();
    if (!r.table)
        return;
    // The table with its frame marks; the caret goes where the table was.
    QTextCursor c(m_editor.Document().TextDocument());
    // One position before and after the table's text covers its frame boundaries, so the frame
    // goes with its cells.
    c.setPosition(r.table->firstPosition() - 1);
    c.setPosition(r.table->lastPosition() + 1, QTextCursor::KeepAnchor);
    c.beginEditBlock();
    c.removeSelectedText();
    c.endEditBlock();
    // The view takes the editing cursor, so the caret lands where the table was.
    m_editor.rve()->setTextCursor(c);
}

void TTableCommands::Select(int rowFrom, int rows, int columnFrom, int columns) {
    const Range r = Current();
    if (!r.table)
        return;
    QTextCursor c = m_editor.rve()->textCursor();
    // Selecting from one cell to another makes a cell selection spanning both, from the top-left
    // cell to the bottom-right one.
    c.setPosition(r.table->cellAt(rowFrom, columnFrom).firstPosition());
    c.setPosition(r.table->cellAt(rowFrom + rows - 1, columnFrom + columns - 1).lastPosition(),
                  QTextCursor::KeepAnchor);
    m_editor.rve()->setTextCursor(c);
}

void TTableCommands::SelectTable() {
    if (const Range r = Current(); r.table)
        Select(0, r.table->rows(), 0, r.table->columns());
}

void TTableCommands::SelectColumns() {
    if (const Range r = Current(); r.table)
        Select(0, r.table->rows(), r.column, r.columns);
}

void TTableCommands::SelectRows() {
    if (const Range r = Current(); r.table)
        Select(r.row, r.rows, 0, r.table->columns());
}

void TTableCommands::SelectCell() {
    // Selects the caret's own cell, merged or not, from its first to its last position.
    const QTextCursor at = m_editor.rve()->textCursor();
    if (QTextTable* table = at.currentTable()) {
        const QTextTableCell cell = table->cellAt(at.position());
        QTextCursor c = at;
        c.setPosition(cell.firstPosition());
        c.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
        m_editor.rve()->setTextCursor(c);
    }
}

// "Default" clears the vertical alignment rather than storing AlignNormal; the checks are then
// refreshed.
void TTableCommands::AlignCells(int alignment) {
    const Range r = Current();
    if (!r.table)
        return;
    QTextCursor c = m_editor.rve()->textCursor();
    c.beginEditBlock();
    ForEachCell(r.table, r.row, r.column, r.rows, r.columns, [&](QTextTableCell& cell) {
        QTextTableCellFormat f = cell.format().toTableCellFormat();
        if (alignment == QTextCharFormat::AlignNormal)
            f.clearProperty(QTextFormat::TextVerticalAlignment);
        else
            f.setVerticalAlignment(QTextCharFormat::VerticalAlignment(alignment));
        cell.setFormat(f);
    });
    c.endEditBlock();
    UpdateState();
}

void TTableCommands::ToggleBorder(int side) {
    const Range r = Current();
    if (!r.table)
        return;
    const QTextTableCellFormat f = r.table->cellAt(r.row, r.column).format().toTableCellFormat();
    // The range's first cell decides the new state, and every cell of the range gets it. If the
    // first cell has a left border, all of them lose theirs.
    SetBorders(1 << side, !HasBorder(r.table->format(), f, kSides[side]));
}

// Borders of the cells' own: the table draws collapsed borders, in which a cell's own sides
// replace the table's line; a side turned off is kept as an explicit "none".
void TTableCommands::SetBorders(int sides, bool on) {
    const Range r = Current();
    if (!r.table)
        return;
    QTextCursor c = m_editor.rve()->textCursor();
    c.beginEditBlock();
    QTextTableFormat tf = r.table->format();
    // A table with separate borders is switched to collapsed borders first, so the cells' own
    // sides take effect.
    if (!tf.borderCollapse()) {
        tf.setBorder(TableLineWidth(tf));
        tf.setBorderCollapse(true);
        r.table->setFormat(tf);
    }
    // New lines use the table's width and colour, or 1 and black when the table draws no border.
    const qreal width = tf.border() > 0 ? tf.border() : 1.0;
    const QBrush brush = tf.borderBrush().style() != Qt::NoBrush && tf.border() > 0
                             ? tf.borderBrush()
                             : QBrush(Qt::black);
    ForEachCell(r.table, r.row, r.column, r.rows, r.columns, [&](QTextTableCell& cell) {
        QTextTableCellFormat f = cell.format().toTableCellFormat();
        for (int i = 0; i < 4; ++i) {
            if (!(sides & (1 << i)))
                continue;
            // Off is written as width 0 with style None, so HasBorder finds the cell's own "none"
            // instead of falling back to the table's line.
            f.setProperty(kSides[i].width, on ? width : 0.0);
            f.setProperty(kSides[i].style, on ? QTextFrameFormat::BorderStyle_Solid
                                              : QTextFrameFormat::BorderStyle_None);
            f.setProperty(kSides[i].brush, brush);
        }
        cell.setFormat(f);
    });
    c.endEditBlock();
    UpdateState();
}

void TTableCommands::MergeCells() {
    QTextCursor c = m_editor.rve()->textCursor();
    QTextTable* table = c.currentTable();
    if (!table || !c.hasComplexSelection())
        return;
    c.beginEditBlock();
    // Merges the cells of the view cursor's own cell selection.
    table->mergeCells(c);
    c.endEditBlock();
    UpdateState();
}

// Splits each merged cell of the range back into the single cells it covers.
void TTableCommands::SplitCells() {
    const Range r = Current();
    if (!r.table)
        return;
    // The origins are collected first, so ForEachCell never scans a table whose spans it is
    // changing.
    QList<QPair<int, int>> merged;
    ForEachCell(r.table, r.row, r.column, r.rows, r.columns, [&](const QTextTableCell& cell) {
        if (cell.rowSpan() > 1 || cell.columnSpan() > 1)
            merged.append({cell.row(), cell.column()});
    });
    if (merged.isEmpty())
        return;
    QTextCursor c = m_editor.rve()->textCursor();
    c.beginEditBlock();
    for (const auto& [row, column] : std::as_const(merged))
        r.table->splitCell(row, column, 1, 1);
    c.endEditBlock();
    UpdateState();
}

void TTableCommands::ShowGridLines(bool show) {
    if (m_grid)
        m_grid->setVisible(show);
}

void TTableCommands::TableProperties() {
    const Range r = Current();
    if (!r.table)
        return;
    QTextTable* table = r.table;
    const QTextTableFormat tf = table->format();
    const int columns = table->columns();

    // What the dialog shows: column widths in percent of their sum, whatever their kind.
    TTableProperties before;
    // A width that is not a percentage is left at the dialog's default.
    if (tf.width().type() == QTextLength::PercentageLength)
        before.widthPercent = qRound(tf.width().rawValue());
    const QList<QTextLength> constraints = tf.columnWidthConstraints();
    before.columnPercents = QList<int>(columns, 0);
    // Percentage columns keep their value, and fixed columns become their share of the fixed
    // widths' sum. For example, fixed 100 and 300 show as 25 and 75. Variable columns show 0, and
    // so does every column when the constraint count differs from the column count.
    if (constraints.size() == columns) {
        qreal fixedTotal = 0;
        for (const QTextLength& l : constraints)
            if (l.type() == QTextLength::FixedLength)
                fixedTotal += l.rawValue();
        for (int i = 0; i < columns; ++i) {
            const QTextLength& l = constraints.at(i);
            if (l.type() == QTextLength::PercentageLength)
                before.columnPercents[i] = qRound(l.rawValue());
            else if (l.type() == QTextLength::FixedLength && fixedTotal > 0)
                before.columnPercents[i] = qRound(100 * l.rawValue() / fixedTotal);
        }
    }
    before.padding = qRound(tf.cellPadding());
    const bool bordered = tf.border() > 0 && tf.borderStyle() != QTextFrameFormat::BorderStyle_None;
    // A bordered table shows at least 1, so a thin line that rounds down does not read as no
    // border.
    before.borderWidth = bordered ? qMax(1, qRound(TableLineWidth(tf))) : 0;
    if (tf.borderBrush().style() != Qt::NoBrush)
        before.borderColor = tf.borderBrush().color();
    // The background of every cell when they share one.
    bool same = true;
    QColor background;
    // Every grid position is compared with the first and the scan stops at the first difference.
    // Mixed backgrounds show as an invalid colour.
    for (int row = 0; row < table->rows() && same; ++row)
        for (int col = 0; col < columns && same; ++col) {
            const QBrush b = table->cellAt(row, col).format().background();
            const QColor color = b.style() == Qt::NoBrush ? QColor() : b.color();
            if (row == 0 && col == 0)
                background = color;
            else
                same = color == background;
        }
    before.background = same ? background : QColor();

    TfrmTableProperties dialog(before, &m_editor);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ApplyTableProperties(table, before, dialog.Properties());
}

// Changes only what the dialog changed: a value shown rounded is not written back over the
// table's own.
void TTableCommands::ApplyTableProperties(QTextTable* table, const TTableProperties& before,
                                          const TTableProperties& after) {
    QTextCursor c = m_editor.rve()->textCursor();
    c.beginEditBlock();
    QTextTableFormat tf = table->format();
    // A width of 0 and column percents of 0 become unset lengths, which the layout sizes itself.
    if (after.widthPercent != before.widthPercent)
        tf.setWidth(after.widthPercent > 0
                        ? QTextLength(QTextLength::PercentageLength, after.widthPercent)
                        : QTextLength());
    if (after.columnPercents != before.columnPercents) {
        QList<QTextLength> widths;
        for (int p : after.columnPercents)
            widths.append(p > 0 ? QTextLength(QTextLength::PercentageLength, p) : QTextLength());
        tf.setColumnWidthConstraints(widths);
    }
    const bool padding = after.padding != before.padding;
    if (padding)
        tf.setCellPadding(after.padding);
    // Any border change also turns on collapsed borders, derives the style from the width, and
    // uses black for an invalid colour.
    if (after.borderWidth != before.borderWidth || after.borderColor != before.borderColor) {
        tf.setBorderCollapse(true);
        tf.setBorder(after.borderWidth);
        tf.setBorderStyle(after.borderWidth > 0 ? QTextFrameFormat::BorderStyle_Solid
                                                : QTextFrameFormat::BorderStyle_None);
        tf.setBorderBrush(after.borderColor.isValid() ? after.borderColor : QColor(Qt::black));
    }
    // The format is written only when something in it changed.
    if (tf != table->format())
        table->setFormat(tf);
    const bool background = after.background != before.background;
    // Only a change of padding or background touches the cells. A padding change clears each
    // cell's own padding so the table's new value applies.
    if (padding || background)
        ForEachCell(table, 0, 0, table->rows(), table->columns(), [&](QTextTableCell& cell) {
            QTextTableCellFormat f = cell.format().toTableCellFormat();
            // The table's padding, not one a cell brought from a file.
            if (padding)
                for (auto p :
                     {QTextFormat::TableCellLeftPadding, QTextFormat::TableCellRightPadding,
                      QTextFormat::TableCellTopPadding, QTextFormat::TableCellBottomPadding})
                    f.clearProperty(p);
            if (background) {
                if (after.background.isValid())
                    f.setBackground(after.background);
                else
                    f.clearBackground();
            }
            cell.setFormat(f);
        });
    c.endEditBlock();
}
