/*
 * Adds the editor's extra Edit commands to the Edit menu and the main toolbar: Paste Special, find
 * and replace, character case and page breaks. It also refuses pastes and drops that carry too
 * much text. The constructor inserts the actions after Paste and installs an event filter on the
 * editing area's scene that refuses oversized pastes. UpdateStates keeps the enabled states
 * current on clipboard changes, when the menu opens and when the caret moves. Find and replace
 * share one lazily created dialog; m_fromTop, set after a failed search, makes the next search
 * start from the document's top. Each command's text change is made inside one edit block, so it
 * undoes in one step.
 */
#include "documents/commands_edit.h"

#include "documents/commandaction.h"
#include "documents/document.h"
#include "documents/document_editor.h"
#include "documents/documentview.h"
#include "documents/find_replace_dialog.h"
#include "shell/messages.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGraphicsScene>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextImageFormat>
#include <QToolBar>
#include <QUuid>

namespace {
// Tried in this order by rtfOf.
const QStringList& rtfFormats() {
    static const QStringList formats = {QStringLiteral("text/rtf"),
                                        QStringLiteral("application/rtf"),
                                        QStringLiteral("text/richtext")};
    return formats;
}

// The data a paste of formatted text uses: HTML first (the editing area's own copies carry
// it), then RTF from word processors.
QByteArray rtfOf(const QMimeData* data) {
    // Returns the data of the first RTF format present; an empty array means no RTF, which callers
    // check with isEmpty.
    for (const QString& format : rtfFormats()) {
        if (data->hasFormat(format))
            return data->data(format);
    }
    return {};
}

bool isSentenceEnd(QChar c) {
    return c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('?');
}

bool isWordChar(QChar c) {
    // Apostrophes, straight or typographic, count as word characters, so title case turns "don't"
    // into "Don't" and not "Don'T".
    return c.isLetterOrNumber() || c == QLatin1Char('\'') || c == QChar(0x2019);
}

QClipboard* clipboard() {
    return QApplication::clipboard();
}
} // namespace

bool TEditCommands::TooLargeToPaste(const QMimeData* data) {
    // Too large if any one of plain text, HTML or RTF is over MaxPasteChars; RTF is measured in
    // bytes, the others in characters. Null data is never too large.
    if (!data)
        return false;
    if (data->hasText() && data->text().size() > MaxPasteChars)
        return true;
    if (data->hasHtml() && data->html().size() > MaxPasteChars)
        return true;
    return rtfOf(data).size() > MaxPasteChars;
}

// Maps each character to exactly one character through QChar, so the result has the input's length
// and every position still lines up; SetCase relies on this.
QString TEditCommands::ChangeCase(const QString& text, TCase kind, bool sentenceStart) {
    QString out = text;
    bool start = sentenceStart;
    QChar previous;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        switch (kind) {
        case TCase::Upper:
            out[i] = c.toUpper();
            break;
        case TCase::Lower:
            out[i] = c.toLower();
            break;
        case TCase::Title:
            // Title case puts a capital after any non-word character and small letters within a
            // word. The first character is a capital only when sentenceStart says a word begins
            // there. "hello wORLD" with true gives "Hello World"; a selection that starts
            // mid-word, passed false, keeps its first letter small.
            out[i] = i == 0 && sentenceStart         ? c.toUpper()
                     : i > 0 && isWordChar(previous) ? c.toLower()
                     : i > 0                         ? c.toUpper()
                                                     : c.toLower();
            break;
        case TCase::Sentence:
            // Sentence case makes the first letter after a sentence start a capital and every
            // other letter small. A digit ends the start without being changed, so "HI. tHERE
            // 2day" with true gives "Hi. There 2day".
            if (c.isLetter()) {
                out[i] = start ? c.toUpper() : c.toLower();
                start = false;
            } else if (c.isNumber()) {
                start = false;
            } else if (isSentenceEnd(c) || c == QChar::ParagraphSeparator) {
                start = true;
            }
            break;
        }
        previous = c;
    }
    return out;
}

