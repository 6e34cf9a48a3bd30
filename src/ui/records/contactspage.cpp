/*
 * Shows one client's contacts as a table on top of TRecordListPage, with a button bar, an optional
 * find row, and the New, Edit, Print and Delete actions. Each action opens a TfrmContactEditor,
 * copies its values into a TContact through copyFromEditor, stores it, then rebuilds the list
 * through LoadContacts and selects the row again. The list and every new contact are scoped by
 * m_clientId, so SetClientId has to come before LoadContacts. m_find is set by Find and cleared by
 * Clear, and LoadContacts passes it on as a filter. On every viewport resize, the name, address
 * and date-of-birth columns are given the width that the fixed-width columns leave free.
 */
#include "records/contactspage.h"

#include "data/dayserial.h"
#include "records/contact.h"
#include "records/contact_editor.h"
#include "shell/buttons.h"
#include "shell/messages.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// These are model column indexes, with ColId at 0. From ColFirstName on, the enum, the captions
// passed to the base class and the values built in LoadContacts share one order, so all three must
// change together.
enum Column {
    ColId,
    ColFirstName,
    ColLastName,
    ColAddress,
    ColDOB,
    ColWork,
    ColHome,
    ColMobile,
    ColEmail,
    ColFax
};

// The ten values of the editor into the contact.
void copyFromEditor(const TfrmContactEditor& editor, TContact& contact) {
    // Every value the editor exposes is overwritten, so New and Edit both store exactly what the
    // dialog shows. The id and client_id are left to the caller.
    contact.SetFirstname(editor.GetFirstName());
    contact.SetLastname(editor.GetLastName());
    contact.SetAddress(editor.GetAddress());
    contact.SetDOB(editor.GetDOB());
    contact.SetWork(editor.GetWork());
    contact.SetHome(editor.GetHome());
    contact.SetMobile(editor.GetMobile());
    contact.SetFax(editor.GetFax());
    contact.SetEmail(editor.GetEmail());
    contact.SetNotes(editor.GetNotes());
}
} // namespace

TContactsPage::TContactsPage(QWidget* parent)
    : TRecordListPage("lvContacts", tr("Contacts"),
                      {tr("First name(s)"), tr("Last name"), tr("Address"), tr("D.O.B"), tr("Work"),
                       tr("Home"), tr("Mobile"), tr("Email"), tr("Fax")},
                      parent) {
    setObjectName(QStringLiteral("tsContacts"));
    auto* page = new QVBoxLayout(this);

    auto* bar = new QHBoxLayout;
    m_btnNew = MakeButton(this, "btnNewContact", tr("New"));
    m_btnEdit = MakeButton(this, "btnEditContact", tr("Edit"));
    m_btnPrint = MakeButton(this, "btnPrintContact", tr("Print"));
    m_btnDelete = MakeButton(this, "btnDeleteContact", tr("Delete"));
    bar->addStretch(1);
    for (QPushButton* button : {m_btnNew, m_btnEdit, m_btnPrint, m_btnDelete})
        bar->addWidget(button);
    page->addLayout(bar);

    QHeaderView* header = List()->horizontalHeader();
    // The name, address and date of birth share the spare width; when the window is too
    // narrow for every column, each keeps a usable width and the list scrolls sideways.
    for (const int column : {ColWork, ColHome, ColMobile, ColFax})
        header->resizeSection(column, 100);
    header->resizeSection(ColEmail, 160);
    List()->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The filter sits on the viewport because that is the widget whose width ShareSpareWidth
    // divides up.
    List()->viewport()->installEventFilter(this);
    page->addWidget(List(), 1);

    connect(m_btnNew, &QPushButton::clicked, this, &TContactsPage::btnNewContactClick);
    connect(m_btnEdit, &QPushButton::clicked, this, &TContactsPage::btnEditContactClick);
    connect(m_btnPrint, &QPushButton::clicked, this, &TContactsPage::btnPrintContactClick);
    connect(m_btnDelete, &QPushButton::clicked, this, &TContactsPage::btnDeleteContactClick);
    // Activating a row opens it for editing, the same way Edit does.
    connect(this, &TRecordListPage::activated, this, &TContactsPage::btnEditContactClick);
}

void TContactsPage::AddFind() {
    // A second call returns early, so the find row is never added twice.
    if (m_edtFind)
        return;
    // On a row of its own under the buttons, so the field has room in a narrow window.
    auto* page = qobject_cast<QVBoxLayout*>(layout());
    auto* bar = new QHBoxLayout;
    page->insertLayout(1, bar);
    m_edtFind = new QLineEdit(this);
    m_edtFind->setObjectName(QStringLiteral("edtFindContact"));
    m_edtFind->setPlaceholderText(tr("Name or address"));
    auto* btnFind = MakeButton(this, "btnFindContact", tr("Find"),
                               tr("List the contacts whose name or address holds the text"));
    auto* btnClear = MakeButton(this, "btnClearFind", tr("Clear"), tr("List every contact"));
    btnFind->setDefault(true);
    bar->addWidget(MakeLabel(this, tr("F&ind:"), m_edtFind));
    bar->addWidget(m_edtFind, 1);
    bar->addWidget(btnFind);
    bar->addWidget(btnClear);
    // Tab order as read: the buttons, then the find row, then the list.
    setTabOrder(m_btnDelete, m_edtFind);
    setTabOrder(m_edtFind, btnFind);
    setTabOrder(btnFind, btnClear);
    setTabOrder(btnClear, List());
    connect(m_edtFind, &QLineEdit::returnPressed, this, &TContactsPage::btnFindContactClick);
    connect(btnFind, &QPushButton::clicked, this, &TContactsPage::btnFindContactClick);
    connect(btnClear, &QPushButton::clicked, this, &TContactsPage::btnClearFindClick);
}

