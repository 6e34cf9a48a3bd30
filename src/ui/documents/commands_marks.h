#pragma once

#include <QObject>

class QAction;
class TfrmDocumentEditor;
class TFormattingMarks;

// "Show paragraph breaks" on the Main toolbar: the editing area shows the characters that do
// not print (paragraph ends, tabs, spaces). They are drawn over the text in the view only, so
// they never reach a printout, a PDF or the stored document.
class TMarksCommands : public QObject {
    Q_OBJECT
public:
    explicit TMarksCommands(TfrmDocumentEditor& editor);

    QAction* ShowMarks() const { return m_show; }

private:
    QAction* m_show = nullptr;
    TFormattingMarks* m_marks = nullptr;
};
