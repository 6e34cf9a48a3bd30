#pragma once

#include "shell/recordlistpage.h"

class QComboBox;

// The organiser's "To do" page: the tasks, filtered by "Show:" (All, Completed, Incomplete),
// with New, Edit, Print and Delete through the task dialog.
class TToDoPage : public TRecordListPage {
    Q_OBJECT
public:
    explicit TToDoPage(QWidget* parent = nullptr);

    void LoadTasks();
    void SelectTask(int id) { SelectId(id); }
    QComboBox* cmbShowTasks() const { return m_cmbShowTasks; }

public slots:
    void btnNewToDoItemClick();
    void btnEditToDoItemClick();
    void btnPrintToDoItemClick();
    void btnDeleteToDoItemClick();

protected:
    // The list is read when the page comes into view, so it is current without a database
    // query at start-up.
    void showEvent(QShowEvent* event) override;

signals:
    // A task was added, changed or deleted: other lists of tasks (Today) refresh.
    void tasksChanged();

private:
    QComboBox* m_cmbShowTasks;
};
