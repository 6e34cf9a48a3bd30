/*
 * Runs the quillon-rtf command-line tool as a separate process and judges it by exit status,
 * standard error and the files it writes. initTestCase builds a letter with a bold line, a second
 * paragraph and a paragraph forced onto a new page. It writes the letter with a header and footer
 * through TRtfWriter to letter.rtf and keeps the RTF bytes and plain text for comparison; the
 * later cases read that file. Usage errors must give status 2 and a usage line, while unreadable
 * input and unwritable output give status 1 and one line naming the path.
 */
#include "rtf/plaintext.h"
#include "rtf/rtfwriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// QSKIP in initTestCase when this file is missing skips every case of the class.
const QString kTool = QStringLiteral(QUILLON_BIN_DIR "/quillon-rtf");

struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Waits up to 60000 ms; an abnormal exit gives status -1. Output and error are kept apart so error
// cases can require empty standard output.
Run run(const QStringList& args) {
    QProcess p;
    p.start(kTool, args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

void buildLetter(QTextDocument* doc) {
    QTextCursor c(doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // The non-ASCII ë checks that the text and html outputs keep UTF-8 intact.
    c.insertText(QStringLiteral("Dear Ms Brontë,"), bold);
    c.insertBlock();
    c.insertText(QStringLiteral("Your appointment is on Monday."), QTextCharFormat());
    QTextBlockFormat newPage;
    // Forces a page break before the closing, so the PDF must have exactly two pages.
    newPage.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.insertBlock(newPage);
    c.insertText(QStringLiteral("Yours sincerely"));
}

} // namespace

class TestQuillonRtf : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void badUsage_data();
    void badUsage();
    void unreadableInput();
    void conversions();
    void unwritableOutput();

private:
    QTemporaryDir m_dir;
    QString m_letter;
    QByteArray m_letterRtf;
    QString m_letterText;
};

void TestQuillonRtf::initTestCase() {
    if (!QFile::exists(kTool))
        QSKIP("quillon-rtf is not built (it needs the RTF reader)");
    QTextDocument doc, header, footer;
    buildLetter(&doc);
    header.setPlainText(QStringLiteral("Holt & Partner, Solicitors"));
    footer.setPlainText(QStringLiteral("Registered in England"));
    // The header and footer are written into the RTF; the rtf command must reproduce them byte for
    // byte.
    m_letterRtf = TRtfWriter::Write(doc, {}, {&header, &footer});
    m_letterText = DocumentPlainText(doc);
    m_letter = m_dir.filePath(QStringLiteral("letter.rtf"));
    QFile f(m_letter);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(m_letterRtf);
}

void TestQuillonRtf::badUsage_data() {
    QTest::addColumn<QStringList>("args");
    // Each row is a usage error: no arguments, an unknown command, pdf without an output file and
    // text given an output file.
    QTest::newRow("nothing") << QStringList();
    QTest::newRow("unknown command") << QStringList{QStringLiteral("doc"), QStringLiteral("a")};
    QTest::newRow("missing output") << QStringList{QStringLiteral("pdf"), QStringLiteral("a.rtf")};
    QTest::newRow("text with output")
        << QStringList{QStringLiteral("text"), QStringLiteral("a"), QStringLiteral("b")};
}

void TestQuillonRtf::badUsage() {
    QFETCH(QStringList, args);
    const Run r = run(args);
    QCOMPARE(r.status, 2);
    QVERIFY(r.err.startsWith("quillon-rtf: usage:"));
    QVERIFY(r.out.isEmpty());
}

void TestQuillonRtf::unreadableInput() {
    const QString missing = m_dir.filePath(QStringLiteral("no such file.rtf"));
    for (const QString& command : {QStringLiteral("text"), QStringLiteral("pdf")}) {
        QStringList args{command, missing};
        // Only text writes to standard output; the other commands need an output path.
        if (command != QLatin1String("text"))
            args << m_dir.filePath(QStringLiteral("never.pdf"));
        const Run r = run(args);
        QCOMPARE(r.status, 1);
        // Exactly one newline, so the error is a single line.
        QCOMPARE(r.err.count('\n'), 1); // one line, naming the file
        QVERIFY2(r.err.contains(missing.toUtf8()), r.err.constData());
        QVERIFY(r.out.isEmpty());
    }
    // A failed pdf conversion must leave no output file behind.
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("never.pdf"))));
}

void TestQuillonRtf::conversions() {
    Run r = run({QStringLiteral("text"), m_letter});
    QCOMPARE(r.status, 0);
    // The text command prints the document's plain text with CRLF turned into LF, followed by one
    // final newline.
    QCOMPARE(QString::fromUtf8(r.out),
             QString(m_letterText).replace(QLatin1String("\r\n"), QLatin1String("\n")) + u'\n');

    const QString rtf = m_dir.filePath(QStringLiteral("again.rtf"));
    r = run({QStringLiteral("rtf"), m_letter, rtf});
    QCOMPARE(r.status, 0);
    QFile again(rtf);
    QVERIFY(again.open(QIODevice::ReadOnly));
    // Our own RTF comes back byte for byte, header and footer too.
    QCOMPARE(again.readAll(), m_letterRtf);

    const QString html = m_dir.filePath(QStringLiteral("letter.html"));
    r = run({QStringLiteral("html"), m_letter, html});
    QCOMPARE(r.status, 0);
    QFile h(html);
    QVERIFY(h.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(h.readAll());
    QVERIFY(page.contains(QStringLiteral("<html")));
    QVERIFY(page.contains(QStringLiteral("Dear Ms Brontë,")));

    r = run({QStringLiteral("pdf"), m_letter, m_dir.filePath(QStringLiteral("letter.pdf"))});
    QCOMPARE(r.status, 0);
    QFile pdf(m_dir.filePath(QStringLiteral("letter.pdf")));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    // "/Type /Page" followed by a newline or a space matches page objects but not "/Type /Pages";
    // the forced page break gives a count of 2.
    QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 2);
    QVERIFY(bytes.contains("Pages of letter.pdf"));
}

void TestQuillonRtf::unwritableOutput() {
    // The folder "missing" does not exist, so the write fails with status 1.
    const QString target = m_dir.filePath(QStringLiteral("missing/out.rtf"));
    const Run r = run({QStringLiteral("rtf"), m_letter, target});
    QCOMPARE(r.status, 1);
    QCOMPARE(r.err.count('\n'), 1);
    QVERIFY(r.err.contains(target.toUtf8()));
}

QTEST_MAIN(TestQuillonRtf)
#include "tst_quillonrtf.moc"
