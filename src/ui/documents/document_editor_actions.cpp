// The document editor's menu bar, toolbars and clipboard commands.
#include "documents/commands_edit.h"
#include "documents/commands_font.h"
#include "documents/commands_format.h"
#include "documents/commands_insert.h"
#include "documents/commands_marks.h"
#include "documents/commands_paragraph.h"
#include "documents/commands_spelling.h"
#include "documents/commands_table.h"
#include "documents/document.h"
#include "documents/document_editor.h"
#include "documents/documentview.h"
#include "documents/mergefields.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontComboBox>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStyle>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {
// Both overloads give the menu and its menu action the same object name; Menu() finds the QMenu
// because findChild filters by type.
QMenu* addMenu(QMenuBar* bar, const char* name, const QString& title) {
    QMenu* menu = bar->addMenu(title);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    return menu;
}

QMenu* addMenu(QMenu* parent, const char* name, const QString& title) {
    QMenu* menu = parent->addMenu(title);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    return menu;
}

// The desktop theme's icon, or the style's own where the theme has none.
QIcon icon(const char* themeName, QStyle::StandardPixmap fallback) {
    // The style's standard icon is built even when the theme has the named icon, since it is
    // passed as the fallback.
    return QIcon::fromTheme(QLatin1String(themeName),
                            QApplication::style()->standardIcon(fallback));
}

// With no fallback, a name the theme lacks gives an empty icon.
QIcon icon(const char* themeName) {
    return QIcon::fromTheme(QLatin1String(themeName));
}
} // namespace

