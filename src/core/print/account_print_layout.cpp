// The layouts of the account printouts: statement, invoice and single transaction.

#include "accounts/transactiontype.h"
#include "data/dayserial.h"
#include "data/money.h"
#include "print/account_print.h"
#include "print/pagewriter.h"
#include "print/richtextblock.h"
#include "shell/picture.h"

#include <QBuffer>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {
const QColor kAccent(0x1f, 0x3a, 0x5f);
const QColor kText(0x1a, 0x1a, 0x1a);
const QColor kMuted(0x5f, 0x66, 0x70);
const QColor kRule(0xb4, 0xbb, 0xc6);
const QColor kHairline(0xdd, 0xe2, 0xe8);
const QColor kShade(0xec, 0xf0, 0xf5);

constexpr double kMm = 1.0 / 25.4;
constexpr double kFooterHeight = 25 * kMm; // the most a letterhead's footer takes
using Align = TPageWriter::Align;

// Text at a place on the page. Unlike the writer's own printing it never starts a new page:
// the page's furniture (footer, page number) lies below the bottom margin on purpose.
void put(TPageWriter& w, double x, double y, const QString& text, Align align = Align::Left) {
    double left = x;
    if (align == Align::Center)
        left -= w.textWidth(text) / 2;
    else if (align == Align::Right)
        left -= w.textWidth(text);
    w.painter().drawText(w.toDevice(left, y + w.ascent()), text);
}

void fill(TPageWriter& w, double x, double y, double width, double height, const QColor& color) {
    w.painter().fillRect(QRectF(w.toDevice(x, y), w.toDevice(x + width, y + height)), color);
}

// Where things go on the paper, in inches from its top-left corner. The client's address sits
// in the window of the envelope the paper is folded into: a DL window envelope for A4 (and
// other metric paper), a #10 window envelope for Letter-wide paper.
struct Geometry {
    double width = 0;
    double height = 0;
    double left = 0;
    double right = 0;
    double top = 0;         // the letterhead starts here
    double bandBottom = 0;  // ...and ends here on the first page
    double windowTop = 0;   // the first line of the client's address
    double windowWidth = 0; // room for the address
    double detailsLeft = 0; // the title and the details beside the address

    explicit Geometry(const TPageWriter& w) {
        width = w.pageWidth();
        height = w.pageHeight();
        const bool us = std::abs(width - 8.5) < 0.1;
        const double side = us ? 0.875 : 20 * kMm;
        left = side;
        right = width - side;
        top = 12 * kMm;
        windowTop = us ? 2.0 : 49 * kMm;
        windowWidth = us ? 3.4 : 85 * kMm;
        bandBottom = windowTop - 7 * kMm;
        detailsLeft = left + (right - left) * 0.57;
    }
    double contentWidth() const { return right - left; }
};

// The letterhead's pictures and texts, read once for a printout.
struct Letterhead {
    explicit Letterhead(const TLetterhead& l) : include(l.include), practiceName(l.practiceName) {
        if (include) {
            if (!l.logoPath.isEmpty())
                logo = LoadPicture(l.logoPath);
            header.SetRtf(l.header);
            footer.SetRtf(l.footer);
        }
        info.SetRtf(l.invoiceInfo);
    }
    bool include = false;
    QString practiceName;
    QImage logo;
    TRichTextBlock header;
    TRichTextBlock footer;
    TRichTextBlock info;
};

// A page of an account printout: the letterhead drawn on every page (or the room left for
// the practice's own stationery), the page number, and the heading of continued pages.
class Sheet {
public:
    Sheet(TPageWriter& writer, const Letterhead& letterhead, int pageCount,
          const QString& runningTitle)
        : w(writer), g(writer), m_l(letterhead), m_pageCount(pageCount), m_running(runningTitle) {
        prepareLetterhead();
        w.setPageNumbers(false);
        w.setMargins(QMarginsF(g.left, m_continuedTop, g.width - g.right, g.height - m_bottom));
        w.setPageHeader([this](TPageWriter&) { continuation(); });
        decorate();
        w.gotoXY(g.left, g.windowTop);
    }

