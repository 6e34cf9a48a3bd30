/*
 * Checks spelling one paragraph at a time and draws red waves under misspelt words from an overlay
 * item that sits on the view's text item. An edit queues its paragraphs as cursors, which a
 * zero-interval timer checks after the keystroke has been handled. A larger change, a new speller
 * or switching checking back on starts a background scan that walks blocks from a saved block
 * number in time-limited slices. Each block's results live in its user data, stamped with the
 * text's hash and the checker's generation, so the scan skips paragraphs that are already current.
 * A word still being typed at the caret stays unmarked and is remembered in m_held until the caret
 * moves away.
 */
#include "documents/spellchecker.h"

#include "documents/document.h"
#include "documents/documentview.h"
#include "documents/textoverlay.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionGraphicsItem>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {
// What was found in a paragraph, kept with the paragraph so that it goes when the paragraph
// does; the text's hash and the speller generation say whether it is still current.
struct TSpellBlockData : QTextBlockUserData {
    // Offsets are relative to the block's start; Marks() adds the block position to turn them into
    // document positions.
    QList<TSpeller::TWord> marks;
    // The qHash of the block text when it was checked; needsCheck compares it with the text as it
    // is now.
    size_t hash = 0;
    // Compared with m_generation; SetSpeller and SetEnabled bump that value, so every block looks
    // stale at once.
    int generation = 0;
    bool held = false; // a word at the caret was left out
};

// Yields null both for a block without user data and for one carrying some other kind of user
// data; callers treat either as never checked.
TSpellBlockData* dataOf(const QTextBlock& block) {
    return dynamic_cast<TSpellBlockData*>(block.userData());
}

// Paragraphs checked at once after one edit; a larger change (a paste, a load) leaves the rest
// to the background check.
constexpr int kImmediateBlocks = 4;
// Time slice of the background check per timer tick, and the pause between slices.
constexpr int kSliceMs = 4;
// The scan timer repeats at this interval, so input events get handled between slices.
constexpr int kPauseMs = 10;
} // namespace

// Draws the red waves over the text item, in the item's (the layout's) coordinates.
class TSpellingMarks : public TTextOverlay {
public:
    using TTextOverlay::TTextOverlay;

    // Walks every block, skipping those without marks and those outside the exposed rect. Each
    // mark is clamped to the block's text and then cut by each layout line, so a word wrapped onto
    // two lines gets a wave on each line.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) override {
        QTextDocument* doc = document();
        if (!doc)
            return;
        QAbstractTextDocumentLayout* layout = doc->documentLayout();
        // A wave of about two screen pixels, whatever the zoom.
        const double scale = qMax(1e-6, painter->worldTransform().m11());
        const double amp = 1.3 / scale;
        const double step = 2.5 / scale;
        QPen pen(Qt::red, 1.0);
        // A cosmetic pen stays one pixel wide on screen at any zoom.
        pen.setCosmetic(true);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            const TSpellBlockData* data = dataOf(b);
            if (!data || data->marks.isEmpty() || !b.layout())
                continue;
            const QRectF rect = layout->blockBoundingRect(b);
            if (!rect.intersects(option->exposedRect))
                continue;
            const QTextLayout* tl = b.layout();
            // The block's length counts its separator; minus one gives the text length. Marks left
            // over from longer text are clamped to this.
            const int length = b.length() - 1;
            for (const TSpeller::TWord& w : data->marks) {
                const int from = qMin(w.start, length);
                const int to = qMin(w.start + w.length, length);
                for (int i = 0; i < tl->lineCount(); ++i) {
                    const QTextLine line = tl->lineAt(i);
                    // Intersects the word with this line. For example, a word at 8..14 over lines
                    // covering 0..10 and 10..20 gives waves at 8..10 and 10..14.
                    const int s = qMax(from, line.textStart());
                    const int e = qMin(to, line.textStart() + line.textLength());
                    if (s >= e)
                        continue;
                    const double x1 = rect.left() + line.cursorToX(s);
                    const double x2 = rect.left() + line.cursorToX(e);
                    const double y = rect.top() + line.y() + line.ascent() + amp * 1.5;
                    // In right-to-left text x2 can lie left of x1, so the ends are ordered before
                    // drawing.
                    drawWave(painter, qMin(x1, x2), qMax(x1, x2), y, amp, step);
                }
            }
        }
    }

