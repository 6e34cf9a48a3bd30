/*
 * Unit tests for the RTF writer. Each test builds a QTextDocument, either small and made in place
 * or the shared sample from BuildSampleDocument, passes it to TRtfWriter::Write and searches the
 * returned bytes for exact RTF control words. Data-driven slots pair a format or input with the
 * control words it must produce. The helpers in the anonymous namespace build one-run documents,
 * cut off the header, and check that the output is a single well-formed group.
 */
#include "rtf/itemprops.h"
#include "rtf/rtfwriter.h"
#include "sampledoc.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

namespace {

// Puts the whole text into one paragraph as a single run in fmt. The default empty format leaves
// the run with the document's defaults, so the writer still emits its plain run prefix.
QByteArray rtfOf(const QString& text, const QTextCharFormat& fmt = {}) {
    QTextDocument doc;
    QTextCursor(&doc).insertText(text, fmt);
    return TRtfWriter::Write(doc);
}

// The body after the header, where the paragraphs start.
QByteArray bodyOf(const QByteArray& rtf) {
    // The font, colour, list and style tables come before the first \pard. Searching only from
    // there keeps a match in a header table from passing for body text.
    return rtf.mid(rtf.indexOf("\\pard"));
}

// Groups open and close in pairs (escaped braces aside) and the document is one group.
bool bracesBalanced(const QByteArray& rtf) {
    // Depth counts open groups. It must return to zero exactly once, at the last closing brace.
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char ch = rtf.at(i);
        if (ch == '\\') {
            ++i;
            continue;
        }
        // When a closing brace returns depth to zero while another '{' still follows, the output
        // is more than one top-level group, and the check fails.
        if (ch == '{')
            ++depth;
        else if (ch == '}' && --depth == 0 && rtf.indexOf('{', i) >= 0)
            return false;
        if (depth < 0)
            return false;
    }
    return depth == 0;
}

} // namespace

class TestRtfWriter : public QObject {
    Q_OBJECT

private slots:
    void escapesText_data();
    void escapesText();
    void writesHeaderAndPage_data();
    void writesHeaderAndPage();
    void writesCharacterFormats_data();
    void writesCharacterFormats();
    void writesParagraphFormats_data();
    void writesParagraphFormats();
    void tablesInFirstUseOrder();
    void sameDocumentSameBytes();
    void writesLists();
    void writesTables();
    void writesNestedTable();
    void writesPicture();
    void skipsMissingPicture();
    void writesHyperlink();
    void paragraphMarks();
    void endsRaisedText_data();
    void endsRaisedText();
};

// Each row gives a text and the escaped bytes that must appear for it in the body.
void TestRtfWriter::escapesText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("braces and backslash")
        << QStringLiteral("a{b}c\\d") << QByteArray("a\\{b\\}c\\\\d");
    QTest::newRow("tab") << QStringLiteral("x\ty") << QByteArray("x\\tab y");
    QTest::newRow("line break") << QStringLiteral("x") + QChar(QChar::LineSeparator) + u'y'
                                << QByteArray("x\\line y");
    QTest::newRow("no-break space") << QStringLiteral("1\u00a0kg") << QByteArray("1\\~kg");
    QTest::newRow("latin-1 letter") << QStringLiteral("caf\u00e9") << QByteArray("caf\\'e9");
    QTest::newRow("euro in 1252") << QStringLiteral("\u20ac5") << QByteArray("\\'805");
    QTest::newRow("em dash in 1252") << QStringLiteral("a\u2014b") << QByteArray("a\\'97b");
    QTest::newRow("accented outside 1252 falls back to base letter")
        << QStringLiteral("\u010d") << QByteArray("\\u269 c");
    QTest::newRow("greek falls back to ?") << QStringLiteral("\u03a9") << QByteArray("\\u937 ?");
    QTest::newRow("minus sign falls back to hyphen")
        << QStringLiteral("\u2212") << QByteArray("\\u8722 -");
    QTest::newRow("high code is negative") << QStringLiteral("\uff21") << QByteArray("\\u-223 A");
    QTest::newRow("surrogate pair as two units")
        << QString::fromUtf8("\xf0\x9f\x98\x80") << QByteArray("\\u-10179 ?\\u-8704 ?");
    // The leading space is the delimiter that ends the run's last format control word. Without it,
    // the escaped backslash would be read as part of that word.
    QTest::newRow("escaped backslash before a word")
        << QStringLiteral("\\par") << QByteArray(" \\\\par\\par");
    // Only the letters survive. The space before them is again the delimiter after the run's
    // format words.
    QTest::newRow("control characters dropped")
        << QStringLiteral("a\u0001b\u0007c") << QByteArray(" abc");
}

