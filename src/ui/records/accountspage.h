#pragma once

#include "accounts/account.h"
#include "shell/recordlistpage.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The "Client accounts" page: the open client's transactions with a credit and a debit
// column, their totals (a negative balance in red), a filter by dates and type, and New,
// Edit, Delete, "Print item" and "Print list".
class TAccountsPage : public TRecordListPage {
    Q_OBJECT
public:
    explicit TAccountsPage(QWidget* parent = nullptr);

    void SetClientId(int clientId) { m_clientId = clientId; }
    int ClientId() const { return m_clientId; }
    // The company name, a carriage return and the address of the client shown: what a saved
    // transaction keeps of its client and what heads the statement.
    void SetClientDetails(std::function<QString()> details) { m_details = std::move(details); }
    QString GetClientDetailsText() const { return m_details ? m_details() : QString(); }

    // Lists the client's transactions that pass the filter (all with an empty one), keeping
    // the selected row, and sums them.
    void LoadAccounts(const TAccountFilter& filter = {});
    void UpdateAccountTotals();
    // The filter as the controls show it now, applied or not.
    TAccountFilter BuildAccountFilter() const;
    void SelectAccount(int id) { SelectId(id); }

    QGroupBox* gbFilter() const { return m_gbFilter; }
    QLineEdit* ledtCredits() const { return m_ledtCredits; }
    QLineEdit* ledtDebits() const { return m_ledtDebits; }
    QLineEdit* ledtBalance() const { return m_ledtBalance; }

public slots:
    void btnFilterClick();
    void chkFilterDatesClick();
    void chkFilterTypeClick();
    void btnFilterApplyClick();
    void btnFilterCancelClick();
    void btnNewAccountClick();
    void btnEditAccountClick();
    void btnDeleteAccountClick();
    void btnPrintAccountItemClick();
    void btnPrintAccountListClick();

private:
    // Shows the transaction in the editor and, on OK, stores it and lists all again.
    void EditAccount(TAccount& account);

    int m_clientId = 0;
    std::function<QString()> m_details;
    QList<TAccountRow> m_rows;
    QPushButton* m_btnFilter;
    QGroupBox* m_gbFilter;
    QCheckBox* m_chkFilterDates;
    QDateEdit* m_dtFilterFrom;
    QDateEdit* m_dtFilterTo;
    QCheckBox* m_chkFilterType;
    QComboBox* m_cmbFilterType;
    QLineEdit* m_ledtCredits;
    QLineEdit* m_ledtDebits;
    QLineEdit* m_ledtBalance;
};
