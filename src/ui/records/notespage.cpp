/*
 * Shows one client's notes as a title and date list above a read-only viewer of the selected
 * note's text. LoadNotes gives each row the note's stored text as its extra value, and on a
 * selection change ShowNoteText reads that value back into the viewer. New and Edit open
 * TfrmNoteEditor, store through TNote under m_clientId, then reload the list and select the note
 * again. Print loads the note into an editor that is never shown. Whether Delete empties the
 * viewer depends on m_clearViewerOnDelete.
 */
#include "records/notespage.h"

#include "data/dayserial.h"
#include "records/note.h"
#include "records/note_editor.h"
#include "shell/buttons.h"
#include "shell/messages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {
enum Column { ColId, ColTitle, ColDate };
} // namespace

TNotesPage::TNotesPage(QWidget* parent)
    : TRecordListPage("lvNotes", tr("Notes"), {tr("Title"), tr("Date")}, parent) {
    setObjectName(QStringLiteral("tsHstory"));
    auto* page = new QVBoxLayout(this);

    auto* bar = new QHBoxLayout;
    m_btnNew = MakeButton(this, "btnNewNotes", tr("New"), tr("Add new note"));
    m_btnEdit = MakeButton(this, "btnEditNotes", tr("Edit"), tr("Edit selected note"));
    m_btnPrint = MakeButton(this, "btnPrintNotes", tr("Print"), tr("Print selected note"));
    m_btnDelete = MakeButton(this, "btnDeleteNotes", tr("Delete"), tr("Delete selected note"));
    bar->addStretch(1);
    for (QPushButton* button : {m_btnNew, m_btnEdit, m_btnPrint, m_btnDelete})
        bar->addWidget(button);
    page->addLayout(bar);

    QHeaderView* header = List()->horizontalHeader();
    // The title column takes the free width, and FitDateColumn sizes the date column.
    header->setSectionResizeMode(ColTitle, QHeaderView::Stretch);
    FitDateColumn(ColDate);

    m_memNoteViewer = new QPlainTextEdit(this);
    m_memNoteViewer->setObjectName(QStringLiteral("memNoteViewer"));
    m_memNoteViewer->setAccessibleName(tr("Note text"));
    m_memNoteViewer->setReadOnly(true);
    // Read-only, but the caret still moves so keyboard users can read and select the text.
    m_memNoteViewer->setTextInteractionFlags(Qt::TextSelectableByKeyboard |
                                             Qt::TextSelectableByMouse);
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("splNotes"));
    // Dragging the splitter cannot collapse either pane to nothing.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(List());
    m_splitter->addWidget(m_memNoteViewer);
    // Extra height goes to the list, and the viewer starts at 120 pixels.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    m_splitter->setSizes({400, 120});
    page->addWidget(m_splitter, 1);

    connect(m_btnNew, &QPushButton::clicked, this, &TNotesPage::btnNewNotesClick);
    connect(m_btnEdit, &QPushButton::clicked, this, &TNotesPage::btnEditNotesClick);
    connect(m_btnPrint, &QPushButton::clicked, this, &TNotesPage::btnPrintNotesClick);
    connect(m_btnDelete, &QPushButton::clicked, this, &TNotesPage::btnDeleteNotesClick);
    connect(this, &TRecordListPage::activated, this, &TNotesPage::btnEditNotesClick);
    // Selecting a row shows its text without loading the note again.
    connect(this, &TRecordListPage::selectionChanged, this, &TNotesPage::ShowNoteText);
}

void TNotesPage::ShowNoteText(int id) {
    // With no row selected (after a delete) the viewer keeps what it showed.
    if (id > 0)
        m_memNoteViewer->setPlainText(Model()->dataAt(SelectedRow()).toString());
}

void TNotesPage::LoadNotes() {
    QList<TListRow> rows;
    const QList<TNoteRow> notes = TNote::List(m_clientId);
    rows.reserve(notes.size());
    for (const TNoteRow& note : notes)
        rows.append({note.id, {note.desc, DaySerial::formatDateOrDateTime(note.date)}, note.notes});
    SetRows(std::move(rows));
}

void TNotesPage::btnNewNotesClick() {
    TfrmNoteEditor editor(this);
    if (editor.exec() != QDialog::Accepted)
        return;
    // GetDate is read once, after the dialog is accepted, so a new note is dated at that moment.
    // Add returns the id that is selected once the list is rebuilt.
    const int id = TNote(m_clientId).Add(editor.GetTitle(), editor.GetText(), editor.GetDate());
    LoadNotes();
    SelectId(id);
}

void TNotesPage::btnEditNotesClick() {
    const int id = RequireSelection();
    if (id <= 0)
        return;
    TfrmNoteEditor editor(this);
    TNote note(m_clientId);
    note.Load(id);
    editor.SetNote(note);
    if (editor.exec() != QDialog::Accepted)
        return;
    // The selected id is set before Update, so the update goes to that id whatever Load left in
    // the note.
    note.id = id;
    note.Update(editor.GetTitle(), editor.GetText(), editor.GetDate());
    LoadNotes();
    SelectId(note.id);
    // The edited text is shown explicitly rather than left to a selectionChanged signal from
    // SelectId.
    ShowNoteText(SelectedId());
}

void TNotesPage::btnPrintNotesClick() {
    const int id = RequireSelection();
    if (id <= 0)
        return;
    TfrmNoteEditor editor(this);
    TNote note(m_clientId);
    note.Load(id);
    editor.SetNote(note);
    // Because Print checks the info line with isVisibleTo, the "Note #" line is printed even
    // though this editor is never shown.
    editor.Print();
}

void TNotesPage::btnDeleteNotesClick() {
    const int id = RequireSelection();
    if (id <= 0)
        return;
    if (TMessages::confirm(this, tr("Are you sure you want to delete this note?"), false,
                           QMessageBox::No) != QMessageBox::Yes)
        return;
    TNote(m_clientId).Delete(id);
    RemoveId(id);
    // Without the flag, the viewer keeps the deleted note's text, since ShowNoteText ignores a
    // missing selection.
    if (m_clearViewerOnDelete)
        m_memNoteViewer->clear();
}