void TestRtfWriter::escapesText() {
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    // The expected bytes are searched in the body only, and the body is printed when the check
    // fails.
    const QByteArray rtf = rtfOf(text);
    QVERIFY2(bodyOf(rtf).contains(expected), bodyOf(rtf).constData());
    QVERIFY(bracesBalanced(rtf));
    // Every byte is 7-bit: the code page never depends on the reader's locale.
    for (char ch : rtf)
        QVERIFY(uchar(ch) < 0x80);
}

// Paper and margins are in millimetres and are written in twips (1440 per inch). For example, 210
// mm / 25.4 * 1440 = 11905.5, which rounds to 11906, and 20 mm gives 1133.9, which rounds to 1134.
void TestRtfWriter::writesHeaderAndPage_data() {
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<QMarginsF>("margins");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("A4, 20 mm") << QSizeF(210, 297) << QMarginsF(20, 20, 20, 20)
                               << QByteArray("\\paperw11906\\paperh16838\\margl1134\\margr1134"
                                             "\\margt1134\\margb1134\\deftab");
    // Letter is 215.9 x 279.4 mm, which is 8.5 x 11 in, or 12240 x 15840 twips. QMarginsF is left,
    // top, right, bottom, but RTF writes l, r, t, b, so 25.4, 19.05, 12.7 and 0 mm become 1440,
    // 1080, 720 and 0.
    QTest::newRow("Letter, mixed margins")
        << QSizeF(215.9, 279.4) << QMarginsF(25.4, 12.7, 19.05, 0)
        << QByteArray("\\paperw12240\\paperh15840\\margl1440\\margr1080\\margt720\\margb0\\deftab");
    // A page wider than tall adds \landscape right after the margins. In the portrait rows,
    // \deftab follows the margins directly instead.
    QTest::newRow("landscape A4") << QSizeF(297, 210) << QMarginsF(10, 10, 10, 10)
                                  << QByteArray("\\paperw16838\\paperh11906\\margl567\\margr567"
                                                "\\margt567\\margb567\\landscape");
}

void TestRtfWriter::writesHeaderAndPage() {
    QFETCH(QSizeF, paper);
    QFETCH(QMarginsF, margins);
    QFETCH(QByteArray, expected);
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("x"));
    const QByteArray rtf = TRtfWriter::Write(doc, {paper, margins});
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1"));
    QVERIFY(rtf.contains("{\\fonttbl{\\f0"));
    QVERIFY(rtf.contains("{\\colortbl;"));
    QVERIFY(rtf.contains("{\\stylesheet"));
    QVERIFY2(rtf.contains(expected), rtf.constData());
    QVERIFY(bracesBalanced(rtf));
}

