/*
 * Drives the editor's Edit commands as a user would, through TCmdEditorFixture. init builds a new
 * editor window for each test function, and each test loads a starting text, sets a selection and
 * triggers actions by object name. It then checks the plain text, the undo stack's count, the
 * character formats and the messages that TMessages recorded. Several tests save to RTF and reload
 * to check that a result survives saving. cleanup destroys the window and clears the system
 * clipboard, so clipboard contents set by one paste test cannot reach the next.
 */
#include "accessibilitycheck.h"
#include "cmdeditorfixture.h"
#include "documents/commands_edit.h"
#include "documents/find_replace_dialog.h"
#include "shell/messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGraphicsScene>
#include <QGraphicsSceneDragDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTextBlock>
#include <QTextImageFormat>
#include <QToolBar>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestCmdEdit : public QObject {
    Q_OBJECT

private slots:
    void init() {
        TMessages::setTesting(true);
        TMessages::shown().clear();
        // Messages are cleared before the editor is built, so a test's exact comparison of shown()
        // sees only what the editor recorded after this point.
        m_f = std::make_unique<TCmdEditorFixture>();
    }
    void cleanup() {
        // The window is destroyed before the clipboard is cleared.
        m_f.reset();
        QApplication::clipboard()->clear();
    }

    void menuOrder();
    void characterCase_data();
    void characterCase();
    void pageBreaks();
    void replaceAll_data();
    void replaceAll();
    void findNextAndReplace();
    void pasteSpecial_data();
    void pasteSpecial();
    void tooLargeToPaste_data();
    void tooLargeToPaste();
    void keys();

private:
    // Triggers action, then fills all four fields of the editor's find dialog, so settings from an
    // earlier call do not carry over; returns null when no dialog appeared.
    TfrmFindReplace* openFind(const char* action, const QString& what,
                              const QString& with = QString(), bool matchCase = false,
                              bool wholeWords = false);
    std::unique_ptr<TCmdEditorFixture> m_f;
};

// The Edit menu keeps its usual order around the window's own clipboard items; "Main" shows
// find and replace.
void TestCmdEdit::menuOrder() {
    // Separators have no names and are skipped, so only the order of named items is compared.
    QStringList names;
    for (QAction* a : m_f->editor->Menu(QStringLiteral("Edit1"))->actions()) {
        if (!a->isSeparator())
            names << a->objectName();
    }
    QCOMPARE(names,
             QStringList({u"mitUndo"_s, u"mitRedo"_s, u"mitCut"_s, u"mitCopy"_s, u"mitPaste"_s,
                          u"mnuPasteSpecial"_s, u"actFind"_s, u"actFindNext"_s, u"actReplace"_s,
                          u"mnuCharCase"_s, u"actInsertPageBreak"_s, u"actRemovePageBreak"_s,
                          u"mitSelectAll"_s, u"mnuSpelling"_s}));
    // On the main toolbar, Find must come after Quick Print and Replace before Cut; the shortcuts
    // are then checked, with Find using the platform's standard key.
    const QList<QAction*> main = m_f->editor->ToolBar(QStringLiteral("tbrMain"))->actions();
    QVERIFY(main.indexOf(m_f->action("actFind")) > main.indexOf(m_f->action("mitQuickPrint")));
    QVERIFY(main.indexOf(m_f->action("actReplace")) < main.indexOf(m_f->action("mitCut")));
    QCOMPARE(m_f->action("actFind")->shortcut(), QKeySequence(QKeySequence::Find));
    QCOMPARE(m_f->action("actReplace")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    QCOMPARE(m_f->action("actFindNext")->shortcut(), QKeySequence(Qt::Key_F3));
}

// Each case change is one undo step, keeps every run's format and the selection.
void TestCmdEdit::characterCase_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("expected");

    // "lower" selects backwards (11 to 0), so the later checks prove that a reversed selection
    // keeps its direction.
    QTest::newRow("upper, part") << "hello world" << 0 << 5 << "actUpperCase"
                                 << "HELLO world";
    QTest::newRow("upper, bold run kept")
        << "<p><b>hello</b> world</p>" << 0 << 11 << "actUpperCase"
        << "HELLO WORLD";
    QTest::newRow("lower") << "HELLO World" << 11 << 0 << "actLowerCase"
                           << "hello world";
    // 37 is the whole text: "hello WORLD." (12) + " again HERE?" (12) + " yes" (4) + newline (1) +
    // "new LINE" (8). A sentence starts after '.' or '?' and at a new paragraph.
    QTest::newRow("sentence") << "hello WORLD. again HERE? yes\nnew LINE" << 0 << 37
                              << "actSentenceCase"
                              << "Hello world. Again here? Yes\nNew line";
    // Only "THREE" (8 to 13) is selected; it lies inside a sentence, so it is lowered and not
    // capitalised.
    QTest::newRow("sentence, inside a sentence") << "One two THREE" << 8 << 13 << "actSentenceCase"
                                                 << "One two three";
    // A letter after a hyphen starts a new word, but one after an apostrophe does not: "Fox's",
    // not "Fox'S".
    QTest::newRow("title") << "the quick-brown FOX's tale" << 0 << 26 << "actTitleCase"
                           << "The Quick-Brown Fox's Tale";
    // The caret at 6 lies inside "this" (5 to 9), so that word alone changes, and the caret stays
    // at 6.
    QTest::newRow("no selection: the word at the caret")
        << "make this loud" << 6 << 6 << "actUpperCase"
        << "make THIS loud";
}

