#pragma once

#include <QDialog>

class QAction;
class QActionGroup;
class QComboBox;
class QFontComboBox;
class QMenu;
class QTextCharFormat;
class QTextEdit;

// The small "Editor" dialog in which the print header, print footer and invoice texts are
// written. Callers load and save the text as RTF through RichText() or the file helpers; the
// dialog keeps its text from one showing to the next.
class TfrmRichTextEditor : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRichTextEditor(QWidget* parent = nullptr);
    ~TfrmRichTextEditor() override;

    QTextEdit* RichText() const { return m_reRichText; }

    // Replaces the text with an RTF file; on failure tells the user and keeps the text as it was.
    bool LoadRtfFile(const QString& path);
    // Writes the text as RTF; on failure tells the user and leaves any earlier file whole.
    bool SaveRtfFile(const QString& path);

    // The edit area's context menu; the caller owns it.
    QMenu* CreateContextMenu();

    // A file dialog filter in the "text|pattern|text|pattern" form as Qt's file dialogs take it.
    static QString QtFileFilter(const QString& pairs);

public slots:
    void NewClick();
    void EditClick();
    void SaveClick();

private:
    void applyFormat(const QTextCharFormat& format);
    void followFormat(const QTextCharFormat& format);
    void followAlignment();
    void resetTypingFont();

    QTextEdit* m_reRichText = nullptr;
    QFontComboBox* m_cmbFontName = nullptr;
    QComboBox* m_cmbFontSize = nullptr;
    QAction* m_actBold = nullptr;
    QAction* m_actItalic = nullptr;
    QAction* m_actUnderline = nullptr;
    QAction* m_actLeft = nullptr;
    QAction* m_actCenter = nullptr;
    QAction* m_actRight = nullptr;
    QString m_typingFamily;
};
