#pragma once

#include "organiser/calendar.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;

// "Calendar entry": one appointment's subject, client, start, end and notes. Constructed with
// the slot it shows; after OK the caller reads it back with GetSlot() and follows the
// protocol: an empty subject deletes (a new one is dropped), id -1 adds, otherwise updates.
class TfrmCalendarEditor : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCalendarEditor(const TCalendarSlot& slot, QWidget* parent = nullptr);

    // Shows the slot in the dialog; on OK stores the result by the protocol above. True when
    // the user chose OK (or Delete).
    static bool Edit(const TCalendarSlot& slot, QWidget* parent);

    // id, subject, client, client id, notes, start and end into slot; its reminder fields are
    // left as they were. The times are those typed (call after OK, when they are valid).
    void GetSlot(TCalendarSlot& slot) const;
    int Id() const { return m_id; }

    QLineEdit* edtSubject() const { return m_edtSubject; }
    QLineEdit* edtClient() const { return m_edtClient; }
    QDateEdit* dtStartDate() const { return m_dtStart; }
    QComboBox* cmbStartTime() const { return m_cmbStart; }
    QDateEdit* dtEndDate() const { return m_dtEnd; }
    QComboBox* cmbEndTime() const { return m_cmbEnd; }
    QPlainTextEdit* memNotes() const { return m_memNotes; }

public slots:
    void btnOkClick();
    void btnDeleteClick();
    void btnNewClick();
    void btnPrintClick();

private:
    bool ReadTime(QComboBox* box, double* dayFraction) const;

    int m_id = -1;
    int m_clientid = 0;
    QLineEdit* m_edtSubject;
    QLineEdit* m_edtClient;
    QDateEdit* m_dtStart;
    QComboBox* m_cmbStart;
    QDateEdit* m_dtEnd;
    QComboBox* m_cmbEnd;
    QPlainTextEdit* m_memNotes;
};