void TContactsPage::btnFindContactClick() {
    // With no find field, the filter becomes empty.
    m_find = m_edtFind ? m_edtFind->text() : QString();
    LoadContacts();
}

void TContactsPage::btnClearFindClick() {
    m_find.clear(); // the field keeps its text, to find it again
    LoadContacts();
}

bool TContactsPage::eventFilter(QObject* watched, QEvent* event) {
    // The columns are re-shared on every viewport resize, and the event still goes on to the base
    // class filter.
    if (watched == List()->viewport() && event->type() == QEvent::Resize)
        ShareSpareWidth();
    return TRecordListPage::eventFilter(watched, event);
}

// Here fixed is the total width of every column outside the four shared ones. The spare width is
// split in proportion to the minimums, which total 480, and never drops below 480, so a narrow
// viewport makes the list scroll sideways. For example, with 560 fixed and a viewport 1560 wide,
// spare is 1000. First name gets 1000*100/480=208, last name 229, address 375, and the date of
// birth gets the rest, 188.
void TContactsPage::ShareSpareWidth() {
    static constexpr struct {
        int column;
        int minimum;
    } sharing[] = {{ColFirstName, 100}, {ColLastName, 110}, {ColAddress, 180}, {ColDOB, 90}};
    QHeaderView* header = List()->horizontalHeader();
    int fixed = 0;
    for (int column = 0; column < header->count(); ++column)
        fixed += header->sectionSize(column);
    int minimums = 0;
    for (const auto& s : sharing) {
        fixed -= header->sectionSize(s.column);
        minimums += s.minimum;
    }
    const int spare = std::max(minimums, List()->viewport()->width() - fixed);
    int given = 0;
    for (const auto& s : sharing) {
        // Because the date-of-birth column is last and takes what is left, the four widths add up
        // exactly to spare despite the truncating divisions.
        const int width = s.column == ColDOB ? spare - given : spare * s.minimum / minimums;
        header->resizeSection(s.column, width);
        given += width;
    }
}

// Each row carries the id, then the nine shown strings in column order, then an empty extra value.
// The date of birth is formatted through DaySerial.
void TContactsPage::LoadContacts() {
    QList<TListRow> rows;
    const QList<TContact> contacts = TContact::List(m_clientId, m_find);
    rows.reserve(contacts.size());
    for (const TContact& c : contacts) {
        rows.append({c.id,
                     {c.Firstname, c.Lastname, c.Address, DaySerial::formatDateOrDateTime(c.DOB),
                      c.Work, c.Home, c.Mobile, c.Email, c.Fax},
                     {}});
    }
    SetRows(std::move(rows));
}

void TContactsPage::btnNewContactClick() {
    TfrmContactEditor editor(this);
    // On Cancel, nothing is stored.
    if (editor.exec() != QDialog::Accepted)
        return;
    TContact contact(m_clientId);
    copyFromEditor(editor, contact);
    // Add returns the new id, which is used to select the row once the list is rebuilt.
    const int id = contact.Add();
    LoadContacts();
    SelectId(id);
}

void TContactsPage::btnEditContactClick() {
    const int id = RequireSelection();
    // An id of zero or below from RequireSelection means there is no row to act on.
    if (id <= 0)
        return;
    TfrmContactEditor editor(this);
    TContact contact;
    contact.Load(id);
    editor.SetContact(contact);
    if (editor.exec() != QDialog::Accepted)
        return;
    copyFromEditor(editor, contact);
    // A contact deleted meanwhile is stored again for the client whose list it was in.
    if (contact.client_id == 0)
        contact.client_id = m_clientId;
    contact.Update();
    LoadContacts();
    SelectId(contact.id);
}

void TContactsPage::btnPrintContactClick() {
    const int id = RequireSelection();
    if (id <= 0)
        return;
    // This editor is never shown. It only carries the loaded values to Print.
    TfrmContactEditor editor(this);
    TContact contact(m_clientId);
    contact.Load(id);
    editor.SetContact(contact);
    editor.Print();
}

void TContactsPage::btnDeleteContactClick() {
    const int id = RequireSelection();
    if (id <= 0)
        return;
    // The dialog defaults to No, and only an explicit Yes goes on to delete.
    if (TMessages::confirm(this, tr("Are you sure you want to delete this contact?"), false,
                           QMessageBox::No) != QMessageBox::Yes)
        return;
    TContact::Delete(id);
    // The row is removed from the list rather than the whole list being reloaded.
    RemoveId(id);
}