void TestCmdEdit::characterCase() {
    QFETCH(QString, start);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QString, action);
    QFETCH(QString, expected);
    m_f->load(start);
    // The HTML is kept, not just the text, so the undo must bring back formats as well as letters.
    const QString before = m_f->text()->toHtml();
    // formatAt(0) reads the format of the first character; only the bold row starts bold.
    const bool bold = m_f->formatAt(0).fontWeight() == QFont::Bold;
    m_f->select(anchor, position);
    const int steps = m_f->undo()->count();

    m_f->trigger(action);
    QCOMPARE(m_f->text()->toPlainText(), expected);
    // Exactly one step, however many runs the selection crosses: the bold row spans two.
    QCOMPARE(m_f->undo()->count(), steps + 1);
    QCOMPARE(m_f->formatAt(0).fontWeight() == QFont::Bold, bold);
    QCOMPARE(m_f->editor->rve()->textCursor().anchor(), anchor);
    QCOMPARE(m_f->editor->rve()->textCursor().position(), position);
    QVERIFY(m_f->editor->Document().IsModified());

    m_f->undo()->undo();
    QCOMPARE(m_f->text()->toHtml(), before);
}

// A page break starts the caret's new paragraph on a new page, survives saving, and Remove
// Page Break takes it away again; each one undo step.
void TestCmdEdit::pageBreaks() {
    // Position 6 is the start of "Second", after "First ", so the break splits the text there.
    // Remove Page Break starts disabled because nothing has a break yet.
    m_f->load(QStringLiteral("First Second"));
    m_f->select(6, 6);
    QVERIFY(!m_f->action("actRemovePageBreak")->isEnabled());
    const QString before = m_f->text()->toHtml();
    int steps = m_f->undo()->count();

    m_f->trigger(QStringLiteral("actInsertPageBreak"));
    QCOMPARE(m_f->text()->blockCount(), 2);
    QCOMPARE(m_f->text()->lastBlock().text(), QStringLiteral("Second"));
    // Only the new paragraph gets the break before it; the first paragraph must stay without one.
    QVERIFY(m_f->text()->lastBlock().blockFormat().pageBreakPolicy() &
            QTextFormat::PageBreak_AlwaysBefore);
    QVERIFY(!(m_f->text()->firstBlock().blockFormat().pageBreakPolicy() &
              QTextFormat::PageBreak_AlwaysBefore));
    QCOMPARE(m_f->undo()->count(), steps + 1);
    QCOMPARE(m_f->editor->Document().PageCount(), 2);
    // An RTF save and reload must keep the break on the last paragraph.
    const auto saved = m_f->reloaded();
    QVERIFY(saved->TextDocument()->lastBlock().blockFormat().pageBreakPolicy() &
            QTextFormat::PageBreak_AlwaysBefore);
    QVERIFY(m_f->action("actRemovePageBreak")->isEnabled());

    const QString withBreak = m_f->text()->toHtml();
    steps = m_f->undo()->count();
    m_f->trigger(QStringLiteral("actRemovePageBreak"));
    QVERIFY(!(m_f->text()->lastBlock().blockFormat().pageBreakPolicy() &
              QTextFormat::PageBreak_AlwaysBefore));
    QCOMPARE(m_f->undo()->count(), steps + 1);
    QCOMPARE(m_f->editor->Document().PageCount(), 1);
    QVERIFY(!m_f->action("actRemovePageBreak")->isEnabled());

    // The two undos run in reverse order, each restoring its own snapshot.
    m_f->undo()->undo();
    QCOMPARE(m_f->text()->toHtml(), withBreak);
    m_f->undo()->undo();
    QCOMPARE(m_f->text()->toHtml(), before);
}

