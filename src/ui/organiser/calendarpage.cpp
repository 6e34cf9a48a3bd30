/*
 * Builds the calendar tab: the date heading and Print day button above the hour grid on the left,
 * and the month calendar on the right. mcCalendarClick is where the chosen day reaches the grid:
 * it commits typing still in the grid, shows the selected day and sets the heading. The day is
 * first loaded by showEvent or FocusGrid, whichever comes first. Printing reads the day anew into
 * its own TCalendar.
 */
#include "organiser/calendarpage.h"

#include "data/dayserial.h"
#include "organiser/calendar.h"
#include "organiser/calendar_time_slots.h"
#include "print/organiser_sheets.h"
#include "print/pagewriter.h"
#include "print/reportoutput.h"
#include "shell/buttons.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

TCalendarPage::TCalendarPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tsCalendar"));
    auto* layout = new QHBoxLayout(this);
    auto* day = new QVBoxLayout;
    auto* heading = new QHBoxLayout;
    m_lblDate = new QLabel(this);
    m_lblDate->setObjectName(QStringLiteral("lblDate"));
    QFont big = m_lblDate->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    m_lblDate->setFont(big);
    m_lblDate->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto* btnPrintDay =
        MakeButton(this, "btnPrintDay", tr("Print day"), tr("Print the appointments of this day"));
    heading->addWidget(m_lblDate, 1);
    heading->addWidget(btnPrintDay);
    day->addLayout(heading);
    m_grid = new TfmeCalendarTimeSlots(this);
    day->addWidget(m_grid, 1);
    // Stretch 1 gives the day column the spare width; the calendar keeps its size at the top.
    layout->addLayout(day, 1);

    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("mcCalendar"));
    m_calendar->setAccessibleName(tr("Month calendar"));
    m_calendar->setGridVisible(true);
    // The title bar in the sky blue of the hour grid's focus colour.
    m_calendar->setStyleSheet(QStringLiteral(
        "#qt_calendar_navigationbar { background-color: #A6CAF0; }"
        "#qt_calendar_navigationbar QToolButton { color: black; }"));
    layout->addWidget(m_calendar, 0, Qt::AlignTop);

    // Set before the connect, so this first selection does not load the day during construction.
    m_calendar->setSelectedDate(QDate::currentDate());
    // A click, the keyboard or a date set by the program all show the chosen day.
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, &TCalendarPage::mcCalendarClick);
    connect(btnPrintDay, &QPushButton::clicked, this, &TCalendarPage::btnPrintDayClick);
    setTabOrder(btnPrintDay, m_grid);
    setTabOrder(m_grid, m_calendar);
}

void TCalendarPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Day() is invalid only until the first mcCalendarClick; later shows leave the grid as it is.
    if (!m_grid->Day().isValid())
        mcCalendarClick();
}

void TCalendarPage::ShowDate(const QDate& date) {
    if (m_calendar->selectedDate() == date)
        mcCalendarClick(); // no change of selection: show the day again all the same
    else
        m_calendar->setSelectedDate(date);
}

void TCalendarPage::mcCalendarClick() {
    // Committed before ShowDay: the typing belongs to the day still shown, and ShowDay replaces
    // every field's text.
    m_grid->CommitFocused();
    const QDate date = m_calendar->selectedDate();
    m_grid->ShowDay(date);
    // "dd MMMM yyyy" in the user's language.
    m_lblDate->setText(QLocale().toString(date, QStringLiteral("dd MMMM yyyy")));
    m_lblDate->setAccessibleName(m_lblDate->text());
}

void TCalendarPage::FocusGrid() {
    if (!m_grid->Day().isValid())
        mcCalendarClick();
    // An hour of 14 becomes row 15, the 14:00 field; any other day passes 0, the field last used.
    m_grid->FocusHour(m_grid->Day() == QDate::currentDate() ? QTime::currentTime().hour() + 1
                                                             : 0);
}

void TCalendarPage::btnPrintDayClick() {
    // Committed first, so an appointment still being typed is stored and appears in the printout.
    m_grid->CommitFocused();
    const QDate date = m_calendar->selectedDate();
    const double day = DaySerial::fromDate(date);
    // A TCalendar of its own, loaded from the store for the selected day, separate from the
    // grid's.
    TCalendar calendar;
    calendar.LoadDay(day);
    const QString title = m_lblDate->text();
    TReportOutput::Run(this, title, [&](QPainter& painter, QPagedPaintDevice& device) {
        TPageWriter writer(painter, device);
        TDaySheet::draw(writer, title, day, calendar.Slots);
    });
}