TEditCommands::TEditCommands(TfrmDocumentEditor& editor) : QObject(&editor), m_editor(editor) {
    QMenu* menu = editor.Menu(QStringLiteral("Edit1"));
    auto action = [&](const char* name, const QString& text, const QIcon& icon = QIcon(),
                      const QKeySequence& keys = QKeySequence()) {
        return NewCommand(this, &editor, name, text, icon, keys);
    };

    // The new items go between Paste and Select All, in the menu's usual order.
    const QList<QAction*> items = menu->actions();
    // Paste is found by its object name. When it is missing or last, before stays null and every
    // insert below appends at the end of the menu.
    QAction* paste = nullptr;
    for (QAction* a : items) {
        if (a->objectName() == QLatin1String("mitPaste"))
            paste = a;
    }
    const qsizetype pasteAt = items.indexOf(paste);
    QAction* before = pasteAt >= 0 && pasteAt + 1 < items.size() ? items.at(pasteAt + 1) : nullptr;

    auto* special = new QMenu(QStringLiteral("Paste &Special"), menu);
    special->setObjectName(QStringLiteral("mnuPasteSpecial"));
    special->menuAction()->setObjectName(QStringLiteral("mnuPasteSpecial"));
    m_pastePlain = action("actPasteAsText", QStringLiteral("As &Plain Text"));
    m_pasteFormatted = action("actPasteAsFormatted", QStringLiteral("As &Formatted Text"));
    m_pastePicture = action("actPasteAsPicture", QStringLiteral("As P&icture"));
    connect(m_pastePlain, &QAction::triggered, this, &TEditCommands::PastePlain);
    connect(m_pasteFormatted, &QAction::triggered, this, &TEditCommands::PasteFormatted);
    connect(m_pastePicture, &QAction::triggered, this, &TEditCommands::PastePicture);
    special->addActions({m_pastePlain, m_pasteFormatted, m_pastePicture});
    // Each insert goes in front of the same action, so the new items appear in the order they are
    // inserted.
    menu->insertMenu(before, special);
    menu->insertSeparator(before);

    QAction* find = action("actFind", QStringLiteral("&Find..."),
                           QIcon::fromTheme(QStringLiteral("edit-find")), QKeySequence::Find);
    QAction* findNext =
        action("actFindNext", QStringLiteral("Find &Next"), QIcon(), QKeySequence(Qt::Key_F3));
    QAction* replace = action("actReplace", QStringLiteral("R&eplace..."),
                              QIcon::fromTheme(QStringLiteral("edit-find-replace")),
                              QKeySequence(Qt::CTRL | Qt::Key_H));
    connect(find, &QAction::triggered, this, [this] { ShowFind(false); });
    // Find Next with nothing to search for opens the find dialog instead.
    connect(findNext, &QAction::triggered, this, [this] {
        if (!m_findDialog || m_findDialog->FindText().isEmpty())
            ShowFind(false);
        else
            FindNext();
    });
    connect(replace, &QAction::triggered, this, [this] { ShowFind(true); });
    menu->insertActions(before, {find, findNext, replace});
    menu->insertSeparator(before);

    auto* caseMenu = new QMenu(QStringLiteral("C&haracter Case"), menu);
    caseMenu->setObjectName(QStringLiteral("mnuCharCase"));
    caseMenu->menuAction()->setObjectName(QStringLiteral("mnuCharCase"));
    auto caseAction = [&](const char* name, const QString& text, TCase kind) {
        QAction* a = action(name, text);
        connect(a, &QAction::triggered, this, [this, kind] { SetCase(kind); });
        caseMenu->addAction(a);
    };
    caseAction("actUpperCase", QStringLiteral("&UPPER CASE"), TCase::Upper);
    caseAction("actLowerCase", QStringLiteral("&lower case"), TCase::Lower);
    caseAction("actSentenceCase", QStringLiteral("&Sentence case."), TCase::Sentence);
    caseAction("actTitleCase", QStringLiteral("&Title Case"), TCase::Title);
    menu->insertMenu(before, caseMenu);

    QAction* pageBreak = action("actInsertPageBreak", QStringLiteral("Insert Page &Break"), QIcon(),
                                QKeySequence(Qt::CTRL | Qt::Key_Return));
    // Both Return keys, the main one and the keypad's Enter, insert a page break.
    pageBreak->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    m_removePageBreak = action("actRemovePageBreak", QStringLiteral("Re&move Page Break"));
    connect(pageBreak, &QAction::triggered, this, &TEditCommands::InsertPageBreak);
    connect(m_removePageBreak, &QAction::triggered, this, &TEditCommands::RemovePageBreak);
    menu->insertActions(before, {pageBreak, m_removePageBreak});
    // Skipped when a separator already follows, so two separators never stand together.
    if (before && !before->isSeparator())
        menu->insertSeparator(before);

    // "Main" shows find and replace after the print buttons.
    if (QToolBar* main = editor.ToolBar(QStringLiteral("tbrMain"))) {
        QAction* cut = nullptr;
        for (QAction* a : main->actions()) {
            if (a->objectName() == QLatin1String("mitCut"))
                cut = a;
        }
        const QList<QAction*> bar = main->actions();
        const qsizetype cutAt = bar.indexOf(cut);
        // When a separator precedes Cut, find and replace go in front of that separator, which
        // gives them a group of their own between two separators. When Cut is missing, at is null
        // and they are appended.
        QAction* at = cutAt > 0 && bar.at(cutAt - 1)->isSeparator() ? bar.at(cutAt - 1) : cut;
        main->insertSeparator(at);
        main->insertActions(at, {find, replace});
    }

    // Every paste and drop into the editing area passes the scene first.
    editor.rve()->scene()->installEventFilter(this);
    // Paste Special's items follow the clipboard, and Remove Page Break follows the caret.
    connect(clipboard(), &QClipboard::dataChanged, this, &TEditCommands::UpdateStates);
    connect(menu, &QMenu::aboutToShow, this, &TEditCommands::UpdateStates);
    connect(editor.rve(), &TDocumentView::cursorPositionChanged, this,
            &TEditCommands::UpdateStates);
    // Sets the initial states, since none of the signals above has fired yet.
    UpdateStates();
}

