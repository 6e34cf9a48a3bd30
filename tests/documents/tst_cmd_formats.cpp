/*
 * Tests importing and exporting through the document editor, covering the built-in formats and
 * those converted by running a program named soffice found on PATH. The anonymous-namespace
 * helpers read and write files, collect bold fragments, change PATH for a scope and ask /proc
 * whether a process has ended. The test class writes shell scripts named soffice into its
 * temporary folder to drive the converter's failure paths. It stores a client letter through
 * TClientDbFixture to show that imports leave the stored copy alone, and reads exports back by
 * import, by raw bytes or through soffice's text export. initTestCase records the real converter
 * and time limit, and cleanup restores the limit that each test may lower.
 */
#include "clientdbfixture.h"
#include "documents/converters.h"
#include "documents/docformats.h"
#include "documents/document.h"
#include "documents/document_editor.h"
#include "documents/letter.h"
#include "documents/officeconvert.h"
#include "shell/messages.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

namespace {
// Filter strings shared by the filter test and the data rows. kAllFiles always ends the import
// list, and the last imports row reads markup through it as plain text.
const QString kWordImport = QStringLiteral("Word documents (*.docx *.doc)");
const QString kAllFiles = QStringLiteral("All files (*)");

// The text of every bold fragment, in order.
QStringList boldWords(const QTextDocument* doc) {
    // Text fragments split at every format change, so a bold word with mixed formatting yields
    // several entries. Any weight of QFont::Bold or heavier counts.
    QStringList words;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().fontWeight() >= QFont::Bold)
                words.append(it.fragment().text());
    return words;
}

QString text(const TfrmDocumentEditor& editor) {
    return editor.Document().TextDocument()->toPlainText();
}

// True only if the file opens and every byte is written. Empty data writes nothing, so 0 equals 0
// and the function returns true.
bool writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// A file that cannot be opened reads as empty, just like an empty file; ended() relies on that.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Puts a folder first on the PATH for as long as it lives.
class TPathFirst {
public:
    // With only set, PATH becomes the folder alone, hiding any real soffice. Otherwise the folder
    // is put before the old value with the Unix ':' separator. The old value is restored on
    // destruction, including when a failed QVERIFY returns early.
    explicit TPathFirst(const QString& dir, bool only = false) : m_old(qgetenv("PATH")) {
        qputenv("PATH", only ? dir.toLocal8Bit() : dir.toLocal8Bit() + ':' + m_old);
    }
    ~TPathFirst() { qputenv("PATH", m_old); }

private:
    QByteArray m_old;
};

// Whether process pid has ended (gone, or a zombie nobody has collected yet).
bool ended(const QByteArray& pid) {
    // A pid of a process that no longer exists gives an empty read, which counts as ended.
    const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
    if (stat.isEmpty())
        return true;
    // The state letter follows the command name, which is wrapped in parentheses and may itself
    // contain ')'. So the last ')' is found and two characters (") ") are skipped.
    const int close = stat.lastIndexOf(')');
    return stat.mid(close + 2, 1) == "Z";
}
} // namespace

class TestCmdFormats : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Read once, before any test changes PATH; an empty value makes exportsReadBack skip the
        // rows that need the converter.
        m_realOffice = TOfficeConversion::Program();
        m_limit = TOfficeConversion::TimeLimit();
    }
    void init() {
        // A new database per test; m_dir is created once with the object and shared by all tests.
        m_db = std::make_unique<TClientDbFixture>();
        QVERIFY(m_dir.isValid());
        TMessages::setTesting(true);
        TMessages::shown().clear();
    }
    void cleanup() {
        // Restores the limit, which failedConversions lowers to 2000 ms.
        TOfficeConversion::SetTimeLimit(m_limit);
        m_db.reset();
    }

    void filtersOfferLibreOfficeOnlyWhenThere();
    void exportsReadBack_data();
    void exportsReadBack();
    void imports_data();
    void imports();
    void failedConversions_data();
    void failedConversions();

private:
    // A LibreOffice stand-in: a shell script named soffice in its own folder.
    QString fakeOffice(const QByteArray& body);
    // A stored document of a client, shown in editor; returns the stored body.
    QByteArray showStored(TfrmDocumentEditor& editor, TLetter& letter, const QString& body);
    // The text LibreOffice reads from a file, through its own text export.
    QString officeText(const QString& path);

    std::unique_ptr<TClientDbFixture> m_db;
    // One folder for the whole run; fakebin and emptybin are created inside it on demand.
    QTemporaryDir m_dir;
    QString m_realOffice;
    int m_limit = 0;
};

