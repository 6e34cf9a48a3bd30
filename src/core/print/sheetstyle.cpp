/*
 * Draws the shared pieces of a code-drawn sheet on a TPageWriter. The letterhead moves to the top
 * margin; the title, headings and fields start at the writer's current y and leave it below what
 * they drew, so callers chain them down the page. Each drawing function sets its own font and
 * colour, so none relies on what the previous one left.
 */
#include "print/sheetstyle.h"

#include "print/pagewriter.h"

namespace SheetStyle {

// Drops one character at a time from the end until the text plus an ellipsis fits, then trims
// blanks the cut left before adding the ellipsis. If nothing fits, the ellipsis alone is returned,
// which may still be wider than width.
QString elided(const TPageWriter& w, QString text, double width) {
    if (w.textWidth(text) <= width)
        return text;
    const QString dots = QStringLiteral("\u2026");
    while (!text.isEmpty() && w.textWidth(text + dots) > width)
        text.chop(1);
    return text.trimmed() + dots;
}

void letterhead(TPageWriter& w, const QString& practiceName, const QString& printed, double left,
                double right) {
    w.gotoXY(left, w.margins().top());
    w.setFont(9);
    // The date is measured in its own 9-point font before the name's font is set, so the name can
    // be cut short to leave the date its width plus 0.3 inch.
    const double printedWidth = w.textWidth(printed);
    w.setFont(12, true);
    const double baseline = w.y() + w.ascent();
    w.setColor(kAccent);
    w.printAt(left, elided(w, practiceName.simplified(), right - left - printedWidth - 0.3));
    w.setFont(9);
    w.setColor(kMuted);
    // The smaller date shares the name's baseline: its top is lowered by the difference of the two
    // ascents.
    w.setY(baseline - w.ascent());
    w.printAt(right, printed, TPageWriter::Align::Right);
    w.setY(baseline + 0.12);
    w.setColor(kAccent);
    w.drawLine(left, w.y(), right, w.y(), 1.5);
}

void title(TPageWriter& w, const QString& title, const QString& subtitle, double right) {
    w.setY(w.y() + 0.3);
    w.setFont(14, true);
    w.setColor(kText);
    w.wrapText(title, kSide, right);
    w.setFont(9);
    w.setColor(kMuted);
    w.printAt(kSide, subtitle);
    w.newLine();
}

void heading(TPageWriter& w, const QString& caption, double right) {
    w.setFont(10, true);
    // Room for four lines in the caption's font is asked for before drawing, so the caption does
    // not end a page alone.
    w.ensureSpace(w.lineHeight() * 4);
    // No gap above a caption that already stands at the top margin, as on a fresh page.
    if (w.y() > w.margins().top() + 0.01)
        w.setY(w.y() + 0.16);
    w.setColor(kAccent);
    w.printAt(kSide, caption);
    w.newLine();
    w.setColor(kRule);
    w.drawLine(kSide, w.y(), right, w.y(), 0.5);
    w.setY(w.y() + 0.07);
}

void field(TPageWriter& w, const QString& label, const QString& value, double right,
           double labelWidth) {
    w.setFont(10, true);
    w.setColor(kText);
    w.ensureSpace(w.lineHeight());
    w.printAt(kSide, label);
    w.setBold(false);
    w.wrapText(value, kSide + labelWidth, right);
    w.setY(w.y() + 0.03);
}

} // namespace SheetStyle
