/*
 * Finds or creates the database file and manages the single named Qt SQL connection that the rest
 * of the program reaches through the static accessors. The constructor resolves the path, copies
 * the installed blank database when no file is there, and registers the connection without opening
 * it. Open then opens it, registers the SQL functions and makes the first read. CheckFile runs the
 * start-up checks on the open database. CompactDatabase closes the shared connection, vacuums the
 * file on a private connection and opens the shared one again. Every failure becomes a user-facing
 * message built by the helpers in the anonymous namespace.
 */
#include "data/dbcontainer.h"

#include "data/backups.h"
#include "data/dberror.h"
#include "data/query.h"
#include "data/sqlfunctions.h"
#include "data/sqlvalue.h"
#include "platform/apppaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Set by the constructor and cleared only by the destructor of that same object, so instance()
// gives the object constructed last while it lives.
TdmAccess* g_instance = nullptr;
// Every lookup of the shared connection uses this name; a second connection under it would replace
// the first.
const QString g_connectionName = QStringLiteral("quillon");
// A second program on the same file waits this long for a lock before reporting "busy".
constexpr int BusyTimeoutMs = 10000;
// 256 MiB by default; SetFullCheckLimit changes it for every later CheckFile, because it is
// process-wide.
qint64 g_fullCheckLimit = qint64(256) * 1024 * 1024;

QString engineText(const QSqlError& e) {
    // Prefers the driver's own text and falls back to Qt's general text when the driver gave none.
    return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

sqlite3* rawHandle(const QSqlDatabase& db) {
    // The QSQLITE driver wraps its sqlite3 pointer in a QVariant; checking the type name keeps
    // another driver's handle from being read as one, and nullptr results instead.
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

// "The file <path> is damaged." and what the user can do, with the engine's text last.
QString fileProblem(const QString& path, const QString& what, const QString& advice,
                    const QString& detail) {
    // For example, path "/d/q.qdb" and what "is damaged" give "The file /d/q.qdb is damaged.",
    // with backslashes on Windows.
    QString text = QStringLiteral("The file %1 %2.").arg(QDir::toNativeSeparators(path), what);
    if (!advice.isEmpty())
        text += QStringLiteral("\n\n") + advice;
    if (!detail.isEmpty())
        text += QStringLiteral("\n\nDetails: ") + detail;
    return text;
}

QString notQuillonDatabase(const QString& path, const QString& detail) {
    return fileProblem(path, QStringLiteral("is not a Quillon database"),
                       QStringLiteral("Quillon has not changed it. Check that the DB entry in "
                                      "settings.ini names your Quillon database, or move this "
                                      "file away to start again with an empty database."),
                       detail);
}

QString damagedDatabase(const QString& path, const QString& detail) {
    return fileProblem(path, QStringLiteral("is damaged"),
                       QStringLiteral("Quillon has not changed it and will close. Restore the "
                                      "database from a backup copy, or have it repaired before "
                                      "you use it again."),
                       detail);
}

// The engine's result of a failed first read, as the message the user sees.
QString openFailure(const QString& path, int code, const QString& engine) {
    // Masking keeps the primary result code, so an extended code such as SQLITE_BUSY_SNAPSHOT is
    // handled as SQLITE_BUSY.
    switch (code & 0xff) {
    case SQLITE_NOTADB:
        return notQuillonDatabase(path, engine);
    case SQLITE_CORRUPT:
        return damagedDatabase(path, engine);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return fileProblem(path, QStringLiteral("is in use by another program"),
                           QStringLiteral("Quillon waited for it without success. Close the "
                                          "other program (or the other Quillon window) and "
                                          "start Quillon again."),
                           engine);
    // SQLITE_CANTOPEN, which Open passes when the driver cannot open the file, lands here too.
    default:
        return fileProblem(path, QStringLiteral("cannot be opened"),
                           QStringLiteral("Check that you may read and write it."), engine);
    }
}

// "owned by ann, permissions rw-r--r--", for a message about a file or folder.
QString ownerAndMode(const QString& path) {
    // When stat fails the empty result makes WriteProblem leave out the parenthesis.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QString();
    QString mode;
    const mode_t bits[] = {S_IRUSR, S_IWUSR, S_IXUSR, S_IRGRP, S_IWGRP,
                           S_IXGRP, S_IROTH, S_IWOTH, S_IXOTH};
    // Each bit yields r, w or x by its position within its group of three, so mode 0644 reads
    // "rw-r--r--".
    for (int i = 0; i < 9; ++i)
        mode += (st.st_mode & bits[i]) ? QLatin1Char("rwx"[i % 3]) : QLatin1Char('-');
    // An owner with no name falls back to the numeric uid.
    const QString owner = QFileInfo(path).owner();
    return QStringLiteral("owned by %1, permissions %2")
        .arg(owner.isEmpty() ? QString::number(st.st_uid) : owner, mode);
}

// fsync a file or folder, so a rename that follows is durable.
bool syncPath(const QString& path) {
    // Opened read-only because fsync needs only a descriptor; the same call works for a folder on
    // POSIX systems.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}
} // namespace

// Resolving first means every later check and message uses the absolute path.
TdmAccess::TdmAccess(const QString& databasePath) : m_path(ResolvePath(databasePath)) {
    // The blank copy is attempted only when blank.qdb is installed; otherwise the missing file
    // falls through to the throw below.
    if (!QFileInfo::exists(m_path) &&
        QFileInfo::exists(TAppPaths::installedDir() + QStringLiteral("blank.qdb")))
        CopyBlankDatabase();
    if (!QFileInfo::exists(m_path))
        throw TStartupError(QStringLiteral("Unable to locate database \r\rPath:") + m_path);
    // A connection left under the same name is dropped first, so addDatabase always starts from a
    // fresh, unopened connection.
    if (QSqlDatabase::contains(g_connectionName))
        QSqlDatabase::removeDatabase(g_connectionName);
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), g_connectionName);
    g_instance = this;
}

