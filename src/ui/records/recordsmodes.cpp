/*
 * Holds the one table that maps each records mode to its button actions, enabled flags, read-only
 * fields, shown tabs and front page. It also gives the text for each action. Row finds a mode's
 * row by a linear search. Caption and Hint translate under the "TfmeRecords" context, so their
 * texts are translated alongside the view's own strings. Name turns a mode into its enum name.
 */
#include "records/recordsmodes.h"

#include <QCoreApplication>

namespace {
using A = TClientAction;
using T = TTabsShown;
// These are tab indices, and they must match the order in which TfmeRecords adds its search and
// details pages.
constexpr int kSearchPage = 0;
constexpr int kDetailsPage = 1;

// Blank offers "Add", so its fields are editable (a blank page reached by cancelling a new
// entry would otherwise offer Add on fields that cannot be typed into).
constexpr TRecordsModeRow kRows[] = {
    // mode                  new     edit      editOn print  readOnly tabs              page
    {TRecordsMode::Start, A::Add, A::Cancel, false, false, false, T::SearchAndDetails, kSearchPage},
    {TRecordsMode::Blank, A::Add, A::Cancel, false, false, false, T::SearchAndDetails,
     kDetailsPage},
    {TRecordsMode::New, A::Add, A::Cancel, true, false, false, T::None, kDetailsPage},
    {TRecordsMode::Viewing, A::New, A::Edit, true, true, true, T::All, kDetailsPage},
    {TRecordsMode::Editing, A::Cancel, A::Save, true, false, false, T::None, kDetailsPage},
    {TRecordsMode::Deleted, A::New, A::Cancel, false, false, true, T::SearchAndDetails,
     kDetailsPage},
};
} // namespace

const TRecordsModeRow& TRecordsModes::Row(TRecordsMode mode) {
    // Each of the six modes has exactly one row, so the search always finds one.
    for (const TRecordsModeRow& row : kRows) {
        if (row.mode == mode)
            return row;
    }
    Q_UNREACHABLE();
}

QString TRecordsModes::Caption(TClientAction action) {
    // The "&" in each caption makes the next letter the button's Alt mnemonic, for example Alt+S
    // for Save.
    switch (action) {
    case A::Add:
        return QCoreApplication::translate("TfmeRecords", "&Add");
    case A::New:
        return QCoreApplication::translate("TfmeRecords", "&New");
    case A::Cancel:
        return QCoreApplication::translate("TfmeRecords", "&Cancel");
    case A::Edit:
        return QCoreApplication::translate("TfmeRecords", "&Edit");
    case A::Save:
        return QCoreApplication::translate("TfmeRecords", "&Save");
    }
    return {};
}

QString TRecordsModes::Hint(TClientAction action) {
    switch (action) {
    case A::Add:
        return QCoreApplication::translate("TfmeRecords", "Store this new client");
    case A::New:
        return QCoreApplication::translate("TfmeRecords", "Add new client");
    case A::Cancel:
        return QCoreApplication::translate("TfmeRecords", "Discard the changes");
    case A::Edit:
        return QCoreApplication::translate("TfmeRecords", "Edit this clients details");
    case A::Save:
        return QCoreApplication::translate("TfmeRecords", "Save the changes");
    }
    return {};
}

QString TRecordsModes::Name(TRecordsMode mode) {
    static const char* const names[] = {"Start", "Blank", "New", "Viewing", "Editing", "Deleted"};
    // The array is indexed by the enum's value, so its order must follow the declaration of
    // TRecordsMode.
    return QString::fromLatin1(names[int(mode)]);
}
