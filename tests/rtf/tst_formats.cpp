// Small RTF snippets and the formats they must give in the document.
#include "rtf/itemprops.h"
#include "rtf/rtfreader.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QtTest>

namespace {

// The cursor just after the first character of probe, where its format applies.
QTextCursor At(QTextDocument* doc, const QString& probe) {
    // QTextDocument::find with no flags matches without regard to case, so the probe's letter must
    // not appear earlier in the text in either case, or the wrong character is inspected.
    QTextCursor c = doc->find(probe);
    // A null cursor means the probe is missing; it is returned as is so callers can report the
    // document's plain text.
    if (!c.isNull())
        c.setPosition(c.selectionStart() + 1);
    // QTextCursor::charFormat gives the format of the character just before the cursor, so moving
    // one past the match start makes the format reported that of the probe's first character.
    return c;
}

// Returns the first table that is a direct child of the root frame, or nullptr when there is none;
// a table nested inside another table's cell is not among these children.
QTextTable* FirstTable(QTextDocument* doc) {
    // childFrames lists frames in document order, so the earliest top-level table is the one
    // found.
    for (QTextFrame* f : doc->rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f))
            return t;
    return nullptr;
}

} // namespace

// Data-driven checks that feed small RTF strings to TRtfReader::Read and compare the formats,
// text, lists, tables, pictures, links and page setup of the resulting QTextDocument, or the
// TRtfReadResult fields, with exact expected values; each *_data slot fills the rows its slot of
// the same name fetches.
class TestRtfFormats : public QObject {
    Q_OBJECT

private slots:
    // Every row puts an "X" where the checked property must apply, and the formats slot reads the
    // property at that character.
    void formats_data() {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<bool>("block"); // a block property, else a character property
        QTest::addColumn<int>("property");
        QTest::addColumn<QVariant>("expected");

        // Character rows get a colour table whose first entry is empty, so index 1 is red and
        // index 2 is blue; \cf1 and \highlight2 rely on that numbering.
        auto c = [](const char* name, const char* body, int prop, QVariant v) {
            QTest::newRow(name) << (QByteArray("{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;"
                                               "\\red0\\green0\\blue255;}") +
                                    body + "}")
                                << false << prop << v;
        };
        // Block rows end with \par so the paragraph holding X is closed and its paragraph
        // properties are applied.
        auto b = [](const char* name, const char* body, int prop, QVariant v) {
            QTest::newRow(name) << (QByteArray("{\\rtf1\\ansi ") + body + "\\par}") << true << prop
                                << v;
        };
        // The text around the group stays unbolded; only the probe inside {\b ...} must carry
        // Bold.
        c("bold", "a {\\b Xb} c", QTextFormat::FontWeight, int(QFont::Bold));
        // \b0 turns bold off within the same group, so the weight returns to Normal before X.
        c("bold off", "{\\b a\\b0 Xn}", QTextFormat::FontWeight, int(QFont::Normal));
        c("italic", "{\\i Xi}", QTextFormat::FontItalic, true);
        c("strike", "{\\strike Xs}", QTextFormat::FontStrikeOut, true);
        c("overline", "{\\overline Xo}", QTextFormat::FontOverline, true);
        // Turning overline off leaves no property at all rather than false, hence the empty
        // QVariant.
        c("overline off", "{\\overline a\\overline0 Xo}", QTextFormat::FontOverline, QVariant());
        c("underline", "{\\ul Xu}", QTextFormat::TextUnderlineStyle,
          int(QTextCharFormat::SingleUnderline));
        c("underline dotted", "{\\uld Xu}", QTextFormat::TextUnderlineStyle,
          int(QTextCharFormat::DotLine));
        c("underline dash", "{\\uldash Xu}", QTextFormat::TextUnderlineStyle,
          int(QTextCharFormat::DashUnderline));
        c("underline wave", "{\\ulwave Xu}", QTextFormat::TextUnderlineStyle,
          int(QTextCharFormat::WaveUnderline));
        c("underline none", "{\\ul a\\ulnone Xu}", QTextFormat::TextUnderlineStyle,
          int(QTextCharFormat::NoUnderline));
        // Colour table index 1 is the red entry added by the c helper.
        c("colour", "{\\cf1 Xc}", QTextFormat::ForegroundBrush, QBrush(QColor(255, 0, 0)));
        // Highlight index 2 picks the blue entry, given as a background brush.
        c("highlight", "{\\highlight2 Xh}", QTextFormat::BackgroundBrush,
          QBrush(QColor(0, 0, 255)));
        // \fs counts half points: 30 gives 15.0 points.
        c("font size", "{\\fs30 Xf}", QTextFormat::FontPointSize, 15.0);
        c("superscript", "{\\super Xs}", QTextFormat::TextVerticalAlignment,
          int(QTextCharFormat::AlignSuperScript));
        c("subscript", "{\\sub Xs}", QTextFormat::TextVerticalAlignment,
          int(QTextCharFormat::AlignSubScript));
        c("all caps", "{\\caps Xc}", QTextFormat::FontCapitalization, int(QFont::AllUppercase));
        // \f3 refers to the font table entry numbered 3; the family list holds just the entry's
        // name.
        c("font family", "{\\fonttbl{\\f3\\fswiss Liberation Sans;}}{\\f3 Xf}",
          QTextFormat::FontFamilies, QStringList{QStringLiteral("Liberation Sans")});
        // Groups inside a font entry (Word writes the panose number and an alternative name
        // there) belong to the entry; the font is still defined, by its own name.
        c("font with panose and alternative name",
          "{\\fonttbl{\\f3\\froman{\\*\\panose 02020603050405020304}Liberation Serif"
          "{\\*\\falt Times};}}{\\f3 Xf}",
          QTextFormat::FontFamilies, QStringList{QStringLiteral("Liberation Serif")});
        // The panose group without \* still belongs to the font entry and its digits must not
        // enter the name.
        c("font with unstarred panose",
          "{\\fonttbl{\\f3\\froman{\\panose 02020603050405020304}Liberation Serif;}}{\\f3 Xf}",
          QTextFormat::FontFamilies, QStringList{QStringLiteral("Liberation Serif")});
        // A character style sets what it names and leaves the rest to the text around it.
        const char* charStyles = "{\\stylesheet{\\s0 Normal;}{\\*\\cs10\\additive\\b\\cf2 Strong;}"
                                 "{\\cs11\\i Emphasis;}}";
        // cs10 is starred and additive, bold and colour 2 (blue); the text outside its group stays
        // normal.
        c("character style", (QByteArray(charStyles) + "a {\\cs10 Xs} c").constData(),
          QTextFormat::FontWeight, int(QFont::Bold));
        // The style's \cf2 resolves through the colour table of the c helper, giving blue.
        c("character style colour", (QByteArray(charStyles) + "{\\cs10 Xs}").constData(),
          QTextFormat::ForegroundBrush, QBrush(QColor(0, 0, 255)));
        // The style names no size, so the 15 points set by \fs30 around it must survive.
        c("character style keeps size",
          (QByteArray(charStyles) + "{\\fs30 {\\cs10 Xs}}").constData(), QTextFormat::FontPointSize,
          15.0);
        c("character style unstarred", (QByteArray(charStyles) + "{\\cs11 Xs}").constData(),
          QTextFormat::FontItalic, true);
        // The style ends with its group, so the X after it is back to Normal weight.
        c("character style ends with group", (QByteArray(charStyles) + "{\\cs10 a}Xn").constData(),
          QTextFormat::FontWeight, int(QFont::Normal));
        // No style 99 is defined, so the group changes nothing and the weight is Normal.
        c("character style unknown", (QByteArray(charStyles) + "{\\cs99 Xs}").constData(),
          QTextFormat::FontWeight, int(QFont::Normal));
        b("centred", "\\qc Xa", QTextFormat::BlockAlignment, int(Qt::AlignHCenter));
        b("right", "\\qr Xa", QTextFormat::BlockAlignment, int(Qt::AlignRight));
        b("justified", "\\qj Xa", QTextFormat::BlockAlignment, int(Qt::AlignJustify));
        // Block lengths are in twips converted at 15 twips per pixel: 1440 twips (one inch) gives
        // 96 px.
        b("left indent", "\\li1440 Xa", QTextFormat::BlockLeftMargin, 96.0);
        // 720 twips at 15 per pixel gives 48 px.
        b("right indent", "\\ri720 Xa", QTextFormat::BlockRightMargin, 48.0);
        // A negative first-line indent stays negative: -360 / 15 = -24 px.
        b("first line", "\\fi-360 Xa", QTextFormat::TextIndent, -24.0);
        // 240 twips of space before gives 16 px of top margin.
        b("space before", "\\sb240 Xa", QTextFormat::BlockTopMargin, 16.0);
        // 120 twips of space after gives 8 px of bottom margin.
        b("space after", "\\sa120 Xa", QTextFormat::BlockBottomMargin, 8.0);
        // With \slmult1 the line spacing is a multiple of single spacing (240 twips): 360 / 240 =
        // 1.5, stored as a proportional height of 150.
        b("line spacing 1.5", "\\sl360\\slmult1 Xa", QTextFormat::LineHeight, 150.0);
        b("page break before", "\\pagebb Xa", QTextFormat::PageBreakPolicy,
          int(QTextFormat::PageBreak_AlwaysBefore));
        // Keeping a paragraph on one page is not turning its word wrap off.
        b("keep together", "\\keep Xa", ParaProps::KeepTogether, true);
        // The same \keep input must leave BlockNonBreakableLines unset.
        b("keep together still wraps", "\\keep Xa", QTextFormat::BlockNonBreakableLines,
          QVariant());
        // Only the reader's own control word turns word wrap off.
        b("no word wrap", "\\quillonnowrap Xa", QTextFormat::BlockNonBreakableLines, true);
        // The heading level comes from style 2 of the stylesheet, applied by \s2 in the body.
        b("style heading", "{\\stylesheet{\\s2\\qc\\b heading 2;}}\\s2 Xa",
          QTextFormat::HeadingLevel, 2);
        // After \pard the alignment is an explicit AlignLeft, not an absent property, so it must
        // be set on the new paragraph.
        b("pard resets", "\\qc a\\par\\pard Xa", QTextFormat::BlockAlignment, int(Qt::AlignLeft));
        // Paragraph borders as a word processor writes them, and what must not read as one.
        b("bottom border", "\\brdrb\\brdrs\\brdrw10\\brsp20 Xa", ParaProps::BorderSides,
          int(ParaProps::BorderBottom));
        // \brdrw10 is ten twips, which the reader keeps as 0.5 (points at 20 twips each).
        b("bottom border width", "\\brdrb\\brdrs\\brdrw10\\brsp20 Xa", ParaProps::BorderWidth, 0.5);
        // \box stands for all four sides at once and is reported as the BorderBox value.
        b("box", "\\box\\brdrs\\brdrw30 Xa", ParaProps::BorderSides, int(ParaProps::BorderBox));
        b("top and left", "\\brdrt\\brdrs\\brdrl\\brdrs Xa", ParaProps::BorderSides,
          int(ParaProps::BorderTop | ParaProps::BorderLeft));
        // A styled border with no \brdrw takes ParaProps::DefaultBorderWidth.
        b("border without width", "\\brdrt\\brdrs Xa", ParaProps::BorderWidth,
          ParaProps::DefaultBorderWidth);
        // A width beyond ParaProps::MaxBorderWidth is clamped to it instead of being dropped.
        b("border too wide", "\\brdrb\\brdrs\\brdrw300 Xa", ParaProps::BorderWidth,
          ParaProps::MaxBorderWidth);
        // \brdrnone cancels the side, so no BorderSides property remains.
        b("border none", "\\brdrt\\brdrnone Xa", ParaProps::BorderSides, QVariant());
        // The border of the first paragraph must not carry past \pard into the next one.
        b("border ends with pard", "\\brdrb\\brdrs a\\par\\pard Xa", ParaProps::BorderSides,
          QVariant());
        // A bottom border followed by the horizontal-line destination becomes a rule, so no
        // paragraph border may remain.
        b("horizontal line is no border", "\\brdrb\\brdrs\\brdrw15{\\*\\quillonhr 50} Xa",
          ParaProps::BorderSides, QVariant());
        // The same input gives a trailing rule whose width is 50 percent of the line.
        b("horizontal line kept", "\\brdrb\\brdrs\\brdrw15{\\*\\quillonhr 50} Xa",
          QTextFormat::BlockTrailingHorizontalRulerWidth,
          QVariant::fromValue(QTextLength(QTextLength::PercentageLength, 50)));
        // \clbrdrb belongs to the cell; the paragraph inside it must have no BorderSides.
        b("cell border is no paragraph border",
          "\\trowd\\clbrdrb\\brdrs\\brdrw30\\cellx2000\\intbl Xa\\cell\\row",
          ParaProps::BorderSides, QVariant());
        QTest::newRow("border colour")
            << QByteArray("{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}"
                          "\\brdrb\\brdrs\\brdrcf1 Xa\\par}")
            << true << int(ParaProps::BorderColor) << QVariant(QColor(255, 0, 0));
        // \brdrcf7 points past the colour table's last entry, so no colour is set rather than a
        // guessed one.
        QTest::newRow("border colour beyond the table")
            << QByteArray("{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}"
                          "\\brdrb\\brdrs\\brdrcf7 Xa\\par}")
            << true << int(ParaProps::BorderColor) << QVariant();
    }

