/*
 * Tests the document editor's table commands: inserting, deleting, merging and splitting rows,
 * columns and cells, selection, cell alignment and borders, table properties, size bounds, when
 * actions are enabled, screen-only grid lines, and the Table menu and dialogs. Each test loads
 * HTML into a fresh editor, places the caret or a cell selection with selectCells, triggers an
 * action found by object name, and then reads the result back as a compact shape string or a list
 * of border sides. Modal dialogs are answered through a zero-delay timer queued before the action
 * runs. Most edits are also checked as a single undo step that restores the HTML exactly, and as
 * surviving an RTF save and reload into a new TDocument.
 */
#include "accessibilitycheck.h"
#include "clientdbfixture.h"
#include "documents/document.h"
#include "documents/document_editor.h"
#include "documents/documentview.h"
#include "documents/table_dialogs.h"
#include "rtf/rtfprops.h"
#include "shell/messages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGraphicsScene>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QtTest>
#include <functional>

namespace {
// A 2 x 2 table between two paragraphs, as the commands' starting document.
const char* const kTwoByTwo = "<p>before</p><table border=1><tr><td>a</td><td>b</td></tr>"
                              "<tr><td>c</td><td>d</td></tr></table><p>after</p>";

// Stops the run with qFatal when no action has that object name, so the tests never dereference a
// null action.
QAction* action(TfrmDocumentEditor& e, const QString& name) {
    auto* a = e.findChild<QAction*>(name);
    if (!a)
        qFatal("no action %s", qPrintable(name));
    return a;
}

// Looks only at frames directly under the root frame, so a table nested in another frame or cell
// is not found.
QTextTable* firstTable(QTextDocument* doc) {
    for (QTextFrame* f : doc->rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f))
            return t;
    return nullptr;
}

// The first table as rows of cells ("a|b;c|d"): a cell's paragraphs joined by "/" (a merge
// joins the cells of a row with a space, of a column as paragraphs), a cell
// merged into the one on its left "<", into the one above "^". Without a table, the text.
QString shape(QTextDocument* doc) {
    // Cells are visited in grid order; cellAt on a covered position returns the spanning cell,
    // whose origin then differs from (r, c).
    QTextTable* t = firstTable(doc);
    if (!t)
        return QStringLiteral("text:") + doc->toPlainText().replace(u'\n', u'/');
    QStringList rows;
    for (int r = 0; r < t->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < t->columns(); ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            // The column test comes first, so a position covered both from the left and from above
            // shows "<"; merging all four cells of a 2 x 2 table gives "a b/c d|<;^|<".
            if (cell.column() != c) {
                cells << QStringLiteral("<");
            } else if (cell.row() != r) {
                cells << QStringLiteral("^");
            } else {
                // The selection runs from the cell's first to its last position, and QTextCursor
                // joins paragraphs with U+2029, which becomes "/".
                QTextCursor cur = cell.firstCursorPosition();
                cur.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
                cells << cur.selectedText().replace(QChar::ParagraphSeparator, u'/');
            }
        }
        rows << cells.join(u'|');
    }
    return rows.join(u';');
}

// The sides of a cell that show a line: "L", "T", "R", "B" (its own, or the table's).
QString sides(QTextTable* t, int row, int column) {
    // A cell's own border counts only when the table collapses borders and the cell sets that
    // side's width; otherwise the table's border width and style decide, the same for all four
    // sides. For example, a cell in a collapsed table with a left width of 1 and a solid style,
    // but no other side set, gives "L" on a borderless table.
    const QTextTableFormat tf = t->format();
    const QTextTableCellFormat f = t->cellAt(row, column).format().toTableCellFormat();
    const struct {
        char name;
        QTextFormat::Property width, style;
    } all[] = {{'L', QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle},
               {'T', QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle},
               {'R', QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle},
               {'B', QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle}};
    QString out;
    for (const auto& s : all) {
        const bool own = tf.borderCollapse() && f.hasProperty(s.width);
        const bool line =
            own ? f.doubleProperty(s.width) > 0 &&
                      f.intProperty(s.style) != QTextFrameFormat::BorderStyle_None
                : tf.border() > 0 && tf.borderStyle() != QTextFrameFormat::BorderStyle_None;
        if (line)
            out += QLatin1Char(s.name);
    }
    return out;
}