void TestRtfWriter::writesCharacterFormats_data() {
    QTest::addColumn<QTextCharFormat>("format");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QByteArray>("absent");

    // The default absent marker "\fake" is never written, so rows that give no absent value only
    // check that the expected word is present.
    auto row = [](const char* name, auto setup, const char* expected,
                  const char* absent = "\\fake") {
        QTextCharFormat f;
        setup(f);
        QTest::newRow(name) << f << QByteArray(expected) << QByteArray(absent);
    };
    // Without any format the run has no bold word at all.
    row(
        "plain", [](QTextCharFormat&) {}, "\\plain\\f0\\fs", "\\b");
    row(
        "bold", [](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); }, "\\b");
    // Medium is lighter than bold, so no bold word is written. The absent marker includes the
    // delimiting space so that it matches only \b on its own.
    row(
        "normal weight is not bold", [](QTextCharFormat& f) { f.setFontWeight(QFont::Medium); },
        "\\plain", "\\b ");
    row(
        "italic", [](QTextCharFormat& f) { f.setFontItalic(true); }, "\\i");
    row(
        "underline", [](QTextCharFormat& f) { f.setFontUnderline(true); }, "\\ul");
    row(
        "dotted underline",
        [](QTextCharFormat& f) { f.setUnderlineStyle(QTextCharFormat::DotLine); }, "\\uld");
    row(
        "dashed underline",
        [](QTextCharFormat& f) { f.setUnderlineStyle(QTextCharFormat::DashUnderline); },
        "\\uldash");
    row(
        "wave underline",
        [](QTextCharFormat& f) { f.setUnderlineStyle(QTextCharFormat::WaveUnderline); },
        "\\ulwave");
    row(
        "strike", [](QTextCharFormat& f) { f.setFontStrikeOut(true); }, "\\strike");
    row(
        "superscript",
        [](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); },
        "\\super");
    row(
        "subscript",
        [](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); },
        "\\sub");
    row(
        "caps", [](QTextCharFormat& f) { f.setFontCapitalization(QFont::AllUppercase); }, "\\caps");
    row(
        "small caps", [](QTextCharFormat& f) { f.setFontCapitalization(QFont::SmallCaps); },
        "\\scaps");
    // \fs counts half-points: 15.5 pt * 2 = 31.
    row(
        "half-point size", [](QTextCharFormat& f) { f.setFontPointSize(15.5); }, "\\fs31");
    // The document's default font takes index 0 in the font table, so the first other family gets
    // \f1.
    row(
        "second font",
        [](QTextCharFormat& f) { f.setFontFamilies({QStringLiteral("Liberation Serif")}); },
        "\\f1\\fs");
    // The colour table starts with an empty entry for automatic colour, so the first colour used
    // is index 1.
    row(
        "colour", [](QTextCharFormat& f) { f.setForeground(QColor(1, 2, 3)); }, "\\cf1");
    // The background uses the same colour table. It is the first colour in this document, so it
    // also gets index 1.
    row(
        "background", [](QTextCharFormat& f) { f.setBackground(QColor(4, 5, 6)); }, "\\chcbpat1");
}

void TestRtfWriter::writesCharacterFormats() {
    QFETCH(QTextCharFormat, format);
    QFETCH(QByteArray, expected);
    QFETCH(QByteArray, absent);
    const QByteArray body = bodyOf(rtfOf(QStringLiteral("word"), format));
    // The run reaches from the first \plain\f up to and including the space before the text. The
    // checks therefore see only that run's control words.
    const QByteArray run = body.mid(body.indexOf("\\plain\\f"),
                                    body.indexOf(" word") - body.indexOf("\\plain\\f") + 1);
    QVERIFY2(run.contains(expected), run.constData());
    QVERIFY2(!run.contains(absent), run.constData());
}

void TestRtfWriter::writesParagraphFormats_data() {
    QTest::addColumn<QTextBlockFormat>("format");
    QTest::addColumn<QByteArray>("expected");
    auto row = [](const char* name, auto setup, const char* expected) {
        QTextBlockFormat f;
        setup(f);
        QTest::newRow(name) << f << QByteArray(expected);
    };
    // An unformatted block gives left alignment, wrapped between two \plain words.
    row(
        "left", [](QTextBlockFormat&) {}, "\\pard\\plain\\ql\\plain");
    row(
        "centre", [](QTextBlockFormat& f) { f.setAlignment(Qt::AlignHCenter); }, "\\qc");
    row(
        "right", [](QTextBlockFormat& f) { f.setAlignment(Qt::AlignRight); }, "\\qr");
    row(
        "justify", [](QTextBlockFormat& f) { f.setAlignment(Qt::AlignJustify); }, "\\qj");
    // Block margins are written at 15 twips per unit: left 20 gives \li300, right 10 gives \ri150,
    // and a text indent of -8 gives \fi-120.
    row(
        "indents",
        [](QTextBlockFormat& f) {
            f.setLeftMargin(20);
            f.setRightMargin(10);
            f.setTextIndent(-8);
        },
        "\\fi-120\\li300\\ri150");
    // Each indent level is 600 twips, so level 2 gives \li1200.
    row(
        "indent level", [](QTextBlockFormat& f) { f.setIndent(2); }, "\\li1200");
    // Space before 6 gives \sb90 and space after 12 gives \sa180, at the same 15 twips per unit.
    row(
        "space before and after",
        [](QTextBlockFormat& f) {
            f.setTopMargin(6);
            f.setBottomMargin(12);
        },
        "\\sb90\\sa180");
    // A proportional height is a multiple of 240 twips with \slmult1: 150% gives 240 * 1.5 = 360.
    row(
        "one and a half lines",
        [](QTextBlockFormat& f) { f.setLineHeight(150, QTextBlockFormat::ProportionalHeight); },
        "\\sl360\\slmult1");
    // An exact height is written as a negative \sl with \slmult0: 20 * 15 = 300, so \sl-300.
    row(
        "exact line height",
        [](QTextBlockFormat& f) { f.setLineHeight(20, QTextBlockFormat::FixedHeight); },
        "\\sl-300\\slmult0");
    // A minimum height is the same value but positive.
    row(
        "minimum line height",
        [](QTextBlockFormat& f) { f.setLineHeight(20, QTextBlockFormat::MinimumHeight); },
        "\\sl300\\slmult0");
    row(
        "page break before",
        [](QTextBlockFormat& f) { f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore); },
        "\\pagebb");
    // KeepTogether is a property from itemprops.h stored on the block format, not a Qt block
    // setting.
    row(
        "keep lines together",
        [](QTextBlockFormat& f) { f.setProperty(ParaProps::KeepTogether, true); }, "\\keep");
    row(
        "no word wrap", [](QTextBlockFormat& f) { f.setNonBreakableLines(true); },
        "\\quillonnowrap");
    // The Qt heading level counts from 1 and \outlinelevel counts from 0, so level 2 gives
    // \outlinelevel1.
    row(
        "heading", [](QTextBlockFormat& f) { f.setHeadingLevel(2); }, "\\outlinelevel1");
    row(
        "right-to-left", [](QTextBlockFormat& f) { f.setLayoutDirection(Qt::RightToLeft); },
        "\\rtlpar");
    // Tab positions are scaled like the margins: 100 gives 1500 and 200 gives 3000. A right tab
    // puts \tqr before its \tx, and a left tab has no kind word.
    row(
        "tab stops",
        [](QTextBlockFormat& f) {
            f.setTabPositions({QTextOption::Tab(100, QTextOption::LeftTab),
                               QTextOption::Tab(200, QTextOption::RightTab)});
        },
        "\\tx1500\\tqr\\tx3000");
}

