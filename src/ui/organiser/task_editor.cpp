/*
 * Dialog for one to-do task: SetTask copies a stored TTask into the fields, the Get methods read
 * them back in stored form, and Edit runs the whole round trip for one id. OK is refused while the
 * task text is empty. Print draws the current field values without the dialog having to be shown.
 * Notes are shown with LF line breaks and returned by GetNotes with CR LF.
 */
#include "organiser/task_editor.h"

#include "data/dayserial.h"
#include "data/storedtext.h"
#include "organiser/task.h"
#include "print/organiser_sheets.h"
#include "print/pagewriter.h"
#include "print/reportoutput.h"
#include "shell/buttons.h"
#include "shell/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmTaskEditor::TfrmTaskEditor(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTaskEditor"));
    setWindowTitle(tr("Task editor"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    m_lblInfo = new QLabel(this);
    m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
    m_lblInfo->hide();
    m_chkCompleted = new QCheckBox(tr("&Completed"), this);
    m_chkCompleted->setObjectName(QStringLiteral("chkCompleted"));
    top->addWidget(m_lblInfo);
    top->addStretch(1);
    top->addWidget(m_chkCompleted);
    layout->addLayout(top);

    auto* form = new QGridLayout;
    m_edtTask = new QLineEdit(this);
    m_edtTask->setObjectName(QStringLiteral("edtTask"));
    // A new task is due now; SetTask replaces this only when the stored date is valid.
    m_dtDue = new QDateTimeEdit(QDateTime::currentDateTime(), this);
    m_dtDue->setObjectName(QStringLiteral("dtDue"));
    m_dtDue->setCalendarPopup(true);
    // The locale's short date followed by a 24-hour time.
    m_dtDue->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat) +
                              QStringLiteral(" HH:mm"));
    m_cmbPriority = new QComboBox(this);
    m_cmbPriority->setObjectName(QStringLiteral("cmbPriority"));
    // The first of TTask's priorities is current until SetTask chooses another.
    m_cmbPriority->addItems(TTask::Priorities());
    form->addWidget(MakeLabel(this, tr("&Task"), m_edtTask), 0, 0);
    form->addWidget(m_edtTask, 0, 1, 1, 3);
    form->addWidget(MakeLabel(this, tr("D&ue"), m_dtDue), 1, 0);
    form->addWidget(m_dtDue, 1, 1);
    form->addWidget(MakeLabel(this, tr("P&riority"), m_cmbPriority), 1, 2);
    form->addWidget(m_cmbPriority, 1, 3);
    form->setColumnStretch(1, 1);
    layout->addLayout(form);

    m_memNotes = new QPlainTextEdit(this);
    m_memNotes->setObjectName(QStringLiteral("memNotes"));
    // Tab leaves the notes instead of inserting a tab character.
    m_memNotes->setTabChangesFocus(true);
    layout->addWidget(MakeLabel(this, tr("&Notes"), m_memNotes));
    layout->addWidget(m_memNotes, 1);

    auto* buttons = new QHBoxLayout;
    auto* btnPrint = MakeButton(this, "btnPrint", tr("&Print"), tr("Print the task"));
    auto* btnOk = MakeButton(this, "btnOk", tr("Ok"));
    auto* btnCancel = MakeButton(this, "btnCancel", tr("Cancel"));
    // Only OK takes Enter, so Enter in a field runs the empty-task check; Print and Cancel never
    // do.
    btnOk->setDefault(true);
    btnPrint->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    buttons->addWidget(btnPrint);
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmTaskEditor::Print);
    connect(btnOk, &QPushButton::clicked, this, &TfrmTaskEditor::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_edtTask->setFocus();
    resize(480, 360);
}

// Returns 0 after Cancel, otherwise the id that Update leaves in task.id.
int TfrmTaskEditor::Edit(int id, QWidget* parent) {
    TTask task;
    task.Load(id);
    TfrmTaskEditor editor(parent);
    editor.SetTask(task);
    if (editor.exec() != QDialog::Accepted)
        return 0;
    // The requested id is set again before Update, whatever Load left in it.
    task.id = id;
    task.Update(editor.GetPriority(), editor.GetTask(), editor.GetCompleted(), editor.GetDate(),
                editor.GetNotes());
    return task.id;
}

void TfrmTaskEditor::SetTask(const TTask& task) {
    // Showing the label marks the dialog as holding a stored task; Print leaves the number out
    // while it is hidden.
    m_lblInfo->setText(tr("Task #: %1").arg(task.id));
    m_lblInfo->show();
    QString notes = task.notes;
    // Stored CR LF becomes LF for the editor; GetNotes turns it back.
    notes.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_memNotes->setPlainText(notes);
    m_edtTask->setText(task.desc);
    // A stored priority matches a list entry only exactly, case included; an empty one leaves the
    // current entry.
    const int priority = m_cmbPriority->findText(task.priority);
    if (priority >= 0) {
        m_cmbPriority->setCurrentIndex(priority);
    } else if (!task.priority.isEmpty()) {
        // A priority from elsewhere is shown, and kept, as it is.
        m_cmbPriority->addItem(task.priority);
        m_cmbPriority->setCurrentIndex(m_cmbPriority->count() - 1);
    }
    // An invalid date keeps the due time set before, which is now for a new dialog.
    const QDateTime due = DaySerial::toDateTime(task.date);
    if (due.isValid())
        m_dtDue->setDateTime(due);
    m_chkCompleted->setChecked(task.completed);
}

QString TfrmTaskEditor::GetTask() const {
    return m_edtTask->text();
}
QString TfrmTaskEditor::GetPriority() const {
    return m_cmbPriority->currentText();
}
bool TfrmTaskEditor::GetCompleted() const {
    return m_chkCompleted->isChecked();
}
double TfrmTaskEditor::GetDate() const {
    return DaySerial::fromDateTime(m_dtDue->dateTime());
}
QString TfrmTaskEditor::GetNotes() const {
    return StoredText::WithCrLf(m_memNotes->toPlainText());
}

void TfrmTaskEditor::btnOkClick() {
    // Only emptiness is checked: a task of spaces passes.
    if (m_edtTask->text().isEmpty()) {
        TMessages::error(this, tr("Task is required"));
        m_edtTask->setFocus();
        return;
    }
    accept();
}

void TfrmTaskEditor::Print() {
    // A task never saved has no number: its first line stays empty.
    const QString info = m_lblInfo->isHidden() ? QString() : m_lblInfo->text();
    // Due is printed from the serial that GetDate returns, through DaySerial.
    const QString due = DaySerial::formatDate(GetDate());
    const QString priority = GetPriority();
    const bool completed = GetCompleted();
    const QString task = GetTask();
    // The notes as edited, with LF line breaks rather than the stored CR LF.
    const QString notes = m_memNotes->toPlainText();
    // Text "  Call  back " gives the title "Task - Call back"; blank text gives "Task".
    const QString title = task.simplified().isEmpty() ? tr("Task")
                                                      : tr("Task - %1").arg(task.simplified());
    TReportOutput::Run(this, title, [&](QPainter& painter, QPagedPaintDevice& device) {
        TPageWriter writer(painter, device);
        TTaskSheet::draw(writer, info, due, priority, completed, task, notes);
    });
}