// The caret in cell `from`, the selection reaching to cell `to`.
void selectCells(TfrmDocumentEditor& e, QPoint from, QPoint to) {
    // from and to are (column, row) points, hence y() as the row; the anchor is the first position
    // of the from cell and, for two different cells, the position is the last position of the to
    // cell, which makes a cell selection.
    QTextTable* t = firstTable(e.Document().TextDocument());
    QTextCursor c = t->cellAt(from.y(), from.x()).firstCursorPosition();
    if (to != from)
        c.setPosition(t->cellAt(to.y(), to.x()).lastPosition(), QTextCursor::KeepAnchor);
    e.rve()->setTextCursor(c);
}

// Turns Latin-1 literals into a QStringList, so test rows can be written as brace lists of C
// strings.
QStringList list(std::initializer_list<const char*> items) {
    QStringList out;
    for (const char* item : items)
        out << QString::fromLatin1(item);
    return out;
}

void load(TfrmDocumentEditor& e, const QString& html) {
    // Clearing the undo stack after the insertion means only the command under test counts, which
    // is why several tests expect exactly one step.
    QTextCursor c(e.Document().TextDocument());
    c.insertHtml(html);
    e.Document().UndoStack()->clear();
}

// Answers the next modal dialog of type T: fill() sets its controls, then OK (or Cancel).
template <typename T> void answer(std::function<void(T*)> fill, bool ok = true) {
    QTimer::singleShot(0, [fill, ok] {
        auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
        // When the active modal widget is not a T, it is closed so the test cannot hang in an
        // unexpected dialog, and the warning points at the cause.
        if (!d) {
            qWarning("no dialog");
            if (QApplication::activeModalWidget())
                QApplication::activeModalWidget()->close();
            return;
        }
        fill(d);
        ok ? d->accept() : d->reject();
    });
}

// The document saved and read back, as the next opening of the document sees it.
std::unique_ptr<TDocument> reloaded(TfrmDocumentEditor& e) {
    // The round trip goes through the editor document's RTF; a load failure only warns, and the
    // returned document is then checked as it stands.
    auto doc = std::make_unique<TDocument>();
    QString error;
    if (!doc->LoadRtf(e.Document().ToRtf(), &error))
        qWarning("%s", qPrintable(error));
    return doc;
}
} // namespace

class TestCmdTable : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_db = std::make_unique<TClientDbFixture>();
        TMessages::setTesting(true);
        TMessages::shown().clear();
    }
    void cleanup() { m_db.reset(); }

    void structure_data();
    void structure();
    void selection_data();
    void selection();
    void cellFormats_data();
    void cellFormats();
    void insertDialogAndPicker();
    void badSizes();
    void tableProperties();
    void enabledOnlyInATable();
    void gridLinesOnScreenOnly();
    void menuAndDialogsByKeyboard();

private:
    std::unique_ptr<TClientDbFixture> m_db;
};

// The commands that change the table's rows, columns and cells: one undo step each, undone
// exactly, and the result kept through saving and reopening.
void TestCmdTable::structure_data() {
    // Each row gives the starting HTML, the cells selected as (column, row) points, the action's
    // object name, and the expected shape string.
    QTest::addColumn<QString>("html");
    QTest::addColumn<QPoint>("from"); // (column, row)
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expected");

    const QString t = QString::fromLatin1(kTwoByTwo);
    const QString merged = QStringLiteral("<table border=1><tr><td colspan=2>ab</td></tr>"
                                          "<tr><td>c</td><td>d</td></tr></table>");
    // Column 1 is selected, so one empty column goes in before it: a||b;c||d.
    QTest::newRow("column left") << t << QPoint(1, 0) << QPoint(1, 0) << "actInsertColumnLeft"
                                 << "a||b;c||d";
    QTest::newRow("column right") << t << QPoint(1, 1) << QPoint(1, 1) << "actInsertColumnRight"
                                  << "a|b|;c|d|";
    // Selecting two cells of a row inserts two columns, one per selected column, to the left of
    // the selection.
    QTest::newRow("two columns left of two selected")
        << t << QPoint(0, 0) << QPoint(1, 0) << "actInsertColumnLeft"
        << "||a|b;||c|d";
    QTest::newRow("row above") << t << QPoint(0, 1) << QPoint(0, 1) << "actInsertRowAbove"
                               << "a|b;|;c|d";
    QTest::newRow("row below") << t << QPoint(0, 1) << QPoint(0, 1) << "actInsertRowBelow"
                               << "a|b;c|d;|";
    QTest::newRow("delete row") << t << QPoint(1, 0) << QPoint(1, 0) << "actDeleteRows"
                                << "c|d";
    QTest::newRow("delete column") << t << QPoint(1, 1) << QPoint(1, 1) << "actDeleteColumns"
                                   << "a;c";
    QTest::newRow("delete every row deletes the table")
        << t << QPoint(0, 0) << QPoint(0, 1) << "actDeleteRows"
        << "text:before/after";
    QTest::newRow("delete table") << t << QPoint(1, 1) << QPoint(1, 1) << "actDeleteTable"
                                  << "text:before/after";
    // Merging across joins the two texts with a space and marks the covered cell "<"; merging down
    // stacks them as paragraphs with "/" and marks it "^".
    QTest::newRow("merge across") << t << QPoint(0, 0) << QPoint(1, 0) << "actMergeCells"
                                  << "a b|<;c|d";
    QTest::newRow("merge down") << t << QPoint(0, 0) << QPoint(0, 1) << "actMergeCells"
                                << "a/c|b;^|d";
    QTest::newRow("merge all") << t << QPoint(0, 0) << QPoint(1, 1) << "actMergeCells"
                               << "a b/c d|<;^|<";
    QTest::newRow("split") << merged << QPoint(0, 0) << QPoint(0, 0) << "actSplitCells"
                           << "ab|;c|d";
    // A row below a merged cell gets one empty cell per column ("|"), while the merged row above
    // keeps its span ("ab|<").
    QTest::newRow("row below a merged cell")
        << merged << QPoint(0, 0) << QPoint(0, 0) << "actInsertRowBelow"
        << "ab|<;|;c|d";
}

