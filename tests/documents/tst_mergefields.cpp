// The document editor's merge fields and Insert entries: which client column each field
// reads and how it is named, how a value goes into the text (paragraphs, format, one undo
// step), and the date, time and settings texts.

// The case tables read best with plain string literals.
#undef QT_NO_CAST_FROM_ASCII

#include "data/ocontrol.h"
#include "data/storedtext.h"
#include "documents/document.h"
#include "documents/mergefields.h"
#include "fakecontrols.h"
#include "records/clientfields.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUndoStack>

// Checks the TMergeFields helpers behind the editor's merge fields and Insert entries. All gives
// the client fields in menu order and renames the three free fields from configured names.
// InsertText turns a value's line breaks into paragraphs, takes the format at the cursor and
// records one undo step. FromControls gives values from a page's controls, unsaved edits included,
// and the last test feeds one into InsertText. Q_DECLARE_METATYPE lets TInsertEntry be a QTest
// data column.
Q_DECLARE_METATYPE(TInsertEntry)

class TestMergeFields : public QObject {
    Q_OBJECT

private slots:
    void fieldsInMenuOrder_data();
    void fieldsInMenuOrder();
    void otherFieldsTakeConfiguredNames_data();
    void otherFieldsTakeConfiguredNames();
    void insertText_data();
    void insertText();
    void insertTextKeepsFormats();
    void replacingABoldWordStaysBold();
    void eachInsertionIsItsOwnUndoStep();
    void insertionIsOneStepOfTheEditorsDocument();
    void formatDate_data();
    void formatDate();
    void formatTime_data();
    void formatTime();
    void insertEntries_data();
    void insertEntries();
    void valuesFromControls_data();
    void valuesFromControls();
    void editedAddressInsertsParagraphs();
};

// Each row is tagged with its caption and gets its position in the table as the index, so the test
// checks menu order as well as caption and column.
void TestMergeFields::fieldsInMenuOrder_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("column");
    const char* rows[][2] = {
        {"Company name", "ledtCompanyName"},
        {"Address", "memAddress"},
        {"Primary contact", "ledtPrimaryContact"},
        {"Position", "ledtPosition"},
        {"Office tel", "ledtOffice"},
        {"Email", "ledtEmail"},
        {"Fax", "ledtFax"},
        {"Website", "ledtWebsite"},
        {"Reference", "ledtReference"},
        {"Other 1", "ledtOther1"},
        {"Other 2", "ledtOther2"},
        {"Other 3", "ledtOther3"},
        {"Notes", "memNotes"},
    };
    // Counts rows so that each index equals the row's position in the table.
    int i = 0;
    for (const auto& row : rows) {
        QTest::newRow(row[0]) << i << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);
        ++i;
    }
}

void TestMergeFields::fieldsInMenuOrder() {
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(QString, column);
    // No configured names: the free fields keep their default names.
    const QList<TMergeField> fields = TMergeFields::All({});
    // 13 is the row count of the table in the data function, so adding or removing a field means
    // changing both.
    QCOMPARE(fields.size(), 13);
    QCOMPARE(fields[index].caption, caption);
    QCOMPARE(fields[index].column, column);
}

// Trimming: two spaces either side are dropped. Fallback: an empty second name and a missing third
// give the default captions. Bounding: 5000 characters become MaxConfiguredCaption - 1 of them
// plus an ellipsis, exactly MaxConfiguredCaption characters in all.
void TestMergeFields::otherFieldsTakeConfiguredNames_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("configured") << QStringList{"Case no.", "Account", "Partner"}
                                << QStringList{"Case no.", "Account", "Partner"};
    QTest::newRow("trimmed, empty and missing fall back")
        << QStringList{"  VAT no.  ", ""} << QStringList{"VAT no.", "Other 2", "Other 3"};
    const QString huge(5000, u'x');
    QTest::newRow("huge name bounded")
        << QStringList{huge, "b", "c"}
        << QStringList{huge.left(TClientFields::MaxConfiguredCaption - 1) + u'…', "b", "c"};
}

