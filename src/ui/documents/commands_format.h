#pragma once

#include <QColor>
#include <QObject>

class QAction;
class TfrmDocumentEditor;
class TSwatchMenu;

// The "F&ormat" menu's colours: the page background of the document ("Background...",
// "Background Color") and the paragraph fill ("Fill Color"). "Object Properties" is added by
// the item properties commands.
class TFormatCommands : public QObject {
    Q_OBJECT
public:
    explicit TFormatCommands(TfrmDocumentEditor& editor);

    // The page background, as one undoable step; invalid for none.
    QColor PageBackground() const;
    void SetPageBackground(const QColor& colour);

private:
    void BackgroundDialog();

    TfrmDocumentEditor& m_editor;
    TSwatchMenu* m_pageMenu;
    QColor m_shownBackground; // the page colour the sheets are painted in
};
