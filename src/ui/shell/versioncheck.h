#pragma once

#include <QObject>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QWidget;

// The check for a newer version: fetches the maker's version file in the background (a time
// limit, a size limit and a few redirects at most, so a missing or slow network costs nothing),
// keeps it as "vc.txt" in the working folder, and when the version there differs from the
// program's offers to open the product page. Without a download the file of an earlier check
// is read, as before.
class TVersionCheck : public QObject {
    Q_OBJECT
public:
    explicit TVersionCheck(QWidget* parent);

    // The maker's web site: ours, or QUILLON_MAKER_SITE from the environment (tests point it at
    // a server of their own).
    static QUrl MakerSite();
    static QUrl VersionFileUrl();
    static QUrl ProductPageUrl();
    // The time a download may take without a byte arriving, in milliseconds (tests shorten it).
    static void SetTimeLimit(int ms) { s_timeLimitMs = ms; }

public slots:
    void CheckForNewVersion();

signals:
    // The check is over (message shown or not).
    void finished();

private:
    void Downloaded(QNetworkReply* reply);
    void ReadVersionFile();

    QWidget* m_parent;
    QNetworkAccessManager* m_network = nullptr;
    bool m_running = false;
    static inline int s_timeLimitMs = 10000;
};