void TestMergeFields::otherFieldsTakeConfiguredNames() {
    QFETCH(QStringList, names);
    QFETCH(QStringList, expected);
    const QList<TMergeField> fields = TMergeFields::All(names);
    // The free fields sit at indexes 9, 10 and 11, between Reference at 8 and Notes at 12. Only
    // their captions follow the configured names, and their columns stay ledtOther1 to ledtOther3.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(fields[9 + i].caption, expected[i]);
        // The bound is checked with StoredText::CharacterCount, not with the QString length.
        QVERIFY(StoredText::CharacterCount(fields[9 + i].caption) <=
                TClientFields::MaxConfiguredCaption);
        QCOMPARE(fields[9 + i].column, QStringLiteral("ledtOther%1").arg(i + 1));
    }
    // The named fields around them are untouched.
    QCOMPARE(fields[8].caption, QStringLiteral("Reference"));
    QCOMPARE(fields[12].caption, QStringLiteral("Notes"));
}

void TestMergeFields::insertText_data() {
    // The document holds "Dear ,\nYours" before; the value goes in at `at`, replacing
    // `selected` characters. The text after is as toPlainText shows it (paragraphs as LF).
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("blocks");
    // Position 5 is just before the comma and 12 is the very end: six characters, one paragraph
    // break, then five. The block count is the two paragraphs of the text before plus one per
    // break in the value. CR LF, a lone CR and a lone LF each count as one break, and LF followed
    // by CR counts as two.
    QTest::newRow("one line") << 5 << 0 << "Ann"
                              << "Dear Ann,\nYours" << 2;
    QTest::newRow("address of three lines, CR LF") << 5 << 0 << "1 High St\r\nLeeds\r\nLS1 1AA"
                                                   << "Dear 1 High St\nLeeds\nLS1 1AA,\nYours" << 4;
    QTest::newRow("LF") << 5 << 0 << "a\nb"
                        << "Dear a\nb,\nYours" << 3;
    QTest::newRow("lone CR") << 5 << 0 << "a\rb"
                             << "Dear a\nb,\nYours" << 3;
    QTest::newRow("blank line kept") << 5 << 0 << "a\r\n\r\nb"
                                     << "Dear a\n\nb,\nYours" << 4;
    QTest::newRow("LF CR is two breaks") << 5 << 0 << "a\n\rb"
                                         << "Dear a\n\nb,\nYours" << 4;
    // A value that ends in a break pushes the comma that followed the cursor into a new paragraph.
    QTest::newRow("trailing break") << 5 << 0 << "a\r\n"
                                    << "Dear a\n,\nYours" << 3;
    QTest::newRow("tab stays a tab") << 5 << 0 << "a\tb"
                                     << "Dear a\tb,\nYours" << 2;
    // Anchor 0 with 5 selected covers "Dear ", so the value replaces it and the comma follows
    // "there ".
    QTest::newRow("replaces the selection") << 0 << 5 << "Hi\r\nthere "
                                            << "Hi\nthere ,\nYours" << 3;
    QTest::newRow("at the very end") << 12 << 0 << "\r\nJo"
                                     << "Dear ,\nYours\nJo" << 3;
}

