#pragma once

#include "documents/attachment.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TLetter;

// "Attach external file": the window in which the user picks a file to keep as a document and
// gives it a type, category and description, and from which a stored file is exported. The
// bytes never pass through the window: a browsed file is streamed into the row by StoreInto,
// a stored one out of it by Export.
class TfrmFileAttach : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFileAttach(QWidget* parent = nullptr);

    // Shows a stored attachment (a row loaded with LoadInfo).
    void ShowAttachment(const TLetter& letter);

    QString Description() const;
    QString Category() const;
    int DocType() const;
    QString FileName() const;

    // After the window closed with OK: writes its values into the row (a new row when letter.id
    // is 0), streaming a browsed file or keeping the stored bytes, the date set to now. Shows a
    // progress window for large files and a message on failure. True when stored; letter.id
    // then holds the row's id.
    bool StoreInto(TLetter& letter);
    // Writes the stored file to a file the user chooses and offers to open it.
    void Export();

public slots:
    void btnBrowseClick();
    void btnImportClick();
    void btnCancelClick();
    void btnExportExternalClick();
    void cmbDocTypeChange(int index);

private:
    // Runs a copy with a cancellable progress window when the file is large enough to take a
    // noticeable time.
    TAttachmentResult
    withProgress(const QString& text, qint64 size,
                 const std::function<TAttachmentResult(const TAttachmentProgress&)>& copy);

    QComboBox* m_cmbDocType = nullptr;
    QComboBox* m_cmbCat = nullptr;
    QLineEdit* m_edtDescription = nullptr;
    QLineEdit* m_edtExternalFile = nullptr;
    QPushButton* m_btnBrowse = nullptr;
    QPushButton* m_btnImport = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QPushButton* m_btnExportExternal = nullptr;
    QLabel* m_lblRecordID = nullptr;
    QLabel* m_lblModified = nullptr;

    QString m_sourcePath; // the browsed file, empty when the stored bytes are kept
    qint64 m_sourceSize = 0;
    int m_storedId = 0; // the row shown, 0 for a new attachment
    QString m_storedTable = QStringLiteral("letters");
};
