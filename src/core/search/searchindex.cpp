/*
 * Keeps a contentless fts5 trigram index over the searched columns of nine tables in an SQLite
 * database, so a text search can narrow the rows it must test. Each indexed row has a key of id *
 * 16 + table code. Rebuild drops everything and recreates the index, the pending table, the state
 * table and three triggers per table, then indexes every row. After that, the triggers record each
 * changed key in search_pending, with the text the index last held. Sync replays those keys,
 * Candidates matches a text against the index plus the pending keys, and IsCurrent checks that all
 * of it exists and matches the current schema.
 */
#include "search/searchindex.h"

#include "data/dberror.h"
#include "data/sqlfunctions.h"
#include "data/sqlstatement.h"
#include "search/searchstores.h"

#include <QSet>
#include <sqlite3.h>

#include <algorithm>

namespace {
// Joins a row's column values into one text. rowTextSql writes the same character as char(31).
// Candidates returns false for a query that contains it.
constexpr char16_t kSeparator = 0x1F;
// Bumped when what the index holds changes; a file with another is rebuilt.
const QString kFormat = QStringLiteral("search-index 1");

// Inner double quotes are doubled, so a"b becomes "a""b".
QString quoted(const QString& name) {
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The searched columns of a table, as the search reads them.
QStringList columnsOf(sqlite3* db, const QString& table) {
    // Turning the quotes into single ones makes the quoted name a string literal. Rebuild and Sync
    // both rely on the column order to build texts that match the trigger's.
    TSqlStatement st(db, QStringLiteral("SELECT name, type FROM pragma_table_info(") +
                         quoted(table).replace(u'"', u'\'') + u')');
    QStringList columns;
    while (st.step()) {
        // Columns whose declared type names BLOB are left out of the index.
        if (!st.text(1).contains(QLatin1String("BLOB"), Qt::CaseInsensitive))
            columns << st.text(0);
    }
    return columns;
}

// The plain-SQL text of a row's columns, as the triggers write it for a changed row.
QString rowTextSql(const QString& row, const QStringList& columns) {
    // Must give the same text that RowText gives for the same values, before folding. The
    // contentless index stores no text, so a row can only be forgotten with the exact text it was
    // indexed with. Sync does the folding.
    QStringList parts;
    for (const QString& c : columns)
        parts << QStringLiteral("ifnull(CAST(%1.%2 AS TEXT), '')").arg(row, quoted(c));
    return parts.join(QStringLiteral(" || char(31) || "));
}

QString triggerName(const char* kind, const QString& table) {
    return QStringLiteral("search_%1_%2").arg(QLatin1String(kind), table);
}

// The distinct trigrams of a folded text, at most `limit` spread over it.
QStringList trigramsOf(const QString& folded, int limit) {
    // Works on code points, so a character outside the BMP counts as one.
    const QList<uint> points = folded.toUcs4();
    QStringList all;
    QSet<QString> seen;
    for (qsizetype i = 0; i + 3 <= points.size(); ++i) {
        const QString tri = QString::fromUcs4(reinterpret_cast<const char32_t*>(&points[i]), 3);
        if (!seen.contains(tri)) {
            seen.insert(tri);
            all << tri;
        }
    }
    // Above the limit, evenly spaced indexes k*(n-1)/(limit-1) are kept, including the first and
    // the last. For example, 10 trigrams with a limit of 6 keep indexes 0, 1, 3, 5, 7 and 9. The
    // limit must be at least 2 here.
    if (all.size() <= limit)
        return all;
    QStringList spread;
    for (int k = 0; k < limit; ++k)
        spread << all.at(qsizetype(k) * (all.size() - 1) / (limit - 1));
    return spread;
}
} // namespace

// Codes live in the low four bits of a key, so they must be distinct and between 1 and 15. CodeOf
// returns 0 for an unknown table. For example, client row 42 has key 42*16+1 = 673.
const QList<TSearchIndex::Table>& TSearchIndex::Tables() {
    static const QList<Table> tables = {{"client", 1},   {"letters", 2},       {"contacts", 3},
                                        {"notes", 4},    {"accounts", 5},      {"invoice_lines", 6},
                                        {"ocalendar", 7}, {"otodo", 8},        {"onotes", 9}};
    return tables;
}

int TSearchIndex::CodeOf(const QString& table) {
    for (const Table& t : Tables()) {
        if (table == QLatin1String(t.name))
            return t.code;
    }
    return 0;
}

QString TSearchIndex::RowText(const QStringList& values) {
    return SqlFunctions::foldCase(values.join(QChar(kSeparator)));
}

// Runs one or more statements separated by semicolons and turns any failure into a TDbError
// carrying SQLite's message.
void TSearchIndex::Exec(const QString& sql) const {
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(m_db));
        sqlite3_free(error);
        throw TDbError(message);
    }
}

