#pragma once

#include <QColor>
#include <QString>

class TPageWriter;

// The look the printouts drawn in code share (client and contact sheets, report tables), so
// they read as one family: colours, margins, the letterhead line, titles, section headings and
// label/value lines.
namespace SheetStyle {
inline const QColor kAccent(0x1f, 0x3a, 0x5f);
inline const QColor kText(0x1a, 0x1a, 0x1a);
inline const QColor kMuted(0x5f, 0x66, 0x70);
inline const QColor kRule(0xb4, 0xbb, 0xc6);

constexpr double kSide = 0.75; // left and right margins
constexpr double kTop = 0.6;
constexpr double kBottom = 0.75; // leaves room for the page number

// The practice's letterhead line at the top of the first page: its name at the left, cut short
// with an ellipsis where it would reach the date; when it was printed ("Printed: ...") at the
// right; a rule under both.
void letterhead(TPageWriter& w, const QString& practiceName, const QString& printed, double left,
                double right);
// What the sheet is about, large and wrapped, and a line under it saying what the sheet is.
void title(TPageWriter& w, const QString& title, const QString& subtitle, double right);
// The text cut short with an ellipsis to fit the width in the current font.
QString elided(const TPageWriter& w, QString text, double width);
// A section caption with a hair-line under it, kept on the page with the lines after it.
void heading(TPageWriter& w, const QString& caption, double right);
// A bold label at the left margin and its value wrapped from labelWidth further on.
void field(TPageWriter& w, const QString& label, const QString& value, double right,
           double labelWidth);
} // namespace SheetStyle
