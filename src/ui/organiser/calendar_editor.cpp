/*
 * A dialog edits one calendar appointment. Its constructor fills the fields from a TCalendarSlot,
 * and a start or end that is not a valid date-time shows today at 09:00. Edit() runs it modally
 * and, after OK, copies the fields back through GetSlot() and deletes, adds or updates the slot.
 * btnOkClick() checks the subject, both times and their order before accepting. Delete clears the
 * subject and accepts; New sets the id to -1, so Edit adds a further entry. Each start and end is
 * stored as a day serial plus the time as a fraction of a day.
 */
#include "organiser/calendar_editor.h"

#include "data/dayserial.h"
#include "data/storedtext.h"
#include "print/organiser_sheets.h"
#include "print/pagewriter.h"
#include "print/reportoutput.h"
#include "shell/buttons.h"
#include "shell/messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The box is editable, so any typed text is accepted here and checked by ReadTime on OK; NoInsert
// keeps typed times out of the quarter-hour list.
QComboBox* timeBox(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(TCalendar::QuarterHours());
    box->setMaxVisibleItems(16);
    return box;
}

QDateEdit* dateBox(QWidget* parent, const char* name) {
    auto* date = new QDateEdit(parent);
    date->setObjectName(QLatin1String(name));
    date->setCalendarPopup(true);
    date->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    return date;
}

// Stored notes may use CRLF or a lone CR, and both become "\n" for the editor. CRLF must be
// replaced first, or "\r\n" would turn into two line breaks. GetSlot converts them back with
// StoredText::WithCrLf.
QString shownText(QString stored) {
    stored.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    stored.replace(u'\r', u'\n');
    return stored;
}
} // namespace

TfrmCalendarEditor::TfrmCalendarEditor(const TCalendarSlot& slot, QWidget* parent)
    : QDialog(parent), m_id(slot.id), m_clientid(slot.clientid) {
    setObjectName(QStringLiteral("frmCalendarEditor"));
    setWindowTitle(tr("Calendar entry"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    m_edtSubject = new QLineEdit(this);
    m_edtSubject->setObjectName(QStringLiteral("edtSubject"));
    m_edtSubject->setMaxLength(100);
    m_edtClient = new QLineEdit(this);
    m_edtClient->setObjectName(QStringLiteral("edtClient"));
    m_edtClient->setMaxLength(50);
    m_dtStart = dateBox(this, "dtStartDate");
    m_cmbStart = timeBox(this, "cmbStartTime");
    m_dtEnd = dateBox(this, "dtEndDate");
    m_cmbEnd = timeBox(this, "cmbEndTime");
    m_memNotes = new QPlainTextEdit(this);
    m_memNotes->setObjectName(QStringLiteral("memNotes"));
    m_memNotes->setTabChangesFocus(true);

    form->addWidget(MakeLabel(this, tr("&Subject"), m_edtSubject), 0, 0);
    form->addWidget(m_edtSubject, 0, 1, 1, 3);
    form->addWidget(MakeLabel(this, tr("C&lient"), m_edtClient), 1, 0);
    form->addWidget(m_edtClient, 1, 1, 1, 3);
    form->addWidget(MakeLabel(this, tr("S&tart date"), m_dtStart), 2, 0);
    form->addWidget(m_dtStart, 2, 1);
    form->addWidget(MakeLabel(this, tr("Start t&ime"), m_cmbStart), 2, 2);
    form->addWidget(m_cmbStart, 2, 3);
    form->addWidget(MakeLabel(this, tr("&End date"), m_dtEnd), 3, 0);
    form->addWidget(m_dtEnd, 3, 1);
    form->addWidget(MakeLabel(this, tr("End ti&me"), m_cmbEnd), 3, 2);
    form->addWidget(m_cmbEnd, 3, 3);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    layout->addLayout(form);
    layout->addWidget(MakeLabel(this, tr("&Notes"), m_memNotes));
    layout->addWidget(m_memNotes, 1);

    auto* buttons = new QHBoxLayout;
    auto* btnDelete = MakeButton(this, "btnDelete", tr("&Delete"), tr("Remove this appointment"));
    auto* btnNew = MakeButton(this, "btnNew", tr("Ne&w appointment"),
                              tr("Store what is shown as a further appointment"));
    auto* btnPrint = MakeButton(this, "btnPrint", tr("&Print"), tr("Print the appointment"));
    auto* btnOk = MakeButton(this, "btnOk", tr("Ok"));
    auto* btnCancel = MakeButton(this, "btnCancel", tr("Cancel"));
    // Only OK stays a default button, so Enter in a single-line field confirms the dialog.
    btnOk->setDefault(true);
    for (QPushButton* b : {btnDelete, btnNew, btnPrint, btnCancel})
        b->setAutoDefault(false);
    buttons->addWidget(btnDelete);
    buttons->addWidget(btnNew);
    buttons->addWidget(btnPrint);
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &TfrmCalendarEditor::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmCalendarEditor::btnDeleteClick);
    connect(btnNew, &QPushButton::clicked, this, &TfrmCalendarEditor::btnNewClick);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmCalendarEditor::btnPrintClick);

    // Show the slot.
    m_edtSubject->setText(slot.subject);
    m_edtClient->setText(slot.client);
    const QDateTime start = DaySerial::toDateTime(slot.startdate);
    const QDateTime end = DaySerial::toDateTime(slot.enddate);
    // An invalid start or end shows today's date and 09:00.
    m_dtStart->setDate(start.isValid() ? start.date() : QDate::currentDate());
    m_dtEnd->setDate(end.isValid() ? end.date() : QDate::currentDate());
    m_cmbStart->setEditText(start.isValid() ? start.time().toString(QStringLiteral("hh:mm"))
                                            : QStringLiteral("09:00"));
    m_cmbEnd->setEditText(end.isValid() ? end.time().toString(QStringLiteral("hh:mm"))
                                        : QStringLiteral("09:00"));
    m_memNotes->setPlainText(shownText(slot.notes));
    m_edtSubject->setFocus();
    resize(520, 400);
}

