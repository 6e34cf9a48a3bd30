// What the maker's version file says to the program, as a table of files.
#undef QT_NO_CAST_FROM_ASCII

#include "platform/versionfile.h"
#include "platform/versioninfo.h"

#include <QRegularExpression>
#include <QTest>

class TestVersionFile : public QObject {
    Q_OBJECT

private slots:
    // The running program's version string has four dot-separated numbers. A file that carries no
    // version, such as /bin/sh, makes GetFileVersion return false and GetVersionString return
    // empty, so the out parameters must not be trusted without the return value.
    void programVersion() {
        const QString v = VersionInfo::GetVersionString();
        QVERIFY(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$").match(v).hasMatch());
        int a, b, c, d;
        QVERIFY(!VersionInfo::GetFileVersion("/bin/sh", &a, &b, &c, &d));
        QVERIFY(VersionInfo::GetVersionString("/bin/sh").isEmpty());
    }

    void message_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("expected");
        const QString head = "A new version of Quillon is available for download.\r";
        const QString tail = "Would you like to go to the Quillon product page?";
        QTest::newRow("same") << QByteArray("1.0.0.12\r\n") << "";
        QTest::newRow("newer with a text")
            << QByteArray("1.0.0.13\r\nNow with faster search\r\n")
            << head + "Now with faster search\r" + tail;
        QTest::newRow("older: only difference counts") << QByteArray("1.0.0.11") << head + tail;
        QTest::newRow("trailing blanks differ") << QByteArray("1.0.0.12  \n") << head + tail;
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("an HTML error page") << QByteArray("<html><body>Not found</body></html>")
                                            << "";
        QTest::newRow("garbage bytes") << QByteArray("\x00\xff\xfe garbage", 12) << "";
        // Even with a newer version on its first line, a 10 MiB file gives no message.
        QTest::newRow("10 MB") << QByteArray("1.0.0.13\n") + QByteArray(10 << 20, 'x') << "";
        // The bell character \x07 turns into a space, so "line\x07 text" becomes "line  text" with
        // two spaces.
        QTest::newRow("control characters in the text")
            << QByteArray("1.0.0.13\nline\x07 text\n") << head + "line  text\r" + tail;
    }
    void message() {
        QFETCH(QByteArray, contents);
        QFETCH(QString, expected);
        QCOMPARE(VersionFile::Message(contents, "1.0.0.12"), expected);
    }
};

QTEST_GUILESS_MAIN(TestVersionFile)
#include "tst_versionfile.moc"