    TPageWriter& w;
    const Geometry g;

    double bottom() const { return m_bottom; }
    // The bottom of the first page's letterhead (or of the room kept for the stationery's).
    double letterheadBottom() const { return m_letterheadBottom; }
    bool fits(double height) const { return w.y() + height <= m_bottom + 1e-9; }
    // At the top of a page's content, where a new page would gain nothing.
    bool atTop() const { return w.y() <= m_contentTop + 1e-6; }
    // The height left for content under the running heading of a continued page.
    double continuedRoom() const { return m_bottom - m_continuedTop - m_runningHeight; }
    void newPage() { w.newPage(); }
    // Drawn under the running heading of every page that follows, while a table runs on.
    void setTableHeading(std::function<void()> heading) { m_tableHeading = std::move(heading); }

    // Word-wrapped text between left and right, continued on new pages.
    void paragraph(const QString& text, double left, double right) {
        const double lh = w.lineHeight();
        for (const QString& line : w.wrapLines(text, right - left)) {
            if (!fits(lh))
                newPage();
            put(w, left, w.y(), line);
            w.setY(w.y() + lh);
        }
    }

private:
    void prepareLetterhead();
    void decorate();
    void decoratePageNumber();
    void continuation();

    const Letterhead& m_l;
    int m_pageCount = 0;
    QString m_running;
    std::function<void()> m_tableHeading;
    double m_contentTop = 0;   // where the current page's content starts
    double m_continuedTop = 0; // where continued pages' content starts
    double m_bottom = 0;       // the content's bottom on every page
    double m_pageNumberTop = 0;
    double m_runningHeight = 0; // the running heading of continued pages
    double m_letterheadBottom = 0;

    QSizeF m_logoSize;
    double m_headerLeft = 0;
    double m_headerWidth = 0;
    double m_headerScale = 1;
    bool m_showName = false; // the practice's name in place of a header
    double m_footerScale = 1;
    double m_footerTop = 0;
};

void Sheet::prepareLetterhead() {
    const double band = g.bandBottom - g.top;
    double used = 0; // the height of the letterhead drawn at the top
    if (m_l.include) {
        if (!m_l.logo.isNull()) {
            const double maxWidth = std::min(2.4, g.contentWidth() * 0.4);
            const double maxHeight = std::min(band, 0.95);
            const double k = std::min(maxWidth / m_l.logo.width(), maxHeight / m_l.logo.height());
            m_logoSize = QSizeF(m_l.logo.width() * k, m_l.logo.height() * k);
            used = m_logoSize.height();
        }
        m_headerLeft = g.left + (m_l.logo.isNull() ? 0 : m_logoSize.width() + 0.3);
        m_headerWidth = g.right - m_headerLeft;
        if (!m_l.header.IsEmpty()) {
            m_headerScale = m_l.header.FitScale(m_headerWidth, band);
            used = std::max(
                used, std::min(band, m_l.header.SizeAt(m_headerWidth, m_headerScale).height()));
        } else if (!m_l.practiceName.isEmpty()) {
            m_showName = true;
            used = std::max(used, 0.35);
        }
        if (!m_l.footer.IsEmpty())
            m_footerScale = m_l.footer.FitScale(g.contentWidth(), kFooterHeight);
    }
    // Printed on the practice's own stationery, whose letterhead and footer are already
    // there: the same room is kept free on every page.
    m_pageNumberTop = g.height - (m_l.include ? 11 : 27) * kMm;
    m_bottom = m_pageNumberTop - 4 * kMm;
    if (m_l.include && !m_l.footer.IsEmpty()) {
        m_footerTop =
            m_pageNumberTop - 2 * kMm -
            std::min(kFooterHeight, m_l.footer.SizeAt(g.contentWidth(), m_footerScale).height());
        m_bottom = m_footerTop - 5 * kMm;
    }
    m_continuedTop = !m_l.include ? g.bandBottom : used > 0 ? g.top + used + 6 * kMm : g.top;
    m_letterheadBottom = m_l.include ? g.top + used : g.top + 25 * kMm;
    m_contentTop = g.windowTop;
    w.setFont(9);
    m_runningHeight = w.lineHeight() + 3 * kMm;
}

