#pragma once

#include "shell/recordlistpage.h"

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

    void LoadContacts();
    void SelectContact(int id) { SelectId(id); }

public slots:
    void btnNewContactClick();
    void btnEditContactClick();
    void btnPrintContactClick();
    void btnDeleteContactClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShareSpareWidth();

    int m_clientId = 0;
    QPushButton* m_btnNew;
    QPushButton* m_btnEdit;
    QPushButton* m_btnPrint;
    QPushButton* m_btnDelete;
};
