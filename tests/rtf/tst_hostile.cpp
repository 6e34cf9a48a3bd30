// Damaged and hostile input: the reader reports an error or gives what it could read,
// and never crashes, hangs or allocates without bound.
#include "rtf/rtfreader.h"

#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

namespace {

// Builds n back-to-back copies of s, which lets a row reach sizes such as 100000 groups or cells
// without writing them out; Repeat("}", 3) gives "}}}".
QByteArray Repeat(const char* s, int n) {
    return QByteArray(s).repeated(n);
}

// The generator is seeded with a fixed value, so a row gets the same bytes on every run and a
// failure can be reproduced; bounded(256) lets each byte take any value 0 to 255, including NUL,
// braces and backslashes.
QByteArray RandomBytes(quint32 seed, int size) {
    QRandomGenerator gen(seed);
    QByteArray out(size, Qt::Uninitialized);
    for (char& c : out)
        c = char(gen.bounded(256));
    return out;
}

// The largest table in the document, counted by rows and columns.
QSize LargestTable(QTextDocument* doc) {
    // A default QSize is invalid (-1 by -1), so a document with no table returns that and passes
    // the callers' upper-bound checks; expandedTo grows width and height separately, so the result
    // can pair one table's columns with another table's rows.
    QSize most;
    // Walks the frame tree with a list used as a stack rather than by recursion, so deeply nested
    // tables from hostile input do not deepen the call stack.
    QList<QTextFrame*> frames = {doc->rootFrame()};
    while (!frames.isEmpty()) {
        QTextFrame* f = frames.takeLast();
        if (auto* t = qobject_cast<QTextTable*>(f))
            most = most.expandedTo(QSize(t->columns(), t->rows()));
        // Children are pushed after their parent is checked, so every frame is visited once,
        // including tables nested inside table cells.
        frames += f->childFrames();
    }
    return most;
}

} // namespace

