#include "runquillon.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

// The start with a settings file that cannot be read safely.
class TestSettingsStart : public QObject {
    Q_OBJECT

private slots:
    void ignoredFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason"); // empty: no message
        QTest::newRow("regular file") << u"regular"_s << QString();
        QTest::newRow("pipe") << u"pipe"_s << u"not a regular file"_s;
        QTest::newRow("link to /dev/zero") << u"link to /dev/zero"_s << u"not a regular file"_s;
        QTest::newRow("too large") << u"too large"_s << u"larger than 1 MiB"_s;
    }

    // A pipe must not hang the start and a device must not take all memory: the program
    // starts with the defaults and says which file it ignored and why.
    void ignoredFile() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A first start makes the database, as a user's earlier starts have.
        const TRun first = runQuillon({u"--data-dir"_s, dir.path()});
        QVERIFY2(first.exitCode == 0, qPrintable(first.err));
        const QString path = dir.filePath(u"settings.ini"_s);
        if (kind == u"pipe"_s) {
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        } else if (kind == u"link to /dev/zero"_s) {
            QVERIFY(QFile::link(u"/dev/zero"_s, path));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[General]\nCompanyName=Holt\n");
            if (kind == u"too large"_s)
                f.write(QByteArray(2 * 1024 * 1024, ';'));
        }

        const TRun run = runQuillon({u"--data-dir"_s, dir.path()});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(u"shown"_s), qPrintable(run.err));
        if (reason.isEmpty()) {
            QVERIFY2(!run.err.contains(u"settings"_s), qPrintable(run.err));
        } else {
            QVERIFY2(run.err.contains(path), qPrintable(run.err));
            QVERIFY2(run.err.contains(reason), qPrintable(run.err));
        }
        QCOMPARE(QFileInfo(path).isFile(), kind == u"regular"_s || kind == u"too large"_s);
    }
};

QTEST_GUILESS_MAIN(TestSettingsStart)
#include "tst_settingsstart.moc"
