// The case tables read best with plain string literals.
#undef QT_NO_CAST_FROM_ASCII

#include "attachfixture.h"
#include "data/dbcontainer.h"
#include "data/query.h"
#include "dbfixture.h"
#include "documents/attachment.h"
#include "documents/letter.h"

#include <QTest>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace AttachFixture;

// Each test function builds its own DbFixture, so every case starts from its own database; cases
// with a _data function run once per row.
class TestAttachment : public QObject {
    Q_OBJECT

private:
    // Returns -1 when the query yields no row, which keeps a failed query apart from an empty
    // table's 0. The table name is pasted into the SQL, and only literal names are passed here.
    static int count(const QString& table) {
        TQuery q("SELECT count(*) FROM " + table);
        q.exec();
        return q.next() ? q.value(0).toInt() : -1;
    }
    // A missing row gives the marker "<no row>" instead of an empty array, so the empty-file case,
    // which stores zero bytes, cannot pass by comparing against a row that is not there.
    static QByteArray stored(const QString& table, int id) {
        TQuery q("SELECT \"file\" FROM " + table + " WHERE id = ?");
        q.bind(id).exec();
        return q.next() ? q.value(0).toByteArray() : QByteArray("<no row>");
    }
    // A stored attachment of owner 4 holding `bytes`.
    static int storeBytes(DbFixture& db, const QByteArray& bytes,
                          const QString& table = "letters") {
        // Every call writes its source to the same name first.bin, so a later call overwrites the
        // earlier source file; only the stored copy in the database is kept apart.
        const QString path = db.dir.filePath("first.bin");
        writeFile(path, bytes);
        TLetter letter(4);
        letter.tablename = table;
        const TAttachmentResult r =
            TAttachment::Store(letter, "first", "Cat", 1.5, 2, "first.bin", path);
        // Store sets letter.id to the row it wrote; -1 on failure lets callers' id > 0 checks
        // catch a store that did not happen.
        return r ? letter.id : -1;
    }

private slots:
    void initTestCase() { TAppPaths::setInstalledDir(QStringLiteral(QUILLON_SHARE_DIR)); }
    // The chunk size is static and outlives a test function, so it goes back to 1 MiB after each
    // test; otherwise a small size set by one case would slow or change the next.
    void cleanup() { TAttachment::SetChunkSize(1024 * 1024); }

