// The rich-text dialog driven through its real widgets: RTF files in and out, the format
// buttons and the file commands.

// The case tables read best with plain string literals.
#undef QT_NO_CAST_FROM_ASCII

#include "accessibilitycheck.h"
#include "documents/richtext_editor.h"
#include "rtf/rtfreader.h"
#include "shell/messages.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

// Qt Test runs init before and cleanup after every test function, so each case gets a new dialog
// with default text, font and buttons; only m_dir lasts the whole run.
class TestRichTextEditor : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startsWithArialTwelve();
    void boldOnASelectionSurvivesSaveAndLoad();
    void buttonsFollowTheSelection_data();
    void buttonsFollowTheSelection();
    void newClearsAndFileCommandsUseTheDialogs();
    void failedReadOrWriteKeepsTextAndTellsTheUser_data();
    void failedReadOrWriteKeepsTextAndTellsTheUser();
    void fileFilterInQtForm_data();
    void fileFilterInQtForm();
    void contextMenuActsOnTheText();
    void okAndCancel_data();
    void okAndCancel();
    void readerHearsWhatTheScreenShows();

private:
    // Looks the action up by object name; qFatal ends the whole run instead of returning null, so
    // callers use the result directly.
    QAction* action(const char* name) const {
        auto* a = m_dialog->findChild<QAction*>(QString::fromLatin1(name));
        if (!a)
            qFatal("no action %s", name);
        return a;
    }
    // Selects the first occurrence of text in the edit area.
    void select(const QString& text) {
        QTextCursor found = m_dialog->RichText()->document()->find(text);
        // QVERIFY2 returns only from this helper, so the calling test goes on after a missing
        // phrase, but the case is still recorded as failed.
        QVERIFY2(!found.isNull(), qPrintable(text));
        m_dialog->RichText()->setTextCursor(found);
    }
    static QString letterhead() {
        return QStringLiteral(QUILLON_TEST_DATA_DIR) + QStringLiteral("/letterhead.ptf");
    }

    // One temporary folder serves all cases and is removed with the test object; files saved by
    // one case stay for later ones, and the cases use distinct file names.
    QTemporaryDir m_dir;
    std::unique_ptr<TfrmRichTextEditor> m_dialog;
};

void TestRichTextEditor::init() {
    // shown() collects what the dialog reports; clearing it here lets each case count only its own
    // messages, as the failure case's count of one needs.
    TMessages::setTesting(true);
    TMessages::shown().clear();
    m_dialog = std::make_unique<TfrmRichTextEditor>();
}

void TestRichTextEditor::cleanup() {
    m_dialog.reset();
}

// The family is not checked against a fixed font name: the edit's current font must match whatever
// the font combo shows, at size 12, the size combo's default.
void TestRichTextEditor::startsWithArialTwelve() {
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Editor"));
    auto* sizes = m_dialog->findChild<QComboBox*>("cmbFontSize");
    QStringList offered;
    for (int i = 0; i < sizes->count(); ++i)
        offered << sizes->itemText(i);
    QCOMPARE(offered,
             QStringList({"8", "9", "10", "12", "14", "16", "18", "20", "22", "36", "48", "72"}));
    QCOMPARE(sizes->currentText(), QStringLiteral("12"));
    const QString family =
        m_dialog->findChild<QFontComboBox*>("cmbFontName")->currentFont().family();
    QCOMPARE(m_dialog->RichText()->currentFont().family(), family);
    QCOMPARE(m_dialog->RichText()->currentFont().pointSize(), 12);
    QTextEdit* edit = m_dialog->RichText();
    // Both scroll bars stay visible even for short text, and with tabChangesFocus off a Tab key
    // inserts a tab instead of moving focus.
    QCOMPARE(edit->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(!edit->tabChangesFocus());
}

// The check goes through the file: bold is applied in the editor, saved, and read back into a
// separate QTextDocument with TRtfReader, so formats lost in writing or reading fail here.
void TestRichTextEditor::boldOnASelectionSurvivesSaveAndLoad() {
    QVERIFY(m_dialog->LoadRtfFile(letterhead()));
    QVERIFY(m_dialog->RichText()->toPlainText().contains("Hollin & Marsh Associates"));
    select("Canal Wharf");
    // The button must start unchecked; on already bold text, trigger would turn bold off.
    QVERIFY(!action("tbrBold")->isChecked());
    action("tbrBold")->trigger();
    const QString saved = m_dir.filePath("header.ptf");
    QVERIFY(m_dialog->SaveRtfFile(saved));
    QVERIFY(TMessages::shown().isEmpty());

    QTextDocument back;
    QVERIFY(TRtfReader::ReadFile(saved, &back).ok);
    auto weightOf = [&](const QString& text) {
        QTextCursor c = back.find(text);
        // Gives -1 for a missing phrase, so a lost phrase fails the weight compare instead of
        // reading a null cursor's format.
        return c.isNull() ? -1 : c.charFormat().fontWeight();
    };
    QCOMPARE(weightOf("Canal Wharf"), int(QFont::Bold));
    QCOMPARE(weightOf("Leeds"), int(QFont::Normal)); // the rest of the line stays as it was
    // Formats already in the file must survive the round trip too: a bold word, the centred
    // paragraph and an italic phrase.
    QCOMPARE(weightOf("Marsh"), int(QFont::Bold));
    QCOMPARE(back.find("Canal").block().blockFormat().alignment() & Qt::AlignHCenter,
             Qt::AlignHCenter);
    QVERIFY(back.find("0113").charFormat().fontItalic());
}

// Each row names a phrase in the letterhead file and the state the toolbar and size combo must
// show once it is selected; the 0113 row, for example, expects italic, right alignment and size
// 10.
void TestRichTextEditor::buttonsFollowTheSelection_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("alignment"); // the checked alignment button
    QTest::addColumn<QString>("size");
    QTest::newRow("bold heading") << "Marsh" << true << false << "tbrCenter"
                                  << "16";
    QTest::newRow("plain centred") << "Canal" << false << false << "tbrCenter"
                                   << "10";
    QTest::newRow("italic right") << "0113" << false << true << "tbrRight"
                                  << "10";
    QTest::newRow("plain left") << "ref" << false << false << "tbrLeft"
                                << "12";
}

