// The options dialog's Accounts and Document tabs: money settings, the letterhead texts, the
// report logo, the document categories and the signature.
#include "documents/letter.h"
#include "documents/richtext_editor.h"
#include "rtf/rtfreader.h"
#include "shell/buttons.h"
#include "shell/messages.h"
#include "shell/options.h"
#include "shell/settings.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Builds a read-only preview about four text lines high plus 8 pixels: with a line spacing of 16
// that is 16 * 4 + 8 = 72 pixels. The preview only shows a letterhead text; the text is changed
// only through its Edit button.
QTextEdit* makePreview(QWidget* parent, const char* name) {
    auto* preview = new QTextEdit(parent);
    preview->setObjectName(QLatin1String(name));
    preview->setReadOnly(true);
    preview->setFixedHeight(preview->fontMetrics().lineSpacing() * 4 + 8);
    return preview;
}

// The Edit button beside a letterhead preview; its description says which text it edits.
QPushButton* makeEditButton(QWidget* parent, const char* name, const QString& what) {
    QPushButton* button = MakeButton(parent, name, QObject::tr("Edit"));
    button->setAccessibleDescription(what);
    return button;
}

} // namespace

// Builds the Accounts group as a three-column grid of label, field and button. The shared counter
// row is advanced by the row++ in the last addWidget of each row, so the helper calls and blocks
// below each take the next row in the order they appear. Only the widgets are made here:
// LoadAccountSettings fills them and SaveAccountSettings reads them back, so both need this to
// have run first.
QWidget* TfrmOptions::CreateAccountsTab() {
    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    auto* group = new QGroupBox(tr("Accounts"), page);
    auto* grid = new QGridLayout(group);
    int row = 0;

    m_cmbCurrencySymbol = new QComboBox(group);
    m_cmbCurrencySymbol->setObjectName(QStringLiteral("cmbCurrencySymbol"));
    // Editable with NoInsert: any symbol can be typed, but typed text is never added to the list.
    // The line edit takes at most five characters, and SaveAccountSettings cuts to five again.
    m_cmbCurrencySymbol->setEditable(true);
    m_cmbCurrencySymbol->setInsertPolicy(QComboBox::NoInsert);
    m_cmbCurrencySymbol->addItems({QStringLiteral("£"), QStringLiteral("€"), QStringLiteral("$")});
    m_cmbCurrencySymbol->lineEdit()->setMaxLength(5);
    m_cmbCurrencySymbol->setMinimumContentsLength(6);
    m_cmbCurrencySymbol->setToolTip(tr("Select the currency for your location"));
    grid->addWidget(MakeLabel(group, tr("C&urrency symbol"), m_cmbCurrencySymbol), row, 0);
    grid->addWidget(m_cmbCurrencySymbol, row++, 1, Qt::AlignLeft);

    // Captures by reference, so it writes the new preview into the member pointer it is given and
    // moves the shared row on. The '&' mnemonic is stripped for the button's description: "Print
    // &header" becomes "Print header". The slot is a member function with no arguments, so the
    // bool that clicked carries is dropped.
    const auto addLetterhead = [&](QTextEdit*& preview, const char* name, const char* button,
                                   const QString& caption, auto slot) {
        preview = makePreview(group, name);
        grid->addWidget(MakeLabel(group, caption, preview), row, 0, Qt::AlignTop);
        grid->addWidget(preview, row, 1);
        QString plain = caption;
        plain.remove(QLatin1Char('&'));
        QPushButton* edit = makeEditButton(group, button, plain);
        grid->addWidget(edit, row++, 2, Qt::AlignTop);
        connect(edit, &QPushButton::clicked, this, slot);
    };
    addLetterhead(m_reHeader, "reHeader", "btnEditHeader", tr("Print &header"),
                  &TfrmOptions::btnEditHeaderClick);
    addLetterhead(m_reFooter, "reFooter", "btnEditFooter", tr("Print &footer"),
                  &TfrmOptions::btnEditFooterClick);

    // Read-only: the logo name changes only through Browse, which copies the picture into the
    // images folder, or through Default.
    m_edtReportLogo = new QLineEdit(group);
    m_edtReportLogo->setObjectName(QStringLiteral("edtReportLogo"));
    m_edtReportLogo->setReadOnly(true);
    auto* logoRow = new QHBoxLayout;
    logoRow->addWidget(m_edtReportLogo, 1);
    auto* browse = MakeButton(group, "btnReportLogoBrowse", tr("Browse"));
    auto* byDefault = MakeButton(group, "btnReportLogoDefault", tr("Default"));
    browse->setAccessibleDescription(tr("Logo"));
    byDefault->setAccessibleDescription(tr("Logo"));
    logoRow->addWidget(browse);
    logoRow->addWidget(byDefault);
    grid->addWidget(MakeLabel(group, tr("&Logo"), m_edtReportLogo), row, 0);
    grid->addLayout(logoRow, row++, 1, 1, 2);
    connect(browse, &QPushButton::clicked, this, &TfrmOptions::btnReportLogoBrowseClick);
    connect(byDefault, &QPushButton::clicked, this, &TfrmOptions::btnReportLogoDefaultClick);

    m_edtPercentTax = new QLineEdit(group);
    m_edtPercentTax->setObjectName(QStringLiteral("edtPercentTax"));
    // Digits with at most one point: the value always reads as a number, never negative.
    m_edtPercentTax->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), m_edtPercentTax));
    // Wide enough for "0000.0000" plus 12 pixels; the tax label field below takes the same width.
    m_edtPercentTax->setMaximumWidth(m_edtPercentTax->fontMetrics().horizontalAdvance(
                                         QStringLiteral("0000.0000")) + 12);
    // The dialog's eventFilter gets this field's events before the field does; the key check is
    // FilterTaxKey and the leave check is CheckTaxOnLeave.
    m_edtPercentTax->installEventFilter(this);
    auto* taxRow = new QHBoxLayout;
    taxRow->addWidget(m_edtPercentTax);
    auto* taxNote = new QLabel(tr("% (enter zero '0' if tax is not applicable)"), group);
    taxRow->addWidget(taxNote, 1);
    grid->addWidget(MakeLabel(group, tr("&Tax"), m_edtPercentTax), row, 0);
    grid->addLayout(taxRow, row++, 1, 1, 2);

    m_cmbPrintOptions = new QComboBox(group);
    m_cmbPrintOptions->setObjectName(QStringLiteral("cmbPrintOptions"));
    // The item order is the stored PrintOption value: 0 prompt, 1 without letterhead, 2 with
    // letterhead. SaveAccountSettings stores the index as it is.
    m_cmbPrintOptions->addItems({tr("Prompt me before printing"),
                                 tr("Always print without letterhead"),
                                 tr("Always print with letterhead")});
    QLabel* printLabel = MakeLabel(
        group,
        tr("If you use  pre-printed stationary paper then you may want to be prompted before "
           "printing account items - select the relevant option here:"),
        m_cmbPrintOptions);
    printLabel->setWordWrap(true);
    // The wrapped label takes a whole row across all three columns; the combo box goes on the next
    // row, under the field column.
    grid->addWidget(printLabel, row++, 0, 1, 3);
    grid->addWidget(m_cmbPrintOptions, row++, 1, 1, 2, Qt::AlignLeft);

    m_edtTaxLabel = new QLineEdit(group);
    m_edtTaxLabel->setObjectName(QStringLiteral("edtTaxLabel"));
    m_edtTaxLabel->setMaxLength(5);
    m_edtTaxLabel->setMaximumWidth(m_edtPercentTax->maximumWidth());
    m_edtTaxLabel->setToolTip(
        tr("Enter the name of the tax for your country - e.g. VAT for UK, TAX for USA"));
    grid->addWidget(MakeLabel(group, tr("Ta&x label"), m_edtTaxLabel), row, 0);
    grid->addWidget(m_edtTaxLabel, row++, 1, Qt::AlignLeft);

    // Invoice details use the same helper, which sets m_reInvoiceInfo, so its tooltip can only be
    // set after the call.
    addLetterhead(m_reInvoiceInfo, "reInvoiceInfo", "btnEditInvoiceInfo",
                  tr("&Invoice details"), &TfrmOptions::btnEditInvoiceInfoClick);
    m_reInvoiceInfo->setToolTip(
        tr("Invoice details to be printed  below the Invoice total on Invoices."));
    // Only the field column stretches, so previews and fields take any extra width.
    grid->setColumnStretch(1, 1);
    pageLayout->addWidget(group);
    pageLayout->addStretch(1);
    return page;
}

