// Documents written as RTF and read back: the same text and formats, and writing the read
// document again gives the same bytes.
#if __has_include("rtf/rtfreader.h")
#include "rtf/rtfreader.h"
// HAVE_RTF_READER is 1 when the reader header can be included. Only then do the test bodies and
// the reader-built rows compile, and when it is 0, initTestCase skips every test.
#define HAVE_RTF_READER 1
#else
// Without the reader header, each test slot compiles to an empty body, so the run still builds
// against the writer alone.
#define HAVE_RTF_READER 0
#endif

#include "rtf/itemprops.h"
#include "rtf/plaintext.h"
#include "rtf/rtfwriter.h"
#include "sampledoc.h"

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <functional>

using Builder = std::function<void(QTextDocument*)>;
// Registering the builder type lets QTest keep a std::function in a data column and hand it back
// through QFETCH.
Q_DECLARE_METATYPE(Builder)

namespace {

// Builds one paragraph with the formatted word between two plain runs, so the reader must both
// open and close the format.
void withFormat(QTextDocument* doc, const std::function<void(QTextCharFormat&)>& setup) {
    QTextCursor c(doc);
    c.insertText(QStringLiteral("before "));
    QTextCharFormat f;
    setup(f);
    c.insertText(QStringLiteral("formatted"), f);
    // The explicit empty QTextCharFormat keeps the last run plain instead of taking the format of
    // the text before the cursor.
    c.insertText(QStringLiteral(" after"), QTextCharFormat());
}

// Makes three paragraphs where only the middle one carries the format under test. insertBlock(f)
// starts the second block with f, and the third block goes back to a default format, so the reader
// must end a paragraph format as well as start it.
void withBlockFormat(QTextDocument* doc, const std::function<void(QTextBlockFormat&)>& setup) {
    QTextCursor c(doc);
    c.insertText(QStringLiteral("first"));
    QTextBlockFormat f;
    setup(f);
    c.insertBlock(f);
    c.insertText(QStringLiteral("second"));
    c.insertBlock(QTextBlockFormat());
    c.insertText(QStringLiteral("third"));
}

// Holds counts of structure that are compared between the written and the read document, where
// plain text alone would not tell them apart, such as a list item read back as an ordinary
// paragraph.
struct Shape {
    int blocks = 0;
    int tables = 0;
    int listItems = 0;
    int images = 0;
    // One entry per table, in visiting order, as columns by rows. A 3 by 3 table stays QSize(3, 3)
    // even after cells are merged.
    QList<QSize> tableSizes;
};

// Walks a frame tree depth first and adds into s. A table is a frame, so it is counted and its
// size recorded before its cell blocks are visited, and a nested table is counted when the outer
// table's iteration reaches it.
void shapeOf(const QTextFrame* frame, Shape& s) {
    if (auto* t = qobject_cast<const QTextTable*>(frame)) {
        ++s.tables;
        s.tableSizes.append(QSize(t->columns(), t->rows()));
    }
    // Child frames and blocks come in document order. A child frame is recursed into and not
    // counted as a block here, so its blocks are counted once, inside the recursion.
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (it.currentFrame()) {
            shapeOf(it.currentFrame(), s);
            continue;
        }
        const QTextBlock b = it.currentBlock();
        ++s.blocks;
        // Each block that belongs to any list counts as one item, so nested lists of one and two
        // items give three.
        if (b.textList())
            ++s.listItems;
        // An image is held as an object replacement character in a fragment with an image format.
        // Counting those characters, not fragments, also counts adjacent images that share one
        // fragment.
        for (auto f = b.begin(); !f.atEnd(); ++f)
            if (f.fragment().charFormat().isImageFormat())
                s.images += int(f.fragment().text().count(QChar::ObjectReplacementCharacter));
    }
}

} // namespace

// Each slot either builds a document, writes it, reads it back and compares, or reads hand-written
// RTF directly. QTest calls each *_data slot first to fill the rows that its test slot then runs
// once per row.
class TestRoundTrip : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void documents_data();
    void documents();
    void pageSetup_data();
    void pageSetup();
    void formatsSurvive();
    void picturesSurvive();
    void headerAndFooter_data();
    void headerAndFooter();
    void readBands_data();
    void readBands();
};

// Runs before any other slot, so skipping here marks the whole case as skipped instead of letting
// each test pass with an empty body.
void TestRoundTrip::initTestCase() {
    if (!HAVE_RTF_READER)
        QSKIP("The RTF reader is not part of this build");
}