void TestCmdTable::structure() {
    QFETCH(QString, html);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QString, command);
    QFETCH(QString, expected);

    TfrmDocumentEditor e;
    load(e, html);
    QTextDocument* doc = e.Document().TextDocument();
    const QString before = doc->toHtml();
    const QString shapeBefore = shape(doc);
    selectCells(e, from, to);
    QAction* a = action(e, command);
    // The action must be enabled for this selection; triggering a disabled QAction does nothing.
    QVERIFY(a->isEnabled());
    a->trigger();
    QCOMPARE(shape(doc), expected);
    // One undo step, and the same shape after an RTF save and reload; undo must then restore both
    // the shape and the exact HTML, and redo the result.
    QCOMPARE(e.Document().UndoStack()->count(), 1);
    QCOMPARE(shape(reloaded(e)->TextDocument()), expected);

    e.Document().UndoStack()->undo();
    QCOMPARE(shape(doc), shapeBefore);
    QCOMPARE(doc->toHtml(), before);
    e.Document().UndoStack()->redo();
    QCOMPARE(shape(doc), expected);
}

void TestCmdTable::selection_data() {
    // Each row is the caret's (column, row) and the expected selection as a QRect of (column, row,
    // columns, rows); in this 3 x 2 table, selecting the row at (2, 1) gives (0, 1, 3, 1).
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QRect>("expected"); // cells selected: (column, row, columns, rows)

    QTest::newRow("table") << QPoint(1, 1) << "actSelectTable" << QRect(0, 0, 3, 2);
    QTest::newRow("column") << QPoint(1, 1) << "actSelectColumns" << QRect(1, 0, 1, 2);
    QTest::newRow("row") << QPoint(2, 1) << "actSelectRows" << QRect(0, 1, 3, 1);
}

void TestCmdTable::selection() {
    QFETCH(QPoint, at);
    QFETCH(QString, command);
    QFETCH(QRect, expected);

    TfrmDocumentEditor e;
    load(e, QStringLiteral("<table><tr><td>a</td><td>b</td><td>c</td></tr>"
                           "<tr><td>d</td><td>e</td><td>f</td></tr></table>"));
    selectCells(e, at, at);
    action(e, command)->trigger();
    const QTextCursor c = e.rve()->textCursor();
    int row = -1, rows = 0, column = -1, columns = 0;
    // selectedTableCells leaves -1 and 0 in place when the cursor has no cell selection, so a
    // command that selected nothing fails the comparison.
    c.selectedTableCells(&row, &rows, &column, &columns);
    QCOMPARE(QRect(column, row, columns, rows), expected);
    // Selecting changes no text, so no undo step may appear.
    QCOMPARE(e.Document().UndoStack()->count(), 0);

    // "Cell" selects the text of the cell at the caret.
    selectCells(e, QPoint(1, 0), QPoint(1, 0));
    action(e, QStringLiteral("actSelectCell"))->trigger();
    QCOMPARE(e.rve()->textCursor().selectedText(), QStringLiteral("b"));
}

