#pragma once

#include <QDate>
#include <QWidget>

class QTableView;
class QTimer;
class TRowListModel;

// The organiser's "Today" page: the appointments that start today ("Appointments", with
// Print) and every unfinished task ("Todo"). Double-clicking a row (or Enter) opens it.
class TTodayPage : public QWidget {
    Q_OBJECT
public:
    explicit TTodayPage(QWidget* parent = nullptr);

    QTableView* lvTodayCalendar() const { return m_lvCalendar; }
    QTableView* lvTodayTodo() const { return m_lvTodo; }
    // The day the page shows (today at its last refresh).
    QDate Day() const { return m_day; }

public slots:
    void RefreshAppointments();
    void RefreshTasks();
    void btnPrintTodayClick();

signals:
    // An appointment was changed through the page (the calendar tab may show it).
    void appointmentsChanged();
    // A task was changed through the page.
    void tasksChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OpenAppointment(int row);
    void OpenTask(int row);
    void ArmMidnight();

    QDate m_day;
    QTableView* m_lvCalendar;
    QTableView* m_lvTodo;
    TRowListModel* m_calendarModel;
    TRowListModel* m_todoModel;
    QTimer* m_midnight;
};
