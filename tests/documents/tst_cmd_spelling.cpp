/*
 * Drives the document editor's spelling commands end to end: marks on inserted and typed text, the
 * context menu's suggestions, Ignore and Add to dictionary, the switch and language actions, and
 * whether marks reach printing or PDF export. Each test gets a fresh client database fixture,
 * test-mode messages and printing, a reset spelling session and a shown editor, and skips when no
 * en_US dictionary is installed. The helpers read the spelling commands object by its object name
 * and turn its checker's marks back into the words they cover. Because checking runs later, tests
 * either wait for it or force it with CheckNow or FinishChecking before reading marks.
 */
#include "clientdbfixture.h"
#include "documents/commands_spelling.h"
#include "documents/document.h"
#include "documents/document_editor.h"
#include "documents/documentview.h"
#include "documents/spellchecker.h"
#include "documents/speller.h"
#include "platform/apppaths.h"
#include "print/documentprint.h"
#include "shell/messages.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QUndoStack>
#include <QtTest>

namespace {
// Holds exactly two misspellings, practitoner and lettr, so several tests expect two marks or name
// those two words.
const QString kSentence = QStringLiteral("The practitoner wrote a lettr to the client.");

// Stops the whole run with qFatal rather than returning null, so a renamed action fails loudly
// instead of crashing on a null pointer later.
QAction* action(TfrmDocumentEditor& e, const QString& name) {
    QAction* a = e.findChild<QAction*>(name);
    if (!a)
        qFatal("no action %s", qPrintable(name));
    return a;
}

TSpellingCommands* spelling(TfrmDocumentEditor& e) {
    return e.findChild<TSpellingCommands*>(QStringLiteral("SpellingCommands"));
}

// Each mark is a start and length into the plain text, so slicing toPlainText recovers the marked
// word; for kSentence that gives practitoner and lettr, in mark order.
QStringList marked(TfrmDocumentEditor& e) {
    const QString text = e.Document().TextDocument()->toPlainText();
    QStringList words;
    for (const TSpeller::TWord& w : spelling(e)->Checker()->Marks())
        words.append(text.mid(w.start, w.length));
    return words;
}

// Where document position pos shows in the editing area's viewport.
QPoint viewportPos(TfrmDocumentEditor& e, int pos) {
    // The point is built in the text item's coordinates: the block's rectangle, plus the x of the
    // caret at pos within its laid-out line, plus one pixel so it falls inside the character
    // rather than on its left edge, at half the line's height.
    QTextDocument* doc = e.Document().TextDocument();
    const QTextBlock block = doc->findBlock(pos);
    const QRectF rect = doc->documentLayout()->blockBoundingRect(block);
    const QTextLine line = block.layout()->lineForTextPosition(pos - block.position());
    const QPointF inText(rect.left() + line.cursorToX(pos - block.position()) + 1,
                         rect.top() + line.y() + line.height() / 2);
    // Takes the first QGraphicsTextItem in the view's scene as the one holding the document, and
    // maps the point through scene coordinates into the viewport; without such an item it returns
    // a null QPoint.
    for (QGraphicsItem* item : e.rve()->scene()->items()) {
        if (auto* text = qgraphicsitem_cast<QGraphicsTextItem*>(item))
            return e.rve()->mapFromScene(text->mapToScene(inText));
    }
    return {};
}

// Pixels of the spelling marks' red (wave lines antialiased against white paper).
int redPixels(const QImage& image) {
    // Only strongly red pixels count: red above 200 with green and blue below 140. Black text
    // fails the red test, and faint antialiased pink stays too high in green and blue to count.
    int n = 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            if (qRed(line[x]) > 200 && qGreen(line[x]) < 140 && qBlue(line[x]) < 140)
                ++n;
        }
    }
    return n;
}

// Sends each character as a Latin-1 key click to the editing area, then processes events so the
// editor has seen every keystroke before the caller checks or finishes checking.
void typeKeys(TfrmDocumentEditor& e, const QString& text) {
    for (const QChar ch : text)
        QTest::keyClick(e.rve(), ch.toLatin1());
    QCoreApplication::processEvents();
}
} // namespace