TdmAccess::~TdmAccess() {
    // Closing comes before removeDatabase, so the connection is not removed while it is still
    // open.
    Close();
    if (g_instance == this)
        g_instance = nullptr;
    QSqlDatabase::removeDatabase(g_connectionName);
}

void TdmAccess::CopyBlankDatabase() {
    const QString blank = TAppPaths::installedDir() + QStringLiteral("blank.qdb");
    QFile source(blank);
    // Written beside the target under another name and renamed, so a failed copy never
    // leaves a half-written database at the path.
    QSaveFile target(m_path);
    // The first failure is kept and later steps are skipped, so the message names the step that
    // actually failed.
    QString error;
    if (!source.open(QIODevice::ReadOnly))
        error = source.errorString();
    else if (!target.open(QIODevice::WriteOnly))
        error = target.errorString();
    else {
        const QByteArray bytes = source.readAll();
        // readAll gives no sign of a failed read by itself, so the device's error state is
        // checked.
        if (source.error() != QFileDevice::NoError)
            error = source.errorString();
        else if (target.write(bytes) != bytes.size() || !target.commit())
            error = target.errorString();
    }
    if (!error.isEmpty()) {
        // Discards the temporary file so nothing is left beside the target.
        target.cancelWriting();
        throw TStartupError(QStringLiteral("Unable to create the database from blank.qdb: ") +
                            error + QStringLiteral("\r\rPath:") + m_path);
    }
}

void TdmAccess::Open() {
    // Calling Open on an open connection does nothing, which lets CompactDatabase call it
    // unconditionally.
    if (IsOpen())
        return;
    // SQLite would create an empty file; a database that vanished is an error instead.
    if (!QFileInfo(m_path).isFile())
        throw TDbError(fileProblem(m_path, QStringLiteral("cannot be opened"), QString(),
                                   QStringLiteral("unable to open database file: ") + m_path));
    // The connection is looked up without being opened, so path and options can still be set.
    QSqlDatabase db = QSqlDatabase::database(g_connectionName, false);
    db.setDatabaseName(m_path);
    // The busy timeout must be set before open to take effect for this connection.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    if (!db.open()) {
        const QString text = engineText(db.lastError());
        db.close();
        // SQLITE_CANTOPEN selects the generic "cannot be opened" message, with the driver's text
        // as detail.
        throw TDbError(openFailure(m_path, SQLITE_CANTOPEN, text));
    }
    // The functions and collation must be registered on this exact handle before any query that
    // needs them runs.
    sqlite3* handle = rawHandle(db);
    QString error;
    if (!handle)
        error = QStringLiteral("The SQLite driver gives no database handle");
    else if (!SqlFunctions::registerAll(handle, &error)) {
    } else {
        // Reading the schema is the first read of the file: a file that is not a database, or
        // whose header promises more pages than it holds, fails here without being written.
        // An empty file reads as a database without tables, which no Quillon file is.
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'")) ||
            !q.next())
            error =
                openFailure(m_path, sqlite3_extended_errcode(handle), engineText(q.lastError()));
        else if (q.value(0).toInt() == 0)
            error = notQuillonDatabase(m_path, QFileInfo(m_path).size() == 0
                                                   ? QStringLiteral("The file is empty.")
                                                   : QStringLiteral("It holds no tables."));
    }
    // Closing before the throw keeps IsOpen false, so a later Open starts over instead of
    // returning early.
    if (!error.isEmpty()) {
        db.close();
        throw TDbError(error);
    }
}

