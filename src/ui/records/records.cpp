/*
 * Manages client records in one tab control: a search page, a details page, and the client's
 * contacts, documents, notes and accounts pages, all working on one owned TClient. Every change of
 * state goes through ApplyMode. It takes the row for a mode from the TRecordsModes table and sets
 * from it the two mode buttons' captions and actions, which controls are enabled, whether the
 * fields are read-only, which tabs show and which page is in front. The two mode buttons reach the
 * click handlers through Run. m_returnClientId holds the client to show again when an entry is
 * cancelled. m_searchFilter holds the filter that every reload of the client list uses.
 */
#include "records/records.h"

#include "data/client.h"
#include "documents/documentlist.h"
#include "print/rptclient.h"
#include "records/clientdetailspage.h"
#include "records/clientlistmodel.h"
#include "records/clientsearchpage.h"
#include "records/accountspage.h"
#include "records/contactspage.h"
#include "records/notespage.h"
#include "search/advanced_search.h"
#include "shell/accessibletabs.h"
#include "shell/boundcontrols.h"
#include "shell/messages.h"
#include "shell/settings.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

// The order of steps matters. The TClient must exist before the documents page gets it and before
// its controls are bound to the details page. The shortcuts must exist before ApplyMode enables
// them.
TfmeRecords::TfmeRecords(QWidget* parent) : QWidget(parent), m_client(new TClient) {
    setObjectName(QStringLiteral("fmeRecords"));
    // The client's own pages are hidden while a client is entered; readers must know that.
    InstallAccessibleTabs();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pcRecords = new QTabWidget(this);
    m_pcRecords->setObjectName(QStringLiteral("pcRecords"));
    m_searchPage = new TClientSearchPage;
    m_detailsPage = new TClientDetailsPage;
    m_pcRecords->addTab(m_searchPage, tr("Search"));
    m_pcRecords->addTab(m_detailsPage, tr("Client details"));
    m_contactsPage = new TContactsPage;
    m_documentsPage = new TDocumentList(TDocumentList::Kind::Client);
    // The documents page gets the client object itself, once. The contacts, notes and accounts
    // pages instead get the client's id on every ReloadClientPages.
    m_documentsPage->SetClient(m_client);
    m_notesPage = new TNotesPage;
    m_pcRecords->addTab(m_contactsPage, tr("Client contacts"));
    m_pcRecords->addTab(m_documentsPage, tr("Client documents and files"));
    m_pcRecords->addTab(m_notesPage, tr("General client notes"));
    m_accountsPage = new TAccountsPage;
    // The lambda reads the details page each time it is called, so the accounts page sees the
    // current fields. For example, company "Acme" and address "1 Road" give "Acme\r1 Road".
    m_accountsPage->SetClientDetails([this] {
        return m_detailsPage->CompanyName() + u'\r' + m_detailsPage->Address();
    });
    m_pcRecords->addTab(m_accountsPage, tr("Client accounts"));
    layout->addWidget(m_pcRecords);

    // FieldValues and SetReadOnlyAll both work over these bound controls, so the binding must come
    // before the first ApplyMode.
    m_client->controls.BindControls(TWidgetNode(m_detailsPage));

    connect(m_searchPage->btnGo(), &QPushButton::clicked, this, &TfmeRecords::btnGoClick);
    connect(m_searchPage->btnAdvSearch(), &QPushButton::clicked, this,
            &TfmeRecords::btnAdvSearchClick);
    connect(m_searchPage->btnClearSearch(), &QPushButton::clicked, this,
            &TfmeRecords::btnClearSearchClick);
    connect(m_searchPage->btnRefresh(), &QPushButton::clicked, this, &TfmeRecords::btnRefreshClick);
    connect(m_searchPage, &TClientSearchPage::clientActivated, this, &TfmeRecords::OpenClient);
    // The two mode buttons run whatever action the current mode gives them.
    connect(m_detailsPage->btnNewClient(), &QPushButton::clicked, this,
            [this] { Run(m_newAction); });
    connect(m_detailsPage->btnEditClient(), &QPushButton::clicked, this,
            [this] { Run(m_editAction); });
    connect(m_detailsPage->btnPrintClient(), &QPushButton::clicked, this,
            &TfmeRecords::btnPrintClientClick);
    connect(m_detailsPage->btnDeleteClient(), &QPushButton::clicked, this,
            &TfmeRecords::btnDeleteClientClick);
    // While a client is entered or edited: Ctrl+S stores it, Esc cancels.
    m_saveShortcut = new QShortcut(QKeySequence::Save, m_detailsPage);
    // The shortcut fires only while focus is inside the details page, so Ctrl+S or Esc typed on
    // another page or in the search box is not taken by it.
    m_saveShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(m_saveShortcut, &QShortcut::activated, this, &TfmeRecords::StoreEntry);
    m_cancelShortcut = new QShortcut(QKeySequence::Cancel, m_detailsPage);
    m_cancelShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(m_cancelShortcut, &QShortcut::activated, this, &TfmeRecords::CancelEntry);

    // Start shows only the search and details tabs, with the search page in front. This call also
    // gives m_newAction and m_editAction their first values from the table.
    ApplyMode(TRecordsMode::Start);
    LabelOtherFields();
    // The first list load runs from the event loop, where a database error reaches the
    // application's handler instead of escaping the main window's constructor.
    QTimer::singleShot(0, this, [this] {
        // Any search, refresh or settings change that loaded the list before this runs has already
        // set m_listLoaded, so the list is not loaded twice.
        if (!m_listLoaded)
            LoadClientList();
    });
}

