/*
 * Supplies the document editor's merge fields and Insert menu texts. All builds the field list
 * from the client field table. FromControls and NoClient give the source a field's value is read
 * from. InsertText puts text at a QTextCursor as typed paragraphs. InsertEntryText produces each
 * Insert entry's text from a TInsertContext, which Current fills with one captured moment.
 * InsertEntryCaption, InsertEntries and InsertEntryText each list the same five enum values.
 */
#include "documents/mergefields.h"

#include "data/ocontrol.h"
#include "records/clientfields.h"
#include "shell/settings.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTextCursor>

namespace {
// All captions share the translation context "TMergeFields".
QString tr(const char* text) {
    return QCoreApplication::translate("TMergeFields", text);
}
} // namespace

namespace TMergeFields {

QList<TMergeField> All(const QStringList& otherNames) {
    QList<TMergeField> fields;
    // There is one entry per client field, in TClientFields::All order, captioned by MergeCaption
    // using otherNames.
    for (const TClientField& f : TClientFields::All())
        fields.append(TMergeField{TClientFields::MergeCaption(f, otherNames), f.column});
    return fields;
}

QString BoxPrompt() {
    return tr("Insert client field...");
}

ValueSource FromControls(TOControls& controls) {
    // The controls are captured by reference and looked up on each call, so every call reads the
    // control's current value. An unknown column gives an empty string.
    return [&controls](const QString& column) {
        const TOControl* control = controls.FindByName(column);
        return control ? control->GetValue().toString() : QString();
    };
}

ValueSource NoClient() {
    return [](const QString&) { return QString(); };
}

void InsertText(QTextCursor& cursor, const QString& value) {
    if (value.isEmpty())
        return;
    // The format at the caret before anything is removed, so a replaced selection or a new
    // paragraph does not change how the text looks.
    const QTextCharFormat format = cursor.charFormat();
    // The pattern is compiled once. CR LF comes before CR in the alternation, so "a\r\nb" splits
    // into just "a" and "b", not into three pieces. U+2029, the paragraph separator, splits too.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n|\u2029"));
    const QStringList lines = value.split(lineBreak);
    cursor.beginEditBlock();
    // The selection is removed inside the edit block, so the removal and the insertion undo as one
    // step.
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Each line after the first starts a new block with the current paragraph format. For
        // example, "A\n\nB" gives the lines "A", "", "B": two new blocks, one of them left empty.
        if (i > 0)
            cursor.insertBlock(cursor.blockFormat(), format);
        if (!lines[i].isEmpty())
            cursor.insertText(lines[i], format);
    }
    cursor.endEditBlock();
}

QString FormatDate(const QDate& date, const QLocale& locale) {
    // MMMM and dddd give the locale's full month and weekday names; d has no leading zero.
    return locale.toString(date, QStringLiteral("dddd, MMMM d, yyyy"));
}

QString FormatTime(const QTime& time) {
    // "AM" and "PM" are fixed, not the locale's texts; midnight is 12 AM and noon 12 PM.
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    // For example, 00:05 gives "12:05 AM" and 13:07 gives "01:07 PM".
    return QStringLiteral("%1:%2 %3")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString LastNameColumn() {
    return QStringLiteral("ledtLastName");
}

bool LastNameAvailable() {
    // True only while the client field table has a field with that column name.
    return TClientFields::Find(LastNameColumn()) != nullptr;
}

TInsertContext TInsertContext::Current(const TAppSettings& settings, ValueSource client) {
    // The moment is taken once, so the date and time entries read from one context agree.
    return TInsertContext{QDateTime::currentDateTime(), QLocale(), settings.CompanyName,
                          settings.Signature, std::move(client)};
}

QString InsertEntryCaption(TInsertEntry entry) {
    switch (entry) {
    case TInsertEntry::LastName:
        return tr("Last name");
    case TInsertEntry::CurrentDate:
        return tr("Current date");
    case TInsertEntry::CompanyName:
        return tr("Company name");
    case TInsertEntry::CurrentTime:
        return tr("Current time");
    case TInsertEntry::Signature:
        return tr("Signature");
    }
    // Reached only for a value outside the enum.
    return QString();
}

QList<TInsertEntry> InsertEntries() {
    return {TInsertEntry::LastName, TInsertEntry::CurrentDate, TInsertEntry::CompanyName,
            TInsertEntry::CurrentTime, TInsertEntry::Signature};
}

QString InsertEntryText(TInsertEntry entry, const TInsertContext& context) {
    switch (entry) {
    case TInsertEntry::LastName:
        // Nothing unless the client details gain such a field and a client is at hand.
        return LastNameAvailable() && context.client ? context.client(LastNameColumn()) : QString();
    case TInsertEntry::CurrentDate:
        return FormatDate(context.now.date(), context.locale);
    case TInsertEntry::CompanyName:
        return context.companyName;
    case TInsertEntry::CurrentTime:
        return FormatTime(context.now.time());
    case TInsertEntry::Signature:
        return context.signature;
    }
    // Reached only for a value outside the enum.
    return QString();
}

} // namespace TMergeFields
