// The attach window driven through its widgets on a real database, the messages answered
// through the seam.

// The case tables read best with plain string literals.
#undef QT_NO_CAST_FROM_ASCII

#include "accessibilitycheck.h"
#include "attachfixture.h"
#include "data/dayserial.h"
#include "data/dbcontainer.h"
#include "data/query.h"
#include "dbfixture.h"
#include "documents/attachment.h"
#include "documents/fileattach.h"
#include "documents/letter.h"
#include "shell/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <optional>
#include <sqlite3.h>

using namespace AttachFixture;

class TestFileAttach : public QObject {
    Q_OBJECT

private:
    // Looks the control up by object name. qFatal stops the whole run when a name is missing, so a
    // renamed control fails loudly instead of giving a null pointer to the caller.
    template <typename T> T* find(const char* name) const {
        T* w = m_dlg->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    QPushButton* button(const char* name) const { return find<QPushButton>(name); }
    QLineEdit* edit(const char* name) const { return find<QLineEdit>(name); }
    QComboBox* combo(const char* name) const { return find<QComboBox>(name); }

    // Returns -1 when the count query yields no row, which no real count can equal.
    static int rows() {
        TQuery q("SELECT count(*) FROM letters");
        q.exec();
        return q.next() ? q.value(0).toInt() : -1;
    }
    // A missing row returns a non-empty marker, so it never compares equal to an expected body,
    // not even the empty one in the "empty file" case.
    static QByteArray stored(int id) {
        TQuery q("SELECT \"file\" FROM letters WHERE id = ?");
        q.bind(id).exec();
        return q.next() ? q.value(0).toByteArray() : QByteArray("<no row>");
    }
    QString makeFile(const QString& name, const QByteArray& bytes) const {
        const QString path = m_db->dir.filePath(name);
        writeFile(path, bytes);
        return path;
    }
    // The path is queued on the TMessages seam before the click, so the file dialog that Browse
    // opens returns it at once instead of waiting for a user.
    void browse(const QString& path) {
        TMessages::setNextFile(path);
        button("btnBrowse")->click();
    }
    // What the list does for a new attachment: fill in, Import/Save, store on OK.
    int attachNew(const QString& path, const QString& desc) {
        browse(path);
        edit("edtDescription")->setText(desc);
        button("btnImport")->click();
        // Import/Save sets the result to Accepted only when its checks pass. Otherwise nothing is
        // stored and -1 is returned.
        if (m_dlg->result() != QDialog::Accepted)
            return -1;
        // StoreInto writes the row and sets letter.id on success, so a failed store also gives -1.
        TLetter letter(9);
        return m_dlg->StoreInto(letter) ? letter.id : -1;
    }
    // What the list does to edit or export a row.
    void reopen(int id) {
        // Assigning the new window destroys the previous one, so each reopen starts from a freshly
        // built dialog with no leftover browse state.
        m_dlg = std::make_unique<TfrmFileAttach>();
        TLetter letter(9);
        letter.LoadInfo(id);
        // ShowAttachment fills the controls from the loaded row before the window is shown, the
        // same order the lists use.
        m_dlg->ShowAttachment(letter);
        m_dlg->show();
    }

    std::unique_ptr<DbFixture> m_db;
    std::unique_ptr<TfrmFileAttach> m_dlg;

private slots:
    void init() {
        // Messages are collected in shown() instead of appearing as boxes. It is cleared here so
        // each test sees only its own messages.
        TMessages::setTesting(true);
        TMessages::shown().clear();
        m_db = std::make_unique<DbFixture>();
        m_dlg = std::make_unique<TfrmFileAttach>();
        m_dlg->show();
    }
    void cleanup() {
        // The window is released before the database fixture it was built on.
        m_dlg.reset();
        m_db.reset();
    }

    void newWindowShowsItsControls() {
        QCOMPARE(m_dlg->windowTitle(), QString("Attach external file"));
        // The six document types. The category combo follows the selected type, as the index 4
        // check below shows.
        QCOMPARE(combo("cmbDocType")->count(), 6);
        QCOMPARE(combo("cmbDocType")->currentText(), QString("General"));
        QCOMPARE(combo("cmbCat")->currentText(), QString("General")); // first of its categories
        QCOMPARE(edit("edtDescription")->maxLength(), 255);
        QVERIFY(edit("edtExternalFile")->isReadOnly());
        QCOMPARE(button("btnBrowse")->text(), QString("Browse"));
        QCOMPARE(button("btnBrowse")->toolTip(), QString("Browse for file"));
        QCOMPARE(button("btnImport")->text(), QString("Import/Save"));
        QCOMPARE(button("btnCancel")->text(), QString("Cancel"));
        QCOMPARE(button("btnExportExternal")->text(), QString("Export"));
        QVERIFY(button("btnExportExternal")->isHidden());
        QVERIFY(find<QLabel>("lblRecordID")->isHidden());
        QCOMPARE(m_dlg->minimumSize(), m_dlg->maximumSize()); // fixed size

        // Type index 4 swaps in a category list of three entries, starting with "Intake form".
        combo("cmbDocType")->setCurrentIndex(4);
        QCOMPARE(combo("cmbCat")->currentText(), QString("Intake form"));
        QCOMPARE(combo("cmbCat")->count(), 3);
    }

    void readerHearsWhatTheScreenShows() {
        // Checked twice: the export button and the record labels only show on a reopened window,
        // so the second check covers controls the first cannot see.
        QVERIFY2_ACCESSIBLE(m_dlg.get());
        const int id = attachNew(makeFile("a.txt", "abc"), "a");
        reopen(id);
        QVERIFY(button("btnExportExternal")->isVisible());
        QVERIFY2_ACCESSIBLE(m_dlg.get());
    }

    void importSaveNeedsDescriptionAndFile_data() {
        QTest::addColumn<QString>("desc");
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<QString>("message");
        QTest::newRow("no description") << "" << true << "Description is required";
        QTest::newRow("only spaces") << "   " << true << "Description is required";
        QTest::newRow("no file") << "Scan" << false
                                 << "No external file has been attahed?, click cancel to exit";
    }
    // Every row expects exactly one message, the window left open with a Rejected result, and no
    // row written.
    void importSaveNeedsDescriptionAndFile() {
        QFETCH(QString, desc);
        QFETCH(bool, withFile);
        QFETCH(QString, message);
        if (withFile)
            browse(makeFile("x.txt", "x"));
        edit("edtDescription")->setText(desc);
        button("btnImport")->click();
        QCOMPARE(TMessages::shown(), QStringList{message});
        QVERIFY(m_dlg->isVisible()); // the window stays open
        QCOMPARE(m_dlg->result(), int(QDialog::Rejected));
        QCOMPARE(rows(), 0);
    }

    void newAttachmentStoresTheFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        QTest::newRow("small") << "letter.pdf" << qint64(2000);
        QTest::newRow("empty file") << "empty.txt" << qint64(0);
        QTest::newRow("no extension") << "README" << qint64(300);
        // 9 * 1024 * 1024 + 3 = 9437187 bytes. The value is odd, so it is not a multiple of any
        // power-of-two chunk size above one, and a last partial chunk must be stored too.
        QTest::newRow("large enough for a progress window")
            << "scan.tiff" << qint64(9 * 1024 * 1024 + 3);
    }
    void newAttachmentStoresTheFile() {
        QFETCH(QString, name);
        QFETCH(qint64, size);
        const QByteArray bytes = pattern(size);
        // Type index 2 with category index 1 gives "Assessment", which the stored row is compared
        // against below.
        combo("cmbDocType")->setCurrentIndex(2);
        combo("cmbCat")->setCurrentIndex(1);
        // The description carries double quotes so the round trip through SQL is checked with
        // characters that need escaping.
        const int id = attachNew(makeFile(name, bytes), "Scan \"1\"");
        QVERIFY(id > 0);
        QCOMPARE(TMessages::shown(), QStringList());
        QVERIFY(stored(id) == bytes);
        TLetter row(9);
        row.LoadInfo(id);
        QCOMPARE(row.letter, name);
        QCOMPARE(row.desc, QString("Scan \"1\""));
        QCOMPARE(row.type, 2);
        QCOMPARE(row.category, QString("Assessment"));
        QCOMPARE(row.source, int(DocumentSource::AttachedFile));
        // The date is a day serial set at store time. A value above 40000 shows it was filled in
        // rather than left at zero.
        QVERIFY(row.date > 40000);
    }

