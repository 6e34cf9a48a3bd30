#pragma once

#include <QGraphicsView>
#include <QTextCursor>

class QGraphicsTextItem;
class QTextCharFormat;
class TDocument;
class TDocumentTextItem;

// The editing area of the document editor: the document shown as sheets of paper with their
// margins, gaps between them, and the header and footer on every page, laid out by the same
// code that prints and exports it. Typing, selecting, the clipboard and the input method work
// as in any text editor; Undo and Redo go through the document's own undo stack.
class TDocumentView : public QGraphicsView {
    Q_OBJECT
public:
    explicit TDocumentView(QWidget* parent = nullptr);
    ~TDocumentView() override;

    // The document shown and edited (not owned; it must outlive the view or be replaced first).
    void SetDocument(TDocument* doc);
    TDocument* Document() const { return m_doc; }
    // The text as the scene holds it, for layers drawn over it (spelling, marks, borders).
    QGraphicsTextItem* TextItem() const;

    QTextCursor textCursor() const;
    void setTextCursor(const QTextCursor& cursor);
    // The format typing uses at the caret, and a change of it (applied to the selection, or
    // to what is typed next when nothing is selected).
    QTextCharFormat currentCharFormat() const;
    void mergeCurrentCharFormat(const QTextCharFormat& format);
    void ensureCursorVisible();

    // Scale of the paper against its real size on this screen (1.0 = 100 %). Until the user
    // zooms, the view shows the paper at real size, or smaller where its width does not fit.
    double Zoom() const { return m_zoom; }
    void SetZoom(double zoom);

    int PageCount() const;
    // Where the sheet of page `page` (from 0) and its text area lie, in viewport coordinates.
    QRectF SheetRect(int page) const;
    QRectF BodyRect(int page) const;

public slots:
    // The clipboard and selection commands, exactly as their keys do them in the text.
    void cut();
    void copy();
    void paste();
    void selectAll();
    void undo();
    void redo();
    void zoomIn();
    void zoomOut();

signals:
    void cursorPositionChanged();
    void selectionChanged();
    void currentCharFormatChanged(const QTextCharFormat& format);
    void PageCountChanged(int pages);
    // The view scrolled, zoomed or the page setup changed: the ruler follows.
    void GeometryChanged();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void relayout();
    void watchLayout();
    void applyTransform();
    void setZoom(double zoom);
    void fitWidth();
    // Sheets for the whole document (laying all of it out), or for the size laid out so far:
    // after an edit the layout reports its size without finishing the rest of the document.
    void updatePages();
    void updatePagesFor(const QSizeF& size);
    void sendKey(const QKeySequence& keys);
    QRectF sheetInScene(int page) const;

    TDocument* m_doc = nullptr;
    TDocumentTextItem* m_item = nullptr;
    double m_zoom = 1.0;
    bool m_fitWidth = true;
    int m_pages = 0;
};
