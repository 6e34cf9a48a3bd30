/*
 * Shows the documents of one client, or the general documents, in a table that can be filtered,
 * with New, Edit, Print and Delete buttons. A TDocumentListKind chosen at construction supplies
 * the object names, hints, delete question, Type column width and date format that tell the two
 * lists apart. Owner maps the page to an owner id (the client's id, or DocumentOwner::General
 * without a client), and each load, edit, print and delete goes through a TLetter made for that
 * owner. The list is reloaded after the editor or attachment dialog closes, while a delete only
 * removes the row.
 */
#include "documents/documentlist.h"

#include "data/client.h"
#include "data/dayserial.h"
#include "documents/document_editor.h"
#include "documents/fileattach.h"
#include "documents/letter.h"
#include "shell/buttons.h"
#include "shell/messages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// The two lists differ only in names, hints and a few words.
struct TDocumentListKind {
    // Object names of the page, the four buttons and the list.
    const char* pageName;
    const char* newName;
    const char* editName;
    const char* printName;
    const char* deleteName;
    const char* listName;
    // The hints and the question are marked with QT_TRANSLATE_NOOP and translated with tr() where
    // they are used.
    const char* typeHint;
    const char* newHint;
    const char* editHint;
    const char* printHint;
    const char* deleteHint;
    const char* deleteQuestion;
    const char* listAccessibleName;
    // Width given to the Type column.
    int typeWidth;
    // A modification time: the date alone at midnight (client lists), or always with the time.
    QString (*formatDate)(double);
};

namespace {
const TDocumentListKind ClientKind{
    "tsEvaluations",
    "btnNewLetter",
    "btnEditLetter",
    "btnPrintLetter",
    "btnDeleteLetter",
    "lvLetters",
    QT_TRANSLATE_NOOP("TDocumentList", "Filter by document type"),
    QT_TRANSLATE_NOOP("TDocumentList", "Add new document"),
    QT_TRANSLATE_NOOP("TDocumentList", "View/Edit selected document"),
    QT_TRANSLATE_NOOP("TDocumentList", "Print internal documents / view imported files"),
    QT_TRANSLATE_NOOP("TDocumentList", "Delete selected document"),
    QT_TRANSLATE_NOOP("TDocumentList", "Are you sure you want to delete this letter?"),
    QT_TRANSLATE_NOOP("TDocumentList", "Client documents and files"),
    100,
    &DaySerial::formatDateOrDateTime};

const TDocumentListKind GeneralKind{
    "fmeReportsList",
    "btnNewReport",
    "btnEditReport",
    "btnPrintReport",
    "btnDeleteReport",
    "lvReports",
    QT_TRANSLATE_NOOP("TDocumentList", "Filter by letter type"),
    QT_TRANSLATE_NOOP("TDocumentList", "New general document"),
    QT_TRANSLATE_NOOP("TDocumentList", "Edit general document"),
    QT_TRANSLATE_NOOP("TDocumentList", "Print general document"),
    QT_TRANSLATE_NOOP("TDocumentList", "Delete general document"),
    QT_TRANSLATE_NOOP("TDocumentList", "Are you sure you want to delete this report?"),
    QT_TRANSLATE_NOOP("TDocumentList", "General documents"),
    80,
    &DaySerial::formatDateTime};

// Section indices in the list's header, used to size the columns.
enum Column { ColId, ColDescription, ColType, ColCategory, ColModified };
} // namespace