QString TestCmdFormats::fakeOffice(const QByteArray& body) {
    // Every call rewrites the same fakebin/soffice file. It returns an empty string if the file
    // cannot be opened, and otherwise the folder to hand to TPathFirst.
    const QString dir = m_dir.filePath(QStringLiteral("fakebin"));
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/soffice");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("#!/bin/sh\n" + body + '\n');
    // Read, write and execute for the owner only; the execute bit is what lets PATH lookup run the
    // script.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return dir;
}

QByteArray TestCmdFormats::showStored(TfrmDocumentEditor& editor, TLetter& letter,
                                      const QString& body) {
    // Saves a new letter for the same client with the body as RTF plus a plain-text copy, then
    // loads it into the caller's letter, so letter.id and letter.file describe the stored row.
    TDocument doc;
    QTextCursor(doc.TextDocument()).insertText(body);
    TLetter stored(letter.clientid);
    stored.Save(QStringLiteral("Stored"), QStringLiteral("General"), doc.ToRtf(), 46000.5, 0, 0,
                doc.PlainText());
    letter.Load(stored.id);
    editor.SetLetter(&letter);
    return letter.file;
}

QString TestCmdFormats::officeText(const QString& path) {
    TOfficeConversion conversion;
    // On failure, the reason comes back as text so that QCOMPARE prints it. On success the output
    // is decoded, trimmed and given LF line ends, to match the expected string.
    if (conversion.Run(path, QStringLiteral("txt:Text (encoded):UTF8")) !=
        TOfficeConversion::Outcome::Done)
        return QStringLiteral("(failed: %1)").arg(conversion.Reason());
    return DecodeText(readFile(conversion.OutputFile()))
        .trimmed()
        .replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// The converter entries follow the built-in ones, and only when LibreOffice can be run.
void TestCmdFormats::filtersOfferLibreOfficeOnlyWhenThere() {
    // The exact built-in entries, in order; the converter's entries must come after them.
    const QStringList builtInImport{
        QStringLiteral("Quillon document files (*.qdf)"),
        QStringLiteral("Rich text documents (*.rtf)"), QStringLiteral("HTML (*.html *.htm)"),
        QStringLiteral("Markdown (*.md *.markdown)"), QStringLiteral("Plain text (*.txt)")};
    const QStringList builtInExport{QStringLiteral("Quillon document files (*.qdf)"),
                                    QStringLiteral("PDF (*.pdf)"),
                                    QStringLiteral("Rich text documents (*.rtf)"),
                                    QStringLiteral("OpenDocument text (*.odt)"),
                                    QStringLiteral("HTML (*.html *.htm)"),
                                    QStringLiteral("Plain text (*.txt)")};
    // An empty folder as the only PATH entry, so no soffice can be found. Import then offers only
    // the built-ins plus All files, and export has no catch-all entry.
    const QString empty = m_dir.filePath(QStringLiteral("emptybin"));
    QDir().mkpath(empty);
    {
        TPathFirst none(empty, true);
        QCOMPARE(TDocumentConverters::ImportFilter().split(QStringLiteral(";;")),
                 builtInImport + QStringList{kAllFiles});
        QCOMPARE(TDocumentConverters::ExportFilter().split(QStringLiteral(";;")), builtInExport);
    }
    // A script that only exits 0 is enough for the converter entries to appear. They are placed
    // after the built-ins and, for import, before All files.
    TPathFirst fake(fakeOffice("exit 0"));
    const QStringList officeImport{kWordImport, QStringLiteral("OpenDocument text (*.odt)")};
    const QStringList officeExport{QStringLiteral("Word document (*.docx)"),
                                   QStringLiteral("Word 97-2003 document (*.doc)"),
                                   QStringLiteral("OpenDocument text, with page layout (*.odt)")};
    QCOMPARE(TDocumentConverters::ImportFilter().split(QStringLiteral(";;")),
             builtInImport + officeImport + QStringList{kAllFiles});
    QCOMPARE(TDocumentConverters::ExportFilter().split(QStringLiteral(";;")),
             builtInExport + officeExport);
}

void TestCmdFormats::exportsReadBack_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written");  // the file name the export gives "letter"
    QTest::addColumn<QString>("readBack"); // import | bytes | libreoffice (its text export)
    QTest::addColumn<bool>("office");      // LibreOffice needed

    QTest::newRow("RTF") << "Rich text documents (*.rtf)"
                         << "letter.rtf"
                         << "import" << false;
    QTest::newRow("HTML") << "HTML (*.html *.htm)"
                          << "letter.html"
                          << "import" << false;
    QTest::newRow("plain text") << "Plain text (*.txt)"
                                << "letter.txt"
                                << "bytes" << false;
    // The built-in ODT export needs no converter to write, but its result is read back through
    // soffice's text export, hence the office flag.
    QTest::newRow("OpenDocument") << "OpenDocument text (*.odt)"
                                  << "letter.odt"
                                  << "libreoffice" << true;
    QTest::newRow("Word") << "Word document (*.docx)"
                          << "letter.docx"
                          << "import" << true;
    QTest::newRow("Word 97") << "Word 97-2003 document (*.doc)"
                             << "letter.doc"
                             << "import" << true;
    QTest::newRow("OpenDocument through LibreOffice")
        << "OpenDocument text, with page layout (*.odt)"
        << "letter.odt"
        << "import" << true;
}

