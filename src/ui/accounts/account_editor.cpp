/*
 * Two dialogs for editing one account transaction. TfrmAccountEditor is filled from a TAccount by
 * SetAccount. The user can then change the type, date, reference and description, and either a
 * single amount or a list of invoice lines. GetAccount writes these fields back into that same
 * object. Invoice lines exist only in the tree widget until GetAccount reads them; each row keeps
 * its stored description under DescriptionRole beside the text it shows. TfrmAccountItemEditor is
 * created on first use and reused to edit one line at a time, and OK on an invoice copies the
 * computed total into the amount field.
 */
#include "accounts/account_editor.h"

#include "accounts/account.h"
#include "accounts/accountprint.h"
#include "accounts/amountfield.h"
#include "accounts/transactiontype.h"
#include "data/dayserial.h"
#include "data/money.h"
#include "data/storedtext.h"
#include "shell/buttons.h"
#include "shell/messages.h"
#include "shell/settings.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Stored text keeps CR LF; the edit boxes work with line feeds.
QString shownText(QString stored) {
    // CR LF pairs are replaced first and lone CRs after; in the other order each CR LF would
    // become two line feeds. Example: "a\r\nb\rc" becomes "a\nb\nc".
    stored.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    stored.replace(u'\r', u'\n');
    return stored;
}

constexpr int DescriptionRole = Qt::UserRole; // the line's description as stored
// Column indexes of the invoice tree: description first, price second.
constexpr int ColDescription = 0;
constexpr int ColPrice = 1;
} // namespace

// ---------------------------------------------------------------------------------------
// Invoice item editor