void TestMergeFields::insertText() {
    QFETCH(int, at);
    QFETCH(int, selected);
    QFETCH(QString, value);
    QFETCH(QString, after);
    QFETCH(int, blocks);
    const QString before = QStringLiteral("Dear ,\nYours");
    QTextDocument doc(before);
    // Clears the undo step and modified flag left by the constructor's text, so the checks below
    // see only what InsertText did.
    doc.clearUndoRedoStacks();
    doc.setModified(false);
    QTextCursor cursor(&doc);
    cursor.setPosition(at);
    cursor.setPosition(at + selected, QTextCursor::KeepAnchor);

    TMergeFields::InsertText(cursor, value);

    QCOMPARE(doc.toPlainText(), after);
    QCOMPARE(doc.blockCount(), blocks);
    QVERIFY(doc.isModified());
    // The caret ends right after the inserted text.
    QVERIFY(!cursor.hasSelection());
    // The text grew by the inserted length minus what the selection removed. "one line": 15 - 12 +
    // 0 = 3, caret 5 + 3 = 8. "replaces the selection": 16 - 12 + 5 = 9, since the nine-character
    // value holds CR LF as one break, caret 0 + 9 = 9.
    const int insertedLength = int(after.size() - before.size()) + selected;
    QCOMPARE(cursor.position(), at + insertedLength);
    // One undo takes all of it back.
    doc.undo();
    QCOMPARE(doc.toPlainText(), before);
    // No further undo is available, so the whole insertion, breaks included, was a single step.
    QVERIFY(!doc.isUndoAvailable());
}

void TestMergeFields::insertTextKeepsFormats() {
    // Bold text in a centred paragraph: every inserted paragraph is bold and centred, as if
    // the value had been typed there.
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("To: "), bold);
    // The cursor stays after "To: " with bold as its current format, and the undo stack is
    // emptied, so the undo below can only remove what InsertText added.
    doc.clearUndoRedoStacks();

    TMergeFields::InsertText(cursor, QStringLiteral("Ann Smith\r\n1 High St\r\nLeeds"));

    QCOMPARE(doc.blockCount(), 3);
    // Walks all three blocks, including the first, which also holds the typed "To: ".
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QCOMPARE(block.blockFormat().alignment(), Qt::AlignHCenter);
        for (auto it = block.begin(); !it.atEnd(); ++it)
            QCOMPARE(it.fragment().charFormat().fontWeight(), int(QFont::Bold));
    }
    doc.undo();
    QCOMPARE(doc.toPlainText(), QStringLiteral("To: "));
    QVERIFY(!doc.isUndoAvailable());
}

void TestMergeFields::replacingABoldWordStaysBold() {
    // "Dear [Name]," with the bold word selected: the value takes the word's format, as typing
    // over it would, not the plain text before it.
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("Dear "));
    cursor.insertText(QStringLiteral("Name"), bold);
    // The comma gets an empty char format, so it is plain and the bold run is exactly "Name".
    cursor.insertText(QStringLiteral(","), QTextCharFormat());
    // Positions 5 to 9 select "Name".
    cursor.setPosition(5);
    cursor.setPosition(9, QTextCursor::KeepAnchor);

    TMergeFields::InsertText(cursor, QStringLiteral("Ann\r\nSmith"));

    QCOMPARE(doc.toPlainText(), QStringLiteral("Dear Ann\nSmith,"));
    // QTextCursor::charFormat gives the format of the character before the position. Position 6
    // reads the 'A' at 5, and position 10 reads the 'S' at 9, after the break at 8.
    for (int at : {6, 10}) { // inside "Ann" and inside "Smith"
        QTextCursor probe(&doc);
        probe.setPosition(at);
        QCOMPARE(probe.charFormat().fontWeight(), int(QFont::Bold));
    }
}

void TestMergeFields::eachInsertionIsItsOwnUndoStep() {
    // Two fields chosen one after the other are undone one at a time, not as one.
    QTextDocument doc;
    QTextCursor cursor(&doc);
    TMergeFields::InsertText(cursor, QStringLiteral("Acme Ltd"));
    // The second value starts with a break, so the text gains a second paragraph.
    TMergeFields::InsertText(cursor, QStringLiteral("\r\nLeeds"));
    QCOMPARE(doc.toPlainText(), QStringLiteral("Acme Ltd\nLeeds"));
    doc.undo();
    QCOMPARE(doc.toPlainText(), QStringLiteral("Acme Ltd"));
    doc.undo();
    QCOMPARE(doc.toPlainText(), QString());

    // An empty value leaves no step to undo.
    TMergeFields::InsertText(cursor, QString());
    QVERIFY(!doc.isUndoAvailable());
    QVERIFY(!doc.isModified());
}

