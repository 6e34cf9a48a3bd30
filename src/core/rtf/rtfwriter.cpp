/*
 * Turns a QTextDocument, with optional header and footer documents, into one RTF byte string. The
 * Writer first walks the body and then each band, registering every font, colour and list it
 * meets, so that the font, colour and list tables are complete before writeHeader prints them.
 * Writing then goes header tables, page setup, the bands inside a \sectd section, and the body,
 * walking frames, tables, cells, blocks and fragments in that order. All writing appends to one
 * buffer, m_out. m_current tracks the character properties in force, so a fragment only switches
 * them when they differ. m_doc selects whose format indexes and picture names are meant, and
 * changing it drops the caches tied to them.
 */
#include "rtf/rtfwriter.h"

#include "rtf/itemprops.h"
#include "rtf/listnumbers.h"
#include "rtf/pictures.h"
#include "rtf/rtfescape.h"
#include "rtf/rtfprops.h"

#include <QFont>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <QVariant>
#include <cctype>

namespace {

// The name and tag the user gave a text run or picture, in groups other readers skip.
void appendItemProps(QByteArray& out, const QTextFormat& fmt) {
    // Each value goes in its own ignorable group, and an empty name or tag writes nothing. For
    // example, a run named "intro" with no tag adds only {\*\quillonname intro}.
    for (const auto& [property, word] : {std::pair{ItemProps::Name, "{\\*\\quillonname "},
                                         std::pair{ItemProps::Tag, "{\\*\\quillontag "}}) {
        const QString value = fmt.stringProperty(property);
        if (value.isEmpty())
            continue;
        out.append(word);
        RtfEscape::appendText(out, value);
        out.append('}');
    }
}

// QTextDocument lengths are logical pixels at 96 dpi; RTF lengths are twips (1/1440 inch).
constexpr double kTwipsPerPx = 15.0;
// About 56.69 twips per millimetre, so a 210 mm page width becomes qRound(210 * 56.69) = 11906
// twips.
constexpr double kTwipsPerMm = 1440.0 / 25.4;
constexpr int kMaxTwips = 31680; // 22 inches, RTF's largest page

// Whether out ends in a control word (\word or \wordN), after which text needs a space as the
// delimiter; after a group brace or a control symbol a space would be text.
bool endsWithControlWord(const QByteArray& out) {
    // Walks back over the trailing letters, digits and '-' that could form the word and its
    // parameter. For "\fi-360" this stops just after the backslash.
    qsizetype i = out.size();
    while (i > 0 && (isalnum(uchar(out.at(i - 1))) || out.at(i - 1) == '-'))
        --i;
    // There is no control word if nothing was skipped, if the output ends in a brace, if no
    // backslash comes before the run, or if the run does not start with a letter (as after
    // "\'0a").
    if (i == 0 || i == out.size() || out.at(i - 1) != '\\' || !isalpha(uchar(out.at(i))))
        return false;
    qsizetype slashes = 0;
    // Counts the backslashes just before the word. "\b" has one, so it is a control word. "\\b"
    // has two: an escaped backslash followed by the text "b".
    while (i - 1 - slashes >= 0 && out.at(i - 1 - slashes) == '\\')
        ++slashes;
    return slashes % 2 == 1; // an even run is escaped backslashes followed by text
}

int pxToTwips(double px) {
    // At 15 twips per pixel, 40 px gives 600 twips and 2.5 px gives 38 after rounding.
    return qRound(px * kTwipsPerPx);
}

// A cell's sides as RTF names them and as the cell's format holds them.
struct CellSide {
    // The RTF border keyword for the side. The three property ids are the cell format's width,
    // style and brush entries for the same side.
    const char* word;
    QTextFormat::Property width, style, brush;
};
// Listed in top, left, bottom, right order. This is the order in which collectFrame registers
// border colours and writeRowDefinition writes the sides.
constexpr CellSide kCellSides[] = {
    {"\\clbrdrt", QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle,
     QTextFormat::TableCellTopBorderBrush},
    {"\\clbrdrl", QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle,
     QTextFormat::TableCellLeftBorderBrush},
    {"\\clbrdrb", QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle,
     QTextFormat::TableCellBottomBorderBrush},
    {"\\clbrdrr", QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle,
     QTextFormat::TableCellRightBorderBrush},
};

// Whether the cell draws this side itself (only collapsed borders draw a cell's own).
bool HasOwnBorder(const QTextTableFormat& table, const QTextCharFormat& cell,
                  const CellSide& side) {
    // All three tests must hold: collapsed borders, a positive width that is actually set, and a
    // style other than None. A cell whose width is set to 0 therefore has no own border, and
    // writeRowDefinition also leaves the table's border off that side.
    return table.borderCollapse() && cell.hasProperty(side.width) &&
           cell.doubleProperty(side.width) > 0 &&
           QTextFrameFormat::BorderStyle(cell.intProperty(side.style)) !=
               QTextFrameFormat::BorderStyle_None;
}

// One embedded picture, encoded once however often the document shows it.
struct Picture {
    // Taken from the encoder's reported format. Anything other than png or jpeg leaves this empty,
    // and writePicture then skips the image.
    QByteArray blipKeyword; // "\pngblip" or "\jpegblip"; empty when the image is unusable
    // The encoded image bytes, written out as hex digits.
    QByteArray data;
    // The image's own pixel size. It is used for \picw/\pich and as the fallback display size.
    QSize pixels;
};

// A Writer is built and used for exactly one run(). Its tables and caches fill up during that run
// and are never reset between runs.
class Writer {
public:
    // m_doc starts as the body, so run()'s buffer reserve and default-font lookup use the body
    // document.
    Writer(const QTextDocument& doc, const TRtfPageSetup& page, const TRtfHeaderFooter& bands)
        : m_body(&doc), m_doc(&doc), m_page(page) {
        // Empty ones are left out, as Word leaves out a header nobody wrote.
        if (bands.header && !bands.header->isEmpty() && bands.header != &doc)
            m_header = bands.header;
        // A band that is null, empty, or the body itself is treated as absent.
        if (bands.footer && !bands.footer->isEmpty() && bands.footer != &doc)
            m_footer = bands.footer;
    }

    // Collects first, then writes. Returns the whole RTF document.
    QByteArray run();

private:
    // Collecting the tables written in the header, in order of first use.
    void collectFrame(const QTextFrame* frame);
    void collectBlock(const QTextBlock& block);
    void collectCharFormat(const QTextCharFormat& fmt);
    int fontIndex(const QString& family);
    int colorIndex(const QColor& color);