void Sheet::decorate() {
    if (!m_l.include)
        return decoratePageNumber();
    if (!m_l.logo.isNull())
        w.painter().drawImage(
            QRectF(w.toDevice(g.left, g.top),
                   w.toDevice(g.left + m_logoSize.width(), g.top + m_logoSize.height())),
            m_l.logo);
    if (!m_l.header.IsEmpty()) {
        m_l.header.Draw(w, m_headerLeft, g.top, m_headerWidth, m_headerScale, g.bandBottom - g.top);
    } else if (m_showName) {
        w.setFont(16, true);
        w.setColor(kAccent);
        const QStringList lines = w.wrapLines(m_l.practiceName, m_headerWidth);
        put(w, m_l.logo.isNull() ? g.left : g.right, g.top, lines.value(0),
            m_l.logo.isNull() ? Align::Left : Align::Right);
    }
    if (!m_l.footer.IsEmpty())
        m_l.footer.Draw(w, g.left, m_footerTop, g.contentWidth(), m_footerScale, kFooterHeight);
    decoratePageNumber();
}

void Sheet::decoratePageNumber() {
    w.setFont(8);
    w.setColor(kMuted);
    const int page = w.pageNumber();
    const QString number = m_pageCount >= page
                               ? QStringLiteral("Page %1 of %2").arg(page).arg(m_pageCount)
                               : QStringLiteral("Page %1").arg(page);
    put(w, g.right, m_pageNumberTop, number, Align::Right);
}

void Sheet::continuation() {
    decorate();
    w.gotoXY(g.left, m_continuedTop);
    w.setFont(9);
    w.setColor(kMuted);
    const QString text = m_running + QStringLiteral(" (continued)");
    put(w, g.left, w.y(), w.wrapLines(text, g.contentWidth()).value(0));
    w.setY(w.y() + m_runningHeight);
    if (m_tableHeading)
        m_tableHeading();
    m_contentTop = w.y();
}

// The client's name and address where the envelope's window shows them. Returns the bottom.
double drawAddress(Sheet& s, const QStringList& lines) {
    TPageWriter& w = s.w;
    double y = s.g.windowTop;
    for (int i = 0; i < lines.size(); ++i) {
        w.setFont(10.5, i == 0);
        w.setColor(kText);
        for (const QString& piece : w.wrapLines(lines.at(i), s.g.windowWidth)) {
            put(w, s.g.left, y, piece);
            y += w.lineHeight();
        }
    }
    return y;
}

// The printout's title and its details (label, value) beside the address. Returns the bottom.
double drawDetails(Sheet& s, const QString& title, const QList<QPair<QString, QString>>& rows) {
    TPageWriter& w = s.w;
    const double x = s.g.detailsLeft;
    w.setFont(20, true);
    w.setColor(kAccent);
    // Above the details, level with the address, but never on a tall letterhead.
    double y = std::max(s.g.windowTop - w.lineHeight() - 1 * kMm, s.letterheadBottom() + 3 * kMm);
    put(w, x, y, title.toUpper());
    y += w.lineHeight() + 1 * kMm;
    const double valueLeft = x + 1.05;
    for (const auto& [label, value] : rows) {
        w.setFont(10);
        w.setColor(kMuted);
        put(w, x, y, label);
        w.setColor(kText);
        const QStringList lines = w.wrapLines(value, s.g.right - valueLeft);
        for (const QString& line : lines) {
            put(w, valueLeft, y, line);
            y += w.lineHeight();
        }
        if (lines.isEmpty())
            y += w.lineHeight();
        y += 0.5 * kMm;
    }
    return y;
}

