/*
 * Builds the Document Editor dialog and runs its record workflow. It stacks a summary row (type,
 * category, description), the toolbars, the ruler and the rich-text view over one TDocument the
 * dialog owns. The caller sets a TLetter, which is the record Save writes. ShowLetter and
 * LoadTemplate fill the window from a record with m_loading raised, so the fill itself sets no
 * "Modified" marker. The status panel follows edits through the document's contentsChanged and
 * ModifiedChanged signals, while the document's own modified flag decides whether closing asks to
 * save. Import and Export go through TDocumentConverters and report failures, but never cancels,
 * in an Error box.
 */
#include "documents/document_editor.h"

#include "data/client.h"
#include "data/dayserial.h"
#include "data/dberror.h"
#include "documents/converters.h"
#include "documents/document.h"
#include "documents/document_pagesetup.h"
#include "documents/documentview.h"
#include "documents/letter.h"
#include "documents/ruler.h"
#include "documents/template_selector.h"
#include "print/documentprint.h"
#include "shell/messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {
// The "Error" box, with the reason below it when there is one to give.
void showError(QWidget* parent, const QString& reason) {
    // The title doubles as the whole message when there is no reason; with one, the box reads
    // "Error", a blank line, then the reason.
    const QString error = QStringLiteral("Error");
    TMessages::error(parent, reason.isEmpty() ? error : error + QStringLiteral("\n\n") + reason,
                     error);
}
} // namespace

// The document is created first, as a child of the dialog, so the view can be pointed at it. The
// build order that follows matters: CreateToolbars must run before CreateMenus, which looks up
// "tbrMain" by name, and the menus must exist before CreateCommandSets fills them.
TfrmDocumentEditor::TfrmDocumentEditor(QWidget* parent)
    : QDialog(parent), m_document(new TDocument(this)) {
    setObjectName(QStringLiteral("frmDocumentEditor"));
    setWindowTitle(QStringLiteral("Document Editor"));
    setModal(true);
    resize(870, 640);

    // With no margins or spacing, the menu, toolbars, summary, ruler, view and status bar sit edge
    // to edge.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MainMenu1"));
    bar->setAccessibleName(QStringLiteral("Menu"));
    layout->setMenuBar(bar);

    m_rve = new TDocumentView(this);
    m_rve->setObjectName(QStringLiteral("rve"));
    m_rve->setAccessibleName(QStringLiteral("Document"));
    m_rve->SetDocument(m_document);

    CreateToolbars(layout);
    CreateSummary(layout);
    // The ruler is built on the view; the view gets stretch 1 so it takes all the height the other
    // rows leave.
    m_ruler = new TRuler(m_rve, this);
    m_ruler->setObjectName(QStringLiteral("RVRuler1"));
    layout->addWidget(m_ruler);
    layout->addWidget(m_rve, 1);
    CreateMenus(bar);
    CreateCommandSets();
    // The context menu is built by ShowContextMenu on each request, from the hooks the command
    // sets register.
    m_rve->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_rve, &QWidget::customContextMenuRequested, this,
            &TfrmDocumentEditor::ShowContextMenu);

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    // Two panels, each 200 pixels wide, added left to right: the unsaved-edits marker, then the
    // style panel.
    m_panelModified = new QLabel(status);
    m_panelStyle = new QLabel(status);
    for (QLabel* panel : {m_panelModified, m_panelStyle}) {
        panel->setFixedWidth(200);
        status->addWidget(panel);
    }
    layout->addWidget(status);

    // Tab goes from type to category to description, then into the text.
    setTabOrder(m_cmbDocType, m_cmbCat);
    setTabOrder(m_cmbCat, m_edtDescription);
    setTabOrder(m_edtDescription, m_rve);

    // Typing shows "Modified"; loading and clearing the document are not edits.
    connect(m_document->TextDocument(), &QTextDocument::contentsChanged, this, [this] {
        if (!m_loading)
            ShowModifiedPanel(true);
    });
    // Undoing back to what was saved leaves nothing unsaved to show.
    connect(m_document, &TDocument::ModifiedChanged, this, [this](bool modified) {
        if (!modified)
            ShowModifiedPanel(false);
    });
    // The font name and size boxes follow the character format at the caret.
    connect(m_rve, &TDocumentView::currentCharFormatChanged, this,
            &TfrmDocumentEditor::UpdateFontBoxes);

    // A new document counts as modified from the start (type "General" applied).
    m_loading = true;
    // Clear runs with m_loading raised, so its contentsChanged does not show "Modified".
    // setCurrentIndex(0) emits nothing when the combo already shows its first item, which addItem
    // selected, so cmbDocTypeChange is called directly. It fills the categories and sets the
    // modified flag, so closing a fresh window asks to save.
    m_document->Clear();
    m_loading = false;
    ShowModifiedPanel(false);
    UpdateFontBoxes(m_rve->currentCharFormat());
    m_cmbDocType->setCurrentIndex(0);
    cmbDocTypeChange();
}

