/*
 * Turns the plain property structs a group carries into Qt character and block formats, maps a
 * list number format to a list kind, and measures a table's drawn line. MakeCharFormat resolves
 * font and colour numbers through the tables passed in, so those tables must be filled before text
 * is formatted. MakeBlockFormat converts twips to pixels and leaves the left indents to the list
 * when the paragraph is in one.
 */
#include "rtf/rtfprops.h"

#include "rtf/itemprops.h"

#include <QTextBlockFormat>
#include <QTextTableFormat>

namespace {
// Index 0 is the automatic colour and out-of-range indexes come from damaged tables; both give an
// invalid colour, which callers take as leaving the property unset (index 3 in a table of 3
// colours gives none).
QColor ColorAt(const QList<QColor>& colors, int index) {
    return index > 0 && index < colors.size() ? colors.at(index) : QColor();
}
} // namespace

QTextCharFormat MakeCharFormat(const TRtfCharProps& ch, const QHash<int, TRtfFont>& fonts,
                               const QList<QColor>& colors) {
    QTextCharFormat f;
    // A font number missing from the table, or one with no name, leaves the family unset so the
    // document's default applies.
    if (const auto it = fonts.constFind(ch.font); it != fonts.cend() && !it->name.isEmpty())
        f.setFontFamilies({it->name});
    // The default of 24 half-points gives 12 pt.
    f.setFontPointSize(ch.halfPoints / 2.0);
    f.setFontWeight(ch.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(ch.italic);
    f.setFontStrikeOut(ch.strike);
    if (ch.overline)
        f.setFontOverline(true);
    f.setUnderlineStyle(ch.underline);
    if (const QColor c = ColorAt(colors, ch.underlineColor); c.isValid())
        f.setUnderlineColor(c);
    if (const QColor c = ColorAt(colors, ch.foreground); c.isValid())
        f.setForeground(c);
    if (const QColor c = ColorAt(colors, ch.background); c.isValid())
        f.setBackground(c);
    if (ch.vAlign != QTextCharFormat::AlignNormal)
        f.setVerticalAlignment(ch.vAlign);
    if (ch.caps != QFont::MixedCase)
        f.setFontCapitalization(ch.caps);
    if (!ch.href.isEmpty()) {
        f.setAnchor(true);
        f.setAnchorHref(ch.href);
    }
    if (!ch.itemTag.isEmpty())
        f.setProperty(ItemProps::Tag, ch.itemTag);
    if (!ch.itemName.isEmpty())
        f.setProperty(ItemProps::Name, ch.itemName);
    return f;
}

QTextBlockFormat MakeBlockFormat(const TRtfParaProps& para, bool inList) {
    QTextBlockFormat f;
    f.setAlignment(para.align);
    // A list draws its own marker in the hanging indent, so the paragraph's indents would
    // count twice.
    if (!inList) {
        // Negative indents are clamped to 0, but the first line is not, so a negative value hangs
        // it left of the margin: left 720, firstLine -360 gives 48 px and -24 px.
        f.setLeftMargin(TwipsToPx(qMax(0, para.left)));
        f.setTextIndent(TwipsToPx(para.firstLine));
    }
    f.setRightMargin(TwipsToPx(qMax(0, para.right)));
    f.setTopMargin(TwipsToPx(qMax(0, para.spaceBefore)));
    f.setBottomMargin(TwipsToPx(qMax(0, para.spaceAfter)));
    // Zero is automatic spacing. With lineMultiple, 240 is single spacing, so 360 gives 150 per
    // cent; otherwise a positive value is an at-least height and a negative one an exact height
    // (-300 twips gives a fixed 20 px).
    if (para.lineSpacing != 0) {
        if (para.lineMultiple && para.lineSpacing > 0)
            f.setLineHeight(para.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (para.lineSpacing > 0)
            f.setLineHeight(TwipsToPx(para.lineSpacing), QTextBlockFormat::MinimumHeight);
        else
            f.setLineHeight(TwipsToPx(-para.lineSpacing), QTextBlockFormat::FixedHeight);
    }
    if (para.keepTogether)
        f.setProperty(ParaProps::KeepTogether, true);
    if (para.noWrap)
        f.setNonBreakableLines(true);
    if (para.breakBefore)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (!para.tabs.isEmpty())
        f.setTabPositions(para.tabs);
    if (para.heading > 0)
        f.setHeadingLevel(para.heading);
    // A ruler takes precedence: a paragraph with both a ruler and borders gets only the ruler.
    if (para.ruler > 0) {
        f.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                      QTextLength(QTextLength::PercentageLength, para.ruler));
        if (para.rulerColor.isValid())
            f.setProperty(ItemProps::RulerColor, para.rulerColor);
    } else if (para.borderSides & ParaProps::BorderBox) {
        f.setProperty(ParaProps::BorderSides, para.borderSides & ParaProps::BorderBox);
        // The width in twips divided by 20 gives points, bounded to the allowed range; 0 takes the
        // default.
        f.setProperty(ParaProps::BorderWidth,
                      para.borderWidth > 0
                          ? qBound(ParaProps::MinBorderWidth, para.borderWidth / 20.0,
                                   ParaProps::MaxBorderWidth)
                          : ParaProps::DefaultBorderWidth);
        if (para.borderColor.isValid())
            f.setProperty(ParaProps::BorderColor, para.borderColor);
        // Room above and below the text for the lines, as a word processor leaves it.
        f.setTopMargin(f.topMargin() + ParaProps::BorderRoom(f, ParaProps::BorderTop));
        f.setBottomMargin(f.bottomMargin() + ParaProps::BorderRoom(f, ParaProps::BorderBottom));
    }
    return f;
}

// Formats not listed fall back to Decimal; 255 means the level shows no number.
TRtfListKind ListKindForNfc(int nfc) {
    switch (nfc) {
    case 0:
        return TRtfListKind::Decimal;
    case 1:
        return TRtfListKind::UpperRoman;
    case 2:
        return TRtfListKind::LowerRoman;
    case 3:
        return TRtfListKind::UpperAlpha;
    case 4:
        return TRtfListKind::LowerAlpha;
    case 23:
        return TRtfListKind::Bullet;
    case 255:
        return TRtfListKind::None;
    }
    return TRtfListKind::Decimal;
}

qreal TableLineWidth(const QTextTableFormat& table) {
    return table.borderCollapse() ? table.border() : 2 * table.border();
}