bool TEditCommands::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        // Returning true swallows the key press, so the paste never reaches the editing area.
        if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste) &&
            !MayPaste(clipboard()->mimeData()))
            return true;
        break;
    case QEvent::GraphicsSceneDrop: {
        auto* drop = static_cast<QGraphicsSceneDragDropEvent*>(event);
        if (!MayPaste(drop->mimeData())) {
            // The drop is accepted with no action, so it is consumed and the drag's source sees
            // that nothing was dropped.
            drop->setDropAction(Qt::IgnoreAction);
            drop->accept();
            return true;
        }
        break;
    }
    case QEvent::GraphicsSceneMousePress: {
        // The middle button pastes the X11 selection.
        auto* mouse = static_cast<QGraphicsSceneMouseEvent*>(event);
        if (mouse->button() == Qt::MiddleButton && clipboard()->supportsSelection() &&
            !MayPaste(clipboard()->mimeData(QClipboard::Selection)))
            return true;
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool TEditCommands::MayPaste(const QMimeData* data) {
    // Warns and refuses only when the data is too large; the message gives the limit in whole
    // megabytes.
    if (!TooLargeToPaste(data))
        return true;
    TMessages::warning(&m_editor,
                       QStringLiteral("The text is too large to paste: a paste may bring in at "
                                      "most %1 MB of text.")
                           .arg(MaxPasteChars / (1024 * 1024)));
    return false;
}

void TEditCommands::UpdateStates() {
    const QMimeData* data = clipboard()->mimeData();
    // Formatted paste needs HTML, RTF or plain text, with plain text serving as a fallback.
    m_pastePlain->setEnabled(data && data->hasText());
    m_pasteFormatted->setEnabled(data &&
                                 (data->hasHtml() || data->hasText() || !rtfOf(data).isEmpty()));
    m_pastePicture->setEnabled(data && data->hasImage());

    // Remove Page Break is for a paragraph that starts a page.
    const QTextCursor cursor = m_editor.rve()->textCursor();
    const QTextDocument* doc = cursor.document();
    bool any = false;
    if (doc) {
        // A page break before a selected paragraph is either AlwaysAfter on the paragraph before
        // the selection or AlwaysBefore on a paragraph inside it. The loop stops at the
        // selection's last block.
        QTextBlock block = doc->findBlock(cursor.selectionStart());
        const QTextBlock last = doc->findBlock(cursor.selectionEnd());
        if (block.previous().isValid() &&
            (block.previous().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter))
            any = true;
        for (; block.isValid() && !any; block = block.next()) {
            any = block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
            if (block == last)
                break;
        }
    }
    m_removePageBreak->setEnabled(any);
}

void TEditCommands::PastePlain() {
    const QMimeData* data = clipboard()->mimeData();
    if (!data || !data->hasText() || !MayPaste(data))
        return;
    QTextCursor cursor = m_editor.rve()->textCursor();
    cursor.beginEditBlock();
    // Typed as plain text: the format at the caret, line breaks as new paragraphs.
    cursor.insertText(data->text());
    cursor.endEditBlock();
    m_editor.rve()->setTextCursor(cursor);
    m_editor.rve()->ensureCursorVisible();
}

void TEditCommands::PasteFormatted() {
    const QMimeData* data = clipboard()->mimeData();
    if (!data || !MayPaste(data))
        return;
    QTextDocumentFragment fragment;
    QTextDocument* target = m_editor.Document().TextDocument();
    if (data->hasHtml()) {
        // The target document is passed so that the HTML's resources are looked up there.
        fragment = QTextDocumentFragment::fromHtml(data->html(), target);
    } else if (const QByteArray rtf = rtfOf(data); !rtf.isEmpty()) {
        // RTF is parsed by loading it into a separate TDocument and taking that document's whole
        // text as the fragment; a failed load leaves the fragment empty.
        TDocument pasted;
        if (pasted.LoadRtf(rtf))
            fragment = QTextDocumentFragment(pasted.TextDocument());
    }
    // Plain text also stands in for HTML or RTF that produced nothing.
    if (fragment.isEmpty() && data->hasText())
        fragment = QTextDocumentFragment::fromPlainText(data->text());
    if (fragment.isEmpty())
        return;
    QTextCursor cursor = m_editor.rve()->textCursor();
    cursor.beginEditBlock();
    cursor.insertFragment(fragment);
    cursor.endEditBlock();
    m_editor.rve()->setTextCursor(cursor);
    m_editor.rve()->ensureCursorVisible();
}

void TEditCommands::PastePicture() {
    const QMimeData* data = clipboard()->mimeData();
    if (!data || !data->hasImage())
        return;
    const QImage image = qvariant_cast<QImage>(data->imageData());
    if (image.isNull())
        return;
    QTextDocument* doc = m_editor.Document().TextDocument();
    // A fresh UUID for each picture keeps every image resource's name unique in the document.
    const QString name =
        QStringLiteral("pasted-%1.png").arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
    doc->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    // A picture wider than the text is scaled down to the text's width.
    const qreal room = doc->textWidth() > 0 ? doc->textWidth() - 2 * doc->documentMargin()
                                            : doc->pageSize().width();
    // The height keeps the picture's proportions: with 600 of room, a 1200 by 800 picture is shown
    // at 600 by 400. A room of zero or less leaves the size unchanged.
    if (room > 0 && image.width() > room) {
        format.setWidth(room);
        format.setHeight(room * image.height() / image.width());
    }
    QTextCursor cursor = m_editor.rve()->textCursor();
    cursor.beginEditBlock();
    cursor.insertImage(format);
    cursor.endEditBlock();
    m_editor.rve()->setTextCursor(cursor);
}

void TEditCommands::ShowFind(bool replace) {
    if (!m_findDialog) {
        // Created once, owned by the editor window, and reused for every later find or replace.
        m_findDialog = new TfrmFindReplace(&m_editor);
        connect(m_findDialog, &TfrmFindReplace::FindNext, this, &TEditCommands::FindNext);
        connect(m_findDialog, &TfrmFindReplace::Replace, this, &TEditCommands::Replace);
        connect(m_findDialog, &TfrmFindReplace::ReplaceAll, this, &TEditCommands::ReplaceAll);
        // F3 finds the next match from the dialog too, where the window's shortcut does not
        // reach.
        auto* findNext = new QShortcut(QKeySequence(Qt::Key_F3), m_findDialog);
        connect(findNext, &QShortcut::activated, this, &TEditCommands::FindNext);
    }
    // A short selection on one line is what the user wants to find.
    const QString selected = m_editor.rve()->textCursor().selectedText();
    const bool useSelection = !selected.isEmpty() && selected.size() <= 200 &&
                              !selected.contains(QChar::ParagraphSeparator);
    // A new search starts at the caret, even after a failed one.
    m_fromTop = false;
    m_findDialog->ShowFor(replace, useSelection ? selected : QString());
}

bool TEditCommands::FindNext() {
    const QString text = m_findDialog ? m_findDialog->FindText() : QString();
    if (text.isEmpty())
        return false;
    QTextDocument* doc = m_editor.Document().TextDocument();
    QTextCursor from = m_editor.rve()->textCursor();
    // After a miss, this search wraps to the document's start. The flag is cleared at once, so
    // only one search wraps.
    if (m_fromTop)
        from.movePosition(QTextCursor::Start);
    m_fromTop = false;
    const QTextCursor found = doc->find(text, from, m_findDialog->Flags());
    if (found.isNull()) {
        NotFound();
        // Pressing Find Next again after this message searches from the top.
        m_fromTop = true;
        return false;
    }
    m_editor.rve()->setTextCursor(found);
    m_editor.rve()->ensureCursorVisible();
    return true;
}

void TEditCommands::NotFound() {
    TMessages::information(
        m_findDialog ? static_cast<QWidget*>(m_findDialog.data()) : &m_editor,
        QStringLiteral("The text \"%1\" was not found.").arg(m_findDialog->FindText()));
}

void TEditCommands::Replace() {
    const QString text = m_findDialog ? m_findDialog->FindText() : QString();
    if (text.isEmpty())
        return;
    QTextDocument* doc = m_editor.Document().TextDocument();
    QTextCursor cursor = m_editor.rve()->textCursor();
    // Only a selection that is itself a match is replaced; otherwise this finds the next one.
    if (cursor.hasSelection()) {
        // Searches from the selection's start: the selection counts as a match only when the first
        // match found there has exactly the same bounds.
        QTextCursor probe(doc);
        probe.setPosition(cursor.selectionStart());
        const QTextCursor match = doc->find(text, probe, m_findDialog->Flags());
        if (!match.isNull() && match.selectionStart() == cursor.selectionStart() &&
            match.selectionEnd() == cursor.selectionEnd()) {
            QTextCursor first(doc);
            // A cursor's character format is that of the character before it, so position start +
            // 1 gives the format of the match's first character, which the replacement takes on.
            first.setPosition(cursor.selectionStart() + 1);
            cursor.beginEditBlock();
            cursor.insertText(m_findDialog->ReplaceText(), first.charFormat());
            cursor.endEditBlock();
            m_editor.rve()->setTextCursor(cursor);
        }
    }
    // Moves on to the next match whether or not anything was replaced, so pressing Replace again
    // replaces that match.
    FindNext();
}

void TEditCommands::ReplaceAll() {
    const QString text = m_findDialog ? m_findDialog->FindText() : QString();
    if (text.isEmpty())
        return;
    QTextDocument* doc = m_editor.Document().TextDocument();
    const QString replacement = m_findDialog->ReplaceText();
    const QTextDocument::FindFlags flags = m_findDialog->Flags();
    // Starts at the document's beginning, wherever the caret is.
    QTextCursor found = doc->find(text, 0, flags);
    if (found.isNull()) {
        NotFound();
        return;
    }
    int count = 0;
    // This cursor only opens and closes the edit block, which makes all the replacements one undo
    // step.
    QTextCursor edit(doc);
    edit.beginEditBlock();
    while (!found.isNull()) {
        QTextCursor first(doc);
        first.setPosition(found.selectionStart() + 1);
        // Each replacement keeps the format of the text it replaces; the search goes on after
        // it, so a replacement containing the text is never replaced again.
        found.insertText(replacement, first.charFormat());
        ++count;
        found = doc->find(text, found, flags);
    }
    edit.endEditBlock();
    TMessages::information(m_findDialog,
                           count == 1 ? QStringLiteral("1 replacement was made.")
                                      : QStringLiteral("%1 replacements were made.").arg(count));
}

void TEditCommands::SetCase(TCase kind) {
    QTextCursor cursor = m_editor.rve()->textCursor();
    // With no selection, the word under the caret is changed; a caret outside any word leaves
    // nothing to do.
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    if (!cursor.hasSelection())
        return;
    QTextDocument* doc = cursor.document();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();

    // Whether the selection begins a sentence: only spaces since the last full stop or
    // paragraph.
    bool sentenceStart = true;
    // Scans back from the selection's start; reaching the document's start with only spaces on the
    // way also counts as a sentence start.
    for (int p = start - 1; p >= 0; --p) {
        const QChar c = doc->characterAt(p);
        if (c == QChar::ParagraphSeparator || isSentenceEnd(c))
            break;
        if (!c.isSpace()) {
            sentenceStart = false;
            break;
        }
    }
    // Title case asks instead whether a word starts here, so the first letter of a selection
    // inside a word stays small.
    bool wordStart = start == 0 || !isWordChar(doc->characterAt(start - 1));

    QString original;
    original.reserve(end - start);
    for (int p = start; p < end; ++p)
        original.append(doc->characterAt(p));
    const QString changed =
        ChangeCase(original, kind, kind == TCase::Title ? wordStart : sentenceStart);
    // An unchanged text makes no edit, so no empty undo step is left behind.
    if (changed == original)
        return;

    // Run by run, so each keeps its format; the case change keeps every position.
    QList<QPair<int, int>> runs;
    // Collects each format run of the selection, clipped to its bounds: a run from 5 to 12 with a
    // selection from 8 to 20 gives 8 to 12.
    for (QTextBlock block = doc->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = qMax(start, fragment.position());
            const int to = qMin(end, fragment.position() + fragment.length());
            if (from < to)
                runs.append({from, to});
        }
    }
    // The caret or selection the user had stays where it was: a case change moves no text.
    const QTextCursor before = m_editor.rve()->textCursor();
    const int anchor = before.anchor();
    const int position = before.position();
    QTextCursor edit(doc);
    edit.beginEditBlock();
    for (const auto& [from, to] : std::as_const(runs)) {
        const QString text = changed.mid(from - start, to - from);
        // Runs whose case did not change are left untouched.
        if (text == original.mid(from - start, to - from))
            continue;
        QTextCursor format(doc);
        // The format of the run's first character, taken the same way as in Replace.
        format.setPosition(from + 1);
        const QTextCharFormat charFormat = format.charFormat();
        edit.setPosition(from);
        edit.setPosition(to, QTextCursor::KeepAnchor);
        edit.insertText(text, charFormat);
    }
    edit.endEditBlock();
    // The anchor and position are set back as they were read before the edit, which keeps the
    // selection's direction.
    QTextCursor restored(doc);
    restored.setPosition(anchor);
    restored.setPosition(position, QTextCursor::KeepAnchor);
    m_editor.rve()->setTextCursor(restored);
}

