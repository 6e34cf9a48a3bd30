#pragma once

#include <QTextFormat>

// The name and tag a user gives an item of a document in its properties dialog: kept in the
// item's own format (a text run or picture's character format, a table's format, a
// horizontal line's block format) and written to RTF where RTF can carry them.
namespace ItemProps {
constexpr int Name = QTextFormat::UserProperty + 0x100;
constexpr int Tag = QTextFormat::UserProperty + 0x101;
// The colour of a horizontal line (none: as normal text).
constexpr int RulerColor = QTextFormat::UserProperty + 0x102;
} // namespace ItemProps

// Paragraph properties RTF carries and the text layout has no use for, kept in the block format
// so that what is read is written back.
namespace ParaProps {
// \keep: the paragraph stays on one page. (Not QTextBlockFormat::nonBreakableLines, which
// turns word wrap off.)
constexpr int KeepTogether = QTextFormat::UserProperty + 0x110;
// Borders around the paragraph, which the text layout cannot draw: the sides (BorderSide
// flags), their width in points and colour (none: black). The block's margins hold room for
// them (see BorderRoom), so the text keeps clear of the lines.
constexpr int BorderSides = QTextFormat::UserProperty + 0x111;
constexpr int BorderWidth = QTextFormat::UserProperty + 0x112;
constexpr int BorderColor = QTextFormat::UserProperty + 0x113;
enum BorderSide {
    BorderTop = 1,
    BorderBottom = 2,
    BorderLeft = 4,
    BorderRight = 8,
    BorderBox = 15
};
// The space between a border and the paragraph's text, in points.
constexpr double BorderPadding = 3;
constexpr double MinBorderWidth = 0.5;
constexpr double MaxBorderWidth = 6;
constexpr double DefaultBorderWidth = 0.75;
// The room a bordered side takes from the text, in the block format's margin units (the
// layout's pixels at 96 per inch).
inline double BorderRoom(double widthPt) {
    return (widthPt + BorderPadding) * 96.0 / 72.0;
}
// The room the paragraph's border takes on `side` (none when that side has no border).
inline double BorderRoom(const QTextBlockFormat& f, int side) {
    if (!(f.intProperty(BorderSides) & side) ||
        f.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
        return 0;
    const double width =
        f.hasProperty(BorderWidth) ? f.doubleProperty(BorderWidth) : DefaultBorderWidth;
    return BorderRoom(qBound(MinBorderWidth, width, MaxBorderWidth));
}
} // namespace ParaProps