    void writeHeader();
    void writeListTable();
    void writeBand(const char* destination, const QTextDocument* band, int availTwips);
    void useDocument(const QTextDocument* doc);
    void writeFrame(const QTextFrame* frame, int depth, int availTwips);
    void writeTable(const QTextTable* table, int depth, int availTwips);
    void writeCell(const QTextTableCell& cell, int depth, int availTwips);
    void writeRowDefinition(const QTextTable* table, int row, const QList<int>& edges);
    void writeBlock(const QTextBlock& block, int depth, const char* end);
    void writeParagraphProperties(const QTextBlock& block, int depth);
    void writeFragment(const QTextFragment& fragment);
    void writePicture(const QTextImageFormat& fmt);
    void writeRuler(const QTextBlockFormat& bf);
    void writeParaBorders(const QTextBlockFormat& bf);
    void writeBorder(const char* side, qreal width, QTextFrameFormat::BorderStyle style,
                     const QBrush& brush);

    QFont resolvedFont(const QTextCharFormat& fmt) const;
    const QByteArray& charProperties(int formatIndex);
    QByteArray charPropertiesFor(const QTextCharFormat& fmt);
    QString listMarker(const QTextBlock& block) const;
    QList<int> columnEdges(const QTextTable* table, int availTwips) const;
    const Picture& picture(const QString& name);

    void word(const char* controlWord) { m_out.append(controlWord); }
    void word(const char* controlWord, int value) {
        m_out.append(controlWord);
        m_out.append(QByteArray::number(value));
    }
    void text(const QString& s) { RtfEscape::appendText(m_out, s); }
    void switchCharProperties(const QByteArray& props);

    // The main document. It owns the page background and the default font that heads the font
    // table.
    const QTextDocument* m_body;
    // Null unless the constructor accepted a non-empty header distinct from the body. The same
    // applies to m_footer.
    const QTextDocument* m_header = nullptr;
    const QTextDocument* m_footer = nullptr;
    const QTextDocument* m_doc; // the one being collected or written: the body or a band
    const TRtfPageSetup m_page;
    QByteArray m_out;

    // Font families in first-use order. The position in this list is the \fN number, and
    // m_fontIndex maps a family back to it.
    QStringList m_fonts;
    QHash<QString, int> m_fontIndex;
    // Opaque RGB values. Entry i is written as colour i + 1, because the table's first entry is
    // the empty automatic colour.
    QList<QRgb> m_colors;
    QHash<QRgb, int> m_colorIndex;
    // Lists in first-use order. m_listIndex gives each one its 1-based \ls and \listid number.
    QList<const QTextList*> m_lists;
    QHash<const QTextList*, int> m_listIndex;
    // Cache from the current document's format index to its character-property string. It is
    // cleared when m_doc changes.
    QHash<int, QByteArray> m_charProps;
    // Cache of encoded pictures by image name, so an image shown many times is encoded once per
    // document.
    QHash<QString, Picture> m_pictures;
    QByteArray m_current; // the character properties in force at the end of the output
    // Set by a paragraph that breaks after itself. The next paragraph written then gets \pagebb
    // instead.
    bool m_pageBreakPending = false;
};

QByteArray Writer::run() {
    // Reserves twice the character count, but at least 4096 bytes. This saves repeated growth for
    // typical text.
    m_out.reserve(qMax<qsizetype>(4096, m_doc->characterCount() * 2));
    // Registered before anything else so the default font is index 0, which matches the \deff0 in
    // the header.
    fontIndex(resolvedFont(QTextCharFormat()).family()); // \deff0: the document's font
    // Collection must run before writeHeader, because the header prints the font, colour and list
    // tables that this pass fills.
    collectFrame(m_body->rootFrame());
    // Header and footer share the body's font, colour and list tables.
    for (const QTextDocument* band : {m_header, m_footer}) {
        if (band) {
            // Switches m_doc so that the band's own format indexes and default font are used while
            // collecting it.
            useDocument(band);
            collectFrame(band->rootFrame());
        }
    }
    // writeHeader reads the tab stop distance, indent width and page background from m_doc, so the
    // body has to be current again.
    useDocument(m_body);
    writeHeader();

    // The writable width between the margins, never under 1440 twips. For example, a 210 mm page
    // with 25 mm margins gives 160 * 56.69 = 9071 twips.
    const int textWidth = qMax(1440, qRound((m_page.paperSizeMm.width() - m_page.marginsMm.left() -
                                             m_page.marginsMm.right()) *
                                            kTwipsPerMm));
    if (m_header || m_footer) {
        // Where Word puts them: in the section's properties, before its first paragraph.
        m_out.append("\\sectd\r\n");
        if (m_header)
            writeBand("{\\header\r\n", m_header, textWidth);
        if (m_footer)
            writeBand("{\\footer\r\n", m_footer, textWidth);
    }
    writeFrame(m_body->rootFrame(), 0, textWidth);
    // Closes the {\rtf1 group opened by writeHeader.
    m_out.append("}\r\n");
    return m_out;
}

// Format indexes and picture names are the document's own: what was worked out for one
// document does not hold for another.
void Writer::useDocument(const QTextDocument* doc) {
    // Re-selecting the same document keeps its caches, so the repeated switches back to the body
    // cost nothing.
    if (doc == m_doc)
        return;
    m_doc = doc;
    // Format indexes and picture names mean different things in another document, so cached
    // results cannot carry over.
    m_charProps.clear();
    m_pictures.clear();
}

// A band is a group of its own: the character properties in force before it are in force
// again after it.
void Writer::writeBand(const char* destination, const QTextDocument* band, int availTwips) {
    // The band starts with no known character properties and no pending page break, so its first
    // run always writes its own properties. The body's state is put back afterwards.
    const QByteArray current = m_current;
    const bool pageBreak = m_pageBreakPending;
    m_current.clear();
    m_pageBreakPending = false;
    useDocument(band);
    m_out.append(destination);
    writeFrame(band->rootFrame(), 0, availTwips);
    m_out.append("}\r\n");
    useDocument(m_body);
    m_current = current;
    m_pageBreakPending = pageBreak;
}

// ---- collecting ----------------------------------------------------------------------------

void Writer::collectFrame(const QTextFrame* frame) {
    // A table is walked cell by cell instead of as a plain frame, so that the table's border
    // colour and each cell's shading and own border colours are registered too.
    if (auto* table = qobject_cast<const QTextTable*>(frame)) {
        const QTextTableFormat tf = table->format();
        if (tf.borderBrush().style() != Qt::NoBrush)
            colorIndex(tf.borderBrush().color());
        for (int r = 0; r < table->rows(); ++r)
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // cellAt returns the spanning cell for every position it covers. Only its top-left
                // position is visited, so merged content is collected once.
                if (cell.row() != r || cell.column() != c)
                    continue;
                const QTextCharFormat cf = cell.format();
                if (cf.background().style() != Qt::NoBrush)
                    colorIndex(cf.background().color());
                for (const CellSide& side : kCellSides)
                    if (HasOwnBorder(tf, cf, side) &&
                        cf.brushProperty(side.brush).style() != Qt::NoBrush)
                        colorIndex(cf.brushProperty(side.brush).color());
                for (auto it = cell.begin(); !it.atEnd(); ++it) {
                    if (it.currentFrame())
                        collectFrame(it.currentFrame());
                    else
                        collectBlock(it.currentBlock());
                }
            }
        return;
    }
    // A plain frame: every child is collected in document order, recursing into nested frames and
    // tables.
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (it.currentFrame())
            collectFrame(it.currentFrame());
        else
            collectBlock(it.currentBlock());
    }
}