TfmeRecords::~TfmeRecords() {
    delete m_client;
}

TClient& TfmeRecords::Client() {
    return *m_client;
}
QPushButton* TfmeRecords::btnEditClient() const {
    return m_detailsPage->btnEditClient();
}
QLineEdit* TfmeRecords::edtQuickSearch() const {
    return m_searchPage->edtQuickSearch();
}

TfrmAdvancedSearch* TfmeRecords::AdvancedSearch() {
    // The dialog is parented to this view and reused, so the criteria a user built stay listed the
    // next time it opens.
    if (!m_advancedSearch)
        m_advancedSearch = new TfrmAdvancedSearch(this);
    return m_advancedSearch;
}

// The buttons' actions are stored here and looked up by Run at click time, so a button's action
// always follows the current mode, never the mode at connect time.
void TfmeRecords::ApplyMode(TRecordsMode mode) {
    const TRecordsModeRow& row = TRecordsModes::Row(mode);
    m_mode = mode;
    m_newAction = row.newButton;
    m_editAction = row.editButton;
    QPushButton* btnNew = m_detailsPage->btnNewClient();
    QPushButton* btnEdit = m_detailsPage->btnEditClient();
    btnNew->setText(TRecordsModes::Caption(row.newButton));
    btnNew->setToolTip(TRecordsModes::Hint(row.newButton));
    btnEdit->setText(TRecordsModes::Caption(row.editButton));
    btnEdit->setToolTip(TRecordsModes::Hint(row.editButton));
    btnEdit->setEnabled(row.editEnabled);
    m_detailsPage->btnPrintClient()->setEnabled(row.printDeleteEnabled);
    m_detailsPage->btnDeleteClient()->setEnabled(row.printDeleteEnabled);
    m_client->controls.SetReadOnlyAll(row.fieldsReadOnly);
    m_saveShortcut->setEnabled(IsEntering());
    m_cancelShortcut->setEnabled(IsEntering());
    // The snapshot is taken after the caller has cleared or loaded the fields. A new entry with
    // nothing typed, or an edit with nothing changed, therefore counts as unchanged.
    if (IsEntering())
        m_valuesAtEntry = FieldValues();

    // The two values of DetailsPage and SearchPage are 0 and 1. With six tabs, SearchAndDetails
    // shows indices 0 and 1 and hides 2 to 5. None hides all six, and All shows all six.
    for (int i = 0; i < m_pcRecords->count(); ++i) {
        const bool shown = row.tabs == TTabsShown::All ||
                           (row.tabs == TTabsShown::SearchAndDetails && i <= DetailsPage);
        m_pcRecords->setTabVisible(i, shown);
    }
    // With every tab hidden the bar is hidden too, so only the active page shows and the user
    // finishes the entry before going elsewhere.
    m_pcRecords->tabBar()->setVisible(row.tabs != TTabsShown::None);
    ShowPage(row.activePage);
}

void TfmeRecords::ShowPage(int pageIndex) {
    // The page is made visible after it becomes current, because hiding its tab can also hide the
    // page widget itself.
    m_pcRecords->setCurrentIndex(pageIndex);
    // A page control hides the page of a hidden tab; the active page must show regardless.
    m_pcRecords->currentWidget()->setVisible(true);
}

