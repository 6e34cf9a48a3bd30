#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct sqlite3;

// The search's own index in the database: an SQLite full-text table with the trigram tokenizer
// over a case-folded copy of every searched column of every store's table, so a text of three
// characters or more finds its candidate rows without reading every row. Candidates are a
// superset: the search still tests each candidate with the store's own LIKE query, so the hits
// are exactly those of the full scan.
//
// The index keeps no copy of the text (detail=none, contentless) and so stays small. Plain-SQL
// triggers note every insert, update and delete, with a changed row's old text, in a pending
// list; Sync() folds and indexes them before a search. The triggers use no function of the
// program, so any SQLite tool can still write the file. A file without the index, or with one
// made for other columns (a schema change), gets it rebuilt.
class TSearchIndex {
public:
    explicit TSearchIndex(sqlite3* db) : m_db(db) {}

    // The tables indexed, each with its code (the index key is id * 16 + code).
    struct Table {
        const char* name;
        int code;
    };
    static const QList<Table>& Tables();
    // The code of a table; 0 for one not indexed.
    static int CodeOf(const QString& table);

    // The index, its pending list and triggers are there and made for the tables' current
    // columns.
    bool IsCurrent() const;
    // Drops and builds the index afresh in one transaction. progress(done, total) is called now
    // and then; returning false stops the build and leaves the file as it was (with the index it
    // had, or none: searches then read every row). True when built.
    bool Rebuild(const std::function<bool(qint64 done, qint64 total)>& progress = {});
    // Folds and indexes the rows changed since the last sync; returns how many. progress(done,
    // total) now and then when given; returning false stops and leaves them pending (they are
    // still found: pending rows are candidates of every search).
    int Sync(const std::function<bool(qint64 done, qint64 total)>& progress = {});
    // How many rows changed since the last sync.
    qint64 Pending() const;
    // Drops the index, its pending list and its triggers.
    void Drop();

    // The ids per table code of the rows that may contain the text, by id, with the rows
    // changed since the last sync among them; false when the index cannot answer (no index, a damaged one, a text under three characters or holding the
    // column separator), and the search must read every row.
    bool Candidates(const QString& text, QHash<int, QList<qint64>>* ids) const;

    // The text an indexed row is indexed by: its columns' texts joined by the separator
    // (U+001F), case-folded.
    static QString RowText(const QStringList& values);

private:
    QString Fingerprint() const;
    void Exec(const QString& sql) const;

    sqlite3* m_db;
};
