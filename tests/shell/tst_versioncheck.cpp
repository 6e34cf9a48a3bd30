// The version check against a loopback HTTP server: the answer kept as vc.txt and the message
// offered only when the version differs; a server that is missing, silent, redirecting forever
// or sending far too much costs nothing.
#undef QT_NO_CAST_FROM_ASCII

#include "clientdbfixture.h"
#include "platform/apppaths.h"
#include "platform/versioninfo.h"
#include "shell/messages.h"
#include "shell/versioncheck.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWidget>

namespace {
// Answers every request with the response it is given (nothing for an empty one).
class TLoopbackServer : public QTcpServer {
public:
    // Raw bytes written for each request; when empty, the server reads the request and never
    // answers.
    QByteArray response;
    int requests = 0;
    TLoopbackServer() {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // A request counts once a read chunk holds the blank line that ends the
                    // headers; a request body is not awaited.
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    ++requests;
                    if (response.isEmpty())
                        return; // silent
                    socket->write(response);
                    // Closing after the write matches the "Connection: close" header the responses
                    // carry.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString url() const { return QString("http://127.0.0.1:%1").arg(serverPort()); }
};

QByteArray ok(const QByteArray& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}
} // namespace

class TestVersionCheck : public QObject {
    Q_OBJECT

private slots:
    void init() {
        TMessages::setTesting(true);
        TMessages::shown().clear();
        m_db = std::make_unique<TClientDbFixture>();
        // Removing vc.txt makes every case start without the answer of an earlier check.
        QFile::remove(versionFile());
        // The shorter limit is what lets a silent server end the check within the 8000 ms that
        // noAnswer allows.
        TVersionCheck::SetTimeLimit(1500);
    }
    void cleanup() { m_db.reset(); }

    void answers_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("message");
        // The body equals the running program's own version, so no message is offered.
        QTest::newRow("same version") << VersionInfo::GetVersionString().toUtf8() << false;
        QTest::newRow("newer, with a text") << QByteArray("99.0.0.1\r\nMuch faster search") << true;
        // An older version also gives a message, since any difference counts, not only a higher
        // number.
        QTest::newRow("older") << QByteArray("0.0.0.1") << true;
        // An empty body is stored as an empty vc.txt and offers no message.
        QTest::newRow("empty") << QByteArray() << false;
    }
    void answers() {
        QFETCH(QByteArray, body);
        QFETCH(bool, message);
        TLoopbackServer server;
        server.response = ok(body);
        check(server);
        QCOMPARE(server.requests, 1);
        // vc.txt must hold the body exactly as received, including a text after the version line.
        QCOMPARE(readVersionFile(), body);
        QCOMPARE(TMessages::shown().size(), message ? 1 : 0);
        // The text after the version line must appear in the message with a carriage return on
        // each side.
        if (body.startsWith("99."))
            QVERIFY(TMessages::shown().first().contains("\rMuch faster search\r"));
    }

    // Without an answer, the file of an earlier check still counts; nothing breaks.
    void noAnswer_data() {
        QTest::addColumn<QByteArray>("response");
        QTest::newRow("silent server") << QByteArray();
        // The remaining rows test answers that are not a version: an error status, a redirect loop
        // and an oversized body.
        QTest::newRow("not found") << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n"
                                                 "Connection: close\r\n\r\n");
        QTest::newRow("redirect to itself")
            << QByteArray("HTTP/1.1 302 Found\r\nLocation: /product_ver_check.php?prod=quillon\r\n"
                          "Content-Length: 0\r\nConnection: close\r\n\r\n");
        // 10 << 20 is 10485760 bytes of 'x' after a valid version line, so only the size makes
        // this no answer.
        QTest::newRow("10 MB") << ok(QByteArray("99.0.0.1\n") + QByteArray(10 << 20, 'x'));
    }
    void noAnswer() {
        QFETCH(QByteArray, response);
        writeVersionFile("98.0.0.0\n");
        TLoopbackServer server;
        server.response = response;
        QElapsedTimer clock;
        clock.start();
        check(server);
        QVERIFY(clock.elapsed() < 8000);
        QCOMPARE(readVersionFile(), QByteArray("98.0.0.0\n"));
        QCOMPARE(TMessages::shown().size(), 1); // the earlier answer
    }

    void unreachable() {
        TLoopbackServer server;
        const QString url = server.url();
        // Closing frees the port, so connecting to the saved URL is refused; finished must still
        // arrive, with no file and no message.
        server.close();
        qputenv("QUILLON_MAKER_SITE", url.toUtf8());
        QWidget parent;
        TVersionCheck versionCheck(&parent);
        QSignalSpy done(&versionCheck, &TVersionCheck::finished);
        versionCheck.CheckForNewVersion();
        QVERIFY(done.wait(8000));
        QVERIFY(!QFile::exists(versionFile()));
        QVERIFY(TMessages::shown().isEmpty());
    }

private:
    static QString versionFile() { return TAppPaths::workDir() + "vc.txt"; }
    static QByteArray readVersionFile() {
        QFile f(versionFile());
        // A missing file reads as empty, so it compares equal to the empty body row.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeVersionFile(const QByteArray& contents) {
        QFile f(versionFile());
        // QVERIFY here only returns from this helper; the failure is still recorded for the
        // running case.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contents);
    }
    // Points the site variable at this server, runs one check with a parent widget and waits up to
    // 8000 ms for finished.
    void check(TLoopbackServer& server) {
        qputenv("QUILLON_MAKER_SITE", server.url().toUtf8());
        QWidget parent;
        TVersionCheck versionCheck(&parent);
        QSignalSpy done(&versionCheck, &TVersionCheck::finished);
        versionCheck.CheckForNewVersion();
        QVERIFY(done.wait(8000));
    }

    std::unique_ptr<TClientDbFixture> m_db;
};

QTEST_MAIN(TestVersionCheck)
#include "tst_versioncheck.moc"