    // The read must succeed; the probe is then looked up and the named property compared as a
    // QVariant, which also checks its type.
    void formats() {
        QFETCH(QByteArray, rtf);
        QFETCH(bool, block);
        QFETCH(int, property);
        QFETCH(QVariant, expected);
        QTextDocument doc;
        QVERIFY(TRtfReader::Read(rtf, &doc).ok);
        const QTextCursor c = At(&doc, QStringLiteral("X"));
        // On failure the document's plain text is printed to show where the probe went.
        QVERIFY2(!c.isNull(), qPrintable(doc.toPlainText()));
        // Block rows look at the paragraph holding X, character rows at X's own character format.
        const QVariant actual =
            block ? c.blockFormat().property(property) : c.charFormat().property(property);
        QCOMPARE(actual, expected);
    }

    // Rows map RTF input to the exact plain text the document must hold afterwards.
    void text_data() {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unicode with uc1")
            << QByteArray("{\\rtf1 a\\u8364?b}") << QStringLiteral("a\u20ACb");
        QTest::newRow("unicode with uc2")
            << QByteArray("{\\rtf1\\uc2 a\\u8364\\'80\\'80b}") << QStringLiteral("a\u20ACb");
        QTest::newRow("unicode with uc0")
            << QByteArray("{\\rtf1\\uc0 a\\u8364 b}") << QStringLiteral("a\u20ACb");
        QTest::newRow("negative unicode")
            << QByteArray("{\\rtf1 \\u-4064?}") << QString(QChar(0xF020));
        // Both halves come from negative values: -10179 gives 0xD83D and -8704 gives 0xDE00, a
        // surrogate pair that must combine into U+1F600.
        QTest::newRow("surrogate pair")
            << QByteArray("{\\rtf1 \\u-10179?\\u-8704?}") << QStringLiteral("\U0001F600");
        // \ansicpg1252 decodes \'e9 as é.
        QTest::newRow("1252 e acute")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1252 caf\\'e9}") << QStringLiteral("caf\u00E9");
        QTest::newRow("1252 euro")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1252 \\'80}") << QStringLiteral("\u20AC");
        QTest::newRow("1251 cyrillic")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'e9}") << QStringLiteral("\u0439");
        // Font charset 238 selects code page 1250, where byte 0x9A is š; the document names no
        // code page.
        QTest::newRow("1250 font charset")
            << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f1\\fcharset238 Arial;}}\\f1 \\'9a}")
            << QStringLiteral("\u0161");
        // Charset 128 is Shift-JIS, where each two-byte pair forms one character.
        QTest::newRow("shift-jis font") << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f1\\fcharset128 "
                                                      "MS Mincho;}}\\f1 \\'82\\'a0\\'93\\'fa}")
                                        << QStringLiteral("\u3042\u65E5");
        // \mac without a code page decodes bytes as Mac Roman, where 0x8E is é.
        QTest::newRow("mac roman") << QByteArray("{\\rtf1\\mac \\'8e}") << QStringLiteral("\u00E9");
        // A font's charset decides its bytes; the document's code page only where the font
        // names none or the default one.
        QTest::newRow("ansi font in a shift-jis document")
            << QByteArray("{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fcharset0 Arial;}"
                          "{\\f1\\fcharset128 MS Mincho;}}\\f0 caf\\'e9 \\f1 \\'82\\'a0}")
            << QStringLiteral("caf\u00E9 \u3042");
        // Charset 1 is the default charset, so the document's code page 1251 decodes \'e9 to й.
        QTest::newRow("default charset font in a cyrillic document")
            << QByteArray(
                   "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset1 Arial;}}\\f0 \\'e9}")
            << QStringLiteral("\u0439");
        // Code page 10001 is Mac Japanese, decoded with the same double-byte pairs as Shift-JIS
        // for these characters.
        QTest::newRow("mac japanese code page")
            << QByteArray("{\\rtf1\\mac\\ansicpg10001 \\'82\\'a0\\'93\\'fa}")
            << QStringLiteral("\u3042\u65E5");
        // Charset 78 names Mac Japanese for the font in a \mac document.
        QTest::newRow("mac document, mac japanese font")
            << QByteArray("{\\rtf1\\mac{\\fonttbl{\\f0\\fcharset78 Osaka;}}\\f0 \\'82\\'a0}")
            << QStringLiteral("\u3042");
        // A Shift-JIS charset font in a \mac document still decodes its bytes as Shift-JIS.
        QTest::newRow("mac document, shift-jis font")
            << QByteArray("{\\rtf1\\mac{\\fonttbl{\\f0\\fcharset128 Osaka;}}\\f0 \\'82\\'a0}")
            << QStringLiteral("\u3042");
        // Charset 2 is the symbol charset; its byte 0xB7 is expected to read as a bullet, U+2022.
        QTest::newRow("symbol font bullet")
            << QByteArray("{\\rtf1{\\fonttbl{\\f2\\fcharset2 Symbol;}}\\f2 \\'b7}")
            << QStringLiteral("\u2022");
        QTest::newRow("escaped braces")
            << QByteArray("{\\rtf1 \\{a\\}\\\\}") << QStringLiteral("{a}\\");
        QTest::newRow("hidden text skipped")
            << QByteArray("{\\rtf1 a{\\v hidden}b}") << QStringLiteral("ab");
        QTest::newRow("unknown destination skipped")
            << QByteArray("{\\rtf1 a{\\*\\foo bar}b}") << QStringLiteral("ab");
        QTest::newRow("unknown word ignored")
            << QByteArray("{\\rtf1 a\\foo b}") << QStringLiteral("ab");
        QTest::newRow("header skipped")
            << QByteArray("{\\rtf1{\\header head}body}") << QStringLiteral("body");
        // \bin3 takes the next three raw bytes, the "}}}", as data, so they close no groups; the
        // fourth brace closes the \x group before b.
        QTest::newRow("bin skipped")
            << QByteArray("{\\rtf1 a{\\*\\x\\bin3 }}}}b}") << QStringLiteral("ab");
        QTest::newRow("field result")
            << QByteArray("{\\rtf1{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}}")
            << QStringLiteral("7");
        QTest::newRow("special characters")
            << QByteArray("{\\rtf1 \\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet}")
            << QStringLiteral("\u2014\u2013\u2018\u2019\u201C\u201D\u2022");
        QTest::newRow("paragraphs")
            << QByteArray("{\\rtf1 a\\par b\\par}") << QStringLiteral("a\nb");
        // Anything after the root group closes is ignored.
        QTest::newRow("text after the end") << QByteArray("{\\rtf1 a}b") << QStringLiteral("a");
        // Destinations that never hold body text are skipped even when a damaged file lost the
        // \\* before them; tables are read for what they define.
        auto lostStar = [](const char* name, const char* group) {
            // Each group sits between a and b without \*, so only "ab" may remain.
            QTest::newRow(name) << QByteArray("{\\rtf1 a{") + group + "}b}" << QStringLiteral("ab");
        };
        lostStar("lost star: themedata", "\\themedata 504b030414000600");
        lostStar("lost star: colorschememapping", "\\colorschememapping 3c3f786d6c20");
        lostStar("lost star: datastore", "\\datastore 01050000020000001800");
        lostStar("lost star: latentstyles",
                 "\\latentstyles\\lsdstimax376{\\lsdlockedexcept \\lsdqformat1 Normal;heading 1;}");
        lostStar("lost star: panose", "\\panose 02020603050405020304");
        lostStar("lost star: xmlnstbl", "\\xmlnstbl {\\xmlns1 http://schemas.example/word}");
        lostStar("lost star: rsidtbl", "\\rsidtbl \\rsid1\\rsid2");
        lostStar("lost star: generator", "\\generator Riched20 10.0.19041;");
        lostStar("lost star: fchars", "\\fchars !),.:;?]\\}");
        lostStar("lost star: lchars", "\\lchars ([\\{");
        lostStar("lost star: pgdsctbl", "\\pgdsctbl{\\pgdsc0\\pgdscuse195 Default;}");
        lostStar("lost star: bookmark", "\\bkmkstart _Toc123");
        lostStar("lost star: listtable",
                 "\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}"
                 "{\\levelnumbers\\'01;}}{\\listname Numbers;}\\listid1}");
        lostStar("lost star: listoverridetable",
                 "\\listoverridetable{\\listoverride\\listid1\\ls1}");
    }

    void text() {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, expected);
        QTextDocument doc;
        QVERIFY(TRtfReader::Read(rtf, &doc).ok);
        QCOMPARE(doc.toPlainText(), expected);
    }

    // Each row gives two list paragraphs that must share one list of the given style.
    void lists_data() {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<int>("style");
        // List 1 is level format 23 (bullet) and list 2 is format 4 (lower-case letter); overrides
        // ls1 and ls2 refer to them through \listid.
        const QByteArray table =
            "{\\*\\listtable{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3913 ?;}}\\listid1}"
            "{\\list{\\listlevel\\levelnfc4{\\leveltext\\'02\\'00);}}\\listid2}}"
            "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}{\\listoverride\\listid2\\ls2}}";
        // Both paragraphs use override ls1, so they must join one disc list.
        QTest::newRow("bullets") << QByteArray("{\\rtf1" + table +
                                               "\\pard\\ls1 a\\par\\pard\\ls1 b\\par}")
                                 << int(QTextListFormat::ListDisc);
        QTest::newRow("letters") << QByteArray("{\\rtf1" + table +
                                               "\\pard\\ls2 a\\par\\pard\\ls2 b\\par}")
                                 << int(QTextListFormat::ListLowerAlpha);
        // \pntext holds the number as already shown; it must not reach the paragraph text, which
        // the lists slot checks.
        QTest::newRow("old numbering")
            << QByteArray("{\\rtf1{\\pntext 1.}{\\*\\pn\\pnlvlbody\\pndec}a\\par"
                          "{\\pntext 2.}{\\*\\pn\\pnlvlbody\\pndec}b\\par}")
            << int(QTextListFormat::ListDecimal);
        QTest::newRow("old bullets")
            << QByteArray("{\\rtf1{\\*\\pn\\pnlvlblt}a\\par{\\*\\pn\\pnlvlblt}b\\par}")
            << int(QTextListFormat::ListDisc);
    }

    // Checks the first block's list style, that the second block is in the same QTextList, and
    // that the first block's text is only "a".
    void lists() {
        QFETCH(QByteArray, rtf);
        QFETCH(int, style);
        QTextDocument doc;
        QVERIFY(TRtfReader::Read(rtf, &doc).ok);
        const QTextBlock a = doc.begin();
        QVERIFY(a.textList());
        QCOMPARE(int(a.textList()->format().style()), style);
        QCOMPARE(a.next().textList(), a.textList()); // both items in one list
        QCOMPARE(a.text(), QStringLiteral("a"));     // the marker text is not content
    }

    // Each paragraph's number as the document shows it, empty for none.
    void listMarkers_data() {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QStringList>("markers");
        // In \leveltext the first byte \'03 is the length of the string that follows, "(", the
        // level placeholder \'00 and ")", so the numbers show as (1) and (2).
        QTest::newRow("level text before the number")
            << QByteArray(
                   "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'03(\\'00);}}"
                   "\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"
                   "\\pard\\ls1 a\\par\\pard\\ls1 b\\par}")
            << QStringList{QStringLiteral("(1)"), QStringLiteral("(2)")};
        // A paragraph that says "no number" has none, and the numbering goes on after it.
        const QByteArray item = "{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}";
        // The middle paragraph uses \pnlvlcont and must show no number, while the last one
        // continues as 2.
        QTest::newRow("legacy paragraph without a number")
            << QByteArray("{\\rtf1 " + item +
                          "a\\par{\\*\\pn\\pnlvlcont\\pndec{\\pntxta .}}more\\par " + item +
                          "b\\par}")
            << QStringList{QStringLiteral("1."), QString(), QStringLiteral("2.")};
    }

    // itemText gives the marker QTextList shows for a block; blocks outside any list contribute an
    // empty string, so the list lines up with every paragraph.
    void listMarkers() {
        QFETCH(QByteArray, rtf);
        QFETCH(QStringList, markers);
        QTextDocument doc;
        QVERIFY(TRtfReader::Read(rtf, &doc).ok);
        QStringList shown;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            shown.append(b.textList() ? b.textList()->itemText(b) : QString());
        QCOMPARE(shown, markers);
    }

    // Legacy numbering shows the text the file puts around the number, and only that.
    void legacyNumberText_data() {
        // \pntxtb supplies the number prefix and \pntxta the suffix; without them both stay empty.
        QTest::addColumn<QByteArray>("pn");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("number alone") << QByteArray("\\pndec") << QString() << QString();
        QTest::newRow("text after")
            << QByteArray("\\pndec{\\pntxta .}") << QString() << QStringLiteral(".");
        QTest::newRow("text around") << QByteArray("\\pnlcltr{\\pntxtb (}{\\pntxta )}")
                                     << QStringLiteral("(") << QStringLiteral(")");
        QTest::newRow("escaped text") << QByteArray("\\pnucrm{\\pntxtb \\'a7 }{\\pntxta \\u8212-}")
                                      << QStringLiteral("\u00A7 ") << QStringLiteral("\u2014");
    }

    // Each pn fragment is wrapped as a body-level legacy list and used twice, so both paragraphs
    // must land in one list that carries the prefix and suffix.
    void legacyNumberText() {
        QFETCH(QByteArray, pn);
        QFETCH(QString, prefix);
        QFETCH(QString, suffix);
        const QByteArray item = "{\\*\\pn\\pnlvlbody" + pn + "}";
        QTextDocument doc;
        QVERIFY(TRtfReader::Read("{\\rtf1\\ansi " + item + "a\\par " + item + "b\\par}", &doc).ok);
        const QTextBlock a = doc.begin();
        QVERIFY(a.textList());
        QCOMPARE(a.textList()->format().numberPrefix(), prefix);
        QCOMPARE(a.textList()->format().numberSuffix(), suffix);
        QCOMPARE(a.next().textList(), a.textList());
    }

    // The two legacy items differ only in their suffix, "." and ")", which must start a second
    // list rather than reuse the first.
    void legacyNumberTextChangeStartsNewList() {
        QTextDocument doc;
        QVERIFY(TRtfReader::Read("{\\rtf1{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}a\\par"
                                 "{\\*\\pn\\pnlvlbody\\pndec{\\pntxta )}}b\\par}",
                                 &doc)
                    .ok);
        const QTextBlock a = doc.begin();
        QVERIFY(a.textList() && a.next().textList());
        QVERIFY(a.textList() != a.next().textList());
        QCOMPARE(a.next().textList()->format().numberSuffix(), QStringLiteral(")"));
    }

    void tableCellsAndMerges() {
        // Row one: cell 1 is green and starts a vertical merge, cell 2 starts a horizontal merge
        // that cell 3 joins. Row two: cell 1 continues the vertical merge, its first cell is empty
        // and "d" goes into its second cell.
        const QByteArray rtf =
            "{\\rtf1{\\colortbl;\\red0\\green128\\blue0;}"
            "\\trowd\\clcbpat1\\clvmgf\\cellx1500\\clmgf\\cellx3000\\clmrg\\cellx4500"
            "\\pard\\intbl a\\cell b\\cell c\\cell\\row"
            "\\trowd\\clvmrg\\cellx1500\\cellx3000\\cellx4500\\pard\\intbl\\cell d\\cell "
            "e\\cell\\row"
            "\\pard after\\par}";
        QTextDocument doc;
        QVERIFY(TRtfReader::Read(rtf, &doc).ok);
        QTextTable* t = FirstTable(&doc);
        QVERIFY(t);
        QCOMPARE(t->rows(), 2);
        QCOMPARE(t->columns(), 3);
        // \clvmgf over \clvmrg gives a cell spanning both rows.
        QCOMPARE(t->cellAt(0, 0).rowSpan(), 2);    // vertical merge
        // \clmgf plus the \clmrg after it join two columns into one cell.
        QCOMPARE(t->cellAt(0, 1).columnSpan(), 2); // horizontal merge
        QCOMPARE(t->cellAt(0, 0).format().background().color(), QColor(0, 128, 0));
        // Row two's first cell is covered by the vertical merge, yet "d" must still land in column
        // 1.
        QCOMPARE(t->cellAt(1, 1).firstCursorPosition().block().text(), QStringLiteral("d"));
        const QList<QTextLength> widths = t->format().columnWidthConstraints();
        QCOMPARE(widths.size(), 3);
        // 1500 twips at 15 twips per pixel gives 100 px.
        QCOMPARE(widths.at(0).rawValue(), 100.0); // 1500 twips
        QVERIFY(doc.toPlainText().endsWith(QLatin1String("after")));
    }

    // An empty cell keeps its paragraph's format where the table around it changes: at the
    // end of the file, and when cells after it merge.
    void emptyCellFormat_data() {
        // Each row names the empty cell whose first block must be centred by the \qc set before
        // its \cell.
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        // The second cell is empty and centred, and the file ends straight after \row.
        QTest::newRow("last cell of a file that ends in a table")
            << QByteArray("{\\rtf1\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell"
                          "\\pard\\intbl\\qc\\cell\\row}")
            << 0 << 1;
        // The empty centred cell sits in a row whose first cell starts a vertical merge into the
        // next row.
        QTest::newRow("empty cell before a vertical merge")
            << QByteArray("{\\rtf1\\trowd\\clvmgf\\cellx1000\\cellx2000\\pard\\intbl a\\cell"
                          "\\pard\\intbl\\qc\\cell\\row\\trowd\\clvmrg\\cellx1000\\cellx2000"
                          "\\pard\\intbl\\cell\\pard\\intbl b\\cell\\row\\pard x\\par}")
            << 0 << 1;
        // The empty centred first cell starts a horizontal merge with the empty cell after it.
        QTest::newRow("empty first cell of a horizontal merge")
            << QByteArray("{\\rtf1\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\cellx3000"
                          "\\pard\\intbl\\qc\\cell\\pard\\intbl\\cell\\pard\\intbl c\\cell\\row"
                          "\\pard x\\par}")
            << 0 << 0;
    }

    // The cell's block must be empty and keep horizontal centring; the mask drops any vertical
    // alignment bits.
    void emptyCellFormat() {
        QFETCH(QByteArray, rtf);
        QFETCH(int, row);
        QFETCH(int, column);
        QTextDocument doc;
        QVERIFY(TRtfReader::Read(rtf, &doc).ok);
        QTextTable* t = FirstTable(&doc);
        QVERIFY(t);
        // For a merged cell cellAt returns the spanning cell, so its first block is the one the
        // RTF filled.
        const QTextBlock block = t->cellAt(row, column).firstCursorPosition().block();
        QCOMPARE(block.text(), QString());
        QCOMPARE(int(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask),
                 int(Qt::AlignHCenter));
    }

    // The first cell is as wide as the row definition says, wherever the row starts, and the
    // table as wide as its rows define.
    void tablePlacement_data() {
        // Each row is inserted after \trowd and before the cells, then closed with \row and a
        // plain paragraph.
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QByteArray>("cells");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<qreal>("leftMargin");
        QTest::addColumn<qreal>("firstWidth");
        QTest::addColumn<qreal>("tableWidth"); // the sum of the column widths
        const QByteArray one = "\\cellx3000\\pard\\intbl a\\cell";
        // \trleft-108 moves the row 108 twips left: -108 / 15 = -7.2 px, and the first cell spans
        // from there to 3000, 3108 / 15 = 207.2 px.
        QTest::newRow("Word's default: padding left of the margin")
            << QByteArray("\\trgaph108\\trleft-108") << one << int(Qt::AlignLeft) << -7.2 << 207.2
            << 207.2;
        // Indented by 720 twips (48 px), the cell runs from 720 to 3000, 2280 / 15 = 152 px.
        QTest::newRow("indented") << QByteArray("\\trleft720") << one << int(Qt::AlignLeft) << 48.0
                                  << 152.0 << 152.0;
        // A centred table gets no left margin, yet its first cell keeps the full 207.2 px from
        // -108 to 3000.
        QTest::newRow("centred") << QByteArray("\\trqc\\trleft-108") << one << int(Qt::AlignHCenter)
                                 << 0.0 << 207.2 << 207.2;
        // With no \trleft the right-aligned cell runs from 0 to 3000 twips, 200 px.
        QTest::newRow("right") << QByteArray("\\trqr") << one << int(Qt::AlignRight) << 0.0 << 200.0
                               << 200.0;
        // Cells beyond the definitions share the last defined cell's width: no column past
        // the right margin.
        QTest::newRow("more cells than definitions")
            << QByteArray()
            << QByteArray("\\cellx4320\\cellx8640\\pard\\intbl a\\cell b\\cell c\\cell")
            << int(Qt::AlignLeft) << 0.0 << 288.0 << 576.0;
        // Cell boundaries at 4320 and 8640 give 288 px each; the third cell splits the last width,
        // 144 and 144, so the total stays 8640 / 15 = 576 px.
        QTest::newRow("a later row defines more cells")
            << QByteArray()
            << QByteArray(
                   "\\cellx4320\\cellx8640\\pard\\intbl a\\cell b\\cell\\row"
                   "\\trowd\\cellx2880\\cellx5760\\cellx8640\\pard\\intbl c\\cell d\\cell e\\cell")
            << int(Qt::AlignLeft) << 0.0 << 192.0 << 576.0;
    }

    // The row's widths go into the table's columns, where the first row with more cell definitions
    // sets them: 2880 twips each, 192 px, total 576.
    void tablePlacement() {
        QFETCH(QByteArray, row);
        QFETCH(QByteArray, cells);
        QFETCH(int, alignment);
        QFETCH(qreal, leftMargin);
        QFETCH(qreal, firstWidth);
        QFETCH(qreal, tableWidth);
        QTextDocument doc;
        QVERIFY(TRtfReader::Read("{\\rtf1\\trowd" + row + cells + "\\row\\pard b\\par}", &doc).ok);
        QTextTable* t = FirstTable(&doc);
        QVERIFY(t);
        QCOMPARE(int(t->format().alignment() & Qt::AlignHorizontal_Mask), alignment);
        // The left margin is in px, taken from \trleft for left-aligned tables only, per the rows
        // above.
        QCOMPARE(t->format().leftMargin(), leftMargin);
        const QList<QTextLength> widths = t->format().columnWidthConstraints();
        // Every column must have a constraint, and each must be a fixed length.
        QCOMPARE(widths.size(), t->columns());
        QCOMPARE(widths.value(0).rawValue(), firstWidth);
        qreal total = 0;
        for (const QTextLength& w : widths) {
            QCOMPARE(w.type(), QTextLength::FixedLength);
            total += w.rawValue();
        }
        // The sum must equal the right edge of the widest row, not exceed it.
        QCOMPARE(total, tableWidth);
    }

    // One border round every cell is drawn by the table, as separate borders at half the
    // width (two neighbours show it twice); borders of a cell's own need collapsed borders.
    void tableBorders_data() {
        // Each row supplies one or more table rows, followed by a plain paragraph.
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<bool>("collapsed");
        QTest::addColumn<qreal>("tableLine"); // width of the table's own line, in px
        QTest::addColumn<qreal>("ownBottom"); // the last row's first cell's own bottom border
        // The style of that own border, or else of the table's line.
        QTest::addColumn<int>("style");
        // Builds all four cell borders in the given style, each 30 twips wide.
        auto sides = [](const char* style) {
            QByteArray out;
            for (const char* side : {"t", "l", "b", "r"})
                out += QByteArray("\\clbrdr") + side + style + "\\brdrw30";
            return out;
        };
        // 30 twips per side is 2 px at 15 twips per pixel.
        const QByteArray all = sides("\\brdrs");
        // A 15-twip bottom border alone is 1 px.
        const QByteArray bottom = "\\clbrdrb\\brdrs\\brdrw15";
        // Two cells, each with the same border words before its \cellx.
        auto row = [](const QByteArray& cell) {
            return "\\trowd" + cell + "\\cellx2000" + cell +
                   "\\cellx4000\\pard\\intbl a\\cell b\\cell\\row";
        };
        const int solid = QTextFrameFormat::BorderStyle_Solid;
        // No width is drawn, so the style column of -1 is never compared.
        QTest::newRow("no borders") << row("") << false << 0.0 << 0.0 << -1;
        // Both rows have all four borders, so the table draws them: separate borders of 1 px each,
        // which the slot doubles to 2.
        QTest::newRow("one border round every cell")
            << row(all) + row(all) << false << 2.0 << 0.0 << solid;
        // Borders not on every side need collapsed borders; the table draws no line of its own and
        // the cell keeps its 1 px bottom.
        QTest::newRow("bottom borders only") << row(bottom) << true << 0.0 << 1.0 << solid;
        // Mixing a full grid row with a bottom-only row must still collapse, with the grid's 2 px
        // line kept as the table border.
        QTest::newRow("grid, then a row of its own")
            << row(all) + row(bottom) << true << 2.0 << 1.0 << solid;
        QTest::newRow("double border round every cell")
            << row(sides("\\brdrdb")) << false << 2.0 << 0.0
            << int(QTextFrameFormat::BorderStyle_Double);
        QTest::newRow("double bottom border") << row("\\clbrdrb\\brdrdb\\brdrw15") << true << 0.0
                                              << 1.0 << int(QTextFrameFormat::BorderStyle_Double);
        QTest::newRow("dotted bottom border") << row("\\clbrdrb\\brdrdot\\brdrw15") << true << 0.0
                                              << 1.0 << int(QTextFrameFormat::BorderStyle_Dotted);
    }

    void tableBorders() {
        QFETCH(QByteArray, rows);
        QFETCH(bool, collapsed);
        QFETCH(qreal, tableLine);
        QFETCH(qreal, ownBottom);
        QFETCH(int, style);
        QTextDocument doc;
        QVERIFY(TRtfReader::Read("{\\rtf1 " + rows + "\\pard after\\par}", &doc).ok);
        QTextTable* t = FirstTable(&doc);
        QVERIFY(t);
        const QTextTableFormat tf = t->format();
        QCOMPARE(tf.borderCollapse(), collapsed);
        // With separate borders the table's border() is half the drawn line, so it is doubled to
        // compare with the full 2 px.
        QCOMPARE(collapsed ? tf.border() : 2 * tf.border(), tableLine);
        // The last row's first cell carries the border of its own under test.
        const QTextTableCellFormat last = t->cellAt(t->rows() - 1, 0).format().toTableCellFormat();
        QCOMPARE(last.bottomBorder(), ownBottom);
        // The style is checked where a width exists: the cell's own bottom first, otherwise the
        // table's line.
        if (ownBottom > 0)
            QCOMPARE(int(last.bottomBorderStyle()), style);
        else if (tableLine > 0)
            QCOMPARE(int(tf.borderStyle()), style);
    }

    void nestedTable() {
        // The inner text runs at \itap2 and ends with \nestcell; the \nesttableprops group
        // supplies the inner row definition and \nestrow; \itap1 then returns to the outer cell
        // closed by \cell.
        const QByteArray rtf =
            "{\\rtf1\\trowd\\cellx5000\\pard\\intbl outer\\par"
            "\\pard\\intbl\\itap2 inner\\nestcell{\\*\\nesttableprops\\trowd\\cellx2000\\nestrow}"
            "\\pard\\intbl\\itap1\\cell\\row\\pard after\\par}";
        QTextDocument doc;
        QVERIFY(TRtfReader::Read(rtf, &doc).ok);
        QTextTable* outer = FirstTable(&doc);
        QVERIFY(outer);
        QTextCursor c = doc.find(QStringLiteral("inner"));
        QVERIFY(!c.isNull());
        // currentTable gives the innermost table around the cursor, which must differ from the
        // top-level one.
        QTextTable* inner = c.currentTable();
        QVERIFY(inner && inner != outer);
        // The inner table must sit inside the outer table rather than beside it.
        QCOMPARE(inner->parentFrame(), outer);
    }

    // Each picture test row gives the format name for QImage::save and the matching RTF blip word.
    void picture_data() {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QByteArray>("blip");
        QTest::newRow("png") << QByteArray("PNG") << QByteArray("\\pngblip");
        QTest::newRow("jpeg") << QByteArray("JPEG") << QByteArray("\\jpegblip");
    }

    void picture() {
        QFETCH(QByteArray, format);
        QFETCH(QByteArray, blip);
        // A 40 by 20 image with a known colour is encoded and embedded as hex.
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(Qt::red);
        QByteArray data;
        QBuffer buf(&data);
        buf.open(QIODevice::WriteOnly);
        QVERIFY(img.save(&buf, format.constData()));
        // 40 px shown at 1200 twips wide (80 px), scaled 50 % → 40 px; height 600 twips → 40 px.
        const QByteArray rtf =
            "{\\rtf1 a{\\*\\shppict{\\pict" + blip +
            "\\picw40\\pich20\\picwgoal1200\\pichgoal600\\picscalex50\\picscaley100 " +
            data.toHex() + "}}{\\nonshppict{\\pict\\wmetafile8 0100}}b}";
        QTextDocument doc;
        QVERIFY(TRtfReader::Read(rtf, &doc).ok);
        // The \nonshppict fallback must be ignored, leaving a single object replacement character
        // between a and b.
        QCOMPARE(doc.toPlainText(), QStringLiteral("a\uFFFCb"));
        QTextCursor c(&doc);
        // Position 2 is just after the object character, so charFormat reports the image's format.
        c.setPosition(2);
        const QTextImageFormat f = c.charFormat().toImageFormat();
        QVERIFY(f.isValid());
        QCOMPARE(f.width(), 40.0);
        QCOMPARE(f.height(), 40.0);
        const QImage stored =
            doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
        // The stored resource keeps the picture's own 40 by 20 pixels; only the shown size is
        // scaled.
        QCOMPARE(stored.size(), QSize(40, 20));
    }

    // A picture whose header reads well but whose data is cut short (its end and the last
    // bytes of its pixels lost) keeps its place and size, drawn blank; the same picture twice
    // is one resource.
    void damagedAndRepeatedPictures() {
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        QVERIFY(img.save(&buf, "PNG"));
        // With no goal sizes the picture is expected at its \picw and \pich size, 40 by 20.
        const QByteArray whole = "{\\pict\\pngblip\\picw40\\pich20 " + png.toHex() + "}";
        // Dropping the last 16 bytes removes the file's end and part of its pixel data, while the
        // header stays readable.
        const QByteArray cut =
            "{\\pict\\pngblip\\picw40\\pich20 " + png.left(png.size() - 16).toHex() + "}";
        QTextDocument doc;
        QVERIFY(TRtfReader::Read("{\\rtf1 " + whole + cut + whole + "}", &doc).ok);
        // Three pictures give three object replacement characters and no other text.
        QCOMPARE(doc.toPlainText(), QString(3, QChar::ObjectReplacementCharacter));
        QTextCursor c(&doc);
        QStringList names;
        // Positions 1 to 3 each follow one picture character, and each must keep the 40 by 20
        // size.
        for (int i = 1; i <= 3; ++i) {
            c.setPosition(i);
            const QTextImageFormat f = c.charFormat().toImageFormat();
            QCOMPARE(f.width(), 40.0);
            QCOMPARE(f.height(), 20.0);
            names.append(f.name());
        }
        // Identical data is stored under one resource name; the damaged picture gets a different
        // one.
        QCOMPARE(names.at(0), names.at(2));
        QVERIFY(names.at(0) != names.at(1));
        const QImage good =
            doc.resource(QTextDocument::ImageResource, QUrl(names.at(0))).value<QImage>();
        QCOMPARE(good.pixel(5, 5), QColor(Qt::blue).rgb());
        const QImage blank =
            doc.resource(QTextDocument::ImageResource, QUrl(names.at(1))).value<QImage>();
        QVERIFY(!blank.isNull());
        QVERIFY(blank.size() != QSize(40, 20));
    }

    // A metafile picture is shown as a blank image whose size comes from \picw and \pich in
    // hundredths of a millimetre.
    void metafileIsBlankPlaceholder() {
        QTextDocument doc;
        QVERIFY(
            TRtfReader::Read("{\\rtf1{\\pict\\wmetafile8\\picw2540\\pich1270 010009000003}}", &doc)
                .ok);
        QTextCursor c(&doc);
        c.setPosition(1);
        const QTextImageFormat f = c.charFormat().toImageFormat();
        QVERIFY(f.isValid());
        QCOMPARE(f.width(), 96.0); // 1 inch in hundredths of a millimetre
        // 1270 hundredths of a millimetre is half an inch, 48 px.
        QCOMPARE(f.height(), 48.0);
        // A placeholder image must be registered under the format's name so the document can draw
        // something.
        QVERIFY(
            !doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>().isNull());
    }

    void hyperlink_data() {
        QTest::addColumn<QByteArray>("inst");
        QTest::addColumn<QString>("href");
        // Quotes delimit a target with a space, and the space must stay in the href.
        QTest::newRow("quoted") << QByteArray("HYPERLINK \"http://example.com/a b\"")
                                << QStringLiteral("http://example.com/a b");
        QTest::newRow("bare") << QByteArray("HYPERLINK http://example.com")
                              << QStringLiteral("http://example.com");
        // In the C++ literal the doubled backslash becomes RTF's escaped backslash, so the
        // instruction text holds \l; the bookmark is appended after a # sign.
        QTest::newRow("with anchor")
            << QByteArray("HYPERLINK \"doc.rtf\" \\\\l \"top\"") << QStringLiteral("doc.rtf#top");
        // With only \l the href is the bare fragment.
        QTest::newRow("anchor only")
            << QByteArray("HYPERLINK \\\\l \"top\"") << QStringLiteral("#top");
        // The \o switch holds a tooltip, which must not enter the href.
        QTest::newRow("tooltip switch") << QByteArray("HYPERLINK \"mailto:a@b.c\" \\\\o \"Mail\"")
                                        << QStringLiteral("mailto:a@b.c");
        QTest::newRow("letters beyond ASCII")
            << QByteArray("HYPERLINK \"http://example.com/caf\\u233?s-\\u252?ber\"")
            << QStringLiteral("http://example.com/caf\u00e9s-\u00fcber");
    }

    // The field result "Link" must be the shown text and the only anchor; the space before b lies
    // outside the field.
    void hyperlink() {
        QFETCH(QByteArray, inst);
        QFETCH(QString, href);
        QTextDocument doc;
        QVERIFY(TRtfReader::Read(
                    "{\\rtf1 a {\\field{\\*\\fldinst " + inst + "}{\\fldrslt Link}} b}", &doc)
                    .ok);
        QCOMPARE(doc.toPlainText(), QStringLiteral("a Link b"));
        const QTextCharFormat f = At(&doc, QStringLiteral("Link")).charFormat();
        QVERIFY(f.isAnchor());
        QCOMPARE(f.anchorHref(), href);
        // The probe " b" inspects the space after the link, which must not carry the anchor.
        QVERIFY(!At(&doc, QStringLiteral(" b")).charFormat().isAnchor());
    }

    // What the file does not name is RTF's default: Letter paper, 1.25 and 1 inch margins.
    void pageSetup_data() {
        // Each row's words go right after \rtf1; sizes are compared after rounding to whole
        // millimetres.
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QSizeF>("paper"); // whole millimetres
        QTest::addColumn<QMarginsF>("margins");
        // Twips to millimetres is twips / 1440 × 25.4: 11906 gives 210 and 16838 gives 297;
        // margins 1134, 1417, 567 and 850 give 20, 25, 10 and 15, listed left, top, right, bottom.
        QTest::newRow("all named") << QByteArray("\\paperw11906\\paperh16838\\margl1134\\margr567"
                                                 "\\margt1417\\margb850")
                                   << QSizeF(210, 297) << QMarginsF(20, 25, 10, 15);
        // Letter paper is 12240 by 15840 twips, 215.9 by 279.4 mm, rounding to 216 by 279;
        // 1800-twip side margins give 31.75, rounding to 32, and 1440-twip top and bottom give 25.
        QTest::newRow("none named")
            << QByteArray() << QSizeF(216, 279) << QMarginsF(32, 25, 32, 25);
        QTest::newRow("margins only") << QByteArray("\\margl1134\\margr1134") << QSizeF(216, 279)
                                      << QMarginsF(20, 25, 20, 25);
        // The section's page size words set the paper without changing the default margins.
        QTest::newRow("section size only") << QByteArray("\\pgwsxn11906\\pghsxn16838")
                                           << QSizeF(210, 297) << QMarginsF(32, 25, 32, 25);
    }

    void pageSetup() {
        QFETCH(QByteArray, header);
        QFETCH(QSizeF, paper);
        QFETCH(QMarginsF, margins);
        QTextDocument doc;
        // The page setup is returned in the TRtfReadResult, not on the document.
        const TRtfReadResult r = TRtfReader::Read("{\\rtf1" + header + " x}", &doc);
        QVERIFY(r.ok);
        // Rounding to whole millimetres absorbs the fractions of the twip conversion.
        QCOMPARE(QSizeF(qRound(r.paperSizeMm.width()), qRound(r.paperSizeMm.height())), paper);
        QCOMPARE(QMarginsF(qRound(r.marginsMm.left()), qRound(r.marginsMm.top()),
                           qRound(r.marginsMm.right()), qRound(r.marginsMm.bottom())),
                 margins);
    }

    void background() {
        QTextDocument doc;
        // The background shape's fillColor is a decimal colour number; its three bytes are equal,
        // so their order does not affect the colour.
        const TRtfReadResult r = TRtfReader::Read(
            "{\\rtf1{\\*\\background{\\shp{\\*\\shpinst{\\sp{\\sn fillColor}{\\sv 15658734}}}}}x}",
            &doc);
        QVERIFY(r.ok);
        // 15658734 is 0xEEEEEE, set as the root frame's background.
        QCOMPARE(doc.rootFrame()->frameFormat().background().color(), QColor(0xEE, 0xEE, 0xEE));
    }

    void pageBreak() {
        QTextDocument doc;
        QVERIFY(TRtfReader::Read("{\\rtf1 a\\page b\\par}", &doc).ok);
        // \page ends the first paragraph, so a and b are separate blocks.
        QCOMPARE(doc.blockCount(), 2);
        // The block after \page carries the page break before it.
        QCOMPARE(doc.lastBlock().blockFormat().pageBreakPolicy(),
                 QTextFormat::PageBreak_AlwaysBefore);
    }

    void readFileErrors() {
        QTextDocument doc;
        // A path that cannot exist must fail the read rather than give an empty document.
        const TRtfReadResult r = TRtfReader::ReadFile(QStringLiteral("/nonexistent/x.rtf"), &doc);
        QVERIFY(!r.ok);
        // The error message must name the file so a failure can be traced.
        QVERIFY(r.error.contains(QLatin1String("x.rtf")));
    }
};

// QTEST_MAIN builds a main that runs every private slot, each with the rows of its _data slot.
QTEST_MAIN(TestRtfFormats)
#include "tst_formats.moc"