// Each row is a builder that fills an empty document. documents() runs it, so every row goes
// through the same write, read and rewrite checks.
void TestRoundTrip::documents_data() {
    QTest::addColumn<Builder>("build");
    // Wraps a string in a builder that inserts it as plain text through a cursor, where each "\n"
    // starts a new paragraph.
    auto text = [](const QString& s) {
        return Builder([s](QTextDocument* d) { QTextCursor(d).insertText(s); });
    };
    // A document with no text still has one empty block, so this row checks that writer and reader
    // agree on a document with nothing in it.
    QTest::newRow("empty") << Builder([](QTextDocument*) {});
    QTest::newRow("paragraphs") << text(QStringLiteral("one\ntwo\n\n  four  "));
    // Braces and backslashes are RTF syntax and must be escaped on writing, and the tab must come
    // back as a tab character.
    QTest::newRow("special characters") << text(QStringLiteral("{braces} \\back\\ \ttab"));
    // A line separator breaks the line inside one paragraph, unlike "\n", so the text must keep
    // one block holding two lines.
    QTest::newRow("line break") << text(QStringLiteral("a") + QChar(QChar::LineSeparator) +
                                        QStringLiteral("b"));
    // These characters all lie within the Windows-1252 code page.
    QTest::newRow("windows-1252") << text(QStringLiteral("café € – “quoted” naïve"));
    // These characters lie outside that code page. The last one is beyond the Basic Multilingual
    // Plane, so QString holds it as a surrogate pair of two QChar units.
    QTest::newRow("beyond 1252") << text(QStringLiteral("Čeština, Ελληνικά, 日本語, ") +
                                         QString::fromUtf8("\xf0\x9f\x98\x80"));
    // The no-break space must come back as that character, not an ordinary space, or the
    // plain-text comparison fails.
    QTest::newRow("no-break space") << text(QStringLiteral("10\u00a0kg"));

    // Wraps a char-format setup in a builder that calls withFormat, so the rows below differ only
    // in what they set on the middle run.
    auto fmt = [](std::function<void(QTextCharFormat&)> setup) {
        return Builder([setup](QTextDocument* d) { withFormat(d, setup); });
    };
    QTest::newRow("bold") << fmt([](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); });
    QTest::newRow("italic") << fmt([](QTextCharFormat& f) { f.setFontItalic(true); });
    QTest::newRow("underline") << fmt([](QTextCharFormat& f) { f.setFontUnderline(true); });
    QTest::newRow("dotted underline")
        << fmt([](QTextCharFormat& f) { f.setUnderlineStyle(QTextCharFormat::DotLine); });
    QTest::newRow("wave underline")
        << fmt([](QTextCharFormat& f) { f.setUnderlineStyle(QTextCharFormat::WaveUnderline); });
    QTest::newRow("strike") << fmt([](QTextCharFormat& f) { f.setFontStrikeOut(true); });
    QTest::newRow("overline") << fmt([](QTextCharFormat& f) { f.setFontOverline(true); });
    QTest::newRow("colour") << fmt([](QTextCharFormat& f) { f.setForeground(QColor(1, 99, 7)); });
    QTest::newRow("background") << fmt(
        [](QTextCharFormat& f) { f.setBackground(QColor(255, 255, 0)); });
    QTest::newRow("superscript") << fmt(
        [](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); });
    QTest::newRow("subscript") << fmt(
        [](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); });
    QTest::newRow("caps") << fmt(
        [](QTextCharFormat& f) { f.setFontCapitalization(QFont::AllUppercase); });
    QTest::newRow("small caps") << fmt(
        [](QTextCharFormat& f) { f.setFontCapitalization(QFont::SmallCaps); });
    // RTF font sizes count half points, so 14.5 points is 29 half points and can be written
    // exactly.
    QTest::newRow("font and size") << fmt([](QTextCharFormat& f) {
        f.setFontFamilies({QStringLiteral("Liberation Serif")});
        f.setFontPointSize(14.5);
    });

    // Same pattern for paragraph formats, through withBlockFormat.
    auto block = [](std::function<void(QTextBlockFormat&)> setup) {
        return Builder([setup](QTextDocument* d) { withBlockFormat(d, setup); });
    };
    QTest::newRow("centred") << block(
        [](QTextBlockFormat& f) { f.setAlignment(Qt::AlignHCenter); });
    QTest::newRow("right") << block([](QTextBlockFormat& f) { f.setAlignment(Qt::AlignRight); });
    QTest::newRow("justified") << block(
        [](QTextBlockFormat& f) { f.setAlignment(Qt::AlignJustify); });
    // The negative text indent makes the first line hang 10 to the left of the 30 left margin, so
    // it starts at 20.
    QTest::newRow("indents") << block([](QTextBlockFormat& f) {
        f.setLeftMargin(30);
        f.setRightMargin(15);
        f.setTextIndent(-10);
    });
    QTest::newRow("spacing") << block([](QTextBlockFormat& f) {
        f.setTopMargin(8);
        f.setBottomMargin(4);
    });
    // ProportionalHeight takes the value as a percentage of normal line height, so 200 is double
    // spacing.
    QTest::newRow("line height") << block(
        [](QTextBlockFormat& f) { f.setLineHeight(200, QTextBlockFormat::ProportionalHeight); });
    // FixedHeight sets every line to 18 whatever its font size, a different case from the
    // proportional row above.
    QTest::newRow("exact line height")
        << block([](QTextBlockFormat& f) { f.setLineHeight(18, QTextBlockFormat::FixedHeight); });
    QTest::newRow("page break before") << block(
        [](QTextBlockFormat& f) { f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore); });
    QTest::newRow("keep together")
        << block([](QTextBlockFormat& f) { f.setNonBreakableLines(true); });
    // Paragraph borders are ParaProps properties, not Qt's own block format. The sides value is a
    // flag set stored as an int, with width and colour kept beside it.
    QTest::newRow("box border") << block([](QTextBlockFormat& f) {
        f.setProperty(ParaProps::BorderSides, int(ParaProps::BorderBox));
        f.setProperty(ParaProps::BorderWidth, 1.5);
    });
    QTest::newRow("coloured bottom border") << block([](QTextBlockFormat& f) {
        f.setProperty(ParaProps::BorderSides, int(ParaProps::BorderBottom));
        f.setProperty(ParaProps::BorderWidth, 0.5);
        f.setProperty(ParaProps::BorderColor, QColor(0, 0, 200));
    });
    QTest::newRow("left and right borders") << block([](QTextBlockFormat& f) {
        // Two side flags ORed together check that a mix of sides is read back as that combination,
        // not as one side or the full box.
        f.setProperty(ParaProps::BorderSides, int(ParaProps::BorderLeft | ParaProps::BorderRight));
        f.setProperty(ParaProps::BorderWidth, 6.0);
    });

    // After an intro paragraph, createList turns the current block into the first item of a
    // decimal list. The next block is then turned into a lower-alpha list at indent 2. So "one" is
    // in the outer list and "one a" and "one b" are in the inner one, three list items in all.
    QTest::newRow("nested lists") << Builder([](QTextDocument* d) {
        QTextCursor c(d);
        c.insertText(QStringLiteral("Intro"));
        c.insertBlock();
        QTextListFormat outer;
        outer.setStyle(QTextListFormat::ListDecimal);
        c.createList(outer);
        c.insertText(QStringLiteral("one"));
        c.insertBlock();
        QTextListFormat inner;
        inner.setStyle(QTextListFormat::ListLowerAlpha);
        inner.setIndent(2);
        c.createList(inner);
        c.insertText(QStringLiteral("one a"));
        c.insertBlock();
        c.insertText(QStringLiteral("one b"));
    });
    // Fills a 3 by 3 grid with 0 to 8 row by row: cell i sits at row i / 3, column i % 3, so 5
    // lands at row 1, column 2. It then merges the first two cells of row 0 across, merges column
    // 2 down over rows 1 and 2, and shades one cell.
    QTest::newRow("table with spans") << Builder([](QTextDocument* d) {
        QTextCursor c(d);
        QTextTable* t = c.insertTable(3, 3);
        for (int i = 0; i < 9; ++i)
            t->cellAt(i / 3, i % 3).firstCursorPosition().insertText(QString::number(i));
        t->mergeCells(0, 0, 1, 2);
        t->mergeCells(1, 2, 2, 1);
        QTextTableCellFormat shade;
        shade.setBackground(QColor(200, 220, 240));
        t->cellAt(2, 0).setFormat(shade);
    });
    // The paragraph before a table is written with its mark; reading must not add another.
    QTest::newRow("table after text") << Builder([](QTextDocument* d) {
        QTextCursor c(d);
        c.insertText(QStringLiteral("Intro"));
        // The table is inserted straight after "Intro", with no insertBlock, so the intro
        // paragraph ends at the table.
        QTextTable* t = c.insertTable(1, 2);
        t->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("a"));
        t->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("b"));
    });
    // Puts a padded table inside the right cell of another table. shapeOf sees two tables, each
    // QSize(2, 1).
    QTest::newRow("nested table") << Builder([](QTextDocument* d) {
        QTextCursor c(d);
        QTextTable* outer = c.insertTable(1, 2);
        outer->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("left"));
        QTextTableFormat padded;
        padded.setCellPadding(6);
        QTextTable* inner = outer->cellAt(0, 1).firstCursorPosition().insertTable(1, 2, padded);
        inner->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("in A"));
        inner->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("in B"));
    });
    // Sets two fixed column widths, a border width and a border colour, and gives text to only one
    // cell so the other cells stay empty.
    QTest::newRow("column widths and borders") << Builder([](QTextDocument* d) {
        QTextTableFormat f;
        f.setCellPadding(4);
        f.setBorder(2);
        f.setBorderBrush(QColor(0, 128, 0));
        f.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 100),
                                     QTextLength(QTextLength::FixedLength, 240)});
        QTextTable* t = QTextCursor(d).insertTable(2, 2, f);
        t->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("x"));
    });
    // A photo stays a JPEG, byte for byte: encoding it again as PNG would change it and make
    // the file several times larger.
    QTest::newRow("JPEG photo") << Builder([](QTextDocument* d) {
        // Fills the photo with a gradient. x * 5 reaches at most 235 and y * 7 at most 217, both
        // within 0 to 255, and the product is taken modulo 256.
        QImage photo(48, 32, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb(x * 5, y * 7, (x * y) % 256));
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        photo.save(&buffer, "JPEG", 80);
        // The resource holds the encoded JPEG bytes, not a QImage, and the image format below
        // refers to it by the same URL.
        d->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("photo.jpg")), jpeg);
        QTextImageFormat f;
        f.setName(QStringLiteral("photo.jpg"));
        QTextCursor c(d);
        c.insertText(QStringLiteral("Photo: "));
        c.insertImage(f);
    });
    // Gives the first block a heading level, then adds a table whose first row is marked as a
    // header row.
    QTest::newRow("heading and a header row") << Builder([](QTextDocument* d) {
        QTextCursor c(d);
        QTextBlockFormat heading;
        heading.setHeadingLevel(2);
        c.setBlockFormat(heading);
        c.insertText(QStringLiteral("Statement"));
        // The empty block format keeps the heading level from carrying into the next paragraph.
        c.insertBlock(QTextBlockFormat());
        QTextTableFormat f;
        f.setHeaderRowCount(1);
        QTextTable* t = c.insertTable(3, 2, f);
        t->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("Date"));
        t->cellAt(2, 1).firstCursorPosition().insertText(QStringLiteral("40.00"));
    });
    // Two tables in a row: the first is centred with one column 120 wide, the second is moved
    // right by a left margin of 48.
    QTest::newRow("centred and indented tables") << Builder([](QTextDocument* d) {
        QTextCursor c(d);
        QTextTableFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        centred.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 120)});
        c.insertTable(1, 1, centred)
            ->cellAt(0, 0)
            .firstCursorPosition()
            .insertText(QStringLiteral("centre"));
        // insertTable leaves the cursor in the first table's first cell, so it must move to the
        // end first. Otherwise the second table would be inserted inside the first.
        c.movePosition(QTextCursor::End);
        QTextTableFormat indented;
        indented.setLeftMargin(48);
        c.insertTable(1, 2, indented)
            ->cellAt(0, 1)
            .firstCursorPosition()
            .insertText(QStringLiteral("indented"));
    });
    // Uses collapsed borders with no table border. Only the bottom border of the two first-row
    // cells is set, solid and red, so any border in the file comes from those cell formats.
    QTest::newRow("cell borders of their own") << Builder([](QTextDocument* d) {
        QTextTableFormat f;
        f.setBorderCollapse(true);
        f.setBorder(0);
        QTextTable* t = QTextCursor(d).insertTable(2, 2, f);
        QTextTableCellFormat underlined;
        underlined.setBottomBorder(2);
        underlined.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        underlined.setBottomBorderBrush(QColor(200, 0, 0));
        t->cellAt(0, 0).setFormat(underlined);
        t->cellAt(0, 1).setFormat(underlined);
        t->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("40.00"));
    });
    // Each paragraph keeps the character format of its own mark (an empty line's height).
    QTest::newRow("paragraph mark formats") << Builder([](QTextDocument* d) {
        // The first, empty block gets the big bold mark. Then come "plain" with a plain mark,
        // plain text under a big mark, and a last empty block with a plain mark, so mark format
        // and text format differ within a paragraph.
        QTextCursor c(d);
        QTextCharFormat big;
        big.setFontPointSize(20);
        big.setFontWeight(QFont::Bold);
        c.setBlockCharFormat(big);
        c.insertBlock(QTextBlockFormat(), QTextCharFormat());
        c.insertText(QStringLiteral("plain"));
        c.insertBlock(QTextBlockFormat(), big);
        c.insertText(QStringLiteral("plain text, big mark"), QTextCharFormat());
        c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    });
    // Only the document's default font is set; no run carries a font of its own.
    QTest::newRow("document font") << Builder([](QTextDocument* d) {
        d->setDefaultFont(QFont(QStringLiteral("Liberation Serif"), 13));
        QTextCursor(d).insertText(QStringLiteral("in the document's font"));
    });
    // A link run sits between plain runs. Its href carries a query with ? and &, which must come
    // back character for character.
    QTest::newRow("hyperlink") << Builder([](QTextDocument* d) {
        QTextCursor c(d);
        QTextCharFormat link;
        link.setAnchor(true);
        link.setAnchorHref(QStringLiteral("https://example.org/path?q=1&r=2"));
        c.insertText(QStringLiteral("see "));
        c.insertText(QStringLiteral("the page"), link);
        c.insertText(QStringLiteral(" here"), QTextCharFormat());
    });
    // The shared sample document, also used by formatsSurvive, picturesSurvive and
    // headerAndFooter.
    QTest::newRow("sample document") << Builder(BuildSampleDocument);
    // Wider than RTF's widest page: written as wide as a reader takes it.
    QTest::newRow("table wider than the widest page") << Builder([](QTextDocument* d) {
        // Three fixed columns of 800 each, 2400 in all.
        QTextTableFormat f;
        f.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 800),
                                     QTextLength(QTextLength::FixedLength, 800),
                                     QTextLength(QTextLength::FixedLength, 800)});
        QTextCursor(d).insertTable(1, 3, f)->cellAt(0, 2).firstCursorPosition().insertText(
            QStringLiteral("wide"));
    });
    // A double border style at the fractional width 1.5.
    QTest::newRow("double table border") << Builder([](QTextDocument* d) {
        QTextTableFormat f;
        f.setBorder(1.5);
        f.setBorderStyle(QTextFrameFormat::BorderStyle_Double);
        QTextCursor(d).insertTable(2, 2, f)->cellAt(1, 1).firstCursorPosition().insertText(
            QStringLiteral("ruled"));
    });
