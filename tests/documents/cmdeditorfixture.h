#pragma once

// A document editor window on a real database, with a starting document and selection, for
// driving the editor's commands as the user does: by triggering their actions.

#include "clientdbfixture.h"
#include "documents/document.h"
#include "documents/document_editor.h"
#include "documents/documentview.h"
#include "documents/letter.h"

#include <QAction>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QUndoStack>
#include <memory>

struct TCmdEditorFixture {
    TClientDbFixture db;
    TLetter letter{0};
    std::unique_ptr<TfrmDocumentEditor> editor;

    TCmdEditorFixture() {
        editor = std::make_unique<TfrmDocumentEditor>();
        editor->SetGeneral(true);
        editor->SetLetterRecord(&letter);
    }

    QTextDocument* text() const { return editor->Document().TextDocument(); }
    QUndoStack* undo() const { return editor->Document().UndoStack(); }

    // The starting document: HTML when it starts with '<', plain text otherwise.
    void load(const QString& content) {
        if (content.startsWith(QLatin1Char('<')))
            text()->setHtml(content);
        else
            text()->setPlainText(content);
        editor->Document().SetModified(false);
    }
    void select(int anchor, int position) {
        QTextCursor c(text());
        c.setPosition(anchor);
        c.setPosition(position, QTextCursor::KeepAnchor);
        editor->rve()->setTextCursor(c);
    }
    QAction* action(const QString& name) const {
        auto* a = editor->findChild<QAction*>(name);
        if (!a)
            qFatal("no action %s", qPrintable(name));
        return a;
    }
    QAction* action(const char* name) const { return action(QLatin1String(name)); }
    void trigger(const QString& name) const { action(name)->trigger(); }
    void trigger(const char* name) const { action(name)->trigger(); }
    // The character format at `position` (of the character after it).
    QTextCharFormat formatAt(int position) const { return formatAt(text(), position); }
    static QTextCharFormat formatAt(QTextDocument* doc, int position) {
        QTextCursor c(doc);
        c.setPosition(position + 1);
        return c.charFormat();
    }
    // The body after a save as RTF and a reload.
    std::unique_ptr<TDocument> reloaded() const {
        auto doc = std::make_unique<TDocument>();
        if (!doc->LoadRtf(editor->Document().ToRtf()))
            qWarning("the document does not load again");
        return doc;
    }
    // Shows the window with the focus in the editing area, for keys and toolbar buttons.
    bool showWithFocus() {
        editor->show();
        if (!QTest::qWaitForWindowExposed(editor.get()))
            return false;
        editor->activateWindow();
        editor->rve()->setFocus();
        return QTest::qWaitFor([this] { return editor->rve()->hasFocus(); });
    }
};
