/*
 * Drives the document editor window through its slots and named widgets against a new client
 * database for each test. It checks what each action leaves behind: rows in letters and
 * letter_templates, the modified flag, status panel 0, the remembered template and the message
 * log. init switches the message and print helpers into testing mode. Questions then take the
 * answers queued with setNextAnswer, file prompts take the paths queued with setNextFile, and
 * shown() collects each message text. The helpers find widgets by object name, append text through
 * a cursor on the editor's document, and store a letter row directly so a window can open a stored
 * record.
 */
#include "accessibilitycheck.h"
#include "clientdbfixture.h"
#include "data/client.h"
#include "documents/document.h"
#include "documents/document_editor.h"
#include "documents/documentview.h"
#include "documents/letter.h"
#include "documents/template_selector.h"
#include "pdfreader.h"
#include "print/documentprint.h"
#include "records/records.h"
#include "shell/messages.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

namespace {
// Searches every level below w by object name. A missing widget stops the whole run with qFatal
// rather than failing one check, so a renamed widget shows up at once.
template <typename T> T* find(QWidget* w, const char* name) {
    T* child = w->findChild<T*>(QString::fromLatin1(name));
    if (!child)
        qFatal("no widget %s", name);
    return child;
}

// Inserts at the end through a QTextCursor, not key events, so it needs no shown window or focus.
// The tests rely on it marking the document modified just as typing does.
void type(TfrmDocumentEditor& e, const QString& text) {
    QTextCursor cursor(e.Document().TextDocument());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

// Plain text of the whole document, with paragraphs joined by newlines.
QString body(TfrmDocumentEditor& e) {
    return e.Document().TextDocument()->toPlainText();
}

// The first QLabel under the status bar is read as panel 0. lifecycle expects either "Modified" or
// empty text there.
QString panel0(TfrmDocumentEditor& e) {
    return find<QStatusBar>(&e, "StatusBar1")->findChildren<QLabel*>().value(0)->text();
}

// A stored document of a client: description, type 1 ("Letters"), category, body.
int storeLetter(int clientid, const QString& text,
                const QString& category = QStringLiteral("Follow-up")) {
    // The body is built in a separate TDocument, converted to RTF and saved together with its
    // plain text. Save writes a new row and sets letter.id, which is returned for Load.
    TDocument doc;
    QTextCursor(doc.TextDocument()).insertText(text);
    TLetter letter(clientid);
    letter.Save(QStringLiteral("Stored"), category, doc.ToRtf(), 46000.5, 0, 1, doc.PlainText());
    return letter.id;
}

// Counts the rows of a whole table, which shows whether a save wrote nothing, one row or a
// duplicate.
int rows(const QString& table) {
    return TClientDbFixture::count(QStringLiteral("SELECT COUNT(*) FROM ") + table);
}
} // namespace

class TestDocumentEditor : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so nothing carries over between rows.
    void init() {
        // A new fixture for every row, so the letters and letter_templates counts start from zero.
        m_db = std::make_unique<TClientDbFixture>();
        QVERIFY(m_dir.isValid());
        TMessages::setTesting(true);
        // Emptied here so the checks on shown() see only this row's messages.
        TMessages::shown().clear();
        TDocumentPrint::setTesting(true);
    }
    // Drops the database after each row. m_dir is not reset and lives as long as the test object.
    void cleanup() { m_db.reset(); }

    void closeQuestion_data();
    void closeQuestion();
    void saveTwiceStoresOneRow();
    void lifecycle_data();
    void lifecycle();
    void typeAndCategory();
    void templates();
    void fromTemplateUsesTheWindowsGroup_data();
    void fromTemplateUsesTheWindowsGroup();
    void mergeFieldsTakeUnsavedEdits();
    void generalDocumentHasNoMergeFields();
    void exportQdfAndPdf();
    void exportFailureSaysError();
    void importFailures_data();
    void importFailures();
    void databaseErrorKeepsTheWork();
    void accessibleAndKeyboard();

private:
    // Recreated in init and released in cleanup, once per test row.
    std::unique_ptr<TClientDbFixture> m_db;
    // Shared by every test and row, so files left by one row are still there for the next.
    QTemporaryDir m_dir;
};