TfrmAccountItemEditor::TfrmAccountItemEditor(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAccountItemEditor"));
    setWindowTitle(tr("Invoice item editor"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    m_memDesc = new QPlainTextEdit(this);
    m_memDesc->setObjectName(QStringLiteral("memDesc"));
    // Tab moves on to the price field instead of typing a tab into the description.
    m_memDesc->setTabChangesFocus(true);
    layout->addWidget(MakeLabel(this, tr("Description:"), m_memDesc));
    layout->addWidget(m_memDesc, 1);
    m_edtPrice = new QLineEdit(QStringLiteral("0.00"), this);
    m_edtPrice->setObjectName(QStringLiteral("edtPrice"));
    m_edtPrice->setAlignment(Qt::AlignRight);
    // The key filter lets only digits, '-' and '.' be typed; whatever else arrives, such as a
    // paste, is judged by edtPriceExit when the field is left.
    TAmountKeyFilter::install(m_edtPrice);
    auto* priceRow = new QHBoxLayout;
    priceRow->addWidget(MakeLabel(this, tr("Price:"), m_edtPrice));
    priceRow->addWidget(m_edtPrice);
    priceRow->addStretch(1);
    layout->addLayout(priceRow);
    connect(m_edtPrice, &QLineEdit::editingFinished, this, &TfrmAccountItemEditor::edtPriceExit);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = MakeButton(this, "btnOk", tr("Ok"));
    ok->setDefault(true);
    auto* cancel = MakeButton(this, "btnCancel", tr("Cancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // The price is normalised before accept(), so after an accepted run Price() returns text that
    // has passed through Money::format, even if the field still had focus.
    connect(ok, &QPushButton::clicked, this, [this] {
        edtPriceExit();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 260);
}

// Called before each exec() of the shared editor. The stored description has its CR LF turned into
// line feeds for the edit box, the price goes in as given, and focus starts on the description.
void TfrmAccountItemEditor::SetItem(const QString& description, const QString& price) {
    m_memDesc->setPlainText(shownText(description));
    m_edtPrice->setText(price);
    m_memDesc->setFocus();
}

QString TfrmAccountItemEditor::Description() const {
    // Hands back the text in the stored line-break form, the reverse of what SetItem did on the
    // way in.
    return StoredText::WithCrLf(m_memDesc->toPlainText());
}

QString TfrmAccountItemEditor::Price() const {
    return m_edtPrice->text();
}

void TfrmAccountItemEditor::edtPriceExit() {
    // A price that is no number counts as nothing, without a message.
    qint64 cents = 0;
    // When Money::parse fails, cents is forced to 0 whatever parse left in it, so the field then
    // shows Money::format(0).
    if (!Money::parse(m_edtPrice->text(), &cents))
        cents = 0;
    m_edtPrice->setText(Money::format(cents));
}

// ---------------------------------------------------------------------------------------
// Account transaction editor

TfrmAccountEditor::TfrmAccountEditor(QWidget* parent) : QDialog(parent) {
    // Builds the form from top to bottom: a grid of the common fields, then the invoice group,
    // then the button row. cmbTransTypeChange later shows or hides the amount row and the invoice
    // group.
    setObjectName(QStringLiteral("frmAccountEditor"));
    setWindowTitle(tr("Account transaction editor"));
    auto* layout = new QVBoxLayout(this);

    auto* form = new QGridLayout;
    m_cmbTransType = new QComboBox(this);
    m_cmbTransType->setObjectName(QStringLiteral("cmbTransType"));
    // Combo indexes are used as transaction type values: SetAccount puts ttype in as the index and
    // GetAccount reads the index back as ttype, so the list order must follow the type numbers.
    m_cmbTransType->addItems(TransactionTypes::names());
    m_dtTransDate = new QDateEdit(QDate::currentDate(), this);
    m_dtTransDate->setObjectName(QStringLiteral("dtTransDate"));
    m_dtTransDate->setCalendarPopup(true);
    // Dates are shown in the application locale's short format.
    m_dtTransDate->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    m_edtTransRef = new QLineEdit(this);
    m_edtTransRef->setObjectName(QStringLiteral("edtTransRef"));
    m_memDesc = new QPlainTextEdit(this);
    m_memDesc->setObjectName(QStringLiteral("memDesc"));
    m_memDesc->setTabChangesFocus(true);
    // Three text lines plus 12 pixels; with a line spacing of 16 the box is 60 pixels high.
    m_memDesc->setFixedHeight(m_memDesc->fontMetrics().lineSpacing() * 3 + 12);
    m_edtAmount = new QLineEdit(QStringLiteral("0"), this);
    m_edtAmount->setObjectName(QStringLiteral("edtAmount"));
    m_edtAmount->setAlignment(Qt::AlignRight);
    m_edtAmount->setMaximumWidth(160);
    TAmountKeyFilter::install(m_edtAmount);
    // The label is kept in a member so cmbTransTypeChange can hide it together with the field.
    m_lblAmount = MakeLabel(this, tr("Amount:"), m_edtAmount);

    form->addWidget(MakeLabel(this, tr("Transaction type:"), m_cmbTransType), 0, 0);
    form->addWidget(m_cmbTransType, 0, 1, Qt::AlignLeft);
    form->addWidget(MakeLabel(this, tr("Transaction date:"), m_dtTransDate), 1, 0);
    form->addWidget(m_dtTransDate, 1, 1, Qt::AlignLeft);
    form->addWidget(MakeLabel(this, tr("Transaction ref:"), m_edtTransRef), 2, 0);
    form->addWidget(m_edtTransRef, 2, 1);
    form->addWidget(MakeLabel(this, tr("Description:"), m_memDesc), 3, 0, Qt::AlignTop);
    form->addWidget(m_memDesc, 3, 1);
    form->addWidget(m_lblAmount, 4, 0);
    form->addWidget(m_edtAmount, 4, 1, Qt::AlignLeft);
    form->setColumnStretch(1, 1);
    layout->addLayout(form);

    // The invoice lines with their buttons and sums.
    m_gbInvoice = new QGroupBox(tr("Invoice items"), this);
    m_gbInvoice->setObjectName(QStringLiteral("gbInvoice"));
    auto* invoice = new QGridLayout(m_gbInvoice);
    m_lvInvoiceItems = new QTreeWidget(m_gbInvoice);
    m_lvInvoiceItems->setObjectName(QStringLiteral("lvInvoiceItems"));
    m_lvInvoiceItems->setAccessibleName(tr("Invoice items"));
    m_lvInvoiceItems->setColumnCount(2);
    m_lvInvoiceItems->setHeaderLabels({tr("Description"), tr("Price")});
    m_lvInvoiceItems->headerItem()->setTextAlignment(ColPrice, Qt::AlignRight | Qt::AlignVCenter);
    m_lvInvoiceItems->setRootIsDecorated(false);
    m_lvInvoiceItems->setUniformRowHeights(false);
    m_lvInvoiceItems->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lvInvoiceItems->header()->setStretchLastSection(false);
    m_lvInvoiceItems->header()->setSectionResizeMode(ColDescription, QHeaderView::Stretch);
    m_lvInvoiceItems->header()->resizeSection(ColPrice, 100);
    m_lvInvoiceItems->setMinimumHeight(123);
    // The list spans rows 0 to 5 of column 0. The five buttons take rows 0 to 4 of column 1, and
    // row 5 stretches so the buttons stay packed at the top.
    invoice->addWidget(m_lvInvoiceItems, 0, 0, 6, 1);
    m_btnAdd = MakeButton(m_gbInvoice, "btnAddInvoiceItem", tr("Add"), tr("Add an invoice item"));
    m_btnEdit = MakeButton(m_gbInvoice, "btnEditInvoiceItem", tr("Edit"),
                           tr("Edit the selected item"));
    m_btnDelete = MakeButton(m_gbInvoice, "btnDeleteInvoiceItem", tr("Delete"),
                             tr("Delete the selected item"));
    m_btnMoveUp = MakeButton(m_gbInvoice, "btnMoveUp", tr("Move up"));
    m_btnMoveDown = MakeButton(m_gbInvoice, "btnMoveDown", tr("Move down"));
    int row = 0;
    for (QPushButton* b : {m_btnAdd, m_btnEdit, m_btnDelete, m_btnMoveUp, m_btnMoveDown}) {
        // Not auto-default, so pressing Enter while one of these has focus reaches OK rather than
        // clicking the focused button.
        b->setAutoDefault(false);
        invoice->addWidget(b, row++, 1);
    }
    invoice->setRowStretch(5, 1);

    auto* sums = new QGridLayout;
    // Puts a caption and a new value label in columns 1 and 2 of row r, and sets the member
    // pointer through the reference; column 0 stretches to push both to the right.
    const auto sumRow = [&](int r, QLabel* caption, QLabel*& value, const char* name) {
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value = new QLabel(m_gbInvoice);
        value->setObjectName(QLatin1String(name));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(100);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        sums->addWidget(caption, r, 1);
        sums->addWidget(value, r, 2);
    };
    auto* subCaption = new QLabel(tr("Sub total:"), m_gbInvoice);
    subCaption->setObjectName(QStringLiteral("lblSubTotalCaption"));
    // A member because RecomputeSums rewrites this caption from the current settings.
    m_lblTaxCaption = new QLabel(TaxCaption(), m_gbInvoice);
    m_lblTaxCaption->setObjectName(QStringLiteral("lblTaxCaption"));
    auto* totalCaption = new QLabel(tr("Total:"), m_gbInvoice);
    totalCaption->setObjectName(QStringLiteral("lblTotalCaption"));
    sumRow(0, subCaption, m_lblSubtotal, "lblSubtotal");
    sumRow(1, m_lblTaxCaption, m_lblTax, "lblTax");
    sumRow(2, totalCaption, m_lblTotal, "lblTotal");
    QFont bold = totalCaption->font();
    bold.setBold(true);
    totalCaption->setFont(bold);
    m_lblTotal->setFont(bold);
    sums->setColumnStretch(0, 1);
    invoice->addLayout(sums, 6, 0, 1, 2);
    layout->addWidget(m_gbInvoice, 1);

    auto* buttons = new QHBoxLayout;
    // Hidden until SetAccount receives a transaction with a positive id.
    m_btnPrint = MakeButton(this, "btnPrint", tr("Print"), tr("Print the transaction as saved"));
    m_btnPrint->setAutoDefault(false);
    m_btnPrint->hide();
    buttons->addWidget(m_btnPrint);
    buttons->addStretch(1);
    m_btnOk = MakeButton(this, "btnOk", tr("Ok"));
    m_btnOk->setDefault(true);
    m_btnCancel = MakeButton(this, "btnCancel", tr("Cancel"));
    m_btnCancel->setAutoDefault(false);
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    layout->addLayout(buttons);

    connect(m_cmbTransType, &QComboBox::currentIndexChanged, this,
            &TfrmAccountEditor::cmbTransTypeChange);
    connect(m_edtAmount, &QLineEdit::editingFinished, this, &TfrmAccountEditor::edtAmountExit);
    connect(m_btnAdd, &QPushButton::clicked, this, &TfrmAccountEditor::btnAddInvoiceItemClick);
    connect(m_btnEdit, &QPushButton::clicked, this, &TfrmAccountEditor::btnEditInvoiceItemClick);
    connect(m_btnDelete, &QPushButton::clicked, this,
            &TfrmAccountEditor::btnDeleteInvoiceItemClick);
    connect(m_btnMoveUp, &QPushButton::clicked, this, &TfrmAccountEditor::btnMoveUpClick);
    connect(m_btnMoveDown, &QPushButton::clicked, this, &TfrmAccountEditor::btnMoveDownClick);
    connect(m_lvInvoiceItems, &QTreeWidget::itemSelectionChanged, this,
            &TfrmAccountEditor::UpdateItemButtons);
    // Activating a row edits it just as the Edit button does.
    connect(m_lvInvoiceItems, &QTreeWidget::itemActivated, this,
            &TfrmAccountEditor::btnEditInvoiceItemClick);
    connect(m_btnOk, &QPushButton::clicked, this, &TfrmAccountEditor::btnOkClick);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnPrint, &QPushButton::clicked, this, &TfrmAccountEditor::btnPrintClick);

    resize(560, 500);
    // Run once here so that, before any SetAccount, the item buttons are disabled for the empty
    // list, the layout matches the first type and the sum labels are not blank.
    UpdateItemButtons();
    cmbTransTypeChange();
    RecomputeSums();
    m_cmbTransType->setFocus();
}

TfrmAccountEditor::~TfrmAccountEditor() = default;

QString TfrmAccountEditor::TaxCaption() {
    const TAppSettings& s = TAppSettings::instance();
    return s.TaxLabel + u'@' + Money::formatPercent(s.PercentTax) + u'%';
}

TfrmAccountItemEditor* TfrmAccountEditor::ItemEditor() {
    // Created on first use with this dialog as its Qt parent, which deletes it. Later calls reuse
    // it, so SetItem must reset it before each exec().
    if (!m_itemEditor)
        m_itemEditor = new TfrmAccountItemEditor(this);
    return m_itemEditor;
}

void TfrmAccountEditor::SetAccount(TAccount* account) {
    m_account = account;
    // A ttype outside 0 to Count-1 falls back to the first type, so the combo always gets a valid
    // index.
    m_cmbTransType->setCurrentIndex(
        account->ttype >= 0 && account->ttype < TransactionTypes::Count ? account->ttype : 0);
    // Called directly because setCurrentIndex emits no signal when the index is unchanged, which
    // would leave the layout set up for the previous transaction.
    cmbTransTypeChange();
    const QDate date = DaySerial::toDate(account->tdate);
    // A tdate that DaySerial cannot turn into a valid date shows as today.
    m_dtTransDate->setDate(date.isValid() ? date : QDate::currentDate());
    m_edtTransRef->setText(account->trans_ref);
    m_memDesc->setPlainText(shownText(account->tdesc));
    m_edtAmount->setText(Money::formatAmount(account->tvalue));
    // Cleared first so a reused dialog drops the previous transaction's lines.
    m_lvInvoiceItems->clear();
    for (const TInvoiceLineItem& line : account->lines)
        AddRow(line.idesc, Money::formatAmount(line.ivalue));
    // Print is offered only for an id above 0, the same test btnPrintClick makes before printing
    // by id.
    m_btnPrint->setVisible(account->id > 0);
    UpdateItemButtons();
    RecomputeSums();
}

TAccount* TfrmAccountEditor::GetAccount() {
    // Without a prior SetAccount there is nothing to fill, so the result is nullptr.
    if (!m_account)
        return nullptr;
    TAccount& a = *m_account;
    // Writes into the object given to SetAccount and returns that same pointer, so the caller's
    // TAccount is changed in place.
    a.ttype = m_cmbTransType->currentIndex();
    a.tdate = DaySerial::fromDate(m_dtTransDate->date());
    a.trans_ref = m_edtTransRef->text();
    a.tdesc = StoredText::WithCrLf(m_memDesc->toPlainText());
    qint64 cents = 0;
    // An amount that Money::parse rejects is stored as 0 rather than left as it was.
    a.tvalue = Money::parse(m_edtAmount->text(), &cents) ? Money::fromCents(cents) : 0;
    a.lines.clear();
    // Lines are rebuilt in the tree's current row order, so moves are kept. Each description comes
    // from DescriptionRole, the stored text, not from the display text.
    for (int i = 0; i < m_lvInvoiceItems->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_lvInvoiceItems->topLevelItem(i);
        qint64 price = 0;
        Money::parse(item->text(ColPrice), &price);
        a.lines.append({item->data(ColDescription, DescriptionRole).toString(),
                        Money::fromCents(price)});
    }
    return m_account;
}

// Adds each row's price that Money::parse accepts; a rejected price adds nothing. Tax is taken by
// Money::percentOf only for a rate above 0. Otherwise tax stays 0, the label reads "N/A" and the
// total equals the sub total; for example, rows of 10.00 and 5.50 at a rate of 0 give 15.50 for
// both.
QString TfrmAccountEditor::RecomputeSums() {
    qint64 sub = 0;
    for (int i = 0; i < m_lvInvoiceItems->topLevelItemCount(); ++i) {
        qint64 price = 0;
        if (Money::parse(m_lvInvoiceItems->topLevelItem(i)->text(ColPrice), &price))
            sub += price;
    }
    const TAppSettings& s = TAppSettings::instance();
    qint64 tax = 0;
    if (s.PercentTax > 0) {
        tax = Money::percentOf(sub, s.PercentTax);
        m_lblTax->setText(s.CurrencySymbol + Money::format(tax));
    } else {
        m_lblTax->setText(tr("N/A"));
    }
    // The caption is refreshed as well, so a changed tax label or rate shows on the next
    // recompute.
    m_lblTaxCaption->setText(TaxCaption());
    m_lblSubtotal->setText(s.CurrencySymbol + Money::format(sub));
    m_lblTotal->setText(s.CurrencySymbol + Money::format(sub + tax));
    // The returned text has no currency symbol, unlike the labels, so btnOkClick can place it in
    // the amount field for GetAccount to parse.
    return Money::format(sub + tax);
}

void TfrmAccountEditor::cmbTransTypeChange() {
    const bool invoice = m_cmbTransType->currentIndex() == int(TTransactionType::Invoice);
    m_lblAmount->setVisible(!invoice);
    m_edtAmount->setVisible(!invoice);
    m_gbInvoice->setVisible(invoice);
    if (invoice) {
        // Clears any fixed size left by the other branch so the dialog can be resized again. The
        // height becomes at least 500: a minimum height hint of 420 gives 500, and one of 560
        // gives 560.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setSizeGripEnabled(true);
        resize(width(), std::max(500, minimumSizeHint().height()));
    } else {
        // A maximized window is restored first, so the fixed size below is applied to a normal
        // window.
        if (isMaximized())
            showNormal();
        // Window flags stay as they are: changing them hides a shown dialog, which would end
        // its modal run.
        setSizeGripEnabled(false);
        // Activating the layout makes minimumSizeHint account for the group just hidden. The
        // height is then fixed at the larger of 300 and that hint, and the width stays as it is.
        layout()->activate();
        setFixedSize(width(), std::max(300, minimumSizeHint().height()));
    }
}

void TfrmAccountEditor::edtAmountExit() {
    // Guards against re-entry: the error box takes focus from the field, which can emit
    // editingFinished again while this call is still running.
    if (m_checkingAmount)
        return;
    m_checkingAmount = true;
    QString text = m_edtAmount->text();
    // Blank text counts as 0 and is no error. Other text that Money::parse rejects gets a message,
    // becomes 0 and gets the focus back.
    if (text.trimmed().isEmpty())
        text = QStringLiteral("0");
    qint64 cents = 0;
    if (!Money::parse(text, &cents)) {
        TMessages::error(this, tr("Value \"%1\" is not a valid number").arg(text));
        cents = 0;
        m_edtAmount->setFocus();
    }
    m_edtAmount->setText(Money::format(cents));
    m_checkingAmount = false;
}

// The shown text has line feeds, while DescriptionRole keeps the description exactly as passed, so
// GetAccount and the item editor get the stored line breaks back. A negative at appends the row;
// any other value inserts it at that index.
void TfrmAccountEditor::AddRow(const QString& description, const QString& price, int at) {
    auto* item = new QTreeWidgetItem;
    item->setText(ColDescription, shownText(description));
    item->setData(ColDescription, DescriptionRole, description);
    item->setText(ColPrice, price);
    item->setTextAlignment(ColPrice, Qt::AlignRight | Qt::AlignTop);
    item->setTextAlignment(ColDescription, Qt::AlignLeft | Qt::AlignTop);
    if (at < 0)
        m_lvInvoiceItems->addTopLevelItem(item);
    else
        m_lvInvoiceItems->insertTopLevelItem(at, item);
}

void TfrmAccountEditor::btnAddInvoiceItemClick() {
    TfrmAccountItemEditor* editor = ItemEditor();
    // The shared editor is reset to an empty description and a zero price.
    editor->SetItem(QString(), QStringLiteral("0.00"));
    if (editor->exec() != QDialog::Accepted)
        return;
    // Only on OK: the new row goes last and becomes current, which selects it and, through
    // itemSelectionChanged, enables the item buttons.
    AddRow(editor->Description(), editor->Price());
    m_lvInvoiceItems->setCurrentItem(
        m_lvInvoiceItems->topLevelItem(m_lvInvoiceItems->topLevelItemCount() - 1));
    RecomputeSums();
}

void TfrmAccountEditor::btnEditInvoiceItemClick() {
    QTreeWidgetItem* item = m_lvInvoiceItems->currentItem();
    // A current item can outlive a cleared selection, as it does after a delete, so it must also
    // be selected to count.
    if (!item || !item->isSelected())
        return;
    TfrmAccountItemEditor* editor = ItemEditor();
    // The editor gets the stored description from DescriptionRole, not the shown text.
    editor->SetItem(item->data(ColDescription, DescriptionRole).toString(),
                    item->text(ColPrice));
    if (editor->exec() != QDialog::Accepted)
        return;
    // Shown text, stored description and price are replaced together so the three stay in step.
    item->setText(ColDescription, shownText(editor->Description()));
    item->setData(ColDescription, DescriptionRole, editor->Description());
    item->setText(ColPrice, editor->Price());
    RecomputeSums();
}

void TfrmAccountEditor::btnDeleteInvoiceItemClick() {
    QTreeWidgetItem* item = m_lvInvoiceItems->currentItem();
    if (!item || !item->isSelected())
        return;
    // The question defaults to No; any answer but Yes leaves the list as it is.
    if (TMessages::confirm(this, tr("You are about to delete this item, are you sure?"), false,
                           QMessageBox::No) != QMessageBox::Yes)
        return;
    // Deleting a QTreeWidgetItem takes it out of the tree. No other row is picked; the buttons are
    // refreshed here and the sums recomputed.
    delete item;
    m_lvInvoiceItems->clearSelection();
    UpdateItemButtons();
    RecomputeSums();
}

// step is -1 for up and 1 for down. At the ends nothing moves: row 0 with step -1 gives to = -1,
// and the last of 3 rows with step 1 gives to = 3, both out of range.
void TfrmAccountEditor::MoveSelected(int step) {
    QTreeWidgetItem* item = m_lvInvoiceItems->currentItem();
    if (!item || !item->isSelected())
        return;
    const int from = m_lvInvoiceItems->indexOfTopLevelItem(item);
    const int to = from + step;
    if (to < 0 || to >= m_lvInvoiceItems->topLevelItemCount())
        return;
    m_lvInvoiceItems->takeTopLevelItem(from);
    m_lvInvoiceItems->insertTopLevelItem(to, item);
    // The moved row is made current and selected again so the item buttons stay enabled for it.
    m_lvInvoiceItems->setCurrentItem(item);
    item->setSelected(true);
}

void TfrmAccountEditor::btnMoveUpClick() {
    MoveSelected(-1);
}

void TfrmAccountEditor::btnMoveDownClick() {
    MoveSelected(1);
}

void TfrmAccountEditor::UpdateItemButtons() {
    // Edit, Delete and the move buttons need a selected row; Add is never disabled.
    const bool selected = !m_lvInvoiceItems->selectedItems().isEmpty();
    for (QPushButton* b : {m_btnEdit, m_btnDelete, m_btnMoveUp, m_btnMoveDown})
        b->setEnabled(selected);
}

void TfrmAccountEditor::btnOkClick() {
    // For an invoice the amount field is overwritten with the computed total, so GetAccount stores
    // that total as tvalue.
    if (m_cmbTransType->currentIndex() == int(TTransactionType::Invoice)) {
        m_edtAmount->setText(RecomputeSums());
    } else {
        qint64 cents = 0;
        // Blank counts as 0 here, as in edtAmountExit. Valid text is rewritten in formatted form
        // before accept().
        if (!Money::parse(m_edtAmount->text().trimmed().isEmpty() ? QStringLiteral("0")
                                                                  : m_edtAmount->text(),
                          &cents)) {
            edtAmountExit(); // tells the user and puts 0.00 in
            // The dialog stays open so the amount can be corrected.
            return;
        }
        m_edtAmount->setText(Money::format(cents));
    }
    accept();
}

void TfrmAccountEditor::btnPrintClick() {
    // What was last saved, not what the dialog shows unsaved.
    if (m_account && m_account->id > 0)
        TdmAccounts::PrintTransaction(this, m_account->id);
}