#if HAVE_RTF_READER
    // Documents as read from other programs' RTF: the first write is already the one every
    // later read and write gives.
    auto read = [](const char* rtf) {
        // The document the reader produces becomes the original, and the read result is not
        // checked. The pointer to the RTF text stays valid because it points at a string literal.
        return Builder([rtf](QTextDocument* d) { TRtfReader::Read(QByteArray(rtf), d); });
    };
    // The same legacy paragraph-number group comes before two paragraphs, with text before
    // (pntxtb) and after (pntxta) a decimal number.
    QTest::newRow("read: legacy numbers with text around them")
        << read("{\\rtf1{\\*\\pn\\pnlvlbody\\pndec{\\pntxtb (}{\\pntxta )}}a\\par"
                "{\\*\\pn\\pnlvlbody\\pndec{\\pntxtb (}{\\pntxta )}}b\\par}");
    // Uses merge markers as other writers emit them. clvmgf starts a vertical merge and clvmrg
    // continues it, clmgf starts a horizontal merge and clmrg continues it, and the merged cells
    // hold no text.
    QTest::newRow("read: empty cells merged")
        << read("{\\rtf1\\trowd\\clvmgf\\cellx1000\\clmgf\\cellx2000\\clmrg\\cellx3000"
                "\\pard\\intbl a\\cell\\pard\\intbl\\qc\\cell\\pard\\intbl\\qc\\cell\\row"
                "\\trowd\\clvmrg\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl\\qr\\cell"
                "\\pard\\intbl\\qc\\cell\\pard\\intbl\\qr\\cell\\row\\pard x\\par}");
    // The row has two cellx definitions but three cells.
    QTest::newRow("read: more cells than definitions")
        << read("{\\rtf1\\trowd\\cellx4320\\cellx8640\\pard\\intbl a\\cell b\\cell c\\cell\\row"
                "\\pard x\\par}");
    // Two rows share a first row definition with a double bottom border on one cell and a single
    // one on the other. A new row definition with no borders follows.
    QTest::newRow("read: bordered rows, then one without borders")
        << read("{\\rtf1\\trowd\\clbrdrb\\brdrdb\\brdrw15\\cellx2000\\clbrdrb\\brdrs\\brdrw15"
                "\\cellx4000\\pard\\intbl a\\cell b\\cell\\row\\pard\\intbl c\\cell d\\cell\\row"
                "\\trowd\\cellx2000\\cellx4000\\pard\\intbl e\\cell f\\cell\\row\\pard x\\par}");
