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
} // namespace ParaProps