// Changes when kFormat changes, or when a table gains, loses, renames or reorders a searched
// column. Either change makes IsCurrent false.
QString TSearchIndex::Fingerprint() const {
    QStringList parts{kFormat};
    for (const Table& t : Tables())
        parts << QLatin1String(t.name) + u'(' +
                     columnsOf(m_db, QLatin1String(t.name)).join(u',') + u')';
    return parts.join(u';');
}

bool TSearchIndex::IsCurrent() const {
    try {
        TSqlStatement objects(m_db, QStringLiteral(
                                    "SELECT count(*) FROM sqlite_master WHERE name IN "
                                    "('search_index', 'search_pending', 'search_state') OR "
                                    "(type = 'trigger' AND name LIKE 'search\\_%' ESCAPE '\\')"));
        objects.step();
        // Expects the three tables plus three triggers per table. The _ after search is escaped
        // because _ is a LIKE wildcard. The fts5 shadow tables match neither condition.
        if (objects.integer(0) != 3 + 3 * Tables().size())
            return false;
        TSqlStatement state(m_db, QStringLiteral("SELECT fingerprint FROM search_state"));
        return state.step() && state.text(0) == Fingerprint();
    } catch (const TDbError&) {
        return false;
    }
}

// IF EXISTS lets this clear a partial or absent index.
void TSearchIndex::Drop() {
    QString sql;
    for (const Table& t : Tables())
        for (const char* kind : {"insert", "update", "delete"})
            sql += QStringLiteral("DROP TRIGGER IF EXISTS %1;")
                       .arg(triggerName(kind, QLatin1String(t.name)));
    sql += QStringLiteral("DROP TABLE IF EXISTS search_index; DROP TABLE IF EXISTS "
                          "search_pending; DROP TABLE IF EXISTS search_state;");
    Exec(sql);
}

