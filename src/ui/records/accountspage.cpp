/*
 * Builds the client transactions page on top of TRecordListPage: a button bar, a hidden filter
 * box, the list and three read-only total fields. LoadAccounts fetches the rows for m_clientId
 * through TAccountList::List and keeps them in m_rows. It turns each row into display strings for
 * the list, then refreshes the totals from m_rows. The filter controls are read only when Apply or
 * Print list is clicked, through BuildAccountFilter. New, Edit and Delete go through the account
 * editor or TAccount and then reload the list without a filter. Every action reads m_clientId, and
 * saving reads the client details text.
 */
#include "records/accountspage.h"

#include "accounts/account_editor.h"
#include "accounts/accountprint.h"
#include "accounts/transactiontype.h"
#include "data/dayserial.h"
#include "data/money.h"
#include "shell/buttons.h"
#include "shell/messages.h"
#include "shell/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Column indexes of the list. ColId takes 0, so ColDate is 1 and ColDebit is 6.
enum Column { ColId, ColDate, ColType, ColRef, ColDescription, ColCredit, ColDebit };

// Each picker starts at today, in the locale's short date format, and disabled; the Date between
// checkbox enables both.
QDateEdit* datePicker(QWidget* parent, const char* name, const QString& accessibleName) {
    auto* picker = new QDateEdit(QDate::currentDate(), parent);
    picker->setObjectName(QLatin1String(name));
    picker->setAccessibleName(accessibleName);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    picker->setEnabled(false);
    return picker;
}
} // namespace