void TfmeRecords::SetTabsVisible(bool visible, int pageIndex) {
    for (int i = 0; i < m_pcRecords->count(); ++i)
        m_pcRecords->setTabVisible(i, visible);
    m_pcRecords->tabBar()->setVisible(visible);
    ShowPage(pageIndex);
}

void TfmeRecords::Run(TClientAction action) {
    switch (action) {
    case TClientAction::Add:
        btnAddClientClick();
        break;
    case TClientAction::New:
        btnNewClientClick();
        break;
    case TClientAction::Cancel:
        btnCancelClientClick();
        break;
    case TClientAction::Edit:
        btnEditClientClick();
        break;
    case TClientAction::Save:
        btnSaveClientClick();
        break;
    }
}

// True only in New and Editing, the two modes in which the fields can be stored or discarded.
bool TfmeRecords::IsEntering() const {
    return m_mode == TRecordsMode::New || m_mode == TRecordsMode::Editing;
}

// There is one value per bound control, in binding order. The comparison with m_valuesAtEntry
// relies on the same count and order each time.
QList<QVariant> TfmeRecords::FieldValues() const {
    QList<QVariant> values;
    for (int i = 0; i < m_client->controls.Count(); ++i)
        values << m_client->controls.Items(i).GetValue();
    return values;
}

// New stores through Add and Editing through Save. In any other mode this does nothing, so a
// shortcut reaching it outside an entry has no effect.
void TfmeRecords::StoreEntry() {
    if (m_mode == TRecordsMode::New)
        btnAddClientClick();
    else if (m_mode == TRecordsMode::Editing)
        btnSaveClientClick();
}

void TfmeRecords::CancelEntry() {
    if (IsEntering())
        btnCancelClientClick();
}

bool TfmeRecords::HasUnsavedEntry() const {
    // The lists are compared element by element. Typing a change and then typing the old text back
    // counts as unchanged.
    return IsEntering() && FieldValues() != m_valuesAtEntry;
}

bool TfmeRecords::CanClose() {
    // Nothing typed since the entry began: nothing to lose, nothing to ask.
    if (!HasUnsavedEntry())
        return true;
    // Yes stores, and No discards. Any other result, such as the dialog being closed, returns
    // false and keeps the window open.
    switch (TMessages::confirm(this, tr("Save changes to this client?"), true)) {
    case QMessageBox::Yes:
        StoreEntry();
        // A successful Add or Save ends in btnCancelClientClick, which applies Viewing. An empty
        // company name, or a declined duplicate name, leaves the mode as it was, so this returns
        // false.
        return !IsEntering(); // a failed check (no company name) keeps the entry open
    case QMessageBox::No:
        CancelEntry();
        return true;
    default:
        return false;
    }
}

void TfmeRecords::LabelOtherFields() {
    const TAppSettings& settings = TAppSettings::instance();
    // The details page's three Other fields take the captions currently configured in the
    // application settings.
    m_detailsPage->SetOtherCaptions(settings.Other1Name, settings.Other2Name, settings.Other3Name);
}

void TfmeRecords::LoadClientList() {
    // Setting the flag first makes the constructor's deferred load a no-op when this runs earlier.
    m_listLoaded = true;
    // The selected client's id is read before the model's rows are replaced and selected again
    // afterwards, so a reload keeps the user's place in the list.
    const int selected = m_searchPage->SelectedId();
    m_searchPage->model()->setRows(TClientList::Load(m_searchFilter));
    m_searchPage->SelectId(selected);
}

void TfmeRecords::ReloadClientPages() {
    // The pages get the client id before their Load calls, because those calls take no id and load
    // for the id set here.
    m_contactsPage->SetClientId(m_client->id);
    m_notesPage->SetClientId(m_client->id);
    m_accountsPage->SetClientId(m_client->id);
    // The notes viewer belongs to the client it showed a note of.
    m_notesPage->memNoteViewer()->clear();
    LoadContacts();
    // -1 loads the client's documents of every type.
    LoadDocuments(-1);
    LoadNotes();
    LoadAccounts();
}

