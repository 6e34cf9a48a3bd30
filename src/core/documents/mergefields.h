#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>

class QTextCursor;
class TAppSettings;
class TOControls;

// One entry of the document editor's "Merge field" menu (and of the merge-field box, one row
// down): its caption and the client column whose current value it inserts.
struct TMergeField {
    QString caption;
    QString column;
};

// The entries of the "&Insert" menu that insert ready-made text, in menu order.
enum class TInsertEntry { LastName, CurrentDate, CompanyName, CurrentTime, Signature };

namespace TMergeFields {

// Where a merge field's value comes from: a client column's value as the details page shows
// it now (unsaved edits included); empty for a column it does not know.
using ValueSource = std::function<QString(const QString& column)>;

// The thirteen merge fields in menu order, taken from the client field table; the free fields
// are named from otherNames[0..2] (the configured names, bounded for a menu).
QList<TMergeField> All(const QStringList& otherNames);
// Entry 0 of the merge-field box, the prompt it shows again after every choice.
QString BoxPrompt();

// Values from the details page's bound controls (looked up by control name = column). The
// controls must outlive the returned source.
ValueSource FromControls(TOControls& controls);
// A source for a document that belongs to no client: every field is empty.
ValueSource NoClient();

// Inserts value at the cursor as if typed, as one undo step: it replaces the selection, every
// line break (CR LF, LF, CR) starts a new paragraph, tabs stay tabs, and all of it takes the
// cursor's character format. The cursor ends after the text. An empty value changes nothing.
void InsertText(QTextCursor& cursor, const QString& value);

// "Current date": "dddd, mmmm d, yyyy" with the weekday and month names of the locale, e.g.
// "Saturday, December 12, 2026" in English.
QString FormatDate(const QDate& date, const QLocale& locale = QLocale());
// "Current time": "hh:mm AM/PM", the two-digit hour of the 12-hour clock, e.g. "12:05 AM".
QString FormatTime(const QTime& time);

// The client column "Last name" looks up. The client details have no such field, so the entry
// inserts nothing; the editor shows it disabled while LastNameAvailable() is false.
QString LastNameColumn();
bool LastNameAvailable();

// What the Insert entries read: the moment, the locale for names, the practice's settings and
// the client's values.
struct TInsertContext {
    QDateTime now;
    QLocale locale;
    QString companyName; // the settings' CompanyName: the practice's own name
    QString signature;   // the settings' signature lines, joined by CR LF
    ValueSource client;

    static TInsertContext Current(const TAppSettings& settings, ValueSource client);
};

QString InsertEntryCaption(TInsertEntry entry);
QList<TInsertEntry> InsertEntries();
// The text an Insert entry inserts (may hold line breaks; InsertText makes them paragraphs).
QString InsertEntryText(TInsertEntry entry, const TInsertContext& context);

} // namespace TMergeFields