// The type combo box is filled in the order of DocumentTypeNames, so its index is the type index
// passed to TLetter. The category list shows the categories of the current type, and the category
// buttons act on that type.
QWidget* TfrmOptions::CreateDocumentTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* categories = new QGroupBox(tr("Categories"), page);
    auto* grid = new QGridLayout(categories);
    m_cmbDocType = new QComboBox(categories);
    m_cmbDocType->setObjectName(QStringLiteral("cmbDocType"));
    for (const QLatin1String name : DocumentTypeNames)
        m_cmbDocType->addItem(name);
    grid->addWidget(MakeLabel(categories, tr("T&ype"), m_cmbDocType), 0, 0);
    grid->addWidget(m_cmbDocType, 0, 1);
    m_lbDocCats = new QListWidget(categories);
    m_lbDocCats->setObjectName(QStringLiteral("lbDocCats"));
    m_lbDocCats->setAccessibleName(tr("Categories"));
    grid->addWidget(m_lbDocCats, 1, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    auto* add = MakeButton(categories, "btnAddCat", tr("&Add"));
    auto* edit = MakeButton(categories, "btnEditCat", tr("&Edit"));
    auto* remove = MakeButton(categories, "btnDeleteCat", tr("&Delete"));
    buttons->addWidget(add);
    buttons->addWidget(edit);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    grid->addLayout(buttons, 1, 2);
    layout->addWidget(categories, 1);
    // Connected after the items are added, so filling the combo box does not run cmbDocTypeChange;
    // the list is filled only when that slot runs.
    connect(m_cmbDocType, &QComboBox::currentIndexChanged, this, &TfrmOptions::cmbDocTypeChange);
    connect(add, &QPushButton::clicked, this, &TfrmOptions::btnAddCatClick);
    connect(edit, &QPushButton::clicked, this, &TfrmOptions::btnEditCatClick);
    connect(remove, &QPushButton::clicked, this, &TfrmOptions::btnDeleteCatClick);
    // A double-click renames the category, the same as Edit.
    connect(m_lbDocCats, &QListWidget::itemDoubleClicked, this, &TfrmOptions::btnEditCatClick);

    auto* signature = new QGroupBox(tr("Signature"), page);
    auto* signatureLayout = new QVBoxLayout(signature);
    m_memSignature = new QPlainTextEdit(signature);
    m_memSignature->setObjectName(QStringLiteral("memSignature"));
    m_memSignature->setAccessibleName(tr("Signature"));
    // Tab moves the focus instead of typing a tab character into the signature.
    m_memSignature->setTabChangesFocus(true);
    signatureLayout->addWidget(m_memSignature);
    layout->addWidget(signature, 1);
    return page;
}

