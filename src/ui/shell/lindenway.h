#pragma once

#include <QUrl>
#include <QWidget>

class QLabel;
class QPushButton;
class QStackedLayout;
class QToolBar;
class QToolButton;

// The web page view: Back, Forward and Home above an embedded web browser whose home page is
// the LinkWebsite URL setting. The browser is created when the view is first shown, so the
// program starts without it; until then NavigateHome only remembers the address. Where no
// browser can be had (the program was built without one, its module is missing, it cannot run
// here, or QUILLON_NO_WEBENGINE=1) the view shows the address and opens it in the user's web
// browser instead. The browser keeps its history while the view is hidden.
class TfmeLindenway : public QWidget {
    Q_OBJECT
public:
    explicit TfmeLindenway(QWidget* parent = nullptr);

    // Loads the home page: the LinkWebsite URL setting as it is now.
    void NavigateHome();
    // Browser commands; nothing happens where the history does not allow them.
    void GoBack();
    void GoForward();

    // The address last sent to the browser (or shown in its place).
    QUrl HomeUrl() const { return m_url; }
    // The browser, once the view has been shown and one could be made; null before or without.
    QWidget* Browser() const { return m_browser; }
    // Whether this program was built with a browser to load.
    static bool BuiltWithBrowser();
    // Why there is no browser, for the note of the address page; empty while one may still be
    // made or is there.
    QString Unavailable() const { return m_unavailable; }

    QToolButton* tbrBack() const { return m_tbrBack; }
    QToolButton* tbrForward() const { return m_tbrForward; }
    QToolButton* tbrHome() const { return m_tbrHome; }

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    // From the browser: whether its history allows going back and forward now.
    void HistoryChanged(bool canGoBack, bool canGoForward);
    // From the browser: its page's process ended abnormally.
    void BrowserStopped();

private:
    void CreateBrowser();
    // The address page instead of the browser, with a note saying why.
    void ShowAddressPage(const QString& why);

    QUrl m_url;
    QString m_unavailable;
    bool m_triedBrowser = false;
    QWidget* m_browser = nullptr;
    QToolBar* m_toolBar = nullptr;
    QToolButton* m_tbrBack = nullptr;
    QToolButton* m_tbrForward = nullptr;
    QToolButton* m_tbrHome = nullptr;
    QStackedLayout* m_pages = nullptr;
    QWidget* m_addressPage = nullptr;
    QLabel* m_note = nullptr;
    QLabel* m_address = nullptr;
    QPushButton* m_open = nullptr;
};