#endif
}

// The rewrite comparison at the end is what catches formatting lost on reading, since the text and
// shape checks ignore formats.
void TestRoundTrip::documents() {
#if HAVE_RTF_READER
    QFETCH(Builder, build);
    QTextDocument original;
    build(&original);
    const QByteArray rtf = TRtfWriter::Write(original);

    QTextDocument read;
    const TRtfReadResult result = TRtfReader::Read(rtf, &read);
    // On failure, the reader's error message becomes the test's failure text.
    QVERIFY2(result.ok, qPrintable(result.error));
    // A missing or extra paragraph shows up in this text comparison.
    QCOMPARE(DocumentPlainText(read), DocumentPlainText(original));

    Shape a;
    Shape b;
    shapeOf(original.rootFrame(), a);
    shapeOf(read.rootFrame(), b);
    // Only tables, table sizes, list items and images are compared; block counts are not.
    QCOMPARE(b.tables, a.tables);
    QCOMPARE(b.tableSizes, a.tableSizes);
    QCOMPARE(b.listItems, a.listItems);
    QCOMPARE(b.images, a.images);

    // Everything RTF can say about the document survived: writing it again changes nothing.
    const QByteArray again = TRtfWriter::Write(read);
    QCOMPARE(again, rtf);
#endif
}