void TEditCommands::InsertPageBreak() {
    QTextCursor cursor = m_editor.rve()->textCursor();
    cursor.beginEditBlock();
    // A selection is replaced by the break.
    cursor.removeSelectedText();
    cursor.insertBlock();
    QTextBlockFormat format = cursor.blockFormat();
    // The new paragraph takes the split paragraph's format. Any AlwaysAfter copied from it is
    // cleared, so the break comes only once, before the new paragraph.
    format.setPageBreakPolicy((format.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysAfter) |
                              QTextFormat::PageBreak_AlwaysBefore);
    cursor.setBlockFormat(format);
    cursor.endEditBlock();
    m_editor.rve()->setTextCursor(cursor);
    m_editor.rve()->ensureCursorVisible();
    // Refreshed at once, so Remove Page Break is enabled on the new paragraph.
    UpdateStates();
}

void TEditCommands::RemovePageBreak() {
    QTextCursor cursor = m_editor.rve()->textCursor();
    QTextDocument* doc = cursor.document();
    QTextBlock block = doc->findBlock(cursor.selectionStart());
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    QTextCursor edit(doc);
    edit.beginEditBlock();
    auto clear = [&edit](const QTextBlock& b, QTextFormat::PageBreakFlag flag) {
        QTextBlockFormat format = b.blockFormat();
        // Blocks without the flag are not touched, so no format edit is made for them.
        if (!(format.pageBreakPolicy() & flag))
            return;
        format.setPageBreakPolicy(format.pageBreakPolicy() & ~flag);
        edit.setPosition(b.position());
        edit.setBlockFormat(format);
    };
    // Clears exactly the flags UpdateStates checks: AlwaysAfter on the paragraph before the
    // selection, and AlwaysBefore on each paragraph up to the last selected one.
    if (block.previous().isValid())
        clear(block.previous(), QTextFormat::PageBreak_AlwaysAfter);
    for (; block.isValid(); block = block.next()) {
        clear(block, QTextFormat::PageBreak_AlwaysBefore);
        if (block == last)
            break;
    }
    edit.endEditBlock();
    // The states are refreshed, so with no break left the command turns off.
    UpdateStates();
}