void TestRtfWriter::writesParagraphFormats() {
    QFETCH(QTextBlockFormat, format);
    QFETCH(QByteArray, expected);
    QTextDocument doc;
    QTextCursor c(&doc);
    // A first, unformatted paragraph comes before the formatted one. This lets the test also check
    // that the format does not spill backwards.
    c.insertText(QStringLiteral("before"));
    c.insertBlock(format);
    c.insertText(QStringLiteral("text"));
    const QByteArray body = bodyOf(TRtfWriter::Write(doc));
    // Adding 6 skips the length of "\par\r\n", so second starts at the formatted paragraph.
    const QByteArray second = body.mid(body.indexOf("\\par\r\n") + 6);
    QVERIFY2(second.contains(expected), second.constData());
    // The left-alignment words are also those of the unformatted first paragraph, so the "left"
    // row is exempt from the leak check.
    QVERIFY2(!body.left(body.indexOf("\\par\r\n")).contains(expected) ||
                 QByteArray(QTest::currentDataTag()) == "left",
             "the format leaked into the paragraph before");
}

// Fonts and colours are numbered in the order the text first uses them. Zeta comes before Alpha,
// and a second use of f1 adds no entry.
void TestRtfWriter::tablesInFirstUseOrder() {
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Liberation Sans")));
    QTextCursor c(&doc);
    QTextCharFormat f1;
    f1.setFontFamilies({QStringLiteral("Zeta Font")});
    f1.setForeground(QColor(0, 0, 9));
    QTextCharFormat f2;
    f2.setFontFamilies({QStringLiteral("Alpha Font")});
    f2.setForeground(QColor(9, 0, 0));
    c.insertText(QStringLiteral("z"), f1);
    c.insertText(QStringLiteral("a"), f2);
    c.insertText(QStringLiteral("z"), f1);
    const QByteArray rtf = TRtfWriter::Write(doc);
    QVERIFY2(rtf.contains("{\\fonttbl{\\f0\\fnil\\fcharset0 Liberation Sans;}"
                          "{\\f1\\fnil\\fcharset0 Zeta Font;}{\\f2\\fnil\\fcharset0 Alpha Font;}}"),
             rtf.constData());
    // The first colour used, blue 9, is entry 1, and red 9 is entry 2.
    QVERIFY(rtf.contains("{\\colortbl;\\red0\\green0\\blue9;\\red9\\green0\\blue0;}"));
    QVERIFY(rtf.contains("\\f1\\fs"));
    QVERIFY(rtf.contains("\\cf2 a"));
}