void TestCmdFormats::exportsReadBack() {
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QFETCH(QString, readBack);
    QFETCH(bool, office);
    // Only rows that need the converter skip, and only when none was found at start-up.
    if (office && m_realOffice.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed: its formats are not offered");
    const QString expected = QStringLiteral("Dear Ann,\nCaf\u00e9 costs \u20ac 5");

    TfrmDocumentEditor editor;
    // Two paragraphs with "Ann" bold; their plain text joins with "\n", which is the form of
    // expected.
    QTextCursor(editor.Document().TextDocument())
        .insertHtml(QStringLiteral("<p>Dear <b>Ann</b>,</p><p>Caf\u00e9 costs \u20ac 5</p>"));
    editor.Document().SetModified(false);
    // The folder is emptied and recreated so the size check below can only see this row's output.
    QDir(m_dir.path()).removeRecursively();
    QDir().mkpath(m_dir.path());
    // Queues the answer to the next file dialog: a path without an extension and a filter. The
    // export adds the extension, giving the written name.
    TMessages::setNextFile(m_dir.filePath(QStringLiteral("letter")), filter);
    editor.btnExportClick();
    QCOMPARE(TMessages::shown(), QStringList());
    QVERIFY(!editor.Document().IsModified());
    const QString path = m_dir.filePath(written);
    QVERIFY2(QFileInfo(path).size() > 0, qPrintable(path));

    if (readBack == QLatin1String("bytes")) {
        // Plain text is written as UTF-8 with CRLF line ends.
        QCOMPARE(readFile(path), QStringLiteral("Dear Ann,\r\nCaf\u00e9 costs \u20ac 5").toUtf8());
    } else if (readBack == QLatin1String("libreoffice")) {
        QCOMPARE(officeText(path), expected);
    } else {
        // A separate editor imports the file, and the text must match along with exactly one bold
        // fragment, "Ann".
        TfrmDocumentEditor other;
        QVERIFY(other.Import(path));
        QCOMPARE(text(other), expected);
        QCOMPARE(boldWords(other.Document().TextDocument()), QStringList{QStringLiteral("Ann")});
    }
}

// An import replaces the body in one step and leaves the stored document alone until Save.
void TestCmdFormats::imports_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("filter"); // empty: by the extension
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("bold");

    const QStringList none;
    // Splits space-separated words into the expected list of bold fragments.
    const auto w = [](const char* words) {
        return QString::fromUtf8(words).split(u' ', Qt::SkipEmptyParts);
    };
    // The heading counts as bold, so "Offer" appears in the bold list beside "Ann".
    QTest::newRow("HTML") << "page.html"
                          << QByteArray("<html><body><h1>Offer</h1><p>Dear <b>Ann</b>,</p>"
                                        "<p>\xe2\x82\xac 5</p></body></html>")
                          << ""
                          << "Offer\nDear Ann,\n\u20ac 5" << w("Offer Ann");
    // An explicit filter overrides the extension; an empty filter column means the extension
    // decides.
    QTest::newRow("HTML chosen for any name")
        << "page.dat" << QByteArray("<p>A <b>bold</b> word</p>") << "HTML (*.html *.htm)"
        << "A bold word" << w("bold");
    QTest::newRow("Markdown") << "notes.md"
                              << QByteArray("# Notes\n\nSome **strong** text.\n\n- one\n- two\n")
                              << ""
                              << "Notes\nSome strong text.\none\ntwo" << w("Notes strong");
    QTest::newRow("plain text, UTF-8")
        << "a.txt" << QByteArray("Line one\nLine two \xc3\xbc\n") << ""
        << "Line one\nLine two \u00fc\n"
        << none;
    QTest::newRow("plain text, Windows code page")
        << "a.txt" << QByteArray("Caf\xe9 \x80 5") << "Plain text (*.txt)"
        << "Caf\u00e9 \u20ac 5" << none;
    // The length is given because the literal contains NUL bytes, which would end a C string
    // early.
    QTest::newRow("plain text, UTF-16") << "a.txt" << QByteArray("\xff\xfeO\0k\0", 6) << ""
                                        << "Ok" << none;
    QTest::newRow("plain text, empty") << "a.txt" << QByteArray() << ""
                                       << "" << none;
    QTest::newRow("plain text, markup kept as text")
        << "a.txt" << QByteArray("<b>not bold</b>") << kAllFiles << "<b>not bold</b>" << none;
}