// Sizes and margins are in millimetres: paper width then height, margins left, top, right, bottom.
void TestRoundTrip::pageSetup_data() {
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<QMarginsF>("margins");
    QTest::newRow("A4") << QSizeF(210, 297) << QMarginsF(20, 20, 20, 20);
    // Letter landscape is 11 by 8.5 inches, 279.4 by 215.9 mm, with margins of 1, 0.5, 1 and 0.75
    // inches.
    QTest::newRow("Letter landscape") << QSizeF(279.4, 215.9) << QMarginsF(25.4, 12.7, 25.4, 19.05);
}

// Checks only page size and margins, through the values the read result reports, not through the
// document.
void TestRoundTrip::pageSetup() {
#if HAVE_RTF_READER
    QFETCH(QSizeF, paper);
    QFETCH(QMarginsF, margins);
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("page"));
    QTextDocument read;
    // The second Write argument carries paper and margins, and the read result reports them back
    // in millimetres.
    const TRtfReadResult result = TRtfReader::Read(TRtfWriter::Write(doc, {paper, margins}), &read);
    QVERIFY(result.ok);
    // Twips are exact to a fiftieth of a millimetre.
    QVERIFY(qAbs(result.paperSizeMm.width() - paper.width()) < 0.05);
    // For example, 210 mm is 11905.5 twips. Rounded to 11906 it reads back as about 210.008 mm,
    // well inside the 0.05 tolerance.
    QVERIFY(qAbs(result.paperSizeMm.height() - paper.height()) < 0.05);
    QVERIFY(qAbs(result.marginsMm.left() - margins.left()) < 0.05);
    QVERIFY(qAbs(result.marginsMm.top() - margins.top()) < 0.05);
    QVERIFY(qAbs(result.marginsMm.right() - margins.right()) < 0.05);
    QVERIFY(qAbs(result.marginsMm.bottom() - margins.bottom()) < 0.05);