    void editWithoutBrowseKeepsTheBytes() {
        const QByteArray bytes = pattern(300000);
        combo("cmbDocType")->setCurrentIndex(1);
        combo("cmbCat")->setCurrentIndex(2);
        const int id = attachNew(makeFile("deed.pdf", bytes), "Deed");
        // Forces a known old serial. The later check that the date is above 40000 then proves the
        // edit rewrote it, and the Modified label can be compared exactly.
        TQuery("UPDATE letters SET \"date\" = 1.5").exec();

        reopen(id);
        QCOMPARE(edit("edtExternalFile")->text(), QString("deed.pdf"));
        QCOMPARE(edit("edtDescription")->text(), QString("Deed"));
        QCOMPARE(combo("cmbDocType")->currentIndex(), 1);
        QCOMPARE(combo("cmbCat")->currentText(), QString("Follow-up"));
        // The record ID label reads "ID:" followed by the row id with no space. The Modified label
        // below does have a space.
        QCOMPARE(find<QLabel>("lblRecordID")->text(), "ID:" + QString::number(id));
        QCOMPARE(find<QLabel>("lblModified")->text(),
                 "Modified: " + DaySerial::formatDateTime(1.5));
        QVERIFY(button("btnExportExternal")->isEnabled());

        edit("edtDescription")->setText("Deed, signed");
        // No browse happened, so the dialog has no new file to read and must keep the 300000
        // stored bytes untouched.
        button("btnImport")->click();
        TLetter letter(9);
        letter.LoadInfo(id);
        QVERIFY(m_dlg->StoreInto(letter));
        QCOMPARE(letter.id, id);
        // Still one row: StoreInto on a loaded letter updates its id instead of appending.
        QCOMPARE(rows(), 1);
        QVERIFY(stored(id) == bytes);
        TLetter row(9);
        row.LoadInfo(id);
        QCOMPARE(row.desc, QString("Deed, signed"));
        QCOMPARE(row.letter, QString("deed.pdf"));
        QVERIFY(row.date > 40000); // set to now
    }