void Writer::collectBlock(const QTextBlock& block) {
    const QTextBlockFormat bf = block.blockFormat();
    if (bf.background().style() != Qt::NoBrush)
        colorIndex(bf.background().color());
    // A ruler colour is registered only when the property is present. The paragraph border colour
    // is registered only when it is valid, matching the checks made when writing.
    if (bf.hasProperty(ItemProps::RulerColor))
        colorIndex(bf.colorProperty(ItemProps::RulerColor));
    if (bf.colorProperty(ParaProps::BorderColor).isValid())
        colorIndex(bf.colorProperty(ParaProps::BorderColor));
    // A list gets its number the first time one of its blocks is seen. The first list becomes 1,
    // the next 2, and so on.
    if (QTextList* list = block.textList(); list && !m_listIndex.contains(list)) {
        m_listIndex.insert(list, int(m_lists.size()) + 1);
        m_lists.append(list);
    }
    // The block's own character format is what the paragraph mark is written with, so its font and
    // colours need table entries too.
    collectCharFormat(block.charFormat());
    for (auto it = block.begin(); !it.atEnd(); ++it)
        collectCharFormat(it.fragment().charFormat());
}

void Writer::collectCharFormat(const QTextCharFormat& fmt) {
    fontIndex(resolvedFont(fmt).family());
    if (fmt.foreground().style() != Qt::NoBrush)
        colorIndex(fmt.foreground().color());
    if (fmt.background().style() != Qt::NoBrush)
        colorIndex(fmt.background().color());
}

// Returns the existing index for a family seen before. Otherwise the family is appended, so the
// first new family after the default becomes 1.
int Writer::fontIndex(const QString& family) {
    auto it = m_fontIndex.constFind(family);
    if (it != m_fontIndex.constEnd())
        return *it;
    const int index = int(m_fonts.size());
    m_fonts.append(family);
    m_fontIndex.insert(family, index);
    return index;
}

// Index into the colour table; entry 0 is the "automatic" colour, so real colours start at 1.
int Writer::colorIndex(const QColor& color) {
    // Alpha is forced to opaque, so colours that differ only in transparency share one entry.
    // Because the index is taken after the append, the first colour gets 1.
    const QRgb rgb = color.toRgb().rgb() | 0xff000000u;
    auto it = m_colorIndex.constFind(rgb);
    if (it != m_colorIndex.constEnd())
        return *it;
    m_colors.append(rgb);
    const int index = int(m_colors.size());
    m_colorIndex.insert(rgb, index);
    return index;
}

// ---- header --------------------------------------------------------------------------------

void Writer::writeHeader() {
    // Opens the document group that run() closes at the end.
    m_out.append("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n{\\fonttbl");
    // Each entry is written as {\fN\fnil\fcharset0 Family;} with N matching m_fontIndex.
    for (int i = 0; i < m_fonts.size(); ++i) {
        word("{\\f", i);
        m_out.append("\\fnil\\fcharset0 ");
        text(m_fonts.at(i));
        m_out.append(";}");
    }
    // The lone ';' is the empty automatic colour at index 0, which is why colorIndex starts
    // counting at 1.
    m_out.append("}\r\n{\\colortbl;");
    for (QRgb rgb : std::as_const(m_colors)) {
        word("\\red", qRed(rgb));
        word("\\green", qGreen(rgb));
        word("\\blue", qBlue(rgb));
        m_out.append(';');
    }
    m_out.append("}\r\n");

    const QFont base = resolvedFont(QTextCharFormat());
    m_out.append("{\\stylesheet{\\ql\\f0");
    // \fs is in half-points: a 12 pt default becomes \fs24. It is kept at 1 or more.
    word("\\fs", qMax(1, qRound(base.pointSizeF() * 2)));
    m_out.append(" Normal;}}\r\n");

    writeListTable();
    m_out.append("{\\*\\generator Quillon;}");

    const QSizeF paper = m_page.paperSizeMm;
    // Paper and margins are converted from millimetres. The paper is marked \landscape only when
    // it is wider than it is tall.
    word("\\paperw", qRound(paper.width() * kTwipsPerMm));
    word("\\paperh", qRound(paper.height() * kTwipsPerMm));
    word("\\margl", qRound(m_page.marginsMm.left() * kTwipsPerMm));
    word("\\margr", qRound(m_page.marginsMm.right() * kTwipsPerMm));
    word("\\margt", qRound(m_page.marginsMm.top() * kTwipsPerMm));
    word("\\margb", qRound(m_page.marginsMm.bottom() * kTwipsPerMm));
    if (paper.width() > paper.height())
        word("\\landscape");
    // The default tab distance, converted from pixels and kept at least 1 twip.
    word("\\deftab", qMax(1, pxToTwips(m_doc->defaultTextOption().tabStopDistance())));
    const QBrush page = m_doc->rootFrame()->frameFormat().background();
    if (page.style() != Qt::NoBrush) {
        // The page colour: a background shape filled with it (a BGR number), and the word
        // that asks readers to show it.
        const QRgb rgb = page.color().rgb();
        word("\\viewbksp", 1);
        m_out.append("\r\n{\\*\\background{\\shp{\\*\\shpinst{\\sp{\\sn fillColor}{\\sv ");
        // Packs red into the low byte and blue into the high one. Pure red writes 255 and pure
        // blue writes 16711680.
        m_out.append(QByteArray::number(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16)));
        m_out.append("}}{\\sp{\\sn fFilled}{\\sv 1}}}}}");
    }
    m_out.append("\r\n");
}