// Two separately built copies of the same document, and two writes of one copy, must give
// identical bytes. \creatim would carry the time of writing, so it must be absent.
void TestRtfWriter::sameDocumentSameBytes() {
    QTextDocument a;
    QTextDocument b;
    BuildSampleDocument(&a);
    BuildSampleDocument(&b);
    const QByteArray rtf = TRtfWriter::Write(a);
    QCOMPARE(TRtfWriter::Write(a), rtf);
    QCOMPARE(TRtfWriter::Write(b), rtf);
    QVERIFY(bracesBalanced(rtf));
    QVERIFY(!rtf.contains("\\creatim"));
}

void TestRtfWriter::writesLists() {
    QTextDocument doc;
    BuildSampleDocument(&doc);
    const QByteArray rtf = TRtfWriter::Write(doc);
    QVERIFY(rtf.contains("{\\*\\listtable"));
    QVERIFY(rtf.contains("{\\*\\listoverridetable"));
    // The sample has one bullet list and one numbered list. Each gets one list definition and one
    // override.
    QCOMPARE(rtf.count("{\\list\\listtemplateid"), 2);
    QCOMPARE(rtf.count("{\\listoverride\\listid"), 2);
    // Each list defines nine levels, so there are 18 in total.
    QCOMPARE(rtf.count("{\\listlevel"), 18);
    // Bullet list first (1, bullet format 23), numbered second (2, decimal "N.").
    QVERIFY(rtf.contains("{\\list\\listtemplateid1\\listhybrid{\\listlevel\\levelnfc23"));
    QVERIFY(rtf.contains("{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}"));
    // Each list has two items at level 0.
    QCOMPARE(rtf.count("\\ls1\\ilvl0"), 2);
    QCOMPARE(rtf.count("\\ls2\\ilvl0"), 2);
    // The items hang the marker: the first line starts 360 twips left of the 600-twip indent.
    QVERIFY(rtf.contains("\\fi-360\\li600"));
    // No space after the marker group: there it would be text.
    QVERIFY2(rtf.contains("{\\pntext\\plain\\f0\\fs22 \\'95\\tab}First point\\par"),
             rtf.constData());
    // The numbered list's second item carries its marker text "2." followed by a tab inside a
    // \pntext group.
    QVERIFY(QRegularExpression(QStringLiteral("\\{\\\\pntext[^}]* 2\\.\\\\tab\\}"))
                .match(QString::fromLatin1(rtf))
                .hasMatch());
}

void TestRtfWriter::writesTables() {
    QTextDocument doc;
    BuildSampleDocument(&doc);
    const QByteArray rtf = TRtfWriter::Write(doc);
    // Three rows of three cells in the outer table; the merged-over cell keeps its mark.
    QCOMPARE(rtf.count("\\row\r\n"), 3);
    QCOMPARE(rtf.count("\\cell\r\n"), 9);
    QCOMPARE(rtf.count("\\trowd"), 4); // three outer rows and one nested row
    QVERIFY(rtf.contains("\\clmgf"));
    QVERIFY(rtf.contains("\\clmrg"));
    QVERIFY(rtf.contains("\\clcbpat"));
    QVERIFY(!rtf.contains("\\chcbpat")); // the cell shading stays with the cell
    QVERIFY(rtf.contains("\\trgaph60"));
    // Cell edges ascend within the row.
    const QByteArray firstRow =
        rtf.mid(rtf.indexOf("\\trowd"), rtf.indexOf("\\row\r\n") - rtf.indexOf("\\trowd"));
    QRegularExpression cellx(QStringLiteral("\\\\cellx(\\d+)"));
    int last = 0;
    int count = 0;
    for (const auto& m : cellx.globalMatch(QString::fromLatin1(firstRow))) {
        QVERIFY(m.captured(1).toInt() > last);
        last = m.captured(1).toInt();
        ++count;
    }
    QCOMPARE(count, 3);
    // The upper bound is 11906 - 2 * 1134 = 9638 twips.
    QVERIFY(last <= 9638 && last > 9000); // the text width of A4 with 20 mm margins

    QTextDocument spans;
    QTextCursor c(&spans);
    QTextTable* t = c.insertTable(3, 2);
    // Column 0 is merged down all three rows. The first cell gets \clvmgf and the two below it get
    // \clvmrg, but each of the six cells still writes its \cell mark.
    t->mergeCells(0, 0, 3, 1);
    const QByteArray v = TRtfWriter::Write(spans);
    QCOMPARE(v.count("\\clvmgf"), 1);
    QCOMPARE(v.count("\\clvmrg"), 2);
    QCOMPARE(v.count("\\cell\r\n"), 6);
}