// findChild returns the first dialog under the editor; a null here lets the caller's QVERIFY fail
// instead of crashing on the field lookups.
TfrmFindReplace* TestCmdEdit::openFind(const char* action, const QString& what, const QString& with,
                                       bool matchCase, bool wholeWords) {
    m_f->trigger(QLatin1String(action));
    auto* dialog = m_f->editor->findChild<TfrmFindReplace*>();
    if (!dialog)
        return nullptr;
    dialog->findChild<QLineEdit*>(QStringLiteral("edtFind"))->setText(what);
    dialog->findChild<QLineEdit*>(QStringLiteral("edtReplace"))->setText(with);
    dialog->findChild<QCheckBox*>(QStringLiteral("chkMatchCase"))->setChecked(matchCase);
    dialog->findChild<QCheckBox*>(QStringLiteral("chkWholeWords"))->setChecked(wholeWords);
    return dialog;
}

void TestCmdEdit::replaceAll_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replace");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWords");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("message");

    QTest::newRow("any case") << "cat Cat CAT"
                              << "cat"
                              << "dog" << false << false << "dog dog dog"
                              << "3 replacements were made.";
    QTest::newRow("match case") << "cat Cat CAT"
                                << "cat"
                                << "dog" << true << false << "dog Cat CAT"
                                << "1 replacement was made.";
    QTest::newRow("whole words") << "cat catalog cat"
                                 << "cat"
                                 << "dog" << false << true << "dog catalog dog"
                                 << "2 replacements were made.";
    // Replacement text is not searched again: "a" becoming "aa" makes two replacements, not a
    // loop.
    QTest::newRow("replacement contains the text") << "a b a"
                                                   << "a"
                                                   << "aa" << false << false << "aa b aa"
                                                   << "2 replacements were made.";
    // Matches in both paragraphs are replaced; the empty replacement deletes them, leaving the
    // newline.
    QTest::newRow("across paragraphs") << "one\ntwo one"
                                       << "one"
                                       << "" << false << false << "\ntwo "
                                       << "2 replacements were made.";
    QTest::newRow("not found") << "cat"
                               << "dog"
                               << "x" << false << false << "cat"
                               << "The text \"dog\" was not found.";
}

void TestCmdEdit::replaceAll() {
    QFETCH(QString, start);
    QFETCH(QString, find);
    QFETCH(QString, replace);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWords);
    QFETCH(QString, expected);
    QFETCH(QString, message);
    m_f->load(start);
    // The caret at 2 sits inside the first word, yet Replace All covers the whole document from
    // its start.
    m_f->select(2, 2);
    const QString before = m_f->text()->toHtml();
    const int steps = m_f->undo()->count();

    TfrmFindReplace* dialog = openFind("actReplace", find, replace, matchCase, wholeWords);
    QVERIFY(dialog);
    QVERIFY(!dialog->isModal());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Replace"));
    dialog->findChild<QPushButton*>(QStringLiteral("btnReplaceAll"))->click();
    QCOMPARE(m_f->text()->toPlainText(), expected);
    QCOMPARE(TMessages::shown(), QStringList{message});
    const bool changed = expected != start;
    // "Not found" changes nothing and adds no undo step; each other case adds exactly one.
    QCOMPARE(m_f->undo()->count(), steps + (changed ? 1 : 0));
    if (changed) {
        m_f->undo()->undo();
        QCOMPARE(m_f->text()->toHtml(), before);
    }
}