// Maps a Qt list style to the RTF level numbering value. 23 is the value given to the three bullet
// styles, for which the marker is a bullet character. 255 is the value for any other style, which
// gets no marker.
int levelNumberFormat(QTextListFormat::Style style) {
    switch (style) {
    case QTextListFormat::ListDecimal:
        return 0;
    case QTextListFormat::ListUpperRoman:
        return 1;
    case QTextListFormat::ListLowerRoman:
        return 2;
    case QTextListFormat::ListUpperAlpha:
        return 3;
    case QTextListFormat::ListLowerAlpha:
        return 4;
    case QTextListFormat::ListDisc:
    case QTextListFormat::ListCircle:
    case QTextListFormat::ListSquare:
        return 23;
    default:
        return 255;
    }
}

// Circle and square get their own bullet characters; every other style gets the round bullet.
QString bulletFor(QTextListFormat::Style style) {
    switch (style) {
    case QTextListFormat::ListCircle:
        return QString(QChar(0x25E6));
    case QTextListFormat::ListSquare:
        return QString(QChar(0x25AA));
    default:
        return QString(QChar(0x2022));
    }
}

QString numberSuffix(const QTextListFormat& fmt) {
    // A list that never set a suffix gets ".", so a decimal list reads "1.", "2.", and so on.
    return fmt.hasProperty(QTextFormat::ListNumberSuffix) ? fmt.numberSuffix()
                                                          : QStringLiteral(".");
}

// Each QTextList becomes one list of nine levels, all in the list's own style, so that a
// reader numbering by level still shows the list as the document does.
void Writer::writeListTable() {
    if (m_lists.isEmpty())
        return;
    // One indent step in twips, used to push each level further right.
    const int indentTwips = pxToTwips(m_doc->indentWidth());
    m_out.append("{\\*\\listtable\r\n");
    // List i is written with template and list id i + 1. This matches m_listIndex and the \ls
    // numbers in the override table.
    for (int i = 0; i < m_lists.size(); ++i) {
        const QTextListFormat fmt = m_lists.at(i)->format();
        const int nfc = levelNumberFormat(fmt.style());
        const int listId = i + 1;
        word("{\\list\\listtemplateid", listId);
        m_out.append("\\listhybrid");
        for (int level = 0; level < 9; ++level) {
            word("{\\listlevel\\levelnfc", nfc);
            word("\\levelnfcn", nfc);
            m_out.append("\\leveljc0\\leveljcn0\\levelfollow0");
            // Every level starts at the list's start number.
            word("\\levelstartat", ListStart(fmt));
            m_out.append("\\levelspace0\\levelindent0{\\leveltext");
            QByteArray numbers;
            if (nfc == 23) {
                // Bullet level text: length 1 followed by the bullet. Such a level has no number
                // placeholder, so \levelnumbers stays empty.
                m_out.append("\\'01");
                text(bulletFor(fmt.style()));
            } else if (nfc == 255) {
                // Length 0: the level shows no marker.
                m_out.append("\\'00");
            } else {
                const QString prefix = fmt.numberPrefix();
                const QString suffix = numberSuffix(fmt);
                // The level text's first byte is its length: prefix, one placeholder and suffix.
                // No prefix with suffix "." gives 2, written "\'02". The value is capped at 255 so
                // it fits in the byte.
                const int length = int(prefix.size() + 1 + suffix.size());
                m_out.append(QByteArray("\\'") +
                             QByteArray::number(qMin(length, 255), 16).rightJustified(2, '0'));
                text(prefix);
                // The placeholder for this level's number, \'00 to \'08, since level runs 0 to 8.
                m_out.append(QByteArray("\\'0") + QByteArray::number(level));
                text(suffix);
                // \levelnumbers holds the 1-based position of the placeholder in the level text:
                // just past the prefix, so "\'01" when there is no prefix.
                numbers = QByteArray("\\'") +
                          QByteArray::number(int(prefix.size()) + 1, 16).rightJustified(2, '0');
            }
            m_out.append(";}{\\levelnumbers");
            m_out.append(numbers);
            m_out.append(";}");
            word("\\fi", -360);
            // Level n is indented n + 1 steps with a 360-twip hanging marker. With 40 px steps,
            // level 0 gets \li600 and level 2 gets \li1800.
            word("\\li", indentTwips * (level + 1));
            word("\\lin", indentTwips * (level + 1));
            m_out.append("}");
        }
        word("{\\listname ;}\\listid", listId);
        m_out.append("}\r\n");
    }
    m_out.append("}\r\n{\\*\\listoverridetable\r\n");
    // One override per list, so that \lsN in a paragraph refers to list N with no overrides.
    for (int i = 0; i < m_lists.size(); ++i) {
        word("{\\listoverride\\listid", i + 1);
        word("\\listoverridecount0\\ls", i + 1);
        m_out.append("}\r\n");
    }
    m_out.append("}\r\n");
}

// ---- body ----------------------------------------------------------------------------------

// depth is the table nesting level of the frame's paragraphs: 0 in the body, 1 in a cell of a
// top-level table, 2 in a nested table and so on.
void Writer::writeFrame(const QTextFrame* frame, int depth, int availTwips) {
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        // A table nested in this frame puts its paragraphs one level deeper. Other frames keep the
        // same depth and width.
        if (QTextFrame* child = it.currentFrame()) {
            if (auto* table = qobject_cast<QTextTable*>(child))
                writeTable(table, depth + 1, availTwips);
            else
                writeFrame(child, depth, availTwips);
        } else {
            // Every paragraph ends with its mark, the last one too: readers (ours, Word's,
            // LibreOffice's) take a final \par as the end of the document, not a new paragraph.
            writeBlock(it.currentBlock(), depth, "\\par");
        }
    }
}