// Closing asks only with unsaved changes; every permitted close returns Accepted.
void TestDocumentEditor::closeQuestion_data() {
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<int>("answer"); // 0: no question expected
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("rowsAfter");
    QTest::addColumn<QString>("storedBody");

    // A new document with text and a description: No closes the window and stores nothing.
    QTest::newRow("new, No stores nothing")
        << false << "Letter" << true << int(QMessageBox::No) << true << 0 << "";
    QTest::newRow("new, Cancel stays")
        << false << "Letter" << true << int(QMessageBox::Cancel) << false << 0 << "";
    // A new document counts as modified even when nothing is typed, so closing it still asks.
    QTest::newRow("new, nothing typed still asks")
        << false << "" << false << int(QMessageBox::No) << true << 0 << "";
    // Yes tries to save, which needs a description; with none the save fails and the window stays
    // open.
    QTest::newRow("new, Yes without description stays")
        << false << "" << true << int(QMessageBox::Yes) << false << 0 << "";
    QTest::newRow("new, Yes saves")
        << false << "Letter" << true << int(QMessageBox::Yes) << true << 1 << "Stored text typed";
    // Answer 0 queues nothing, and an unchanged stored record must close without any question.
    QTest::newRow("stored, unchanged does not ask")
        << true << "" << false << 0 << true << 1 << "Stored text";
    QTest::newRow("stored, edited, Yes saves")
        << true << "" << true << int(QMessageBox::Yes) << true << 1 << "Stored text typed";
    // No closes the window but leaves the earlier stored row and its body untouched.
    QTest::newRow("stored, edited, No keeps the stored row")
        << true << "" << true << int(QMessageBox::No) << true << 1 << "Stored text";
}

void TestDocumentEditor::closeQuestion() {
    QFETCH(bool, stored);
    QFETCH(QString, description);
    QFETCH(bool, edit);
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(int, rowsAfter);
    QFETCH(QString, storedBody);

    const int client = TClientDbFixture::addClient(QStringLiteral("Acme"));
    TLetter letter(client);
    TfrmDocumentEditor editor;
    // Stored case: SetLetter shows the saved body unmodified. New case: SetLetterRecord starts a
    // modified empty document, and "Stored text" is typed first so that a Yes stores "Stored text
    // typed".
    if (stored) {
        letter.Load(storeLetter(client, QStringLiteral("Stored text")));
        editor.SetLetter(&letter);
        QVERIFY(!editor.Document().IsModified());
    } else {
        editor.SetLetterRecord(&letter);
        QVERIFY(editor.Document().IsModified()); // a new document counts as modified
        if (edit)
            type(editor, QStringLiteral("Stored text"));
    }
    if (!description.isEmpty())
        find<QLineEdit>(&editor, "edtDescription")->setText(description);
    if (edit)
        type(editor, QStringLiteral(" typed"));

    editor.show();
    // An answer is queued only when a question is expected, so an unexpected question would find
    // no answer waiting.
    if (answer)
        TMessages::setNextAnswer(QMessageBox::StandardButton(answer));
    editor.close();

    // The save question must appear exactly in the rows that queued an answer.
    QCOMPARE(TMessages::shown().contains(QStringLiteral("Save file now?")), answer != 0);
    // The title is checked only for No and Cancel, because after Yes a description error can be
    // the last message shown.
    if (answer && answer != QMessageBox::Yes)
        QCOMPARE(TMessages::lastTitle(), QStringLiteral("File was modified"));
    // Hidden means closed. Every close that was allowed ends the dialog as Accepted, whatever the
    // answer was.
    QCOMPARE(!editor.isVisible(), closed);
    if (closed)
        QCOMPARE(editor.result(), int(QDialog::Accepted));
    if (!closed && description.isEmpty())
        QVERIFY(TMessages::shown().contains(QStringLiteral("Description is required")));
    QCOMPARE(rows(QStringLiteral("letters")), rowsAfter);
    if (rowsAfter) {
        TLetter check(client);
        // The highest id is the row this close just saved. Its RTF is reloaded into a fresh
        // TDocument to compare the body and the owning client.
        TQuery q(QStringLiteral("SELECT MAX(id) FROM letters"));
        q.exec();
        q.next();
        check.Load(q.value(0).toInt());
        TDocument doc;
        QVERIFY(doc.LoadRtf(check.file));
        QCOMPARE(doc.TextDocument()->toPlainText(), storedBody);
        QCOMPARE(check.clientid, client);
    }
}

void TestDocumentEditor::saveTwiceStoresOneRow() {
    // Owner 0, with no client row behind it.
    TLetter letter(0);
    TfrmDocumentEditor editor;
    editor.SetLetterRecord(&letter);
    type(editor, QStringLiteral("Body"));
    // Saving with an empty description returns false, shows a message and writes nothing.
    QVERIFY(!editor.mitSaveClick()); // no description
    QCOMPARE(TMessages::shown().value(0), QStringLiteral("Description is required"));
    // A description of blanks alone is treated as empty.
    find<QLineEdit>(&editor, "edtDescription")->setText(QStringLiteral("   "));
    QVERIFY(!editor.mitSaveClick());
    QCOMPARE(rows(QStringLiteral("letters")), 0);

    // The quotes must come back unchanged from the database.
    find<QLineEdit>(&editor, "edtDescription")->setText(QStringLiteral("Minutes \"May\""));
    QVERIFY(editor.mitSaveClick());
    const int id = letter.id;
    QVERIFY(id > 0);
    // A successful save clears the modified flag and writes text starting with "Modified: " into
    // lblModified.
    QVERIFY(!editor.Document().IsModified());
    QVERIFY(find<QLabel>(&editor, "lblModified")->text().startsWith(QStringLiteral("Modified: ")));
    type(editor, QStringLiteral(" more"));
    // A second save updates the same row: letter.id keeps its value and the table still holds one
    // row.
    QVERIFY(editor.mitSaveClick());
    QCOMPARE(letter.id, id);
    QCOMPARE(rows(QStringLiteral("letters")), 1);

    TLetter check(0);
    check.Load(id);
    QCOMPARE(check.desc, QStringLiteral("Minutes \"May\""));
    // The letter column holds the plain text, here "Body" plus " more".
    QCOMPARE(check.letter, QStringLiteral("Body more"));
    QCOMPARE(check.source, 0);
    QCOMPARE(check.category, QStringLiteral("General")); // the first of type "General"
}