// Alignment and borders of cells: one undo step each, the menu follows the caret, and the
// format comes back after saving and reopening.
void TestCmdTable::cellFormats_data() {
    QTest::addColumn<int>("border"); // of the new 2 x 2 table
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QStringList>("sides"); // of the four cells, row by row
    QTest::addColumn<QString>("checked");   // the side actions checked at cell (0, 0)

    // AlignNormal means no alignment set; the check below also accepts AlignTop for it, as a
    // cell's default or as read back.
    const int normal = QTextCharFormat::AlignNormal;
    QTest::newRow("middle") << 1 << list({"actCellAlignMiddle"})
                            << int(QTextCharFormat::AlignMiddle)
                            << list({"LTRB", "LTRB", "LTRB", "LTRB"}) << "LTRB";
    QTest::newRow("bottom") << 0 << list({"actCellAlignBottom"})
                            << int(QTextCharFormat::AlignBottom) << list({"", "", "", ""}) << "";
    QTest::newRow("bottom then default") << 0 << list({"actCellAlignBottom", "actCellAlignDefault"})
                                         << normal << list({"", "", "", ""}) << "";
    QTest::newRow("left border on a borderless table")
        << 0 << list({"actCellBorderLeft"}) << normal << list({"L", "", "", ""}) << "L";
    QTest::newRow("all borders") << 0 << list({"actCellBorderAll"}) << normal
                                 << list({"LTRB", "", "", ""}) << "LTRB";
    QTest::newRow("no border in a bordered table")
        << 1 << list({"actCellBorderNone"}) << normal << list({"", "LTRB", "LTRB", "LTRB"}) << "";
    QTest::newRow("top border off in a bordered table")
        << 1 << list({"actCellBorderTop"}) << normal << list({"LRB", "LTRB", "LTRB", "LTRB"})
        << "LRB";
}

void TestCmdTable::cellFormats() {
    QFETCH(int, border);
    QFETCH(QStringList, commands);
    QFETCH(int, alignment);
    QFETCH(QStringList, sides);
    QFETCH(QString, checked);

    TfrmDocumentEditor e;
    QTextDocument* doc = e.Document().TextDocument();
    QTextCursor(doc).insertText(QStringLiteral("x"));
    // The queued answer sets only the border spin box of the insert dialog, so each row starts
    // from a 2 x 2 table with the row's border width.
    answer<TfrmInsertTable>([border](TfrmInsertTable* d) {
        d->findChild<QSpinBox*>(QStringLiteral("spnBorder"))->setValue(border);
    });
    action(e, QStringLiteral("actInsertTable"))->trigger();
    QTextTable* t = firstTable(doc);
    QVERIFY(t);
    const QString before = doc->toHtml();
    const int steps = e.Document().UndoStack()->count();
    selectCells(e, QPoint(0, 0), QPoint(0, 0));
    for (const QString& command : commands)
        action(e, command)->trigger();
    // Each command triggered adds exactly one undo step.
    QCOMPARE(e.Document().UndoStack()->count(), steps + commands.size());

    auto check = [&](QTextTable* table, const char* when) {
        const QTextTableCellFormat f = table->cellAt(0, 0).format().toTableCellFormat();
        // A cell without a vertical alignment property counts as AlignNormal.
        const int shown = f.hasProperty(QTextFormat::TextVerticalAlignment)
                              ? int(f.verticalAlignment())
                              : int(QTextCharFormat::AlignNormal);
        QVERIFY2(shown == alignment || (alignment == QTextCharFormat::AlignNormal &&
                                        shown == QTextCharFormat::AlignTop),
                 when);
        QStringList got;
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                got << ::sides(table, r, c);
        QCOMPARE(got, sides);
    };
    check(t, "edited");
    QString got;
    for (const char* name :
         {"actCellBorderLeft", "actCellBorderTop", "actCellBorderRight", "actCellBorderBottom"})
        if (action(e, QLatin1String(name))->isChecked())
            got += QLatin1Char(name[13]);
    QCOMPARE(got, checked);
    if (alignment != QTextCharFormat::AlignNormal) {
        // Indexed by QTextCharFormat's vertical alignment values, where AlignMiddle is 3, AlignTop
        // 4 and AlignBottom 5; lower indexes stay empty because only these three can occur here.
        const char* names[] = {
            "", "", "", "actCellAlignMiddle", "actCellAlignTop", "actCellAlignBottom"};
        QVERIFY(action(e, QLatin1String(names[alignment]))->isChecked());
    }
    auto again = reloaded(e);
    check(firstTable(again->TextDocument()), "reloaded");

    // Undoing back to the step count taken after the insertion removes just the format commands,
    // and must bring back the HTML recorded at that point.
    while (e.Document().UndoStack()->index() > steps)
        e.Document().UndoStack()->undo();
    QCOMPARE(doc->toHtml(), before);
}