// A table whose header is repeated on every page it runs on to, and whose rows are kept
// whole on a page unless a single row is taller than a page.
class Table {
public:
    struct Column {
        QString title;
        double width = 0;
        bool right = false; // amounts: right-aligned
    };

    Table(Sheet& sheet, QList<Column> columns, double points)
        : m_s(sheet), m_columns(std::move(columns)), m_points(points) {}

    void begin() {
        drawHeading();
        m_s.setTableHeading([this] { drawHeading(); });
    }
    void end() { m_s.setTableHeading(nullptr); }

    // keep: the height that must fit below the row on its page (a total that belongs to it).
    void row(const QStringList& cells, bool bold = false, double keep = 0,
             const QColor& shade = QColor()) {
        TPageWriter& w = m_s.w;
        w.setFont(m_points, bold);
        QList<QStringList> lines;
        qsizetype count = 1;
        for (qsizetype c = 0; c < m_columns.size(); ++c) {
            lines.append(w.wrapLines(cells.value(c), m_columns.at(c).width - 2 * kPad));
            count = std::max(count, lines.last().size());
        }
        const double lh = w.lineHeight();
        const double height = count * lh + 2 * kVPad;
        if (!m_s.fits(height + keep) && !m_s.atTop()) {
            // A row that fits on the next page goes there whole (with what belongs to it
            // when that fits too); a row taller than a page starts here, where it can.
            const double room = m_s.continuedRoom() - headingHeight();
            if (height <= room || !m_s.fits(2 * lh + 2 * kVPad))
                m_s.newPage();
        }
        w.setFont(m_points, bold);
        if (shade.isValid() && m_s.fits(height))
            fill(w, m_s.g.left, w.y(), m_s.g.contentWidth(), height, shade);
        w.setY(w.y() + kVPad);
        for (qsizetype i = 0; i < count; ++i) {
            // Only a row taller than a page breaks inside itself.
            if (!m_s.fits(lh + kVPad)) {
                m_s.newPage();
                w.setFont(m_points, bold);
            }
            w.setColor(kText);
            double x = m_s.g.left;
            for (qsizetype c = 0; c < m_columns.size(); ++c) {
                const Column& col = m_columns.at(c);
                const QString text = lines.at(c).value(i);
                if (!text.isEmpty())
                    put(w, col.right ? x + col.width - kPad : x + kPad, w.y(), text,
                        col.right ? Align::Right : Align::Left);
                x += col.width;
            }
            w.setY(w.y() + lh);
        }
        w.setY(w.y() + kVPad);
        w.setColor(kHairline);
        w.drawLine(m_s.g.left, w.y(), m_s.g.right, w.y(), 0.5);
    }

    double rowHeight(int lineCount = 1) const {
        m_s.w.setFont(m_points);
        return lineCount * m_s.w.lineHeight() + 2 * kVPad;
    }
    // The x of a column's left edge.
    double columnLeft(int column) const {
        double x = m_s.g.left;
        for (int c = 0; c < column; ++c)
            x += m_columns.at(c).width;
        return x;
    }

private:
    static constexpr double kPad = 0.07;
    static constexpr double kVPad = 0.05;

    double headingHeight() const {
        m_s.w.setFont(m_points - 0.5, true);
        return m_s.w.lineHeight() + 2 * kVPad + 0.01;
    }

    void drawHeading() {
        TPageWriter& w = m_s.w;
        const double height = headingHeight();
        w.setFont(m_points - 0.5, true);
        fill(w, m_s.g.left, w.y(), m_s.g.contentWidth(), height, kShade);
        w.setColor(kAccent);
        double x = m_s.g.left;
        for (const Column& col : m_columns) {
            put(w, col.right ? x + col.width - kPad : x + kPad, w.y() + kVPad, col.title,
                col.right ? Align::Right : Align::Left);
            x += col.width;
        }
        w.setY(w.y() + height);
        w.setColor(kAccent);
        w.drawLine(m_s.g.left, w.y(), m_s.g.right, w.y(), 0.75);
    }