TDocumentList::TDocumentList(Kind kind, QWidget* parent)
    : TRecordListPage(
          kind == Kind::Client ? ClientKind.listName : GeneralKind.listName,
          tr(kind == Kind::Client ? ClientKind.listAccessibleName : GeneralKind.listAccessibleName),
          {tr("Description"), tr("Type"), tr("Category"), tr("Modified")}, parent),
      m_kind(kind == Kind::Client ? ClientKind : GeneralKind) {
    setObjectName(QLatin1String(m_kind.pageName));
    auto* page = new QVBoxLayout(this);

    auto* bar = new QHBoxLayout;
    auto* show = new QLabel(tr("Show"), this);
    m_cmbDocType = new QComboBox(this);
    m_cmbDocType->setObjectName(QStringLiteral("cmbDocType"));
    m_cmbDocType->setToolTip(tr(m_kind.typeHint));
    // Item 0 is All, so the type names start at item 1, and cmbDocTypeChange subtracts one.
    m_cmbDocType->addItem(tr("All"));
    for (const QLatin1String& name : DocumentTypeNames)
        m_cmbDocType->addItem(tr(name.data()));
    m_cmbDocType->setCurrentIndex(0);
    show->setBuddy(m_cmbDocType);
    m_cmbDocType->setAccessibleName(show->text());
    m_btnNew = MakeButton(this, m_kind.newName, tr("New"), tr(m_kind.newHint));
    m_btnEdit = MakeButton(this, m_kind.editName, tr("Edit"), tr(m_kind.editHint));
    m_btnPrint = MakeButton(this, m_kind.printName, tr("Print"), tr(m_kind.printHint));
    m_btnDelete = MakeButton(this, m_kind.deleteName, tr("Delete"), tr(m_kind.deleteHint));
    bar->addWidget(show);
    bar->addWidget(m_cmbDocType);
    bar->addStretch(1);
    for (QPushButton* button : {m_btnNew, m_btnEdit, m_btnPrint, m_btnDelete})
        bar->addWidget(button);
    page->addLayout(bar);

    // Description and Category share the spare width, and Type keeps the kind's width.
    QHeaderView* header = List()->horizontalHeader();
    header->setSectionResizeMode(ColDescription, QHeaderView::Stretch);
    header->setSectionResizeMode(ColCategory, QHeaderView::Stretch);
    header->resizeSection(ColType, m_kind.typeWidth);
    FitDateColumn(ColModified);
    page->addWidget(List(), 1);

    m_popNewDoc = new QMenu(this);
    m_popNewDoc->setObjectName(QStringLiteral("popNewDoc"));
    QAction* document = m_popNewDoc->addAction(tr("&Document"), this, &TDocumentList::NewDocument);
    document->setObjectName(QStringLiteral("Newfromtemplate1"));
    QAction* attached =
        m_popNewDoc->addAction(tr("&Attached file"), this, &TDocumentList::NewAttachment);
    attached->setObjectName(QStringLiteral("Linkexternalfile1"));

    connect(m_btnNew, &QPushButton::clicked, this, &TDocumentList::btnNewClick);
    connect(m_btnEdit, &QPushButton::clicked, this, &TDocumentList::btnEditClick);
    connect(m_btnPrint, &QPushButton::clicked, this, &TDocumentList::btnPrintClick);
    connect(m_btnDelete, &QPushButton::clicked, this, &TDocumentList::btnDeleteClick);
    connect(m_cmbDocType, &QComboBox::activated, this, &TDocumentList::cmbDocTypeChange);
    connect(this, &TRecordListPage::activated, this, &TDocumentList::btnEditClick);
    // The fourth button says what it will do with the selected row, however it was selected.
    connect(this, &TRecordListPage::selectionChanged, this, &TDocumentList::UpdatePrintCaption);
}

void TDocumentList::SetClient(TClient* client) {
    m_client = client;
}

int TDocumentList::Owner() const {
    return m_client ? m_client->id : DocumentOwner::General;
}

void TDocumentList::LoadDocuments(int type) {
    QList<TListRow> rows;
    // A client page without a stored client lists nothing (owner 0 is the general documents).
    const bool noClient = m_client && m_client->id <= 0;
    const QList<TLetterRow> letters = noClient ? QList<TLetterRow>() : TLetter::List(Owner(), type);
    rows.reserve(letters.size());
    for (const TLetterRow& letter : letters) {
        // Each row carries its id, the four shown texts and letter.source.
        rows.append({letter.id,
                     {letter.desc, DocumentTypeName(letter.type), letter.category,
                      m_kind.formatDate(letter.date)},
                     letter.source});
    }
    SetRows(std::move(rows));
}