void TdmAccess::CheckFile() {
    // Writability is checked first, so a read-only file is reported as such rather than through a
    // later failure.
    const QString writeProblem = WriteProblem(m_path);
    if (!writeProblem.isEmpty())
        throw TStartupError(writeProblem);

    const QStringList present =
        TQuery::column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    QStringList missing;
    // Compared without case, as SQLite matches table names.
    for (const QString& table : CoreTables()) {
        if (!present.contains(table, Qt::CaseInsensitive))
            missing << table;
    }
    // All 13 missing means another kind of database; some missing means a damaged one, for example
    // 12 present gives "Missing tables: sessions".
    if (missing.size() == CoreTables().size()) {
        throw TStartupError(
            notQuillonDatabase(m_path, QStringLiteral("It holds none of Quillon's tables.")));
    }
    if (!missing.isEmpty()) {
        throw TStartupError(damagedDatabase(m_path, QStringLiteral("Missing tables: ") +
                                                        missing.join(QStringLiteral(", "))));
    }

    // Every page is read once, so a damaged one stops the program here instead of failing
    // later in the middle of the user's work. A large file is checked table by table, leaving
    // out the document bodies (about 1 ms a megabyte even when cached).
    QStringList checks;
    // At or below the limit a single quick_check reads every page; above it there is one check per
    // present table, with letters and letter_templates left out.
    if (QFileInfo(m_path).size() <= g_fullCheckLimit) {
        checks << QStringLiteral("PRAGMA quick_check");
    } else {
        for (const QString& table : present) {
            if (table.compare(QLatin1String("letters"), Qt::CaseInsensitive) != 0 &&
                table.compare(QLatin1String("letter_templates"), Qt::CaseInsensitive) != 0)
                checks << QStringLiteral("PRAGMA quick_check(%1)").arg(SqlValue::identifier(table));
        }
    }
    QStringList problems;
    try {
        for (const QString& sql : checks) {
            TQuery check(sql);
            check.exec();
            while (check.next()) {
                // quick_check answers one row "ok" when sound, otherwise one row per problem
                // found.
                if (const QString line = check.value(0).toString(); line != QLatin1String("ok"))
                    problems << line;
            }
        }
    } catch (const TDbError& e) {
        // The extended code of the statement that failed turns the error into the same messages
        // Open gives, for example a corrupt page reads as "damaged".
        const int code = sqlite3_extended_errcode(handle());
        throw TStartupError(openFailure(m_path, code, e.message()));
    }
    if (!problems.isEmpty())
        throw TStartupError(damagedDatabase(m_path, problems.mid(0, 5).join(u'\n')));
}

void TdmAccess::SetFullCheckLimit(qint64 bytes) {
    // Affects only checks made after the call.
    g_fullCheckLimit = bytes;
}

QString TdmAccess::ResolvePath(const QString& configuredPath) {
    // An empty path stays empty, so the constructor finds no file and reports it.
    if (configuredPath.isEmpty())
        return configuredPath;
    // A relative path is taken in the data folder and then cleaned: with data folder "/data",
    // "sub/../q.qdb" gives "/data/q.qdb"; an absolute path keeps its folder.
    return QDir::cleanPath(QDir(TAppPaths::dataDir()).absoluteFilePath(configuredPath));
}