void TestRichTextEditor::buttonsFollowTheSelection() {
    QFETCH(QString, text);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QString, alignment);
    QFETCH(QString, size);
    QVERIFY(m_dialog->LoadRtfFile(letterhead()));
    select(text);
    QCOMPARE(action("tbrBold")->isChecked(), bold);
    QCOMPARE(action("tbrItalic")->isChecked(), italic);
    QVERIFY(!action("tbrUnderline")->isChecked());
    QVERIFY(action(alignment.toLatin1().constData())->isChecked());
    QCOMPARE(m_dialog->findChild<QComboBox*>("cmbFontSize")->currentText(), size);

    // A marked button removes its style; pressing it again puts the style back.
    action("tbrItalic")->trigger();
    // Triggering italic twice must flip the cursor's italic state and then restore it, whether or
    // not the row started italic.
    QCOMPARE(m_dialog->RichText()->textCursor().charFormat().fontItalic(), !italic);
    action("tbrItalic")->trigger();
    QCOMPARE(m_dialog->RichText()->textCursor().charFormat().fontItalic(), italic);

    // The alignment buttons are exclusive and set the paragraph's alignment.
    action("tbrCenter")->trigger();
    QCOMPARE(m_dialog->RichText()->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    // After Center is triggered, Left and Right must be unchecked, including on rows that were
    // already centred.
    QVERIFY(!action("tbrLeft")->isChecked() && !action("tbrRight")->isChecked());
}

// The steps depend on each other: Save writes the text Edit loaded, and New is checked from a
// selection inside that text. setNextFile queues the name the next file dialog returns.
void TestRichTextEditor::newClearsAndFileCommandsUseTheDialogs() {
    // Edit opens the file the open dialog names; a cancelled dialog changes nothing.
    TMessages::setNextFile(letterhead());
    action("tbrEdit")->trigger();
    QVERIFY(m_dialog->RichText()->toPlainText().contains("Hollin"));
    action("tbrEdit")->trigger(); // no file queued: cancelled
    QVERIFY(m_dialog->RichText()->toPlainText().contains("Hollin"));

    // Save without an extension gets the dialog's default one.
    TMessages::setNextFile(m_dir.filePath("footer"));
    action("tbrSave")->trigger();
    // The file is written under the queued name with .ptf added.
    QVERIFY(QFile::exists(m_dir.filePath("footer.ptf")));
    QTextDocument back;
    QVERIFY(TRtfReader::ReadFile(m_dir.filePath("footer.ptf"), &back).ok);
    QVERIFY(back.toPlainText().contains("Hollin"));

    select("Marsh"); // bold, centred: New must not carry either over
    action("tbrNew")->trigger();
    // New must restore the defaults startsWithArialTwelve checks: empty text, bold off, left
    // alignment and size 12.
    QCOMPARE(m_dialog->RichText()->toPlainText(), QString());
    QVERIFY(!action("tbrBold")->isChecked());
    QVERIFY(action("tbrLeft")->isChecked());
    QCOMPARE(m_dialog->RichText()->currentFont().pointSize(), 12);
    QVERIFY(TMessages::shown().isEmpty());
}