#endif
}

// The formats are checked on the read document itself, not only through the writer.
void TestRoundTrip::formatsSurvive() {
#if HAVE_RTF_READER
    // The checks walk the read document by position (title, body, link paragraph, then list
    // blocks), so they depend on the sample document's block order.
    QTextDocument original;
    BuildSampleDocument(&original);
    QTextDocument read;
    QVERIFY(TRtfReader::Read(TRtfWriter::Write(original), &read).ok);

    const QTextBlock title = read.firstBlock();
    // The title holds two accented letters, given as escapes, so non-ASCII text must survive too.
    QCOMPARE(title.text(), QStringLiteral("Report for \u00c9mile Zo\u00eb"));
    // Alignment is tested as a bit mask, so extra flags beside AlignHCenter do not fail the check.
    QVERIFY(title.blockFormat().alignment() & Qt::AlignHCenter);
    // Only the title's first fragment is checked for bold at 16 points.
    const QTextCharFormat big = title.begin().fragment().charFormat();
    QCOMPARE(big.fontWeight(), int(QFont::Bold));
    QCOMPARE(big.fontPointSize(), 16.0);

    const QTextBlock body = title.next();
    QVERIFY(body.blockFormat().alignment() & Qt::AlignJustify);
    bool sawRed = false;
    bool sawMono = false;
    // A fragment containing a marker word must have the expected format. The two flags prove each
    // word was found at all, since an empty loop would pass with no checks.
    for (auto it = body.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        if (it.fragment().text().contains(QStringLiteral("red italic"))) {
            sawRed = true;
            QCOMPARE(f.foreground().color(), QColor(200, 0, 0));
            QVERIFY(f.fontItalic());
        }
        if (it.fragment().text().contains(QStringLiteral("code"))) {
            sawMono = true;
            QCOMPARE(f.font().family(), QStringLiteral("Liberation Mono"));
            QCOMPARE(f.fontPointSize(), 9.0);
        }
    }
    QVERIFY(sawRed);
    QVERIFY(sawMono);

    const QTextBlock linkBlock = body.next();
    bool sawLink = false;
    // sawLink is assigned, not ORed, so the last fragment with this href decides, and its text
    // must be exactly "our site".
    for (auto it = linkBlock.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().anchorHref() == QLatin1String("https://example.org/a?b=1"))
            sawLink = it.fragment().text() == QLatin1String("our site");
    QVERIFY(sawLink);

    const QTextBlock bullet = linkBlock.next();
    QVERIFY(bullet.textList());
    QCOMPARE(bullet.textList()->format().style(), QTextListFormat::ListDisc);
    // Two blocks on from the first bullet item is the first numbered item.
    const QTextBlock numbered = bullet.next().next();
    QVERIFY(numbered.textList());
    QCOMPARE(numbered.textList()->format().style(), QTextListFormat::ListDecimal);
    QCOMPARE(numbered.textList()->count(), 2);
    // A separate QTextList with two items means the bullet and numbered lists were not merged into
    // one.
    QVERIFY(numbered.textList() != bullet.textList());
#endif
}

