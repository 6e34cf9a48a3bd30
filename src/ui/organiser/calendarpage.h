#pragma once

#include <QWidget>

class QCalendarWidget;
class QDate;
class QLabel;
class TfmeCalendarTimeSlots;

// The organiser's "Calendar" page: the chosen day as a heading with "Print day", its hour
// grid, and the month calendar at the right that chooses the day.
class TCalendarPage : public QWidget {
    Q_OBJECT
public:
    explicit TCalendarPage(QWidget* parent = nullptr);

    QCalendarWidget* mcCalendar() const { return m_calendar; }
    TfmeCalendarTimeSlots* fmeCalendarTimeSlots1() const { return m_grid; }
    QLabel* lblDate() const { return m_lblDate; }

    // Shows that day: the calendar moves to it, typing in the grid is stored first.
    void ShowDate(const QDate& date);
    // The calendar's choice into the grid and the heading (also after a change elsewhere).
    void mcCalendarClick();

    // The focus into the grid: the hour now on today, else the hour last used.
    void FocusGrid();

public slots:
    void btnPrintDayClick();

protected:
    // The day is read when the page first comes into view, not at start-up.
    void showEvent(QShowEvent* event) override;

private:
    QCalendarWidget* m_calendar;
    TfmeCalendarTimeSlots* m_grid;
    QLabel* m_lblDate;
};