    // Rows pair a file size with a chunk size, so the last piece can be short: 10007 bytes in
    // 1000-byte pieces gives ten whole pieces and a 7-byte tail, and 3 MiB + 17 in 1 MiB pieces
    // gives three whole pieces and 17 bytes.
    void roundTripIsByteIdentical_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("chunk");
        QTest::newRow("empty file") << "letters"
                                    << "empty.txt" << qint64(0) << qint64(1 << 20);
        QTest::newRow("small file") << "letters"
                                    << "note.txt" << qint64(300) << qint64(1 << 20);
        QTest::newRow("every byte value, a few MB")
            << "letters"
            << "scan.pdf" << qint64(3 * 1024 * 1024 + 17) << qint64(1 << 20);
        QTest::newRow("no extension") << "letters"
                                      << "README" << qint64(5000) << qint64(1 << 20);
        QTest::newRow("pieces smaller than the file") << "letters"
                                                      << "odd.bin" << qint64(10007) << qint64(1000);
        QTest::newRow("template table") << "letter_templates"
                                        << "form.odt" << qint64(70000) << qint64(4096);
    }
    void roundTripIsByteIdentical() {
        QFETCH(QString, table);
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QFETCH(qint64, chunk);
        DbFixture db;
        TAttachment::SetChunkSize(chunk);
        const QByteArray bytes = pattern(size);
        const QString source = db.dir.filePath(name);
        QVERIFY(writeFile(source, bytes));

        TLetter letter(7);
        letter.tablename = table;
        // Both start at -1, so the checks after Store prove that the callback ran and that its
        // last call reported done == all == size. For the empty file this means Store must call it
        // at least once, with 0 of 0.
        qint64 last = -1, total = -1;
        const TAttachmentResult r = TAttachment::Store(
            letter, "Scan \"one\"", "Cat", 45000.5, 3, name, source, [&](qint64 done, qint64 all) {
                // Returning false from the callback cancels the store (see cancelLeavesNothing),
                // so a backwards step would show up as a failed store here.
                if (done < last)
                    return false; // progress never goes back
                last = done;
                total = all;
                return true;
            });
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(letter.id > 0);
        QCOMPARE(last, size);
        QCOMPARE(total, size);
        // StoredSize reads the length from the database, not from the source file; it gives -1 for
        // a missing row.
        QCOMPARE(TAttachment::StoredSize(table, letter.id), size);
        QVERIFY(stored(table, letter.id) == bytes);

        // A second TLetter reads the fields back, so they come from the database and not from the
        // object Store filled in; the description's double quotes check that the text is kept as
        // given.
        TLetter info(7);
        info.tablename = table;
        info.LoadInfo(letter.id);
        QCOMPARE(info.id, letter.id);
        QCOMPARE(info.desc, QString("Scan \"one\""));
        QCOMPARE(info.category, QString("Cat"));
        QCOMPARE(info.type, 3);
        QCOMPARE(info.date, 45000.5);
        QCOMPARE(info.source, int(DocumentSource::AttachedFile));
        QCOMPARE(info.letter, name);
        QVERIFY(info.file.isEmpty()); // LoadInfo leaves the bytes in the database

        // Export writes into an "out" subfolder that is created first; a missing folder is its own
        // failure case below.
        const QString target = db.dir.filePath("out/" + name);
        QDir().mkpath(db.dir.filePath("out"));
        const TAttachmentResult e = TAttachment::Export(table, letter.id, target);
        QVERIFY2(e.ok, qPrintable(e.error));
        QVERIFY(readAll(target) == bytes);
        QCOMPARE(QFileInfo(target).size(), size);
    }

    // With vanished, the row is deleted before the second Store, which then appends a new row
    // instead of updating one.
    void storeIntoExistingRowReplacesBytes_data() {
        QTest::addColumn<bool>("vanished");
        QTest::newRow("row still there") << false;
        QTest::newRow("row deleted meanwhile: appended") << true;
    }
    void storeIntoExistingRowReplacesBytes() {
        QFETCH(bool, vanished);
        DbFixture db;
        const int first = storeBytes(db, pattern(9000));
        QVERIFY(first > 0);
        if (vanished)
            TLetter(4).Delete(first);
        const QByteArray second("second file's bytes");
        const QString path = db.dir.filePath("second.txt");
        writeFile(path, second);
        TLetter letter(4);
        letter.id = first;
        QVERIFY(TAttachment::Store(letter, "second", "", 2.0, 1, "second.txt", path));
        // An existing row keeps its id; a vanished one gets a new id. Either way the table ends
        // with exactly one row, holding the second file's bytes.
        QCOMPARE(letter.id == first, !vanished);
        QCOMPARE(count("letters"), 1);
        QVERIFY(stored("letters", letter.id) == second);
    }

    // UpdateInfo rewrites only the descriptive fields: the 40000 stored bytes must come through
    // unchanged.
    void updateInfoKeepsBytes() {
        DbFixture db;
        const QByteArray bytes = pattern(40000);
        const int id = storeBytes(db, bytes);
        TLetter letter(4);
        letter.LoadInfo(id);
        QVERIFY(TAttachment::UpdateInfo(letter, "renamed", "Other", 9.25, 5, "first.bin"));
        QVERIFY(stored("letters", id) == bytes);
        TLetter info(4);
        info.LoadInfo(id);
        QCOMPARE(info.desc, QString("renamed"));
        QCOMPARE(info.type, 5);
        QCOMPARE(info.date, 9.25);

        // After the row is deleted, UpdateInfo returns false and does not create it again, so the
        // table stays empty.
        letter.Delete(id);
        QVERIFY(!TAttachment::UpdateInfo(letter, "gone", "", 1.0, 0, "first.bin"));
        QCOMPARE(count("letters"), 0);
    }

    // A cancel or a failure part-way leaves the database as it was: no new row, and an existing
    // row keeps its old bytes.
    void cancelLeavesNothing_data() {
        // The callback returns done < cancelAt. With 10000-byte pieces and cancelAt 50000, it
        // cancels once 50000 bytes are reported; with cancelAt 0 the first call cancels, since 0 <
        // 0 is false.
        QTest::addColumn<bool>("existing");
        QTest::addColumn<qint64>("cancelAt");
        QTest::newRow("new row, before the first piece") << false << qint64(0);
        QTest::newRow("new row, half-way") << false << qint64(50000);
        QTest::newRow("existing row, half-way") << true << qint64(50000);
    }
    void cancelLeavesNothing() {
        QFETCH(bool, existing);
        QFETCH(qint64, cancelAt);
        DbFixture db;
        TAttachment::SetChunkSize(10000);
        const QByteArray old = pattern(500);
        // An id of 0 asks Store for a new row; after a cancel the id must still be 0, or still the
        // old id.
        const int oldId = existing ? storeBytes(db, old) : 0;
        const QString path = db.dir.filePath("big.bin");
        writeFile(path, pattern(100000));
        TLetter letter(4);
        letter.id = oldId;
        const TAttachmentResult r =
            TAttachment::Store(letter, "big", "", 1.0, 0, "big.bin", path,
                               [&](qint64 done, qint64) { return done < cancelAt; });
        QVERIFY(!r.ok);
        QVERIFY(r.cancelled);
        QCOMPARE(letter.id, oldId);
        QCOMPARE(count("letters"), existing ? 1 : 0);
        if (existing)
            QVERIFY(stored("letters", oldId) == old);
    }

    // reason is a piece of text that must appear in the error message, not the whole message.
    void refusedSourceWritesNothing_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("vanished") << "vanished"
                                  << "could not be found";
        QTest::newRow("a folder") << "folder"
                                  << "is a folder";
        QTest::newRow("a pipe") << "pipe"
                                << "not an ordinary file";
        QTest::newRow("unreadable") << "unreadable"
                                    << "could not be read";
        QTest::newRow("over the length limit") << "toolarge"
                                               << "more than";
        QTest::newRow("grows while read") << "grows"
                                          << "changed while it was being read";
        QTest::newRow("shrinks while read") << "shrinks"
                                            << "changed while it was being read";
    }
    void refusedSourceWritesNothing() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        DbFixture db;
        const QByteArray old = pattern(700);
        const int oldId = storeBytes(db, old);
        TAttachment::SetChunkSize(4096);
        QString path = db.dir.filePath("source.bin");
        writeFile(path, pattern(50000));
        TAttachmentProgress progress;
        // Any write that got through would have to come from the limit test's own row.
        QFile::setPermissions(db.dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ReadOther |
                                                 QFile::ExeOther);
        // Each kind breaks the source in one way before the same two stores are tried.
        if (kind == "vanished")
            QFile::remove(path);
        else if (kind == "folder")
            path = db.dir.path();
        else if (kind == "pipe") {
            QFile::remove(path);
            // A named pipe with mode 0600 takes the source's place under the same name.
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == "unreadable")
            QFile::setPermissions(path, QFileDevice::Permissions());
        else if (kind == "toolarge") {
            // sqlite3_limit lowers this connection's largest string or blob to 40000 bytes, below
            // the 50000-byte source, and MaxSize must follow the lowered limit.
            sqlite3_limit(TdmAccess::handle(), SQLITE_LIMIT_LENGTH, 40000);
            QVERIFY(TAttachment::MaxSize() < 50000);
        } else if (kind == "grows" || kind == "shrinks") {
            // With 4096-byte pieces, done reaches 8192 after the second piece. At that point the
            // file gains four bytes or is cut to 10000, so it no longer has the length it had when
            // the read began.
            progress = [&](qint64 done, qint64) {
                if (done == 8192) {
                    QFile f(path);
                    if (kind == "grows") {
                        f.open(QIODevice::Append);
                        f.write("more");
                    } else {
                        f.resize(10000);
                    }
                }
                return true;
            };
        }
        TLetter letter(4);
        TLetter existing(4);
        existing.id = oldId;
        // Every refused source is tried twice: as a new row (id 0) and into the existing row. Both
        // tries must leave the single old row with its old bytes.
        for (TLetter* target : {&letter, &existing}) {
            if (progress) // the file that changed in the first round is whole again
                writeFile(path, pattern(50000));
            TAttachmentResult r;
            {
                // Only the unreadable file needs it; the database is open already.
                std::optional<AsOrdinaryUser> user;
                // The optional is destroyed at the end of the block, so the ordinary-user state
                // covers only the Store call.
                if (kind == "unreadable")
                    user.emplace();
                r = TAttachment::Store(*target, "new", "", 2.0, 1, "source.bin", path, progress);
            }
            QVERIFY(!r.ok);
            // A refusal is a failure with a message, not a cancel; cancelled stays false.
            QVERIFY(!r.cancelled);
            QVERIFY2(r.error.contains(reason), qPrintable(r.error));
            QCOMPARE(count("letters"), 1);
            QVERIFY(stored("letters", oldId) == old);
        }
        // After both refusals, the new letter still has no row and the existing one keeps its id.
        QCOMPARE(letter.id, 0);
        QCOMPARE(existing.id, oldId);
    }

    void exportFailuresLeaveNoFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder missing") << "missing";
        QTest::newRow("read-only folder") << "readonly";
        QTest::newRow("disk fills") << "full";
        QTest::newRow("cancelled") << "cancel";
        QTest::newRow("row deleted") << "deleted";
    }
    void exportFailuresLeaveNoFile() {
        QFETCH(QString, kind);
        DbFixture db;
        // 2 MiB in 64 KiB pieces makes 32 pieces. The cancel case stops once done reaches 1 MiB,
        // and the full-disk case caps file size at 512 KiB, so both fail part-way through the
        // write.
        TAttachment::SetChunkSize(64 * 1024);
        const int id = storeBytes(db, pattern(2 * 1024 * 1024));
        QVERIFY(id > 0);
        const QString folder = db.dir.filePath("out");
        QVERIFY(QDir().mkpath(folder));
        QString target = folder + "/export.bin";
        QFile::setPermissions(db.dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ReadOther |
                                                 QFile::ExeOther);
        TAttachmentResult r;
        if (kind == "missing") {
            // Export does not create missing subfolders; the target's parent does not exist.
            target = folder + "/not/there/export.bin";
            r = TAttachment::Export("letters", id, target);
        } else if (kind == "readonly") {
            // The folder loses its write bits, and AsOrdinaryUser is used for the export.
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                              QFile::ExeOther);
            AsOrdinaryUser user;
            r = TAttachment::Export("letters", id, target);
        } else if (kind == "full") {
            FileSizeLimit limit(512 * 1024);
            r = TAttachment::Export("letters", id, target);
        } else if (kind == "cancel") {
            r = TAttachment::Export("letters", id, target,
                                    [](qint64 done, qint64) { return done < 1024 * 1024; });
            QVERIFY(r.cancelled);
        } else {
            TLetter(4).Delete(id);
            r = TAttachment::Export("letters", id, target);
        }
        QVERIFY(!r.ok);
        // A cancel carries no error text; every other failure must explain itself.
        if (kind != "cancel")
            QVERIFY(!r.error.isEmpty());
        // Neither the target nor any other entry may remain, so a partly written or temporary file
        // counts as a failure too.
        QVERIFY(!QFile::exists(target));
        QCOMPARE(entries(folder), QStringList());
    }

    // A failed export never replaces a file already under the chosen name.
    void failedExportKeepsExistingFile() {
        // The 1 MiB export meets a 256 KiB size limit. The limit lives only inside the braces, so
        // it is lifted before the old file is read back.
        DbFixture db;
        const int id = storeBytes(db, pattern(1024 * 1024));
        const QString target = db.dir.filePath("keep.bin");
        writeFile(target, "precious");
        {
            FileSizeLimit limit(256 * 1024);
            QVERIFY(!TAttachment::Export("letters", id, target));
        }
        QCOMPARE(readAll(target), QByteArray("precious"));
    }

    // On an empty database, row 42 does not exist: id stays 0, clientid keeps the 3 from the
    // constructor, and StoredSize reports -1.
    void loadInfoOfMissingRowIsEmpty() {
        DbFixture db;
        TLetter letter(3);
        letter.LoadInfo(42);
        QCOMPARE(letter.id, 0);
        QCOMPARE(letter.clientid, 3);
        QVERIFY(letter.desc.isEmpty() && letter.letter.isEmpty() && letter.file.isEmpty());
        QCOMPARE(TAttachment::StoredSize("letters", 42), qint64(-1));
    }
};

// A test runner without a GUI application; these tests use no widgets.
QTEST_GUILESS_MAIN(TestAttachment)
#include "tst_attachment.moc"