    void browseAndSaveReplacesTheBytesInTheSameRow() {
        const int id = attachNew(makeFile("old.txt", "old bytes"), "Doc");
        reopen(id);
        const QByteArray bytes = pattern(70000);
        browse(makeFile("new.odt", bytes));
        QCOMPARE(edit("edtExternalFile")->text(), QString("new.odt"));
        // Export is disabled once a new file is chosen, because the name shown no longer matches
        // the stored bytes.
        QVERIFY(!button("btnExportExternal")->isEnabled()); // not stored yet
        QCOMPARE(stored(id), QByteArray("old bytes"));      // nothing written before OK
        button("btnImport")->click();
        TLetter letter(9);
        letter.LoadInfo(id);
        QVERIFY(m_dlg->StoreInto(letter));
        QCOMPARE(letter.id, id);
        QCOMPARE(rows(), 1);
        QVERIFY(stored(id) == bytes);
        TLetter row(9);
        row.LoadInfo(id);
        QCOMPARE(row.letter, QString("new.odt"));
    }

    void cancelAfterBrowseStoresNothing() {
        const int id = attachNew(makeFile("old.txt", "old bytes"), "Doc");
        reopen(id);
        browse(makeFile("new.txt", "new bytes"));
        button("btnCancel")->click();
        // Cancel rejects and hides the window. The browsed file is never read into the database.
        QCOMPARE(m_dlg->result(), int(QDialog::Rejected));
        QVERIFY(!m_dlg->isVisible());
        QCOMPARE(rows(), 1);
        QCOMPARE(stored(id), QByteArray("old bytes"));
    }