private:
    // Builds a zigzag that flips between above and below y at each step, with the last segment
    // clipped to x2. For x1=0, x2=6 and step 2.5, the points are 2.5 up, 5 down and 6 up.
    static void drawWave(QPainter* painter, double x1, double x2, double y, double amp,
                         double step) {
        QPainterPath path(QPointF(x1, y));
        bool up = true;
        for (double x = x1; x < x2; x += step) {
            path.lineTo(qMin(x + step, x2), y + (up ? -amp : amp));
            up = !up;
        }
        painter->drawPath(path);
    }
};

TSpellChecker::TSpellChecker(TDocumentView* view, QObject* parent) : QObject(parent), m_view(view) {
    // The overlay is a child of the view's text item, so it follows that item's transform. The
    // scene is kept in a QPointer so the destructor can tell whether the scene is already gone.
    m_marks = new TSpellingMarks(view->TextItem());
    m_scene = view->scene();
    // A single-shot timer with zero interval fires once control is back in the event loop, so
    // several edits in one pass are checked together.
    m_pendingTimer.setSingleShot(true);
    m_pendingTimer.setInterval(0);
    connect(&m_pendingTimer, &QTimer::timeout, this, &TSpellChecker::checkPending);
    m_scanTimer.setInterval(kPauseMs);
    connect(&m_scanTimer, &QTimer::timeout, this, &TSpellChecker::scanSlice);
    connect(document(), &QTextDocument::contentsChange, this, &TSpellChecker::onContentsChange);
    connect(view, &TDocumentView::cursorPositionChanged, this, &TSpellChecker::onCursorMoved);
}

TSpellChecker::~TSpellChecker() {
    // The view may outlive the checker; when it went first, its scene took the marks along.
    if (m_scene)
        delete m_marks;
}

QTextDocument* TSpellChecker::document() const {
    return m_view->Document()->TextDocument();
}

// The new generation makes every block's data out of date, so the scan started next rechecks the
// whole document.
void TSpellChecker::SetSpeller(std::shared_ptr<TSpeller> speller) {
    m_speller = std::move(speller);
    ++m_generation;
    restartScan();
}

void TSpellChecker::SetEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (m_marks)
        m_marks->setVisible(enabled);
    if (!enabled) {
        m_pendingTimer.stop();
        m_scanTimer.stop();
        m_pending.clear();
        m_scanBlock = -1;
        return;
    }
    ++m_generation; // words added or languages changed meanwhile
    restartScan();
}

// Scans from block 0. needsCheck skips blocks that are current, so a restart on unchanged text
// costs little. This does nothing while checking is off or there is no speller.
void TSpellChecker::restartScan() {
    if (!m_enabled || !m_speller)
        return;
    m_scanBlock = 0;
    m_scanTimer.start();
}

// True when the block was never checked, was checked under another generation, or its text no
// longer hashes the same.
bool TSpellChecker::needsCheck(const QTextBlock& block) const {
    const TSpellBlockData* data = dataOf(block);
    return !data || data->generation != m_generation || data->hash != qHash(block.text());
}

void TSpellChecker::onContentsChange(int position, int removed, int added) {
    if (!m_enabled || !m_speller)
        return;
    QTextDocument* doc = document();
    // Only an insertion of one or two characters with nothing removed counts as typing; typing one
    // letter at 10 sets m_typedAt to 11. Anything else clears it.
    m_typedAt = (removed == 0 && added > 0 && added <= 2) ? position + added : -1;
    QTextBlock block = doc->findBlock(position);
    const QTextBlock last = doc->findBlock(position + added);
    int queued = 0;
    // Queues cursors for the blocks from the one at position towards the one holding
    // position+added, stopping at kImmediateBlocks. A cursor keeps pointing at its block even if
    // later edits shift positions.
    for (; block.isValid() && queued < kImmediateBlocks; block = block.next(), ++queued) {
        QTextCursor c(block);
        m_pending.append(c);
        if (block == last)
            break;
    }
    // The loop stopped on the cap while blocks remain before `last`, so the background scan takes
    // over.
    if (block.isValid() && block != last)
        restartScan(); // more than a few paragraphs: the rest in the background
    m_pendingTimer.start();
}

