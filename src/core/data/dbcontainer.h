#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

struct sqlite3;

// The database container: finds or creates the database file, owns the one connection every
// record object uses, and compacts the file on request.
class TdmAccess {
public:
    // Locates the database at databasePath (a relative path is taken in the data folder),
    // copying the installed blank.qdb when no file is there. Throws TStartupError with the
    // message to show when neither can be had ("Unable to locate database \r\rPath:" + path,
    // or the copy's failure).
    explicit TdmAccess(const QString& databasePath);
    ~TdmAccess();
    TdmAccess(const TdmAccess&) = delete;
    TdmAccess& operator=(const TdmAccess&) = delete;

    // Opens the shared connection and checks that the file is a readable SQLite database
    // without writing to it; registers the collation and functions. Throws TDbError saying what
    // is wrong with which file, the engine's message as detail, when the file is not a database,
    // is damaged or is locked by another program (file left unchanged).
    void Open();

    // The start-up checks of an open database, none of which writes to it: the file and its
    // folder can be written (SQLite keeps its journal beside the file), the program's tables
    // are all there and every page reads back sound. Throws TStartupError with the message.
    void CheckFile();
    // Up to this size CheckFile reads every page of the file; a larger file has every table
    // checked but the stored document bodies, which make up most of its bytes, so the start
    // stays quick on years of documents (tests lower it).
    static void SetFullCheckLimit(qint64 bytes);
    bool IsOpen() const;
    void Close();

    void CopyBlankDatabase();

    // Compacts the file at path in place: a checked backup of the open database first (see
    // TBackups), then VACUUM INTO a temporary file beside it and an atomic rename over the
    // original. The connection is open again afterwards, also on
    // failure; a failure throws TDbError and leaves the database untouched. progress(done,
    // total) follows the backup, in pages, then the compaction as (0, 0) now and then.
    bool CompactDatabase(const QString& path,
                         const std::function<void(int done, int total)>& progress = {});

    QString DatabasePath() const { return m_path; }

    // The configured database path as the program uses it: relative to the data folder, so
    // the folder the program was started from never matters.
    static QString ResolvePath(const QString& configuredPath);
    // What else of Quillon's lies in the folder of a database path (settings, pictures,
    // backups, other databases, letterheads): a missing database there was probably moved or
    // renamed rather than never made. One line per finding; empty when there is nothing.
    static QStringList QuillonDataBeside(const QString& databasePath);
    // Why the database file or its folder cannot be written; empty when both can.
    static QString WriteProblem(const QString& databasePath);
    // The tables every Quillon database holds (letter_templates comes with the upgrade).
    static const QStringList& CoreTables();

    // The one shared connection every record object and query uses.
    static QSqlDatabase connection();
    static QString connectionName();
    static TdmAccess* instance();
    // The engine's handle of the shared connection; throws TDbError when it is not open.
    static sqlite3* handle();

private:
    QString m_path;
};

// A start-up failure with the text to show the user before the program ends.
class TStartupError : public std::exception {
public:
    explicit TStartupError(const QString& message) : m_message(message) {}
    QString message() const { return m_message; }
    const char* what() const noexcept override { return "start-up failed"; }

private:
    QString m_message;
};
