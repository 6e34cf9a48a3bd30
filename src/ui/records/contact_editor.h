#pragma once

#include <QDialog>

class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TContact;
class TLabelledEdit;

// "Contact editor": one contact of a client or of the organiser. The caller shows a stored
// contact with SetContact() and after OK copies the ten getters into the record.
class TfrmContactEditor : public QDialog {
    Q_OBJECT
public:
    // What the user may type into each one-line field. A longer value stored by other means
    // (an import) is shown and kept whole.
    static constexpr int MaxFieldLength = 50;

    explicit TfrmContactEditor(QWidget* parent = nullptr);

    // Shows a loaded contact: "Contact #<id>", its fields and its date of birth.
    void SetContact(const TContact& contact);

    QString GetFirstName() const;
    QString GetLastName() const;
    // Multi-line values come back with their line breaks as stored (CR LF).
    QString GetAddress() const;
    // The picker's date as a day serial of whole days.
    double GetDOB() const;
    QString GetWork() const;
    QString GetHome() const;
    QString GetMobile() const;
    QString GetFax() const;
    QString GetEmail() const;
    QString GetNotes() const;

    // Prints the contact sheet with the values as typed (through "Output Options").
    void Print();

public slots:
    void btnNewClientClick();
    void btnEditClientClick();
    void btnPrintClick();

private:
    TLabelledEdit* addField(const char* name, const QString& caption);
    static void setField(TLabelledEdit* field, const QString& value);

    QLabel* m_lblInfo = nullptr;
    TLabelledEdit* m_ledtFirstName = nullptr;
    TLabelledEdit* m_ledtLastName = nullptr;
    QPlainTextEdit* m_memAddress = nullptr;
    QDateEdit* m_dtDOB = nullptr;
    TLabelledEdit* m_ledtWork = nullptr;
    TLabelledEdit* m_ledtHome = nullptr;
    TLabelledEdit* m_ledtMobile = nullptr;
    TLabelledEdit* m_ledtFax = nullptr;
    TLabelledEdit* m_ledtEmail = nullptr;
    QPlainTextEdit* m_memNotes = nullptr;
    QPushButton* m_btnNewClient = nullptr;
    QPushButton* m_btnEditClient = nullptr;
    QPushButton* m_btnPrint = nullptr;
    int m_contactId = 0;
};