class TestCmdSpelling : public QObject {
    Q_OBJECT

private slots:
    // The session reset comes before the editor is built, and the language check before it too, so
    // a skipped test never creates a window.
    void init() {
        m_db = std::make_unique<TClientDbFixture>();
        TMessages::setTesting(true);
        TMessages::shown().clear();
        TDocumentPrint::setTesting(true);
        TSpellingCommands::ResetSession();
        if (!TSpeller::InstalledLanguages().contains(QStringLiteral("en_US")))
            QSKIP("the en_US dictionary is not installed (hunspell-en-us)");
        // The editor is shown and exposed because viewportPos and the screen grab need a laid-out,
        // painted widget.
        m_editor = std::make_unique<TfrmDocumentEditor>();
        m_editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_editor.get()));
    }
    void cleanup() {
        m_editor.reset();
        m_db.reset();
    }

    // The Edit menu ends with "Spelling": the switch, and a language per dictionary; the
    // tests run under the C locale, which names no dictionary: English is used.
    void menuAndLanguage() {
        // Edit1 is the Edit menu's object name; Spelling must be its last entry.
        QMenu* edit = m_editor->Menu(QStringLiteral("Edit1"));
        QCOMPARE(edit->actions().last()->objectName(), QStringLiteral("mnuSpelling"));
        QCOMPARE(edit->actions().last()->text(), QStringLiteral("Spelling"));
        QAction* toggle = action(*m_editor, QStringLiteral("actCheckSpellingAsYouType"));
        QCOMPARE(toggle->text(), QStringLiteral("Check spelling as you type"));
        QVERIFY(toggle->isCheckable() && toggle->isChecked());
        QAction* us = action(*m_editor, QStringLiteral("actSpellLanguage_en_US"));
        QCOMPARE(us->text(), QStringLiteral("English (United States)"));
        QVERIFY(us->isChecked());
        // Forces a check so the speller has been created before its language is read.
        spelling(*m_editor)->CheckNow();
        QCOMPARE(spelling(*m_editor)->Checker()->Speller()->Language(), QStringLiteral("en_US"));
    }

    // The known sentence: its two errors and nothing else are marked, and only once the
    // window has had time (the checking is not done while the text arrives).
    void marksTwoErrors() {
        // Right after the insertion there are no marks yet; QTRY_COMPARE then polls until the
        // delayed check has produced them.
        QTextCursor(m_editor->Document().TextDocument()).insertText(kSentence);
        QVERIFY(spelling(*m_editor)->Checker()->Marks().isEmpty());
        QTRY_COMPARE(marked(*m_editor),
                     (QStringList{QStringLiteral("practitoner"), QStringLiteral("lettr")}));
    }

    // Typing: the word under way is not marked until the caret leaves it.
    void typingMarksFinishedWords() {
        // Checks the empty document first so the following typing is checked as it arrives.
        spelling(*m_editor)->CheckNow();
        m_editor->rve()->setFocus();
        typeKeys(*m_editor, QStringLiteral("a lettr"));
        // After "a lettr" the caret still sits at the end of lettr, so nothing may be marked yet.
        spelling(*m_editor)->Checker()->FinishChecking();
        QCOMPARE(marked(*m_editor), QStringList());
        // The space moves the caret past lettr, and the finished word gets its mark.
        typeKeys(*m_editor, QStringLiteral(" is"));
        spelling(*m_editor)->Checker()->FinishChecking();
        QCOMPARE(marked(*m_editor), QStringList{QStringLiteral("lettr")});
        // Correcting it removes the mark.
        QTest::keyClick(m_editor->rve(), Qt::Key_Left);
        QTest::keyClick(m_editor->rve(), Qt::Key_Left);
        QTest::keyClick(m_editor->rve(), Qt::Key_Left);
        QTest::keyClick(m_editor->rve(), Qt::Key_Left);
        typeKeys(*m_editor, QStringLiteral("e"));
        QTest::keyClick(m_editor->rve(), Qt::Key_End);
        QCoreApplication::processEvents();
        spelling(*m_editor)->Checker()->FinishChecking();
        QCOMPARE(m_editor->Document().TextDocument()->toPlainText(), QStringLiteral("a letter is"));
        QCOMPARE(marked(*m_editor), QStringList());
    }

    // The context menu over a misspelt word: suggestions first, then "Add to dictionary" and
    // "Ignore"; nothing over a correct word.
    void contextMenu_data() {
        // choice is matched against an action's text (a suggestion) or its object name; text and
        // marks are the document and the marked words expected afterwards.
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("marks");
        QTest::newRow("suggestion")
            << QStringLiteral("letter")
            << QStringLiteral("The practitoner wrote a letter to the client.")
            << QStringList{QStringLiteral("practitoner")};
        QTest::newRow("ignore") << QStringLiteral("actSpellIgnore") << kSentence
                                << QStringList{QStringLiteral("practitoner")};
        QTest::newRow("add") << QStringLiteral("actSpellAddToDictionary") << kSentence
                             << QStringList{QStringLiteral("practitoner")};
    }
    void contextMenu() {
        QFETCH(QString, choice);
        QFETCH(QString, text);
        QFETCH(QStringList, marks);
        TDocument& doc = m_editor->Document();
        QTextCursor c(doc.TextDocument());
        // The three inserts put lettr at positions 24 to 28 in bold; position 1 lies inside The, a
        // correct word, and position 26 inside lettr.
        c.insertText(QStringLiteral("The practitoner wrote a "));
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        c.insertText(QStringLiteral("lettr"), bold);
        c.insertText(QStringLiteral(" to the client."), QTextCharFormat());
        spelling(*m_editor)->CheckNow();
        // The HTML and undo count taken here let the test prove that a replacement undoes exactly
        // and that Ignore and Add push no step.
        const QString before = doc.TextDocument()->toHtml();
        const int steps = doc.UndoStack()->count();

        // Over a correctly spelt word the spelling commands add no entries at all, not even a
        // separator.
        QMenu none;
        spelling(*m_editor)->AddContextEntries(none, viewportPos(*m_editor, 1));
        QVERIFY(none.actions().isEmpty());

        QMenu menu;
        // At least one suggestion plus the four fixed trailing entries makes five, so the list
        // holds between one and six suggestions.
        spelling(*m_editor)->AddContextEntries(menu, viewportPos(*m_editor, 26));
        QStringList texts;
        for (QAction* a : menu.actions())
            texts.append(a->isSeparator() ? QStringLiteral("-") : a->text());
        QVERIFY2(texts.size() >= 5 && texts.size() <= 10, qPrintable(texts.join(u'|')));
        QVERIFY2(texts.contains(QStringLiteral("letter")), qPrintable(texts.join(u'|')));
        QCOMPARE(texts.mid(texts.size() - 4),
                 (QStringList{QStringLiteral("-"), QStringLiteral("Add to dictionary"),
                              QStringLiteral("Ignore"), QStringLiteral("-")}));
        // Triggers only the first action matching the row's choice; the document and marks are
        // then compared with the row's expectations.
        for (QAction* a : menu.actions()) {
            if (a->text() == choice || a->objectName() == choice) {
                a->trigger();
                break;
            }
        }
        QCOMPARE(doc.TextDocument()->toPlainText(), text);
        spelling(*m_editor)->Checker()->FinishChecking();
        QCOMPARE(marked(*m_editor), marks);

        if (choice == QLatin1String("letter")) {
            // One undo step, keeping the word's bold; undo restores the document exactly.
            QCOMPARE(doc.UndoStack()->count(), steps + 1);
            QTextCursor at(doc.TextDocument());
            at.setPosition(26);
            QCOMPARE(at.charFormat().fontWeight(), int(QFont::Bold));
            doc.UndoStack()->undo();
            QCOMPARE(doc.TextDocument()->toHtml(), before);
        } else {
            QCOMPARE(doc.UndoStack()->count(), steps);
            QVERIFY(TMessages::shown().isEmpty());
        }
        // The personal dictionary exists only after Add to dictionary, and then holds just the
        // added word with a newline.
        QFile personal(TSpeller::DefaultPersonalFile());
        const bool added = choice == QLatin1String("actSpellAddToDictionary");
        QCOMPARE(personal.exists(), added);
        if (added) {
            QVERIFY(personal.open(QIODevice::ReadOnly));
            QCOMPARE(personal.readAll(), QByteArray("lettr\n"));
            // A new speller (a new session) reads it.
            QVERIFY(TSpeller(QStringLiteral("en_US")).check(QStringLiteral("lettr")));
        }
    }

    // Switching the checking off clears the marks; the language changes what is marked.
    void switchAndLanguage() {
        // colour is British spelling, so the US dictionary marks it along with lettr.
        QTextCursor(m_editor->Document().TextDocument())
            .insertText(QStringLiteral("The colour of the lettr."));
        spelling(*m_editor)->CheckNow();
        QCOMPARE(marked(*m_editor),
                 (QStringList{QStringLiteral("colour"), QStringLiteral("lettr")}));
        QAction* toggle = action(*m_editor, QStringLiteral("actCheckSpellingAsYouType"));
        // The first trigger turns checking off and empties the marks; the second turns it back on,
        // and only a new CheckNow brings both marks back.
        toggle->trigger();
        QCOMPARE(marked(*m_editor), QStringList());
        toggle->trigger();
        spelling(*m_editor)->CheckNow();
        QCOMPARE(marked(*m_editor).size(), 2);

        // The British dictionary is optional; where it is installed, switching to it leaves only
        // lettr marked, and switching back to US restores both marks.
        if (QAction* gb = m_editor->findChild<QAction*>(QStringLiteral("actSpellLanguage_en_GB"))) {
            gb->trigger();
            spelling(*m_editor)->CheckNow();
            QCOMPARE(marked(*m_editor), QStringList{QStringLiteral("lettr")});
            action(*m_editor, QStringLiteral("actSpellLanguage_en_US"))->trigger();
            spelling(*m_editor)->CheckNow();
            QCOMPARE(marked(*m_editor).size(), 2);
        }
    }

    // The marks show in the editing area only: the document (its RTF, undo history, modified
    // flag) is untouched by checking, and the printout and the PDF export carry no red.
    void marksNeverPrinted() {
        TDocument& doc = m_editor->Document();
        QTextCursor(doc.TextDocument()).insertText(kSentence);
        // Clearing the modified flag first lets the later check prove that running the spell check
        // did not set it again.
        doc.SetModified(false);
        const QByteArray rtf = doc.ToRtf();
        const int steps = doc.UndoStack()->count();
        spelling(*m_editor)->CheckNow();
        QCOMPARE(marked(*m_editor).size(), 2);
        QCOMPARE(doc.ToRtf(), rtf);
        QCOMPARE(doc.UndoStack()->count(), steps);
        QVERIFY(!doc.IsModified());

        // On screen they are drawn.
        m_editor->rve()->viewport()->repaint();
        QVERIFY(redPixels(m_editor->rve()->viewport()->grab().toImage()) > 10);

        // Rendering the PDFs to images needs pdftoppm; without it the rest of the test is skipped
        // after the on-screen check has passed.
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (pdftoppm.isEmpty())
            QSKIP("pdftoppm (poppler-utils) is not installed");
        QTemporaryDir dir;
        const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
        {
            // The printer sits in its own block so it is destroyed, and the PDF file finished,
            // before pdftoppm reads it; the document must fit on one page.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printed);
            TDocumentPrint::PreparePrinter(printer, doc);
            QCOMPARE(TDocumentPrint::PrintPages(doc, printer), 1);
        }
        const QString exported = dir.filePath(QStringLiteral("exported.pdf"));
        QVERIFY(m_editor->Export(exported, QStringLiteral("PDF (*.pdf)")));
        for (const QString& pdf : {printed, exported}) {
            QProcess render;
            // At 100 dpi with -singlefile, pdftoppm writes a single image named after the given
            // prefix, that is the PDF path followed by -page.png, which is the file loaded below.
            render.start(pdftoppm,
                         {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                          QStringLiteral("-singlefile"), pdf, pdf + QStringLiteral("-page")});
            QVERIFY(render.waitForFinished(30000));
            const QImage page(pdf + QStringLiteral("-page.png"));
            QVERIFY2(!page.isNull(), qPrintable(pdf));
            // The text is there (dark pixels), the marks are not.
            int dark = 0;
            for (int y = 0; y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x)
                    dark += qGray(page.pixel(x, y)) < 100;
            // More than 100 dark pixels shows that the text was rendered, so zero red pixels means
            // the marks are absent rather than the page blank.
            QVERIFY2(dark > 100, qPrintable(pdf));
            QCOMPARE(redPixels(page), 0);
        }
        // Printing and export must also leave the document's RTF unchanged.
        QCOMPARE(doc.ToRtf(), rtf);
    }

private:
    std::unique_ptr<TClientDbFixture> m_db;
    std::unique_ptr<TfrmDocumentEditor> m_editor;
};

QTEST_MAIN(TestCmdSpelling)
#include "tst_cmd_spelling.moc"