// Find Next goes from the caret to the end, says so there, and then starts over; Replace
// replaces the match it selected and moves on, keeping the replaced text's format.
void TestCmdEdit::findNextAndReplace() {
    // The plain text is "one two one two", so the matches for "two" are 4 to 7 (bold) and 12 to
    // 15.
    m_f->load(QStringLiteral("<p>one <b>two</b> one two</p>"));
    m_f->select(0, 0);
    TfrmFindReplace* dialog = openFind("actFind", QStringLiteral("two"));
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Find"));
    QVERIFY(dialog->findChild<QPushButton*>(QStringLiteral("btnReplace"))->isHidden());
    auto selection = [this] {
        const QTextCursor c = m_f->editor->rve()->textCursor();
        return QPair<int, int>(c.selectionStart(), c.selectionEnd());
    };
    auto* findNext = dialog->findChild<QPushButton*>(QStringLiteral("btnFindNext"));
    findNext->click();
    QCOMPARE(selection(), qMakePair(4, 7));
    // F3 with the focus in the dialog, where the window's own shortcut does not reach.
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QApplication::setActiveWindow(dialog);
    dialog->findChild<QLineEdit*>()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    QCOMPARE(selection(), qMakePair(12, 15));
    // Both matches so far were found without reaching the end, so no message yet.
    QVERIFY(TMessages::shown().isEmpty());
    // From the last match, no further match lies before the end: a message, and the selection
    // stays put.
    findNext->click();
    QCOMPARE(TMessages::shown(), QStringList{u"The text \"two\" was not found."_s});
    QCOMPARE(selection(), qMakePair(12, 15));
    // The next search starts over and finds the first match again.
    findNext->click();
    QCOMPARE(selection(), qMakePair(4, 7));

    // Replace: the selected match becomes the replacement (bold, as the text it replaces).
    dialog = openFind("actReplace", QStringLiteral("two"), QStringLiteral("2"));
    // The bold match is selected directly, since Replace acts only on a selection that is itself a
    // match.
    m_f->select(4, 7);
    const int steps = m_f->undo()->count();
    dialog->findChild<QPushButton*>(QStringLiteral("btnReplace"))->click();
    QCOMPARE(m_f->text()->toPlainText(), QStringLiteral("one 2 one two"));
    // formatAt(4) reads the character at index 4, which is the new "2".
    QCOMPARE(m_f->formatAt(4).fontWeight(), int(QFont::Bold));
    QCOMPARE(m_f->undo()->count(), steps + 1);
    // Replacing 3 characters with 1 moves the other "two" from 12 to 15 back to 10 to 13, and
    // Replace selects it.
    QCOMPARE(selection(), qMakePair(10, 13));
    // A selection that is not a match is not replaced: Replace only finds.
    m_f->select(0, 3);
    dialog->findChild<QPushButton*>(QStringLiteral("btnReplace"))->click();
    QCOMPARE(m_f->text()->toPlainText(), QStringLiteral("one 2 one two"));
    QCOMPARE(selection(), qMakePair(10, 13));
}

// Paste special chooses which of the clipboard's forms comes in; one undo step each, and the
// result is kept by saving.
void TestCmdEdit::pasteSpecial_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("picture");

    // The picture row inserts one object replacement character between the brackets.
    QTest::newRow("plain text") << "actPasteAsText"
                                << "[Big\nnews]" << false << false;
    QTest::newRow("formatted text") << "actPasteAsFormatted"
                                    << "[Big\nnews]" << true << false;
    QTest::newRow("picture") << "actPasteAsPicture"
                             << u"["_s + QChar::ObjectReplacementCharacter + u"]"_s << false
                             << true;
}

void TestCmdEdit::pasteSpecial() {
    QFETCH(QString, action);
    QFETCH(QString, expected);
    QFETCH(bool, bold);
    QFETCH(bool, picture);
    // The clipboard offers three forms at once (plain text, bold HTML and a 40 by 20 image), and
    // each action must pick one; setMimeData hands ownership to the clipboard.
    auto* data = new QMimeData;
    data->setText(QStringLiteral("Big\nnews"));
    data->setHtml(QStringLiteral("<b>Big</b><p><b>news</b></p>"));
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    data->setImageData(image);
    QApplication::clipboard()->setMimeData(data);

    // The caret at 1, between the brackets, makes the insertion point plain in the result.
    m_f->load(QStringLiteral("[]"));
    m_f->select(1, 1);
    const QString before = m_f->text()->toHtml();
    const int steps = m_f->undo()->count();
    m_f->trigger(action);
    QCOMPARE(m_f->text()->toPlainText(), expected);
    // Index 1 is the first pasted character.
    QCOMPARE(m_f->formatAt(1).fontWeight() == QFont::Bold, bold);
    QCOMPARE(m_f->formatAt(1).isImageFormat(), picture);
    QCOMPARE(m_f->undo()->count(), steps + 1);

    const auto saved = m_f->reloaded();
    QCOMPARE(saved->TextDocument()->toPlainText(), expected);
    QCOMPARE(TCmdEditorFixture::formatAt(saved->TextDocument(), 1).fontWeight() == QFont::Bold,
             bold);
    if (picture) {
        const QTextImageFormat savedImage =
            TCmdEditorFixture::formatAt(saved->TextDocument(), 1).toImageFormat();
        // The reloaded document's image resource must come back at the original 40 by 20 size.
        const QImage back = saved->TextDocument()
                                ->resource(QTextDocument::ImageResource, QUrl(savedImage.name()))
                                .value<QImage>();
        QCOMPARE(back.size(), image.size());
    }
    m_f->undo()->undo();
    QCOMPARE(m_f->text()->toHtml(), before);
}

