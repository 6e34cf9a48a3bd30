#pragma once

#include "documents/find_replace_dialog.h"

#include <QObject>
#include <QPointer>

class QAction;
class QMimeData;
class TfrmDocumentEditor;

// The "&Edit" menu's own commands beside the clipboard: paste special, find and replace,
// character case and page breaks; and a bound on what a paste may bring in. Each command that
// changes the document is one undo step.
class TEditCommands : public QObject {
    Q_OBJECT
public:
    explicit TEditCommands(TfrmDocumentEditor& editor);

    // The most text one paste or drop brings in; more is refused with a message, as laying
    // out and storing a document that size would leave the window unusable.
    static constexpr qsizetype MaxPasteChars = 10 * 1024 * 1024;
    static bool TooLargeToPaste(const QMimeData* data);

    enum class TCase { Upper, Lower, Sentence, Title };
    // `text` in case `kind`, character for character; `sentenceStart` tells whether the text
    // begins a sentence (for sentence case).
    static QString ChangeCase(const QString& text, TCase kind, bool sentenceStart);

    // The find-and-replace dialog, once it has been opened.
    TfrmFindReplace* FindDialog() const { return m_findDialog; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // False, after saying so, when the data is too large to paste.
    bool MayPaste(const QMimeData* data);
    void PastePlain();
    void PasteFormatted();
    void PastePicture();
    void ShowFind(bool replace);
    bool FindNext();
    void Replace();
    void ReplaceAll();
    void NotFound();
    void SetCase(TCase kind);
    void InsertPageBreak();
    void RemovePageBreak();
    void UpdateStates();

    TfrmDocumentEditor& m_editor;
    QPointer<TfrmFindReplace> m_findDialog;
    bool m_fromTop = false; // the last search reached the end: the next one starts over
    QAction* m_pastePlain = nullptr;
    QAction* m_pasteFormatted = nullptr;
    QAction* m_pastePicture = nullptr;
    QAction* m_removePageBreak = nullptr;
};
