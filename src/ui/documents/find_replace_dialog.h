#pragma once

#include <QDialog>
#include <QTextDocument>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The non-modal "Find" / "Replace" dialog of the document editor: what to find, what to
// replace it with, match case and whole words. It only asks; the editor's commands search.
class TfrmFindReplace : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFindReplace(QWidget* parent = nullptr);

    // Find mode hides the replace row and buttons; the text to find is preset and selected.
    void ShowFor(bool replace, const QString& findText);

    QString FindText() const;
    QString ReplaceText() const;
    QTextDocument::FindFlags Flags() const;

signals:
    void FindNext();
    void Replace();
    void ReplaceAll();

private:
    void updateButtons();

    QLineEdit* m_edtFind;
    QLineEdit* m_edtReplace;
    QLabel* m_lblReplace;
    QCheckBox* m_chkCase;
    QCheckBox* m_chkWords;
    QPushButton* m_btnFindNext;
    QPushButton* m_btnReplace;
    QPushButton* m_btnReplaceAll;
};