// The document, a child of the dialog, is deleted afterwards together with the other children by
// QObject's destructor.
TfrmDocumentEditor::~TfrmDocumentEditor() {
    // The ruler and the view go before the document they show.
    delete m_ruler;
    delete m_rve;
}

// Lays out the summary row left to right in one horizontal box, ending with the modified time and
// a hidden record id label.
void TfrmDocumentEditor::CreateSummary(QVBoxLayout* layout) {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlSummary"));
    auto* grid = new QHBoxLayout(panel);
    grid->setContentsMargins(8, 4, 8, 4);

    auto* title = new QLabel(QStringLiteral("Summary"), panel);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    grid->addWidget(title);

    // Each caption becomes the buddy label and the accessible name of its box; the description
    // alone gets stretch 1, so it takes the spare width.
    auto labelled = [&](const QString& caption, QWidget* box, int stretch) {
        auto* label = new QLabel(caption, panel);
        label->setBuddy(box);
        box->setAccessibleName(caption);
        grid->addSpacing(8);
        grid->addWidget(label);
        grid->addWidget(box, stretch);
    };

    m_cmbDocType = new QComboBox(panel);
    m_cmbDocType->setObjectName(QStringLiteral("cmbDocType"));
    // There is one item per DocumentTypeNames entry, so an item's index is the type number that
    // ShowLetter reads and that saves store through currentIndex.
    for (const QLatin1String& name : DocumentTypeNames)
        m_cmbDocType->addItem(name);
    labelled(QStringLiteral("Type"), m_cmbDocType, 0);

    m_cmbCat = new QComboBox(panel);
    m_cmbCat->setObjectName(QStringLiteral("cmbCat"));
    m_cmbCat->setMinimumContentsLength(12);
    labelled(QStringLiteral("Category"), m_cmbCat, 0);

    m_edtDescription = new QLineEdit(panel);
    m_edtDescription->setObjectName(QStringLiteral("edtDescription"));
    labelled(QStringLiteral("Descriptiion"), m_edtDescription, 1);

    m_lblModified = new QLabel(panel);
    m_lblModified->setObjectName(QStringLiteral("lblModified"));
    grid->addSpacing(8);
    grid->addWidget(m_lblModified);
    // The record id lives in a hidden label; ShowLetter and a successful Save update its text.
    m_lblRecordID = new QLabel(panel);
    m_lblRecordID->setObjectName(QStringLiteral("lblRecordID"));
    m_lblRecordID->hide();
    grid->addWidget(m_lblRecordID);
    layout->addWidget(panel);

    // A type change refills the categories. A category change counts as an edit only outside
    // loading. Description edits count only when typed, because textEdited is not emitted by
    // setText in ShowLetter.
    connect(m_cmbDocType, &QComboBox::currentIndexChanged, this,
            &TfrmDocumentEditor::cmbDocTypeChange);
    connect(m_cmbCat, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            m_document->SetModified(true);
    });
    connect(m_edtDescription, &QLineEdit::textEdited, this,
            [this] { m_document->SetModified(true); });
}