// The modified flag, status panel 0 and the remembered template after each event.
void TestDocumentEditor::lifecycle_data() {
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<int>("templateId"); // -100: the template's id

    // No event means a bare editor with no record. Template id 0 means no template is remembered.
    QTest::newRow("created") << "" << true << "" << 0;
    // Every other event starts from a stored record that remembers template 7; "show" checks that
    // starting state on its own.
    QTest::newRow("stored record shown") << "show" << false << "" << 7;
    // Loading a template marks the document modified, writes "Modified" into panel 0 and replaces
    // 7 with the template's id.
    QTest::newRow("template loaded") << "template" << true << "Modified" << -100;
    QTest::newRow("typing") << "type" << true << "Modified" << 7;
    // Description and category edits mark the document modified but leave panel 0 empty, unlike
    // text edits.
    QTest::newRow("description edited") << "describe" << true << "" << 7;
    QTest::newRow("category changed") << "category" << true << "" << 7;
    QTest::newRow("saved") << "save" << false << "" << 7;
    // Clearing forgets the template (0) and leaves a modified empty body. Cancelling the clear
    // changes nothing.
    QTest::newRow("cleared") << "new" << true << "Modified" << 0;
    QTest::newRow("clear cancelled") << "new-cancel" << false << "" << 7;
    // Importing a file keeps the remembered template 7 and marks the document modified.
    QTest::newRow("imported") << "import" << true << "Modified" << 7;
}

