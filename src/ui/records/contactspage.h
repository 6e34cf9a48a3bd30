#pragma once

#include "shell/recordlistpage.h"

class QLineEdit;
class QPushButton;

// The "Client contacts" page: the client's contacts by last name, with New/Edit/Print/Delete.
class TContactsPage : public TRecordListPage {
    Q_OBJECT
public:
    explicit TContactsPage(QWidget* parent = nullptr);

    void SetClientId(int clientId) { m_clientId = clientId; }
    int ClientId() const { return m_clientId; }

    QPushButton* btnNew() const { return m_btnNew; }
    QPushButton* btnEdit() const { return m_btnEdit; }
    QPushButton* btnPrint() const { return m_btnPrint; }
    QPushButton* btnDelete() const { return m_btnDelete; }

    // Adds "Find:" with its field and the buttons "Find" (Enter in the field runs it) and
    // "Clear": the list then holds only the contacts whose names or address contain the text.
    void AddFind();
    QLineEdit* edtFindContact() const { return m_edtFind; }

    void LoadContacts();
    void SelectContact(int id) { SelectId(id); }

public slots:
    void btnFindContactClick();
    void btnClearFindClick();
    void btnNewContactClick();
    void btnEditContactClick();
    void btnPrintContactClick();
    void btnDeleteContactClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShareSpareWidth();

    int m_clientId = 0;
    QString m_find; // the text the list was last found with
    QLineEdit* m_edtFind = nullptr;
    QPushButton* m_btnNew;
    QPushButton* m_btnEdit;
    QPushButton* m_btnPrint;
    QPushButton* m_btnDelete;
};
