/*
 * Prints one client's stored values as a paginated sheet, following the field list from
 * TClientFields::All() in its order. columns() names the values to load and labels() maps each
 * column to its printed label. draw() reads both through TClientSheetData. After the letterhead
 * and title, each captioned field becomes a labelled row under a heading for its group. Each
 * uncaptioned field becomes a block of wrapped text under its own heading. Later pages get a
 * header naming the company.
 */
#include "print/client_sheet.h"

#include "print/pagewriter.h"
#include "print/sheetstyle.h"
#include "records/clientfields.h"

namespace {
using namespace SheetStyle;

constexpr double kLabelWidth = 1.55;

// Same field row as SheetStyle's, with this sheet's label column of 1.55 fixed.
void field(TPageWriter& w, const QString& label, const QString& value, double right) {
    SheetStyle::field(w, label, value, right, kLabelWidth);
}
} // namespace

QStringList TClientSheet::columns() {
    return TClientFields::Columns();
}

QHash<QString, QString> TClientSheet::labels(const QStringList& otherNames) {
    QHash<QString, QString> l;
    for (const TClientField& f : TClientFields::All())
        l.insert(f.column, TClientFields::SheetLabel(f, otherNames));
    return l;
}

QString TClientSheet::title(const TClientSheetData& data) {
    // A missing or whitespace-only company name gives the plain title, so the output is never
    // "Client sheet - ".
    const QString name = data.values.value(QStringLiteral("ledtCompanyName")).simplified();
    return name.isEmpty() ? QStringLiteral("Client sheet")
                          : QStringLiteral("Client sheet - %1").arg(name);
}

void TClientSheet::draw(TPageWriter& w, const TClientSheetData& data) {
    const double right = w.pageWidth() - kSide;
    const QString company = data.values.value(QStringLiteral("ledtCompanyName")).simplified();
    w.setMargins(QMarginsF(kSide, kTop, kSide, kBottom));
    w.setPageNumbers(true);

    SheetStyle::letterhead(w, data.practiceName, QStringLiteral("Printed: %1").arg(data.printedOn),
                           kSide, right);
    // A client id of 0 or less shows the title without an id.
    SheetStyle::title(w, company,
                      data.clientId > 0
                          ? QStringLiteral("Client sheet  \u00b7  Client ID %1").arg(data.clientId)
                          : QStringLiteral("Client sheet"),
                      right);

    // Pages the notes continue on say whose sheet they belong to.
    w.setPageHeader([&data, company, right](TPageWriter& p) {
        // The header captures data by reference, so data must outlive every page the writer starts
        // while this header is set.
        p.setFont(9);
        p.setColor(kMuted);
        p.printAt(kSide, QStringLiteral("%1 - client sheet (continued)").arg(company));
        p.printAt(right, data.practiceName, TPageWriter::Align::Right);
        p.newLine();
        p.setColor(kRule);
        // A thin rule just under the header line, then 0.2 inch before the body continues.
        p.drawLine(kSide, p.y() + 0.02, right, p.y() + 0.02, 0.5);
        p.setY(p.y() + 0.2);
    });

    // The sheet follows the details page: its group boxes become the sections, and the
    // multi-line notes close the sheet under their own heading.
    QString section;
    for (const TClientField& f : TClientFields::All()) {
        // A field without a caption is a multi-line note: its heading is its label, or its group
        // when labels has no entry, and its text wraps across the full width.
        if (f.caption.isEmpty()) {
            heading(w, data.labels.value(f.column, f.group), right);
            w.setFont(10);
            w.setColor(kText);
            w.wrapText(data.values.value(f.column), kSide, right);
            continue;
        }
        // section starts empty and only captioned fields update it, so a heading is printed each
        // time the group changes. Fields of one group must be adjacent in All() or the heading
        // repeats.
        if (f.group != section) {
            section = f.group;
            heading(w, section, right);
        }
        // A column missing from labels prints an empty label.
        field(w, data.labels.value(f.column), data.values.value(f.column), right);
    }
}
