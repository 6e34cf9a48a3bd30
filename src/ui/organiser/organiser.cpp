/*
 * Builds the organiser's tab widget with five pages in the order of the Page enum and wires them
 * so that a change on one page reloads the others. LoadPage, driven by the tab index, fills the
 * contacts and notes lists the first time their tabs are chosen. SelectContact and SelectNote load
 * their lists anyway and mark them loaded. The button slots forward to the page that owns the
 * action, switching to the calendar tab first for appointments.
 */
#include "organiser/organiser.h"

#include "organiser/calendarpage.h"
#include "organiser/calendar_time_slots.h"
#include "organiser/todaypage.h"
#include "organiser/todopage.h"
#include "records/contactspage.h"
#include "records/notespage.h"

#include <QCalendarWidget>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmOrganiser::TfrmOrganiser(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmOrganiser"));
    setAccessibleName(tr("Organiser"));
    auto* layout = new QVBoxLayout(this);
    m_pageControl = new QTabWidget(this);
    m_pageControl->setObjectName(QStringLiteral("PageControl1"));
    m_pageControl->setAccessibleName(tr("Organiser"));
    layout->addWidget(m_pageControl);

    m_todayPage = new TTodayPage;
    m_calendarPage = new TCalendarPage;
    m_contactsPage = new TContactsPage; // client id 0: the organiser's own contacts
    m_contactsPage->setObjectName(QStringLiteral("tsOrgContacts"));
    m_contactsPage->AddFind();
    m_toDoPage = new TToDoPage;
    m_notesPage = new TNotesPage; // client id 0: the organiser's own notes
    m_notesPage->setObjectName(QStringLiteral("tsOrgNotes"));
    m_notesPage->SetClearViewerOnDelete(true);
    const struct {
        QWidget* page;
        QString caption;
    } pages[] = {{m_todayPage, tr("Today")},
                 {m_calendarPage, tr("Calendar")},
                 {m_contactsPage, tr("Contacts")},
                 {m_toDoPage, tr("To do")},
                 {m_notesPage, tr("Notes")}};
    // Added in the order of the Page enum, so its values are valid tab indices.
    for (const auto& p : pages) {
        p.page->setAccessibleName(p.caption);
        m_pageControl->addTab(p.page, p.caption);
    }

    // Connected after the tabs are added; the index LoadPage receives is a Page value.
    connect(m_pageControl, &QTabWidget::currentChanged, this, &TfrmOrganiser::LoadPage);
    // What changes on one page shows on the others.
    connect(m_calendarPage->fmeCalendarTimeSlots1(), &TfmeCalendarTimeSlots::OnTodayChanged,
            m_todayPage, &TTodayPage::RefreshAppointments);
    // The calendar reloads only when it shows the Today page's day; mcCalendarClick also commits
    // any typing in the grid first.
    connect(m_todayPage, &TTodayPage::appointmentsChanged, this, [this] {
        if (m_calendarPage->mcCalendar()->selectedDate() == m_todayPage->Day())
            m_calendarPage->mcCalendarClick();
    });
    // Tasks go both ways: a change on either page reloads the other's list.
    connect(m_todayPage, &TTodayPage::tasksChanged, m_toDoPage, &TToDoPage::LoadTasks);
    connect(m_toDoPage, &TToDoPage::tasksChanged, m_todayPage, &TTodayPage::RefreshTasks);
}

QCalendarWidget* TfrmOrganiser::mcCalendar() const {
    return m_calendarPage->mcCalendar();
}

void TfrmOrganiser::LoadPage(int index) {
    // Contacts and notes change only through their own pages: read once, then kept current
    // by each change. The other pages read their lists whenever they come into view.
    if (index == pgContacts && !m_contactsLoaded) {
        m_contactsPage->LoadContacts();
        m_contactsLoaded = true;
    } else if (index == pgNotes && !m_notesLoaded) {
        m_notesPage->LoadNotes();
        m_notesLoaded = true;
    }
}

void TfrmOrganiser::CommitTimeSlots() {
    m_calendarPage->fmeCalendarTimeSlots1()->CommitFocused();
}

void TfrmOrganiser::ShowDate(const QDate& date) {
    m_pageControl->setCurrentIndex(pgCalendar);
    m_calendarPage->ShowDate(date);
}

void TfrmOrganiser::btnNewAppointmentClick() {
    m_pageControl->setCurrentIndex(pgCalendar);
    // FocusGrid loads the day first if the page has not yet shown one.
    m_calendarPage->FocusGrid();
}

void TfrmOrganiser::btnNewContactClick() {
    // Called directly because the tab does not change, so currentChanged would not load the list.
    LoadPage(pgContacts);
    m_contactsPage->btnNewContactClick();
}

void TfrmOrganiser::btnNewToDoItemClick() {
    m_toDoPage->btnNewToDoItemClick();
}

void TfrmOrganiser::btnNewNoteClick() {
    LoadPage(pgNotes);
    m_notesPage->btnNewNotesClick();
}

void TfrmOrganiser::btnEditContactClick() {
    m_contactsPage->btnEditContactClick();
}

void TfrmOrganiser::btnEditToDoItemClick() {
    m_toDoPage->btnEditToDoItemClick();
}

void TfrmOrganiser::btnEditNoteClick() {
    m_notesPage->btnEditNotesClick();
}

void TfrmOrganiser::SelectContact(int id) {
    // Loaded even when already loaded, so a record just stored is in the list; the flag then
    // spares the tab its own load.
    m_contactsPage->LoadContacts();
    m_contactsLoaded = true;
    m_contactsPage->SelectContact(id);
}

void TfrmOrganiser::SelectTask(int id) {
    // The to-do list has no loaded flag and is read each time.
    m_toDoPage->LoadTasks();
    m_toDoPage->SelectTask(id);
}

void TfrmOrganiser::SelectNote(int id) {
    m_notesPage->LoadNotes();
    m_notesLoaded = true;
    m_notesPage->SelectNote(id);
}