void TestRtfWriter::writesNestedTable() {
    QTextDocument doc;
    BuildSampleDocument(&doc);
    const QByteArray rtf = TRtfWriter::Write(doc);
    // The nested table has one row of two cells.
    QCOMPARE(rtf.count("\\nestcell"), 2);
    QCOMPARE(rtf.count("\\nestrow}"), 1);
    QVERIFY(rtf.contains("{\\*\\nesttableprops\\trowd"));
    // This paragraph is the fallback for readers that skip nested tables. It is wrapped in
    // \nonesttables so that nesting readers ignore it.
    QVERIFY(rtf.contains("{\\nonesttables\\par}"));
    // Text in a nested cell is marked \intbl with table depth \itap2.
    QVERIFY(rtf.contains("\\pard\\plain\\intbl\\itap2\\ql\\plain\\f0\\fs22 in A\\nestcell"));
    // The nested row ends before the outer cell that holds it.
    QVERIFY(rtf.indexOf("\\nestrow") < rtf.indexOf("40.00"));
}

void TestRtfWriter::writesPicture() {
    QTextDocument doc;
    BuildSampleDocument(&doc);
    const QByteArray rtf = TRtfWriter::Write(doc);
    // \picw and \pich give the picture size in pixels. The goal sizes give the displayed size in
    // twips.
    const qsizetype start =
        rtf.indexOf("{\\pict\\pngblip\\picw16\\pich8\\picwgoal480\\pichgoal240");
    QVERIFY2(start >= 0, rtf.constData());
    // The hex data begins on the line after the picture's control words.
    const qsizetype dataStart = rtf.indexOf("\r\n", start) + 2;
    const QByteArray hexBlock = rtf.mid(dataStart, rtf.indexOf('}', dataStart) - dataStart);
    // Each line holds at most 128 hex digits, which is 64 bytes. A full first line shows that the
    // data is split only after that length.
    const QList<QByteArray> lines = hexBlock.split('\n');
    for (const QByteArray& line : lines)
        QVERIFY(line.trimmed().size() <= 128);
    QVERIFY(lines.first().trimmed().size() == 128);
    // Decoding the hex back to a PNG and reading pixels shows that the picture's contents survive
    // the write.
    const QImage image = QImage::fromData(QByteArray::fromHex(hexBlock), "png");
    QCOMPARE(image.size(), QSize(16, 8));
    QCOMPARE(image.pixelColor(12, 4), QColor(10, 120, 200));
    QCOMPARE(image.pixelColor(2, 2), QColor(Qt::yellow));

    // Encoded JPEG data is kept as it is.
    QImage photo(4, 4, QImage::Format_RGB32);
    photo.fill(Qt::green);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPG");
    QTextDocument withJpeg;
    withJpeg.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("p.jpg")), jpeg);
    QTextImageFormat fmt;
    fmt.setName(QStringLiteral("p.jpg"));
    fmt.setWidth(40); // the height follows the picture's proportions
    QTextCursor(&withJpeg).insertImage(fmt);
    const QByteArray j = TRtfWriter::Write(withJpeg);
    // Width 40 gives 40 * 15 = 600 twips, and the square 4 x 4 picture keeps its height at 600.
    // The first 16 bytes match the saved JPEG, which shows that the data was copied and not
    // re-encoded.
    QVERIFY2(j.contains("{\\pict\\jpegblip\\picw4\\pich4\\picwgoal600\\pichgoal600\r\n" +
                        jpeg.left(16).toHex()),
             j.constData());
}

// An image whose resource cannot be loaded writes nothing, not even an empty picture group. The
// text on either side joins as "ab".
void TestRtfWriter::skipsMissingPicture() {
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("a"));
    QTextImageFormat fmt;
    fmt.setName(QStringLiteral("/nonexistent/picture.png"));
    c.insertImage(fmt);
    c.insertText(QStringLiteral("b"));
    const QByteArray rtf = TRtfWriter::Write(doc);
    QVERIFY(!rtf.contains("\\pict"));
    QVERIFY(rtf.contains(" ab\\par"));
    QVERIFY(bracesBalanced(rtf));
}