// Moving before QDialog::showEvent places the window before it appears. Example: an 870x640 dialog
// has rect().center() at (434,319), so over an owner centred at (600,400) it moves to (166,81).
void TfrmDocumentEditor::showEvent(QShowEvent* event) {
    // Centred on the owner's window, or on the screen when it has none.
    if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr)
        move(owner->frameGeometry().center() - rect().center());
    else if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
    // The writing starts where the text is.
    if (!event->spontaneous())
        FocusEditor();
}

// Sets the record only and leaves the window's fields untouched; a null letter leaves the
// merge-field box as it was.
void TfrmDocumentEditor::SetLetterRecord(TLetter* letter) {
    m_letter = letter;
    // The merge-field box serves only a client's own document.
    if (letter)
        m_cmbMergeFields->setEnabled(letter->clientid > 0);
}

void TfrmDocumentEditor::SetLetter(TLetter* letter) {
    SetLetterRecord(letter);
    if (letter)
        ShowLetter(*letter);
}

// This only ever disables: false leaves the menu's state unchanged, and ShowLetter later sets it
// from the record's client id.
void TfrmDocumentEditor::SetGeneral(bool general) {
    if (general)
        m_mnuMergeField->setEnabled(false);
}

// Any client id other than General and GeneralTemplate, such as a positive one, selects
// ClientTemplate; no letter at all selects GeneralTemplate.
int TfrmDocumentEditor::TemplateGroup() const {
    if (!m_letter)
        return DocumentOwner::GeneralTemplate;
    // A general document, and a general template itself, work on the general templates.
    const int owner = m_letter->clientid;
    return owner == DocumentOwner::General || owner == DocumentOwner::GeneralTemplate
               ? DocumentOwner::GeneralTemplate
               : DocumentOwner::ClientTemplate;
}