void TSpellChecker::onCursorMoved() {
    if (!m_enabled || m_held.isNull())
        return;
    // The caret left the word being typed: it is checked now.
    const QTextCursor caret = m_view->textCursor();
    // The held word is queued once the caret is in another block or no longer at the end of the
    // last typed text.
    if (caret.block() != m_held.block() || caret.position() != m_typedAt) {
        m_pending.append(m_held);
        m_held = QTextCursor();
        m_pendingTimer.start();
    }
}

void TSpellChecker::checkPending() {
    if (!m_enabled || !m_speller)
        return;
    const QTextCursor caret = m_view->textCursor();
    // Empties the queue before checking, so anything queued while this runs waits for the next
    // timer shot.
    const QList<QTextCursor> pending = std::exchange(m_pending, {});
    QList<int> done;
    for (const QTextCursor& c : pending) {
        const QTextBlock block = c.block();
        // Several edits in one paragraph queue it several times; block numbers already done are
        // skipped.
        if (!block.isValid() || done.contains(block.blockNumber()))
            continue;
        done.append(block.blockNumber());
        // The word the user is typing is not marked until the caret leaves it.
        int skipAt = -1;
        // The word is held only when the caret has no selection, sits in this block exactly where
        // typing ended, and follows a letter or digit. Typing "helo" holds it; typing a space
        // after it puts a non-letter before the caret, so the word is marked.
        if (!caret.hasSelection() && caret.block() == block && caret.position() == m_typedAt &&
            caret.positionInBlock() > 0 &&
            block.text().at(caret.positionInBlock() - 1).isLetterOrNumber())
            skipAt = caret.positionInBlock();
        checkBlock(block, skipAt);
        if (skipAt >= 0)
            m_held = caret;
        else if (!m_held.isNull() && m_held.block() == block)
            m_held = QTextCursor();
    }
}

