#include "data/query.h"

#include "data/dbcontainer.h"
#include "data/dberror.h"
#include "data/storedtext.h"

#include <QSqlError>

namespace {
QString errorText(const QSqlError& e) {
    QString text = e.databaseText();
    if (text.isEmpty())
        text = e.text();
    return text;
}

// The driver hands text to SQLite as UTF-16, and SQLite takes a leading U+FEFF (or U+FFFE) of
// UTF-16 text for a byte-order mark and drops it (U+FFFE even swaps the bytes of the rest).
// One extra U+FEFF in front is the mark it drops, so the text is stored as typed. A lone
// surrogate, which UTF-8 cannot hold, becomes U+FFFD instead of swallowing its neighbour.
QVariant storable(const QVariant& value) {
    if (value.metaType().id() != QMetaType::QString || value.isNull())
        return value;
    QString text = StoredText::Storable(value.toString());
    if (text.startsWith(QChar(0xFEFF)) || text.startsWith(QChar(0xFFFE)))
        text.prepend(QChar(0xFEFF));
    return text;
}
} // namespace

TQuery::TQuery(const QString& sql) : m_query(TdmAccess::connection()) {
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql))
        throw TDbError(errorText(m_query.lastError()));
}

TQuery::~TQuery() {
    m_query.finish();
}

TQuery& TQuery::bind(const QVariant& value) {
    m_query.bindValue(m_bindIndex++, storable(value));
    return *this;
}

TQuery& TQuery::bind(const QString& name, const QVariant& value) {
    m_query.bindValue(name, storable(value));
    return *this;
}

TQuery& TQuery::exec() {
    // The next round of bind() calls fills the statement again from its first parameter, so
    // one prepared statement serves many rows.
    m_bindIndex = 0;
    if (!m_query.exec())
        throw TDbError(errorText(m_query.lastError()));
    return *this;
}

void TQuery::execute(const QString& sql) {
    QSqlQuery q(TdmAccess::connection());
    if (!q.exec(sql))
        throw TDbError(errorText(q.lastError()));
}

QStringList TQuery::column(const QString& sql) {
    TQuery q(sql);
    q.exec();
    QStringList values;
    while (q.next())
        values << q.value(0).toString();
    return values;
}

TTransaction::TTransaction() {
    // IMMEDIATE takes the write lock at the start, where the busy timeout waits for another
    // program's write to finish; a plain BEGIN would fail at once with "database is locked"
    // when its first write found the lock taken after it had read.
    TQuery::execute(QStringLiteral("BEGIN IMMEDIATE"));
}

TTransaction::~TTransaction() {
    if (!m_done) {
        QSqlQuery q(TdmAccess::connection());
        q.exec(QStringLiteral("ROLLBACK"));
    }
}

void TTransaction::commit() {
    TQuery::execute(QStringLiteral("COMMIT"));
    m_done = true;
}
