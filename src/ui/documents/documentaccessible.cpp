/*
 * Gives assistive technology the text, caret, selection, character positions and edits of a
 * TDocumentView through Qt's accessibility interfaces. Each call reads the view's current cursor
 * and its document, and offsets are clamped to the range 0 to characterCount before use. Install
 * registers Factory once, and Factory builds the interface only for widgets whose class name is
 * TDocumentView.
 */
#include "documents/documentaccessible.h"

#include "documents/documentview.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessibleWidget>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace {

class TDocumentViewAccessible : public QAccessibleWidget,
                                public QAccessibleTextInterface,
                                public QAccessibleEditableTextInterface {
public:
    explicit TDocumentViewAccessible(TDocumentView* view)
        : QAccessibleWidget(view, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // Each interface is returned through a static_cast so the pointer addresses the matching
        // base within this object.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    QString text(QAccessible::Text t) const override {
        // The value of the control is its whole text.
        if (t == QAccessible::Value)
            return text(0, characterCount());
        return QAccessibleWidget::text(t);
    }

    // The text interface: offsets are positions in the document.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        const QTextCursor c = view()->textCursor();
        // The view has at most one selection, which is reported as selection 0.
        if (index == 0 && c.hasSelection()) {
            *start = c.selectionStart();
            *end = c.selectionEnd();
        }
    }
    int selectionCount() const override { return view()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index != 0)
            return;
        QTextCursor c = view()->textCursor();
        c.clearSelection();
        view()->setTextCursor(c);
    }
    void setSelection(int index, int start, int end) override {
        if (index != 0)
            return;
        QTextCursor c = view()->textCursor();
        c.setPosition(clamp(start));
        // The anchor goes to start and the position to end, so an end before start selects
        // backwards.
        c.setPosition(clamp(end), QTextCursor::KeepAnchor);
        view()->setTextCursor(c);
    }
    int cursorPosition() const override { return view()->textCursor().position(); }
    void setCursorPosition(int position) override {
        QTextCursor c = view()->textCursor();
        c.setPosition(clamp(position));
        view()->setTextCursor(c);
    }
    QString text(int start, int end) const override {
        QTextCursor c(document());
        c.setPosition(clamp(start));
        c.setPosition(clamp(end), QTextCursor::KeepAnchor);
        // The raw selection keeps one character per position, so offsets stay aligned:
        // paragraph and line separators read as line breaks.
        QString text = c.selectedText();
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        text.replace(QChar::LineSeparator, QLatin1Char('\n'));
        text.replace(QChar::Nbsp, QLatin1Char(' '));
        return text;
    }
    // QTextDocument counts the final paragraph separator, which is not text; an empty document
    // gives 1 - 1 = 0.
    int characterCount() const override { return qMax(0, document()->characterCount() - 1); }

    QRect characterRect(int offset) const override {
        const QTextBlock block = document()->findBlock(clamp(offset));
        const QTextLayout* layout = block.layout();
        if (!layout)
            return {};
        // The offset within the block, as the block's layout counts it.
        const int inBlock = clamp(offset) - block.position();
        const QTextLine line = layout->lineForTextPosition(inBlock);
        if (!line.isValid())
            return {};
        const QRectF blockRect = document()->documentLayout()->blockBoundingRect(block);
        const double x1 = line.cursorToX(inBlock);
        const double x2 = line.cursorToX(inBlock + 1);
        // qMin and abs keep the rectangle right when x2 lies left of x1, as in right-to-left text,
        // and the width is at least 1 so a position with no width still gets a box.
        const QRectF inScene(blockRect.left() + qMin(x1, x2), blockRect.top() + line.y(),
                             qMax(1.0, std::abs(x2 - x1)), line.height());
        // The scene rectangle becomes a viewport polygon and then its bounding box, which is moved
        // to screen coordinates, the ones the accessibility interface works in.
        const QRect inViewport = view()->mapFromScene(inScene).boundingRect();
        return QRect(view()->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size());
    }

    int offsetAtPoint(const QPoint& point) const override {
        const QPointF scene = view()->mapToScene(view()->viewport()->mapFromGlobal(point));
        // The layout gives the caret position nearest the point; the character under the
        // point is the one before it when the point lies in that character's right half.
        const int position = document()->documentLayout()->hitTest(scene, Qt::FuzzyHit);
        if (position > 0 && characterRect(position - 1).contains(point))
            return position - 1;
        return position;
    }

    void scrollToSubstring(int start, int) override {
        // Only the start is used: the caret moves there and the view scrolls to show it.
        setCursorPosition(start);
        view()->ensureCursorVisible();
    }

    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }

    // Edits go through a cursor, so they enter the document's undo history like typing.
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override {
        QTextCursor c(document());
        c.setPosition(clamp(start));
        c.setPosition(clamp(end), QTextCursor::KeepAnchor);
        // Inserting over the selected range replaces it, and empty text only deletes it.
        c.insertText(text);
    }

private:
    TDocumentView* view() const { return static_cast<TDocumentView*>(widget()); }
    QTextDocument* document() const { return view()->textCursor().document(); }
    // Offsets outside the text are pulled to its ends: -5 gives 0, and characterCount + 3 gives
    // characterCount.
    int clamp(int position) const { return qBound(0, position, characterCount()); }
};

} // namespace

namespace TDocumentAccessible {

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    // The isWidgetType check guards the static_cast to TDocumentView.
    if (className == QLatin1String("TDocumentView") && object && object->isWidgetType())
        return new TDocumentViewAccessible(static_cast<TDocumentView*>(object));
    return nullptr;
}

void Install() {
    // A function-local static is initialised only once, so repeated calls register the factory a
    // single time.
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace TDocumentAccessible
