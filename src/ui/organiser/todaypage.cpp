/*
 * Builds the organiser's Today page: two read-only lists, one of today's appointments and one of
 * unfinished tasks, each filled from the data layer into its own TRowListModel. showEvent, the
 * midnight timer and the editors' results all lead back to RefreshAppointments and RefreshTasks,
 * which rebuild the rows from scratch. RefreshAppointments records the shown day in m_day and
 * re-arms the midnight timer, so the page follows the calendar day while it stays visible. Opening
 * a row goes through the row's id, and a placeholder row with id 0 stands in for an empty list so
 * that opening and printing can skip it. Print reads the texts back out of the models rather than
 * querying again, so the sheet shows what the lists show.
 */
#include "organiser/todaypage.h"

#include "data/dayserial.h"
#include "organiser/calendar.h"
#include "organiser/calendar_editor.h"
#include "organiser/task.h"
#include "organiser/task_editor.h"
#include "print/organiser_sheets.h"
#include "print/pagewriter.h"
#include "print/reportoutput.h"
#include "shell/buttons.h"
#include "shell/listviews.h"
#include "shell/rowlistmodel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {
enum CalendarColumn { ColCalId, ColStart, ColFinish, ColSubject };
enum TodoColumn { ColId, ColTask, ColPriority, ColDue };

// Shared setup for both lists; columns are user-resizable, the last one does not stretch on its
// own, and column 0 starts 60 pixels wide.
QTableView* makeList(QWidget* parent, const char* name, const QString& accessibleName,
                     TRowListModel* model) {
    auto* list = new QTableView(parent);
    list->setObjectName(QLatin1String(name));
    list->setAccessibleName(accessibleName);
    list->setModel(model);
    SetupRecordList(list);
    list->horizontalHeader()->setStretchLastSection(false);
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    list->horizontalHeader()->resizeSection(0, 60);
    return list;
}

// Double-click and Enter on a list run `open` with the row.
template <typename Open>
void onActivate(QTableView* list, QObject* receiver, Open open) {
    // Invalid indexes come from double-clicks on empty space below the rows and are ignored.
    QObject::connect(list, &QTableView::doubleClicked, receiver, [open](const QModelIndex& index) {
        if (index.isValid())
            open(index.row());
    });
    // Both Return and the keypad Enter open the first selected row; WidgetShortcut limits them to
    // the list that has focus, so the two lists do not fight over the keys.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), list);
        shortcut->setContext(Qt::WidgetShortcut);
        QObject::connect(shortcut, &QShortcut::activated, receiver, [list, open] {
            const QModelIndexList rows = list->selectionModel()->selectedRows();
            if (!rows.isEmpty())
                open(rows.first().row());
        });
    }
}

int dateWidth(const QWidget* list) {
    // The column is made wide enough for the formatted text of one fixed date and time, plus 24
    // pixels of padding, so the Start, Finish and Due columns get the same width.
    const double widest = DaySerial::fromDateTime(QDateTime(QDate(2028, 9, 28), QTime(18, 58, 58)));
    return list->fontMetrics().horizontalAdvance(DaySerial::formatDateTime(widest)) + 24;
}
} // namespace

TTodayPage::TTodayPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tsToday"));
    m_calendarModel = new TRowListModel({tr("Start"), tr("Finish"), tr("Subject")}, this);
    m_todoModel = new TRowListModel({tr("Task"), tr("Priority"), tr("Due Date")}, this);
    auto* layout = new QVBoxLayout(this);

    auto* appointments = new QGroupBox(tr("Appointments"), this);
    appointments->setObjectName(QStringLiteral("gbTodayCalendar"));
    auto* appointmentsLayout = new QVBoxLayout(appointments);
    m_lvCalendar = makeList(appointments, "lvTodayCalendar", tr("Appointments"), m_calendarModel);
    // The enum's columns start with the id, so ColStart and the columns after it index past this
    // hidden column.
    m_lvCalendar->setColumnHidden(ColCalId, true); // the row carries the id; it is not shown
    m_lvCalendar->horizontalHeader()->resizeSection(ColStart, dateWidth(m_lvCalendar));
    m_lvCalendar->horizontalHeader()->resizeSection(ColFinish, dateWidth(m_lvCalendar));
    m_lvCalendar->horizontalHeader()->setSectionResizeMode(ColSubject, QHeaderView::Stretch);
    appointmentsLayout->addWidget(m_lvCalendar, 1);
    auto* bar = new QHBoxLayout;
    auto* btnPrint = MakeButton(appointments, "btnPrintToday", tr("Print"),
                                tr("Print today's appointments and tasks"));
    bar->addStretch(1);
    bar->addWidget(btnPrint);
    appointmentsLayout->addLayout(bar);
    layout->addWidget(appointments, 1);

    auto* tasks = new QGroupBox(tr("Todo"), this);
    tasks->setObjectName(QStringLiteral("gbTodayTodo"));
    auto* tasksLayout = new QVBoxLayout(tasks);
    m_lvTodo = makeList(tasks, "lvTodayTodo", tr("Todo"), m_todoModel);
    m_lvTodo->horizontalHeader()->setSectionResizeMode(ColTask, QHeaderView::Stretch);
    m_lvTodo->horizontalHeader()->resizeSection(ColPriority, 90);
    m_lvTodo->horizontalHeader()->resizeSection(ColDue, dateWidth(m_lvTodo));
    tasksLayout->addWidget(m_lvTodo, 1);
    layout->addWidget(tasks, 1);

    // A single-shot timer, armed by ArmMidnight after each appointment refresh, so it always aims
    // at the next day's start.
    m_midnight = new QTimer(this);
    m_midnight->setSingleShot(true);
    // When the page is hidden the timer is not re-armed here; the next showEvent refreshes and
    // arms it again.
    connect(m_midnight, &QTimer::timeout, this, [this] {
        // A page left open overnight shows the new day.
        if (isVisible()) {
            RefreshAppointments();
            RefreshTasks();
        }
    });
    connect(btnPrint, &QPushButton::clicked, this, &TTodayPage::btnPrintTodayClick);
    onActivate(m_lvCalendar, this, [this](int row) { OpenAppointment(row); });
    onActivate(m_lvTodo, this, [this](int row) { OpenTask(row); });
}

void TTodayPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    RefreshAppointments();
    RefreshTasks();
}

void TTodayPage::ArmMidnight() {
    const QDateTime now = QDateTime::currentDateTime();
    // The target is one second after midnight, so currentDate() has surely moved on when the
    // refresh runs.
    const QDateTime next(now.date().addDays(1), QTime(0, 0, 1));
    // The wait is clamped to between one second and one day. For example, at 23:59:59.500 the raw
    // wait is 1,500 ms and is kept. At 12:00:00 it is 43,201,000 ms. start() restarts a timer that
    // is already running, so only one timeout is pending.
    m_midnight->start(int(std::clamp<qint64>(now.msecsTo(next), 1000, 86400000)));
}

void TTodayPage::RefreshAppointments() {
    // m_day is taken before the query, so Day() and the printed heading name the date the list was
    // built for.
    m_day = QDate::currentDate();
    QList<TListRow> rows;
    for (const TCalendarSlot& slot : TCalendar::StartingOn(DaySerial::fromDate(m_day)))
        rows.append({slot.id,
                     {DaySerial::formatDateOrDateTime(slot.startdate),
                      DaySerial::formatDateOrDateTime(slot.enddate), slot.subject},
                     {}});
    // The placeholder row has id 0 and only one text, so OpenAppointment and printing skip it.
    if (rows.isEmpty())
        rows.append({0, {tr("No Appointments")}, {}});
    m_calendarModel->setRows(std::move(rows));
    // Re-arming on every refresh, including refreshes after an edit, keeps a single pending
    // timeout aimed at the coming midnight.
    ArmMidnight();
}

void TTodayPage::RefreshTasks() {
    QList<TListRow> rows;
    // Every incomplete task is listed, whatever its due date, not only those due today.
    for (const TTaskRow& t : TTask::List(TTask::Filter::Incomplete))
        rows.append({t.id, {t.desc, t.priority, DaySerial::formatDateOrDateTime(t.date)}, {}});
    if (rows.isEmpty())
        rows.append({0, {tr("No Tasks")}, {}});
    m_todoModel->setRows(std::move(rows));
}

void TTodayPage::OpenAppointment(int row) {
    // The model's row id is the record id, and values of 0 or below mark the placeholder.
    const int id = m_calendarModel->idAt(row);
    if (id <= 0)
        return; // the placeholder row
    TCalendarSlot slot;
    // A slot that no longer loads means another page removed it; the list is rebuilt instead of
    // opening an editor.
    if (!TCalendar::Load(id, slot)) {
        RefreshAppointments(); // deleted meanwhile
        return;
    }
    // A cancelled editor leaves the list and the other pages alone; only a save refreshes and
    // notifies.
    if (!TfrmCalendarEditor::Edit(slot, this))
        return;
    RefreshAppointments();
    emit appointmentsChanged();
}

void TTodayPage::OpenTask(int row) {
    const int id = m_todoModel->idAt(row);
    if (id <= 0)
        return;
    // Edit returns the stored id, and 0 or below means nothing was saved.
    if (TfrmTaskEditor::Edit(id, this) <= 0)
        return;
    RefreshTasks();
    emit tasksChanged();
}

void TTodayPage::btnPrintTodayClick() {
    QList<TTodaySheet::Appointment> appointments;
    // Placeholder rows, with id 0 or below, are left off the sheet, so an empty day prints empty
    // sections rather than the "No ..." text.
    for (int row = 0; row < m_calendarModel->rowCount(); ++row) {
        if (m_calendarModel->idAt(row) <= 0)
            continue;
        auto text = [&](int column) {
            return m_calendarModel->index(row, column).data().toString();
        };
        appointments.append({text(ColStart), text(ColFinish), text(ColSubject)});
    }
    QList<TTodaySheet::Task> tasks;
    for (int row = 0; row < m_todoModel->rowCount(); ++row) {
        if (m_todoModel->idAt(row) <= 0)
            continue;
        auto text = [&](int column) { return m_todoModel->index(row, column).data().toString(); };
        tasks.append({text(ColTask), text(ColPriority), text(ColDue)});
    }
    // The date comes from m_day, the day of the last refresh, which matches the rows being
    // printed.
    const QString date = DaySerial::formatDate(DaySerial::fromDate(m_day));
    TReportOutput::Run(this, tr("Today - %1").arg(date),
                       [&](QPainter& painter, QPagedPaintDevice& device) {
                           TPageWriter writer(painter, device);
                           TTodaySheet::draw(writer, date, appointments, tasks);
                       });
}