QStringList TdmAccess::QuillonDataBeside(const QString& databasePath) {
    const QFileInfo db(databasePath);
    const QDir dir = db.absoluteDir();
    QStringList found;
    if (!dir.exists())
        return found;
    // Entries come back sorted by name, so findings of each group appear in a stable order.
    const auto listed = [&](const QStringList& patterns, QDir::Filters filters) {
        return dir.entryList(patterns, filters, QDir::Name);
    };
    for (const QString& name : listed(
             {QStringLiteral("*.qdb"), QStringLiteral("*.qdb.bak-*"), QStringLiteral("TEMP*.qdb")},
             QDir::Files))
        found << name;
    // Settings are written only when the user changes them in the options.
    for (const QString& name :
         listed({QStringLiteral("settings.ini"), QStringLiteral("print_*.rtf")}, QDir::Files))
        found << name;
    // Each subfolder is reported as one line with its file count, hidden files included, for
    // example "images/ (3 files)"; a missing or empty folder adds nothing.
    for (const QString& sub : {QStringLiteral("images"), QStringLiteral("backups")}) {
        const int n = int(QDir(dir.filePath(sub))
                              .entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden)
                              .size());
        if (n > 0)
            found << QStringLiteral("%1/ (%2 %3)")
                         .arg(sub)
                         .arg(n)
                         .arg(n == 1 ? QStringLiteral("file") : QStringLiteral("files"));
    }
    // A name such as "TEMPq.qdb" matches two patterns; duplicates are dropped and the database
    // itself is removed, since it is not "something else".
    found.removeDuplicates();
    found.removeAll(db.fileName());
    return found;
}

QString TdmAccess::WriteProblem(const QString& databasePath) {
    const QFileInfo file(databasePath);
    const QString folder = file.absolutePath();
    const auto why = [](int error, const QString& path) {
        // A read-only file system is named on its own, because owner and permissions would not
        // explain it.
        if (error == EROFS)
            return QStringLiteral("it is on a read-only file system");
        const QString owner = ownerAndMode(path);
        return QString::fromLocal8Bit(std::strerror(error)) +
               (owner.isEmpty() ? QString() : QStringLiteral(" (") + owner + u')');
    };
    // A missing file fails here as well and reports the system's "no such file" text.
    if (::access(QFile::encodeName(databasePath).constData(), W_OK) != 0) {
        const int error = errno;
        return QStringLiteral("The database file %1 cannot be written: %2.\n\nQuillon saves "
                              "every change into this file. Make the file writable for you "
                              "(or ask its owner to), or copy it to a folder of your own and "
                              "set DB in settings.ini to the copy. Quillon has not changed it.")
            .arg(QDir::toNativeSeparators(databasePath), why(error, databasePath));
    }
    // Write and search permission on the folder are both needed for SQLite to create its journal
    // file beside the database.
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0) {
        const int error = errno;
        return QStringLiteral(
                   "The folder %1, which holds the database %2, cannot be written: %3.\n\n"
                   "While it saves, Quillon keeps a journal file beside the database, so that "
                   "a save cut short by a crash or power cut cannot damage it. Make the folder "
                   "writable for you (or ask its owner to), or move the database to a folder "
                   "of your own and set DB in settings.ini. Quillon has not changed the file.")
            .arg(QDir::toNativeSeparators(folder), file.fileName(), why(error, folder));
    }
    return QString();
}

const QStringList& TdmAccess::CoreTables() {
    // Built once on first use; the returned reference stays valid for the whole run.
    static const QStringList tables = {
        QStringLiteral("client"),   QStringLiteral("letters"),       QStringLiteral("letterTypes"),
        QStringLiteral("notes"),    QStringLiteral("onotes"),        QStringLiteral("contacts"),
        QStringLiteral("accounts"), QStringLiteral("invoice_lines"), QStringLiteral("ocalendar"),
        QStringLiteral("otodo"),    QStringLiteral("users"),         QStringLiteral("settings"),
        QStringLiteral("sessions")};
    return tables;
}

bool TdmAccess::IsOpen() const {
    // For a removed connection this lookup returns an invalid database, which reads as not open.
    return QSqlDatabase::database(g_connectionName, false).isOpen();
}

