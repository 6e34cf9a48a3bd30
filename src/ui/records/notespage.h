#pragma once

#include "shell/recordlistpage.h"

class QPlainTextEdit;
class QPushButton;
class QSplitter;

// The "General client notes" page: the client's notes above a read-only viewer of the
// selected note's text, with New/Edit/Print/Delete.
class TNotesPage : public TRecordListPage {
    Q_OBJECT
public:
    explicit TNotesPage(QWidget* parent = nullptr);

    void SetClientId(int clientId) { m_clientId = clientId; }
    int ClientId() const { return m_clientId; }

    QPushButton* btnNew() const { return m_btnNew; }
    QPushButton* btnEdit() const { return m_btnEdit; }
    QPushButton* btnPrint() const { return m_btnPrint; }
    QPushButton* btnDelete() const { return m_btnDelete; }
    QPlainTextEdit* memNoteViewer() const { return m_memNoteViewer; }
    QSplitter* splitter() const { return m_splitter; }

    // Whether Delete also empties the viewer (the organiser's notes); the client's keep the
    // deleted note's text until another is chosen.
    void SetClearViewerOnDelete(bool clear) { m_clearViewerOnDelete = clear; }

    void LoadNotes();
    void SelectNote(int id) { SelectId(id); }

public slots:
    void btnNewNotesClick();
    void btnEditNotesClick();
    void btnPrintNotesClick();
    void btnDeleteNotesClick();

private:
    void ShowNoteText(int id);

    int m_clientId = 0;
    bool m_clearViewerOnDelete = false;
    QPushButton* m_btnNew;
    QPushButton* m_btnEdit;
    QPushButton* m_btnPrint;
    QPushButton* m_btnDelete;
    QSplitter* m_splitter;
    QPlainTextEdit* m_memNoteViewer;
};