void TestMergeFields::insertionIsOneStepOfTheEditorsDocument() {
    // The editor's undo history (text, header, footer and page setup together) gets one entry
    // for a multi-line value, and the document counts as changed.
    TDocument document;
    document.SetModified(false);
    QTextCursor cursor(document.TextDocument());
    TMergeFields::InsertText(cursor, QStringLiteral("1 High St\r\nLeeds\r\nLS1 1AA"));
    QCOMPARE(document.UndoStack()->count(), 1);
    QVERIFY(document.IsModified());
    document.UndoStack()->undo();
    QCOMPARE(document.TextDocument()->toPlainText(), QString());
    // Undoing the only command returns the stack to its clean state, so IsModified drops again.
    QVERIFY(!document.IsModified());
}

// The expected texts show the pattern: full weekday, comma, full month name, day without a leading
// zero, comma, year. The German row keeps that order but takes that locale's weekday and month
// names.
void TestMergeFields::formatDate_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("expected");
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("English") << QDate(2026, 12, 12) << english << "Saturday, December 12, 2026";
    QTest::newRow("single-digit day") << QDate(2027, 1, 1) << english << "Friday, January 1, 2027";
    QTest::newRow("leap day") << QDate(2028, 2, 29) << english << "Tuesday, February 29, 2028";
    QTest::newRow("locale's names, same order")
        << QDate(2026, 12, 12) << QLocale(QLocale::German, QLocale::Germany)
        << "Samstag, Dezember 12, 2026";
}

void TestMergeFields::formatDate() {
    QFETCH(QDate, date);
    QFETCH(QLocale, locale);
    QFETCH(QString, expected);
    QCOMPARE(TMergeFields::FormatDate(date, locale), expected);
}

// Twelve-hour clock with a two-digit hour and AM/PM. Hour 0 shows as 12 AM and hour 12 as 12 PM.
// Seconds and milliseconds are dropped, not rounded, so 11:59:59.999 stays 11:59.
void TestMergeFields::formatTime_data() {
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("expected");
    QTest::newRow("midnight") << QTime(0, 0) << "12:00 AM";
    QTest::newRow("just after midnight") << QTime(0, 5, 59) << "12:05 AM";
    QTest::newRow("morning") << QTime(9, 7) << "09:07 AM";
    QTest::newRow("before noon") << QTime(11, 59, 59, 999) << "11:59 AM";
    QTest::newRow("noon") << QTime(12, 0) << "12:00 PM";
    QTest::newRow("afternoon") << QTime(13, 30) << "01:30 PM";
    QTest::newRow("before midnight") << QTime(23, 59) << "11:59 PM";
}

void TestMergeFields::formatTime() {
    QFETCH(QTime, time);
    QFETCH(QString, expected);
    QCOMPARE(TMergeFields::FormatTime(time), expected);
}

