#pragma once

#include "documents/speller.h"

#include <QObject>
#include <QPointer>
#include <QTextCursor>
#include <QTimer>
#include <memory>

class QGraphicsScene;
class QTextBlock;
class QTextDocument;
class TDocumentView;
class TSpellingMarks;

// Spelling as you type in a document view: misspelt words get a red wave under them, drawn by
// the view alone (an item over the text), so the document's formats, its printout, preview and
// PDF never carry them. Checking stays off the typing path: an edit queues its paragraph, which
// is checked once the keystroke has been handled, and the rest of the document is checked in
// small slices from a timer, so opening a long document does not block.
class TSpellChecker : public QObject {
    Q_OBJECT
public:
    explicit TSpellChecker(TDocumentView* view, QObject* parent = nullptr);
    ~TSpellChecker() override;

    void SetSpeller(std::shared_ptr<TSpeller> speller);
    TSpeller* Speller() const { return m_speller.get(); }
    // Off: no marks and no checking; on again: the whole document is checked afresh.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_enabled; }

    // The misspelt word at a point of the view's viewport, as a cursor selecting it; a null
    // cursor when there is none.
    QTextCursor MisspeltWordAt(const QPoint& viewportPos) const;
    // Replaces the word the cursor selects, keeping its formatting, as one undo step.
    void ReplaceWord(const QTextCursor& word, const QString& replacement);
    // The word is no longer reported (added to the dictionary or ignored): its marks go.
    void Forget(const QString& word);

    // Every marked word: position in the document and length.
    QList<TSpeller::TWord> Marks() const;
    // Runs what is queued and the rest of the document now (tests, benchmarks).
    void FinishChecking();
    bool IsIdle() const;

private:
    void onContentsChange(int position, int removed, int added);
    void onCursorMoved();
    void checkPending();
    void scanSlice();
    void restartScan();
    void checkBlock(const QTextBlock& block, int skipAt);
    bool needsCheck(const QTextBlock& block) const;
    void updateBlock(const QTextBlock& block);
    QTextDocument* document() const;

    TDocumentView* m_view;
    TSpellingMarks* m_marks = nullptr;
    QPointer<QGraphicsScene> m_scene;
    std::shared_ptr<TSpeller> m_speller;
    bool m_enabled = true;
    int m_generation = 1; // a new speller: every block's marks are out of date
    QList<QTextCursor> m_pending;
    QTextCursor m_held;   // a word left unchecked while it was being typed
    int m_typedAt = -1;   // where the last typed text ended
    int m_scanBlock = -1; // next block of the background check; -1 when done
    QTimer m_pendingTimer;
    QTimer m_scanTimer;
};