TAccountsPage::TAccountsPage(QWidget* parent)
    : TRecordListPage("lvAccounts", tr("Account transactions"),
                      {tr("Date"), tr("Type"), tr("Transaction ref"), tr("Description"),
                       tr("Credit"), tr("Debit")},
                      parent) {
    setObjectName(QStringLiteral("tsAccount"));
    auto* page = new QVBoxLayout(this);

    // The buttons across the top.
    auto* bar = new QHBoxLayout;
    m_btnFilter = MakeButton(this, "btnFilter", tr("Filter"), tr("Show or hide the filter"));
    // Checkable, so the button stays down while the filter box is shown.
    m_btnFilter->setCheckable(true);
    auto* btnNew = MakeButton(this, "btnNewAccount", tr("New"), tr("Add new item"));
    auto* btnEdit = MakeButton(this, "btnEditAccount", tr("Edit"), tr("Edit selected item"));
    auto* btnPrintList =
        MakeButton(this, "btnPrintAccountList", tr("Print list"), tr("Print accounts list"));
    auto* btnPrintItem =
        MakeButton(this, "btnPrintAccountItem", tr("Print item"), tr("Print account item"));
    auto* btnDelete = MakeButton(this, "btnDeleteAccount", tr("Delete"), tr("Delete selected item"));
    bar->addWidget(m_btnFilter);
    bar->addStretch(1);
    for (QPushButton* b : {btnNew, btnEdit, btnPrintList, btnPrintItem, btnDelete})
        bar->addWidget(b);
    page->addLayout(bar);

    // The filter box, hidden until "Filter" shows it.
    m_gbFilter = new QGroupBox(tr("Filter"), this);
    m_gbFilter->setObjectName(QStringLiteral("gbFilter"));
    auto* filter = new QHBoxLayout(m_gbFilter);
    m_chkFilterDates = new QCheckBox(tr("Date between"), m_gbFilter);
    m_chkFilterDates->setObjectName(QStringLiteral("chkFilterDates"));
    m_dtFilterFrom = datePicker(m_gbFilter, "dtFilterFrom", tr("Date between"));
    auto* andLabel = new QLabel(tr("and"), m_gbFilter);
    m_dtFilterTo = datePicker(m_gbFilter, "dtFilterTo", tr("and"));
    andLabel->setBuddy(m_dtFilterTo);
    m_chkFilterType = new QCheckBox(tr("Type equals"), m_gbFilter);
    m_chkFilterType->setObjectName(QStringLiteral("chkFilterType"));
    m_cmbFilterType = new QComboBox(m_gbFilter);
    m_cmbFilterType->setObjectName(QStringLiteral("cmbFilterType"));
    m_cmbFilterType->setAccessibleName(tr("Type equals"));
    m_cmbFilterType->addItems(TransactionTypes::pluralNames());
    m_cmbFilterType->setEnabled(false);
    auto* apply = MakeButton(m_gbFilter, "btnFilterApply", tr("Apply"), tr("Apply the filter"));
    auto* cancel =
        MakeButton(m_gbFilter, "btnFilterCancel", tr("Cancel"), tr("Show all transactions"));
    for (QWidget* w : std::initializer_list<QWidget*>{m_chkFilterDates, m_dtFilterFrom, andLabel,
                                                      m_dtFilterTo})
        filter->addWidget(w);
    filter->addSpacing(16);
    filter->addWidget(m_chkFilterType);
    filter->addWidget(m_cmbFilterType);
    filter->addStretch(1);
    filter->addWidget(apply);
    filter->addWidget(cancel);
    // Hidden at start; btnFilterClick shows and hides it.
    m_gbFilter->hide();
    page->addWidget(m_gbFilter);

    // The list.
    Model()->setRightAligned({ColCredit, ColDebit});
    QHeaderView* header = List()->horizontalHeader();
    FitDateColumn(ColDate, false);
    header->resizeSection(ColType, 80);
    header->resizeSection(ColRef, 110);
    // Description takes whatever width the fixed-size columns leave.
    header->setSectionResizeMode(ColDescription, QHeaderView::Stretch);
    header->resizeSection(ColCredit, 90);
    header->resizeSection(ColDebit, 90);
    page->addWidget(List(), 1);

    // The totals.
    auto* totals = new QHBoxLayout;
    auto* lblTotals = new QLabel(tr("Totals"), this);
    lblTotals->setObjectName(QStringLiteral("lblTotals"));
    QFont bold = lblTotals->font();
    bold.setBold(true);
    lblTotals->setFont(bold);
    totals->addWidget(lblTotals);
    totals->addStretch(1);
    // Each total is a read-only field starting at 0.00, with a label as its buddy and the caption
    // as its accessible name.
    const auto sum = [&](const char* name, const QString& caption) {
        auto* edit = new QLineEdit(QStringLiteral("0.00"), this);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignRight);
        edit->setMaximumWidth(130);
        auto* label = new QLabel(caption, this);
        label->setBuddy(edit);
        edit->setAccessibleName(caption);
        totals->addWidget(label);
        totals->addWidget(edit);
        return edit;
    };
    m_ledtCredits = sum("ledtCredits", tr("Credits"));
    m_ledtDebits = sum("ledtDebits", tr("Debits"));
    m_ledtBalance = sum("ledtBalance", tr("Balance"));
    page->addLayout(totals);

    connect(m_btnFilter, &QPushButton::clicked, this, &TAccountsPage::btnFilterClick);
    connect(m_chkFilterDates, &QCheckBox::toggled, this, &TAccountsPage::chkFilterDatesClick);
    connect(m_chkFilterType, &QCheckBox::toggled, this, &TAccountsPage::chkFilterTypeClick);
    connect(apply, &QPushButton::clicked, this, &TAccountsPage::btnFilterApplyClick);
    connect(cancel, &QPushButton::clicked, this, &TAccountsPage::btnFilterCancelClick);
    connect(btnNew, &QPushButton::clicked, this, &TAccountsPage::btnNewAccountClick);
    connect(btnEdit, &QPushButton::clicked, this, &TAccountsPage::btnEditAccountClick);
    connect(btnDelete, &QPushButton::clicked, this, &TAccountsPage::btnDeleteAccountClick);
    connect(btnPrintItem, &QPushButton::clicked, this, &TAccountsPage::btnPrintAccountItemClick);
    connect(btnPrintList, &QPushButton::clicked, this, &TAccountsPage::btnPrintAccountListClick);
    // Activating a row, as the base page signals it, opens that row for editing, the same as the
    // Edit button.
    connect(this, &TRecordListPage::activated, this, &TAccountsPage::btnEditAccountClick);
}

void TAccountsPage::LoadAccounts(const TAccountFilter& filter) {
    // Amounts are listed with InvoiceAmount::FromLines and the PercentTax setting.
    m_rows = TAccountList::List(m_clientId, filter, TAccountList::InvoiceAmount::FromLines,
                                TAppSettings::instance().PercentTax);
    QList<TListRow> rows;
    rows.reserve(m_rows.size());
    // Each list row pairs the transaction id with its six display strings in column order, Date to
    // Debit; the third part is left empty.
    for (const TAccountRow& r : m_rows)
        rows.append({r.id,
                     {DaySerial::formatDate(r.tdate), TransactionTypes::name(r.ttype), r.trans_ref,
                      r.tdesc, Money::format(r.credit), Money::format(r.debit)},
                     {}});
    SetRows(std::move(rows));
    // Totals are summed from m_rows, the rows just loaded, so they cover only what the filter let
    // through.
    UpdateAccountTotals();
}

