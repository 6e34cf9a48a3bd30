/*
 * Stores and reads document and template rows through TQuery. TLetter works on the table named in
 * tablename ("letters"), and TLetterTemplate swaps in "letter_templates", so the same Add, Save,
 * Load and Delete run on templates. The INSERT and UPDATE statements share bindColumns, so both
 * must name their columns in the same order. Each type's category names are kept in letterTypes as
 * one CR LF-joined text. storeCategories writes that text, and its callers wrap it in a
 * transaction. The list functions return small row structs without the file bytes.
 */
#include "documents/letter.h"

#include "data/query.h"
#include "data/sqlvalue.h"

// A type outside 0..5 (for example -1 or 6) gives an empty string; 0 gives "General".
QString DocumentTypeName(int type) {
    if (type < 0 || type >= int(DocumentTypeNames.size()))
        return QString();
    return DocumentTypeNames[type];
}

TLetter::TLetter(int clientid) : clientid(clientid), tablename(QStringLiteral("letters")) {}

TLetterTemplate::TLetterTemplate(int clientid) : TLetter(clientid) {
    tablename = QStringLiteral("letter_templates");
}

namespace {
// The columns in the order both statements name them: clientid, desc, type, category, date,
// letter, source, file.
void bindColumns(TQuery& q, int clientid, const QString& desc, const QString& category,
                 const QByteArray& body, double date, int source, int type, const QString& letter) {
    // The parameters come as body, date, source, type, letter, but type is bound third, to match
    // the column order of the statements.
    q.bind(clientid)
        .bind(SqlValue::text(desc))
        .bind(type)
        .bind(SqlValue::text(category))
        .bind(date)
        .bind(SqlValue::text(letter))
        .bind(source)
        .bind(SqlValue::blob(body))
        .exec();
}

int insertRow(const QString& table, int clientid, const QString& desc, const QString& category,
              const QByteArray& body, double date, int source, int type, const QString& letter) {
    // The column names are quoted because some of them, such as desc, are SQL keywords.
    TQuery q(QStringLiteral("INSERT INTO ") + table +
             QStringLiteral(" (clientid, \"desc\", \"type\", category, \"date\", letter, source, "
                            "\"file\") VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    bindColumns(q, clientid, desc, category, body, date, source, type, letter);
    // The new row's id is taken from lastInsertId after the exec in bindColumns.
    return q.lastInsertId().toInt();
}
} // namespace

void TLetter::Add(const QString& desc, const QString& category, const QByteArray& body, double date,
                  int source, int type, const QString& letter) {
    // The id that insertRow returns is dropped, so the object's id stays as it was.
    insertRow(tablename, clientid, desc, category, body, date, source, type, letter);
}

void TLetter::Save(const QString& desc, const QString& category, const QByteArray& body,
                   double date, int source, int type, const QString& letter) {
    // The id is built into the WHERE clause. With id 0, whether from a new object or a Load that
    // found nothing, no row matches.
    TQuery q(QStringLiteral("UPDATE ") + tablename +
             QStringLiteral(" SET clientid = ?, \"desc\" = ?, \"type\" = ?, category = ?, "
                            "\"date\" = ?, letter = ?, source = ?, \"file\" = ? WHERE id = ") +
             QString::number(id));
    bindColumns(q, clientid, desc, category, body, date, source, type, letter);
    // When the update touched no row, the same values are inserted and id takes the new row's id.
    // For example, id 0 leads to an insert, and id becomes, say, 42.
    if (q.numRowsAffected() == 0)
        id = insertRow(tablename, clientid, desc, category, body, date, source, type, letter);
}

namespace {
// Reads the row into the letter's fields; the bytes of `file` only when withFile.
void loadRow(TLetter& l, int rowId, bool withFile) {
    // The file column is appended last only when withFile is set, so value(7) exists only in that
    // case.
    TQuery q(QStringLiteral("SELECT id, \"desc\", \"type\", category, letter, \"date\", source") +
             (withFile ? QStringLiteral(", \"file\"") : QString()) + QStringLiteral(" FROM ") +
             l.tablename + QStringLiteral(" WHERE id = ") + QString::number(rowId));
    q.exec();
    // file is cleared first, so both LoadInfo and a missing row leave it empty.
    l.file.clear();
    // A missing row resets every field but clientid and tablename.
    if (!q.next()) {
        l.id = 0;
        l.desc.clear();
        l.type = 0;
        l.category.clear();
        l.letter.clear();
        l.date = 0;
        l.source = 0;
        return;
    }
    // The indices follow this SELECT, where letter is column 4 and date is 5, not the order used
    // when writing.
    l.id = q.value(0).toInt();
    l.desc = q.value(1).toString();
    l.type = q.value(2).toInt();
    l.category = q.value(3).toString();
    l.letter = q.value(4).toString();
    l.date = q.value(5).toDouble();
    l.source = q.value(6).toInt();
    if (withFile)
        l.file = q.value(7).toByteArray();
}
} // namespace

void TLetter::Load(int rowId) {
    loadRow(*this, rowId, true);
}

void TLetter::LoadInfo(int rowId) {
    loadRow(*this, rowId, false);
}

void TLetter::Delete(int rowId) {
    // Deletes by the argument, not by the object's id; the object's fields are left untouched.
    TQuery::execute(QStringLiteral("DELETE FROM ") + tablename + QStringLiteral(" WHERE id = ") +
                    QString::number(rowId));
}

QList<TLetterRow> TLetter::List(int owner, int type) {
    // This is a static method with no tablename, so it always reads from letters.
    QString sql = QStringLiteral("SELECT id, \"desc\", \"type\", category, \"date\", source "
                                 "FROM letters WHERE clientid = ") +
                  QString::number(owner);
    // Only -1 skips the filter; any other value, a negative one included, is compared with the
    // type column.
    if (type != -1)
        sql += QStringLiteral(" AND \"type\" = ") + QString::number(type);
    TQuery q(sql);
    q.exec();
    QList<TLetterRow> rows;
    while (q.next()) {
        // The values are read in the order of the TLetterRow fields.
        rows.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(),
                     q.value(3).toString(), q.value(4).toDouble(), q.value(5).toInt()});
    }
    return rows;
}