// The type is clamped: a stored type outside the combo's range shows the first type. The category
// must match exactly and case-sensitively; with no match, the first category that cmbDocTypeChange
// selected stays.
void TfrmDocumentEditor::ShowLetter(const TLetter& letter) {
    SetMergeAvailable(letter.clientid > 0);
    m_lblRecordID->setText(QString::number(letter.id));
    // m_loading stays raised through the type change and the body load, so none of it shows
    // "Modified". Because cmbDocTypeChange sets the modified flag, the flag is cleared at the end.
    m_loading = true;
    m_cmbDocType->setCurrentIndex(
        letter.type >= 0 && letter.type < m_cmbDocType->count() ? letter.type : 0);
    cmbDocTypeChange();
    const int category =
        m_cmbCat->findText(letter.category, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (category >= 0)
        m_cmbCat->setCurrentIndex(category);
    SetModifiedTime(letter.date);
    m_edtDescription->setText(letter.desc);
    // A body that cannot be read leaves an empty document, still usable; nothing is said.
    m_document->Clear();
    if (!letter.file.isEmpty())
        m_document->LoadRtf(letter.file);
    m_loading = false;
    m_document->SetModified(false);
    ShowModifiedPanel(false);
    UpdateFontBoxes(m_rve->currentCharFormat());
}

void TfrmDocumentEditor::SetMergeAvailable(bool available) {
    m_mnuMergeField->setEnabled(available);
    m_cmbMergeFields->setEnabled(available);
}

void TfrmDocumentEditor::ShowModifiedPanel(bool modified) {
    m_panelModified->setText(modified ? QStringLiteral("Modified") : QString());
}

void TfrmDocumentEditor::SetModifiedTime(double date) {
    m_lblModified->setText(QStringLiteral("Modified: ") + DaySerial::formatDateTime(date));
}

// m_loading is saved and restored rather than cleared, so a call from inside ShowLetter keeps the
// window loading. Categories arrive as one CRLF-separated string; an empty one leaves the box
// empty at index -1. The modified flag is set even while loading, and loaders clear it afterwards.
void TfrmDocumentEditor::cmbDocTypeChange() {
    const bool loading = m_loading;
    m_loading = true;
    m_cmbCat->clear();
    const QString categories = TLetter::GetCategories(m_cmbDocType->currentIndex());
    if (!categories.isEmpty())
        m_cmbCat->addItems(categories.split(QStringLiteral("\r\n")));
    m_cmbCat->setCurrentIndex(m_cmbCat->count() > 0 ? 0 : -1);
    m_loading = loading;
    m_document->SetModified(true);
}

// A blank or whitespace-only description stops the save with a message; a missing record stops it
// silently. Both cases return false.
bool TfrmDocumentEditor::mitSaveClick() {
    if (m_edtDescription->text().trimmed().isEmpty()) {
        TMessages::error(this, QStringLiteral("Description is required"));
        return false;
    }
    if (!m_letter)
        return false;
    // The same day-serial time goes into the record and into the "Modified:" label.
    const double now = DaySerial::fromDateTime(QDateTime::currentDateTime());
    try {
        m_letter->Save(m_edtDescription->text(), m_cmbCat->currentText(), m_document->ToRtf(), now,
                       DocumentSource::Editor, m_cmbDocType->currentIndex(),
                       m_document->PlainText());
    } catch (const TDbError& e) {
        // Nothing typed is lost: the window stays open with its changes.
        TMessages::error(this, e.message());
        return false;
    }
    m_document->SetModified(false);
    ShowModifiedPanel(false);
    SetModifiedTime(now);
    m_lblRecordID->setText(QString::number(m_letter->id));
    return true;
}

// Yes closes only if the save succeeds; No closes and drops the changes; Cancel, or dismissing the
// question, keeps the window open.
bool TfrmDocumentEditor::FormCloseQuery() {
    if (!m_document->IsModified())
        return true;
    switch (TMessages::question(
        this, QStringLiteral("File was modified"), QStringLiteral("Save file now?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
    case QMessageBox::Yes:
        return mitSaveClick();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

// Escape, the title-bar close and Exit all come here, and a permitted close ends with Accepted.
void TfrmDocumentEditor::reject() {
    if (FormCloseQuery())
        done(QDialog::Accepted);
}

void TfrmDocumentEditor::Exit1Click() {
    reject();
}

// After the clear the document counts as modified. The template link is dropped, so Save As
// Template asks again and creates a new template.
void TfrmDocumentEditor::btnNewClick() {
    if (TMessages::okCancel(this, QStringLiteral("Clear contents of document?")) != QMessageBox::Ok)
        return;
    m_loading = true;
    m_document->Clear();
    m_loading = false;
    FocusEditor();
    m_document->SetModified(true);
    ShowModifiedPanel(true);
    m_templateId = 0;
}

void TfrmDocumentEditor::btnOpenClick() {
    // A Quillon document file is RTF, so what word processors save as RTF opens too.
    QString filter;
    const QString fileName = TMessages::openFile(this, QStringLiteral("Import document"),
                                                 TDocumentConverters::ImportFilter(), &filter);
    if (!fileName.isEmpty())
        Import(fileName, filter);
}

// Example: a cancelled conversion has ok false and cancelled true, so loaded is false and no box
// appears. A read that succeeds but fails in LoadRtf shows Error with read.reason, which may be
// empty.
bool TfrmDocumentEditor::Import(const QString& fileName, const QString& filter) {
    QByteArray rtf;
    const TConversionResult read = TDocumentConverters::ReadAsRtf(this, fileName, filter, rtf);
    // Whatever fails leaves the document as it was; the body is replaced in one step.
    m_loading = true;
    const bool loaded = read.ok && m_document->LoadRtf(rtf, nullptr, true);
    m_loading = false;
    if (!loaded) {
        if (!read.cancelled)
            showError(this, read.reason);
        FocusEditor();
        return false;
    }
    m_document->SetModified(true);
    ShowModifiedPanel(true);
    FocusEditor();
    UpdateFontBoxes(m_rve->currentCharFormat());
    return true;
}

void TfrmDocumentEditor::btnExportClick() {
    QString filter;
    const QString fileName = TMessages::saveFile(this, QStringLiteral("Export document"), QString(),
                                                 TDocumentConverters::ExportFilter(), &filter);
    if (!fileName.isEmpty())
        Export(fileName, filter);
}

bool TfrmDocumentEditor::Export(const QString& fileName, const QString& filter) {
    const TConversionResult written =
        TDocumentConverters::Write(this, *m_document, fileName, filter);
    if (!written.ok && !written.cancelled)
        showError(this, written.reason);
    return written.ok;
}

// With no template linked yet it asks first; once the document is linked to a template, saving
// again overwrites that template without asking.
void TfrmDocumentEditor::mnuFileSaveAsTemplateClick() {
    if (m_templateId == 0 &&
        TMessages::confirm(this,
                           QStringLiteral("Save the current document to your templates list?")) !=
            QMessageBox::Yes)
        return;
    if (m_edtDescription->text().trimmed().isEmpty()) {
        TMessages::error(this, QStringLiteral("Description is required"));
        return;
    }
    try {
        // A template that is gone (or none yet) loads as an empty record and is appended to
        // the window's group; one that is there stays in its own group, also when it was
        // picked from the other group's list.
        const int group = TLetterTemplate::GroupOf(m_templateId);
        TLetterTemplate tmpl(group < 0 ? group : TemplateGroup());
        tmpl.Load(m_templateId);
        tmpl.Save(m_edtDescription->text(), m_cmbCat->currentText(), m_document->ToRtf(),
                  DaySerial::fromDateTime(QDateTime::currentDateTime()), DocumentSource::Editor,
                  m_cmbDocType->currentIndex(), m_document->PlainText());
        // Keeping the id makes the next Save As Template write the same template.
        m_templateId = tmpl.id;
    } catch (const TDbError& e) {
        TMessages::error(this, e.message());
    }
}

// The selector is one shared instance; Prepare sets it to the current group, type and category
// before each use.
void TfrmDocumentEditor::mnuFromTemplateClick() {
    TfrmTemplateS& selector = TfrmTemplateS::Shared(this);
    const int group = TemplateGroup();
    selector.Prepare(group, m_cmbDocType->currentIndex(), m_cmbCat->currentIndex());
    // Confirming with no template chosen keeps the document as it is.
    if (selector.exec() == QDialog::Accepted && selector.SelectedId() > 0)
        LoadTemplate(selector.SelectedId(), group);
}

// The template's client id and record id are replaced with the letter's, so ShowLetter shows the
// letter's record id and sets merge availability from the letter's client. The content now differs
// from the stored record, so it is marked modified after ShowLetter cleared the flag.
void TfrmDocumentEditor::LoadTemplate(int id, int group) {
    m_templateId = id;
    TLetterTemplate tmpl(group);
    try {
        tmpl.Load(id);
    } catch (const TDbError& e) {
        TMessages::error(this, e.message());
        return;
    }
    if (m_letter) {
        tmpl.clientid = m_letter->clientid;
        tmpl.id = m_letter->id;
    }
    ShowLetter(tmpl);
    m_document->SetModified(true);
    ShowModifiedPanel(true);
}

// The page setup is set only when the dialog returns a different value, so OK with no change
// alters nothing.
void TfrmDocumentEditor::mnuPageSetupClick() {
    TfrmPageSetup dialog(this);
    dialog.SetPageSetup(m_document->PageSetup());
    if (dialog.exec() == QDialog::Accepted && !(dialog.PageSetup() == m_document->PageSetup()))
        m_document->SetPageSetup(dialog.PageSetup());
}

void TfrmDocumentEditor::PrintPreview() {
    TDocumentPrint::PrintPreview(this, *m_document);
}

void TfrmDocumentEditor::QuickPrintClick() {
    TDocumentPrint::QuickPrint(this, *m_document);
}

void TfrmDocumentEditor::btnPrintClick() {
    TDocumentPrint::PrintDocument(this, *m_document);
}

void TfrmDocumentEditor::FocusEditor() {
    m_rve->setFocus(Qt::OtherFocusReason);
}