void TestRtfWriter::writesHyperlink() {
    QTextDocument doc;
    BuildSampleDocument(&doc);
    const QByteArray rtf = TRtfWriter::Write(doc);
    QVERIFY2(rtf.contains("{\\field{\\*\\fldinst{HYPERLINK \"https://example.org/a?b=1\"}}"
                          "{\\fldrslt{\\plain"),
             rtf.constData());
    // The link text closes three groups: its run group, the field result and the field.
    QVERIFY(rtf.contains(" our site}}}"));

    QTextDocument local;
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("#terms"));
    QTextCursor(&local).insertText(QStringLiteral("see terms"), link);
    // A link starting with '#' loses the '#' and becomes a local \l target. Inside the field
    // instruction, the switch's backslash is written escaped.
    QVERIFY(TRtfWriter::Write(local).contains("HYPERLINK \\\\l \"terms\""));

    // A link in the surrounding format: its text follows the group brace with no delimiter.
    QTextDocument same;
    QTextCursor c(&same);
    c.insertText(QStringLiteral("see "));
    QTextCharFormat plainLink;
    plainLink.setAnchor(true);
    plainLink.setAnchorHref(QStringLiteral("https://example.org"));
    c.insertText(QStringLiteral("the page"), plainLink);
    c.insertText(QStringLiteral(" here"), QTextCharFormat());
    const QByteArray s = TRtfWriter::Write(same);
    QVERIFY2(s.contains(" see {\\field{\\*\\fldinst{HYPERLINK \"https://example.org\"}}"
                        "{\\fldrslt{the page}}} here\\par"),
             s.constData());
}

void TestRtfWriter::paragraphMarks() {
    QTextDocument doc;
    // Four lines give four blocks, including the empty third one.
    doc.setPlainText(QStringLiteral("one\ntwo\n\nfour"));
    const QByteArray rtf = TRtfWriter::Write(doc);
    // Four paragraphs, four marks: a final \par ends the document, it adds no paragraph.
    QCOMPARE(rtf.count("\\par\r\n"), 4);
    // The last paragraph mark is followed only by the closing brace of the document group.
    QVERIFY(rtf.endsWith(" four\\par\r\n}\r\n"));

    // An empty document still has one empty block, so it gets one \pard and one paragraph mark.
    QTextDocument empty;
    const QByteArray e = TRtfWriter::Write(empty);
    QVERIFY(bracesBalanced(e));
    QCOMPARE(e.count("\\pard"), 1);
    QCOMPARE(e.count("\\par\r\n"), 1);
}

// \plain alone leaves the rest of the paragraph raised, or lost, in LibreOffice: the text after
// a superscript or subscript is lowered again with \nosupersub.
void TestRtfWriter::endsRaisedText_data() {
    QTest::addColumn<int>("alignment");
    // When this is true, the raised run is the last text of the first paragraph and " rest" starts
    // a second one.
    QTest::addColumn<bool>("atParagraphEnd"); // the raised text ends its paragraph
    QTest::newRow("superscript, then text") << int(QTextCharFormat::AlignSuperScript) << false;
    QTest::newRow("subscript, then text") << int(QTextCharFormat::AlignSubScript) << false;
    QTest::newRow("superscript, then the next paragraph")
        << int(QTextCharFormat::AlignSuperScript) << true;
}

void TestRtfWriter::endsRaisedText() {
    QFETCH(int, alignment);
    QFETCH(bool, atParagraphEnd);
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat raised;
    // The data column stores the alignment as an int, so it is cast back to the enum here.
    raised.setVerticalAlignment(QTextCharFormat::VerticalAlignment(alignment));
    c.insertText(QStringLiteral("mc"));
    c.insertText(QStringLiteral("2"), raised);
    if (atParagraphEnd)
        c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    c.insertText(QStringLiteral(" rest"), QTextCharFormat());
    const QByteArray rtf = TRtfWriter::Write(doc);
    // The lowering word must fall between the end of the raised run and " rest", whether that is
    // in the same paragraph or at the start of the next.
    const QByteArray between = rtf.mid(rtf.indexOf(" 2"), rtf.indexOf(" rest") - rtf.indexOf(" 2"));
    QVERIFY2(between.contains("\\nosupersub"), between.constData());
    QVERIFY(bracesBalanced(rtf));
}

QTEST_MAIN(TestRtfWriter)
#include "tst_rtfwriter.moc"
