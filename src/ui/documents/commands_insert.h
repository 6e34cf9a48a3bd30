#pragma once

#include <QObject>
#include <functional>

class QAction;
class QMenu;
class QPoint;
class QTextCursor;
class QUrl;
class TfrmDocumentEditor;

// The editor's insert commands (a file, a symbol, a horizontal line, a hyperlink, a picture)
// and the properties of the item at the caret. Each change is one undo step.
class TInsertCommands : public QObject {
    Q_OBJECT
public:
    explicit TInsertCommands(TfrmDocumentEditor& editor);

    // Inserts a Quillon document or RTF file at the caret, pictures included; false after a
    // message when it cannot be read.
    bool InsertFile(const QString& fileName);
    // Inserts a picture file at the caret, no wider than the text; false after a message
    // when the file is not a picture.
    bool InsertPicture(const QString& fileName);
    void InsertSymbol(QChar symbol, const QString& family);
    void InsertHorizontalLine();
    // Inserts `text` (the address when empty) linked to `address`, or links the selection;
    // false after a message when the address is not one the editor opens.
    bool InsertHyperlink(const QString& text, const QString& address);

    // http, https and mailto addresses and file URLs; nothing else is opened from a document.
    static bool IsSafeAddress(const QString& address);
    // How a link is opened (tests replace it; by default the desktop's handler).
    static void SetUrlOpener(std::function<void(const QUrl&)> opener);

public slots:
    void actInsertFileExecute();
    void actInsertSymbolExecute();
    void actInsertHLineExecute();
    void actInsertHyperlinkExecute();
    void actInsertPictureExecute();
    void actObjectPropertiesExecute();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* Action(const char* name, const QString& text, const char* iconName,
                    void (TInsertCommands::*slot)());
    void AddContextEntries(QMenu& menu, const QPoint& pos);
    void OpenLinkAtCaret();

    TfrmDocumentEditor& m_editor;
};