void TestRichTextEditor::failedReadOrWriteKeepsTextAndTellsTheUser_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("missing file") << "missing";
    QTest::newRow("not rtf") << "not rtf";
    QTest::newRow("write into a missing folder") << "write";
}

void TestRichTextEditor::failedReadOrWriteKeepsTextAndTellsTheUser() {
    QFETCH(QString, what);
    // Each row checks this text afterwards: a failed read or write must leave the editor
    // unchanged.
    m_dialog->RichText()->setPlainText("Keep me");
    bool ok = true;
    if (what == "missing")
        ok = m_dialog->LoadRtfFile(m_dir.filePath("nothing.ptf"));
    else if (what == "not rtf") {
        // Plain words under a .ptf name: the extension is the expected one, so the rejection must
        // come from the contents.
        QFile plain(m_dir.filePath("plain.ptf"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("just some words");
        plain.close();
        ok = m_dialog->LoadRtfFile(plain.fileName());
    } else
        ok = m_dialog->SaveRtfFile(m_dir.filePath("no/such/folder/x.ptf"));
    QVERIFY(!ok);
    QCOMPARE(TMessages::shown().size(), 1);
    QVERIFY(TMessages::shown().first().startsWith("Error"));
    QCOMPARE(m_dialog->RichText()->toPlainText(), QStringLiteral("Keep me"));
}

// Text and pattern pairs split by | become Qt entries joined by ;;. Traced on the first row, each
// text's own bracketed part is rebuilt from its pattern with a space before it, and *.* becomes *.
// Patterns split by ; end up space separated, and a text with no pattern yields an empty filter.
void TestRichTextEditor::fileFilterInQtForm_data() {
    QTest::addColumn<QString>("pairs");
    QTest::addColumn<QString>("qt");
    QTest::newRow("the dialog's filter") << "Quillon RichTexts (*.ptf)|*.ptf|All files(*.*)|*.*"
                                         << "Quillon RichTexts (*.ptf);;All files (*)";
    QTest::newRow("several patterns") << "Pictures|*.bmp;*.jpg"
                                      << "Pictures (*.bmp *.jpg)";
    QTest::newRow("text without its pattern") << "Dangling"
                                              << "";
}

void TestRichTextEditor::fileFilterInQtForm() {
    QFETCH(QString, pairs);
    QFETCH(QString, qt);
    QCOMPARE(TfrmRichTextEditor::QtFileFilter(pairs), qt);
}

void TestRichTextEditor::contextMenuActsOnTheText() {
    m_dialog->RichText()->setPlainText("one two");
    // The test owns the returned menu and frees it through unique_ptr. Ampersands are stripped
    // because they only mark shortcut keys, and separators are listed as a dash.
    std::unique_ptr<QMenu> menu(m_dialog->CreateContextMenu());
    QStringList items;
    for (QAction* a : menu->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text().remove(u'&'));
    QCOMPARE(items, QStringList({"Cut", "Copy", "Paste", "-", "Select All"}));
    QVERIFY(!menu->actions().at(0)->isEnabled()); // nothing selected: nothing to cut
    menu->actions().at(4)->trigger();
    QCOMPARE(m_dialog->RichText()->textCursor().selectedText(), QStringLiteral("one two"));
}

void TestRichTextEditor::okAndCancel_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("ok") << "btnOk" << int(QDialog::Accepted);
    QTest::newRow("cancel") << "btnCancel" << int(QDialog::Rejected);
}

void TestRichTextEditor::okAndCancel() {
    QFETCH(QString, button);
    QFETCH(int, result);
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    // Enter in the text is a new line, not the end of the dialog.
    m_dialog->RichText()->setFocus();
    QTest::keyClick(m_dialog->RichText(), Qt::Key_Return);
    QVERIFY(m_dialog->isVisible());
    QTest::mouseClick(m_dialog->findChild<QPushButton*>(button), Qt::LeftButton);
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->result(), result);
    // The Return pressed earlier left the new dialog's text as two blocks, and closing by either
    // button leaves that text in place.
    QCOMPARE(m_dialog->RichText()->document()->blockCount(), 2); // the text stays for next time
}

void TestRichTextEditor::readerHearsWhatTheScreenShows() {
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    QVERIFY2_ACCESSIBLE(m_dialog.get());
    m_dialog->resize(200, 300); // the tools that no longer fit are behind a named button
    // qWait(0) lets the pending resize and layout events run before the second check.
    QTest::qWait(0);
    QVERIFY2_ACCESSIBLE(m_dialog.get());
}

QTEST_MAIN(TestRichTextEditor)
#include "tst_richtexteditor.moc"
