#pragma once

#include <QObject>
#include <QTextCharFormat>
#include <functional>
#include <optional>

class QAction;
class TColorPicker;
class TfrmDocumentEditor;

// The "&Font" menu and the font buttons of the "Formatting" toolbar: the font dialog, the
// character styles, the font size steps and the text and background colours. Each command
// changes the selection as one undo step, or, with nothing selected, what is typed next.
class TFontCommands : public QObject {
    Q_OBJECT
public:
    explicit TFontCommands(TfrmDocumentEditor& editor);

    // The font dialog, replaceable so tests need no modal dialog: given the font at the caret,
    // it returns the chosen font or nothing when cancelled.
    using TFontChooser = std::function<std::optional<QFont>(QWidget* parent, const QFont& font)>;
    static void SetFontChooser(TFontChooser chooser);

    // The standard font sizes "Grow Font" and "Shrink Font" step through.
    static const QList<int>& StandardSizes();
    // The size one step up or down from `size`, within 1 to 1638 points.
    static double NextSize(double size, bool grow);

    // Applies a change to every character of the selection, keeping each run's other
    // properties; with nothing selected, to the format typing uses next. One undo step.
    static void ApplyToSelection(TfrmDocumentEditor& editor,
                                 const std::function<void(QTextCharFormat&)>& change);

    // The colour pickers (object names "pickTextColor", "pickBackColor"), for tests.
    TColorPicker* TextColorPicker() const { return m_textPicker; }
    TColorPicker* BackColorPicker() const { return m_backPicker; }

private:
    void FontDialog();
    void SetWeight(bool bold);
    void StepSize(bool grow, bool onePoint);
    void ShowPicker(TColorPicker* picker, QAction* action);
    void SetTextColor(const QColor& color);
    void SetBackColor(const QColor& color);
    void FollowCaret();

    TfrmDocumentEditor& m_editor;
    QAction* m_bold = nullptr;
    QAction* m_italic = nullptr;
    QAction* m_underline = nullptr;
    QAction* m_strike = nullptr;
    QAction* m_caps = nullptr;
    QAction* m_overline = nullptr;
    QAction* m_textColor = nullptr;
    QAction* m_backColor = nullptr;
    TColorPicker* m_textPicker = nullptr;
    TColorPicker* m_backPicker = nullptr;
};