// Data-driven Qt Test cases: each _data slot adds named rows, and QTest runs the matching slot
// once per row, with QFETCH reading that row's columns.
class TestRtfHostile : public QObject {
    Q_OBJECT

private slots:
    void survives_data() {
        // Each row has the input bytes, whether Read should report success, and a substring the
        // plain text must contain; an empty substring skips the text check.
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("text"); // must appear in the document's text

        // A small well-formed document for the truncation rows: left(25) stops right after "\f0"
        // inside the font table, and left(indexOf("Second")) stops after "\par \b ", keeping
        // "First paragraph".
        const QByteArray doc =
            "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}"
            "\\f0\\fs24 First paragraph\\par \\b Second\\b0  one\\par}";
        // Only the four rows that do not start with "{\rtf1" expect failure; every damaged input
        // that starts with the header expects success.
        QTest::newRow("empty") << QByteArray() << false << QString();
        QTest::newRow("blank") << QByteArray(" \r\n\t ") << false << QString();
        QTest::newRow("not rtf") << QByteArray("hello world") << false << QString();
        QTest::newRow("random bytes") << RandomBytes(1, 4096) << false << QString();
        // After a valid header, any bytes at all must be accepted; no text is required because the
        // random bytes can hold anything.
        QTest::newRow("random after header")
            << QByteArray("{\\rtf1 ") + RandomBytes(2, 65536) << true << QString();
        QTest::newRow("truncated in text")
            << doc.left(doc.indexOf("Second")) << true << QStringLiteral("First paragraph");
        QTest::newRow("truncated in font table") << doc.left(25) << true << QString();
        QTest::newRow("truncated after backslash")
            << QByteArray("{\\rtf1 abc\\") << true << QStringLiteral("abc");
        QTest::newRow("truncated hex escape")
            << QByteArray("{\\rtf1 abc\\'4") << true << QStringLiteral("abc");
        // Expecting "azzb" means the bad digits after \' are kept as plain text rather than
        // dropping or swallowing the following letter.
        QTest::newRow("invalid hex escape")
            << QByteArray("{\\rtf1 a\\'zzb}") << true << QStringLiteral("azzb");
        QTest::newRow("extra closing braces")
            << QByteArray("{\\rtf1 a}}}}}") << true << QStringLiteral("a");
        QTest::newRow("stray closing brace inside")
            << QByteArray("{\\rtf1 {\\b a}} b}") << true << QStringLiteral("a");
        QTest::newRow("unclosed groups")
            << QByteArray("{\\rtf1 {{{{\\i a") << true << QStringLiteral("a");
        QTest::newRow("huge font size")
            << QByteArray("{\\rtf1\\fs999999999 a}") << true << QStringLiteral("a");
        QTest::newRow("negative font size")
            << QByteArray("{\\rtf1\\fs-20 a}") << true << QStringLiteral("a");
        QTest::newRow("parameter overflow")
            << QByteArray("{\\rtf1\\li99999999999999999999999\\f-99999999999999 a}") << true
            << QStringLiteral("a");
        QTest::newRow("negative cellx")
            << QByteArray("{\\rtf1\\trowd\\cellx-5\\cellx-10\\intbl a\\cell b\\cell\\row}") << true
            << QStringLiteral("a");
        QTest::newRow("unicode out of range")
            << QByteArray("{\\rtf1 a\\u99999999?b}") << true << QStringLiteral("a\uFFFDb");
        QTest::newRow("lone surrogate")
            << QByteArray("{\\rtf1 a\\u-10179?b}") << true << QStringLiteral("b");
        // Content nested deeper than any real document is dropped; what follows is kept.
        QTest::newRow("3000 nested groups, as in an Outlook mail")
            << QByteArray("{\\rtf1 ") + Repeat("{\\lang1033 ", 3000) + "deep" + Repeat("}", 3000) +
                   "}"
            << true << QStringLiteral("deep");
        // 100000 groups open and 99999 close, so "b}" closes the last inner group; requiring "ab"
        // proves "deep" was dropped, since keeping it would give "adeepb".
        QTest::newRow("100000 nested groups")
            << QByteArray("{\\rtf1 a") + Repeat("{", 100000) + "deep" + Repeat("}", 99999) + "b}"
            << true << QStringLiteral("ab");
        QTest::newRow("100000 unclosed groups")
            << QByteArray("{\\rtf1 a") + Repeat("{\\b ", 100000) + "deep" << true
            << QStringLiteral("a");
        // The \bin count claims far more bytes than remain, so reading must stop at the end of
        // input.
        QTest::newRow("bin longer than file")
            << QByteArray("{\\rtf1 a\\bin99999999 xyz}") << true << QStringLiteral("a");
        QTest::newRow("bin negative")
            << QByteArray("{\\rtf1 a\\bin-5 b}") << true << QStringLiteral("b");
        QTest::newRow("bin in picture longer than file")
            << QByteArray("{\\rtf1 a{\\pict\\pngblip\\bin2147483647 xyz") << true
            << QStringLiteral("a");
        // Expecting U+FFFC between a and b means the picture still becomes one image object in the
        // text despite its bad hex digits.
        QTest::newRow("invalid hex in picture")
            << QByteArray("{\\rtf1 a{\\pict\\pngblip\\picw10\\pich10 89zz50qq4e!!47}b}") << true
            << QStringLiteral("a\uFFFCb");
        QTest::newRow("huge picw")
            << QByteArray("{\\rtf1 a{\\pict\\wmetafile8\\picw2147483647\\pich2147483647"
                          "\\picscalex2147483647 0100}b}")
            << true << QStringLiteral("a\uFFFCb");
        // A control word of 100000 letters; the text after its delimiting space must still be
        // read.
        QTest::newRow("long control word") << QByteArray("{\\rtf1 \\") + Repeat("a", 100000) + " b}"
                                           << true << QStringLiteral("b");
        QTest::newRow("long number") << QByteArray("{\\rtf1 \\fs") + Repeat("9", 100000) + " b}"
                                     << true << QStringLiteral("b");
        // 100000 cell boundaries for a single cell of text; the layout checks in survives then
        // bound the table at 63 columns.
        QTest::newRow("100000 cellx")
            << QByteArray("{\\rtf1\\trowd") + Repeat("\\cellx100", 100000) + "\\intbl a\\cell\\row}"
            << true << QStringLiteral("a");
        QTest::newRow("10000 cells")
            << QByteArray("{\\rtf1\\trowd\\cellx100\\intbl ") + Repeat("x\\cell ", 10000) + "\\row}"
            << true << QStringLiteral("x");
        QTest::newRow("100000 cells") << QByteArray("{\\rtf1\\trowd\\cellx100\\intbl ") +
                                             Repeat("x\\cell ", 100000) + "\\row}"
                                      << true << QStringLiteral("x");
        QTest::newRow("100000 cells, each defined")
            << QByteArray("{\\rtf1\\trowd") + Repeat("\\cellx100", 100000) + "\\intbl " +
                   Repeat("x\\cell ", 100000) + "\\row}"
            << true << QStringLiteral("x");
        QTest::newRow("100000 rows")
            << QByteArray("{\\rtf1") +
                   Repeat("\\trowd\\cellx100\\cellx200\\intbl a\\cell b\\cell\\row", 100000) + "}"
            << true << QStringLiteral("a");
        // 63 cells per row is exactly the column bound checked in survives, while 3000 rows exceed
        // the 1000-row bound.
        QTest::newRow("3000 rows of 63 cells")
            << QByteArray("{\\rtf1") +
                   (QByteArray("\\trowd") + Repeat("\\cellx100", 63) + "\\intbl " +
                    Repeat("a\\cell ", 63) + "\\row")
                       .repeated(3000) +
                   "}"
            << true << QStringLiteral("a");
        // The first row has two cells and every later row three, with horizontal and vertical
        // merges mixed on each of 30000 rows.
        QTest::newRow("merges on every row")
            << QByteArray(
                   "{\\rtf1\\trowd\\clvmgf\\cellx100\\cellx200\\intbl a\\cell b\\cell\\row") +
                   Repeat("\\trowd\\clvmrg\\cellx100\\clmgf\\cellx200\\clmrg\\cellx300\\intbl "
                          "a\\cell b\\cell c\\cell\\row",
                          30000) +
                   "}"
            << true << QStringLiteral("a");
        // A block merged across and down: the column inside the merged cell must not start a
        // merge of its own reaching past the table.
        QTest::newRow("2 x 2 merged across and down")
            << QByteArray("{\\rtf1\\trowd\\clvmgf\\clmgf\\cellx100\\clvmgf\\clmrg\\cellx200"
                          "\\intbl a\\cell b\\cell\\row\\trowd\\clvmrg\\clmgf\\cellx100"
                          "\\clvmrg\\clmrg\\cellx200\\intbl c\\cell d\\cell\\row}")
            << true << QStringLiteral("a");
        QTest::newRow("5000 rows")
            << QByteArray("{\\rtf1") +
                   Repeat("\\trowd\\cellx100\\cellx200\\intbl a\\cell b\\cell\\row", 5000) + "}"
            << true << QStringLiteral("a");
        // \itap asks for nesting depth 1000, then 1000 more cells each claim depth 99.
        QTest::newRow("deep nested tables")
            << QByteArray("{\\rtf1\\intbl\\itap1000 a\\nestcell\\nestrow") +
                   Repeat("\\itap99 b\\nestcell", 1000) + "}"
            << true << QStringLiteral("a");
        // Every level of nesting doubles the cost of laying out the cells inside.
        QTest::newRow("2000 tables nested 8 deep")
            << QByteArray("{\\rtf1\\trowd\\cellx2000\\cellx4000\\cellx6000") +
                   Repeat("\\pard\\intbl\\itap8 x\\cell ", 2000) + "\\row}"
            << true << QStringLiteral("x");
        // Fuzz input kept byte for byte, including embedded NUL and high bytes; it must not be
        // edited.
        static const char fuzzNested[] =
            "{\\rtf1{\\colortbl;\\red0\\green128\\blue0;}\\trowd\\trgaph1\\clvm\x97"
            "f\\cellx2000\\clmgf\\cellx4000\\clmrg\\cellx6000\\pard\\intbl\\itap22n\\nestl "
            "c\\cell\\rJEFtrointbl a\\cell b\\\xa6"
            "\x9a"
            "\x93"
            "\x93"
            " c\\cell\\rJE.t c\\centbl a\\cell b\\cell c\\cell\\rJEFt c\\cell\\ErrtoJiFntbl "
            "a\\cell b\\cell c\\cell\\rJEFtrowd\\clvmrg\\cellx40\x01"
            "\x00"
            "\x00"
            "\x00"
            "\x00"
            "\x00"
            "\x00"
            "\x02"
            "6000\\pard\\in|bl\\cell d\\cenlbin)\\pard\\intbl\x90"
            "\x00"
            "\\itap22n\\nestcell{\\r}";
        // sizeof - 1 drops only the literal's terminating NUL, so the embedded NULs stay;
        // QByteArray(const char*) would stop at the first one.
        QTest::newRow("fuzz: nested tables in merged cells")
            << QByteArray(fuzzNested, sizeof(fuzzNested) - 1) << true << QStringLiteral("d");
        // Row and cell ends with no table open must not crash and must keep the text before them.
        QTest::newRow("row without table")
            << QByteArray("{\\rtf1 a\\row\\cell\\nestrow b}") << true << QStringLiteral("a");
        QTest::newRow("merge without start")
            << QByteArray(
                   "{\\rtf1\\trowd\\clvmrg\\cellx100\\clmrg\\cellx200\\intbl a\\cell b\\cell\\row}")
            << true << QStringLiteral("a");
        // A colour table of a million entries, then a colour index far past anything a real
        // document uses.
        QTest::newRow("million colours")
            << QByteArray("{\\rtf1{\\colortbl") + Repeat("\\red1;", 1000000) + "}\\cf999999 a}"
            << true << QStringLiteral("a");
        // 400 fields are each left open inside their result group, so the reader reaches end of
        // input 800 groups deep.
        QTest::newRow("many fields")
            << QByteArray("{\\rtf1 ") +
                   Repeat("{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt ", 400) + "z}"
            << true << QStringLiteral("z");
        QTest::newRow("list level out of range")
            << QByteArray(
                   "{\\rtf1{\\*\\listtable{\\list{\\listlevel{\\leveltext\\'ff;}}\\listid1}}"
                   "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}\\ls1\\ilvl999 a\\par}")
            << true << QStringLiteral("a");
        QTest::newRow("uc skip past group end")
            << QByteArray("{\\rtf1\\uc9999 {\\u65 }b}") << true << QStringLiteral("Ab");
        QTest::newRow("fuzz: characters in a field instruction")
            << QByteArray("{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"") + Repeat("\\u233?", 200) +
                   "\"}{\\fldrslt link}}}"
            << true << QStringLiteral("link");
        // The explicit length keeps the NUL, which QByteArray(const char*) would treat as the end;
        // expecting "ab" means the NUL is dropped from the text.
        QTest::newRow("nul bytes")
            << QByteArray("{\\rtf1 a\0b}", 10) << true << QStringLiteral("ab");
    }

    void survives() {
        QFETCH(QByteArray, rtf);
        QFETCH(bool, ok);
        QFETCH(QString, text);
        QTextDocument doc;
        const TRtfReadResult r = TRtfReader::Read(rtf, &doc);
        QCOMPARE(r.ok, ok);
        // The error message is empty exactly when reading succeeds, and non-empty on every
        // failure.
        QCOMPARE(r.error.isEmpty(), ok);
        if (!ok)
            QVERIFY(!r.error.contains(QLatin1Char('\n')));
        const QString plain = doc.toPlainText();
        if (!text.isEmpty())
            QVERIFY2(plain.contains(text), qPrintable(plain.left(200)));
        // The document must also lay out: that reads every format the reader made.
        doc.setTextWidth(500);
        // Asking for the size forces a full layout at width 500, which reads every block,
        // character and table format.
        QVERIFY(doc.size().height() >= 0);
        const QSize table = LargestTable(&doc);
        // Bounds that hold for every row: no table wider than 63 columns or taller than 1000 rows.
        QVERIFY(table.width() <= 63);
        QVERIFY(table.height() <= 1000);
    }

    // Tables too wide or too large for the document continue in new rows or as text; every
    // cell's text is still there.
    void keepsEveryCell_data() {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<int>("cells");
        // Only one cell is defined with \cellx, yet 30000 cells of text follow in one row.
        QTest::newRow("one row of 30000 cells")
            << QByteArray("{\\rtf1\\trowd\\cellx100\\intbl ") + Repeat("x\\cell ", 30000) + "\\row}"
            << 30000;
        // 15000 rows of 2 cells give 30000 cells, past the 1000-row bound.
        QTest::newRow("15000 rows of 2 cells")
            << QByteArray("{\\rtf1") +
                   Repeat("\\trowd\\cellx100\\cellx200\\intbl x\\cell x\\cell\\row", 15000) + "}"
            << 30000;
        // Each repetition holds two nested cells and one outer cell, so 10000 repetitions give
        // 30000 x's.
        QTest::newRow("nested rows of 2 cells")
            << QByteArray("{\\rtf1") +
                   Repeat("\\intbl\\itap2 x\\nestcell x\\nestcell\\nestrow\\itap1 x\\cell\\row",
                          10000) +
                   "}"
            << 30000;
    }

    void keepsEveryCell() {
        QFETCH(QByteArray, rtf);
        QFETCH(int, cells);
        QTextDocument doc;
        QVERIFY(TRtfReader::Read(rtf, &doc).ok);
        // Counting in the plain text is exact, because the x in "\cellx" is part of a control word
        // and not text; equality means no cell was lost or duplicated when a table was split.
        QCOMPARE(doc.toPlainText().count(QLatin1Char('x')), cells);
        const QSize table = LargestTable(&doc);
        QVERIFY(table.width() <= 63);
        QVERIFY(table.height() <= 1000);
    }

    void clampsAbsurdValues() {
        QTextDocument doc;
        QVERIFY(TRtfReader::Read("{\\rtf1\\fs999999999 a{\\pict\\wmetafile8\\picw2147483647"
                                 "\\pich5 0100}}",
                                 &doc)
                    .ok);
        // charFormat returns the format of the character before the cursor, so position 1 reads
        // "a" and position 2 reads the picture.
        QTextCursor c(&doc);
        c.setPosition(1);
        // Font size from \fs999999999 must come out capped at 1638 points or less.
        QVERIFY(c.charFormat().fontPointSize() <= 1638);
        c.setPosition(2);
        const QTextImageFormat img = c.charFormat().toImageFormat();
        QVERIFY(img.isValid());
        // The picture must still be an image with a positive width no greater than 20000, despite
        // \picw2147483647.
        QVERIFY(img.width() > 0 && img.width() <= 20000);
    }
};

// Generates main, which runs every private slot; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestRtfHostile)
#include "tst_hostile.moc"