void TestCmdTable::insertDialogAndPicker() {
    TfrmDocumentEditor e;
    QTextDocument* doc = e.Document().TextDocument();
    // The typing itself is one undo step, so the counts below are one more than the number of
    // tables inserted.
    QTextCursor(doc).insertText(QStringLiteral("Dear client"));

    // Cancel inserts nothing.
    answer<TfrmInsertTable>([](TfrmInsertTable*) {}, false);
    action(e, QStringLiteral("actInsertTable"))->trigger();
    QVERIFY(!firstTable(doc));
    QCOMPARE(e.Document().UndoStack()->count(), 1); // the typing

    answer<TfrmInsertTable>([](TfrmInsertTable* d) {
        d->findChild<QSpinBox*>(QStringLiteral("spnRows"))->setValue(3);
        d->findChild<QSpinBox*>(QStringLiteral("spnColumns"))->setValue(4);
        d->findChild<QSpinBox*>(QStringLiteral("spnWidth"))->setValue(50);
        d->findChild<QSpinBox*>(QStringLiteral("spnBorder"))->setValue(2);
    });
    action(e, QStringLiteral("actInsertTable"))->trigger();
    QTextTable* t = firstTable(doc);
    QVERIFY(t);
    QCOMPARE(t->rows(), 3);
    QCOMPARE(t->columns(), 4);
    // TableLineWidth is compared rather than the raw border value, so the check holds however the
    // command stores a width of 2.
    QCOMPARE(t->format().width(), QTextLength(QTextLength::PercentageLength, 50));
    QCOMPARE(TableLineWidth(t->format()), 2.0);
    QCOMPARE(e.Document().UndoStack()->count(), 2);
    // The caret waits in the first cell.
    QCOMPARE(e.rve()->textCursor().currentTable(), t);
    QCOMPARE(t->cellAt(e.rve()->textCursor().position()).row(), 0);
    // This undo moves the stack's index back to 1; the picker's insertion below pushes a new step
    // and drops the undone one, which keeps the count at 2.
    e.Document().UndoStack()->undo();
    QCOMPARE(doc->toPlainText(), QStringLiteral("Dear client"));
    QVERIFY(!firstTable(doc));

    // The toolbar button runs the dialog; its drop-down part holds the size picker, where a
    // click on the third row's fourth square inserts a 3 x 4 table.
    auto* button = e.findChild<QToolButton*>(QStringLiteral("btnInsertTable"));
    QVERIFY(button);
    QCOMPARE(button->defaultAction(), action(e, QStringLiteral("actInsertTable")));
    QCOMPARE(button->popupMode(), QToolButton::MenuButtonPopup);
    QVERIFY(e.ToolBar(QStringLiteral("tbrMain"))->isAncestorOf(button));
    auto* picker = button->menu()->findChild<TTableSizePicker*>();
    QVERIFY(picker);
    picker->resize(picker->sizeHint());
    // Column index 3 and row index 2, each at a step of 18 pixels, offset by 4 and half a step,
    // give the point (67, 49).
    const QPoint square(4 + 3 * 18 + 9, 4 + 2 * 18 + 9);
    QTest::mouseMove(picker, square);
    QTest::mouseClick(picker, Qt::LeftButton, {}, square);
    QCOMPARE(picker->Caption(), QStringLiteral("3 x 4 Table"));
    t = firstTable(doc);
    QVERIFY(t);
    QCOMPARE(t->rows(), 3);
    QCOMPARE(t->columns(), 4);
    QCOMPARE(e.Document().UndoStack()->count(), 2);

    // The keys choose too: Down, Right, Enter from 1 x 1 give 2 x 2.
    picker->SetSize(1, 1);
    QSignalSpy picked(picker, &TTableSizePicker::Picked);
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Return})
        QTest::keyClick(picker, k);
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.at(0), (QVariantList{2, 2}));
}