// The Font, Paragraph, Format and Table menus are created empty here, in menu-bar order, for the
// command sets to find by name and fill. "tbrMain" must already exist, because the end of this
// method adds actions to it.
void TfrmDocumentEditor::CreateMenus(QMenuBar* bar) {
    // Each action is parented to the dialog, named for lookup and connected to a member slot; slot
    // takes any member-function pointer, hence the generic parameter.
    auto action = [this](const char* name, const QString& text, auto slot,
                         const QIcon& iconValue = QIcon()) {
        auto* a = new QAction(iconValue, text, this);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };

    // File
    QMenu* file = addMenu(bar, "File1", QStringLiteral("&File"));
    QMenu* fileNew = addMenu(file, "New1", QStringLiteral("&New"));
    QAction* blank =
        action("mitNew", QStringLiteral("Blank document"), &TfrmDocumentEditor::btnNewClick,
               icon("document-new", QStyle::SP_FileIcon));
    blank->setToolTip(QStringLiteral("Clear"));
    fileNew->addAction(blank);
    fileNew->addAction(action("mitFromTemplate", QStringLiteral("From template"),
                              &TfrmDocumentEditor::mnuFromTemplateClick));
    QAction* open = action("mitOpen", QStringLiteral("&Open..."), &TfrmDocumentEditor::btnOpenClick,
                           icon("document-open", QStyle::SP_DialogOpenButton));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    file->addAction(open);
    QAction* save = action("mitSave", QStringLiteral("&Save"), &TfrmDocumentEditor::mitSaveClick,
                           icon("document-save", QStyle::SP_DialogSaveButton));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    file->addAction(save);
    file->addAction(action("mnuFileSaveAsTemplate", QStringLiteral("Save As Template"),
                           &TfrmDocumentEditor::mnuFileSaveAsTemplateClick));
    QAction* exportAction =
        action("mitExport", QStringLiteral("&Export..."), &TfrmDocumentEditor::btnExportClick,
               QIcon::fromTheme(QStringLiteral("document-export"),
                                icon("document-send", QStyle::SP_ArrowRight)));
    file->addAction(exportAction);
    file->addSeparator();
    file->addAction(action("mitPageSetup", QStringLiteral("Page Set&up..."),
                           &TfrmDocumentEditor::mnuPageSetupClick, icon("document-page-setup")));
    QAction* preview = action("mitPrintPreview", QStringLiteral("Print Pre&view"),
                              &TfrmDocumentEditor::PrintPreview,
                              icon("document-print-preview", QStyle::SP_FileDialogContentsView));
    file->addAction(preview);
    QAction* print = action("mitPrint", QStringLiteral("&Print..."),
                            &TfrmDocumentEditor::btnPrintClick, icon("document-print"));
    print->setShortcut(QKeySequence::Print);
    file->addAction(print);
    // The toolbar prints at once, on the default printer; the menu asks first.
    QAction* quickPrint = action("mitQuickPrint", QStringLiteral("Quick Print"),
                                 &TfrmDocumentEditor::QuickPrintClick, icon("document-print"));
    quickPrint->setToolTip(QStringLiteral("Print on the default printer"));
    file->addSeparator();
    file->addAction(action("mitExit", QStringLiteral("Exit"), &TfrmDocumentEditor::Exit1Click));

    // Edit: undo and redo run the document's own undo stack, which also holds page setup.
    QMenu* edit = addMenu(bar, "Edit1", QStringLiteral("&Edit"));
    // Undo and redo are connected straight to the stack, and their enabled state follows canUndo
    // and canRedo from the start.
    QUndoStack* undoStack = m_document->UndoStack();
    auto* undo = new QAction(icon("edit-undo"), QStringLiteral("&Undo"), this);
    undo->setObjectName(QStringLiteral("mitUndo"));
    undo->setShortcut(QKeySequence::Undo);
    undo->setEnabled(undoStack->canUndo());
    connect(undo, &QAction::triggered, undoStack, &QUndoStack::undo);
    connect(undoStack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    auto* redo = new QAction(icon("edit-redo"), QStringLiteral("&Redo"), this);
    redo->setObjectName(QStringLiteral("mitRedo"));
    redo->setShortcut(QKeySequence::Redo);
    redo->setEnabled(undoStack->canRedo());
    connect(redo, &QAction::triggered, undoStack, &QUndoStack::redo);
    connect(undoStack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    QAction* cut =
        action("mitCut", QStringLiteral("Cu&t"), &TfrmDocumentEditor::Cut, icon("edit-cut"));
    cut->setShortcut(QKeySequence::Cut);
    QAction* copy =
        action("mitCopy", QStringLiteral("&Copy"), &TfrmDocumentEditor::Copy, icon("edit-copy"));
    copy->setShortcut(QKeySequence::Copy);
    QAction* paste = action("mitPaste", QStringLiteral("&Paste"), &TfrmDocumentEditor::Paste,
                            icon("edit-paste"));
    paste->setShortcut(QKeySequence::Paste);
    edit->addActions({cut, copy, paste});
    edit->addSeparator();
    QAction* selectAll =
        action("mitSelectAll", QStringLiteral("Select &All"), &TfrmDocumentEditor::SelectAll);
    selectAll->setShortcut(QKeySequence::SelectAll);
    edit->addAction(selectAll);
    // The editing area handles these keys itself while it has the focus.
    for (QAction* a : {undo, redo, cut, copy, paste, selectAll})
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);

    // The menus the command sets fill, in the menu bar's order.
    addMenu(bar, "Font1", QStringLiteral("&Font"));
    addMenu(bar, "Paragraph1", QStringLiteral("&Paragraph"));
    addMenu(bar, "Format1", QStringLiteral("F&ormat"));

    // Insert
    QMenu* insert = addMenu(bar, "Insert1", QStringLiteral("&Insert"));
    // Entries are appended to the Insert menu in call order, so the merge-field submenu sits after
    // the last-name entry.
    auto entryAction = [&](const char* name, TInsertEntry entry) {
        QAction* a = insert->addAction(TMergeFields::InsertEntryCaption(entry));
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [this, entry] { InsertEntry(entry); });
        return a;
    };
    // The client details have no last name: the entry stays, disabled, until they do.
    entryAction("mnuLastName", TInsertEntry::LastName)
        ->setEnabled(TMergeFields::LastNameAvailable());
    m_mnuMergeField = addMenu(insert, "mnuMergeField", QStringLiteral("Merge field"));
    entryAction("mnuCurrentDate", TInsertEntry::CurrentDate);
    entryAction("mnuCompanyName", TInsertEntry::CompanyName);
    entryAction("mnuCurrentTime", TInsertEntry::CurrentTime);
    entryAction("mnuSignature", TInsertEntry::Signature);

    // Action i calls InsertMergeField(i), so menu order is field order, while object names count
    // from 1: field 0 is "mnuMerge1".
    const QList<TMergeField> fields = MergeFields();
    for (int i = 0; i < fields.size(); ++i) {
        QAction* a = m_mnuMergeField->addAction(fields[i].caption);
        a->setObjectName(QStringLiteral("mnuMerge%1").arg(i + 1));
        connect(a, &QAction::triggered, this, [this, i] { InsertMergeField(i); });
        m_mergeActions.append(a);
    }

    addMenu(bar, "Table1", QStringLiteral("&Table"));

    // The toolbar "Main" shares the actions.
    auto* main = findChild<QToolBar*>(QStringLiteral("tbrMain"));
    main->addActions({blank, open, save, exportAction, preview, quickPrint});
    main->addSeparator();
    main->addActions({cut, copy, paste});
    main->addSeparator();
    main->addActions({undo, redo});
}