bool TfrmCalendarEditor::Edit(const TCalendarSlot& slot, QWidget* parent) {
    TfrmCalendarEditor editor(slot, parent);
    if (editor.exec() != QDialog::Accepted)
        return false;
    // result starts as a copy of slot, so any fields GetSlot does not set keep their values.
    TCalendarSlot result = slot;
    editor.GetSlot(result);
    if (result.subject.isEmpty()) {
        // An empty subject deletes only a stored slot (id > 0); a new slot (id -1) is simply not
        // saved.
        if (result.id > 0)
            TCalendar::Delete(result.id);
    } else if (result.id == -1) {
        TCalendar().Add(result);
    } else {
        TCalendar().Update(result);
    }
    return true;
}

bool TfrmCalendarEditor::ReadTime(QComboBox* box, double* dayFraction) const {
    QTime time;
    if (!TCalendar::ParseTime(box->currentText(), &time))
        return false;
    *dayFraction = time.msecsSinceStartOfDay() / 86400000.0;
    return true;
}

void TfrmCalendarEditor::GetSlot(TCalendarSlot& slot) const {
    slot.id = m_id;
    slot.subject = m_edtSubject->text();
    slot.client = m_edtClient->text();
    slot.clientid = m_clientid;
    slot.notes = StoredText::WithCrLf(m_memNotes->toPlainText());
    // Zero defaults mean an unparsable time becomes midnight, so callers should validate first, as
    // btnOkClick does.
    double start = 0, end = 0;
    ReadTime(m_cmbStart, &start);
    ReadTime(m_cmbEnd, &end);
    // The time is added to the day serial, so 09:30 on day D is stored as D + 0.3958.
    slot.startdate = DaySerial::fromDate(m_dtStart->date()) + start;
    slot.enddate = DaySerial::fromDate(m_dtEnd->date()) + end;
}

void TfrmCalendarEditor::btnOkClick() {
    if (m_edtSubject->text().isEmpty()) {
        TMessages::error(this, tr("Please enter a subject.  To remove this item please use delete"));
        m_edtSubject->setFocus();
        return;
    }
    double fraction = 0;
    // fraction is only scratch space; here only whether each time parses matters.
    for (QComboBox* box : {m_cmbStart, m_cmbEnd}) {
        if (!ReadTime(box, &fraction)) {
            TMessages::error(this, tr("\"%1\" is not a valid time. Please type a time such as "
                                      "09:30, or choose one from the list.")
                                       .arg(box->currentText()));
            box->setFocus();
            return;
        }
    }
    TCalendarSlot slot;
    GetSlot(slot);
    // Compares the full dates and times; an end equal to the start is allowed.
    if (slot.enddate < slot.startdate) {
        TMessages::error(this, tr("End date/time cannot be before start date/time"));
        m_cmbEnd->setFocus();
        return;
    }
    accept();
}

void TfrmCalendarEditor::btnDeleteClick() {
    // With the subject cleared, Edit deletes a stored slot or drops a new one.
    m_edtSubject->clear();
    accept();
}

void TfrmCalendarEditor::btnNewClick() {
    // Only the id is reset, and the dialog stays open; the dates and times are kept, and the
    // earlier slot stays in storage unchanged.
    m_id = -1;
    m_edtSubject->clear();
    m_edtClient->clear();
    m_memNotes->clear();
    m_edtSubject->setFocus();
}

void TfrmCalendarEditor::btnPrintClick() {
    const QString subject = m_edtSubject->text();
    // The times are printed as typed in the boxes, with no check that they parse.
    const QString start =
        DaySerial::formatDate(DaySerial::fromDate(m_dtStart->date())) + u' ' +
        m_cmbStart->currentText();
    const QString end = DaySerial::formatDate(DaySerial::fromDate(m_dtEnd->date())) + u' ' +
                        m_cmbEnd->currentText();
    const QString client = m_edtClient->text();
    const QString notes = m_memNotes->toPlainText();
    const QString title = subject.simplified().isEmpty()
                              ? tr("Appointment")
                              : tr("Appointment - %1").arg(subject.simplified());
    // The callback gets the painter and paint device to draw on, wrapped in a TPageWriter for
    // TAppointmentSheet::draw.
    TReportOutput::Run(this, title, [&](QPainter& painter, QPagedPaintDevice& device) {
        TPageWriter writer(painter, device);
        TAppointmentSheet::draw(writer, subject, client, start, end, notes);
    });
}
