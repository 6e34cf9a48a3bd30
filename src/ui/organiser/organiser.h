#pragma once

#include <QWidget>

class QCalendarWidget;
class QDate;
class QTabWidget;
class TCalendarPage;
class TContactsPage;
class TNotesPage;
class TTodayPage;
class TToDoPage;

// The organiser view: the practitioner's own diary, contacts, tasks and notes on five tabs
// (0 "Today", 1 "Calendar", 2 "Contacts", 3 "To do", 4 "Notes").
class TfrmOrganiser : public QWidget {
    Q_OBJECT
public:
    enum Page { pgToday, pgCalendar, pgContacts, pgToDo, pgNotes };

    explicit TfrmOrganiser(QWidget* parent = nullptr);

    QTabWidget* PageControl1() const { return m_pageControl; }
    QCalendarWidget* mcCalendar() const;
    TTodayPage* Today() const { return m_todayPage; }
    TCalendarPage* Calendar() const { return m_calendarPage; }
    TContactsPage* Contacts() const { return m_contactsPage; }
    TToDoPage* ToDo() const { return m_toDoPage; }
    TNotesPage* Notes() const { return m_notesPage; }

    // Selects the first row of that id in the page's list (filled first when it has not been
    // yet) and scrolls it into view; nothing when there is none.
    void SelectContact(int id);
    void SelectTask(int id);
    void SelectNote(int id);
    // The calendar page showing that day.
    void ShowDate(const QDate& date);

    // Stores a time-slot text still being typed, as if its slot had lost the focus.
    void CommitTimeSlots();

public slots:
    // The calendar's hour grid takes the focus, ready for a subject to be typed.
    void btnNewAppointmentClick();
    void btnNewContactClick();
    void btnNewToDoItemClick();
    void btnNewNoteClick();
    // Edit on the contacts, to-do and notes pages (the search opens its hits through them).
    void btnEditContactClick();
    void btnEditToDoItemClick();
    void btnEditNoteClick();

private:
    void LoadPage(int index);

    QTabWidget* m_pageControl = nullptr;
    TTodayPage* m_todayPage = nullptr;
    TCalendarPage* m_calendarPage = nullptr;
    TContactsPage* m_contactsPage = nullptr;
    TToDoPage* m_toDoPage = nullptr;
    TNotesPage* m_notesPage = nullptr;
    bool m_contactsLoaded = false;
    bool m_notesLoaded = false;
};
