// The web page view: its browser made on first show, Back and Forward following the history,
// Home from the settings, the history kept while the view is hidden, a stopped page process,
// and the address page where there is no browser.
#undef QT_NO_CAST_FROM_ASCII

#include "accessibilitycheck.h"
#include "clientdbfixture.h"
#include "shell/lindenway.h"

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <csignal>
#include <functional>
#include <memory>

// Receives what the view hands to the user's web browser.
class TUrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

class TestLindenway : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(m_pages.isValid());
        // A home page whose link covers the page, so a click anywhere follows it.
        write("a.html", "<html><body style='margin:0'><a href='b.html' style='display:block;"
                        "position:absolute;inset:0'>to b</a></body></html>");
        write("b.html", "<html><body>page b</body></html>");
        write("c.html", "<html><body>page c</body></html>");
        write("d.html", "<html><body style='margin:0'><a href='b.html' target='_blank' "
                        "style='display:block;position:absolute;inset:0'>to b</a></body></html>");
    }

    void init() {
        m_db = std::make_unique<TClientDbFixture>();
        setHome("a.html");
        // Like the main window: the view shares a stack with another, so showing that one
        // hides this one.
        m_host = std::make_unique<QStackedWidget>();
        m_host->resize(640, 480);
        m_other = new QLabel("another view", m_host.get());
        m_host->addWidget(m_other);
        m_view = new TfmeLindenway(m_host.get());
        m_host->addWidget(m_view);
    }

    void cleanup() {
        m_host.reset();
        m_db.reset();
        qunsetenv("QUILLON_NO_WEBENGINE");
    }

    void browserMadeOnFirstShow() {
        // The main window navigates at creation and again after options, before the view is
        // ever shown: only the address is remembered.
        m_view->NavigateHome();
        setHome("c.html");
        m_view->NavigateHome();
        QVERIFY(!m_view->Browser());
        QCOMPARE(m_view->HomeUrl(), page("c.html"));
        m_host->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
        QVERIFY(!m_view->Browser()); // still hidden behind the other view

        QWidget* browser = showView();
        QCOMPARE(browser->objectName(), "wbLindenway");
        QVERIFY(urlBecomes(browser, page("c.html")));
        QVERIFY(m_view->findChild<QToolBar*>()->isVisible());
        QVERIFY(!m_view->tbrBack()->isEnabled());
        QVERIFY(!m_view->tbrForward()->isEnabled());
        QVERIFY(m_view->tbrHome()->isEnabled());

        const struct {
            QToolButton* button;
            const char* name;
            const char* hint;
        } buttons[] = {{m_view->tbrBack(), "tbrBack", "Go back a page"},
                       {m_view->tbrForward(), "tbrForward", "Go forward a page"},
                       {m_view->tbrHome(), "tbrHome", "Go to home page"}};
        for (const auto& b : buttons) {
            QCOMPARE(b.button->objectName(), b.name);
            QCOMPARE(b.button->toolTip(), b.hint);
            QCOMPARE(b.button->accessibleName(), b.hint);
            QVERIFY(!b.button->icon().isNull());
        }
        QVERIFY2_ACCESSIBLE(m_host.get());
    }

    void backAndForwardFollowTheHistory() {
        QWidget* browser = showHome();
        QVERIFY(buttonsAre(false, false));
        followLink(browser, page("b.html"));
        QVERIFY(buttonsAre(true, false));

        m_view->tbrBack()->click();
        QVERIFY(urlBecomes(browser, page("a.html")));
        QVERIFY(buttonsAre(false, true));

        m_view->tbrForward()->click();
        QVERIFY(urlBecomes(browser, page("b.html")));
        QVERIFY(buttonsAre(true, false));

        // From the keyboard, wherever the focus is in the view.
        m_view->tbrHome()->setFocus();
        QTest::keyClick(m_view->tbrHome(), Qt::Key_Left, Qt::AltModifier);
        QVERIFY(urlBecomes(browser, page("a.html")));
        QVERIFY(buttonsAre(false, true));

        // Home is the setting as it is now; it adds to the history like any page.
        setHome("c.html");
        m_view->tbrHome()->click();
        QVERIFY(urlBecomes(browser, page("c.html")));
        QVERIFY(buttonsAre(true, false));

        // With the focus in the page, the key goes back one page, not two.
        setHome("b.html");
        m_view->tbrHome()->click();
        QVERIFY(urlBecomes(browser, page("b.html"))); // a, c, b
        QWidget* surface = browser->focusProxy() ? browser->focusProxy() : browser;
        surface->setFocus();
        QTest::keyClick(surface, Qt::Key_Left, Qt::AltModifier);
        QVERIFY(urlBecomes(browser, page("c.html")));
        runUntil([] { return false; }, 300);
        QCOMPARE(browser->property("url").toUrl(), page("c.html"));
        QVERIFY(buttonsAre(true, true));
    }

    void linkToNewWindowOpensInTheView() {
        setHome("d.html");
        QWidget* browser = showHome(page("d.html"));
        followLink(browser, page("b.html"));
        QCOMPARE(m_view->Browser(), browser);
        QVERIFY(browser->isVisible());
    }

    void pageProcessMissing() {
        if (!TfmeLindenway::BuiltWithBrowser())
            QSKIP("built without a web browser");
        qputenv("QTWEBENGINEPROCESS_PATH", "/nonexistent/QtWebEngineProcess");
        m_view->NavigateHome();
        m_host->show();
        m_host->setCurrentWidget(m_view);
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
        qunsetenv("QTWEBENGINEPROCESS_PATH");
        QVERIFY(!m_view->Browser());
        QVERIFY(m_view->Unavailable().contains("QtWebEngineProcess"));
        QVERIFY(m_view->findChild<QWidget*>("pnlAddress")->isVisible());
    }

    // The address cleared in the options: nothing to load or open until one is given again.
    void noHomePageSet() {
        QWidget* browser = showHome();
        QVERIFY(browser);
        m_db->settings().LinkWebsiteURL.clear();
        m_view->NavigateHome();
        QVERIFY(m_view->findChild<QWidget*>("pnlAddress")->isVisible());
        QVERIFY(m_view->findChild<QLabel*>("lblNote")->text().contains("No home page is set"));
        QVERIFY(!m_view->findChild<QPushButton*>("btnOpenInBrowser")->isEnabled());

        setHome("b.html");
        m_view->tbrHome()->click();
        QVERIFY(browser->isVisible());
        QVERIFY(urlBecomes(browser, page("b.html")));
        QVERIFY(m_view->findChild<QPushButton*>("btnOpenInBrowser")->isEnabled());
    }

    void historyKeptWhileHidden() {
        QWidget* browser = showHome();
        followLink(browser, page("b.html"));
        QVERIFY(buttonsAre(true, false));
        QSignalSpy loads(browser, SIGNAL(loadStarted()));
        m_host->setCurrentWidget(m_other);
        QVERIFY(!m_view->isVisible());
        runUntil([] { return false; }, 100);
        m_host->setCurrentWidget(m_view);
        QVERIFY(m_view->isVisible());
        runUntil([] { return false; }, 300);
        QCOMPARE(loads.count(), 0);
        QCOMPARE(m_view->Browser(), browser);
        QCOMPARE(browser->property("url").toUrl(), page("b.html"));
        QVERIFY(m_view->tbrBack()->isEnabled());
    }

    void stoppedPageProcessOffersHomeAgain() {
        QWidget* browser = showHome();
        qint64 pid = 0;
        QVERIFY(QMetaObject::invokeMethod(browser, "RenderProcessId", Q_RETURN_ARG(qint64, pid)));
        QVERIFY(pid > 0);
        ::kill(static_cast<pid_t>(pid), SIGKILL);
        auto* addressPage = m_view->findChild<QWidget*>("pnlAddress");
        QVERIFY(runUntil([&] { return addressPage->isVisible(); }));
        QVERIFY(m_view->findChild<QLabel*>("lblNote")->text().contains("stopped unexpectedly"));
        QCOMPARE(m_view->findChild<QLabel*>("lblAddress")->text(),
                 page("a.html").toDisplayString());

        QSignalSpy loaded(browser, SIGNAL(loadFinished(bool)));
        m_view->tbrHome()->click();
        QVERIFY(browser->isVisible());
        QVERIFY(loaded.wait(10000));
        QCOMPARE(loaded.first().first().toBool(), true);
    }

    void addressPageWithoutBrowser() {
        qputenv("QUILLON_NO_WEBENGINE", "1");
        m_view->NavigateHome();
        m_host->show();
        m_host->setCurrentWidget(m_view);
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
        QVERIFY(!m_view->Browser());
        QVERIFY(!m_view->Unavailable().isEmpty());
        QVERIFY(!m_view->findChild<QToolBar*>()->isVisible());
        auto* note = m_view->findChild<QLabel*>("lblNote");
        QCOMPARE(note->text(), m_view->Unavailable());
        auto* address = m_view->findChild<QLabel*>("lblAddress");
        QCOMPARE(address->text(), page("a.html").toDisplayString());
        QVERIFY2_ACCESSIBLE(m_host.get());

        // After options the new home shows; the button hands it to the user's browser.
        setHome("c.html");
        m_view->NavigateHome();
        QCOMPARE(address->text(), page("c.html").toDisplayString());
        TUrlCatcher catcher;
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        auto* open = m_view->findChild<QPushButton*>("btnOpenInBrowser");
        QCOMPARE(open->text(), "Open in browser");
        open->click();
        QDesktopServices::unsetUrlHandler("file");
        QCOMPARE(catcher.opened, QList<QUrl>{page("c.html")});

        // A web address typed without its scheme still opens as one.
        m_db->settings().LinkWebsiteURL = "www.example.com/news";
        m_view->NavigateHome();
        QCOMPARE(m_view->HomeUrl(), QUrl("http://www.example.com/news"));
    }