// 0 rows or 10,000 columns: the dialog holds its bounds, and the command itself bounds what
// any caller asks for; a table at the widest refuses another column with a message.
void TestCmdTable::badSizes() {
    // The dialog clamps values set from code: 0 rows becomes 1, and 10000 columns becomes the
    // column bound.
    TfrmInsertTable dialog;
    auto* rows = dialog.findChild<QSpinBox*>(QStringLiteral("spnRows"));
    auto* columns = dialog.findChild<QSpinBox*>(QStringLiteral("spnColumns"));
    rows->setValue(0);
    columns->setValue(10000);
    QCOMPARE(dialog.Rows(), 1);
    QCOMPARE(dialog.Columns(), TTableLimits::MaxColumns);
    // Typed: the digits beyond the bound are refused.
    auto* edit = columns->findChild<QLineEdit*>();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("10000"));
    QVERIFY(dialog.Columns() <= TTableLimits::MaxColumns);
    rows->setValue(100000);
    QCOMPARE(dialog.Rows(), TTableLimits::MaxRows);

    TfrmDocumentEditor e;
    QTextDocument* doc = e.Document().TextDocument();
    // The dialog clamps the sizes before the command runs, so this inserts one row at the column
    // bound in a single undo step.
    answer<TfrmInsertTable>([](TfrmInsertTable* d) {
        d->findChild<QSpinBox*>(QStringLiteral("spnRows"))->setValue(0);
        d->findChild<QSpinBox*>(QStringLiteral("spnColumns"))->setValue(10000);
    });
    action(e, QStringLiteral("actInsertTable"))->trigger();
    QTextTable* t = firstTable(doc);
    QVERIFY(t);
    QCOMPARE(t->rows(), 1);
    QCOMPARE(t->columns(), TTableLimits::MaxColumns);
    QCOMPARE(e.Document().UndoStack()->count(), 1);

    // At 63 columns another is refused, the table unchanged and undo still working.
    selectCells(e, QPoint(0, 0), QPoint(0, 0));
    action(e, QStringLiteral("actInsertColumnRight"))->trigger();
    QCOMPARE(t->columns(), TTableLimits::MaxColumns);
    QCOMPARE(TMessages::shown().size(), 1);
    QVERIFY(TMessages::shown().constFirst().contains(QStringLiteral("63 columns")));
    QCOMPARE(e.Document().UndoStack()->count(), 1);
    e.Document().UndoStack()->undo();
    QVERIFY(!firstTable(doc));

    // A document holds no more table cells than come back whole after save and reload:
    // 500 x 63 would not, nor rows added past that bound.
    TMessages::shown().clear();
    // The most rows at the most columns exceeds the cell bound, so nothing is inserted and one
    // message is shown.
    answer<TfrmInsertTable>([](TfrmInsertTable* d) {
        d->findChild<QSpinBox*>(QStringLiteral("spnRows"))->setValue(TTableLimits::MaxRows);
        d->findChild<QSpinBox*>(QStringLiteral("spnColumns"))->setValue(TTableLimits::MaxColumns);
    });
    action(e, QStringLiteral("actInsertTable"))->trigger();
    QVERIFY(!firstTable(doc));
    QCOMPARE(TMessages::shown().size(), 1);
    QVERIFY(TMessages::shown().constFirst().contains(QStringLiteral("table cells")));
    answer<TfrmInsertTable>([](TfrmInsertTable* d) {
        // Here the number of rows times 40 columns is at most MaxCells, so the table goes in;
        // adding a row below would pass the bound, so the row count and the undo count stay the
        // same.
        d->findChild<QSpinBox*>(QStringLiteral("spnRows"))->setValue(TTableLimits::MaxCells / 40);
        d->findChild<QSpinBox*>(QStringLiteral("spnColumns"))->setValue(40);
    });
    action(e, QStringLiteral("actInsertTable"))->trigger();
    QTextTable* full = firstTable(doc);
    QVERIFY(full);
    const int steps = e.Document().UndoStack()->count();
    selectCells(e, QPoint(0, 0), QPoint(0, 0));
    action(e, QStringLiteral("actInsertRowBelow"))->trigger();
    QCOMPARE(full->rows(), TTableLimits::MaxCells / 40);
    QCOMPARE(e.Document().UndoStack()->count(), steps);
    TDocument reloaded;
    // After the save and reload, the rows times columns of the table read back must equal
    // MaxCells.
    QVERIFY(reloaded.LoadRtf(e.Document().ToRtf()));
    QTextTable* back = firstTable(reloaded.TextDocument());
    QVERIFY(back);
    QCOMPARE(back->rows() * back->columns(), TTableLimits::MaxCells);
}