void TestCmdFormats::imports() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QFETCH(QStringList, bold);

    const int client = TClientDbFixture::addClient(QStringLiteral("Acme"));
    TLetter letter(client);
    TfrmDocumentEditor editor;
    // The stored bytes are kept so that, after the import, the database copy can be shown
    // untouched.
    const QByteArray stored = showStored(editor, letter, QStringLiteral("Stored body"));
    const QString path = m_dir.filePath(name);
    QVERIFY(writeFile(path, content));
    TMessages::setNextFile(path, filter);
    // Takes the path and filter queued by setNextFile instead of showing a dialog.
    editor.btnOpenClick();

    QCOMPARE(TMessages::shown(), QStringList());
    QCOMPARE(text(editor), expected);
    QCOMPARE(boldWords(editor.Document().TextDocument()), bold);
    // An import marks the document modified, even for the empty file.
    QVERIFY(editor.Document().IsModified());
    // What was imported is what a save keeps.
    TDocument reloaded;
    QVERIFY(reloaded.LoadRtf(editor.Document().ToRtf()));
    QCOMPARE(reloaded.TextDocument()->toPlainText(), expected);
    // A fresh TLetter loaded from the database must still hold the original bytes, since nothing
    // was saved.
    TLetter check(client);
    check.Load(letter.id);
    QCOMPARE(check.file, stored);
}

// A conversion that cannot work says why, and the document stays as it was and editable.
void TestCmdFormats::failedConversions_data() {
    QTest::addColumn<QByteArray>("script"); // the stand-in soffice; empty: none needed
    QTest::addColumn<QString>("action");    // import | export | cancel
    QTest::addColumn<QString>("file");      // imported file or export filter
    QTest::addColumn<QString>("message");   // empty: none

    // Parses "--outdir DIR ... INPUT" as LibreOffice does, to write into DIR.
    const QByteArray args = "for a in \"$@\"; do [ \"$prev\" = --outdir ] && out=\"$a\"; "
                            "prev=\"$a\"; last=\"$a\"; done; base=$(basename \"$last\"); ";
    // Runs a background sleep 30, writes its pid to child.pid in the script's own folder
    // (fakebin), then waits. soffice therefore outlives the 2-second limit and leaves a child that
    // has to be stopped with it.
    const QByteArray hang = "sleep 30 & echo $! > \"$(dirname \"$0\")/child.pid\"; wait";
    const QString timedOut =
        QStringLiteral("Error\n\nLibreOffice did not finish within 2 seconds; the conversion "
                       "was stopped.");
    QTest::newRow("import hangs") << hang << "import"
                                  << "letter.docx" << timedOut;
    QTest::newRow("export hangs") << hang << "export"
                                  << "Word document (*.docx)" << timedOut;
    // Uses the same hanging script, but Cancel is clicked before the limit, so no message is
    // expected.
    QTest::newRow("cancelled") << hang << "cancel"
                               << "letter.docx"
                               << "";
    // Writes to stderr and exits with 1; both the exit code and the stderr text must appear in the
    // message.
    const QByteArray fail = "echo 'Error: source file could not be loaded' >&2; exit 1";
    const QString failed = QStringLiteral("Error\n\nLibreOffice could not convert the file (exit "
                                          "code 1). Error: source file could not be loaded");
    QTest::newRow("import fails") << fail << "import"
                                  << "letter.docx" << failed;
    QTest::newRow("export fails") << fail << "export"
                                  << "Word 97-2003 document (*.doc)" << failed;
    QTest::newRow("no output") << QByteArray("exit 0") << "import"
                               << "letter.odt"
                               << "Error\n\nLibreOffice produced no converted file.";
    // The loop keeps the value after --outdir in out and the last argument in last. ${base%.*}
    // drops the extension, so "--outdir /x ... /d/letter.doc" writes /x/letter.rtf.
    QTest::newRow("output not RTF") << args + "echo 'not rich text' > \"$out/${base%.*}.rtf\""
                                    << "import"
                                    << "letter.doc"
                                    << "Error\n\nLibreOffice did not give a rich text document.";
    // After C++ and shell unescaping, printf writes "{\rtf1 Half", an RTF file that starts
    // properly but is never closed.
    QTest::newRow("output RTF cut short")
        << args + "printf '{\\\\rtf1 Half' > \"$out/${base%.*}.rtf\""
        << "import"
        << "letter.docx"
        << "Error";
    // No script: a .txt import uses no converter, and the binary input bytes must be refused
    // outright.
    QTest::newRow("text file that is not text") << QByteArray() << "import"
                                                << "binary.txt"
                                                << "Error\n\nThe file is not a text file.";
}

