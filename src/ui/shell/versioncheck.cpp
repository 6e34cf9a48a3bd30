/*
 * Downloads the version file over HTTP in the background. A 200 reply within VersionFile::MaxSize
 * is saved as vc.txt in the working folder. vc.txt is then read whether or not the download
 * succeeded, and any message VersionFile::Message derives from it is shown. CheckForNewVersion
 * starts the request, whose finished signal leads to Downloaded; Downloaded saves the file, calls
 * ReadVersionFile, clears m_running and emits finished. While m_running is set, a second call
 * returns without starting another request.
 */
#include "shell/versioncheck.h"

#include "platform/apppaths.h"
#include "platform/versionfile.h"
#include "platform/versioninfo.h"
#include "shell/messages.h"
#include "shell/settings.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrlQuery>
#include <QWidget>

TVersionCheck::TVersionCheck(QWidget* parent) : QObject(parent), m_parent(parent) {}

QUrl TVersionCheck::MakerSite() {
    const QString site = qEnvironmentVariable("QUILLON_MAKER_SITE");
    // An unset or empty environment variable falls back to the vendor site from the settings.
    return QUrl(site.isEmpty() ? TAppSettings::VendorSite() : site);
}

QUrl TVersionCheck::VersionFileUrl() {
    QUrl url = MakerSite();
    // setPath and setQuery replace any path or query the site URL had, keeping its scheme, host
    // and port.
    url.setPath(QStringLiteral("/product_ver_check.php"));
    url.setQuery(QStringLiteral("prod=quillon"));
    return url;
}

QUrl TVersionCheck::ProductPageUrl() {
    QUrl url = MakerSite();
    url.setPath(QStringLiteral("/products.php"));
    url.setQuery(QStringLiteral("show=quillon"));
    return url;
}

void TVersionCheck::CheckForNewVersion() {
    if (m_running)
        return;
    m_running = true;
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(VersionFileUrl());
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("quillon"));
    // The transfer timeout aborts the request when no data arrives for that long, and the reply
    // then finishes with an error.
    request.setTransferTimeout(s_timeLimitMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    QNetworkReply* reply = m_network->get(request);
    // More than a version file holds is not one: the download stops there.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        // Example: when a server sends one byte more than MaxSize, the progress report passes the
        // limit and abort ends the reply with an error, so nothing is saved.
        if (received > VersionFile::MaxSize)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { Downloaded(reply); });
}

void TVersionCheck::Downloaded(QNetworkReply* reply) {
    // deleteLater, because the reply is still inside its finished emission; it is deleted once
    // control returns to the event loop.
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status == 200) {
        // Reading one byte more than MaxSize lets the size test below tell an oversized reply from
        // one of exactly MaxSize bytes.
        const QByteArray contents = reply->read(VersionFile::MaxSize + 1);
        // Written whole or not at all; a folder that cannot be written keeps the last answer.
        QDir().mkpath(TAppPaths::workDir());
        QSaveFile file(QDir(TAppPaths::workDir()).filePath(QStringLiteral("vc.txt")));
        if (contents.size() <= VersionFile::MaxSize && file.open(QIODevice::WriteOnly)) {
            file.write(contents);
            file.commit();
        }
    }
    ReadVersionFile();
    // Cleared only after ReadVersionFile returns.
    m_running = false;
    emit finished();
}

void TVersionCheck::ReadVersionFile() {
    QFile file(QDir(TAppPaths::workDir()).filePath(QStringLiteral("vc.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString message =
        VersionFile::Message(file.read(VersionFile::MaxSize + 1), VersionInfo::GetVersionString());
    if (message.isEmpty())
        return;
    if (TMessages::prompt(m_parent, QMessageBox::Information, message,
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes)
        QDesktopServices::openUrl(ProductPageUrl());
}