void TdmAccess::Close() {
    // When the connection was removed there is nothing to close.
    if (!QSqlDatabase::contains(g_connectionName))
        return;
    QSqlDatabase db = QSqlDatabase::database(g_connectionName, false);
    db.close();
}

bool TdmAccess::CompactDatabase(const QString& path,
                                const std::function<void(int done, int total)>& progress) {
    // A checked copy first; when it cannot be made nothing is compacted.
    if (IsOpen() && QFileInfo(path).canonicalFilePath() == QFileInfo(m_path).canonicalFilePath())
        TBackups::Make(handle(), path, QStringLiteral("compact"), progress);
    const QFileInfo info(path);
    // The temporary file lies in the same folder, so the later rename stays within one file
    // system; "/d/q.qdb" gives "/d/TEMPq.qdb".
    const QString tempPath = info.absolutePath() + QStringLiteral("/TEMP") + info.fileName();
    // The shared connection is closed so this function's own connection can take the exclusive
    // lock.
    Close();
    QString error;
    if (QFileInfo::exists(tempPath) && !QFile::remove(tempPath))
        error = QStringLiteral("Unable to remove the temporary file ") + tempPath;

    // Its own short-lived connection, holding an exclusive lock from before the copy until
    // after the rename, so no other program writes to the file in between.
    sqlite3* db = nullptr;
    if (error.isEmpty()) {
        // Opened without SQLITE_OPEN_CREATE, so a path with no file fails instead of yielding a
        // new empty database.
        int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE,
                                 nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db, BusyTimeoutMs);
            // VACUUM rebuilds indexes ordered by the registered collation, so it must exist on
            // this connection too.
            if (!SqlFunctions::registerAll(db, &error))
                rc = SQLITE_ERROR;
        }
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;",
                              nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK && progress) {
            // The copy's length is not known beforehand: (0, 0) now and then says it goes on.
            sqlite3_progress_handler(
                db, 200000,
                [](void* report) {
                    (*static_cast<const std::function<void(int, int)>*>(report))(0, 0);
                    return 0;
                },
                const_cast<std::function<void(int, int)>*>(&progress));
        }
        if (rc == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            // The target path is bound as a parameter, so quotes in it cannot change the
            // statement.
            rc = sqlite3_prepare_v2(db, "VACUUM INTO ?", -1, &stmt, nullptr);
            if (rc == SQLITE_OK) {
                const QByteArray target = QFile::encodeName(tempPath);
                sqlite3_bind_text(stmt, 1, target.constData(), int(target.size()),
                                  SQLITE_TRANSIENT);
                rc = sqlite3_step(stmt);
                // A finished VACUUM reports SQLITE_DONE, which is treated as success here.
                if (rc == SQLITE_DONE)
                    rc = SQLITE_OK;
            }
            sqlite3_finalize(stmt);
        }
        if (rc != SQLITE_OK && error.isEmpty())
            error = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    }

    if (error.isEmpty()) {
        // The copy is made durable before it replaces the original, and the rename is atomic:
        // at every moment one complete database stands at the path.
        if (!syncPath(tempPath))
            error = QString::fromLocal8Bit(std::strerror(errno));
        else if (::rename(QFile::encodeName(tempPath).constData(),
                          QFile::encodeName(path).constData()) != 0)
            error = QString::fromLocal8Bit(std::strerror(errno));
        else
            syncPath(info.absolutePath());
    }
    // Closing releases the exclusive lock; sqlite3_close accepts a null handle.
    sqlite3_close(db);
    if (!error.isEmpty())
        QFile::remove(tempPath);

    // Reopened before any throw, so the shared connection is usable again either way.
    Open();
    if (!error.isEmpty())
        throw TDbError(error);
    // A failure never reaches here, so the result is always true.
    return true;
}

QSqlDatabase TdmAccess::connection() {
    return QSqlDatabase::database(g_connectionName, false);
}

QString TdmAccess::connectionName() {
    return g_connectionName;
}

TdmAccess* TdmAccess::instance() {
    return g_instance;
}

sqlite3* TdmAccess::handle() {
    // Both the handle and the open state are checked, so a closed connection throws instead of
    // handing out a handle.
    sqlite3* h = rawHandle(connection());
    if (!h || !connection().isOpen())
        throw TDbError(QStringLiteral("The database connection is not open"));
    return h;
}
