/*
 * Holds the fixed list of searchable stores and "Search in:" entries, and runs a search over them
 * on one SQLite connection. Run picks an entry, may ask TSearchIndex for candidate ids per table
 * code, installs a progress handler for cancelling, then calls RunStore for each store of the
 * entry in order. RunStore gets its query from BuildSearchSql, which reads the table's columns
 * through SearchedColumns, binds the LIKE pattern once per column (plus a JSON id list when there
 * are candidates) and turns each row into a TSearchHit with a context snippet. m_candidates and
 * m_haveCandidates are set by Run and read by RunStore, so a direct RunStore call uses what the
 * last Run left. OpenReader gives a worker thread its own read-only connection.
 */
#include "search/searchstores.h"

#include "data/dberror.h"
#include "data/sqlfunctions.h"
#include "records/clientlist.h"
#include "search/searchindex.h"

#include <sqlite3.h>

namespace SearchStores {

// The position of each store is its number: Entries() and TSearchHit::store refer to stores by it.
// The fields follow Store's order: table, from, restriction, id, client, result, date, foundIn,
// kind; letters and contacts each appear twice, split by whether the client id is 0.
const QList<Store>& Stores() {
    static const QList<Store> stores = {
        {"client", "client", nullptr, "client.id", "client.id", "client.ledtCompanyName", nullptr,
         "Client details", Kind::ClientDetails},
        {"letters", "letters", "letters.clientid <> 0", "letters.id", "letters.clientid",
         "letters.\"desc\"", nullptr, "Client documents", Kind::ClientDocument},
        {"contacts", "contacts", "contacts.client_id <> 0", "contacts.id", "contacts.client_id",
         "ifnull(contacts.Firstname, '') || ' ' || ifnull(contacts.Lastname, '')", nullptr,
         "Client contacts", Kind::ClientContact},
        {"notes", "notes", nullptr, "notes.id", "notes.clientid", "notes.\"desc\"", nullptr,
         "Client general notes", Kind::ClientNote},
        {"accounts", "accounts", nullptr, "accounts.id", "accounts.client_id", "accounts.tdesc",
         nullptr, "Client accounts", Kind::ClientAccount},
        // An invoice line is found as its transaction: the line's columns are tested, the
        // client comes from the transaction.
        {"invoice_lines",
         "invoice_lines INNER JOIN accounts ON (accounts.id = invoice_lines.account_id)", nullptr,
         "invoice_lines.account_id", "accounts.client_id", "invoice_lines.idesc", nullptr,
         "Client accounts", Kind::ClientAccount},
        {"letters", "letters", "letters.clientid = 0", "letters.id", nullptr, "letters.\"desc\"",
         nullptr, "General documents", Kind::GeneralDocument},
        {"ocalendar", "ocalendar", nullptr, "ocalendar.id", nullptr, "ocalendar.subject",
         "ocalendar.startdate", "Organiser calendar", Kind::Appointment},
        {"contacts", "contacts", "contacts.client_id = 0", "contacts.id", nullptr,
         "ifnull(contacts.Firstname, '') || ' ' || ifnull(contacts.Lastname, '')", nullptr,
         "Organiser contacts", Kind::OrganiserContact},
        {"otodo", "otodo", nullptr, "otodo.id", nullptr, "otodo.\"desc\"", nullptr,
         "Organiser todo", Kind::Task},
        {"onotes", "onotes", nullptr, "onotes.id", nullptr, "onotes.\"desc\"", nullptr,
         "Organiser notes", Kind::OrganiserNote},
    };
    return stores;
}

// Each entry lists store numbers from Stores(), run in that order; "Clients -> Accounts" runs
// stores 4 and 5, so one entry can yield hits from two queries.
const QList<Entry>& Entries() {
    // Store 5 of the window is two queries here: transactions (4), then invoice lines (5).
    static const QList<Entry> entries = {
        {QStringLiteral("All"), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {QStringLiteral("Clients -> All"), {0, 1, 2, 3, 4, 5}},
        {QStringLiteral("Clients -> Details"), {0}},
        {QStringLiteral("Clients -> Documents and files"), {1}},
        {QStringLiteral("Clients -> Contacts"), {2}},
        {QStringLiteral("Clients -> General notes"), {3}},
        {QStringLiteral("Clients -> Accounts"), {4, 5}},
        {QStringLiteral("General documents -> All"), {6}},
        {QStringLiteral("Organiser ->All"), {7, 8, 9, 10}},
        {QStringLiteral("Organiser ->Calendar"), {7}},
        {QStringLiteral("Organiser ->Contacts"), {8}},
        {QStringLiteral("Organiser ->Todo"), {9}},
        {QStringLiteral("Organiser ->Notes"), {10}},
    };
    return entries;
}

} // namespace SearchStores

namespace {
// Quotes an SQL identifier, doubling any quote inside it: a"b becomes "a""b".
QString quoted(const QString& name) {
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// A NULL column gives a null QString; the length comes from sqlite3_column_bytes, asked after
// sqlite3_column_text as SQLite requires.
QString columnText(sqlite3_stmt* st, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(st, column)) : QString();
}

// SQLite progress handler: a nonzero return interrupts the running statement, which then ends with
// SQLITE_INTERRUPT in RunStore. Without a flag it never interrupts.
int progress(void* flag) {
    const auto* cancel = static_cast<const std::atomic_bool*>(flag);
    return cancel && cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

// The found text with some of what stands around it, on one line.
void setContext(TSearchHit& hit, const QString& value, qsizetype at, qsizetype length) {
    constexpr qsizetype before = 24;
    constexpr qsizetype after = 80;
    // Example: a match at 100 of length 5 in a long value first gives the window 76..185; start
    // then moves past the first blank from 76 if that blank lies before 100, and end back to the
    // last blank at or before 185 if it lies after 105.
    qsizetype start = std::max<qsizetype>(0, at - before);
    qsizetype end = std::min(value.size(), at + length + after);
    // Whole words at both ends where there is a blank near.
    if (start > 0) {
        const qsizetype blank = value.indexOf(u' ', start);
        if (blank >= 0 && blank < at)
            start = blank + 1;
    }
    if (end < value.size()) {
        const qsizetype blank = value.lastIndexOf(u' ', end);
        if (blank > at + length)
            end = blank;
    }
    // Breaks and tabs are swapped one for one, so the length and the match offset stay as
    // computed.
    QString context = value.mid(start, end - start);
    for (QChar& c : context) {
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    }
    const QString lead = start > 0 ? QStringLiteral("\u2026") : QString();
    hit.context = lead + context + (end < value.size() ? QStringLiteral("\u2026") : QString());
    // The offset counts the leading ellipsis: with start 80 and a match at 100 it is 1 + 20 = 21.
    hit.matchStart = int(lead.size() + (at - start));
    hit.matchLength = int(length);
}
} // namespace

QStringList TSearchRunner::SearchedColumns(const QString& table) const {
    QStringList columns;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QStringLiteral("SELECT name, type FROM pragma_table_info(?)").toUtf8();
    if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        throw TDbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_STATIC);
    while (sqlite3_step(st) == SQLITE_ROW) {
        if (!columnText(st, 1).contains(QLatin1String("BLOB"), Qt::CaseInsensitive))
            columns << columnText(st, 0);
    }
    sqlite3_finalize(st);
    return columns;
}

// RunStore relies on the column order built here: id, client (or 0), result, date (or 0), then the
// searched columns from column 4 on. For store 4 with three searched columns there are three "LIKE
// ?" tests joined by OR and *parameters is 3; the JSON id list, when asked for, is bound value 4.
// With an empty text no column is tested or selected, and every row passing the restriction is
// returned.
QString TSearchRunner::BuildSearchSql(int store, const QString& text, int* parameters,
                                     bool onlyCandidates) const {
    const SearchStores::Store& s = SearchStores::Stores().at(store);
    QString sql = QStringLiteral("SELECT ") + QLatin1String(s.id) + QStringLiteral(", ") +
                  (s.client ? QLatin1String(s.client) : QLatin1String("0")) +
                  QStringLiteral(", ") + QLatin1String(s.result) + QStringLiteral(", ") +
                  (s.date ? QLatin1String(s.date) : QLatin1String("0"));
    QStringList tests;
    if (!text.isEmpty()) {
        // The ESCAPE clause is added only when TClientList::NeedsEscape says the text needs it.
        const QLatin1String like = TClientList::NeedsEscape(text)
                                       ? QLatin1String(" LIKE ? ESCAPE '\\'")
                                       : QLatin1String(" LIKE ?");
        const QString table = QLatin1String(s.table);
        for (const QString& column : SearchedColumns(table)) {
            const QString name = quoted(table) + u'.' + quoted(column);
            sql += QStringLiteral(", ") + name;
            tests << name + like;
        }
    }
    sql += QStringLiteral(" FROM ") + QLatin1String(s.from);
    QStringList where;
    if (s.restriction)
        where << u'(' + QLatin1String(s.restriction) + u')';
    if (!tests.isEmpty())
        where << u'(' + tests.join(QStringLiteral(" OR ")) + u')';
    // The candidate test uses the id column of the store's own table, even where the hit's id
    // comes from another column (invoice lines report their account_id).
    if (onlyCandidates)
        where << quoted(QLatin1String(s.table)) +
                     QStringLiteral(".id IN (SELECT value FROM json_each(?))");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    if (parameters)
        *parameters = int(tests.size());
    return sql;
}

// Builds the candidate list as a JSON array, for ids 3 and 17 the text [3,17]; a table code with
// no candidates skips the query and counts as finished.
bool TSearchRunner::RunStore(const QString& text, int store,
                             const std::function<void(TSearchHit&&)>& found) {
    QByteArray candidates;
    if (m_haveCandidates) {
        const int code = TSearchIndex::CodeOf(QLatin1String(SearchStores::Stores().at(store).table));
        const QList<qint64> ids = m_candidates.value(code);
        if (ids.isEmpty())
            return true; // nothing in this table can hold the text
        candidates.reserve(ids.size() * 8);
        candidates += '[';
        for (const qint64 id : ids) {
            if (candidates.size() > 1)
                candidates += ',';
            candidates += QByteArray::number(id);
        }
        candidates += ']';
    }
    int parameters = 0;
    const QByteArray sql = BuildSearchSql(store, text, &parameters, m_haveCandidates).toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
        throw TDbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
    // The same pattern is bound to every column's placeholder, so one text is tested against all
    // columns.
    const QByteArray pattern = (u'%' + TClientList::LikeLiteral(text) + u'%').toUtf8();
    for (int i = 1; i <= parameters; ++i)
        sqlite3_bind_text(st, i, pattern.constData(), int(pattern.size()), SQLITE_STATIC);
    if (m_haveCandidates)
        sqlite3_bind_text(st, parameters + 1, candidates.constData(), int(candidates.size()),
                          SQLITE_STATIC);
    const int columns = sqlite3_column_count(st);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        TSearchHit hit;
        hit.store = store;
        hit.id = sqlite3_column_int64(st, 0);
        hit.clientId = sqlite3_column_int64(st, 1);
        hit.result = columnText(st, 2);
        hit.startDate = sqlite3_column_double(st, 3);
        // The context comes from the first selected column, in schema order, where QString finds
        // the text ignoring case; when none does, the hit keeps an empty context and matchStart
        // -1.
        for (int c = 4; c < columns && !text.isEmpty(); ++c) {
            const QString value = columnText(st, c);
            const qsizetype at = value.indexOf(text, 0, Qt::CaseInsensitive);
            if (at >= 0) {
                setContext(hit, value, at, text.size());
                break;
            }
        }
        found(std::move(hit));
    }
    // The message is read before sqlite3_finalize, which can change the connection's error state.
    const QString error = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_finalize(st);
    if (rc == SQLITE_INTERRUPT)
        return false;
    if (rc != SQLITE_DONE)
        throw TDbError(error);
    return true;
}