// 50 MB of text on the clipboard is refused with a message by every way of pasting, the
// document unchanged; a normal paste still works.
void TestCmdEdit::tooLargeToPaste_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<bool>("large");
    for (const char* route : {"mitPaste", "actPasteAsText", "actPasteAsFormatted", "drop"}) {
        QTest::addRow("%s, 50 MB", route) << route << true;
        QTest::addRow("%s, small", route) << route << false;
    }
}

void TestCmdEdit::tooLargeToPaste() {
    QFETCH(QString, route);
    QFETCH(bool, large);
    // 50 MiB, against the 10 MB bound that the message states.
    const QString text = large ? QString(50 * 1024 * 1024, QLatin1Char('x')) : QStringLiteral("ok");
    auto* data = new QMimeData;
    data->setText(text);
    m_f->load(QStringLiteral("[]"));
    m_f->select(1, 1);
    const QString before = m_f->text()->toHtml();
    const int steps = m_f->undo()->count();

    if (route == QLatin1String("drop")) {
        // The drop goes straight to the editing area's scene. The event does not take ownership of
        // the data, which is why it is deleted here; on the other routes the clipboard owns it.
        QGraphicsSceneDragDropEvent drop(QEvent::GraphicsSceneDrop);
        drop.setMimeData(data);
        drop.setPossibleActions(Qt::CopyAction);
        drop.setProposedAction(Qt::CopyAction);
        drop.setDropAction(Qt::CopyAction);
        drop.setScenePos(QPointF(1, 1));
        QCoreApplication::sendEvent(m_f->editor->rve()->scene(), &drop);
        delete data;
        if (!large)
            return; // where a small drop lands depends on the layout: only the bound is ours
    } else {
        QApplication::clipboard()->setMimeData(data);
        m_f->trigger(route);
    }
    if (large) {
        QCOMPARE(TMessages::shown(), QStringList{u"The text is too large to paste: a paste may "
                                                 "bring in at most 10 MB of text."_s});
        QCOMPARE(m_f->text()->toHtml(), before);
        // A refused paste adds no undo step and does not mark the document modified.
        QCOMPARE(m_f->undo()->count(), steps);
        QVERIFY(!m_f->editor->Document().IsModified());
    } else {
        QVERIFY(TMessages::shown().isEmpty());
        // A small paste lands at the caret, between the brackets.
        QCOMPARE(m_f->text()->toPlainText(), QStringLiteral("[ok]"));
        QCOMPARE(m_f->undo()->count(), steps + 1);
    }
}

// The keys work with the focus in the editing area: Ctrl+V is bounded, Ctrl+Enter breaks
// the page, Ctrl+F opens the find dialog.
void TestCmdEdit::keys() {
    m_f->load(QStringLiteral("First Second"));
    // The keys need a shown window with the focus in the editing area; the test stops there if
    // that fails.
    QVERIFY(m_f->showWithFocus());
    m_f->select(6, 6);
    auto* data = new QMimeData;
    // One character over MaxPasteChars is enough to be refused.
    data->setText(QString(TEditCommands::MaxPasteChars + 1, QLatin1Char('x')));
    QApplication::clipboard()->setMimeData(data);
    QTest::keyClick(m_f->editor->rve(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(TMessages::shown().size(), 1);
    QCOMPARE(m_f->text()->toPlainText(), QStringLiteral("First Second"));

    // The caret is still at 6 after the refused paste, so Ctrl+Enter splits at "Second", as in
    // pageBreaks.
    QTest::keyClick(m_f->editor->rve(), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(m_f->text()->blockCount(), 2);
    QVERIFY(m_f->text()->lastBlock().blockFormat().pageBreakPolicy() &
            QTextFormat::PageBreak_AlwaysBefore);

    // Selecting "First" (0 to 5) fills the dialog's find text with it.
    m_f->select(0, 5);
    QTest::keyClick(m_f->editor->rve(), Qt::Key_F, Qt::ControlModifier);
    auto* dialog = m_f->editor->findChild<TfrmFindReplace*>();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->FindText(), QStringLiteral("First"));
    QVERIFY2_ACCESSIBLE(dialog);
    QVERIFY2_ACCESSIBLE(m_f->editor.get());
    // Saves a picture of the dialog to the temp folder.
    dialog->grab().save(QDir::temp().filePath(QStringLiteral("quillon-find.png")));
}

QTEST_MAIN(TestCmdEdit)
#include "tst_cmd_edit.moc"