// Takes the last image fragment of the read document. Its shown size, 32 by 16, and the stored
// picture's pixel size, 16 by 8, must survive separately.
void TestRoundTrip::picturesSurvive() {
#if HAVE_RTF_READER
    QTextDocument original;
    BuildSampleDocument(&original);
    QTextDocument read;
    QVERIFY(TRtfReader::Read(TRtfWriter::Write(original), &read).ok);
    QTextImageFormat found;
    for (QTextBlock b = read.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                found = it.fragment().charFormat().toImageFormat();
    QVERIFY(found.isValid());
    QCOMPARE(found.width(), 32.0);
    QCOMPARE(found.height(), 16.0);
    // The resource may come back as a QImage or as encoded bytes, so the bytes are decoded when no
    // QImage is held.
    const QVariant res = read.resource(QTextDocument::ImageResource, QUrl(found.name()));
    QImage image = res.value<QImage>();
    if (image.isNull())
        image = QImage::fromData(res.toByteArray());
    QCOMPARE(image.size(), QSize(16, 8));
    // Pixel (2, 2) checks the picture's content, not only its size.
    QCOMPARE(image.pixelColor(2, 2), QColor(Qt::yellow));
#endif
}

// An empty builder leaves its document empty, and headerAndFooter then requires that the band is
// missing from the file.
void TestRoundTrip::headerAndFooter_data() {
    QTest::addColumn<Builder>("header");
    QTest::addColumn<Builder>("footer");
    const Builder none([](QTextDocument*) {});
    const Builder letterhead([](QTextDocument* d) {
        // A solid-colour logo, registered as a QImage resource and shown at twice its pixel size:
        // 48 by 24 for a 24 by 12 image.
        QImage logo(24, 12, QImage::Format_RGB32);
        logo.fill(QColor(200, 30, 30));
        d->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("logo.png")), logo);
        QTextCursor c(d);
        QTextImageFormat picture;
        picture.setName(QStringLiteral("logo.png"));
        picture.setWidth(48);
        picture.setHeight(24);
        c.insertImage(picture);
        QTextCharFormat name;
        name.setFontWeight(QFont::Bold);
        name.setForeground(QColor(0, 70, 140)); // a colour the body does not use
        c.insertText(QStringLiteral(" Holt & Partner"), name);
        QTextBlockFormat right;
        right.setAlignment(Qt::AlignRight);
        // The second header paragraph is right aligned, with a plain mark format.
        c.insertBlock(right, QTextCharFormat());
        c.insertText(QStringLiteral("12 Mill Lane · Kendal"));
    });
    const Builder pageLine([](QTextDocument* d) {
        QTextBlockFormat f;
        // One right tab stop at 600, so the text after the tab ends at that position.
        f.setTabPositions({QTextOption::Tab(600, QTextOption::RightTab)});
        QTextCursor c(d);
        c.setBlockFormat(f);
        QTextCharFormat small;
        small.setFontPointSize(8);
        small.setFontFamilies({QStringLiteral("Liberation Mono")}); // a font only it uses
        c.insertText(QStringLiteral("Ref. 2024/17\tPage 1 of 2"), small);
    });
    // The four rows cover header only, footer only, both and neither.
    QTest::newRow("header with text and a picture") << letterhead << none;
    QTest::newRow("footer with a page line") << none << pageLine;
    QTest::newRow("both") << letterhead << pageLine;
    QTest::newRow("header absent") << none << none;
}

// Header and footer are written with the body and read back into their own documents, with
// the body's font and colour tables; the body keeps none of their text.
void TestRoundTrip::headerAndFooter() {
#if HAVE_RTF_READER
    QFETCH(Builder, header);
    QFETCH(Builder, footer);
    QTextDocument body, head, foot;
    BuildSampleDocument(&body);
    header(&head);
    footer(&foot);
    // The third Write argument lists the header and footer documents; the empty second one is the
    // page setup.
    const QByteArray rtf = TRtfWriter::Write(body, {}, {&head, &foot});
    // A band group must be in the file exactly when its document has content.
    QCOMPARE(rtf.contains("{\\header"), !head.isEmpty());
    QCOMPARE(rtf.contains("{\\footer"), !foot.isEmpty());

    QTextDocument readBody, readHead, readFoot;
    // Left from an earlier document: reading replaces it, with nothing when the file has none.
    readHead.setPlainText(QStringLiteral("stale header"));
    readFoot.setPlainText(QStringLiteral("stale footer"));
    // The reader gets the band documents in the same header, footer order as the writer.
    QVERIFY(TRtfReader::Read(rtf, &readBody, {&readHead, &readFoot}).ok);
    QCOMPARE(DocumentPlainText(readBody), DocumentPlainText(body));
    QCOMPARE(DocumentPlainText(readHead), DocumentPlainText(head));
    QCOMPARE(DocumentPlainText(readFoot), DocumentPlainText(foot));
    // For each band, the read copy must match the written one in image count and block count.
    for (auto [read, written] : {std::pair{&readHead, &head}, {&readFoot, &foot}}) {
        Shape a, b;
        shapeOf(written->rootFrame(), a);
        shapeOf(read->rootFrame(), b);
        QCOMPARE(b.images, a.images);
        QCOMPARE(read->blockCount(), written->blockCount());
        // Loading must leave no step to undo, neither removing the stale text nor inserting the
        // new.
        QVERIFY(!read->isUndoAvailable());
    }
    // Colours and fonts of the bands are the file's own, not another entry's of the table.
    if (!head.isEmpty()) {
        const QTextBlock first = readHead.firstBlock();
        bool sawName = false;
        for (auto it = first.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat()) {
                const QVariant res =
                    readHead.resource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name()));
                // Pixel (3, 3) of the read logo must keep the logo's fill colour.
                QCOMPARE(res.value<QImage>().pixelColor(3, 3), QColor(200, 30, 30));
            } else if (it.fragment().text().contains(QStringLiteral("Holt"))) {
                sawName = true;
                QCOMPARE(f.foreground().color(), QColor(0, 70, 140));
                QCOMPARE(f.fontWeight(), int(QFont::Bold));
            }
        }
        QVERIFY(sawName);
        // The last header block is the right-aligned second paragraph.
        QVERIFY(readHead.lastBlock().blockFormat().alignment() & Qt::AlignRight);
    }
    if (!foot.isEmpty()) {
        const QTextBlock line = readFoot.firstBlock();
        // Exactly the one tab stop that pageLine set must survive.
        QCOMPARE(line.blockFormat().tabPositions().size(), 1);
        const QTextCharFormat f = line.begin().fragment().charFormat();
        QCOMPARE(f.font().family(), QStringLiteral("Liberation Mono"));
        QCOMPARE(f.fontPointSize(), 8.0);
    }

    // Without documents for them the reader leaves header and footer out, as before.
    QTextDocument bodyOnly;
    // The body read without band documents must equal the one read with them.
    QVERIFY(TRtfReader::Read(rtf, &bodyOnly).ok);
    QCOMPARE(DocumentPlainText(bodyOnly), DocumentPlainText(body));

    // Writing the read body and bands again must give the same bytes, so tables, runs and band
    // content all survived.
    const QByteArray again = TRtfWriter::Write(readBody, {}, {&readHead, &readFoot});
    QCOMPARE(again, rtf);
