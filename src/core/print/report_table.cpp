#include "print/report_table.h"

#include "print/pagewriter.h"
#include "print/sheetstyle.h"

#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <algorithm>

namespace {
using Table = FinancialReports::Table;

QString tr(const char* text) {
    return QCoreApplication::translate("TReportTable", text);
}

using SheetStyle::elided;
using SheetStyle::kAccent;
using SheetStyle::kMuted;
using SheetStyle::kRule;
using SheetStyle::kText;
const QColor kShade(0xf1, 0xf3, 0xf6); // every other row, to follow a line across the page

constexpr double kSide = 0.6; // left and right margins: wider tables than the sheets'
using SheetStyle::kBottom;
using SheetStyle::kTop;
constexpr double kPad = 0.07;     // inside a cell, left and right
constexpr double kRowPad = 0.03;  // inside a row, above and below
constexpr double kPoints = 9;     // the table's font
constexpr double kMinText = 1.0;  // the narrowest a text column is made while the page allows
constexpr double kMaxExtra = 0.6; // the most spare width a column of figures is given
constexpr int kMaxLines = 3;      // of a long text in one cell

bool rightAligned(Table::Kind kind) {
    return kind != Table::Text;
}

// The widest of many texts of figures: digits are equally wide, so only texts of one shape
// per length (digits as 0) need measuring.
double widestFigures(const TPageWriter& w, const QList<QStringList>& rows, int column) {
    QHash<QString, bool> shapes;
    qsizetype longest = 0;
    for (const QStringList& row : rows) {
        const QString cell = row.value(column);
        if (cell.size() < longest)
            continue;
        if (cell.size() > longest) {
            longest = cell.size();
            shapes.clear();
        }
        QString shape = cell;
        for (QChar& c : shape) {
            if (c.isDigit())
                c = u'0';
        }
        shapes.insert(shape, true);
    }
    double widest = 0;
    for (auto it = shapes.cbegin(); it != shapes.cend(); ++it)
        widest = std::max(widest, w.textWidth(it.key()));
    return widest;
}

// A text cut at the end with an ellipsis to fit width.
// The lines a cell takes: one for figures, up to kMaxLines for a text, the last one elided
// when more remains.
QStringList cellLines(const TPageWriter& w, const QString& text, Table::Kind kind, double width) {
    if (rightAligned(kind) || w.textWidth(text) <= width)
        return {text.simplified()};
    QStringList lines = w.wrapLines(text.simplified(), width);
    if (lines.size() > kMaxLines) {
        const QString rest = lines.mid(kMaxLines - 1).join(u' ');
        lines = lines.mid(0, kMaxLines - 1);
        lines << elided(w, rest, width);
    }
    return lines;
}

struct Layout {
    QList<double> left; // each column's left edge
    QList<double> width;
    double right = 0; // the table's right edge
};

void fill(TPageWriter& w, double x1, double y1, double x2, double y2, const QColor& colour) {
    w.painter().fillRect(QRectF(w.toDevice(x1, y1), w.toDevice(x2, y2)), colour);
}

// One line of cells, the row's top at the current y; moves y below it.
void drawRow(TPageWriter& w, const Layout& l, const QList<Table::Kind>& kinds,
             const QList<QStringList>& cells, double height) {
    const double top = w.y();
    for (int c = 0; c < l.width.size(); ++c) {
        const bool right = rightAligned(kinds.value(c, Table::Text));
        double y = top + kRowPad;
        for (const QString& line : cells.value(c)) {
            w.setY(y);
            if (right)
                w.printAt(l.left[c] + l.width[c] - kPad, line, TPageWriter::Align::Right);
            else
                w.printAt(l.left[c] + kPad, line);
            y += w.lineHeight();
        }
    }
    w.setY(top + height);
}

void drawHeadings(TPageWriter& w, const TReportTableData& data, const Layout& l) {
    const Table& t = data.table;
    w.setFont(kPoints, true);
    w.setColor(kAccent);
    QList<QStringList> cells;
    for (int c = 0; c < l.width.size(); ++c)
        cells << QStringList{elided(w, TReportTable::heading(data, c), l.width[c] - 2 * kPad)};
    const double height = w.lineHeight() + 2 * kRowPad;
    drawRow(w, l, t.kinds, cells, height);
    w.setColor(kAccent);
    w.drawLine(l.left.first(), w.y(), l.right, w.y(), 1);
    w.setY(w.y() + 0.03);
    w.setFont(kPoints);
    w.setColor(kText);
}
} // namespace

QString TReportTable::heading(const TReportTableData& data, int column) {
    const QString text = data.table.headers.value(column);
    if (data.table.kinds.value(column) != Table::Amount || data.currency.trimmed().isEmpty())
        return text;
    return QStringLiteral("%1 (%2)").arg(text, data.currency.trimmed());
}

