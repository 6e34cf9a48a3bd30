/*
 * Keeps a list of search criteria on client fields and turns it into display lines and an SQL
 * filter. Each criterion stores indexes into Fields() and Operators(), both built once, plus a
 * value and the relation (And or Or) that links it to the next one. m_captions holds the shown
 * caption of each field. Line and Condition walk the same list in the same order.
 */
#include "search/advanced_condition.h"

#include "records/clientfields.h"

const QList<TAdvancedCriteria::Field>& TAdvancedCriteria::Fields() {
    static const QList<Field> fields = [] {
        QList<Field> list;
        for (const TClientField& f : TClientFields::All())
            list.append(Field{f.searchCaption, f.column});
        return list;
    }();
    return fields;
}

const QList<TAdvancedCriteria::Operator>& TAdvancedCriteria::Operators() {
    static const QList<Operator> operators = {
        {QStringLiteral("Equal to"), QStringLiteral("="), false},
        {QStringLiteral("Contains"), QStringLiteral("LIKE"), true},
        {QStringLiteral("Not equal to"), QStringLiteral("<>"), false},
        {QStringLiteral("Does not contain"), QStringLiteral("NOT LIKE"), true},
    };
    return operators;
}

// Ignores case and surrounding spaces, so " contains " gives 1; an unknown caption gives -1.
int TAdvancedCriteria::OperatorIndex(const QString& text) {
    const QString wanted = text.trimmed();
    const auto& ops = Operators();
    for (int i = 0; i < ops.size(); ++i) {
        if (ops[i].caption.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool TAdvancedCriteria::IsRelation(const QString& word) {
    return word == QLatin1String("And") || word == QLatin1String("Or");
}

QStringList TAdvancedCriteria::defaultCaptions() {
    QStringList captions;
    for (const Field& f : Fields())
        captions.append(f.caption);
    return captions;
}

// Writes m_captions by field position, so m_captions must already hold at least one entry per
// field.
void TAdvancedCriteria::SetOtherNames(const QString& other1, const QString& other2,
                                      const QString& other3) {
    const QStringList names{other1, other2, other3};
    const QList<TClientField>& fields = TClientFields::All();
    for (int i = 0; i < fields.size(); ++i)
        m_captions[i] = TClientFields::SearchCaption(fields[i], names);
}

QStringList TAdvancedCriteria::FieldCaptions() const {
    return m_captions;
}

// The relation links the previous criterion to this new one, so it is stored on the current last
// item. An unknown relation becomes And. The new item's placeholder And is ignored while it stays
// last.
void TAdvancedCriteria::Add(int field, int oper, const QString& value, const QString& relation) {
    Q_ASSERT(field >= 0 && field < Fields().size());
    Q_ASSERT(oper >= 0 && oper < Operators().size());
    if (!m_items.isEmpty())
        m_items.last().relation = IsRelation(relation) ? relation : QStringLiteral("And");
    m_items.append(Criterion{field, oper, value, QStringLiteral("And")});
}

// An out-of-range index is ignored.
void TAdvancedCriteria::Remove(int index) {
    if (index < 0 || index >= m_items.size())
        return;
    m_items.removeAt(index);
}

// Quotes are doubled and wildcard operators wrap the value in %. For example, Contains with ab"c
// on a field captioned Name gives "Name" Contains "%ab""c%".
QString TAdvancedCriteria::Line(int index) const {
    const Criterion& c = m_items[index];
    const Operator& op = Operators()[c.oper];
    const QString w = op.wildcard ? QStringLiteral("%") : QString();
    QString value = c.value;
    value.replace(u'"', QLatin1String("\"\""));
    QString line = u'"' + m_captions[c.field] + QLatin1String("\" ") + op.caption +
                   QLatin1String(" \"") + w + value + w + QLatin1String("\" ");
    if (index < m_items.size() - 1)
        line += u' ' + c.relation;
    return line;
}

QStringList TAdvancedCriteria::Lines() const {
    QStringList lines;
    for (int i = 0; i < m_items.size(); ++i)
        lines.append(Line(i));
    return lines;
}

// Criteria are joined without parentheses, so SQL precedence applies: A Or B And C means A OR (B
// AND C). For example, Contains x And Equal to y gives " ifnull(a, '') LIKE ? AND ifnull(b, '') =
// ? COLLATE QNOCASE" with the values %x% and y.
TClientFilter TAdvancedCriteria::Condition() const {
    TClientFilter filter;
    for (int i = 0; i < m_items.size(); ++i) {
        const Criterion& c = m_items[i];
        const Operator& op = Operators()[c.oper];
        const QString& column = Fields()[c.field].column;
        // A null column (possible in rows written by other programs) counts as empty text, so
        // "Not equal to" and "Does not contain" list it and an empty value matches it. "=" and
        // "<>" name the program's case-folding collation: the file's columns name none.
        const QString test =
            QLatin1String("ifnull(") + column + QLatin1String(", '') ") + op.sql +
            QLatin1String(" ?") +
            (op.wildcard ? (TClientList::NeedsEscape(c.value) ? QLatin1String(" ESCAPE '\\'")
                                                              : QLatin1String())
                         : QLatin1String(" COLLATE QNOCASE"));
        filter.condition += u' ' + test;
        if (op.wildcard) {
            filter.values.append(u'%' + TClientList::LikeLiteral(c.value) + u'%');
        } else {
            // An empty value is the empty text, never a null that equals nothing.
            filter.values.append(c.value.isNull() ? QStringLiteral("") : c.value);
        }
        if (i < m_items.size() - 1)
            filter.condition += u' ' + c.relation.toUpper();
    }
    return filter;
}