// Rows follow the enum's order. The last-name entry has no client column, so its text stays empty
// even though the context's lookup answers any column.
void TestMergeFields::insertEntries_data() {
    QTest::addColumn<TInsertEntry>("entry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("expected");
    QTest::newRow("last name: no such client field") << TInsertEntry::LastName << "Last name"
                                                     << "";
    QTest::newRow("date") << TInsertEntry::CurrentDate << "Current date"
                          << "Saturday, December 12, 2026";
    QTest::newRow("company") << TInsertEntry::CompanyName << "Company name"
                             << "Smith & Co";
    QTest::newRow("time") << TInsertEntry::CurrentTime << "Current time"
                          << "12:00 PM";
    QTest::newRow("signature") << TInsertEntry::Signature << "Signature"
                               << "Jane Smith\r\nSmith & Co";
}

void TestMergeFields::insertEntries() {
    QFETCH(TInsertEntry, entry);
    QFETCH(QString, caption);
    QFETCH(QString, expected);
    // A client that would answer any column, "Last name" included.
    const TMergeFields::TInsertContext context{
        QDateTime(QDate(2026, 12, 12), QTime(12, 0)), QLocale(QLocale::English),
        QStringLiteral("Smith & Co"), QStringLiteral("Jane Smith\r\nSmith & Co"),
        [](const QString& column) { return QStringLiteral("value of ") + column; }};
    QCOMPARE(TMergeFields::InsertEntryCaption(entry), caption);
    QCOMPARE(TMergeFields::InsertEntryText(entry, context), expected);
    // In menu order.
    QCOMPARE(TMergeFields::InsertEntries().size(), 5);
    // Each enum value equals the entry's position in the menu list.
    QCOMPARE(TMergeFields::InsertEntries().indexOf(entry), int(entry));
}

void TestMergeFields::valuesFromControls_data() {
    // Each column is loaded with `stored`; a non-null `edited` is typed over it and not saved.
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QString>("expected");
    QTest::newRow("as loaded") << "ledtCompanyName"
                               << "Acme Ltd" << QString() << "Acme Ltd";
    QTest::newRow("unsaved edit") << "ledtPrimaryContact"
                                  << "Ann"
                                  << "Bob"
                                  << "Bob";
    // An edited memo's LF breaks come back as CR LF, while a loaded memo is returned unchanged,
    // mixed breaks and all.
    QTest::newRow("edited memo, lines in CR LF") << "memAddress"
                                                 << "1 High St"
                                                 << "2 Low Rd\nLeeds"
                                                 << "2 Low Rd\r\nLeeds";
    QTest::newRow("stored memo kept as stored") << "memNotes"
                                                << "a\r\nb\nc" << QString() << "a\r\nb\nc";
    QTest::newRow("edited to empty") << "ledtEmail"
                                     << "a@b.example"
                                     << ""
                                     << "";
    // With a null stored value nothing is loaded, and a column that has no control gives an empty
    // string.
    QTest::newRow("no such control") << "ledtLastName" << QString() << QString() << "";
}

void TestMergeFields::valuesFromControls() {
    QFETCH(QString, column);
    QFETCH(QString, stored);
    QFETCH(QString, edited);
    QFETCH(QString, expected);
    FakeClientPage page;
    // Registers every control of the page, so FindByName can resolve the column names.
    TOControls controls;
    for (auto& c : page.controls)
        controls.Add(c.get());
    // SetValue loads the stored value through the control list. Setting m_value on the page's
    // control afterwards is the edited text, which FromControls returns instead, as the rows show.
    if (TOControl* control = controls.FindByName(column))
        control->SetValue(stored);
    if (!edited.isNull())
        page.get(column)->m_value = edited;
    QCOMPARE(TMergeFields::FromControls(controls)(column), expected);
    // NoClient's source answers every column with an empty string.
    QCOMPARE(TMergeFields::NoClient()(column), QString());
}

void TestMergeFields::editedAddressInsertsParagraphs() {
    // The address as the details page shows it now, three lines typed but not saved, goes in
    // as three paragraphs.
    FakeClientPage page;
    TOControls controls;
    for (auto& c : page.controls)
        controls.Add(c.get());
    controls.FindByName(QStringLiteral("memAddress"))->SetValue(QStringLiteral("old"));
    page.get(QStringLiteral("memAddress"))->m_value = QStringLiteral("1 High St\nLeeds\nLS1 1AA");

    const TMergeFields::ValueSource source = TMergeFields::FromControls(controls);
    QTextDocument doc;
    QTextCursor cursor(&doc);
    // Entry 1 of All is Address, read from memAddress. Its LF-separated edit comes back as CR LF,
    // and InsertText turns each break into a paragraph.
    TMergeFields::InsertText(cursor, source(TMergeFields::All({}).at(1).column));
    QCOMPARE(doc.blockCount(), 3);
    QCOMPARE(doc.toPlainText(), QStringLiteral("1 High St\nLeeds\nLS1 1AA"));
}

QTEST_MAIN(TestMergeFields)
#include "tst_mergefields.moc"
