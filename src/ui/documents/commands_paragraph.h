#pragma once

#include <QColor>
#include <QObject>
#include <QTextListFormat>
#include <functional>

class QAction;
class QActionGroup;
class QTextBlockFormat;
class QTextCursor;
class TfrmDocumentEditor;
class TSwatchMenu;

// The "&Paragraph" menu and the paragraph buttons of the "Formatting" toolbar: alignment,
// indents, spacing, lists and the paragraph background ("Fill color"). Each command changes
// the paragraphs of the selection (or the caret's) as one undoable step.
class TParagraphCommands : public QObject {
    Q_OBJECT
public:
    explicit TParagraphCommands(TfrmDocumentEditor& editor);

    // The paragraph background of the selected paragraphs; invalid clears it.
    void SetParagraphBackground(const QColor& colour);
    // Borders the selected paragraphs on `sides` (ParaProps::BorderSide flags; none takes the
    // border away), width in points, colour invalid for black.
    void SetParagraphBorder(int sides, double width, const QColor& colour);
    // Puts the selected paragraphs into a list of `style` starting at `start`, or takes them
    // out of their lists for ListStyleUndefined.
    void SetList(QTextListFormat::Style style, int start = 1);
    void ShowFillPicker();

private:
    void ParagraphDialog();
    void BordersDialog();
    void BulletsDialog();
    void ToggleList(bool numbers);
    void ChangeIndent(int step);
    void SetLineHeight(double height, int type);
    void SetAlignment(Qt::Alignment align);
    void FollowCaret();
    // Runs change on a cursor for each paragraph of the selection, as one undo step.
    void ForEachBlock(const std::function<void(QTextCursor&)>& change);

    TfrmDocumentEditor& m_editor;
    QActionGroup* m_align;
    QActionGroup* m_spacing;
    QAction* m_left;
    QAction* m_center;
    QAction* m_right;
    QAction* m_justify;
    QAction* m_bullets;
    QAction* m_numbering;
    QAction* m_wordWrap;
    QAction* m_single;
    QAction* m_oneAndHalf;
    QAction* m_double;
    QAction* m_fill;
    TSwatchMenu* m_fillMenu;
};
