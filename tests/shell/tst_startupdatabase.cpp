// The database steps of start-up, with the question about a missing database answered through
// the message seam.
#include "data/dbcontainer.h"
#include "platform/apppaths.h"
#include "shell/messages.h"
#include "shell/startupdatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestStartupDatabase : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all rows. It sets the installed folder to the build's share folder and
    // turns on testing mode for messages, so a question is answered from setNextAnswer and
    // recorded in shown() rather than shown on screen.
    void initTestCase() {
        TAppPaths::setInstalledDir(QStringLiteral(QUILLON_SHARE_DIR));
        TMessages::setTesting(true);
    }
    // Clears the record before each row, so the count checked below sees only that row's question.
    void init() { TMessages::shown().clear(); }

    // Each row lists the entries to create beside the database, the answer to give, the listing
    // QuillonDataBeside must return and whether the database ends up existing.
    void missingDatabase_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<bool>("created");
        QTest::newRow("first start: nothing else there, no question")
            << QStringList{} << int(QMessageBox::No) << QStringList{} << true;
        // The name ends in a slash, so only the folder is made; an empty folder is not listed, so
        // no question is asked.
        QTest::newRow("empty images folder is not data")
            << QStringList{u"images/"_s} << int(QMessageBox::No) << QStringList{} << true;
        // A folder is listed with its file count, for example images/ (1 file).
        QTest::newRow("settings and pictures, Yes")
            << QStringList{u"settings.ini"_s, u"images/logo.png"_s} << int(QMessageBox::Yes)
            << QStringList{u"settings.ini"_s, u"images/ (1 file)"_s} << true;
        // The expected listing is in name order (Old.qdb first) although the files were made in
        // the other order; answering No leaves no database and an empty access.
        QTest::newRow("backup and another database, No")
            << QStringList{u"Quillon.qdb.bak-20260301-093005"_s, u"Old.qdb"_s}
            << int(QMessageBox::No)
            << QStringList{u"Old.qdb"_s, u"Quillon.qdb.bak-20260301-093005"_s} << false;
    }
    void missingDatabase() {
        QFETCH(QStringList, files);
        QFETCH(int, answer);
        QFETCH(QStringList, found);
        QFETCH(bool, created);
        QTemporaryDir dir;
        TAppPaths::init(dir.path());
        for (const QString& name : files) {
            // Makes the parent folder of each entry, which for a name ending in a slash is that
            // folder itself.
            QVERIFY(QDir(dir.path()).mkpath(QFileInfo(dir.filePath(name)).path()));
            if (!name.endsWith(u'/')) {
                // Opening for writing creates an empty file; only its existence matters.
                QFile f(dir.filePath(name));
                QVERIFY(f.open(QIODevice::WriteOnly));
            }
        }
        const QString path = dir.filePath(u"Quillon.qdb"_s);
        QCOMPARE(TdmAccess::QuillonDataBeside(path), found);
        // An answer is queued only when a question is expected, so a question asked with nothing
        // found would not get this answer.
        if (!found.isEmpty())
            TMessages::setNextAnswer(QMessageBox::StandardButton(answer));
        const auto access = OpenStartupDatabase(path);
        QCOMPARE(bool(access), created);
        QCOMPARE(QFile::exists(path), created);
        QCOMPARE(TMessages::shown().size(), found.isEmpty() ? 0 : 1);
        if (!found.isEmpty()) {
            // Each listed entry must appear in the question indented by four spaces.
            for (const QString& line : found)
                QVERIFY2(TMessages::shown().first().contains(u"    "_s + line),
                         qPrintable(TMessages::shown().first()));
        }
    }

    // The configured path is taken in the data folder, not in the current folder.
    void relativePathInDataFolder() {
        QTemporaryDir dir;
        TAppPaths::init(dir.path());
        QVERIFY(QDir(dir.path()).mkpath(u"books"_s));
        // A relative path is taken against the data folder and its ".." steps are collapsed; an
        // absolute path comes back unchanged.
        QCOMPARE(TdmAccess::ResolvePath(u"books/../books/Practice.qdb"_s),
                 dir.filePath(u"books/Practice.qdb"_s));
        QCOMPARE(TdmAccess::ResolvePath(u"/srv/Practice.qdb"_s), u"/srv/Practice.qdb"_s);
        const auto access = OpenStartupDatabase(u"books/Practice.qdb"_s);
        QVERIFY(access);
        QCOMPARE(access->DatabasePath(), dir.filePath(u"books/Practice.qdb"_s));
        QVERIFY(QFile::exists(dir.filePath(u"books/Practice.qdb"_s)));
    }
};

QTEST_MAIN(TestStartupDatabase)
#include "tst_startupdatabase.moc"