// Copies the settings into the widgets. Each letterhead preview is read again from its own file,
// so it shows what is on disk now.
void TfrmOptions::LoadAccountSettings() {
    const TAppSettings& s = TAppSettings::instance();
    m_cmbCurrencySymbol->setCurrentText(s.CurrencySymbol);
    LoadPreview(s.PrintHeaderFile, m_reHeader);
    LoadPreview(s.PrintFooterFile, m_reFooter);
    m_edtReportLogo->setText(s.Logo);
    // 'g' with 15 significant digits drops trailing zeros: 17.5 shows as "17.5" and 20 as "20".
    m_edtPercentTax->setText(QString::number(s.PercentTax, 'g', 15));
    // Keeps a stored index inside the three items: 7 becomes 2 and -1 becomes 0.
    m_cmbPrintOptions->setCurrentIndex(qBound(0, s.PrintOption, m_cmbPrintOptions->count() - 1));
    m_edtTaxLabel->setText(s.TaxLabel);
    LoadPreview(s.PrintInvoiceInfoFile, m_reInvoiceInfo);
    // A stored signature may use CRLF line breaks, and the plain text edit uses "\n". The value
    // saved back from toPlainText therefore uses "\n" only.
    m_memSignature->setPlainText(QString(s.Signature).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// Writes the widget values back into the settings object. The letterhead texts are not handled
// here: each is written to its file as soon as its editor is accepted.
void TfrmOptions::SaveAccountSettings() {
    TAppSettings& s = TAppSettings::instance();
    s.Signature = m_memSignature->toPlainText();
    s.CurrencySymbol = m_cmbCurrencySymbol->currentText().left(5);
    s.PercentTax = m_edtPercentTax->text().toDouble();
    s.TaxLabel = m_edtTaxLabel->text();
    s.PrintOption = m_cmbPrintOptions->currentIndex();
    s.Logo = m_edtReportLogo->text();
}

// Returns true to swallow the key and false to let the line edit have it; a passed key still has
// to satisfy the validator.
bool TfrmOptions::FilterTaxKey(QKeyEvent* event) {
    // The decimal key of the number pad gives the locale's separator: here it is the point.
    if (event->modifiers().testFlag(Qt::KeypadModifier) &&
        (event->key() == Qt::Key_Comma || event->key() == Qt::Key_Period)) {
        m_edtPercentTax->insert(QStringLiteral("."));
        return true;
    }
    const QString text = event->text();
    // Keys with no text, such as arrows and Home, and Ctrl or Alt combinations pass, so copy and
    // paste still work; pasted text still meets the validator.
    if (text.isEmpty() || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false; // editing and moving keys, shortcuts
    const QChar ch = text.at(0);
    // Backspace, tab, return, escape and delete pass, so editing, moving the focus and the
    // dialog's keys still work.
    if (ch == u'\b' || ch == u'\t' || ch == u'\r' || ch == u'\x1b' || ch == u'\x7f')
        return false;
    if ((ch >= u'0' && ch <= u'9') || ch == u'.')
        return false; // the validator keeps it to one point
    // Anything else, such as a letter, a minus sign or a space, beeps and never reaches the field.
    QApplication::beep();
    return true;
}

// An empty field or a lone point becomes "0", so the tax is never left blank. Text such as "0." or
// ".5" is left as it is.
void TfrmOptions::CheckTaxOnLeave() {
    const QString text = m_edtPercentTax->text();
    if (text.isEmpty() || text == QStringLiteral("."))
        m_edtPercentTax->setText(QStringLiteral("0"));
}

// Clears first, so a missing or unreadable file leaves the preview empty rather than showing the
// old text. The whole file is read as RTF into the preview's document. The method is static
// because it touches only the preview it is given.
void TfrmOptions::LoadPreview(const QString& path, QTextEdit* preview) {
    preview->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return; // no text written yet
    TRtfReader::Read(file.readAll(), preview->document());
}

// One editor dialog is made on first use, owned by this dialog, and reused for all three texts.
// That is why it must be reset for each text. A failed load also clears it, so text from the last
// edit never carries over.
void TfrmOptions::EditLetterhead(const QString& path, QTextEdit* preview) {
    if (!m_frmRichTextEditor)
        m_frmRichTextEditor = new TfrmRichTextEditor(this);
    // Each text starts from its own file; a text not written yet starts empty.
    if (!QFile::exists(path) || !m_frmRichTextEditor->LoadRtfFile(path))
        m_frmRichTextEditor->RichText()->clear();
    // Cancel leaves both the file and the preview unchanged.
    if (m_frmRichTextEditor->exec() != QDialog::Accepted)
        return;
    // The preview is reloaded from the file only when the save succeeded, so it always matches the
    // file.
    if (m_frmRichTextEditor->SaveRtfFile(path))
        LoadPreview(path, preview);
}

void TfrmOptions::btnEditHeaderClick() {
    EditLetterhead(TAppSettings::instance().PrintHeaderFile, m_reHeader);
}

void TfrmOptions::btnEditFooterClick() {
    EditLetterhead(TAppSettings::instance().PrintFooterFile, m_reFooter);
}

void TfrmOptions::btnEditInvoiceInfoClick() {
    EditLetterhead(TAppSettings::instance().PrintInvoiceInfoFile, m_reInvoiceInfo);
}

void TfrmOptions::btnReportLogoBrowseClick() {
    // Reports print any picture Quillon reads; bitmaps are offered first.
    const QString name = CopyLogo(
        QStringLiteral("Please select a logo for your reports"),
        TfrmRichTextEditor::QtFileFilter(
            QStringLiteral("BMP file(*.bmp)|*.bmp|"
                           "All pictures(*.bmp;*.png;*.jpg;*.jpeg;*.gif)|"
                           "*.bmp;*.png;*.jpg;*.jpeg;*.gif")));
    // An empty name means no file was copied, so the field keeps its old logo.
    if (!name.isEmpty())
        m_edtReportLogo->setText(name);
}

void TfrmOptions::btnReportLogoDefaultClick() {
    // Sets the fixed name without copying or checking any file.
    m_edtReportLogo->setText(QStringLiteral("default.bmp"));
}

// The categories of a type come as one CRLF-separated string. SkipEmptyParts drops empty lines,
// including a trailing break: "A\r\nB\r\n" gives A and B.
void TfrmOptions::cmbDocTypeChange() {
    m_lbDocCats->clear();
    const QString lines = TLetter::GetCategories(m_cmbDocType->currentIndex());
    m_lbDocCats->addItems(lines.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
}

// The list texts in the order shown; this order is what SetCategories stores.
QStringList TfrmOptions::Categories() const {
    QStringList names;
    for (int i = 0; i < m_lbDocCats->count(); ++i)
        names << m_lbDocCats->item(i)->text();
    return names;
}

// currentRow can point at a row that is not selected, so the row must also be selected. The value
// in row only counts when the method returns true.
bool TfrmOptions::SelectedCategory(int& row) {
    row = m_lbDocCats->currentRow();
    if (row >= 0 && m_lbDocCats->item(row)->isSelected())
        return true;
    TMessages::information(this, tr("You have not selected an item from the list"));
    return false;
}

void TfrmOptions::btnAddCatClick() {
    QString name;
    if (!TMessages::inputText(this, tr("New letter category"),
                              tr("Please enter a name for the new category"), name))
        return;
    // The name is trimmed; a cancelled prompt or a name that is blank after trimming stores
    // nothing.
    name = name.trimmed();
    if (name.isEmpty())
        return;
    QStringList names = Categories();
    names << name;
    // Stored first: the list shows what the database holds.
    TLetter::SetCategories(m_cmbDocType->currentIndex(), names);
    m_lbDocCats->addItem(name);
    // The new category becomes the current row.
    m_lbDocCats->setCurrentRow(m_lbDocCats->count() - 1);
}

// The prompt starts with the old name. A name that is blank or unchanged after trimming ends the
// edit with nothing stored.
void TfrmOptions::btnEditCatClick() {
    int row = -1;
    if (!SelectedCategory(row))
        return;
    const QString oldName = m_lbDocCats->item(row)->text();
    QString name = oldName;
    if (!TMessages::inputText(this, tr("Edit letter category"),
                              tr("Please enter a new name for category ") + u'"' + oldName + u'"',
                              name))
        return;
    name = name.trimmed();
    if (name.isEmpty() || name == oldName)
        return;
    QStringList names = Categories();
    names[row] = name;
    // Gets the full list with the row replaced, together with the old and the new name.
    TLetter::RenameCategory(m_cmbDocType->currentIndex(), names, oldName, name);
    m_lbDocCats->item(row)->setText(name);
}

void TfrmOptions::btnDeleteCatClick() {
    int row = -1;
    if (!SelectedCategory(row))
        return;
    QStringList names = Categories();
    names.removeAt(row);
    TLetter::SetCategories(m_cmbDocType->currentIndex(), names);
    // takeItem hands the item over, so it is deleted here. The list changes only after the stored
    // categories have been updated.
    delete m_lbDocCats->takeItem(row);
}
