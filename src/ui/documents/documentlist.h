#pragma once

#include "shell/recordlistpage.h"

class QComboBox;
class QMenu;
class QPushButton;
class TClient;
struct TDocumentListKind;

// A list of documents and attached files with its type filter and New/Edit/Print/Delete:
// a client's "Client documents and files" page, or the general documents of the practice.
// Documents open in the document editor, attached files in the attach window.
class TDocumentList : public TRecordListPage {
    Q_OBJECT
public:
    enum class Kind { Client, General };

    TDocumentList(Kind kind, QWidget* parent = nullptr);

    // Whose documents: a client (whose details the merge fields insert), or none for the
    // general documents (owner 0). The client is not owned.
    void SetClient(TClient* client);
    int Owner() const;

    QComboBox* cmbDocType() const { return m_cmbDocType; }
    QPushButton* btnNew() const { return m_btnNew; }
    QPushButton* btnEdit() const { return m_btnEdit; }
    QPushButton* btnPrint() const { return m_btnPrint; }
    QPushButton* btnDelete() const { return m_btnDelete; }
    QMenu* popNewDoc() const { return m_popNewDoc; }

    // Fills the list with the owner's documents of one type (-1 = every type); the type box
    // keeps showing what it showed.
    void LoadDocuments(int type);
    // Selects the document of that id and shows it; nothing when it is not listed.
    void SelectDocument(int id) { SelectId(id); }

public slots:
    void btnNewClick();   // the "New" menu under the button
    void NewDocument();   // "Document": a new document in the editor
    void NewAttachment(); // "Attached file"
    void btnEditClick();
    void btnPrintClick(); // prints a document, exports an attached file
    void btnDeleteClick();
    void cmbDocTypeChange(int index);

private:
    void EditRow(int id);
    void UpdatePrintCaption(int id);

    const TDocumentListKind& m_kind;
    TClient* m_client = nullptr;
    QComboBox* m_cmbDocType;
    QPushButton* m_btnNew;
    QPushButton* m_btnEdit;
    QPushButton* m_btnPrint;
    QPushButton* m_btnDelete;
    QMenu* m_popNewDoc;
};