void TDocumentList::cmbDocTypeChange(int index) {
    // All (index 0) passes -1, the type value that the reloads after editing also use; picking the
    // first type passes 0.
    LoadDocuments(index - 1);
}

void TDocumentList::UpdatePrintCaption(int id) {
    // With no row selected the caption stays as it was.
    if (id <= 0)
        return;
    // Attached files are exported rather than printed, so their caption becomes Export.
    const bool attached = Model()->dataAt(SelectedRow()).toInt() == DocumentSource::AttachedFile;
    m_btnPrint->setText(attached ? tr("Export") : tr("Print"));
}

void TDocumentList::btnNewClick() {
    // The menu opens just below the New button's bottom-left corner.
    m_popNewDoc->popup(m_btnNew->mapToGlobal(QPoint(0, m_btnNew->height())));
}

void TDocumentList::NewDocument() {
    // A client's document needs a stored client to belong to.
    if (m_client && m_client->id <= 0)
        return;
    TLetter letter(Owner());
    {
        TfrmDocumentEditor editor(this);
        editor.SetClient(m_client);
        editor.SetGeneral(!m_client);
        editor.SetLetterRecord(&letter);
        editor.exec();
    }
    LoadDocuments(-1);
    SelectId(letter.id);
}

void TDocumentList::NewAttachment() {
    if (m_client && m_client->id <= 0)
        return;
    TLetter letter(Owner());
    TfrmFileAttach attach(this);
    // A cancelled dialog or a failed store leaves the list as it is.
    if (attach.exec() != QDialog::Accepted || !attach.StoreInto(letter))
        return;
    LoadDocuments(-1);
    SelectId(letter.id);
}

void TDocumentList::btnEditClick() {
    // Edit runs only for a positive id from RequireSelection.
    if (const int id = RequireSelection(); id > 0)
        EditRow(id);
}

void TDocumentList::EditRow(int id) {
    TLetter letter(Owner());
    // LoadInfo comes first because its source decides between the attachment dialog and the
    // editor, and only editor documents are loaded in full with Load.
    letter.LoadInfo(id);
    if (letter.id <= 0) {
        // Deleted elsewhere since the list was filled.
        LoadDocuments(-1);
        return;
    }
    if (letter.source == DocumentSource::AttachedFile) {
        TfrmFileAttach attach(this);
        attach.ShowAttachment(letter);
        // Only an accepted dialog stores changes; the list is reloaded either way.
        if (attach.exec() == QDialog::Accepted)
            attach.StoreInto(letter);
    } else {
        letter.Load(id);
        TfrmDocumentEditor editor(this);
        editor.SetClient(m_client);
        editor.SetGeneral(!m_client);
        editor.SetLetter(&letter);
        editor.exec();
    }
    LoadDocuments(-1);
}

void TDocumentList::btnPrintClick() {
    const int id = RequireSelection();
    if (id <= 0)
        return;
    TLetter letter(Owner());
    letter.LoadInfo(id);
    // A row deleted elsewhere since the list was loaded prints nothing.
    if (letter.id <= 0)
        return;
    if (letter.source == DocumentSource::AttachedFile) {
        TfrmFileAttach attach(this);
        attach.ShowAttachment(letter);
        attach.Export();
        return;
    }
    letter.Load(id);
    TfrmDocumentEditor editor(this);
    editor.SetClient(m_client);
    editor.SetGeneral(!m_client);
    editor.SetLetter(&letter);
    // The editor is never exec'd here; PrintPreview is the only call made after the letter is
    // loaded.
    editor.PrintPreview();
}

void TDocumentList::btnDeleteClick() {
    const int id = RequireSelection();
    if (id <= 0)
        return;
    // The question defaults to No, and any answer but Yes keeps the document.
    if (TMessages::confirm(this, tr(m_kind.deleteQuestion), false, QMessageBox::No) !=
        QMessageBox::Yes)
        return;
    TLetter(Owner()).Delete(id);
    // Only the row is removed; the list is not reloaded.
    RemoveId(id);
}
