// The browser of the web page view: a web view that says when going back or forward becomes
// possible or impossible, and when the process that draws its pages has stopped. The program
// talks to it through Qt's meta-object system only, so nothing of the browser engine reaches
// the program's own headers.
#include <QAction>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

class TBrowserPane : public QWebEngineView {
    Q_OBJECT
    Q_PROPERTY(bool canGoBack READ CanGoBack NOTIFY historyChanged)
    Q_PROPERTY(bool canGoForward READ CanGoForward NOTIFY historyChanged)
    // Between the start of a page's load and its end.
    Q_PROPERTY(bool loading READ IsLoading)

public:
    explicit TBrowserPane(QWidget* parent) : QWebEngineView(parent) {
        setObjectName(QStringLiteral("wbLindenway"));
        setAccessibleName(QStringLiteral("Web page"));
        // The page's own Back and Forward commands are enabled exactly when the history
        // allows them; they follow every navigation, including those inside the page.
        for (QWebEnginePage::WebAction a : {QWebEnginePage::Back, QWebEnginePage::Forward})
            connect(pageAction(a), &QAction::changed, this, &TBrowserPane::ReportHistory);
        connect(this, &QWebEngineView::urlChanged, this, &TBrowserPane::ReportHistory);
        connect(this, &QWebEngineView::loadStarted, this, [this] { m_loading = true; });
        connect(this, &QWebEngineView::loadFinished, this, [this] { m_loading = false; });
        connect(page(), &QWebEnginePage::renderProcessTerminated, this,
                [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                    if (status != QWebEnginePage::NormalTerminationStatus)
                        emit stopped();
                });
    }

    bool CanGoBack() const { return history()->canGoBack(); }
    bool CanGoForward() const { return history()->canGoForward(); }
    bool IsLoading() const { return m_loading; }

    Q_INVOKABLE void Navigate(const QUrl& url) { load(url); }
    Q_INVOKABLE qint64 RenderProcessId() const { return page()->renderProcessPid(); }

protected:
    // A link or script that asks for a new window opens its page here: the view is the one
    // browser window the program has.
    QWebEngineView* createWindow(QWebEnginePage::WebWindowType) override { return this; }

signals:
    void historyChanged(bool canGoBack, bool canGoForward);
    // The page's process ended abnormally (crashed, was killed, ran out of memory).
    void stopped();

private:
    void ReportHistory() {
        const bool back = CanGoBack();
        const bool forward = CanGoForward();
        if (m_reported && back == m_back && forward == m_forward)
            return;
        m_reported = true;
        m_back = back;
        m_forward = forward;
        emit historyChanged(back, forward);
    }

    bool m_loading = false;
    bool m_reported = false;
    bool m_back = false;
    bool m_forward = false;
};

} // namespace

// The one entry point: a new browser pane as a child of parent.
extern "C" Q_DECL_EXPORT QWidget* QuillonCreateBrowser(QWidget* parent) {
    return new TBrowserPane(parent);
}

#include "browserpane.moc"
