/*
 * Makes the once-a-day database backup on a worker thread with its own read-only SQLite
 * connection. Also makes a backup on the program's connection before changes to the whole
 * database. Start runs at most one thread at a time, and Wait joins and deletes it. The destructor
 * calls Wait, so the thread never outlives the object it signals through.
 */
#include "shell/dailybackup.h"

#include "data/backups.h"
#include "data/dberror.h"
#include "data/dbcontainer.h"
#include "shell/messages.h"

#include <QDir>
#include <QThread>
#include <sqlite3.h>

namespace {
// The same user message for the daily backup and the backup taken before a change: the database
// path, its backup folder and SQLite's reason.
QString failure(const QString& path, const QString& why) {
    return QObject::tr("Quillon could not make its backup of %1 in the folder %2:\n\n%3\n\n"
                       "Your data is as it was. Make sure the folder can be written and has "
                       "room, and keep a copy of the database elsewhere until a backup succeeds.")
        .arg(QDir::toNativeSeparators(path),
             QDir::toNativeSeparators(TBackups::FolderFor(path)), why);
}
} // namespace

TDailyBackup::TDailyBackup(QObject* parent) : QObject(parent) {}

TDailyBackup::~TDailyBackup() {
    Wait();
}

void TDailyBackup::Wait() {
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

void TDailyBackup::Start(const QString& databasePath) {
    // Starts nothing while a thread object is held, even one that has finished, until Wait
    // releases it.
    if (m_thread || !TBackups::DailyDue(databasePath))
        return;
    m_thread = QThread::create([this, databasePath] {
        QString problem;
        sqlite3* db = nullptr;
        const int rc = sqlite3_open_v2(QFile::encodeName(databasePath).constData(), &db,
                                       SQLITE_OPEN_READONLY, nullptr);
        if (rc != SQLITE_OK) {
            // A failed open may still return a handle carrying the error text; without a handle,
            // SQLite's generic text for the code is used.
            problem = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        } else {
            // Waits up to five seconds for a lock held by the program's own connection instead of
            // failing at once.
            sqlite3_busy_timeout(db, 5000);
            try {
                TBackups::Make(db, databasePath, QStringLiteral("daily"));
                TBackups::Rotate(databasePath);
            } catch (const TDbError& e) {
                problem = e.message();
            }
        }
        // Closed after success and after failure alike; sqlite3_close on a null handle does
        // nothing.
        sqlite3_close(db);
        if (!problem.isEmpty()) {
            const QString message = failure(databasePath, problem);
            // Queued to this object's thread, so failed is emitted on the thread that owns
            // TDailyBackup, not on the worker.
            QMetaObject::invokeMethod(this, [this, message] { emit failed(message); },
                                      Qt::QueuedConnection);
        }
    });
    m_thread->setObjectName(QStringLiteral("daily backup"));
    m_thread->start(QThread::LowPriority);
}

bool BackupBefore(const QString& databasePath, const QString& reason) {
    try {
        // Runs on the program's open connection and in the caller's thread, so the change waits
        // until the backup is done.
        TBackups::Make(TdmAccess::handle(), databasePath, reason);
        return true;
    } catch (const TDbError& e) {
        TMessages::warning(nullptr, failure(databasePath, e.message()));
        return false;
    }
}
