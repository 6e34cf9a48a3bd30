/*
 * Prints one contact as a fixed sequence: letterhead, the name as title, then "Details" and
 * "Telephone and email" as labelled rows, and the notes word-wrapped last. Only the notes can run
 * past the first page, and continuation pages carry a header with the contact's name and the
 * practice. name() builds the joined first and last name that title(), the page title and that
 * header all use.
 */
#include "print/contact_sheet.h"

#include "print/pagewriter.h"
#include "print/sheetstyle.h"

namespace {
using namespace SheetStyle;

constexpr double kLabelWidth = 1.3;

// Label column fixed at 1.3 inches for this sheet.
void field(TPageWriter& w, const QString& label, const QString& value, double right) {
    SheetStyle::field(w, label, value, right, kLabelWidth);
}
} // namespace

QString TContactSheet::name(const TContactSheetData& data) {
    // trimmed drops the joining space when one part is empty: "" and "Smith" give "Smith", and two
    // empty names give "".
    return (data.firstName.simplified() + u' ' + data.lastName.simplified()).trimmed();
}

QString TContactSheet::title(const TContactSheetData& data) {
    const QString n = name(data);
    // An empty name gives the plain "Contact" title.
    return n.isEmpty() ? QStringLiteral("Contact") : QStringLiteral("Contact - %1").arg(n);
}

void TContactSheet::draw(TPageWriter& w, const TContactSheetData& data) {
    const double right = w.pageWidth() - kSide;
    const QString contact = name(data);
    w.setMargins(QMarginsF(kSide, kTop, kSide, kBottom));
    w.setPageNumbers(true);

    SheetStyle::letterhead(w, data.practiceName, QStringLiteral("Printed: %1").arg(data.printedOn),
                           kSide, right);
    SheetStyle::title(w, contact,
                      data.contactId > 0 ? QStringLiteral("Contact #%1").arg(data.contactId)
                                         : QStringLiteral("Contact"),
                      right);

    // Pages the notes continue on say whose sheet they belong to.
    w.setPageHeader([&data, contact, right](TPageWriter& p) {
        // Captures data by reference: it must stay alive while the writer may start new pages with
        // this header.
        p.setFont(9);
        p.setColor(kMuted);
        p.printAt(kSide, QStringLiteral("%1 - contact (continued)").arg(contact));
        p.printAt(right, data.practiceName, TPageWriter::Align::Right);
        p.newLine();
        p.setColor(kRule);
        p.drawLine(kSide, p.y() + 0.02, right, p.y() + 0.02, 0.5);
        p.setY(p.y() + 0.2);
    });

    heading(w, QStringLiteral("Details"), right);
    // The rows print the values as given, not simplified as in the title.
    field(w, QStringLiteral("First name(s):"), data.firstName, right);
    field(w, QStringLiteral("Last name:"), data.lastName, right);
    field(w, QStringLiteral("Address:"), data.address, right);
    field(w, QStringLiteral("D.O.B:"), data.dob, right);

    heading(w, QStringLiteral("Telephone and email"), right);
    field(w, QStringLiteral("Work:"), data.work, right);
    field(w, QStringLiteral("Home:"), data.home, right);
    field(w, QStringLiteral("Mobile:"), data.mobile, right);
    field(w, QStringLiteral("Fax:"), data.fax, right);
    field(w, QStringLiteral("Email:"), data.email, right);

    heading(w, QStringLiteral("Notes"), right);
    // Font and colour are set again after the heading so the notes print as body text.
    w.setFont(10);
    w.setColor(kText);
    w.wrapText(data.notes, kSide, right);
}