bool TSearchIndex::Rebuild(const std::function<bool(qint64, qint64)>& progress) {
    // Runs inside a savepoint, so a cancel or a failure restores the previous index, triggers and
    // state.
    Exec(QStringLiteral("SAVEPOINT search_rebuild"));
    try {
        Drop();
        // The trigram tokenizer matches substrings of three or more characters. content = ''
        // stores no text, so deleting an entry needs its original text.
        Exec(QStringLiteral(
            "CREATE VIRTUAL TABLE search_index USING fts5(txt, tokenize = 'trigram', "
            "detail = 'none', content = '');"
            "CREATE TABLE search_pending (key INTEGER PRIMARY KEY, old TEXT);"
            "CREATE TABLE search_state (fingerprint TEXT);"));
        qint64 total = 0;
        for (const Table& t : Tables()) {
            TSqlStatement count(m_db, QStringLiteral("SELECT count(*) FROM ") + quoted(QLatin1String(t.name)));
            count.step();
            total += count.integer(0);
        }
        qint64 done = 0;
        // A progress callback that returns false stops the rebuild. It is asked at the start and
        // after every 2000 rows.
        bool stopped = progress && !progress(0, total);
        TSqlStatement insert(m_db, QStringLiteral("INSERT INTO search_index (rowid, txt) VALUES (?, ?)"));
        for (const Table& t : Tables()) {
            if (stopped)
                break;
            const QString table = QLatin1String(t.name);
            const QStringList columns = columnsOf(m_db, table);
            QStringList names;
            for (const QString& c : columns)
                names << quoted(c);
            // What every change leaves for the next sync: the key, and for a row that was
            // there its text as it was (the index forgets a row by the text it was given).
            const QString key = QStringLiteral("%1.id * 16 + %2");
            Exec(QStringLiteral(
                     "CREATE TRIGGER %1 AFTER INSERT ON %4 BEGIN INSERT OR IGNORE INTO "
                     "search_pending (key, old) VALUES (%5, NULL); END;"
                     "CREATE TRIGGER %2 AFTER UPDATE ON %4 BEGIN INSERT OR IGNORE INTO "
                     "search_pending (key, old) VALUES (%6, %7); INSERT OR IGNORE INTO "
                     "search_pending (key, old) VALUES (%5, NULL); END;"
                     "CREATE TRIGGER %3 AFTER DELETE ON %4 BEGIN INSERT OR IGNORE INTO "
                     "search_pending (key, old) VALUES (%6, %7); END;")
                     .arg(triggerName("insert", table), triggerName("update", table),
                          triggerName("delete", table), quoted(table),
                          key.arg(QStringLiteral("new")).arg(t.code),
                          key.arg(QStringLiteral("old")).arg(t.code),
                          rowTextSql(QStringLiteral("old"), columns)));
            TSqlStatement rows(m_db, QStringLiteral("SELECT id, ") + names.join(u',') +
                                     QStringLiteral(" FROM ") + quoted(table));
            while (rows.step()) {
                QStringList values;
                values.reserve(columns.size());
                // Column 0 is id, so the values start at 1, in the same order the trigger uses.
                for (int c = 1; c <= columns.size(); ++c)
                    values << rows.text(c);
                insert.bind(1, rows.integer(0) * 16 + t.code);
                insert.bind(2, RowText(values));
                insert.step();
                insert.reset();
                if (progress && (++done % 2000) == 0 && !progress(done, total)) {
                    stopped = true;
                    break;
                }
            }
        }
        if (stopped) {
            Exec(QStringLiteral("ROLLBACK TO search_rebuild; RELEASE search_rebuild"));
            return false;
        }
        // The fingerprint is written only after every row is in, so an interrupted rebuild never
        // looks current.
        TSqlStatement state(m_db, QStringLiteral("INSERT INTO search_state (fingerprint) VALUES (?)"));
        state.bind(1, Fingerprint());
        state.step();
        Exec(QStringLiteral("RELEASE search_rebuild"));
        // This call comes after the release, so its result cannot cancel anything.
        if (progress)
            progress(total, total);
        return true;
    } catch (...) {
        sqlite3_exec(m_db, "ROLLBACK TO search_rebuild; RELEASE search_rebuild", nullptr, nullptr,
                     nullptr);
        throw;
    }
}

qint64 TSearchIndex::Pending() const {
    TSqlStatement count(m_db, QStringLiteral("SELECT count(*) FROM search_pending"));
    return count.step() ? count.integer(0) : 0;
}