QList<double> TReportTable::columnWidths(TPageWriter& writer, const TReportTableData& data,
                                         double width) {
    const Table& t = data.table;
    const int count = int(t.headers.size());
    QList<double> natural(count, 0);
    double figures = 0, texts = 0;
    int textCount = 0;
    for (int c = 0; c < count; ++c) {
        const Table::Kind kind = t.kinds.value(c, Table::Text);
        writer.setFont(kPoints);
        double widest = 0;
        if (rightAligned(kind)) {
            widest = widestFigures(writer, t.rows, c);
        } else {
            for (const QStringList& row : t.rows)
                widest = std::max(widest, writer.textWidth(row.value(c).simplified()));
        }
        // Headings and totals are bold.
        writer.setFont(kPoints, true);
        widest = std::max(widest, writer.textWidth(heading(data, c)));
        widest = std::max(widest, writer.textWidth(t.totals.value(c)));
        natural[c] = widest + 2 * kPad;
        if (rightAligned(kind)) {
            figures += natural[c];
        } else {
            texts += natural[c];
            ++textCount;
        }
    }
    writer.setFont(kPoints);
    QList<double> widths = natural;
    if (count == 0)
        return widths;
    const double spare = width - figures - texts;
    if (spare >= 0) {
        // Everything fits: each column gets an even share of the spare width, figures no
        // more than kMaxExtra, the texts whatever the figures leave.
        double left = spare;
        const double share = spare / count;
        for (int c = 0; c < count; ++c) {
            if (rightAligned(t.kinds.value(c, Table::Text))) {
                widths[c] += std::min(share, kMaxExtra);
                left -= std::min(share, kMaxExtra);
            }
        }
        for (int c = 0; c < count && textCount > 0; ++c) {
            if (!rightAligned(t.kinds.value(c, Table::Text)))
                widths[c] += left / textCount;
        }
        return widths;
    }
    // Too wide: figures keep their width and the texts share the rest (and wrap): each keeps
    // up to kMinText of its natural width while the page allows, and the room above that is
    // shared by how much more each would need.
    const double forTexts = std::max(width - figures, 0.0);
    double minimum = 0, wanted = 0;
    for (int c = 0; c < count; ++c) {
        if (!rightAligned(t.kinds.value(c, Table::Text))) {
            minimum += std::min(natural[c], kMinText);
            wanted += natural[c] - std::min(natural[c], kMinText);
        }
    }
    const double scale = minimum > forTexts ? forTexts / minimum : 1.0;
    const double room = std::max(forTexts - minimum, 0.0);
    for (int c = 0; c < count; ++c) {
        if (rightAligned(t.kinds.value(c, Table::Text)))
            continue;
        const double least = std::min(natural[c], kMinText);
        widths[c] = least * scale + (wanted > 0 ? (natural[c] - least) / wanted * room : 0);
    }
    return widths;
}

void TReportTable::draw(TPageWriter& w, const TReportTableData& data) {
    const Table& t = data.table;
    const double right = w.pageWidth() - kSide;
    w.setMargins(QMarginsF(kSide, kTop, kSide, kBottom));
    w.setPageNumbers(true);

    SheetStyle::letterhead(w, data.practiceName, tr("Printed: %1").arg(data.printedOn), kSide,
                           right);

    // The report's title and the period it covers.
    w.setY(w.y() + 0.25);
    w.setFont(14, true);
    w.setColor(kText);
    w.wrapText(t.title, kSide, right);
    if (!t.period.isEmpty()) {
        w.setFont(10);
        w.setColor(kMuted);
        w.wrapText(tr("Period: %1").arg(t.period), kSide, right);
    }
    w.setY(w.y() + 0.2);

    w.setFont(kPoints);
    Layout l;
    l.width = columnWidths(w, data, right - kSide);
    double x = kSide;
    for (double width : l.width) {
        l.left << x;
        x += width;
    }
    l.right = x;
    if (l.width.isEmpty())
        return;

    // Every further page says whose report it is and repeats the column headings, until the
    // table ends.
    struct HeaderScope {
        TPageWriter& w;
        ~HeaderScope() { w.setPageHeader({}); }
    } scope{w};
    w.setPageHeader([&data, &l, right](TPageWriter& p) {
        p.setFont(8);
        p.setColor(kMuted);
        p.printAt(kSide, tr("%1 (continued)").arg(data.table.title));
        p.printAt(right, data.practiceName, TPageWriter::Align::Right);
        p.newLine();
        p.setY(p.y() + 0.08);
        drawHeadings(p, data, l);
    });
    drawHeadings(w, data, l);

    if (t.rows.isEmpty()) {
        w.setItalic(true);
        w.setColor(kMuted);
        w.setY(w.y() + 0.05);
        w.printAt(kSide + kPad, t.period.isEmpty() ? tr("Nothing to report.")
                                                   : tr("Nothing to report for this period."));
        w.newLine();
        w.setItalic(false);
        return;
    }

    const double lineHeight = w.lineHeight();
    for (qsizetype r = 0; r < t.rows.size(); ++r) {
        QList<QStringList> cells;
        int lines = 1;
        for (int c = 0; c < l.width.size(); ++c) {
            cells << cellLines(w, t.rows[r].value(c), t.kinds.value(c, Table::Text),
                               l.width[c] - 2 * kPad);
            lines = std::max(lines, int(cells.back().size()));
        }
        const double height = lines * lineHeight + 2 * kRowPad;
        w.ensureSpace(height);
        if (r % 2 == 1)
            fill(w, kSide, w.y(), l.right, w.y() + height, kShade);
        drawRow(w, l, t.kinds, cells, height);
    }

    if (t.totals.isEmpty())
        return;
    // The totals under a single rule, with the accountant's double rule below.
    w.setFont(kPoints, true);
    const double height = w.lineHeight() + 2 * kRowPad;
    w.ensureSpace(height + 0.1);
    w.setColor(kText);
    w.drawLine(kSide, w.y(), l.right, w.y(), 0.75);
    // Only the sums line up with their figures; the caption ("Total") reads from the left.
    QList<QStringList> cells;
    QList<Table::Kind> kinds;
    for (int c = 0; c < l.width.size(); ++c) {
        cells << QStringList{t.totals.value(c)};
        kinds << (t.kinds.value(c) == Table::Amount ? Table::Amount : Table::Text);
    }
    drawRow(w, l, kinds, cells, height);
    w.drawLine(kSide, w.y(), l.right, w.y(), 0.75);
    w.drawLine(kSide, w.y() + 0.03, l.right, w.y() + 0.03, 0.75);
    w.setY(w.y() + 0.1);
    w.setFont(kPoints);
}