QList<int> Writer::columnEdges(const QTextTable* table, int availTwips) const {
    const QTextTableFormat tf = table->format();
    const int columns = table->columns();
    // The table fills the available width unless it sets its own. A 50% table in 9000 twips is
    // 4500 twips wide.
    int tableWidth = availTwips;
    const QTextLength width = tf.width();
    if (width.type() == QTextLength::FixedLength)
        tableWidth = pxToTwips(width.rawValue());
    else if (width.type() == QTextLength::PercentageLength)
        tableWidth = qRound(availTwips * width.rawValue() / 100.0);

    const QList<QTextLength> constraints = tf.columnWidthConstraints();
    QList<int> widths(columns, -1);
    int fixedTotal = 0;
    int variable = columns;
    // Column constraints are used only when there is exactly one per column. Fixed and percentage
    // columns take their width out of the table's width; the rest share what is left.
    if (constraints.size() == columns) {
        for (int c = 0; c < columns; ++c) {
            const QTextLength& len = constraints.at(c);
            if (len.type() == QTextLength::FixedLength)
                widths[c] = pxToTwips(len.rawValue());
            else if (len.type() == QTextLength::PercentageLength)
                widths[c] = qRound(tableWidth * len.rawValue() / 100.0);
            else
                continue;
            fixedTotal += widths[c];
            --variable;
        }
    }
    // Each unconstrained column gets an equal part of the remainder, at least 144 twips. With 9000
    // twips, one fixed column of 1500 and two free ones, each free column gets 3750.
    const int share = variable > 0 ? qMax(144, (tableWidth - fixedTotal) / variable) : 0;
    qint64 total = 0;
    for (int c = 0; c < columns; ++c) {
        // Every width is at least 1 twip. Later edges therefore always lie strictly right of
        // earlier ones.
        widths[c] = qMax(1, widths[c] < 0 ? share : widths[c]);
        total += widths[c];
    }
    // Readers take a right edge beyond 22 inches for damage: a wider table is written at the
    // widest it can be, so reading it back gives the widths written.
    const int room = kMaxTwips - qMax(0, pxToTwips(tf.leftMargin()));
    if (total > room) {
        // Scaling with room minus the column count and adding 1 to each truncated width keeps the
        // total within room, while leaving every column at least 1 twip wide.
        const double scale = double(room - columns) / double(total);
        for (int c = 0; c < columns; ++c)
            widths[c] = 1 + int(widths[c] * scale);
    }
    QList<int> edges;
    edges.reserve(columns);
    int x = 0;
    // Edges are running sums from the table's left. Widths 1500, 3750 and 3750 give edges 1500,
    // 5250 and 9000.
    for (int c = 0; c < columns; ++c) {
        x += widths[c];
        edges.append(x);
    }
    return edges;
}

void Writer::writeBorder(const char* side, qreal width, QTextFrameFormat::BorderStyle style,
                         const QBrush& brush) {
    m_out.append(side);
    // Dash-dot styles fall back to a plain dash, and solid or unknown styles become a single line.
    switch (style) {
    case QTextFrameFormat::BorderStyle_Dotted:
        m_out.append("\\brdrdot");
        break;
    case QTextFrameFormat::BorderStyle_Dashed:
    case QTextFrameFormat::BorderStyle_DotDash:
    case QTextFrameFormat::BorderStyle_DotDotDash:
        m_out.append("\\brdrdash");
        break;
    case QTextFrameFormat::BorderStyle_Double:
        m_out.append("\\brdrdb");
        break;
    default:
        m_out.append("\\brdrs");
        break;
    }
    // Width in twips, kept between 1 and 75. A 2 px border becomes \brdrw30, and a 10 px one is
    // held at 75.
    word("\\brdrw", qBound(1, pxToTwips(width), 75));
    if (brush.style() != Qt::NoBrush)
        word("\\brdrcf", colorIndex(brush.color()));
}

void Writer::writeRowDefinition(const QTextTable* table, int row, const QList<int>& edges) {
    const QTextTableFormat tf = table->format();
    const int gap = pxToTwips(tf.cellPadding());
    // The cell padding becomes the half-gap between cells. writeTable subtracts it twice from each
    // cell's text width.
    word("\\trowd\\trgaph", gap);
    const int left = pxToTwips(tf.leftMargin());
    word("\\trleft", left);
    if (tf.alignment() & Qt::AlignHCenter)
        word("\\trqc");
    else if (tf.alignment() & Qt::AlignRight)
        word("\\trqr");
    // Rows inside the header row count are marked to repeat as table headers.
    if (row < tf.headerRowCount())
        word("\\trhdr");
    const bool borders = tf.border() > 0 && tf.borderStyle() != QTextFrameFormat::BorderStyle_None;
    for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cell = table->cellAt(row, c);
        // cellAt returns the spanning cell for covered positions. The row where a vertical span
        // starts gets \clvmgf and the rows below get \clvmrg. Columns work the same way with
        // \clmgf/\clmrg.
        if (cell.rowSpan() > 1 && cell.row() == row)
            word("\\clvmgf");
        else if (cell.row() < row)
            word("\\clvmrg");
        if (cell.columnSpan() > 1 && cell.column() == c)
            word("\\clmgf");
        else if (cell.column() < c)
            word("\\clmrg");
        const QTextTableCellFormat cf = cell.format().toTableCellFormat();
        switch (cf.verticalAlignment()) {
        case QTextCharFormat::AlignMiddle:
            word("\\clvertalc");
            break;
        case QTextCharFormat::AlignBottom:
            word("\\clvertalb");
            break;
        default:
            word("\\clvertalt");
            break;
        }
        // A side with a border of the cell's own has it; the others the table's, if any,
        // except a side the cell turned off itself (collapsed borders: width 0 or no style).
        for (const CellSide& side : kCellSides) {
            if (HasOwnBorder(tf, cf, side))
                writeBorder(side.word, cf.doubleProperty(side.width),
                            QTextFrameFormat::BorderStyle(cf.intProperty(side.style)),
                            cf.brushProperty(side.brush));
            else if (borders && !(tf.borderCollapse() && cf.hasProperty(side.width)))
                writeBorder(side.word, TableLineWidth(tf), tf.borderStyle(), tf.borderBrush());
        }
        if (cf.background().style() != Qt::NoBrush)
            word("\\clcbpat", colorIndex(cf.background().color()));
        // Cell edges are measured from the margin; the row starts at \\trleft.
        word("\\cellx", left + edges.at(c));
    }
}

// Rows are written one after another. A top-level table puts each row's definition before its
// cells, and a nested one puts it after them.
void Writer::writeTable(const QTextTable* table, int depth, int availTwips) {
    const QList<int> edges = columnEdges(table, availTwips);
    const int gap = pxToTwips(table->format().cellPadding());
    for (int r = 0; r < table->rows(); ++r) {
        if (depth == 1) {
            writeRowDefinition(table, r, edges);
            m_out.append("\r\n");
        }
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            const int left = c == 0 ? 0 : edges.at(c - 1);
            // The width left for a cell's text: its column width less the gap on both sides, at
            // least 144 twips. Edges 1500 and 5250 with a 75-twip gap leave 3600 for the second
            // cell.
            const int cellWidth = qMax(144, edges.at(c) - left - 2 * gap);
            if (cell.row() != r || cell.column() != c) {
                // A merged-over cell still needs its (empty) cell mark.
                m_out.append("\\pard\\plain\\intbl");
                if (depth > 1)
                    word("\\itap", depth);
                m_out.append(depth > 1 ? "\\nestcell\r\n" : "\\cell\r\n");
                continue;
            }
            writeCell(cell, depth, cellWidth);
        }
        if (depth == 1) {
            m_out.append("\\row\r\n");
        } else {
            // A nested row's definition goes in the \*\nesttableprops group after its cells,
            // followed by a paragraph that only readers without nested-table support show.
            m_out.append("{\\*\\nesttableprops");
            writeRowDefinition(table, r, edges);
            m_out.append("\\nestrow}{\\nonesttables\\par}\r\n");
        }
    }
}