// An entry number out of range finishes at once with no hits. The candidates are cleared on every
// run, and the index is consulted only with the index on, a non-empty text, an index that
// IsCurrent and a Candidates call that succeeds.
bool TSearchRunner::Run(const QString& text, int entry,
                        const std::function<void(TSearchHit&&)>& found) {
    const QList<SearchStores::Entry>& entries = SearchStores::Entries();
    if (entry < 0 || entry >= entries.size())
        return true;
    m_candidates.clear();
    // An index made for other columns (a column added since) cannot answer: every row is read.
    const TSearchIndex index(m_db);
    m_haveCandidates = m_useIndex && !text.isEmpty() && index.IsCurrent() &&
                       index.Candidates(text, &m_candidates);
    // The handler runs every 1000 virtual machine steps; it is removed on both the normal and the
    // exception path, so the connection is left with no handler pointing at the flag.
    if (m_cancel)
        sqlite3_progress_handler(m_db, 1000, progress, const_cast<std::atomic_bool*>(m_cancel));
    bool finished = true;
    try {
        for (const int store : entries.at(entry).stores) {
            // The flag is also checked between stores, so a cancel between two queries stops
            // before the next one starts.
            if ((m_cancel && m_cancel->load()) || !RunStore(text, store, found)) {
                finished = false;
                break;
            }
        }
    } catch (...) {
        if (m_cancel)
            sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
        throw;
    }
    if (m_cancel)
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    return finished;
}

// Opened without SQLITE_OPEN_CREATE, so a missing file fails rather than being made. A failed open
// may still return a handle holding the message, so it is read and then closed; sqlite3_close on
// nullptr does nothing.
sqlite3* TSearchRunner::OpenReader(const QString& path, QString* error) {
    sqlite3* db = nullptr;
    const QByteArray file = path.toUtf8();
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        if (error)
            *error = db ? QString::fromUtf8(sqlite3_errmsg(db))
                        : QStringLiteral("out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    // Waits up to five seconds on a lock held by a writer before a statement fails as busy.
    sqlite3_busy_timeout(db, 5000);
    // On failure the reason is whatever SqlFunctions::registerAll put in error.
    if (!SqlFunctions::registerAll(db, error)) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}
