#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

class TLetter;

// Told how many bytes of how many are through; returning false cancels the copy.
using TAttachmentProgress = std::function<bool(qint64 done, qint64 total)>;

// How a copy between a file and the database ended: ok, or the reason to show the user.
struct TAttachmentResult {
    bool ok = true;
    bool cancelled = false;
    QString error; // empty when ok or cancelled

    explicit operator bool() const { return ok; }
    static TAttachmentResult failure(const QString& reason) { return {false, false, reason}; }
    static TAttachmentResult cancel() { return {false, true, QString()}; }
};

// An attached file's bytes in the `file` column of a document row (`letters` or
// `letter_templates`), copied in and out in pieces through SQLite's incremental blob I/O, so a
// file of hundreds of megabytes never has to fit in memory.
class TAttachment {
public:
    // The largest file one row can hold: the connection's length limit, less room for the
    // row's other columns.
    static qint64 MaxSize();

    // Why the file at path cannot be attached (missing, a folder, unreadable, too large), or
    // empty when it can; size receives its length.
    static QString CheckSource(const QString& path, qint64* size = nullptr);

    // Stores the file at sourcePath as the attachment row letter.id of letter.tablename (a new
    // row when the id is 0 or the row has gone), owner letter.clientid, source 1, in one
    // transaction: on any failure or cancel nothing is written. letter.id then holds the row.
    static TAttachmentResult Store(TLetter& letter, const QString& desc, const QString& category,
                                   double date, int type, const QString& fileName,
                                   const QString& sourcePath,
                                   const TAttachmentProgress& progress = {});

    // Rewrites the row's description, category, date, type and file name, keeping its bytes.
    // False when the row is no longer there.
    static bool UpdateInfo(const TLetter& letter, const QString& desc, const QString& category,
                           double date, int type, const QString& fileName);

    // Writes the stored bytes of row id to targetPath. The file appears under that name only
    // once complete; on failure or cancel no file (and no temporary file) is left.
    static TAttachmentResult Export(const QString& table, int id, const QString& targetPath,
                                    const TAttachmentProgress& progress = {});

    // The length of the row's stored bytes without reading them; -1 when there is no row.
    static qint64 StoredSize(const QString& table, int id);

    // The copy buffer; a test lowers it to exercise many pieces on small files.
    static void SetChunkSize(qint64 bytes);
};
