#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

struct sqlite3;

// The stores the search window looks through, in the order "All" searches them, and the
// entries of its "Search in:" list. One table for the program: the window, its hits and the
// tests all read it.
namespace SearchStores {

// What opening a hit does: the hit classes of the search window.
enum class Kind {
    ClientDetails,
    ClientDocument,
    ClientContact,
    ClientNote,
    ClientAccount,
    GeneralDocument,
    Appointment,
    OrganiserContact,
    Task,
    OrganiserNote
};

struct Store {
    const char* table;       // the table whose columns are tested (read from the schema)
    const char* from;        // what the query reads: the table, or it joined with another
    const char* restriction; // nullptr for none
    const char* id;          // the hit's id
    const char* client;      // the hit's client id; nullptr for none
    const char* result;      // the "Result" text
    const char* date;        // the appointment's start; nullptr for none
    const char* foundIn;     // the "Found in" text
    Kind kind;
};

// 11 stores: client details, documents, contacts, notes, account transactions, invoice lines,
// general documents, appointments, organiser contacts, tasks, organiser notes.
const QList<Store>& Stores();

struct Entry {
    QString caption;
    QList<int> stores; // indexes into Stores(), in order
};
// The 13 entries of "Search in:", "All" first.
const QList<Entry>& Entries();

} // namespace SearchStores

// One hit: its store (index into SearchStores::Stores()), the found row's id, its client and
// the appointment's start where the store has them, the "Result" text, and the found text in
// context with the position of the match in it (-1 when the text was empty).
struct TSearchHit {
    int store = 0;
    qint64 id = 0;
    qint64 clientId = 0;
    double startDate = 0;
    QString result;
    QString context;
    int matchStart = -1;
    int matchLength = 0;
};

// Runs a search on a connection that has the program's SQL functions (the shared one, or a
// reader of its own in a worker thread). Every text, number and date column of a store's table
// takes part, read from the schema at search time, so a column added later is searched too;
// BLOB columns are skipped (document bodies are found through their plain-text copy). The text
// is bound, never spliced; '"', '%', '_' and '\' are searched as themselves, and letter case
// is ignored for every alphabet.
class TSearchRunner {
public:
    explicit TSearchRunner(sqlite3* db) : m_db(db) {}

    // Stops a running search soon after the flag turns true (checked while SQLite works).
    void SetCancelFlag(const std::atomic_bool* cancel) { m_cancel = cancel; }
    // With the index on (the window's way), a text the search index can answer is looked up
    // there first and only its candidate rows are tested; the hits are the same as reading
    // every row, which is what happens with it off, for short texts and without an index.
    void SetUseIndex(bool use) { m_useIndex = use; }
    // Whether the last Run() was answered through the index.
    bool UsedIndex() const { return m_haveCandidates; }

    // The stores of "Search in:" entry `entry` in order, one found() per hit in the order the
    // database returns them. False when cancelled; throws TDbError on a database error (the
    // hits found before it have been delivered).
    bool Run(const QString& text, int entry, const std::function<void(TSearchHit&&)>& found);
    // One store.
    bool RunStore(const QString& text, int store, const std::function<void(TSearchHit&&)>& found);

    // The columns of a table that a search tests: all but those declared BLOB, in the order
    // of the schema.
    QStringList SearchedColumns(const QString& table) const;
    // The query of one store: the hit's fields, then the searched columns, of the rows where
    // any searched column contains the text (one bound value per column); every row for an
    // empty text.
    // With onlyCandidates, one more bound value follows: a JSON array of the table's ids to test.
    QString BuildSearchSql(int store, const QString& text, int* parameters,
                           bool onlyCandidates = false) const;

    // A connection of its own for a worker thread: read-only, with the program's SQL functions.
    // nullptr with the reason in error when it cannot be opened. Close it with sqlite3_close.
    static sqlite3* OpenReader(const QString& path, QString* error);

private:
    sqlite3* m_db;
    const std::atomic_bool* m_cancel = nullptr;
    bool m_useIndex = false;
    bool m_haveCandidates = false;
    QHash<int, QList<qint64>> m_candidates; // by the index's table code
};