void Writer::writeCell(const QTextTableCell& cell, int depth, int availTwips) {
    // The cell's last paragraph ends with the cell mark instead of \par. Earlier paragraphs keep
    // \par.
    const QTextBlock lastBlock = cell.lastCursorPosition().block();
    const char* cellEnd = depth > 1 ? "\\nestcell" : "\\cell";
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            if (auto* table = qobject_cast<QTextTable*>(child))
                writeTable(table, depth + 1, availTwips);
            else
                writeFrame(child, depth, availTwips);
        } else {
            const QTextBlock block = it.currentBlock();
            writeBlock(block, depth, block == lastBlock ? cellEnd : "\\par");
        }
    }
}

QString Writer::listMarker(const QTextBlock& block) const {
    // Only called for blocks that are in a list. A bullet list gives its bullet, an unnumbered one
    // an empty string, and a numbered one the item's own text.
    const QTextList* list = block.textList();
    const int nfc = levelNumberFormat(list->format().style());
    if (nfc == 23)
        return bulletFor(list->format().style());
    if (nfc == 255)
        return QString();
    return ListItemText(block); // counting from the list's start number
}

void Writer::writeParagraphProperties(const QTextBlock& block, int depth) {
    const QTextBlockFormat bf = block.blockFormat();
    if (depth > 0)
        word("\\intbl");
    if (depth > 1)
        word("\\itap", depth);
    if (bf.layoutDirection() == Qt::RightToLeft)
        word("\\rtlpar");

    const Qt::Alignment align = bf.alignment() & Qt::AlignHorizontal_Mask;
    // Justify is checked first, then centre. Both right and trailing alignment become \qr, and
    // anything else is left-aligned.
    if (align & Qt::AlignJustify)
        word("\\qj");
    else if (align & Qt::AlignHCenter)
        word("\\qc");
    else if ((align & Qt::AlignRight) || (align & Qt::AlignTrailing))
        word("\\qr");
    else
        word("\\ql");

    const QTextList* list = block.textList();
    const double indentWidth = m_doc->indentWidth();
    // The left indent in pixels adds the margin, the block's own indent steps and, for list items,
    // the list's indent steps.
    double left = bf.leftMargin() + bf.indent() * indentWidth;
    int firstLine = pxToTwips(bf.textIndent());
    if (list) {
        left += list->format().indent() * indentWidth;
        // Qt hangs the marker left of the text; RTF needs a hanging first line for that.
        if (firstLine == 0)
            firstLine = -qMin(360, pxToTwips(left));
    }
    if (firstLine != 0)
        word("\\fi", firstLine);
    if (left != 0)
        word("\\li", pxToTwips(left));
    if (bf.rightMargin() != 0)
        word("\\ri", pxToTwips(bf.rightMargin()));
    // A word processor makes room above and below a border itself: \sb and \sa are the
    // spacing without it (the reader adds it back).
    const double top = qMax(0.0, bf.topMargin() - ParaProps::BorderRoom(bf, ParaProps::BorderTop));
    const double bottom =
        qMax(0.0, bf.bottomMargin() - ParaProps::BorderRoom(bf, ParaProps::BorderBottom));
    if (top != 0)
        word("\\sb", pxToTwips(top));
    if (bottom != 0)
        word("\\sa", pxToTwips(bottom));

    switch (bf.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // Proportional height in percent maps onto 240 twips per single line: 150% writes
        // \sl360\slmult1.
        word("\\sl", qRound(240 * bf.lineHeight() / 100.0));
        word("\\slmult1");
        break;
    case QTextBlockFormat::FixedHeight:
        // A negative \sl asks for exactly this height, and the positive one below asks for at
        // least this height.
        word("\\sl", -pxToTwips(bf.lineHeight()));
        word("\\slmult0");
        break;
    case QTextBlockFormat::MinimumHeight:
        word("\\sl", pxToTwips(bf.lineHeight()));
        word("\\slmult0");
        break;
    default:
        break;
    }

    // A break after the previous paragraph is written as a break before this one. The flag is then
    // reset to this block's own after-break setting.
    if ((bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) || m_pageBreakPending)
        word("\\pagebb");
    m_pageBreakPending = bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter;
    if (bf.boolProperty(ParaProps::KeepTogether))
        word("\\keep");
    // RTF has no paragraph without word wrap; other readers skip our own word for it.
    if (bf.nonBreakableLines())
        word("\\quillonnowrap");
    if (bf.headingLevel() > 0)
        word("\\outlinelevel", qMin(bf.headingLevel(), 9) - 1);
    if (bf.background().style() != Qt::NoBrush)
        word("\\cbpat", colorIndex(bf.background().color()));
    // A horizontal ruler takes the bottom border, so paragraph borders are written only for blocks
    // without one.
    if (bf.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
        writeRuler(bf);
    else if (bf.intProperty(ParaProps::BorderSides) & ParaProps::BorderBox)
        writeParaBorders(bf);

    for (const QTextOption::Tab& tab : bf.tabPositions()) {
        if (tab.type == QTextOption::RightTab)
            word("\\tqr");
        else if (tab.type == QTextOption::CenterTab)
            word("\\tqc");
        else if (tab.type == QTextOption::DelimiterTab)
            word("\\tqdec");
        // Each tab stop's alignment word comes just before its position. Left tabs need no word.
        word("\\tx", pxToTwips(tab.position));
    }
    if (list) {
        // The list number from collection. A list never collected would give 0. \ilvl is the
        // list's indent minus one, kept within levels 0 to 8.
        word("\\ls", m_listIndex.value(list));
        word("\\ilvl", qBound(0, list->format().indent() - 1, 8));
    }
}

void Writer::writeBlock(const QTextBlock& block, int depth, const char* end) {
    m_out.append("\\pard\\plain");
    writeParagraphProperties(block, depth);
    // The block's character format governs the paragraph mark and the \pntext marker. Switching to
    // it early also means an empty paragraph still carries its font and size.
    QTextCharFormat markFormat = block.charFormat();
    if (markFormat.isTableCellFormat())
        markFormat.clearBackground(); // the cell's shading, written with the row
    const QByteArray markProps = charPropertiesFor(markFormat);
    switchCharProperties(markProps);
    // The fallback marker group copies the mark's properties so it looks like the generated
    // marker, and a tab separates it from the text.
    if (block.textList()) {
        // Readers that know no list tables show this text instead of a generated marker.
        m_out.append("{\\pntext");
        m_out.append(markProps);
        m_out.append(' ');
        text(listMarker(block));
        m_out.append("\\tab}");
    }

    // openHref is the link whose field is still open, empty when none is. Adjacent fragments with
    // the same href share one field.
    QString openHref;
    QByteArray beforeField;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat fmt = fragment.charFormat();
        const QString href = fmt.isAnchor() ? fmt.anchorHref() : QString();
        if (href != openHref) {
            if (!openHref.isEmpty()) {
                m_out.append("}}}");
                // The three braces close the fldrslt content, fldrslt and field groups. A reader
                // then restores what was in force when the result group opened, so m_current must
                // match.
                m_current = beforeField; // closing the groups restores the properties
            }
            if (!href.isEmpty()) {
                m_out.append("{\\field{\\*\\fldinst{HYPERLINK ");
                QString target = href;
                // A target starting with '#' is a bookmark in this document. It is written with
                // the \l switch and without the '#'.
                if (target.startsWith(u'#')) {
                    m_out.append("\\\\l ");
                    target.remove(0, 1);
                }
                m_out.append('"');
                // Double quotes inside the target are written as %22 so they cannot end the quoted
                // argument.
                text(target.replace(u'"', QLatin1String("%22")));
                m_out.append("\"}}{\\fldrslt{");
                // Saved just inside the result group, so the properties switched on inside the
                // link can be undone when the groups close.
                beforeField = m_current;
            }
            openHref = href;
        }
        // Each anchor name becomes an empty bookmark placed at the start of this fragment.
        for (const QString& name : fmt.anchorNames()) {
            m_out.append("{\\*\\bkmkstart ");
            text(name);
            m_out.append("}{\\*\\bkmkend ");
            text(name);
            m_out.append('}');
        }
        writeFragment(fragment);
    }
    if (!openHref.isEmpty()) {
        m_out.append("}}}");
        m_current = beforeField;
    }
    // The paragraph mark must carry the block's own properties, so they are restored if the last
    // run or link left others in force.
    if (m_current != markProps)
        switchCharProperties(markProps);
    // A null end writes the paragraph with no mark.
    if (end) {
        m_out.append(end);
        m_out.append("\r\n");
    }
}