QString TLetter::GetCategories(int type) {
    TQuery q(QStringLiteral("SELECT categories FROM letterTypes WHERE \"type\" = ") +
             QString::number(type));
    q.exec();
    // A type without a row gives the same empty text as a row whose categories are empty.
    return q.next() ? q.value(0).toString() : QString();
}

namespace {
void storeCategories(int type, const QStringList& names) {
    // The CR LF join is the format GetCategories hands back; an empty list stores an empty text.
    const QString lines = names.join(QStringLiteral("\r\n"));
    TQuery update(QStringLiteral("UPDATE letterTypes SET categories = ? WHERE \"type\" = ?"));
    update.bind(lines).bind(type).exec();
    // The update is tried first, and a new row is inserted only when no row of that type was
    // matched.
    if (update.numRowsAffected() > 0)
        return;
    TQuery insert(QStringLiteral("INSERT INTO letterTypes (\"type\", categories) VALUES (?, ?)"));
    insert.bind(type).bind(lines).exec();
}
} // namespace

void TLetter::SetCategories(int type, const QStringList& names) {
    // The update, and any insert, are committed together.
    TTransaction transaction;
    storeCategories(type, names);
    transaction.commit();
}

void TLetter::RenameCategory(int type, const QStringList& names, const QString& oldName,
                             const QString& newName) {
    TTransaction transaction;
    storeCategories(type, names);
    // Both tables are updated, across all types, wherever the category equals oldName exactly.
    for (const QString table : {QStringLiteral("letters"), QStringLiteral("letter_templates")}) {
        TQuery q(QStringLiteral("UPDATE ") + table +
                 QStringLiteral(" SET category = ? WHERE category = ?"));
        q.bind(newName).bind(oldName).exec();
    }
    transaction.commit();
}

QList<TTemplateRow> TLetterTemplate::List(int group, int type,
                                          const std::optional<QString>& category, bool showAll) {
    // "WHERE 1" lets each optional filter below be appended with AND.
    QString sql = QStringLiteral(
        "SELECT id, \"type\", category, \"desc\", \"date\" FROM letter_templates WHERE 1");
    if (type >= 0)
        sql += QStringLiteral(" AND \"type\" = ?");
    if (category)
        sql += QStringLiteral(" AND category = ?");
    if (!showAll)
        sql += QStringLiteral(" AND clientid = ?");
    sql += QStringLiteral(" ORDER BY id");
    TQuery q(sql);
    // The values are bound in the same order in which their placeholders were appended above; the
    // two sequences must stay in step.
    if (type >= 0)
        q.bind(type);
    if (category)
        q.bind(SqlValue::text(*category));
    // group is compared with clientid; for example, -2 with showAll false lists only the general
    // templates.
    if (!showAll)
        q.bind(group);
    q.exec();
    QList<TTemplateRow> rows;
    while (q.next()) {
        rows.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(),
                     q.value(3).toString(), q.value(4).toDouble()});
    }
    return rows;
}

int TLetterTemplate::GroupOf(int id) {
    TQuery q(QStringLiteral("SELECT clientid FROM letter_templates WHERE id = ?"));
    q.bind(id);
    q.exec();
    // No such template gives 0.
    return q.next() ? q.value(0).toInt() : 0;
}