private:
    void write(const QString& name, const QByteArray& html) {
        QFile f(m_pages.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(html);
    }
    QUrl page(const QString& name) const { return QUrl::fromLocalFile(m_pages.filePath(name)); }
    void setHome(const QString& name) { m_db->settings().LinkWebsiteURL = page(name).toString(); }

    // Runs the event loop until cond holds, for at most ms. QTest's waits run it in slices with
    // sleeps between, which starves the browser's own many small tasks: a page then takes
    // seconds to load.
    static bool runUntil(const std::function<bool()>& cond, int ms = 10000) {
        if (cond())
            return true;
        QEventLoop loop;
        QTimer poll;
        QElapsedTimer clock;
        clock.start();
        connect(&poll, &QTimer::timeout, &loop, [&] {
            if (cond() || clock.elapsed() > ms)
                loop.quit();
        });
        poll.start(5);
        loop.exec();
        return cond();
    }
    bool buttonsAre(bool back, bool forward) {
        const bool ok = runUntil([&] {
            return m_view->tbrBack()->isEnabled() == back &&
                   m_view->tbrForward()->isEnabled() == forward;
        });
        if (!ok)
            qWarning("Back %s, Forward %s", m_view->tbrBack()->isEnabled() ? "on" : "off",
                     m_view->tbrForward()->isEnabled() ? "on" : "off");
        return ok;
    }
    bool urlBecomes(QWidget* browser, const QUrl& url) {
        const bool ok = runUntil([&] { return browser->property("url").toUrl() == url; });
        if (!ok)
            qWarning("the browser is on %s", qPrintable(browser->property("url").toString()));
        return ok;
    }

    // Brings the view to the front and returns its browser, or skips when this build has none.
    QWidget* showView() {
        if (!TfmeLindenway::BuiltWithBrowser())
            QTest::qSkip("built without a web browser", __FILE__, __LINE__);
        m_host->show();
        m_host->setCurrentWidget(m_view);
        if (!QTest::qWaitForWindowExposed(m_host.get()))
            return nullptr;
        if (!m_view->Browser())
            qWarning("no browser: %s", qPrintable(m_view->Unavailable()));
        return m_view->Browser();
    }

    // The view shown on its home page, loaded.
    QWidget* showHome(const QUrl& home = {}) {
        const QUrl expected = home.isEmpty() ? page("a.html") : home;
        m_view->NavigateHome();
        QWidget* browser = showView();
        if (!browser)
            return nullptr;

        runUntil([&] {
            return browser->property("url").toUrl() == expected &&
                   !browser->property("loading").toBool();
        });
        return browser;
    }

    // Clicks the page until its link has been followed to target: the click is a user's, so
    // the page before stays in the history as a page to go back to.
    void followLink(QWidget* browser, const QUrl& target) {
        QVERIFY(browser);
        for (int i = 0; i < 10 && browser->property("url").toUrl() != target; ++i) {
            QWidget* surface = browser->focusProxy() ? browser->focusProxy() : browser;
            QTest::mouseMove(surface, QPoint(40, 40));
            QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(40, 40));
            QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(40, 40), 20);
            runUntil([&] { return browser->property("url").toUrl() == target; }, 1000);
        }
        QCOMPARE(browser->property("url").toUrl(), target);
    }

    QTemporaryDir m_pages;
    std::unique_ptr<TClientDbFixture> m_db;
    std::unique_ptr<QStackedWidget> m_host;
    QLabel* m_other = nullptr;
    TfmeLindenway* m_view = nullptr;
};

QTEST_MAIN(TestLindenway)
#include "tst_lindenway.moc"