void Writer::writeFragment(const QTextFragment& fragment) {
    const QTextCharFormat fmt = fragment.charFormat();
    const QString s = fragment.text();
    if (fmt.isImageFormat()) {
        // Adjacent images with the same format can share one fragment, so every object replacement
        // character in it stands for one copy of the image.
        for (QChar ch : s)
            if (ch == QChar::ObjectReplacementCharacter)
                writePicture(fmt.toImageFormat());
        return;
    }
    const QByteArray& props = charProperties(fragment.charFormatIndex());
    if (props != m_current)
        switchCharProperties(props);
    // Text right after a control word needs a space to delimit it. After "\b" text "x" must become
    // "\b x", or the reader would see the word "\bx".
    if (endsWithControlWord(m_out))
        m_out.append(' ');
    text(s);
}

// \plain alone does not end a superscript or subscript for every reader (LibreOffice keeps
// the rest of the paragraph raised): \nosupersub does.
void Writer::switchCharProperties(const QByteArray& props) {
    // Raised text is detected from the property string itself, so this needs the \super/\sub words
    // that charPropertiesFor writes.
    auto raised = [](const QByteArray& p) { return p.contains("\\super") || p.contains("\\sub"); };
    m_out.append(props);
    if (raised(m_current) && !raised(props))
        m_out.append("\\nosupersub");
    // Every property string starts with \plain, so writing the new one in full replaces whatever
    // was in force.
    m_current = props;
}

QFont Writer::resolvedFont(const QTextCharFormat& fmt) const {
    QFont font = fmt.font().resolve(m_doc->defaultFont());
    // A pixel-sized font is converted at 96 dpi (16 px gives 12 pt). A font with no usable size
    // falls back to 12 pt.
    if (font.pointSizeF() <= 0 && font.pixelSize() > 0)
        font.setPointSizeF(font.pixelSize() * 0.75);
    if (font.pointSizeF() <= 0)
        font.setPointSizeF(12);
    return font;
}

// The string is built once per format index of the current document and reused for every fragment
// sharing that format.
const QByteArray& Writer::charProperties(int formatIndex) {
    auto it = m_charProps.find(formatIndex);
    if (it == m_charProps.end())
        it = m_charProps.insert(
            formatIndex, charPropertiesFor(m_doc->allFormats().at(formatIndex).toCharFormat()));
    return *it;
}