    Sheet& m_s;
    QList<Column> m_columns;
    double m_points = 10;
};

// Lines of (label, amount) right-aligned under a table; the last one, the total, in bold on a
// shaded band. Kept together on one page.
struct SumLine {
    QString label;
    QString amount;
};

constexpr double kSumLineGap = 0.05;

double sumsHeight(TPageWriter& w, qsizetype count) {
    w.setFont(10.5, true);
    return count * (w.lineHeight() + kSumLineGap) + 0.35;
}

void drawSums(Sheet& s, const QList<SumLine>& lines) {
    TPageWriter& w = s.w;
    const double height = sumsHeight(w, lines.size());
    if (!s.fits(height) && !s.atTop())
        s.newPage();
    const double valueRight = s.g.right - 0.07;
    const double labelRight = s.g.right - 1.45;
    const double bandLeft = s.g.right - 3.2;
    w.setY(w.y() + 0.12);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool total = i == lines.size() - 1;
        w.setFont(total ? 11 : 10, total);
        const double lh = w.lineHeight();
        if (total) {
            w.setY(w.y() + 0.04);
            fill(w, bandLeft, w.y(), s.g.right - bandLeft, lh + 0.1, kShade);
            w.setColor(kAccent);
            w.drawLine(bandLeft, w.y(), s.g.right, w.y(), 1);
            w.setY(w.y() + 0.05);
        }
        w.setColor(total ? kAccent : kText);
        put(w, labelRight, w.y(), lines.at(i).label, Align::Right);
        put(w, valueRight, w.y(), lines.at(i).amount, Align::Right);
        w.setY(w.y() + lh + (total ? 0.05 : kSumLineGap));
    }
}

// Draws a printout twice when needed: once on a scratch PDF of the same paper to count its
// pages, then on the device with "Page n of m".
int drawPaged(QPainter& painter, QPagedPaintDevice& device,
              const std::function<void(TPageWriter&, int)>& draw) {
    int pages = 0;
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter scratch(&buffer);
        scratch.setPageLayout(device.pageLayout());
        scratch.setResolution(device.logicalDpiX());
        QPainter p;
        if (p.begin(&scratch)) {
            {
                TPageWriter w(p, scratch);
                draw(w, 0);
                pages = w.pageNumber();
            }
            p.end();
        }
    }
    TPageWriter w(painter, device);
    draw(w, pages);
    return w.pageNumber();
}

QString dateText(const QDate& date) {
    return DaySerial::formatDate(DaySerial::fromDate(date));
}

// ---- Invoice and single transaction ------------------------------------------------------