void TestCmdFormats::failedConversions() {
    QFETCH(QByteArray, script);
    QFETCH(QString, action);
    QFETCH(QString, file);
    QFETCH(QString, message);

    std::unique_ptr<TPathFirst> path;
    // The script goes first on PATH. Any child.pid left by an earlier row is removed, so only this
    // row's pid can be read.
    if (!script.isEmpty()) {
        path = std::make_unique<TPathFirst>(fakeOffice(script));
        QFile::remove(m_dir.filePath(QStringLiteral("fakebin/child.pid")));
    }
    // 2000 ms matches the "2 seconds" in the timeout message; cleanup restores the recorded limit.
    TOfficeConversion::SetTimeLimit(2000);
    const int client = TClientDbFixture::addClient(QStringLiteral("Acme"));
    TLetter letter(client);
    TfrmDocumentEditor editor;
    showStored(editor, letter, QStringLiteral("Stored body"));
    // Snapshot of the body and undo count; every row must leave both as they were.
    const QByteArray before = editor.Document().ToRtf();
    const int steps = editor.Document().UndoStack()->count();

    const QString input = m_dir.filePath(file);
    // Twelve bytes including NULs, so the length is given explicitly. The same input serves every
    // row, and for the .txt row it is what fails as not being text.
    QVERIFY(writeFile(input, QByteArray("PK\x03\x04\0\0binary", 12)));
    const QString output = m_dir.filePath(QStringLiteral("out.docx"));
    // Removed so the export check below cannot see a file from an earlier run.
    QFile::remove(output);
    if (action == QLatin1String("cancel"))
        // The user presses Cancel on the progress dialog.
        QTimer::singleShot(300, &editor, [&editor] {
            if (auto* progress =
                    editor.findChild<QProgressDialog*>(QStringLiteral("dlgConversionProgress")))
                if (auto* button = progress->findChild<QPushButton*>())
                    button->click();
        });
    if (action == QLatin1String("export")) {
        // The export must fail and leave neither out.docx nor out.doc behind.
        QVERIFY(!editor.Export(m_dir.filePath(QStringLiteral("out")), file));
        QVERIFY(!QFile::exists(output) &&
                !QFile::exists(m_dir.filePath(QStringLiteral("out.doc"))));
    } else {
        QVERIFY(!editor.Import(input));
    }

    // All shown messages are joined with '|'; the cancel row expects none at all.
    QCOMPARE(TMessages::shown().join(u'|'), message);
    if (!message.isEmpty())
        QCOMPARE(TMessages::lastTitle(), QStringLiteral("Error"));
    QCOMPARE(editor.Document().ToRtf(), before);
    QVERIFY(!editor.Document().IsModified());
    // A stopped LibreOffice takes what it started with it.
    const QByteArray child =
        readFile(m_dir.filePath(QStringLiteral("fakebin/child.pid"))).trimmed();
    // Only for the rows whose script sleeps: the pid the script recorded must exist and have
    // ended, either gone or a zombie.
    if (script.contains("sleep"))
        QVERIFY2(!child.isEmpty() && ended(child), child.constData());
    // Still editable, and undo takes back the edit alone.
    QTextCursor cursor(editor.Document().TextDocument());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral(" more"));
    QCOMPARE(text(editor), QStringLiteral("Stored body more"));
    // Exactly one new step, the edit, shows that the failed conversion pushed nothing onto the
    // undo stack.
    QCOMPARE(editor.Document().UndoStack()->count(), steps + 1);
    editor.Document().UndoStack()->undo();
    // Undoing that one step must bring back the body exactly as snapshotted.
    QCOMPARE(editor.Document().ToRtf(), before);
}

QTEST_MAIN(TestCmdFormats)
#include "tst_cmd_formats.moc"