QByteArray Writer::charPropertiesFor(const QTextCharFormat& fmt) {
    const QFont font = resolvedFont(fmt);
    QByteArray p("\\plain");
    auto add = [&p](const char* w, int v) {
        p.append(w);
        p.append(QByteArray::number(v));
    };
    // Font index and size in half-points: an 11 pt run writes \f0\fs22 when it uses the default
    // font.
    add("\\f", fontIndex(font.family()));
    add("\\fs", qMax(1, qRound(font.pointSizeF() * 2)));
    // DemiBold and every heavier weight count as bold.
    if (font.weight() >= QFont::DemiBold)
        p.append("\\b");
    if (font.italic())
        p.append("\\i");

    QTextCharFormat::UnderlineStyle ul = fmt.underlineStyle();
    // A format that only sets the underline flag, with no style, is written as a single underline.
    if (ul == QTextCharFormat::NoUnderline && fmt.fontUnderline())
        ul = QTextCharFormat::SingleUnderline;
    switch (ul) {
    case QTextCharFormat::SingleUnderline:
        p.append("\\ul");
        break;
    case QTextCharFormat::DashUnderline:
        p.append("\\uldash");
        break;
    case QTextCharFormat::DotLine:
        p.append("\\uld");
        break;
    case QTextCharFormat::DashDotLine:
        p.append("\\uldashd");
        break;
    case QTextCharFormat::DashDotDotLine:
        p.append("\\uldashdd");
        break;
    case QTextCharFormat::WaveUnderline:
    // Wave and spell-check underlines both become a wavy underline.
    case QTextCharFormat::SpellCheckUnderline:
        p.append("\\ulwave");
        break;
    default:
        break;
    }
    if (font.strikeOut())
        p.append("\\strike");
    // RTF has no overline; readers skip a control word they do not know, so this one is
    // safe to write and ours reads it back.
    if (font.overline())
        p.append("\\overline");
    if (font.capitalization() == QFont::AllUppercase)
        p.append("\\caps");
    else if (font.capitalization() == QFont::SmallCaps)
        p.append("\\scaps");
    // Only super- and subscript are written. Other vertical alignments leave the text on the
    // baseline.
    if (fmt.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        p.append("\\super");
    else if (fmt.verticalAlignment() == QTextCharFormat::AlignSubScript)
        p.append("\\sub");
    if (fmt.foreground().style() != Qt::NoBrush)
        add("\\cf", colorIndex(fmt.foreground().color()));
    if (fmt.background().style() != Qt::NoBrush)
        add("\\chcbpat", colorIndex(fmt.background().color()));
    // Name and tag come last, so they are part of the string that fragments compare when deciding
    // whether to switch.
    appendItemProps(p, fmt);
    return p;
}

// ---- pictures ------------------------------------------------------------------------------

const Picture& Writer::picture(const QString& name) {
    // Unusable results are cached too, so a missing or undecodable image is looked up once per
    // document.
    auto it = m_pictures.constFind(name);
    if (it != m_pictures.constEnd())
        return *it;
    const TEncodedPicture encoded = EncodedPicture(*m_doc, name);
    Picture pic;
    pic.data = encoded.data;
    pic.pixels = encoded.pixels;
    if (encoded.format == "png")
        pic.blipKeyword = "\\pngblip";
    else if (encoded.format == "jpeg")
        pic.blipKeyword = "\\jpegblip";
    return *m_pictures.insert(name, pic);
}

// Each bordered side as a single line of the paragraph's border width and colour.
void Writer::writeParaBorders(const QTextBlockFormat& bf) {
    const int sides = bf.intProperty(ParaProps::BorderSides);
    // A width outside the allowed range is clamped, and an unset width uses the default. The same
    // width applies to every bordered side.
    const double width =
        bf.hasProperty(ParaProps::BorderWidth)
            ? qBound(ParaProps::MinBorderWidth, bf.doubleProperty(ParaProps::BorderWidth),
                     ParaProps::MaxBorderWidth)
            : ParaProps::DefaultBorderWidth;
    const QColor color = bf.colorProperty(ParaProps::BorderColor);
    const struct {
        int side;
        const char* word;
    } words[] = {{ParaProps::BorderTop, "\\brdrt"},
                 {ParaProps::BorderLeft, "\\brdrl"},
                 {ParaProps::BorderBottom, "\\brdrb"},
                 {ParaProps::BorderRight, "\\brdrr"}};
    for (const auto& w : words) {
        if (!(sides & w.side))
            continue;
        m_out.append(w.word);
        m_out.append("\\brdrs");
        // The width is multiplied by 20 to give \brdrw: a width of 1.5 writes \brdrw30.
        word("\\brdrw", qRound(width * 20));
        if (color.isValid())
            word("\\brdrcf", colorIndex(color));
    }
}

// A horizontal line: a bottom border for every reader, and its length and colour for ours.
void Writer::writeRuler(const QTextBlockFormat& bf) {
    const QColor color = bf.colorProperty(ItemProps::RulerColor);
    // Every ruler is written as a 15-twip single bottom border, whatever its length.
    m_out.append("\\brdrb\\brdrs\\brdrw15");
    if (color.isValid())
        word("\\brdrcf", colorIndex(color));
    const QTextLength width = bf.lengthProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
    // A percentage length is rounded and kept between 1 and 100. Any other length is written as
    // 100.
    const int percent = width.type() == QTextLength::PercentageLength
                            ? qBound(1, qRound(width.rawValue()), 100)
                            : 100;
    m_out.append("{\\*\\quillonhr ");
    m_out.append(QByteArray::number(percent));
    if (color.isValid()) {
        m_out.append(' ');
        // QColor::name() gives "#rrggbb", so the group reads, for example, "{\*\quillonhr 50
        // #ff0000}".
        m_out.append(color.name().toLatin1());
    }
    m_out.append('}');
}

void Writer::writePicture(const QTextImageFormat& fmt) {
    const Picture& pic = picture(fmt.name());
    if (pic.blipKeyword.isEmpty())
        return; // a picture that cannot be found or decoded is left out
    // A group of its own keeps the picture's name and tag off the text after it.
    QByteArray itemProps;
    appendItemProps(itemProps, fmt);
    // The extra group opens only when there is a name or tag to hold.
    if (!itemProps.isEmpty()) {
        m_out.append('{');
        m_out.append(itemProps);
    }

    // The shown size: the format's, else the picture's own; one given scales the other.
    double w = fmt.width();
    double h = fmt.height();
    const QSizeF natural = pic.pixels;
    // A missing dimension is scaled from the other by the picture's aspect ratio. A 400x300
    // picture given width 200 gets height 150, written as 3000 by 2250 twips.
    if (w <= 0 && h <= 0) {
        w = natural.width();
        h = natural.height();
    } else if (w <= 0) {
        w = natural.height() > 0 ? h * natural.width() / natural.height() : h;
    } else if (h <= 0) {
        h = natural.width() > 0 ? w * natural.height() / natural.width() : w;
    }

    m_out.append("{\\pict");
    m_out.append(pic.blipKeyword);
    // \picw/\pich give the picture's own pixels. The goal sizes give its shown size in twips.
    word("\\picw", pic.pixels.width());
    word("\\pich", pic.pixels.height());
    word("\\picwgoal", pxToTwips(w));
    word("\\pichgoal", pxToTwips(h));
    m_out.append("\r\n");
    // Hex digits in lines of 128, written straight into the grown buffer.
    static const char hex[] = "0123456789abcdef";
    const qsizetype n = pic.data.size();
    // 64 bytes make a 128-digit line, and each line ends in CR LF. 100 bytes need 2 lines, so the
    // buffer grows by 200 + 4 = 204 bytes.
    const qsizetype lines = (n + 63) / 64;
    qsizetype at = m_out.size();
    m_out.resize(at + n * 2 + lines * 2);
    char* dst = m_out.data() + at;
    const uchar* src = reinterpret_cast<const uchar*>(pic.data.constData());
    for (qsizetype i = 0; i < n; ++i) {
        *dst++ = hex[src[i] >> 4];
        *dst++ = hex[src[i] & 15];
        // A line ends after every 64th byte and after the last byte. This writes exactly the lines
        // counted above, so the resized buffer is filled exactly.
        if (i % 64 == 63 || i == n - 1) {
            *dst++ = '\r';
            *dst++ = '\n';
        }
    }
    m_out.append('}');
    if (!itemProps.isEmpty())
        m_out.append('}');
}

} // namespace

// Each call builds a fresh Writer, so no tables or caches carry over from an earlier call.
QByteArray TRtfWriter::Write(const QTextDocument& doc, const TRtfPageSetup& page,
                             const TRtfHeaderFooter& bands) {
    return Writer(doc, page, bands).run();
}
