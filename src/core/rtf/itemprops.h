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