void drawTransaction(TPageWriter& w, const TTransactionPrint& d, const Letterhead& letterhead,
                     int pages) {
    const QStringList address = TAccountPrint::AddressLines(d.clientInfo);
    const QString company = address.value(0);
    Sheet s(w, letterhead, pages,
            company.isEmpty() ? d.title() : d.title() + QStringLiteral(" - ") + company);
    const TAccount& a = d.account;

    const double addressBottom = drawAddress(s, address);
    QList<QPair<QString, QString>> details{
        {d.caption() + QStringLiteral(" no."), QString::number(a.id)},
        {QStringLiteral("Date"), DaySerial::formatDate(a.tdate)},
    };
    if (!a.trans_ref.trimmed().isEmpty())
        details.append({QStringLiteral("Reference"), a.trans_ref.trimmed()});
    if (a.client_id > 0)
        details.append({QStringLiteral("Client ID"), QString::number(a.client_id)});
    const double detailsBottom = drawDetails(s, d.caption(), details);
    w.setY(std::max(addressBottom, detailsBottom) + 0.4);

    const double width = s.g.contentWidth();
    const double amountWidth = std::min(1.35, width * 0.3);
    Table table(s,
                {{QStringLiteral("Description"), width - amountWidth, false},
                 {QStringLiteral("Amount"), amountWidth, true}},
                10);
    QList<SumLine> sums{{QStringLiteral("Net:"), d.money.format(d.net)}};
    if (d.money.hasTax())
        sums.append({d.money.taxCaption(), d.money.format(d.tax)});
    sums.append({QStringLiteral("Total:"), d.money.format(d.total)});
    const double keep = sumsHeight(w, sums.size());

    if (d.isInvoice()) {
        // The invoice's own description says what it is for.
        const QString subject = a.tdesc.trimmed();
        if (!subject.isEmpty()) {
            w.setFont(10.5, true);
            w.setColor(kText);
            s.paragraph(subject, s.g.left, s.g.right);
            w.setY(w.y() + 0.15);
        }
        table.begin();
        if (a.lines.isEmpty()) {
            table.row({QStringLiteral("No items")}, false, keep);
        }
        for (qsizetype i = 0; i < a.lines.size(); ++i) {
            const TInvoiceLineItem& line = a.lines.at(i);
            table.row({line.idesc, Money::formatAmount(line.ivalue)}, false,
                      i == a.lines.size() - 1 ? keep : 0);
        }
    } else {
        const QString text =
            a.tdesc.trimmed().isEmpty() ? TransactionTypes::name(a.ttype) : a.tdesc.trimmed();
        table.begin();
        table.row({text, Money::format(d.net)}, false, keep);
    }
    table.end();
    drawSums(s, sums);

    if (a.ttype == int(TTransactionType::Payment)) {
        w.setY(w.y() + 0.25);
        w.setFont(10);
        w.setColor(kText);
        s.paragraph(QStringLiteral("Thank you for your payment."), s.g.left, s.g.right);
    }

    // The invoice details (how to pay) under the totals, kept on one page.
    const TRichTextBlock& info = letterhead.info;
    if (d.isInvoice() && !info.IsEmpty()) {
        const double room = s.continuedRoom();
        const double scale = info.FitScale(width, room);
        const double height = std::min(room, info.SizeAt(width, scale).height());
        w.setY(w.y() + 0.35);
        if (!s.fits(height))
            s.newPage();
        info.Draw(w, s.g.left, w.y(), width, scale, height);
        w.setY(w.y() + height);
    }
}

// ---- Statement ---------------------------------------------------------------------------

QString filterNote(const TAccountFilter& f) {
    QString what =
        f.byType ? TransactionTypes::pluralNames().value(f.type, QStringLiteral("Transactions"))
                 : QStringLiteral("Transactions");
    if (f.byDate)
        what += QStringLiteral(" dated %1 to %2").arg(dateText(f.from), dateText(f.to));
    return what + QStringLiteral(" only: the totals and the balance are those of the "
                                 "transactions listed.");
}