    // A file that cannot be stored is refused at Browse: the box keeps the previous name and a
    // save keeps the previous bytes, so the name shown always belongs to the stored bytes.
    void browseRefusalKeepsThePreviousFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("vanished") << "vanished"
                                  << "could not be found";
        QTest::newRow("a folder") << "folder"
                                  << "is a folder";
        QTest::newRow("unreadable") << "unreadable"
                                    << "could not be read";
        QTest::newRow("over the length limit") << "toolarge"
                                               << "more than";
    }
    void browseRefusalKeepsThePreviousFile() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const int id = attachNew(makeFile("old.txt", "old bytes"), "Doc");
        reopen(id);
        QString path = makeFile("bad.bin", pattern(100000));
        // Leaves others able to list and enter the fixture folder. In the unreadable case, only
        // the empty permissions on the file itself then refuse the read.
        QFile::setPermissions(m_db->dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                    QFile::ExeOwner | QFile::ReadOther |
                                                    QFile::ExeOther);
        if (kind == "vanished")
            QFile::remove(path);
        else if (kind == "folder")
            path = m_db->dir.path();
        else if (kind == "unreadable")
            QFile::setPermissions(path, QFileDevice::Permissions());
        else
            sqlite3_limit(TdmAccess::handle(), SQLITE_LIMIT_LENGTH, 50000);
        TMessages::shown().clear();
        {
            // The AsOrdinaryUser guard lives only for the browse, and only in the unreadable case.
            // The checks below run with the earlier rights restored.
            std::optional<AsOrdinaryUser> user;
            if (kind == "unreadable")
                user.emplace();
            browse(path);
        }
        QCOMPARE(TMessages::shown().size(), 1);
        QVERIFY2(TMessages::shown().first().contains(reason),
                 qPrintable(TMessages::shown().first()));
        QCOMPARE(edit("edtExternalFile")->text(), QString("old.txt"));
        // Export stays enabled because the shown name still belongs to the stored bytes.
        QVERIFY(button("btnExportExternal")->isEnabled());
        button("btnImport")->click();
        TLetter letter(9);
        letter.LoadInfo(id);
        QVERIFY(m_dlg->StoreInto(letter));
        QCOMPARE(rows(), 1);
        QCOMPARE(stored(id), QByteArray("old bytes"));
    }

    // The browsed file disappears before OK: a message, and no row.
    void storeFailureShowsMessageAndStoresNothing() {
        const QString path = makeFile("gone.txt", "soon gone");
        browse(path);
        edit("edtDescription")->setText("Gone");
        // Import/Save succeeds while the file still exists. The file is deleted only afterwards,
        // so the failure comes from StoreInto reading it at store time.
        button("btnImport")->click();
        QFile::remove(path);
        TLetter letter(9);
        QVERIFY(!m_dlg->StoreInto(letter));
        // A failed store leaves the letter's id at 0, and no partial row is appended.
        QCOMPARE(letter.id, 0);
        QCOMPARE(rows(), 0);
        QCOMPARE(TMessages::shown().size(), 1);
        QVERIFY(TMessages::shown().first().contains("could not be found"));
    }

    void exportWritesTheStoredBytes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("open");
        QTest::newRow("with extension") << "scan.pdf"
                                        << "*.pdf" << true;
        QTest::newRow("no extension") << "README"
                                      << "*.*" << false;
    }
    void exportWritesTheStoredBytes() {
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QFETCH(bool, open);
        const QByteArray bytes = pattern(123457);
        const int id = attachNew(makeFile(name, bytes), "Doc");
        // Exported as the lists do, without showing the window.
        m_dlg = std::make_unique<TfrmFileAttach>();
        TLetter letter(9);
        letter.LoadInfo(id);
        m_dlg->ShowAttachment(letter);
        TMessages::shown().clear();
        const QString target = m_db->dir.filePath("exported-" + name);
        TMessages::setNextFile(target);
        // The open question is answered Yes in one row and No in the other. Either way exactly one
        // message is recorded, so the answer does not change what is checked.
        TMessages::setNextAnswer(open ? QMessageBox::Yes : QMessageBox::No);
        m_dlg->Export();
        const QStringList dialog = TMessages::lastFileDialog();
        QCOMPARE(dialog.value(0), QString("Where would you like to export to?"));
        // The suggested path is either the bare stored name or a path ending in it.
        QVERIFY(dialog.value(1).endsWith("/" + name) || dialog.value(1) == name);
        QCOMPARE(dialog.value(2), filter);
        QVERIFY(readAll(target) == bytes);
        QCOMPARE(TMessages::shown(), QStringList{"Would you like to open the exported file?"});
        QCOMPARE(rows(), 1);
    }

    void exportFailureShowsMessageAndLeavesNoFile_data() {
        QTest::addColumn<bool>("diskFills");
        QTest::newRow("folder missing") << false;
        QTest::newRow("disk fills") << true;
    }
    void exportFailureShowsMessageAndLeavesNoFile() {
        QFETCH(bool, diskFills);
        const int id = attachNew(makeFile("big.bin", pattern(2 * 1024 * 1024)), "Doc");
        reopen(id);
        TMessages::shown().clear();
        // The folder is created empty so that, after a failure, entries() shows that no partial or
        // temporary file was left behind.
        const QString folder = m_db->dir.filePath("out");
        QDir().mkpath(folder);
        // One row fails at open, because the "missing" subfolder does not exist. The other opens
        // and then fails partway, when the 512 KiB size limit stops the 2 MiB write.
        const QString target = diskFills ? folder + "/big.bin" : folder + "/missing/big.bin";
        TMessages::setNextFile(target);
        {
            // The limit is lifted when the block ends, so the checks below and later tests are not
            // affected.
            std::optional<FileSizeLimit> limit;
            if (diskFills)
                limit.emplace(512 * 1024);
            button("btnExportExternal")->click();
        }
        QCOMPARE(TMessages::shown().size(), 1); // the error, and no offer to open
        QVERIFY(TMessages::shown().first().contains("could not be written"));
        QVERIFY(!QFile::exists(target));
        QCOMPARE(entries(folder), QStringList());
    }
};

QTEST_MAIN(TestFileAttach)
#include "tst_fileattach.moc"
