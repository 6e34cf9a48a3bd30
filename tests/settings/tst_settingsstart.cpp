#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {
struct TRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program as a user would; messages go to stderr instead of waiting for a click, and
// a start that gets as far as the main window quits as soon as the window is on screen.
TRun runQuillon(const QString& dataDir) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"QUILLON_TEST_NO_DIALOGS"_s, u"1"_s);
    env.insert(u"QUILLON_EXIT_WHEN_SHOWN"_s, u"1"_s);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUILLON_BIN_DIR "/quillon"), {u"--data-dir"_s, dataDir});
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    TRun run;
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(p.readAllStandardError());
    return run;
}
} // namespace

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
        const TRun first = runQuillon(dir.path());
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

        const TRun run = runQuillon(dir.path());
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