void TAccountsPage::UpdateAccountTotals() {
    const TAccountTotals t = TAccountList::Totals(m_rows);
    m_ledtCredits->setText(Money::format(t.credits));
    m_ledtDebits->setText(Money::format(t.debits));
    m_ledtBalance->setText(Money::format(t.balance()));
    // The client owes money: the balance in red (its minus sign says so without colour).
    QPalette palette = m_ledtCredits->palette();
    if (t.balance() < 0)
        palette.setColor(QPalette::Text, QColor(0xC0, 0x00, 0x00));
    m_ledtBalance->setPalette(palette);
}

TAccountFilter TAccountsPage::BuildAccountFilter() const {
    TAccountFilter f;
    f.byDate = m_chkFilterDates->isChecked();
    f.from = m_dtFilterFrom->date();
    f.to = m_dtFilterTo->date();
    f.byType = m_chkFilterType->isChecked();
    // Both dates and the type are read even when their boxes are unchecked; byDate and byType say
    // which parts apply. The type is the combo's index, not its text.
    f.type = m_cmbFilterType->currentIndex();
    return f;
}

void TAccountsPage::btnFilterClick() {
    // isVisibleTo(this) asks whether the box is shown within the page, so the toggle still works
    // while the page itself is hidden.
    const bool show = !m_gbFilter->isVisibleTo(this);
    m_gbFilter->setVisible(show);
    // Keeps the button in step with the box when this slot is called other than by a click.
    m_btnFilter->setChecked(show);
    if (show)
        m_chkFilterDates->setFocus();
}

void TAccountsPage::chkFilterDatesClick() {
    m_dtFilterFrom->setEnabled(m_chkFilterDates->isChecked());
    m_dtFilterTo->setEnabled(m_chkFilterDates->isChecked());
}

void TAccountsPage::chkFilterTypeClick() {
    m_cmbFilterType->setEnabled(m_chkFilterType->isChecked());
}

void TAccountsPage::btnFilterApplyClick() {
    // Apply with neither criterion checked only shows a message; Cancel is the way to list
    // everything.
    if (!m_chkFilterDates->isChecked() && !m_chkFilterType->isChecked()) {
        TMessages::information(this, tr("Please select either a date range or a type to filter by"));
        return;
    }
    LoadAccounts(BuildAccountFilter());
}

void TAccountsPage::btnFilterCancelClick() {
    // Lists all transactions but leaves the filter controls as they are, so Print list still uses
    // them.
    LoadAccounts();
}

void TAccountsPage::EditAccount(TAccount& account) {
    TfrmAccountEditor editor(this);
    editor.SetAccount(&account);
    if (editor.exec() != QDialog::Accepted)
        return;
    TAccount* edited = editor.GetAccount();
    // The client details text is written into the transaction before every save, new or edited.
    edited->idetails = GetClientDetailsText();
    // The id returned by Save is selected after the unfiltered reload.
    const int id = edited->Save();
    LoadAccounts();
    SelectId(id);
}

void TAccountsPage::btnNewAccountClick() {
    // New does nothing without a positive client id.
    if (m_clientId <= 0)
        return;
    TAccount account(m_clientId);
    EditAccount(account);
}

void TAccountsPage::btnEditAccountClick() {
    // RequireSelection gives zero or less when no row can be used, and the action stops there.
    const int id = RequireSelection();
    if (id <= 0)
        return;
    TAccount account(m_clientId);
    account.Load(id);
    EditAccount(account);
}

void TAccountsPage::btnDeleteAccountClick() {
    const int id = RequireSelection();
    if (id <= 0)
        return;
    // The confirmation defaults to No, so pressing Enter keeps the item.
    if (TMessages::confirm(this, tr("Are you sure you want to delete this item?"), false,
                           QMessageBox::No) != QMessageBox::Yes)
        return;
    TAccount account(m_clientId);
    account.Load(id);
    account.Delete();
    // The row is removed by id first, then the list is reloaded without a filter.
    RemoveId(id);
    LoadAccounts();
}

void TAccountsPage::btnPrintAccountItemClick() {
    const int id = RequireSelection();
    if (id <= 0)
        return;
    TdmAccounts::PrintTransaction(this, id);
}

void TAccountsPage::btnPrintAccountListClick() {
    // The statement uses the filter as the controls show it now, whether or not it was applied.
    TdmAccounts::PrintStatement(this, m_clientId, GetClientDetailsText(), BuildAccountFilter());
}
