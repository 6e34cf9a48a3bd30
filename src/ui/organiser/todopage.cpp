/*
 * Shows every task, or only the completed or only the incomplete ones, in the record list that the
 * base class holds. The Show combo and showEvent both call LoadTasks, which rebuilds all rows for
 * the chosen filter. New, Edit, Print and Delete act on task records through the task editor or
 * TTask, then reload the list and emit tasksChanged so other task lists can refresh. Edit is also
 * reached by activating a row in the list.
 */
#include "organiser/todopage.h"

#include "data/dayserial.h"
#include "organiser/task.h"
#include "organiser/task_editor.h"
#include "shell/buttons.h"
#include "shell/messages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Column 0 is the id column that the base list keeps for each row, and the visible headers map
// from ColTask on.
enum Column { ColId, ColTask, ColPriority, ColDue, ColCompleted };
} // namespace

TToDoPage::TToDoPage(QWidget* parent)
    : TRecordListPage("lvTodo", tr("Tasks"),
                      {tr("Task"), tr("Priority"), tr("Due Date"), tr("Completed")}, parent) {
    setObjectName(QStringLiteral("tsToDo"));
    auto* page = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    m_cmbShowTasks = new QComboBox(this);
    m_cmbShowTasks->setObjectName(QStringLiteral("cmbShowTasks"));
    // The item order must match the filters table in LoadTasks, since the combo index is used to
    // pick the filter.
    m_cmbShowTasks->addItems({tr("All"), tr("Completed"), tr("Incomplete")});
    bar->addWidget(MakeLabel(this, tr("S&how:"), m_cmbShowTasks));
    bar->addWidget(m_cmbShowTasks);
    bar->addStretch(1);
    auto* btnNew = MakeButton(this, "btnNewToDoItem", tr("New"), tr("Add a new task"));
    auto* btnEdit = MakeButton(this, "btnEditToDoItem", tr("Edit"), tr("Edit the selected task"));
    auto* btnPrint =
        MakeButton(this, "btnPrintToDoItem", tr("Print"), tr("Print the selected task"));
    auto* btnDelete =
        MakeButton(this, "btnDeleteToDoItem", tr("Delete"), tr("Delete the selected task"));
    for (QPushButton* b : {btnNew, btnEdit, btnPrint, btnDelete})
        bar->addWidget(b);
    page->addLayout(bar);

    QHeaderView* header = List()->horizontalHeader();
    header->setSectionResizeMode(ColTask, QHeaderView::Stretch);
    header->resizeSection(ColPriority, 90);
    FitDateColumn(ColDue);
    header->resizeSection(ColCompleted, 90);
    page->addWidget(List(), 1);

    // currentIndexChanged carries an int that LoadTasks does not take; Qt drops the extra
    // argument.
    connect(m_cmbShowTasks, &QComboBox::currentIndexChanged, this, &TToDoPage::LoadTasks);
    connect(btnNew, &QPushButton::clicked, this, &TToDoPage::btnNewToDoItemClick);
    connect(btnEdit, &QPushButton::clicked, this, &TToDoPage::btnEditToDoItemClick);
    connect(btnPrint, &QPushButton::clicked, this, &TToDoPage::btnPrintToDoItemClick);
    connect(btnDelete, &QPushButton::clicked, this, &TToDoPage::btnDeleteToDoItemClick);
    // Activating a row (double-click or the base list's key handling) runs the same handler as the
    // Edit button.
    connect(this, &TRecordListPage::activated, this, &TToDoPage::btnEditToDoItemClick);
}

void TToDoPage::showEvent(QShowEvent* event) {
    TRecordListPage::showEvent(event);
    LoadTasks();
}

void TToDoPage::LoadTasks() {
    static constexpr TTask::Filter filters[] = {TTask::Filter::All, TTask::Filter::Completed,
                                                TTask::Filter::Incomplete};
    // An index of -1, from a combo with no current item, is clamped to 0 and so lists all tasks.
    const int choice = std::clamp(m_cmbShowTasks->currentIndex(), 0, 2);
    QList<TListRow> rows;
    for (const TTaskRow& t : TTask::List(filters[choice]))
        rows.append({t.id,
                     {t.desc, t.priority, DaySerial::formatDateOrDateTime(t.date),
                      t.completed ? tr("Yes") : tr("No")},
                     {}});
    SetRows(std::move(rows));
}

void TToDoPage::btnNewToDoItemClick() {
    TfrmTaskEditor editor(this);
    // Only an accepted dialog stores a task; its fields are read back through the editor's
    // getters.
    if (editor.exec() != QDialog::Accepted)
        return;
    TTask task;
    const int id = task.Add(editor.GetPriority(), editor.GetTask(), editor.GetCompleted(),
                            editor.GetDate(), editor.GetNotes());
    LoadTasks();
    // Add returns the new record's id, which is selected after the reload so the new task is in
    // view.
    SelectId(id);
    emit tasksChanged();
}

void TToDoPage::btnEditToDoItemClick() {
    const int id = SelectedId();
    // Unlike Print and Delete, Edit uses SelectedId rather than RequireSelection, so with no row
    // it returns quietly.
    if (id <= 0)
        return; // as the organiser's other lists: Edit without a row does nothing
    const int stored = TfrmTaskEditor::Edit(id, this);
    if (stored <= 0)
        return;
    LoadTasks();
    // The id that Edit returns is selected after the reload, since the row may have moved under
    // the current sort or filter.
    SelectId(stored);
    emit tasksChanged();
}

void TToDoPage::btnPrintToDoItemClick() {
    const int id = RequireSelection();
    if (id <= 0)
        return;
    // The task is printed through an editor that is filled but never shown, so the printout is the
    // editor's own layout.
    TTask task;
    task.Load(id);
    TfrmTaskEditor editor(this);
    editor.SetTask(task);
    editor.Print();
}

void TToDoPage::btnDeleteToDoItemClick() {
    const int id = RequireSelection();
    if (id <= 0)
        return;
    // The question defaults to No, so pressing Enter keeps the task.
    if (TMessages::confirm(this, tr("Are you sure you want to delete this task?"), false,
                           QMessageBox::No) != QMessageBox::Yes)
        return;
    TTask::Delete(id);
    // The row is removed before the reload, so the selection does not rest on a deleted id while
    // the list is rebuilt.
    RemoveId(id);
    LoadTasks();
    emit tasksChanged();
}
