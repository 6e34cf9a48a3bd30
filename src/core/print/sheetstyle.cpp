#include "print/sheetstyle.h"

#include "print/pagewriter.h"

namespace SheetStyle {

void heading(TPageWriter& w, const QString& caption, double right) {
    w.setFont(10, true);
    w.ensureSpace(w.lineHeight() * 4);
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