void TSpellChecker::scanSlice() {
    // The scan stops itself when checking is off, no speller is set, or no scan is pending.
    if (!m_enabled || !m_speller || m_scanBlock < 0) {
        m_scanTimer.stop();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    // The resume point is a block number that is looked up afresh on each slice.
    QTextBlock block = document()->findBlockByNumber(m_scanBlock);
    while (block.isValid()) {
        // The word being typed waits for the caret to leave it.
        const bool held = !m_held.isNull() && m_held.block() == block;
        // Held blocks are left for onCursorMoved to queue once the caret leaves the word.
        if (!held && needsCheck(block))
            checkBlock(block, -1);
        block = block.next();
        // The time is checked after each block, so every slice checks at least one block even if
        // that block alone takes longer than kSliceMs.
        if (clock.elapsed() >= kSliceMs)
            break;
    }
    if (block.isValid()) {
        m_scanBlock = block.blockNumber();
    } else {
        m_scanBlock = -1;
        m_scanTimer.stop();
    }
}

void TSpellChecker::checkBlock(const QTextBlock& constBlock, int skipAt) {
    // A non-const copy is needed because setUserData is not a const member.
    QTextBlock block = constBlock;
    const QString text = block.text();
    TSpellBlockData* data = dataOf(block);
    const bool had = data && !data->marks.isEmpty();
    // skipAt is passed on to the speller along with the text of the paragraph.
    const QList<TSpeller::TWord> marks = m_speller->Misspelt(text, skipAt);
    if (!data) {
        data = new TSpellBlockData;
        // QTextBlock takes ownership of its user data, so the data goes away with the paragraph.
        block.setUserData(data);
    }
    const bool changed = data->marks != marks;
    data->marks = marks;
    data->hash = qHash(text);
    data->generation = m_generation;
    data->held = skipAt >= 0;
    if (skipAt >= 0)
        data->hash = 0; // checked again once the word is finished
    // The repaint is skipped only when the block had no marks before and has none now.
    if (changed || had)
        updateBlock(block);
}

void TSpellChecker::updateBlock(const QTextBlock& block) {
    if (!m_marks)
        return;
    QRectF rect = document()->documentLayout()->blockBoundingRect(block);
    // Grows the block's rect by 4 on each side and by a quarter of its height below, so waves
    // under the last line are repainted. A block 40 high gains 14 at the bottom.
    rect.adjust(-4, -4, 4, rect.height() * 0.25 + 4);
    m_marks->update(rect);
}

QTextCursor TSpellChecker::MisspeltWordAt(const QPoint& viewportPos) const {
    if (!m_enabled || !m_marks)
        return {};
    // Maps the point from viewport to scene to the overlay's coordinates, which are the ones the
    // document layout's hitTest takes.
    const QPointF inItem = m_marks->mapFromScene(m_view->mapToScene(viewportPos));
    const int pos = document()->documentLayout()->hitTest(inItem, Qt::FuzzyHit);
    if (pos < 0)
        return {};
    const QTextBlock block = document()->findBlock(pos);
    const TSpellBlockData* data = dataOf(block);
    if (!data)
        return {};
    // The check is inclusive at the word's end, so a point just after its last letter still finds
    // it. A mark at 4 with length 5 matches offsets 4 to 9. Marks reaching the block's separator
    // are ignored.
    const int at = pos - block.position();
    for (const TSpeller::TWord& w : data->marks) {
        if (at >= w.start && at <= w.start + w.length && w.start + w.length < block.length()) {
            QTextCursor c(block);
            c.setPosition(block.position() + w.start);
            c.setPosition(block.position() + w.start + w.length, QTextCursor::KeepAnchor);
            return c;
        }
    }
    return {};
}

void TSpellChecker::ReplaceWord(const QTextCursor& word, const QString& replacement) {
    if (word.isNull() || !word.hasSelection())
        return;
    QTextCursor c = word;
    // The replacement takes the formatting of the word's first letter.
    QTextCursor first(document());
    // charFormat gives the format of the character before the cursor, so one past the selection
    // start reads the word's first letter.
    first.setPosition(c.selectionStart() + 1);
    const QTextCharFormat format = first.charFormat();
    // The edit block makes the replacement a single undo step.
    c.beginEditBlock();
    c.insertText(replacement, format);
    c.endEditBlock();
    // After insertText, the cursor sits without a selection after the new text, so the caret lands
    // at the end of the replacement.
    m_view->setTextCursor(c);
}

// Drops marks whose text matches word exactly, with a case-sensitive comparison, without calling
// the speller. Only blocks that lost marks are repainted.
void TSpellChecker::Forget(const QString& word) {
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        TSpellBlockData* data = dataOf(b);
        if (!data || data->marks.isEmpty())
            continue;
        const QString text = b.text();
        const qsizetype before = data->marks.size();
        data->marks.removeIf(
            [&](const TSpeller::TWord& w) { return text.mid(w.start, w.length) == word; });
        if (data->marks.size() != before)
            updateBlock(b);
    }
}

QList<TSpeller::TWord> TSpellChecker::Marks() const {
    QList<TSpeller::TWord> all;
    // While checking is off this returns nothing, even though blocks may still hold old data.
    if (!m_enabled)
        return all;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        if (const TSpellBlockData* data = dataOf(b)) {
            for (const TSpeller::TWord& w : data->marks)
                all.append({b.position() + w.start, w.length});
        }
    }
    return all;
}

// Runs synchronously. The queue is done first, and slices repeat until the scan ends. The pending
// timer is stopped because the queue is now empty.
void TSpellChecker::FinishChecking() {
    checkPending();
    m_pendingTimer.stop();
    while (m_scanBlock >= 0 && m_enabled && m_speller)
        scanSlice();
}

// A held word does not count against being idle.
bool TSpellChecker::IsIdle() const {
    return m_pending.isEmpty() && m_scanBlock < 0;
}
