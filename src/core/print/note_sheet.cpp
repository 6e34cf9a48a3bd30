#include "print/note_sheet.h"

#include "print/pagewriter.h"

namespace {
constexpr double kLeft = 0.5;
constexpr double kRight = 7.0;
} // namespace

QString TNoteSheet::title(const QString& noteTitle) {
    const QString t = noteTitle.simplified();
    return t.isEmpty() ? QStringLiteral("Note") : QStringLiteral("Note - %1").arg(t);
}

void TNoteSheet::draw(TPageWriter& w, const QString& info, const QString& noteTitle,
                      const QString& text) {
    // Continuation pages start where the first one does.
    QMarginsF margins = w.margins();
    margins.setLeft(kLeft);
    margins.setTop(Top);
    w.setMargins(margins);
    w.gotoXY(kLeft, Top);
    w.setFont(10);

    w.printAt(kLeft, info);
    w.newLine();
    w.setBold(true);
    // A title wider than the block wraps instead of running off the paper.
    w.wrapText(QStringLiteral("Title: ") + noteTitle, kLeft, kRight);
    w.newLine();
    w.printAt(kLeft, QStringLiteral("Details:"));
    w.setBold(false);
    w.newLine();
    w.wrapText(text, kLeft, kRight);
}
