/*
 * Copies attached files between disk and the `file` column of document rows. Store checks the
 * source, opens a transaction and writes the row with a zeroblob of the file's size through
 * writeRow. It then fills that blob in pieces through an incremental blob handle and confirms the
 * file did not change before committing. Export reads the blob in pieces into a QSaveFile that is
 * committed only at the end. Both take their piece size from the shared g_chunkSize, call progress
 * at zero and after each piece, and turn a TDbError into a failure result.
 */
#include "documents/attachment.h"

#include "data/dbcontainer.h"
#include "data/dberror.h"
#include "data/query.h"
#include "data/sqlvalue.h"
#include "documents/letter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <sqlite3.h>

namespace {
// The piece size for Store and Export (1 MiB). Each buffer is the smaller of this and the data's
// size, so a small file gets a small buffer.
qint64 g_chunkSize = 1024 * 1024;

// Table names reach SQL text and sqlite3_blob_open, so only the two document tables pass.
bool knownTable(const QString& table) {
    return table == QLatin1String("letters") || table == QLatin1String("letter_templates");
}

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString sizeText(qint64 bytes) {
    return QLocale::system().formattedDataSize(bytes);
}

// The connection's latest error, so it has to be read right after the call that failed and before
// any other engine call.
QString engineMessage(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// Closes the blob handle on every way out; the transaction cannot commit with it open.
class BlobHandle {
public:
    ~BlobHandle() { close(); }
    // Setting the pointer to null after closing makes the destructor's own close a no-op, so an
    // explicit close() is never repeated. The returned code lets the caller check the close.
    int close() {
        const int rc = m_blob ? sqlite3_blob_close(m_blob) : SQLITE_OK;
        m_blob = nullptr;
        return rc;
    }
    sqlite3_blob** out() { return &m_blob; }
    sqlite3_blob* get() const { return m_blob; }

private:
    sqlite3_blob* m_blob = nullptr;
};

QString changedWhileRead(const QString& path) {
    return QStringLiteral("The file \"%1\" changed while it was being read, so it was not "
                          "stored. Try again once the file is no longer being written.")
        .arg(shown(path));
}

// Writes the row's columns with `file` as size zero bytes, to be filled in place; returns the
// row's id. An id of 0, or a row that has gone, appends a row.
int writeRow(const TLetter& letter, const QString& desc, const QString& category, double date,
             int type, const QString& fileName, qint64 size) {
    // The bind order follows the placeholders, which the UPDATE and the INSERT share. The size
    // feeds zeroblob(?), and the UPDATE binds the id last.
    auto bindAll = [&](TQuery& q) {
        q.bind(letter.clientid)
            .bind(SqlValue::text(desc))
            .bind(type)
            .bind(SqlValue::text(category))
            .bind(date)
            .bind(SqlValue::text(fileName))
            .bind(DocumentSource::AttachedFile)
            .bind(QVariant(size));
    };
    if (letter.id != 0) {
        TQuery q(QStringLiteral("UPDATE ") + letter.tablename +
                 QStringLiteral(" SET clientid = ?, \"desc\" = ?, \"type\" = ?, category = ?, "
                                "\"date\" = ?, letter = ?, source = ?, \"file\" = zeroblob(?) "
                                "WHERE id = ?"));
        bindAll(q);
        q.bind(letter.id).exec();
        // No row changed means the row was deleted meanwhile: the code falls through and inserts a
        // new one with a new id.
        if (q.numRowsAffected() > 0)
            return letter.id;
    }
    TQuery q(QStringLiteral("INSERT INTO ") + letter.tablename +
             QStringLiteral(" (clientid, \"desc\", \"type\", category, \"date\", letter, source, "
                            "\"file\") VALUES (?, ?, ?, ?, ?, ?, ?, zeroblob(?))"));
    bindAll(q);
    q.exec();
    return q.lastInsertId().toInt();
}
} // namespace

void TAttachment::SetChunkSize(qint64 bytes) {
    // A size of at least one byte lets every read and write step move forward. A zero-byte buffer
    // would read nothing.
    g_chunkSize = qMax<qint64>(1, bytes);
}

qint64 TAttachment::MaxSize() {
    // Passing -1 reads the limit without changing it. With a limit of 1,000,000,000 the room is
    // 65,536 bytes, giving 999,934,464. With a limit of 100,000, half of it (50,000) is smaller
    // than 64 KiB, so the result is 50,000.
    const qint64 limit = sqlite3_limit(TdmAccess::handle(), SQLITE_LIMIT_LENGTH, -1);
    // The whole row must stay under the limit, so its texts need some room beside the bytes.
    return limit - qMin<qint64>(64 * 1024, limit / 2);
}

QString TAttachment::CheckSource(const QString& path, qint64* size) {
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("The file \"%1\" could not be found.").arg(shown(path));
    if (info.isDir())
        return QStringLiteral("\"%1\" is a folder. Choose a file to attach.").arg(shown(path));
    // Pipes and devices could block or never end; only ordinary files are attached.
    if (!info.isFile())
        return QStringLiteral("\"%1\" is not an ordinary file and cannot be attached.")
            .arg(shown(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("The file \"%1\" could not be read: %2")
            .arg(shown(path), file.errorString());
    // The size is taken from the opened file. It reaches the caller only when every check has
    // passed.
    const qint64 bytes = file.size();
    if (bytes > MaxSize())
        return QStringLiteral("The file \"%1\" is %2, more than the %3 a document can hold.")
            .arg(shown(path), sizeText(bytes), sizeText(MaxSize()));
    if (size)
        *size = bytes;
    return QString();
}

TAttachmentResult TAttachment::Store(TLetter& letter, const QString& desc, const QString& category,
                                     double date, int type, const QString& fileName,
                                     const QString& sourcePath,
                                     const TAttachmentProgress& progress) {
    if (!knownTable(letter.tablename))
        return TAttachmentResult::failure(
            QStringLiteral("Files cannot be attached to %1.").arg(letter.tablename));
    try {
        const QString problem = CheckSource(sourcePath);
        if (!problem.isEmpty())
            return TAttachmentResult::failure(problem);
        QFile in(sourcePath);
        // The file is opened again here, and its size is read again from this handle, because it
        // may have changed since CheckSource. The blob is sized from the handle that is actually
        // read.
        if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return TAttachmentResult::failure(
                QStringLiteral("The file \"%1\" could not be read: %2")
                    .arg(shown(sourcePath), in.errorString()));
        // The time is taken before copying and compared afterwards, which catches a rewrite in
        // place that keeps the length.
        const QDateTime modified = QFileInfo(sourcePath).lastModified();
        const qint64 size = in.size();
        if (size > MaxSize())
            return TAttachmentResult::failure(
                QStringLiteral("The file \"%1\" is %2, more than the %3 a document can hold.")
                    .arg(shown(sourcePath), sizeText(size), sizeText(MaxSize())));
        // Called before any database work, so a cancel here touches nothing.
        if (progress && !progress(0, size))
            return TAttachmentResult::cancel();

        // Only the path that reaches commit() below commits. The blob handle is declared after the
        // transaction, so on an early return the handle is destroyed, and closed, first.
        TTransaction transaction;
        const int rowId = writeRow(letter, desc, category, date, type, fileName, size);
        sqlite3* db = TdmAccess::handle();
        BlobHandle blob;
        // An empty file opens no blob, because zeroblob(0) already holds all of it. The check for
        // an extra byte below still runs.
        if (size > 0) {
            if (sqlite3_blob_open(db, "main", letter.tablename.toUtf8().constData(), "file", rowId,
                                  1, blob.out()) != SQLITE_OK)
                return TAttachmentResult::failure(engineMessage(db));
            QByteArray buffer(int(qMin(g_chunkSize, size)), Qt::Uninitialized);
            qint64 done = 0;
            while (done < size) {
                // Reading never goes past the stored size, so a file that has grown cannot overrun
                // the blob; the growth is caught by the one-byte read after the loop.
                const qint64 got = in.read(buffer.data(), qMin<qint64>(buffer.size(), size - done));
                if (got < 0)
                    return TAttachmentResult::failure(
                        QStringLiteral("The file \"%1\" could not be read: %2")
                            .arg(shown(sourcePath), in.errorString()));
                if (got == 0) // shorter than when it was opened
                    return TAttachmentResult::failure(changedWhileRead(sourcePath));
                // Offsets fit an int: no blob is longer than the length limit, itself an int.
                if (sqlite3_blob_write(blob.get(), buffer.constData(), int(got), int(done)) !=
                    SQLITE_OK)
                    return TAttachmentResult::failure(engineMessage(db));
                done += got;
                if (progress && !progress(done, size))
                    return TAttachmentResult::cancel();
            }
            // Closed explicitly so that its result is checked before the commit, not ignored in
            // the destructor.
            if (blob.close() != SQLITE_OK)
                return TAttachmentResult::failure(engineMessage(db));
        }
        char extra;
        // Any further byte means the file grew after it was opened. A changed modification time
        // means it was rewritten in place.
        if (in.read(&extra, 1) != 0 || QFileInfo(sourcePath).lastModified() != modified)
            return TAttachmentResult::failure(changedWhileRead(sourcePath));
        transaction.commit();
        // Assigned only after the commit, so a failed or cancelled store leaves the caller's id as
        // it was.
        letter.id = rowId;
        return {};
    } catch (const TDbError& e) {
        return TAttachmentResult::failure(e.message());
    }
}

bool TAttachment::UpdateInfo(const TLetter& letter, const QString& desc, const QString& category,
                             double date, int type, const QString& fileName) {
    // An id of 0 has no row yet, so nothing is queried.
    if (!knownTable(letter.tablename) || letter.id == 0)
        return false;
    TQuery q(QStringLiteral("UPDATE ") + letter.tablename +
             QStringLiteral(" SET clientid = ?, \"desc\" = ?, \"type\" = ?, category = ?, "
                            "\"date\" = ?, letter = ?, source = ? WHERE id = ?"));
    q.bind(letter.clientid)
        .bind(SqlValue::text(desc))
        .bind(type)
        .bind(SqlValue::text(category))
        .bind(date)
        .bind(SqlValue::text(fileName))
        .bind(DocumentSource::AttachedFile)
        .bind(letter.id)
        .exec();
    return q.numRowsAffected() > 0;
}

qint64 TAttachment::StoredSize(const QString& table, int id) {
    if (!knownTable(table))
        return -1;
    TQuery q(QStringLiteral("SELECT length(\"file\") FROM ") + table +
             QStringLiteral(" WHERE id = ?"));
    q.bind(id).exec();
    return q.next() ? q.value(0).toLongLong() : -1;
}

TAttachmentResult TAttachment::Export(const QString& table, int id, const QString& targetPath,
                                      const TAttachmentProgress& progress) {
    try {
        // -1 covers both an unknown table and a missing row.
        const qint64 size = StoredSize(table, id);
        if (size < 0)
            return TAttachmentResult::failure(
                QStringLiteral("The document is no longer in the database."));
        // The bytes go to a temporary file beside the target, renamed over it only when
        // complete: a full disk or a cancel never leaves a cut-off file under the chosen name.
        QSaveFile out(targetPath);
        if (!out.open(QIODevice::WriteOnly))
            return TAttachmentResult::failure(QStringLiteral("\"%1\" could not be written: %2")
                                                  .arg(shown(targetPath), out.errorString()));
        if (progress && !progress(0, size))
            return TAttachmentResult::cancel();
        // An empty attachment opens no blob, and the empty file is still committed under the
        // target name.
        if (size > 0) {
            sqlite3* db = TdmAccess::handle();
            BlobHandle blob;
            if (sqlite3_blob_open(db, "main", table.toUtf8().constData(), "file", id, 0,
                                  blob.out()) != SQLITE_OK)
                return TAttachmentResult::failure(engineMessage(db));
            // The loop is bounded by the length the open handle reports, not by the size queried
            // earlier.
            const qint64 total = sqlite3_blob_bytes(blob.get());
            QByteArray buffer(int(qMin(g_chunkSize, total)), Qt::Uninitialized);
            qint64 done = 0;
            while (done < total) {
                // With a 1 MiB buffer and 2.5 MiB stored, the pieces are 1, 1 and 0.5 MiB.
                const int piece = int(qMin<qint64>(buffer.size(), total - done));
                if (sqlite3_blob_read(blob.get(), buffer.data(), piece, int(done)) != SQLITE_OK)
                    return TAttachmentResult::failure(engineMessage(db));
                // A short write counts as a failure, as happens when the disk is full.
                if (out.write(buffer.constData(), piece) != piece)
                    return TAttachmentResult::failure(
                        QStringLiteral("\"%1\" could not be written: %2")
                            .arg(shown(targetPath), out.errorString()));
                done += piece;
                if (progress && !progress(done, total))
                    return TAttachmentResult::cancel();
            }
        }
        if (!out.commit())
            return TAttachmentResult::failure(QStringLiteral("\"%1\" could not be written: %2")
                                                  .arg(shown(targetPath), out.errorString()));
        return {};
    } catch (const TDbError& e) {
        return TAttachmentResult::failure(e.message());
    }
}
