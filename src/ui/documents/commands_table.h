#pragma once

#include <QList>
#include <QObject>

class QAction;
class QActionGroup;
class QGraphicsItem;
class QTextCursor;
class QTextTable;
class TfrmDocumentEditor;
class TTableGridItem;
struct TTableProperties;

// The "&Table" menu and the "Insert Table" button of the toolbar "Main": inserting tables,
// adding and deleting rows and columns, selecting, cell alignment and borders, merging and
// splitting, grid lines on screen and the table's properties. Every command is one undo step;
// the commands that need a table are disabled while the caret is not in one.
class TTableCommands : public QObject {
    Q_OBJECT
public:
    explicit TTableCommands(TfrmDocumentEditor& editor);

    // Inserts a rows x columns table at the caret (bounded as the dialog bounds it); width in
    // percent of the line (0: automatic), border in pixels (0: none).
    void InsertTable(int rows, int columns, int widthPercent = 100, int border = 1);

private:
    bool RoomForCells(int more);
    // The cells the commands work on: the selected ones, or the one at the caret.
    struct Range {
        QTextTable* table = nullptr;
        int row = 0, column = 0, rows = 0, columns = 0;
    };
    Range Current() const;
    QAction* Add(const char* name, const QString& text, void (TTableCommands::*slot)(),
                 const char* iconName = nullptr);
    void UpdateState();

    void InsertTableDialog();
    void InsertColumnLeft();
    void InsertColumnRight();
    void InsertRowAbove();
    void InsertRowBelow();
    void InsertColumns(bool right);
    void InsertRows(bool below);
    void DeleteRows();
    void DeleteColumns();
    void DeleteTable();
    void Select(int rowFrom, int rows, int columnFrom, int columns);
    void SelectTable();
    void SelectColumns();
    void SelectRows();
    void SelectCell();
    void AlignCells(int alignment);
    void SetBorders(int sides, bool on);
    void ToggleBorder(int side);
    void MergeCells();
    void SplitCells();
    void ShowGridLines(bool show);
    void TableProperties();
    void ApplyTableProperties(QTextTable* table, const TTableProperties& before,
                              const TTableProperties& after);

    TfrmDocumentEditor& m_editor;
    QList<QAction*> m_needTable;
    QAction* m_merge = nullptr;
    QAction* m_split = nullptr;
    QActionGroup* m_align = nullptr;
    QList<QAction*> m_sideActions; // left, top, right, bottom
    TTableGridItem* m_grid = nullptr;
};