void TfmeRecords::LoadAccounts() {
    m_accountsPage->LoadAccounts();
}
void TfmeRecords::LoadAccounts(const TAccountFilter& filter) {
    m_accountsPage->LoadAccounts(filter);
}
void TfmeRecords::SelectAccount(int id) {
    m_accountsPage->SelectAccount(id);
}
QString TfmeRecords::GetClientDetailsText() const {
    return m_accountsPage->GetClientDetailsText();
}

void TfmeRecords::LoadDocuments(int type) {
    m_documentsPage->LoadDocuments(type);
}
void TfmeRecords::LoadNotes() {
    m_notesPage->LoadNotes();
}
void TfmeRecords::LoadContacts() {
    m_contactsPage->LoadContacts();
}
void TfmeRecords::SelectDocument(int id) {
    m_documentsPage->SelectDocument(id);
}
void TfmeRecords::SelectNote(int id) {
    m_notesPage->SelectNote(id);
}
void TfmeRecords::SelectContact(int id) {
    m_contactsPage->SelectContact(id);
}

void TfmeRecords::OpenClient(int id) {
    // An id with no row (a stale hit, a client deleted meanwhile) leaves the view as it was,
    // rather than showing the previous client's fields under a "viewing" state.
    if (id <= 0 || !TClientList::Exists(id))
        return;
    m_client->Load(id);
    ReloadClientPages();
    // Setting the return id before btnCancelClientClick makes that call switch to Viewing and
    // reload this same client, instead of showing a blank page.
    m_returnClientId = id;
    btnCancelClientClick();
    // Viewing's row already puts the details page in front. This call keeps that true whatever
    // page the caller was on.
    ShowPage(DetailsPage);
    m_searchPage->SelectId(id);
}

void TfmeRecords::ShowBlankClient() {
    // The fields are cleared in every mode. Only the mode change is skipped while in New.
    m_client->Clear();
    // The main window's new-client command calls this right after New: the entry stays in
    // mode New, with its Cancel, instead of stranding the user on a page with no way back.
    if (m_mode == TRecordsMode::New)
        return;
    ApplyMode(TRecordsMode::Blank);
}

void TfmeRecords::RefreshAfterSettings() {
    LabelOtherFields();
    LoadClientList();
}

void TfmeRecords::btnNewClientClick() {
    // The viewed client is remembered so that Cancel can bring it back. When none is loaded, the
    // id is 0 and Cancel shows a blank page instead.
    m_returnClientId = m_client->id;
    m_client->Clear();
    ApplyMode(TRecordsMode::New);
    m_detailsPage->FocusFirstField();
}

void TfmeRecords::btnAddClientClick() {
    const QString name = m_detailsPage->CompanyName();
    // A name of only spaces also fails this check, because it is trimmed first.
    if (name.trimmed().isEmpty()) {
        TMessages::error(this, tr("A Company name is required for each record"));
        m_detailsPage->FocusFirstField();
        return;
    }
    // A name already in use is only a warning: OK goes on and creates a second client with that
    // name.
    if (TClient::CompanyNameInUse(name) &&
        TMessages::okCancel(this, tr("A record already exists with this company name, continue "
                                     "to create this record?")) != QMessageBox::Ok) {
        return;
    }
    const int id = m_client->Insert();
    // OpenClient ignores an id of zero or below, or an id with no row. In that case the mode stays
    // New and the fields keep what was typed.
    OpenClient(id);
    LoadClientList();
    // OpenClient selected the id before the list was reloaded with the new row in it, so the
    // selection is made again here.
    m_searchPage->SelectId(id);
}

void TfmeRecords::btnEditClientClick() {
    // Without a loaded client there is nothing to edit, so the mode is left unchanged.
    if (m_client->id <= 0)
        return;
    ApplyMode(TRecordsMode::Editing);
    m_detailsPage->FocusFirstField();
}

void TfmeRecords::btnSaveClientClick() {
    // This is the same company-name check as Add. Unlike Add, Save does not ask about a duplicate
    // name.
    if (m_detailsPage->CompanyName().trimmed().isEmpty()) {
        TMessages::error(this, tr("A Company name is required for each record"));
        m_detailsPage->FocusFirstField();
        return;
    }
    m_client->Update();
    // This call ends the edit and reloads the stored client, so the fields show what was actually
    // saved.
    btnCancelClientClick();
}

void TfmeRecords::EndClientEdit() {
    ApplyMode(TRecordsMode::Viewing);
}

