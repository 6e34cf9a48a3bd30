#pragma once

#include "shell/rowlistmodel.h"

#include <QWidget>

class QTableView;

// What every page with a record list and New/Edit/Print/Delete buttons shares: the list and
// its model, reading the selected id back, selecting a row by id, and the one message for a
// command that needs a selected row.
class TRecordListPage : public QWidget {
    Q_OBJECT
public:
    QTableView* List() const { return m_list; }
    TRowListModel* Model() const { return m_model; }

    int SelectedId() const;  // 0 when no row is selected
    int SelectedRow() const; // -1 when no row is selected
    // Selects the first row of that id and scrolls it fully into view; nothing when no row
    // has it.
    void SelectId(int id);
    // Removes the row of that id (after a delete); no row is selected afterwards.
    void RemoveId(int id);
    // Replaces the rows, keeping the row selected before selected when it is still listed.
    void SetRows(QList<TListRow> rows);

signals:
    // Double click, or Enter on the list: the page's Edit.
    void activated();
    // The selected row changed, by mouse or keyboard (id 0: none selected).
    void selectionChanged(int id);

protected:
    // objectName and accessibleName of the list; headers: the columns after "ID".
    TRecordListPage(const char* listName, const QString& accessibleName, const QStringList& headers,
                    QWidget* parent);
    // The selected row's id, or 0 after telling the user that none is selected.
    int RequireSelection();
    // Makes that column wide enough for the widest date (and time) the user's locale writes.
    void FitDateColumn(int column, bool withTime = true);

private:
    QTableView* m_list;
    TRowListModel* m_model;
};
