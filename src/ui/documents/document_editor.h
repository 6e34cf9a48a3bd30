#pragma once

#include "documents/mergefields.h"

#include <QDialog>
#include <QList>
#include <functional>

class QAction;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QTextCharFormat;
class QToolBar;
class QVBoxLayout;
class TClient;
class TDocument;
class TDocumentView;
class TLetter;
class TRuler;

// The "Document Editor" window: one document or template written as rich text, with its
// type, category and description, stored through the TLetter it is given. Closing it by any
// means asks to save unsaved changes, and every permitted close returns Accepted, so callers
// reload their lists.
//
//   TfrmDocumentEditor editor(this);
//   editor.SetClient(&client);
//   editor.SetGeneral(false);
//   TLetter letter(client.id);
//   editor.SetLetterRecord(&letter);
//   editor.exec();
class TfrmDocumentEditor : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDocumentEditor(QWidget* parent = nullptr);
    ~TfrmDocumentEditor() override;

    TDocument& Document() const { return *m_document; }
    TDocumentView* rve() const { return m_rve; }

    // The record a save writes (not owned), set as it is for a new document.
    TLetter* Letter() const { return m_letter; }
    void SetLetterRecord(TLetter* letter);
    // Remembers a stored record as the one to write and shows it.
    void SetLetter(TLetter* letter);
    // The client whose details the merge fields insert (not owned; null for none).
    TClient* Client() const { return m_client; }
    void SetClient(TClient* client);
    // True: a document of no client, whose "Merge field" menu is disabled.
    void SetGeneral(bool general);
    // The template this document was filled from or last saved as; 0 for none.
    int TemplateId() const { return m_templateId; }
    // The template group "From template" and "Save As Template" work on: -1 client
    // templates, -2 general templates.
    int TemplateGroup() const;
    // Fills the window from a stored template; a later save still writes Letter().
    void LoadTemplate(int id, int group);
    // The print preview of the loaded document, without showing the window.
    void PrintPreview();

    // Whether the window may close now: asks to save unsaved changes first.
    bool FormCloseQuery();

    // The window's menus ("File1", "Edit1", "Font1", "Paragraph1", "Format1", "Insert1",
    // "Table1") and toolbars ("tbrMain", "tbrFormatting", "tbrFont") by object name, for the
    // command sets that fill them.
    QMenu* Menu(const QString& name) const;
    QToolBar* ToolBar(const QString& name) const;
    // Adds entries to the editing area's context menu each time it opens: `first` hooks come
    // before "Cut", "Copy" and "Paste" (spelling suggestions), the others after them
    // ("Properties"). pos is where the menu opens, in the editing area's viewport.
    using TContextMenuHook = std::function<void(QMenu& menu, const QPoint& pos)>;
    void AddContextMenuHook(TContextMenuHook hook, bool first = false);

public slots:
    bool mitSaveClick();
    void btnNewClick();  // clears the document after asking
    void btnOpenClick(); // import
    void btnExportClick();
    void mnuFileSaveAsTemplateClick();
    void mnuFromTemplateClick();
    void mnuPageSetupClick();
    void btnPrintClick();
    void QuickPrintClick();
    void cmbDocTypeChange();
    void cmbMergeFieldsChange(int index);
    // Inserts merge field `field` (0..12, the order of the "Merge field" menu).
    void InsertMergeField(int field);
    void InsertEntry(TInsertEntry entry);
    void RVFontComboBox1Click();
    void RVFontSizeComboBox1Click();
    void Exit1Click();
    void Cut();
    void Copy();
    void Paste();
    void SelectAll();

    // Writes the document to fileName in the format of the chosen export filter (when empty,
    // the format of the file name's extension). Returns false after showing "Error".
    bool Export(const QString& fileName, const QString& filter = QString());
    // Replaces the document with a file in the format of the chosen import filter (when empty,
    // the format of the extension; a Quillon document file when that names none), as one
    // replace of the body. False after showing "Error" (and why) or after a cancel.
    bool Import(const QString& fileName, const QString& filter = QString());

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateSummary(QVBoxLayout* layout);
    void CreateMenus(QMenuBar* bar);
    void CreateToolbars(QVBoxLayout* layout);
    void CreateFontBoxes(QToolBar* bar);
    void CreateCommandSets();
    void ShowContextMenu(const QPoint& pos);
    void ShowLetter(const TLetter& letter);
    void SetMergeAvailable(bool available);
    void ShowModifiedPanel(bool modified);
    void SetModifiedTime(double date);
    void UpdateFontBoxes(const QTextCharFormat& format);
    void FillSizes(const QString& family);
    void ApplyFontSize();
    void InsertText(const QString& text);
    // The thirteen merge fields, the free ones named from the settings.
    static QList<TMergeField> MergeFields();
    void FocusEditor();

    TDocument* m_document;
    TDocumentView* m_rve = nullptr;
    TRuler* m_ruler = nullptr;
    TLetter* m_letter = nullptr;
    TClient* m_client = nullptr;
    int m_templateId = 0;
    bool m_loading = false;      // filling the window: its own changes set no flags
    bool m_updatingFont = false; // the font boxes follow the caret: their handlers wait
    QString m_shownFamily;       // what the font boxes were set to from the caret
    QString m_shownSize;

    QComboBox* m_cmbDocType = nullptr;
    QComboBox* m_cmbCat = nullptr;
    QLineEdit* m_edtDescription = nullptr;
    QLabel* m_lblModified = nullptr;
    QLabel* m_lblRecordID = nullptr;
    QLabel* m_panelModified = nullptr;
    QLabel* m_panelStyle = nullptr;
    QMenu* m_mnuMergeField = nullptr;
    QList<QAction*> m_mergeActions;
    QFontComboBox* m_cmbFontName = nullptr;
    QComboBox* m_cmbFontSize = nullptr;
    QComboBox* m_cmbMergeFields = nullptr;
    QAction* m_mergeBoxAction = nullptr;
    QList<TContextMenuHook> m_contextFirst;
    QList<TContextMenuHook> m_contextLast;
};