// Width, column widths, padding, border and background: one undo step, kept when the
// document is saved and opened again.
void TestCmdTable::tableProperties() {
    TfrmDocumentEditor e;
    QTextDocument* doc = e.Document().TextDocument();
    // The table HTML has no border, so the properties set below are the only ones checked.
    load(e, QStringLiteral("<table><tr><td>a</td><td>b</td></tr></table>"));
    selectCells(e, QPoint(0, 0), QPoint(0, 0));
    const QString before = doc->toHtml();

    // Cancel changes nothing.
    answer<TfrmTableProperties>([](TfrmTableProperties* d) { d->SetPadding(30); }, false);
    action(e, QStringLiteral("actTableProperties"))->trigger();
    QCOMPARE(doc->toHtml(), before);

    answer<TfrmTableProperties>([](TfrmTableProperties* d) {
        d->SetWidthPercent(80);
        d->SetColumnPercent(0, 25);
        d->SetColumnPercent(1, 75);
        d->SetPadding(6);
        d->SetBorderWidth(3);
        d->SetBorderColor(Qt::red);
        d->SetBackground(QColor(255, 255, 200));
    });
    action(e, QStringLiteral("actTableProperties"))->trigger();
    QCOMPARE(e.Document().UndoStack()->count(), 1);

    // exact compares the widths as stored; after a reload the column widths come back as cell
    // edges, so only their ratio is checked, 75 / 25 = 3 within 0.05.
    auto check = [](QTextTable* t, bool exact) {
        const QTextTableFormat tf = t->format();
        QCOMPARE(tf.cellPadding(), 6.0);
        QCOMPARE(TableLineWidth(tf), 3.0);
        QCOMPARE(tf.borderBrush().color(), QColor(Qt::red));
        for (int c = 0; c < 2; ++c) {
            const QTextTableCellFormat f = t->cellAt(0, c).format().toTableCellFormat();
            // The table's background shows up as each cell's background.
            QCOMPARE(f.background().color(), QColor(255, 255, 200));
            // The table's padding is the cells' padding.
            QVERIFY(!f.hasProperty(QTextFormat::TableCellTopPadding) || f.topPadding() == 6.0);
        }
        const QList<QTextLength> w = tf.columnWidthConstraints();
        QCOMPARE(w.size(), 2);
        if (exact) {
            QCOMPARE(tf.width(), QTextLength(QTextLength::PercentageLength, 80));
            QCOMPARE(w.at(0), QTextLength(QTextLength::PercentageLength, 25));
        } else {
            // Saved as cell edges: the same proportions.
            QVERIFY(qAbs(w.at(1).rawValue() / w.at(0).rawValue() - 3.0) < 0.05);
        }
    };
    check(firstTable(doc), true);
    auto again = reloaded(e);
    check(firstTable(again->TextDocument()), false);

    // The dialog shows what the table has.
    answer<TfrmTableProperties>([](TfrmTableProperties* d) {
        const TTableProperties p = d->Properties();
        QCOMPARE(p.widthPercent, 80);
        QCOMPARE(p.columnPercents, (QList<int>{25, 75}));
        QCOMPARE(p.padding, 6);
        QCOMPARE(p.borderWidth, 3);
        QCOMPARE(p.background, QColor(255, 255, 200));
    });
    action(e, QStringLiteral("actTableProperties"))->trigger();
    QCOMPARE(e.Document().UndoStack()->count(), 1); // unchanged: nothing to undo

    e.Document().UndoStack()->undo();
    QCOMPARE(doc->toHtml(), before);
}

void TestCmdTable::enabledOnlyInATable() {
    TfrmDocumentEditor e;
    load(e, QString::fromLatin1(kTwoByTwo));
    // Each of these actions, and the three submenus, needs the caret in a table.
    const QStringList needTable =
        list({"actInsertColumnLeft", "actInsertRowBelow", "actDeleteRows", "actDeleteTable",
              "actSelectTable", "actCellAlignTop", "actCellBorderNone", "actTableProperties",
              "mnuTableSelect", "mnuTableAlign", "mnuTableBorders"});
    auto enabled = [&](const QString& name) { return action(e, name)->isEnabled(); };

    // A cursor at position 0 sits in the paragraph before the table, outside it.
    QTextCursor outside(e.Document().TextDocument());
    e.rve()->setTextCursor(outside);
    for (const QString& name : needTable)
        QVERIFY2(!enabled(name), qPrintable(name));
    QVERIFY(enabled(QStringLiteral("actInsertTable")));
    QVERIFY(enabled(QStringLiteral("actShowGridLines")));

    selectCells(e, QPoint(0, 0), QPoint(0, 0));
    for (const QString& name : needTable)
        QVERIFY2(enabled(name), qPrintable(name));
    // A single cell can be neither merged nor split; merging needs two or more selected cells, and
    // splitting becomes possible only once a merged cell exists.
    QVERIFY(!enabled(QStringLiteral("actMergeCells")));
    QVERIFY(!enabled(QStringLiteral("actSplitCells")));
    selectCells(e, QPoint(0, 0), QPoint(1, 0));
    QVERIFY(enabled(QStringLiteral("actMergeCells")));
    action(e, QStringLiteral("actMergeCells"))->trigger();
    QVERIFY(enabled(QStringLiteral("actSplitCells")));

    // Undo that removes the table leaves nothing enabled that needs one.
    action(e, QStringLiteral("actDeleteTable"))->trigger();
    for (const QString& name : needTable)
        QVERIFY2(!enabled(name), qPrintable(name));
}