void drawStatement(TPageWriter& w, const TStatementPrint& d, const Letterhead& letterhead,
                   int pages) {
    const QStringList address = TAccountPrint::AddressLines(d.clientInfo);
    Sheet s(w, letterhead, pages, d.title());
    const TAccountTotals totals = TAccountList::Totals(d.rows);
    const qint64 balance = totals.balance();

    const double addressBottom = drawAddress(s, address);
    QList<QPair<QString, QString>> details{{QStringLiteral("Date"), dateText(d.printedOn)}};
    if (d.clientId > 0)
        details.append({QStringLiteral("Client ID"), QString::number(d.clientId)});
    if (d.filter.byDate)
        details.append({QStringLiteral("Period"),
                        dateText(d.filter.from) + QStringLiteral(" to ") + dateText(d.filter.to)});
    if (d.filter.byType)
        details.append(
            {QStringLiteral("Showing"),
             TransactionTypes::pluralNames().value(d.filter.type, QString::number(d.filter.type))});
    double detailsBottom = drawDetails(s, QStringLiteral("Statement"), details);

    // What the statement comes to, where the eye looks first.
    const QString balanceCaption = balance < 0   ? QStringLiteral("Balance due")
                                   : balance > 0 ? QStringLiteral("In credit")
                                                 : QStringLiteral("Balance");
    const QString balanceText = d.money.format(balance < 0 ? -balance : balance);
    {
        w.setFont(11, true);
        const double lh = w.lineHeight();
        const double top = detailsBottom + 1.5 * kMm;
        fill(w, s.g.detailsLeft - 0.08, top, s.g.right - s.g.detailsLeft + 0.08, lh + 0.14, kShade);
        w.setColor(kAccent);
        put(w, s.g.detailsLeft, top + 0.07, balanceCaption);
        put(w, s.g.right - 0.07, top + 0.07, balanceText, Align::Right);
        detailsBottom = top + lh + 0.14;
    }
    w.setY(std::max(addressBottom, detailsBottom) + 0.35);

    if (!d.filter.isEmpty()) {
        w.setFont(9);
        w.setItalic(true);
        w.setColor(kMuted);
        s.paragraph(filterNote(d.filter), s.g.left, s.g.right);
        w.setItalic(false);
        w.setY(w.y() + 0.08);
    }

    // The description takes what the other columns leave; on small paper they all shrink.
    const double width = s.g.contentWidth();
    const double fixed = 0.85 + 0.72 + 0.85 + 3 * 0.88 + 0.08;
    const double description = std::max(width * 0.25, width - fixed);
    const double k = std::min(1.0, (width - description) / fixed);
    Table table(s,
                {{QStringLiteral("Date"), 0.85 * k, false},
                 {QStringLiteral("Type"), 0.72 * k, false},
                 {QStringLiteral("Ref"), 0.85 * k, false},
                 {QStringLiteral("Description"), description, false},
                 {QStringLiteral("Credit"), 0.88 * k, true},
                 {QStringLiteral("Debit"), 0.88 * k, true},
                 {QStringLiteral("Balance"), 0.96 * k, true}},
                9);
    const double keep = table.rowHeight() + 0.6; // the totals row and the closing line
    table.begin();
    if (d.rows.isEmpty())
        table.row({QString(), QString(), QString(), QStringLiteral("No transactions")}, false,
                  keep);
    qint64 running = 0;
    for (qsizetype i = 0; i < d.rows.size(); ++i) {
        const TAccountRow& r = d.rows.at(i);
        running += r.credit - r.debit;
        const bool credit = TransactionTypes::isCredit(r.ttype);
        table.row({DaySerial::formatDate(r.tdate), TransactionTypes::name(r.ttype), r.trans_ref,
                   r.tdesc, credit ? Money::format(r.credit) : QString(),
                   credit ? QString() : Money::format(r.debit), Money::format(running)},
                  false, i == d.rows.size() - 1 ? keep : 0);
    }
    table.row({QString(), QString(), QString(), QStringLiteral("Totals"),
               Money::format(totals.credits), Money::format(totals.debits), Money::format(balance)},
              true, 0.6, kShade);
    table.end();

    w.setY(w.y() + 0.2);
    w.setFont(11, true);
    if (!s.fits(w.lineHeight()))
        s.newPage();
    w.setColor(kAccent);
    put(w, s.g.right - 0.07, w.y(), balanceCaption + QStringLiteral(": ") + balanceText,
        Align::Right);
    w.setY(w.y() + w.lineHeight());
}
} // namespace

int TAccountPrint::DrawStatement(QPainter& painter, QPagedPaintDevice& device,
                                 const TStatementPrint& data, const TLetterhead& letterhead) {
    const Letterhead prepared(letterhead);
    return drawPaged(painter, device,
                     [&](TPageWriter& w, int pages) { drawStatement(w, data, prepared, pages); });
}

int TAccountPrint::DrawTransaction(QPainter& painter, QPagedPaintDevice& device,
                                   const TTransactionPrint& data, const TLetterhead& letterhead) {
    const Letterhead prepared(letterhead);
    return drawPaged(painter, device,
                     [&](TPageWriter& w, int pages) { drawTransaction(w, data, prepared, pages); });
}
