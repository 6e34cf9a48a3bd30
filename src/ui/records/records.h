#pragma once

#include "records/clientlist.h"
#include "records/recordsmodes.h"

#include <QWidget>

class QLineEdit;
class QTabWidget;
class QPushButton;
class QShortcut;
class TClient;
class TClientDetailsPage;
class TClientSearchPage;
class TAccountsPage;
class TContactsPage;
struct TAccountFilter;
class TDocumentList;
class TNotesPage;
class TfrmAdvancedSearch;

// The client records view: the client list with quick search, the client details page and
// the client's documents, notes, contacts and account pages.
class TfmeRecords : public QWidget {
    Q_OBJECT
public:
    enum Page { SearchPage, DetailsPage, ContactsPage, DocumentsPage, NotesPage, AccountPage };

    explicit TfmeRecords(QWidget* parent = nullptr);
    ~TfmeRecords() override;

    TClient& Client(); // the current client; id > 0 while one is loaded
    QTabWidget* pcRecords() const { return m_pcRecords; }
    QPushButton* btnEditClient() const;
    QLineEdit* edtQuickSearch() const;
    TRecordsMode Mode() const { return m_mode; }
    const TClientFilter& SearchFilter() const { return m_searchFilter; }
    TfrmAdvancedSearch* AdvancedSearch(); // the dialog, created on first use and kept

    TDocumentList* Documents() const { return m_documentsPage; }
    TNotesPage* Notes() const { return m_notesPage; }
    TContactsPage* Contacts() const { return m_contactsPage; }
    TAccountsPage* Accounts() const { return m_accountsPage; }

    // The open client's documents of one type (-1 = every type), notes and contacts.
    void LoadDocuments(int type);
    void LoadNotes();
    void LoadContacts();
    // The open client's transactions that pass the filter (all with an empty one).
    void LoadAccounts(const TAccountFilter& filter);
    void LoadAccounts();
    // Select a row of the client's lists by id (the search's hits); nothing when not listed.
    void SelectDocument(int id);
    void SelectNote(int id);
    void SelectContact(int id);
    void SelectAccount(int id);
    // The details page's company name, a carriage return and its address.
    QString GetClientDetailsText() const;

    void OpenClient(int id);
    void ShowBlankClient();
    void RefreshAfterSettings();

    // Asked before the main window closes. While a client is being entered or edited with
    // changes typed, asks "Save changes to this client?": Yes stores them through the normal
    // checks (true only when they were stored), No throws them away (true), Cancel keeps the
    // entry (false).
    bool CanClose();
    bool HasUnsavedEntry() const; // a client entered or edited, with changes typed

public slots:
    void btnNewClientClick();
    void btnNewContactClick();
    void Newfromtemplate1Click();
    void Linkexternalfile1Click();
    void btnNewNotesClick();
    void btnNewAccountClick();
    void btnEditAccountClick();

    void btnNewLetterClick();
    void btnEditLetterClick();
    void btnPrintLetterClick();
    void btnDeleteLetterClick();
    void btnEditNotesClick();
    void btnPrintNotesClick();
    void btnDeleteNotesClick();
    void btnEditContactClick();
    void btnPrintContactClick();
    void btnDeleteContactClick();

    void btnGoClick();
    void btnAdvSearchClick();
    void btnClearSearchClick();
    void btnRefreshClick();
    void btnAddClientClick();
    void btnEditClientClick();
    void btnSaveClientClick();
    void btnCancelClientClick();
    void btnDeleteClientClick();
    void btnPrintClientClick();

private:
    void LoadClientList();
    void EndClientEdit();
    void SetTabsVisible(bool visible, int pageIndex);
    void ShowPage(int pageIndex);
    void ApplyMode(TRecordsMode mode);
    void Run(TClientAction action);
    void ReloadClientPages();
    void LabelOtherFields();
    bool IsEntering() const; // a client being entered or edited
    QList<QVariant> FieldValues() const;
    void StoreEntry();  // Add or Save, whichever the mode offers
    void CancelEntry(); // the mode's Cancel

    QTabWidget* m_pcRecords = nullptr;
    TClientSearchPage* m_searchPage = nullptr;
    TClientDetailsPage* m_detailsPage = nullptr;
    TContactsPage* m_contactsPage = nullptr;
    TDocumentList* m_documentsPage = nullptr;
    TNotesPage* m_notesPage = nullptr;
    TAccountsPage* m_accountsPage = nullptr;
    TfrmAdvancedSearch* m_advancedSearch = nullptr;
    TClient* m_client = nullptr;
    TClientFilter m_searchFilter; // empty: every client
    int m_returnClientId = 0;     // the client shown again when an entry is cancelled
    TRecordsMode m_mode = TRecordsMode::Start;
    bool m_listLoaded = false;
    TClientAction m_newAction = TClientAction::Add;
    TClientAction m_editAction = TClientAction::Cancel;
    QList<QVariant> m_valuesAtEntry; // the fields when the entry or edit began
    QShortcut* m_saveShortcut = nullptr;
    QShortcut* m_cancelShortcut = nullptr;
};