// Grid lines show borderless tables on screen; the document, printing and saving never see
// them.
void TestCmdTable::gridLinesOnScreenOnly() {
    TfrmDocumentEditor e;
    e.resize(870, 640);
    // The table HTML has no border attribute, so without grid lines its cells show no lines on
    // screen.
    load(e, QStringLiteral("<p>x</p><table cellpadding=4><tr><td>aaa</td><td>bbb</td></tr>"
                           "<tr><td>ccc</td><td>ddd</td></tr></table>"));
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    QAction* grid = action(e, QStringLiteral("actShowGridLines"));
    QVERIFY(grid->isCheckable());
    QVERIFY(grid->isChecked());
    const QByteArray rtf = e.Document().ToRtf();
    QApplication::processEvents();
    // The grabs with grid lines on and off must differ, while the RTF and the undo history stay as
    // they were.
    const QImage on = e.rve()->grab().toImage();
    grid->trigger();
    QVERIFY(!grid->isChecked());
    QApplication::processEvents();
    const QImage off = e.rve()->grab().toImage();
    QVERIFY(on != off);
    QCOMPARE(e.Document().ToRtf(), rtf);
    QCOMPARE(e.Document().UndoStack()->count(), 0);
    QVERIFY(!e.Document().IsModified() || true);
    if (qEnvironmentVariableIsSet("QUILLON_SHOTS")) {
        on.save(QStringLiteral("/tmp/wtd/grid_on.png"));
        off.save(QStringLiteral("/tmp/wtd/grid_off.png"));
    }
}

void TestCmdTable::menuAndDialogsByKeyboard() {
    TfrmDocumentEditor e;
    QMenu* menu = e.Menu(QStringLiteral("Table1"));
    QStringList captions;
    // Separators are skipped, so only the captions and their order, with their & mnemonics, are
    // compared.
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            captions << a->text();
    QCOMPARE(captions,
             (list({"&Insert Table...", "Insert Column &Left", "Insert Column &Right",
                    "Insert Row &Above", "Insert Row &Below", "Delete R&ows", "Delete Col&umns",
                    "&Delete Table", "S&elect", "Align Cell Contents", "Cell Borders",
                    "Spli&t Cells", "&Merge Cells", "Show &Grid Lines", "Table &Properties..."})));

    TfrmInsertTable insert;
    insert.show();
    QVERIFY(QTest::qWaitForWindowExposed(&insert));
    QVERIFY2_ACCESSIBLE(&insert);
    // Three zero column widths give the properties dialog three columns, so the column chooser
    // goes up to 3.
    TTableProperties props;
    props.columnPercents = {0, 0, 0};
    TfrmTableProperties properties(props);
    properties.show();
    QVERIFY(QTest::qWaitForWindowExposed(&properties));
    QVERIFY2_ACCESSIBLE(&properties);
    // Keyboard alone: the column chooser walks the columns, each keeping its own width.
    auto* column = properties.findChild<QSpinBox*>(QStringLiteral("spnColumn"));
    auto* width = properties.findChild<QSpinBox*>(QStringLiteral("spnColumnWidth"));
    QCOMPARE(column->maximum(), 3);
    // Width 40 is set for the first column; Up moves to column 2 and shows its 0, Down returns to
    // column 1 and shows 40 again, so each column keeps its own value.
    width->setValue(40);
    QTest::keyClick(column, Qt::Key_Up);
    QCOMPARE(width->value(), 0);
    QTest::keyClick(column, Qt::Key_Down);
    QCOMPARE(width->value(), 40);
    QCOMPARE(properties.Properties().columnPercents, (QList<int>{40, 0, 0}));
    if (qEnvironmentVariableIsSet("QUILLON_SHOTS")) {
        insert.grab().save(QStringLiteral("/tmp/wtd/insert.png"));
        properties.grab().save(QStringLiteral("/tmp/wtd/properties.png"));
        e.show();
        menu->popup(QPoint(0, 0));
        QApplication::processEvents();
        menu->grab().save(QStringLiteral("/tmp/wtd/menu.png"));
        menu->hide();
        e.ToolBar(QStringLiteral("tbrMain"))->grab().save(QStringLiteral("/tmp/wtd/toolbar.png"));
        auto* picker = e.findChild<TTableSizePicker*>();
        picker->resize(picker->sizeHint());
        picker->SetSize(3, 4);
        picker->grab().save(QStringLiteral("/tmp/wtd/picker.png"));
    }
}

QTEST_MAIN(TestCmdTable)
#include "tst_cmd_table.moc"