int TSearchIndex::Sync(const std::function<bool(qint64, qint64)>& progress) {
    {
        // Nothing changed: nothing is written.
        TSqlStatement any(m_db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM search_pending)"));
        if (!any.step() || any.integer(0) == 0)
            return 0;
    }
    // The total is only counted when progress is reported.
    const qint64 total = progress ? Pending() : 0;
    Exec(QStringLiteral("SAVEPOINT search_sync"));
    int count = 0;
    try {
        QHash<int, QString> rowQuery;
        for (const Table& t : Tables()) {
            QStringList names;
            for (const QString& c : columnsOf(m_db, QLatin1String(t.name)))
                names << quoted(c);
            rowQuery.insert(t.code, QStringLiteral("SELECT ") + names.join(u',') +
                                        QStringLiteral(" FROM ") + quoted(QLatin1String(t.name)) +
                                        QStringLiteral(" WHERE id = ?"));
        }
        TSqlStatement pending(m_db, QStringLiteral("SELECT key, old FROM search_pending"));
        TSqlStatement forget(m_db, QStringLiteral("INSERT INTO search_index (search_index, rowid, "
                                              "txt) VALUES ('delete', ?, ?)"));
        TSqlStatement insert(m_db, QStringLiteral("INSERT INTO search_index (rowid, txt) VALUES (?, ?)"));
        // A reader is prepared the first time its code appears, kept for the rest of the loop, and
        // freed through owned.
        QHash<int, TSqlStatement*> readers;
        std::vector<std::unique_ptr<TSqlStatement>> owned;
        while (pending.step()) {
            const qint64 key = pending.integer(0);
            const int code = int(key % 16);
            // A key with old text was indexed before. It is forgotten with that text, folded as
            // RowText folded it, before the current row is read.
            if (!pending.isNull(1)) {
                forget.bind(1, key);
                forget.bind(2, SqlFunctions::foldCase(pending.text(1)));
                forget.step();
                forget.reset();
            }
            // A key whose code has no table is skipped and not counted. Its pending row is still
            // deleted at the end.
            if (!rowQuery.contains(code))
                continue;
            if (!readers.contains(code)) {
                owned.push_back(std::make_unique<TSqlStatement>(m_db, rowQuery.value(code)));
                readers.insert(code, owned.back().get());
            }
            TSqlStatement& row = *readers.value(code);
            row.bind(1, key / 16);
            // A row that no longer exists under this id is only forgotten, not re-added.
            if (row.step()) {
                QStringList values;
                for (int c = 0; c < row.columns(); ++c)
                    values << row.text(c);
                insert.bind(1, key);
                insert.bind(2, RowText(values));
                insert.step();
                insert.reset();
            }
            row.reset();
            ++count;
            // Cancelling rolls back everything this sync wrote and keeps the pending rows for the
            // next sync, returning 0. pending is reset first so no read is open during the
            // rollback.
            if (progress && count % 1000 == 0 && !progress(count, total)) {
                pending.reset();
                Exec(QStringLiteral("ROLLBACK TO search_sync; RELEASE search_sync"));
                return 0;
            }
        }
        Exec(QStringLiteral("DELETE FROM search_pending; RELEASE search_sync"));
    } catch (...) {
        sqlite3_exec(m_db, "ROLLBACK TO search_sync; RELEASE search_sync", nullptr, nullptr,
                     nullptr);
        throw;
    }
    return count;
}

// Fills ids with the sorted, distinct ids of rows per table code that may contain the text. false
// means the index cannot narrow the search. A text under three code points has no trigram.
bool TSearchIndex::Candidates(const QString& text, QHash<int, QList<qint64>>* ids) const {
    const QString folded = SqlFunctions::foldCase(text);
    if (folded.contains(QChar(kSeparator)) || folded.toUcs4().size() < 3)
        return false;
    QStringList terms;
    // A few trigrams spread over the text narrow as well as all of them, at a fraction of the cost
    // (each is a list of rows to merge); the candidates are tested anyway.
    for (const QString& tri : trigramsOf(folded, 6))
        terms << u'"' + QString(tri).replace(u'"', QStringLiteral("\"\"")) + u'"';
    try {
        TSqlStatement st(m_db, QStringLiteral("SELECT rowid FROM search_index WHERE search_index "
                                          "MATCH ? ORDER BY rowid"));
        st.bind(1, terms.join(QStringLiteral(" AND ")));
        ids->clear();
        while (st.step()) {
            const qint64 key = st.integer(0);
            (*ids)[int(key % 16)].append(key / 16);
        }
        // Rows changed since the last sync are candidates too (a tool wrote them, or this
        // reader runs beside the program): the search tests them as it tests every candidate.
        TSqlStatement pending(m_db, QStringLiteral("SELECT key FROM search_pending"));
        while (pending.step()) {
            const qint64 key = pending.integer(0);
            QList<qint64>& list = (*ids)[int(key % 16)];
            list.append(key / 16);
        }
    } catch (const TDbError&) {
        return false; // no index, or a damaged one: the search reads every row instead
    }
    // Pending keys can repeat ids that the index already matched, hence the sort and dedupe.
    for (QList<qint64>& list : *ids) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }
    return true;
}