void TfmeRecords::btnCancelClientClick() {
    // Viewing is applied before the reload or the blank page. For example, cancelling a New
    // started from Start (return id 0) goes to Viewing, then ShowBlankClient applies Blank, since
    // the mode is no longer New.
    EndClientEdit();
    if (m_returnClientId > 0)
        m_client->Load(m_returnClientId);
    else
        ShowBlankClient();
}

void TfmeRecords::btnDeleteClientClick() {
    if (m_client->id <= 0)
        return;
    // The question defaults to No, so pressing Enter at it does not delete the client.
    if (TMessages::confirm(this, tr("Are you sure you want to delete this client?"), false,
                           QMessageBox::No) != QMessageBox::Yes)
        return;
    m_client->Delete();
    // Clearing the return id stops a later Cancel from reloading the deleted client.
    m_returnClientId = 0;
    ShowBlankClient();
    // Deleted is applied after Blank, so its row decides the final buttons. Here the fields are
    // read-only, and New is the only way on.
    ApplyMode(TRecordsMode::Deleted);
    LoadClientList();
}

void TfmeRecords::btnPrintClientClick() {
    if (m_client->id > 0)
        PrintClientSheet(this, m_client->id);
}

void TfmeRecords::btnGoClick() {
    const QString text = m_searchPage->edtQuickSearch()->text();
    // A client number opens that client; a number no client has is searched for as text
    // (it may be part of a telephone number).
    if (const int id = TClientList::QuickSearchId(text); id > 0 && TClientList::Exists(id)) {
        OpenClient(id);
        return;
    }
    // Empty text resets to the empty filter, which lists every client.
    m_searchFilter = text.isEmpty() ? TClientFilter{} : TClientList::QuickSearchFilter(text);
    LoadClientList();
}

void TfmeRecords::btnAdvSearchClick() {
    TfrmAdvancedSearch* dialog = AdvancedSearch();
    // Cancelling the dialog keeps the previous filter and does not reload the list.
    if (dialog->exec() != QDialog::Accepted)
        return;
    m_searchFilter = dialog->Condition();
    LoadClientList();
}

void TfmeRecords::btnClearSearchClick() {
    // The empty filter lists every client.
    m_searchFilter = {};
    LoadClientList();
}

void TfmeRecords::btnRefreshClick() {
    LoadClientList();
}

// The client's pages run their own commands; these are the main window's way to them.
void TfmeRecords::btnNewContactClick() {
    // Creating a contact needs a loaded client. Edit, print and delete go to the page unchecked
    // and act on whatever the page has selected.
    if (m_client->id > 0)
        m_contactsPage->btnNewContactClick();
}
void TfmeRecords::btnEditContactClick() {
    m_contactsPage->btnEditContactClick();
}
void TfmeRecords::btnPrintContactClick() {
    m_contactsPage->btnPrintContactClick();
}
void TfmeRecords::btnDeleteContactClick() {
    m_contactsPage->btnDeleteContactClick();
}
void TfmeRecords::btnNewLetterClick() {
    m_documentsPage->btnNewClick();
}
void TfmeRecords::Newfromtemplate1Click() {
    // Both new-document commands need a loaded client to attach the document or file to.
    if (m_client->id > 0)
        m_documentsPage->NewDocument();
}
void TfmeRecords::Linkexternalfile1Click() {
    if (m_client->id > 0)
        m_documentsPage->NewAttachment();
}
void TfmeRecords::btnEditLetterClick() {
    m_documentsPage->btnEditClick();
}
void TfmeRecords::btnPrintLetterClick() {
    m_documentsPage->btnPrintClick();
}
void TfmeRecords::btnDeleteLetterClick() {
    m_documentsPage->btnDeleteClick();
}
void TfmeRecords::btnNewNotesClick() {
    // New notes and new accounts are likewise only offered to the page once a client is loaded.
    if (m_client->id > 0)
        m_notesPage->btnNewNotesClick();
}
void TfmeRecords::btnEditNotesClick() {
    m_notesPage->btnEditNotesClick();
}
void TfmeRecords::btnPrintNotesClick() {
    m_notesPage->btnPrintNotesClick();
}
void TfmeRecords::btnDeleteNotesClick() {
    m_notesPage->btnDeleteNotesClick();
}
void TfmeRecords::btnNewAccountClick() {
    if (m_client->id > 0)
        m_accountsPage->btnNewAccountClick();
}
void TfmeRecords::btnEditAccountClick() {
    m_accountsPage->btnEditAccountClick();
}