// Three toolbar rows go under the menu bar: Main and Formatting with 20-pixel icons and no text,
// then Font, which holds the font name and size boxes.
void TfrmDocumentEditor::CreateToolbars(QVBoxLayout* layout) {
    auto* main = new QToolBar(QStringLiteral("Main"), this);
    main->setObjectName(QStringLiteral("tbrMain"));
    main->setIconSize(QSize(20, 20));
    main->setToolButtonStyle(Qt::ToolButtonIconOnly);
    layout->addWidget(main);

    auto* formatting = new QToolBar(QStringLiteral("Formatting"), this);
    formatting->setObjectName(QStringLiteral("tbrFormatting"));
    formatting->setIconSize(QSize(20, 20));
    formatting->setToolButtonStyle(Qt::ToolButtonIconOnly);
    layout->addWidget(formatting);

    auto* font = new QToolBar(QStringLiteral("Font"), this);
    font->setObjectName(QStringLiteral("tbrFont"));
    layout->addWidget(font);
    CreateFontBoxes(font);
}

// The clipboard commands are the editing area's own, as its keys run them: rich text, plain
// text and pictures go to and come from the clipboard whole.
void TfrmDocumentEditor::Cut() {
    m_rve->cut();
}

void TfrmDocumentEditor::Copy() {
    m_rve->copy();
}

void TfrmDocumentEditor::Paste() {
    // Pasting from the menu or toolbar returns the focus to the text, so typing continues there.
    m_rve->paste();
    FocusEditor();
}

void TfrmDocumentEditor::SelectAll() {
    // textCursor returns a copy, so the selection takes effect only once setTextCursor hands the
    // cursor back.
    QTextCursor cursor = m_rve->textCursor();
    cursor.select(QTextCursor::Document);
    m_rve->setTextCursor(cursor);
}

QMenu* TfrmDocumentEditor::Menu(const QString& name) const {
    return findChild<QMenu*>(name);
}

QToolBar* TfrmDocumentEditor::ToolBar(const QString& name) const {
    return findChild<QToolBar*>(name);
}

// Hooks run in the order they were added within each list.
void TfrmDocumentEditor::AddContextMenuHook(TContextMenuHook hook, bool first) {
    (first ? m_contextFirst : m_contextLast).append(std::move(hook));
}

// The menu is rebuilt for each request and destroyed when exec returns. Cut and Copy are enabled
// only when there is a selection, and the separator appears only when later hooks exist. pos is in
// viewport coordinates and is mapped to the screen for exec.
void TfrmDocumentEditor::ShowContextMenu(const QPoint& pos) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnuContext"));
    for (const TContextMenuHook& hook : std::as_const(m_contextFirst))
        hook(menu, pos);
    const bool selection = m_rve->textCursor().hasSelection();
    menu.addAction(QStringLiteral("Cut"), this, &TfrmDocumentEditor::Cut)->setEnabled(selection);
    menu.addAction(QStringLiteral("Copy"), this, &TfrmDocumentEditor::Copy)->setEnabled(selection);
    menu.addAction(QStringLiteral("Paste"), this, &TfrmDocumentEditor::Paste);
    if (!m_contextLast.isEmpty())
        menu.addSeparator();
    for (const TContextMenuHook& hook : std::as_const(m_contextLast))
        hook(menu, pos);
    menu.exec(m_rve->viewport()->mapToGlobal(pos));
}

// Each command set builds its menu entries and toolbar buttons on the window and lives as
// long as it does.
void TfrmDocumentEditor::CreateCommandSets() {
    // In this order: each set adds its entries after those of the sets before it.
    new TEditCommands(*this);
    new TFontCommands(*this);
    new TParagraphCommands(*this);
    new TFormatCommands(*this);
    new TInsertCommands(*this);
    new TTableCommands(*this);
    new TSpellingCommands(*this);
    // "Main" ends with insert picture, insert table, insert hyperlink: the hyperlink's button
    // goes after the table's, which its set adds last.
    QToolBar* main = ToolBar(QStringLiteral("tbrMain"));
    // When no hyperlink action exists the toolbar stays as the sets left it; removing the action
    // and adding it again moves its button to the end.
    if (QAction* link = findChild<QAction*>(QStringLiteral("actInsertHyperlink"))) {
        main->removeAction(link);
        main->addAction(link);
    }
    new TMarksCommands(*this);
}
