#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The client's fields, in the one order the details page, the advanced search, the client
// sheet and the list all use. Each row names its column in the client table (which is also the
// details page control's object name) and how it is shown and typed.
struct TClientField {
    enum class Kind { SingleLine, MultiLine };

    QString column;        // client table column = details page control name
    QString group;         // the details page group box the field sits in
    QString caption;       // label on the details page (empty: the group box is its label)
    QString searchCaption; // name in the advanced search's field list
    QString mergeCaption;  // name in the document editor's "Merge field" menu and box
    Kind kind = Kind::SingleLine;
    int maxLength = 0;  // the most the user may type, in characters; 0 = no limit
    int otherIndex = 0; // 1..3 for the free fields whose names the user chooses, else 0
};

namespace TClientFields {

const QList<TClientField>& All();
// The row for a column (compared without case), or nullptr.
const TClientField* Find(const QString& column);
QStringList Columns();
// The groups of the details page and the sheet, in order.
QStringList Groups();

// The four columns the client list shows, in its column order, and the four the quick search
// looks in, in its order.
QStringList ListColumns();
QStringList QuickSearchColumns();

// The shown name of a free field: the configured name, trimmed and bounded to a length a
// label can show; an empty name falls back to "Other n".
QString OtherCaption(int otherIndex, const QString& configuredName);
// The label of a field on the details page / the client sheet (ending in ":") / in the
// advanced search, with the free fields named from otherNames[0..2].
QString PageCaption(const TClientField& field, const QStringList& otherNames);
QString SheetLabel(const TClientField& field, const QStringList& otherNames);
QString SearchCaption(const TClientField& field, const QStringList& otherNames);
QString MergeCaption(const TClientField& field, const QStringList& otherNames);

// The longest caption read from the settings that a label shows whole.
constexpr int MaxConfiguredCaption = 60;

} // namespace TClientFields
