/*
 * Builds the one table of client fields on first use and answers lookups and captions from it. Its
 * captions are translated under the TClientFields context when the table is built. The free fields
 * (otherIndex 1..3) take their shown name from the names passed at each call, so each caption
 * function checks otherIndex before falling back to the fixed caption.
 */
#include "records/clientfields.h"

#include "data/storedtext.h"

#include <QCoreApplication>

namespace {
// Translates under the TClientFields context, so these texts use that class's translations.
QString tr(const char* text) {
    return QCoreApplication::translate("TClientFields", text);
}

// The typing limit of every single-line field; the multi-line fields get 0, no limit.
constexpr int kFieldLength = 50;

QList<TClientField> makeFields() {
    using K = TClientField::Kind;
    const QString client = tr("Client");
    const QString contact = tr("Contact information");
    const QString other = tr("Other");
    const QString notes = tr("Notes");
    // The merge-field menu names a field as the advanced search does, unless given its own.
    auto field = [](const char* column, const QString& group, const QString& caption,
                    const QString& searchCaption, K kind, int length, int otherIndex = 0,
                    const QString& mergeCaption = QString()) {
        // The merge caption falls back to the search caption when none is given; only the position
        // field has its own, "Position".
        return TClientField{QString::fromLatin1(column),
                            group,
                            caption,
                            searchCaption,
                            mergeCaption.isEmpty() ? searchCaption : mergeCaption,
                            kind,
                            length,
                            otherIndex};
    };
    // This order is the details page's, the search's and the sheet's, and it gives Groups() its
    // order: client, contact information, other, notes.
    return {
        field("ledtCompanyName", client, tr("Company name:"), tr("Company name"), K::SingleLine,
              kFieldLength),
        field("memAddress", client, tr("Address"), tr("Address"), K::MultiLine, 0),
        field("ledtPrimaryContact", contact, tr("Primary contact"), tr("Primary contact"),
              K::SingleLine, kFieldLength),
        field("ledtPosition", contact, tr("Position/other"), tr("Position/other"), K::SingleLine,
              kFieldLength, 0, tr("Position")),
        field("ledtOffice", contact, tr("Office number"), tr("Office tel"), K::SingleLine,
              kFieldLength),
        field("ledtEmail", contact, tr("Primary email"), tr("Email"), K::SingleLine, kFieldLength),
        field("ledtFax", contact, tr("Fax"), tr("Fax"), K::SingleLine, kFieldLength),
        field("ledtWebsite", other, tr("Website"), tr("Website"), K::SingleLine, kFieldLength),
        field("ledtReference", other, tr("Reference"), tr("Reference"), K::SingleLine,
              kFieldLength),
        field("ledtOther1", other, tr("Other 1"), tr("Other 1"), K::SingleLine, kFieldLength, 1),
        field("ledtOther2", other, tr("Other 2"), tr("Other 2"), K::SingleLine, kFieldLength, 2),
        field("ledtOther3", other, tr("Other 3"), tr("Other 3"), K::SingleLine, kFieldLength, 3),
        // The notes have no label of their own: the group box names them.
        field("memNotes", notes, QString(), tr("Notes"), K::MultiLine, 0),
    };
}

// Strips one trailing colon, so SheetLabel's added colon leaves "Company name:" and a configured
// "Foo:" each ending in exactly one.
QString withoutColon(const QString& caption) {
    return caption.endsWith(u':') ? caption.chopped(1) : caption;
}
} // namespace

namespace TClientFields {

const QList<TClientField>& All() {
    // Built on the first call; a function-local static is initialized once, so the captions are
    // translated with the translations loaded at that moment.
    static const QList<TClientField> fields = makeFields();
    return fields;
}

const TClientField* Find(const QString& column) {
    // A linear scan of the 13 rows; the pointer returned points into the static list and stays
    // valid for the program's life.
    for (const TClientField& f : All()) {
        if (f.column.compare(column, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

QStringList Columns() {
    QStringList columns;
    for (const TClientField& f : All())
        columns.append(f.column);
    return columns;
}

QStringList Groups() {
    QStringList groups;
    // Keeps each group at its first appearance, so the order follows the table.
    for (const TClientField& f : All()) {
        if (!groups.contains(f.group))
            groups.append(f.group);
    }
    return groups;
}

QStringList ListColumns() {
    return {QStringLiteral("ledtCompanyName"), QStringLiteral("memAddress"),
            QStringLiteral("ledtPrimaryContact"), QStringLiteral("ledtOffice")};
}

QStringList QuickSearchColumns() {
    return {QStringLiteral("ledtCompanyName"), QStringLiteral("ledtPrimaryContact"),
            QStringLiteral("memAddress"), QStringLiteral("ledtOffice")};
}

QString OtherCaption(int otherIndex, const QString& configuredName) {
    // A name from the settings may be of any length; a label shows a bounded part of it.
    const QString name = StoredText::Bounded(configuredName.trimmed(), MaxConfiguredCaption);
    // An empty or all-blank name gives "Other 2" for index 2.
    return name.isEmpty() ? tr("Other %1").arg(otherIndex) : name;
}

QString PageCaption(const TClientField& field, const QStringList& otherNames) {
    // QList::value gives an empty string for a missing entry, so a list with fewer than three
    // names falls back to "Other n".
    if (field.otherIndex > 0)
        return OtherCaption(field.otherIndex, otherNames.value(field.otherIndex - 1));
    return field.caption;
}

QString SheetLabel(const TClientField& field, const QStringList& otherNames) {
    // The notes have an empty caption, so the sheet labels them with their group, "Notes", without
    // a colon.
    if (field.caption.isEmpty())
        return field.group;
    // "Company name:" loses its colon and gets it back; "Address" becomes "Address:".
    return withoutColon(PageCaption(field, otherNames)) + u':';
}

QString SearchCaption(const TClientField& field, const QStringList& otherNames) {
    if (field.otherIndex > 0)
        return OtherCaption(field.otherIndex, otherNames.value(field.otherIndex - 1));
    return field.searchCaption;
}

QString MergeCaption(const TClientField& field, const QStringList& otherNames) {
    if (field.otherIndex > 0)
        return OtherCaption(field.otherIndex, otherNames.value(field.otherIndex - 1));
    return field.mergeCaption;
}

} // namespace TClientFields
