#pragma once

#include "organiser/calendar.h"

#include <QDate>
#include <QList>
#include <QScrollArea>

class QLabel;
class QLineEdit;
class TTimeSlotEdit;

// The hour grid of one day: a row per hour ("00:00" to "23:00"), each an in-place field with
// the subject of an appointment in that hour. Typing into an empty row and leaving it stores a
// one-hour appointment; changing the text renames it; emptying it deletes it. Several
// appointments in one hour get further fields under the row; an appointment of several hours
// shows in each of them. Double-click (or Ctrl+Enter) opens the appointment dialog.
class TfmeCalendarTimeSlots : public QScrollArea {
    Q_OBJECT
public:
    explicit TfmeCalendarTimeSlots(QWidget* parent = nullptr);
    ~TfmeCalendarTimeSlots() override;

    // Loads the day's appointments and lays the rows out.
    void ShowDay(const QDate& day);
    QDate Day() const { return m_day; }
    // Stores what is typed in the field that has the focus, as leaving it would.
    void CommitFocused();
    // The focus into the grid: that hour's row (1 = 00:00), or with 0 the field last used.
    void FocusHour(int row = 0);

    // Row 1 is 00:00, row 24 is 23:00; extra 0 is the row's own field, 1 … its further ones
    // (nullptr when there is no such field in the current layout).
    QLineEdit* Field(int row, int extra = 0) const;
    QLabel* HourLabel(int row) const;
    int ExtraCount(int row) const;
    // The index into Calendar().Slots a field shows (-1: none).
    static int Tag(const QLineEdit* field);
    int RowHeight() const { return m_rowHeight; }
    const TCalendar& Calendar() const { return m_calendar; }

signals:
    // A change made through the grid while the day shown is today.
    void OnTodayChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TTimeSlotEdit* NewField(int row, int extra);
    void Place();
    void Leave(TTimeSlotEdit* field);
    void Open(TTimeSlotEdit* field);
    void MoveFocus(TTimeSlotEdit* from, int step);
    QList<TTimeSlotEdit*> FieldsInOrder() const;
    void RaiseIfToday();

    TCalendar m_calendar;
    QDate m_day;
    QWidget* m_canvas;
    QList<QLabel*> m_labels;                // 24
    QList<TTimeSlotEdit*> m_fields;         // 24
    QList<QList<TTimeSlotEdit*>> m_extras;  // 24 lists, the shown ones first
    QList<int> m_extraShown;                // 24 counts
    int m_rowHeight = 24;
    bool m_opening = false;
    bool m_scrolled = false;
};