#endif
}

// Each row holds RTF as other writers produce it, with the plain text expected in body, header and
// footer after reading.
void TestRoundTrip::readBands_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("footer");
    // As Word writes a letter: the default header and footer are \headerr and \footerr, the
    // first page has its own; a field gives the page number.
    QTest::newRow("Word letter")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}"
                      "{\\f1\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue0;\\red31\\green73"
                      "\\blue125;}\\paperw11906\\paperh16838\\margl1417\\margr1417\\titlepg"
                      "\\sectd\\ltrsect\\headery708\\footery708\\titlepg"
                      "{\\headerr \\ltrpar\\pard\\plain\\qr\\f1\\fs20\\cf2 Holt & Partner"
                      "\\par\\pard\\plain\\qr\\f1\\fs16 Solicitors\\par}"
                      "{\\footerr \\ltrpar\\pard\\plain\\qc\\f1\\fs16 Page {\\field{\\*\\fldinst"
                      "{ PAGE }}{\\fldrslt{3}}}\\par}"
                      "{\\headerf \\pard\\plain First page letterhead\\par}"
                      "{\\footerf \\pard\\plain First page footer\\par}"
                      "{\\headerl \\pard\\plain Left page\\par}"
                      "\\pard\\plain\\f0\\fs24 Dear Mrs Holt,\\par Thank you.\\par}")
        << "Dear Mrs Holt,\nThank you."
        << "Holt & Partner\nSolicitors"
        << "Page 3";
    // The file has headerr before header and footerr after footer, yet header and footer win both
    // times, whatever their order.
    QTest::newRow("header wins over headerr")
        << QByteArray(
               "{\\rtf1{\\headerr right}{\\header main}{\\footer foot}{\\footerr other}body\\par}")
        << "body"
        << "main"
        << "foot";
    // Only the first section's header is read. The second one's text is kept neither as header nor
    // in the body, and the footer stays empty.
    QTest::newRow("the first section's header only")
        << QByteArray("{\\rtf1{\\header one}a\\sect\\sectd{\\header two}b\\par}") << "a\nb"
        << "one"
        << "";
    // With no band groups, header and footer come back empty.
    QTest::newRow("header absent") << QByteArray("{\\rtf1\\sectd body text\\par}") << "body text"
                                   << ""
                                   << "";
    // Damaged files: a band never closed ends with the file, one inside another is not read.
    QTest::newRow("unclosed header")
        << QByteArray("{\\rtf1 body\\par{\\header open to the end") << "body"
        << "open to the end"
        << "";
    // The nested footer group and its text are dropped, and the header keeps the text around it.
    QTest::newRow("footer inside the header")
        << QByteArray("{\\rtf1{\\header top{\\footer inner} end}body}") << "body"
        << "top end"
        << "";
    // A header group inside a cell is still read as the header, and the cell keeps only its own
    // text.
    QTest::newRow("header in a table cell")
        << QByteArray("{\\rtf1 before\\par\\trowd\\cellx2000\\pard\\intbl a{\\header h}"
                      "\\cell\\row\\pard after\\par}")
        << "before\na\nafter"
        << "h"
        << "";
    // The header holds a table whose cells come out in plain text separated by a tab.
    QTest::newRow("table in the header")
        << QByteArray("{\\rtf1{\\header\\trowd\\cellx2000\\cellx4000\\pard\\intbl x\\cell y"
                      "\\cell\\row}body\\par}")
        << "body"
        << "x\ty"
        << "";
}

// Headers and footers as other programs write them.
void TestRoundTrip::readBands() {
#if HAVE_RTF_READER
    QFETCH(QByteArray, rtf);
    QFETCH(QString, body);
    QFETCH(QString, header);
    QFETCH(QString, footer);
    QTextDocument doc, head, foot;
    QVERIFY(TRtfReader::Read(rtf, &doc, {&head, &foot}).ok);
    // Line ends become "\n" and outer whitespace is trimmed, so the expected values can be written
    // as plain strings.
    auto lines = [](const QTextDocument& d) {
        return DocumentPlainText(d).replace(QLatin1String("\r\n"), QLatin1String("\n")).trimmed();
    };
    QCOMPARE(lines(doc), body);
    QCOMPARE(lines(head), header);
    QCOMPARE(lines(foot), footer);
#endif
}

// QTEST_MAIN provides main(), and the moc include provides the meta-object code for the slots
// declared in this file.
QTEST_MAIN(TestRoundTrip)
#include "tst_roundtrip.moc"