void TestDocumentEditor::lifecycle() {
    QFETCH(QString, event);
    QFETCH(bool, modified);
    QFETCH(QString, panel);
    QFETCH(int, templateId);

    // The client row exists only for the stored letters. The template below is saved with owner
    // -1.
    const int client = TClientDbFixture::addClient(QStringLiteral("Acme"));
    TLetterTemplate tmpl(-1);
    // Saved so the "template" event has a real id, different from 7, whose type shows as index 2
    // once loaded.
    tmpl.Save(QStringLiteral("Tmpl"), QString(), QByteArray(), 1, 0, 2, QString());
    TLetter letter(client);
    TfrmDocumentEditor editor;
    if (!event.isEmpty()) {
        // A window on a stored record, which was last saved as template 7.
        letter.Load(storeLetter(client, QStringLiteral("Stored")));
        // The second SetLetter replaces the template's body and modified state with the stored
        // record. The remembered template 7 survives, and every event starts from this state.
        editor.SetLetter(&letter);
        editor.LoadTemplate(7, -1);
        editor.SetLetter(&letter);
    }
    auto* description = find<QLineEdit>(&editor, "edtDescription");
    if (event == QLatin1String("template")) {
        editor.LoadTemplate(tmpl.id, -1);
        QCOMPARE(description->text(), QStringLiteral("Tmpl"));
        QCOMPARE(find<QComboBox>(&editor, "cmbDocType")->currentIndex(), 2);
        // Loading a template keeps the stored record's id in lblRecordID.
        QCOMPARE(find<QLabel>(&editor, "lblRecordID")->text(), QString::number(letter.id));
    } else if (event == QLatin1String("type")) {
        // Appends through a cursor, which changes the text and so sets panel 0 to "Modified".
        type(editor, QStringLiteral("x"));
    } else if (event == QLatin1String("describe")) {
        // keyClicks sends real key events, so the line edit's change signal fires as it would for
        // a user.
        QTest::keyClicks(description, QStringLiteral("x"));
    } else if (event == QLatin1String("category")) {
        find<QComboBox>(&editor, "cmbCat")->setCurrentIndex(1);
    } else if (event == QLatin1String("save")) {
        type(editor, QStringLiteral("x"));
        QVERIFY(editor.mitSaveClick());
    } else if (event.startsWith(QLatin1String("new"))) {
        // Ok confirms the clear question for "new", and Cancel refuses it for "new-cancel".
        TMessages::setNextAnswer(event == QLatin1String("new") ? QMessageBox::Ok
                                                               : QMessageBox::Cancel);
        editor.btnNewClick();
        QCOMPARE(TMessages::shown().last(), QStringLiteral("Clear contents of document?"));
        QCOMPARE(body(editor).isEmpty(), event == QLatin1String("new"));
        QCOMPARE(description->text(), QStringLiteral("Stored")); // the summary stays
    } else if (event == QLatin1String("import")) {
        // The file holds RTF bytes under a .qdf name, which is what btnOpenClick reads.
        const QString path = m_dir.filePath(QStringLiteral("in.qdf"));
        TDocument doc;
        QTextCursor(doc.TextDocument()).insertText(QStringLiteral("Imported"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(doc.ToRtf());
        f.close();
        // The queued path answers the open prompt inside btnOpenClick.
        TMessages::setNextFile(path);
        editor.btnOpenClick();
        QCOMPARE(body(editor), QStringLiteral("Imported"));
    }
    QCOMPARE(editor.Document().IsModified(), modified);
    QCOMPARE(panel0(editor), panel);
    // Turns the -100 marker into the id of the template saved above.
    QCOMPARE(editor.TemplateId(), templateId == -100 ? tmpl.id : templateId);
}

void TestDocumentEditor::typeAndCategory() {
    const int client = TClientDbFixture::addClient(QStringLiteral("Acme"));
    TfrmDocumentEditor editor;
    auto* cmbType = find<QComboBox>(&editor, "cmbDocType");
    auto* cmbCat = find<QComboBox>(&editor, "cmbCat");
    // Six document types. A new editor starts on the "General" category.
    QCOMPARE(cmbType->count(), 6);
    QCOMPARE(cmbCat->currentText(), QStringLiteral("General"));
    // Changing the type refills the category list and selects that type's first entry.
    cmbType->setCurrentIndex(2);
    QCOMPARE(cmbCat->currentText(), QStringLiteral("Report")); // the first of "Reports"
    QCOMPARE(cmbCat->count(), 4);

    // A category no longer in the type's list opens with the first, and is saved as that.
    TLetter letter(client);
    letter.Load(storeLetter(client, QStringLiteral("x"), QStringLiteral("Renamed away")));
    TfrmDocumentEditor stale;
    stale.SetLetter(&letter);
    // The stored letter has type 1, so index 1 is selected. Its unknown category falls back to
    // "Letter", and the fallback alone does not mark the document modified.
    QCOMPARE(find<QComboBox>(&stale, "cmbDocType")->currentIndex(), 1);
    QCOMPARE(find<QComboBox>(&stale, "cmbCat")->currentText(), QStringLiteral("Letter"));
    QVERIFY(!stale.Document().IsModified());
    // The save writes the fallback category in place of the stored one.
    QVERIFY(stale.mitSaveClick());
    TLetter check(client);
    check.Load(letter.id);
    QCOMPARE(check.category, QStringLiteral("Letter"));

    // A stored category is selected.
    letter.Load(storeLetter(client, QStringLiteral("x"), QStringLiteral("Complaint")));
    TfrmDocumentEditor kept;
    kept.SetLetter(&letter);
    // A category that is in the type's list is kept as stored.
    QCOMPARE(find<QComboBox>(&kept, "cmbCat")->currentText(), QStringLiteral("Complaint"));
}

void TestDocumentEditor::templates() {
    const int client = TClientDbFixture::addClient(QStringLiteral("Acme"));
    TLetter letter(client);
    TfrmDocumentEditor editor;
    editor.SetLetterRecord(&letter);
    // A window on a client letter works on template group -1.
    QCOMPARE(editor.TemplateGroup(), -1);
    type(editor, QStringLiteral("Dear Acme"));

    // The first time asks; No stores nothing.
    TMessages::setNextAnswer(QMessageBox::No);
    // With no template remembered, the first save as template asks first.
    editor.mnuFileSaveAsTemplateClick();
    QCOMPARE(TMessages::shown().last(),
             QStringLiteral("Save the current document to your templates list?"));
    QCOMPARE(rows(QStringLiteral("letter_templates")), 0);
    // Yes without a description stores nothing either.
    TMessages::setNextAnswer(QMessageBox::Yes);
    editor.mnuFileSaveAsTemplateClick();
    QCOMPARE(TMessages::shown().last(), QStringLiteral("Description is required"));
    QCOMPARE(rows(QStringLiteral("letter_templates")), 0);

    // With a description and Yes, the template is stored and its new id is remembered.
    find<QLineEdit>(&editor, "edtDescription")->setText(QStringLiteral("Welcome"));
    TMessages::setNextAnswer(QMessageBox::Yes);
    editor.mnuFileSaveAsTemplateClick();
    const int first = editor.TemplateId();
    QVERIFY(first > 0);
    QVERIFY(editor.Document().IsModified()); // the document itself is not saved
    QCOMPARE(rows(QStringLiteral("letters")), 0);

    // The second time overwrites without asking.
    TMessages::shown().clear();
    type(editor, QStringLiteral(", hello"));
    // A template id is now remembered, so no question is shown and the same row is overwritten
    // with the new body.
    editor.mnuFileSaveAsTemplateClick();
    QVERIFY(TMessages::shown().isEmpty());
    QCOMPARE(editor.TemplateId(), first);
    QCOMPARE(rows(QStringLiteral("letter_templates")), 1);
    TLetterTemplate check(-1);
    check.Load(first);
    QCOMPARE(check.letter, QStringLiteral("Dear Acme, hello"));
    // count reads the first value of the query here: the template is stored under group -1, not
    // under the client's id.
    QCOMPARE(TClientDbFixture::count(QStringLiteral("SELECT clientid FROM letter_templates")), -1);

    // A deleted template: the next one is appended.
    check.Delete(first);
    // The remembered id no longer has a row, so the save appends a new template with a higher id
    // instead of updating.
    editor.mnuFileSaveAsTemplateClick();
    QVERIFY(editor.TemplateId() > first);
    QCOMPARE(rows(QStringLiteral("letter_templates")), 1);

    // A window on a new general template works on the general templates.
    TLetterTemplate general(-2);
    // SetGeneral(true) together with a record owned by -2 puts this window in group -2.
    TfrmDocumentEditor generalEditor;
    generalEditor.SetGeneral(true);
    generalEditor.SetLetterRecord(&general);
    QCOMPARE(generalEditor.TemplateGroup(), -2);
    find<QLineEdit>(&generalEditor, "edtDescription")->setText(QStringLiteral("Memo"));
    TMessages::setNextAnswer(QMessageBox::Yes);
    generalEditor.mnuFileSaveAsTemplateClick();
    QCOMPARE(TClientDbFixture::count(
                 QStringLiteral("SELECT clientid FROM letter_templates WHERE \"desc\" = 'Memo'")),
             -2);
    // Its ordinary save appends a general template.
    QVERIFY(generalEditor.mitSaveClick());
    // mitSaveClick on a template record writes another template row, not a letter, which gives two
    // rows in group -2.
    QCOMPARE(TClientDbFixture::count(
                 QStringLiteral("SELECT COUNT(*) FROM letter_templates WHERE clientid = -2")),
             2);

    // A general template picked into a client document (the selector can show both groups)
    // and saved again stays a general template.
    const int memo = TClientDbFixture::count(
        QStringLiteral("SELECT id FROM letter_templates WHERE \"desc\" = 'Memo'"));
    // memo holds the id of the "Memo" template, read above through count.
    TLetter other(client);
    TfrmDocumentEditor clientEditor;
    clientEditor.SetLetterRecord(&other);
    // The client window remembers the loaded general template. Saving as template then overwrites
    // that row, which keeps clientid -2.
    clientEditor.LoadTemplate(memo, -1);
    clientEditor.mnuFileSaveAsTemplateClick();
    QCOMPARE(TClientDbFixture::count(QStringLiteral("SELECT clientid FROM letter_templates "
                                                    "WHERE id = ") +
                                     QString::number(memo)),
             -2);
}

// The owner and the kind of record decide the group: a client letter (5) and a client template
// (-1) use -1, while a letter with owner 0 and a general template (-2) use -2.
void TestDocumentEditor::fromTemplateUsesTheWindowsGroup_data() {
    QTest::addColumn<int>("owner");
    QTest::addColumn<bool>("isTemplate");
    QTest::addColumn<int>("group");
    QTest::newRow("client document") << 5 << false << -1;
    QTest::newRow("general document") << 0 << false << -2;
    QTest::newRow("client template") << -1 << true << -1;
    QTest::newRow("general template") << -2 << true << -2;
}

void TestDocumentEditor::fromTemplateUsesTheWindowsGroup() {
    QFETCH(int, owner);
    QFETCH(bool, isTemplate);
    QFETCH(int, group);
    // Either kind is held through the TLetter base, so one test body covers both.
    std::unique_ptr<TLetter> letter =
        isTemplate ? std::make_unique<TLetterTemplate>(owner) : std::make_unique<TLetter>(owner);
    TfrmDocumentEditor editor;
    editor.SetLetterRecord(letter.get());
    type(editor, QStringLiteral("Kept"));
    // The selector is confirmed with no template chosen: the document stays as it is.
    QTimer::singleShot(0, &editor, [&editor] { TfrmTemplateS::Shared(&editor).accept(); });
    // The zero-delay timer fires from the event loop running inside mnuFromTemplateClick, so the
    // shared selector is accepted while it is open.
    editor.mnuFromTemplateClick();
    // Reads the group back from the selector that Shared returns for this editor.
    QCOMPARE(TfrmTemplateS::Shared(&editor).Group(), group);
    QCOMPARE(body(editor), QStringLiteral("Kept"));
    // Accepting with no choice leaves the body as typed and remembers no template.
    QCOMPARE(editor.TemplateId(), 0);
}

void TestDocumentEditor::mergeFieldsTakeUnsavedEdits() {
    // Other1Name renames a client field, and the new name appears both in the box and in the menu.
    m_db->settings().Other1Name = QStringLiteral("Membership");
    const int id = TClientDbFixture::addClient(QStringLiteral("Acme Ltd"), QStringLiteral("Old"));
    TfmeRecords records;
    records.OpenClient(id);
    // Edits on the details page, not yet saved.
    find<QPlainTextEdit>(&records, "memAddress")
        ->setPlainText(QStringLiteral("1 High St\nLeeds\nLS1 1AA"));

    // The letter belongs to the client opened in records.
    TLetter letter(id);
    TfrmDocumentEditor editor;
    // The editor reads from records.Client(), the object the details page edits, so the unsaved
    // address is what gets inserted.
    editor.SetClient(&records.Client());
    editor.SetGeneral(false);
    editor.SetLetterRecord(&letter);
    editor.show();
    auto* box = find<QComboBox>(&editor, "cmbMergeFields");
    QVERIFY(box->isVisible());
    QVERIFY(box->isEnabled());
    // 14 items: the prompt at index 0 plus 13 fields that match the 13 menu actions, so box item n
    // is menu action n-1 (10 and 9 for "Membership").
    QCOMPARE(box->count(), 14);
    QCOMPARE(box->itemText(0), QStringLiteral("Insert client field..."));
    QCOMPARE(box->itemText(10), QStringLiteral("Membership"));
    QCOMPARE(box->maxVisibleItems(), 20);
    auto* submenu = find<QMenu>(&editor, "mnuMergeField");
    QVERIFY(submenu->isEnabled());
    QCOMPARE(submenu->actions().size(), 13);
    QCOMPARE(submenu->actions().at(9)->text(), QStringLiteral("Membership"));

    // Clears the flag and notes the undo depth, so the effects of one insertion can be measured.
    editor.Document().SetModified(false);
    QUndoStack* undo = editor.Document().UndoStack();
    const int steps = undo->count();
    box->setCurrentIndex(2); // "Address"
    // Called directly with index 2, as the box's change signal would. It inserts the field, resets
    // the box to the prompt and adds one undo step.
    editor.cmbMergeFieldsChange(2);
    QTextDocument* doc = editor.Document().TextDocument();
    // The three address lines become three paragraphs, not one paragraph with line breaks.
    QCOMPARE(doc->blockCount(), 3);
    QCOMPARE(doc->toPlainText(), QStringLiteral("1 High St\nLeeds\nLS1 1AA"));
    QCOMPARE(box->currentIndex(), 0);
    QCOMPARE(undo->count(), steps + 1);
    QVERIFY(editor.Document().IsModified());
    // The caret ends after the inserted text. characterCount includes the final paragraph
    // separator, hence the -1.
    QCOMPARE(editor.rve()->textCursor().position(), doc->characterCount() - 1);

    // The menu inserts the same fields; an undo takes one insertion back.
    find<QAction>(&editor, "mnuMerge1")->trigger();
    // mnuMerge1 inserts the client's name right at the caret, straight after the address.
    QVERIFY(doc->toPlainText().endsWith(QStringLiteral("LS1 1AAAcme Ltd")));
    // Each insertion is undone in one step, even the three-paragraph address.
    undo->undo();
    QCOMPARE(doc->toPlainText(), QStringLiteral("1 High St\nLeeds\nLS1 1AA"));
    undo->undo();
    QVERIFY(doc->isEmpty());

    // "Last name" is there, disabled, and inserts nothing.
    QAction* lastName = find<QAction>(&editor, "mnuLastName");
    // The last-name entry is present in the menu but disabled.
    QVERIFY(!lastName->isEnabled());
    // Asking for it directly still inserts nothing.
    editor.InsertEntry(TInsertEntry::LastName);
    QVERIFY(doc->isEmpty());
}

void TestDocumentEditor::generalDocumentHasNoMergeFields() {
    TLetter letter(0);
    TfrmDocumentEditor editor;
    // A general window with an owner-0 letter disables the merge menu and hides the box.
    editor.SetGeneral(true);
    editor.SetLetterRecord(&letter);
    editor.show();
    QVERIFY(!find<QMenu>(&editor, "mnuMergeField")->isEnabled());
    QVERIFY(!find<QComboBox>(&editor, "cmbMergeFields")->isVisible());

    // A stored client document shown in a window enables them again.
    const int client = TClientDbFixture::addClient(QStringLiteral("Acme"));
    TLetter stored(client);
    stored.Load(storeLetter(client, QStringLiteral("x")));
    // SetLetter with a client's stored letter enables the fields again in the same window.
    editor.SetLetter(&stored);
    QVERIFY(find<QMenu>(&editor, "mnuMergeField")->isEnabled());
    QVERIFY(find<QComboBox>(&editor, "cmbMergeFields")->isEnabled());
    // Without a client the fields insert nothing.
    editor.InsertMergeField(0);
    // SetClient was never called, so field 0 had no client to read and the body is still "x".
    QCOMPARE(body(editor), QStringLiteral("x"));
}

void TestDocumentEditor::exportQdfAndPdf() {
    TfrmDocumentEditor editor;
    // Empty: no PDF and no message.
    const QString empty = m_dir.filePath(QStringLiteral("empty.pdf"));
    // An empty document exported as PDF writes no file and shows no message.
    TMessages::setNextFile(empty, QStringLiteral("PDF (*.pdf)"));
    editor.btnExportClick();
    QVERIFY(!QFile::exists(empty));
    QVERIFY(TMessages::shown().isEmpty());

    // Three paragraphs, the second and third each forced onto a new page, so the PDF must have
    // three pages.
    QTextCursor cursor(editor.Document().TextDocument());
    for (int i = 1; i <= 3; ++i) {
        if (i > 1) {
            QTextBlockFormat format;
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.insertBlock(format);
        }
        cursor.insertText(QStringLiteral("Page %1").arg(i));
    }
    // Cleared so the last check shows that exporting never marks the document modified.
    editor.Document().SetModified(false);

    const QString qdf = m_dir.filePath(QStringLiteral("report.qdf"));
    // With the .qdf filter the file holds exactly the document's RTF bytes.
    TMessages::setNextFile(qdf, QStringLiteral("Quillon document files (*.qdf)"));
    editor.btnExportClick();
    QFile f(qdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), editor.Document().ToRtf());

    // The PDF filter writes report.pdf, whatever extension was typed.
    TMessages::setNextFile(qdf, QStringLiteral("PDF (*.pdf)"));
    // With the PDF filter the file is report.pdf even though report.qdf was queued.
    editor.btnExportClick();
    const TPdfFacts facts = ReadPdfFacts(m_dir.filePath(QStringLiteral("report.pdf")));
    QVERIFY(facts.ok);
    QCOMPARE(facts.pages, 3);
    // One outline entry named after the file, with one child per page. The third child reads "Page
    // 3" and points to page 3.
    QCOMPARE(facts.outlines.size(), 1);
    QCOMPARE(facts.outlines[0].title, QStringLiteral("Pages of report.pdf"));
    QCOMPARE(facts.outlines[0].kids.size(), 3);
    QCOMPARE(facts.outlines[0].kids[2].title, QStringLiteral("Page 3"));
    QCOMPARE(facts.outlines[0].kids[2].page, 3);

    const QString odt = m_dir.filePath(QStringLiteral("report"));
    // The path has no extension, and the ODT filter adds ".odt".
    TMessages::setNextFile(odt, QStringLiteral("OpenDocument text (*.odt)"));
    editor.btnExportClick();
    QVERIFY(QFileInfo(odt + QStringLiteral(".odt")).size() > 0);

    // None of the three exports showed any message.
    QVERIFY(TMessages::shown().isEmpty());
    QVERIFY(!editor.Document().IsModified());
}

void TestDocumentEditor::exportFailureSaysError() {
    TfrmDocumentEditor editor;
    type(editor, QStringLiteral("Text"));
    // The folders do not exist, so writing fails for both filters.
    const QString missing = m_dir.filePath(QStringLiteral("no/such/folder/out.qdf"));
    for (const QString& filter :
         {QStringLiteral("Quillon document files (*.qdf)"), QStringLiteral("PDF (*.pdf)")}) {
        TMessages::shown().clear();
        TMessages::setNextFile(missing, filter);
        editor.btnExportClick();
        // Each failure shows exactly one message, "Error", under the title "Error".
        QCOMPARE(TMessages::shown(), QStringList{QStringLiteral("Error")});
        QCOMPARE(TMessages::lastTitle(), QStringLiteral("Error"));
    }
}

void TestDocumentEditor::importFailures_data() {
    QTest::addColumn<QByteArray>("content"); // "missing": no file
    // Each row is a file the importer must reject. The last two begin as RTF but end with groups
    // left open.
    QTest::newRow("not RTF") << QByteArray("Just some plain text\n");
    QTest::newRow("0 bytes") << QByteArray();
    QTest::newRow("missing") << QByteArray("missing");
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    QTest::newRow("truncated") << QByteArray(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Dear Ann,\\par hello {\\b bold");
    QTest::newRow("picture cut short")
        << QByteArray("{\\rtf1\\ansi Logo {\\pict\\pngblip\\picw10\\pich10 89504e470d0a1a0a0000");
}

void TestDocumentEditor::importFailures() {
    QFETCH(QByteArray, content);
    const int client = TClientDbFixture::addClient(QStringLiteral("Acme"));
    TLetter letter(client);
    letter.Load(storeLetter(client, QStringLiteral("Stored body")));
    // Kept so that the stored row can be shown to be unchanged after the failed import.
    const QByteArray storedFile = letter.file;
    TfrmDocumentEditor editor;
    editor.SetLetter(&letter);
    // The document's RTF before the import, compared afterwards to show it is untouched.
    const QByteArray before = editor.Document().ToRtf();

    const QString path = m_dir.filePath(QStringLiteral("import.qdf"));
    // m_dir is shared, so a file left by an earlier row is removed first. For "missing" no file is
    // written at all.
    QFile::remove(path);
    if (content != "missing") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    TMessages::setNextFile(path);
    editor.btnOpenClick();
    // A failed import shows one "Error" message and leaves the document, its modified flag and the
    // stored row as they were.
    QCOMPARE(TMessages::shown(), QStringList{QStringLiteral("Error")});
    QCOMPARE(TMessages::lastTitle(), QStringLiteral("Error"));
    QCOMPARE(editor.Document().ToRtf(), before);
    QVERIFY(!editor.Document().IsModified());
    TLetter check(client);
    check.Load(letter.id);
    QCOMPARE(check.file, storedFile);
    // Still usable.
    type(editor, QStringLiteral(" more"));
    // The typed text lands after the stored body, so the document still accepts edits.
    QCOMPARE(body(editor), QStringLiteral("Stored body more"));
}

void TestDocumentEditor::databaseErrorKeepsTheWork() {
    const int client = TClientDbFixture::addClient(QStringLiteral("Acme"));
    TLetter letter(client);
    letter.Load(storeLetter(client, QStringLiteral("Stored")));
    TfrmDocumentEditor editor;
    editor.SetLetter(&letter);
    type(editor, QStringLiteral(" and typed"));
    {
        // Another program drops the table under the window.
        QSqlDatabase other =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        // A second named SQLite connection to the fixture's file drops letters behind the editor's
        // own connection.
        other.setDatabaseName(m_db->path());
        QVERIFY(other.open());
        QVERIFY(QSqlQuery(QStringLiteral("DROP TABLE letters"), other).isActive());
        other.close();
    }
    // The connection is closed and its handle has gone out of scope before removeDatabase, as Qt
    // requires to remove a connection.
    QSqlDatabase::removeDatabase(QStringLiteral("other"));

    // The save fails with one message naming the letters table, and the typed text and the
    // modified flag stay.
    QVERIFY(!editor.mitSaveClick());
    QCOMPARE(TMessages::shown().size(), 1);
    QVERIFY2(TMessages::shown().first().contains(QStringLiteral("letters")),
             qPrintable(TMessages::shown().first()));
    QVERIFY(editor.Document().IsModified());
    QCOMPARE(body(editor), QStringLiteral("Stored and typed"));

    // Closing with Yes tries again, fails again and stays open.
    editor.show();
    TMessages::setNextAnswer(QMessageBox::Yes);
    // Yes retries the save, which fails again, so the window stays open with its text.
    editor.close();
    QVERIFY(editor.isVisible());
    QCOMPARE(body(editor), QStringLiteral("Stored and typed"));
    TMessages::setNextAnswer(QMessageBox::No);
    // No closes the window without saving.
    editor.close();
    QVERIFY(!editor.isVisible());
}

void TestDocumentEditor::accessibleAndKeyboard() {
    QWidget owner;
    // The owner gets a known geometry so that the editor's centring can be measured.
    owner.setGeometry(100, 100, 1200, 900);
    owner.show();
    const int client = TClientDbFixture::addClient(QStringLiteral("Acme"));
    TfmeRecords records;
    records.OpenClient(client);
    TLetter letter(client);
    // The editor is parented to owner, which is the window it centres on.
    TfrmDocumentEditor editor(&owner);
    editor.SetClient(&records.Client());
    editor.SetLetterRecord(&letter);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QCOMPARE(editor.windowTitle(), QStringLiteral("Document Editor"));
    // A fixed size of 870 by 640, and the window is modal.
    QCOMPARE(editor.size(), QSize(870, 640));
    QVERIFY(editor.isModal());
    // Centred on the owner (the window frame may shift it by a few pixels).
    QVERIFY((editor.geometry().center() - owner.geometry().center()).manhattanLength() <= 8);
    QVERIFY2_ACCESSIBLE(&editor);

    auto* type = find<QComboBox>(&editor, "cmbDocType");
    type->setFocus();
    // QTRY waits, because focus can arrive only after the window is activated.
    QTRY_VERIFY(type->hasFocus());
    // Tab order runs type, category, description, then the text view or a widget inside it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(find<QComboBox>(&editor, "cmbCat")->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(find<QLineEdit>(&editor, "edtDescription")->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus == editor.rve() || editor.rve()->isAncestorOf(focus));

    // Ctrl+S saves from anywhere in the window.
    find<QLineEdit>(&editor, "edtDescription")->setText(QStringLiteral("Keyed"));
    // Ctrl+S pressed in the description field still saves a row, so the shortcut works across the
    // window.
    QTest::keyClick(find<QLineEdit>(&editor, "edtDescription"), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(rows(QStringLiteral("letters")), 1);
    // Escape closes through the close question (nothing to ask now).
    QTest::keyClick(find<QLineEdit>(&editor, "edtDescription"), Qt::Key_Escape);
    // The document was just saved, so Escape closes without a question and the result is Accepted.
    QVERIFY(!editor.isVisible());
    QCOMPARE(editor.result(), int(QDialog::Accepted));
}

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestDocumentEditor)
#include "tst_document_editor.moc"
