/*
 * Loads the client list by stepping a SQLite statement directly and packing every row's list
 * columns into one byte buffer, and builds the quick-search filter that Load puts in its WHERE
 * clause. A TClientFilter carries an SQL condition with ? placeholders and the values to bind in
 * order. Load binds them, then copies each row's text bytes into TClientListRows, which decodes a
 * cell to QString only when text() asks for it.
 */
#include "records/clientlist.h"

#include "data/dbcontainer.h"
#include "data/dberror.h"
#include "data/query.h"
#include "records/clientfields.h"

#include <QSqlDriver>
#include <algorithm>
#include <sqlite3.h>

// m_ends holds, for each cell in row-major order, the buffer offset just past its bytes; a null
// column appends nothing and reads back as an empty string, and its size is not used.
void TClientListRows::append(int id, const char* const texts[FieldCount],
                             const int sizes[FieldCount]) {
    m_ids.push_back(id);
    for (int f = 0; f < FieldCount; ++f) {
        if (texts[f])
            m_text.append(texts[f], sizes[f]);
        m_ends.push_back(quint32(m_text.size()));
    }
}

QString TClientListRows::text(int row, Field field) const {
    // Cell i is row * FieldCount + field and begins where cell i - 1 ended, or at 0 for the first.
    // With four fields, row 1's third field is cell 6, from m_ends[5] to m_ends[6].
    const size_t i = size_t(row) * FieldCount + size_t(field);
    const quint32 begin = i == 0 ? 0 : m_ends[i - 1];
    const QString text = QString::fromUtf8(m_text.constData() + begin, m_ends[i] - begin);
    // Addresses are stored with line breaks; the list shows them on one line.
    return field == Address ? TClientList::OneLine(text) : text;
}

bool TClientListRows::sortedById() const {
    return std::is_sorted(m_ids.begin(), m_ids.end());
}

namespace TClientList {

// A search text that is a positive whole number, blanks aside, also names a client id: " 42 "
// gives 42, "-3" and "4a" give 0.
int QuickSearchId(const QString& text) {
    bool ok = false;
    const int id = text.trimmed().toInt(&ok);
    return ok && id > 0 ? id : 0;
}

// Puts a backslash before each backslash, % and _, so LIKE with ESCAPE '\\' matches them as
// themselves: "50%_off" becomes "50\%\_off".
QString LikeLiteral(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            out.append(u'\\');
        out.append(c);
    }
    return out;
}

bool NeedsEscape(const QString& text) {
    return text.contains(u'%') || text.contains(u'_') || text.contains(u'\\');
}

TClientFilter QuickSearchFilter(const QString& text) {
    // When the text has none of the three characters, LikeLiteral adds no backslash and the plain
    // LIKE matches the same rows. The pattern is bound once per column, so values line up with the
    // placeholders one to one; an empty text gives "%%", which matches any non-null value.
    const QString pattern = u'%' + LikeLiteral(text) + u'%';
    // The ESCAPE clause only where the text needs it: it costs a little on every row.
    const QLatin1String test =
        NeedsEscape(text) ? QLatin1String(" LIKE ? ESCAPE '\\'") : QLatin1String(" LIKE ?");
    TClientFilter filter;
    for (const QString& column : TClientFields::QuickSearchColumns()) {
        if (!filter.condition.isEmpty())
            filter.condition += QLatin1String(" OR ");
        filter.condition += column + test;
        filter.values.append(pattern);
    }
    return filter;
}

// "\r\n" is replaced first, as one blank, so a Windows line break does not become two; a lone "\r"
// or "\n" then becomes one blank each.
QString OneLine(const QString& text) {
    if (!text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String(" "));
    out.replace(u'\r', u' ');
    out.replace(u'\n', u' ');
    return out;
}

namespace {
// The handle's type name is checked before the cast, so a connection that is not open throws
// TDbError instead.
sqlite3* rawHandle() {
    const QVariant v = TdmAccess::connection().driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        throw TDbError(QStringLiteral("The database connection is not open"));
    return *static_cast<sqlite3* const*>(v.constData());
}

// A prepared statement finalized on every way out.
struct TStatement {
    sqlite3_stmt* stmt = nullptr;
    // sqlite3_finalize on a null statement does nothing, so a failed prepare needs no special
    // case.
    ~TStatement() { sqlite3_finalize(stmt); }
};

} // namespace

TClientListRows Load(const TClientFilter& filter) {
    QString sql = QLatin1String("SELECT id, ") +
                  TClientFields::ListColumns().join(QLatin1String(", ")) +
                  QLatin1String(" FROM client");
    // An empty filter reads every client.
    if (!filter.isEmpty())
        sql += QLatin1String(" WHERE ") + filter.condition;
    // Ids ascend with creation; ordering by the key costs nothing and keeps the list stable.
    sql += QLatin1String(" ORDER BY id");

    // The list is the one query that reads every client at once, so it steps the engine's
    // statement directly instead of going through a QVariant per value.
    sqlite3* db = rawHandle();
    TStatement st;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &st.stmt, nullptr) != SQLITE_OK)
        throw TDbError(QString::fromUtf8(sqlite3_errmsg(db)));
    for (int i = 0; i < filter.values.size(); ++i) {
        const QVariant& value = filter.values[i];
        int rc;
        // Whole numbers are bound as integers so they compare as numbers; everything else, the
        // LIKE patterns included, as UTF-8 text. Placeholders count from 1.
        if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong) {
            rc = sqlite3_bind_int64(st.stmt, i + 1, value.toLongLong());
        } else {
            const QByteArray text = value.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which it must because text is
            // destroyed at the end of this block.
            rc = sqlite3_bind_text(st.stmt, i + 1, text.constData(), int(text.size()),
                                   SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            throw TDbError(QString::fromUtf8(sqlite3_errmsg(db)));
    }

    TClientListRows rows;
    const char* texts[TClientListRows::FieldCount];
    int sizes[TClientListRows::FieldCount];
    int rc;
    while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
        for (int f = 0; f < TClientListRows::FieldCount; ++f) {
            // Column 0 is the id, so list field f is column f + 1. The text is fetched before its
            // byte count so the count is of that text form; the pointers last only until the next
            // step, which is why append copies them at once.
            texts[f] = reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, f + 1));
            sizes[f] = sqlite3_column_bytes(st.stmt, f + 1);
        }
        rows.append(sqlite3_column_int(st.stmt, 0), texts, sizes);
    }
    // A loop ended by anything but SQLITE_DONE failed partway, so no partial list is returned.
    if (rc != SQLITE_DONE)
        throw TDbError(QString::fromUtf8(sqlite3_errmsg(db)));
    return rows;
}

bool Exists(int id) {
    TQuery q(QStringLiteral("SELECT 1 FROM client WHERE id = ?"));
    q.bind(id).exec();
    return q.next();
}

} // namespace TClientList
