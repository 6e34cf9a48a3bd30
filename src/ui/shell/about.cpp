/*
 * Builds the fixed-size About dialog on a white background: artwork read from a program file, a
 * line naming the maker, a web link and a mail link, selectable version labels, and Close. Both
 * addresses come from the site that TVersionCheck::MakerSite gives, so they change together.
 */
#include "shell/about.h"

#include "platform/apppaths.h"
#include "platform/versioninfo.h"
#include "shell/buttons.h"
#include "shell/settings.h"
#include "shell/versioncheck.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// A link that opens with the desktop's own program: underlined while the mouse is over it (Qt
// draws links underlined throughout, which also tells keyboard users it is one), reachable
// with Tab and opened with Enter.
QLabel* link(QWidget* parent, const char* name, const QString& text, const QString& target) {
    // The visible text is HTML-escaped; the target is put into the href as it is.
    auto* label = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(target, text.toHtmlEscaped()),
                             parent);
    label->setObjectName(QLatin1String(name));
    label->setAccessibleName(text);
    label->setTextFormat(Qt::RichText);
    // Browser-style interaction lets the link take focus with Tab and open with Enter.
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // Qt's own opening is off; the connection below opens the target with QDesktopServices
    // instead.
    label->setOpenExternalLinks(false);
    QObject::connect(label, &QLabel::linkActivated, label,
                     [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
    return label;
}
} // namespace

QString TfrmAbout::WebAddress() {
    return TVersionCheck::MakerSite().toString();
}

QString TfrmAbout::SupportAddress() {
    return QStringLiteral("support@") + TVersionCheck::MakerSite().host().remove(QStringLiteral("www."));
}

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(tr("About"));
    // The title bar offers minimise and close but no maximise, which fits the fixed size set at
    // the end.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);

    auto* layout = new QVBoxLayout(this);
    auto* artwork = new QLabel(this);
    artwork->setObjectName(QStringLiteral("imgProduct"));
    const QString file = TAppPaths::programFile(QStringLiteral("splash.png"));
    // A missing or unreadable file gives a null pixmap, and the label stays without a picture but
    // keeps its accessible name.
    const QPixmap pixmap = QFileInfo::exists(file) ? QPixmap(file) : QPixmap();
    if (!pixmap.isNull())
        artwork->setPixmap(pixmap.scaledToWidth(320, Qt::SmoothTransformation));
    artwork->setAccessibleName(tr("Quillon"));
    artwork->setAlignment(Qt::AlignCenter);
    layout->addWidget(artwork);
    auto* maker = new QLabel(tr("Quillon is made by Brackwell Software."), this);
    maker->setObjectName(QStringLiteral("lblMaker"));
    layout->addWidget(maker);
    layout->addWidget(link(this, "Label2", WebAddress(), WebAddress()));
    layout->addWidget(link(this, "Label3", SupportAddress(), QStringLiteral("mailto:") + SupportAddress()));

    auto* versions = new QGridLayout;
    m_lblVersion = new QLabel(VersionInfo::GetVersionString(), this);
    m_lblVersion->setObjectName(QStringLiteral("lblVersion"));
    // The version texts can be selected and copied by mouse or keyboard.
    m_lblVersion->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QString dataVersion;
    // Any exception from the settings shows "Unknown" rather than keeping the dialog from opening.
    try {
        dataVersion = TAppSettings::instance().DataFileVersionText();
    } catch (...) {
        dataVersion = tr("Unknown");
    }
    m_lblFileVersion = new QLabel(dataVersion, this);
    m_lblFileVersion->setObjectName(QStringLiteral("lblFileVersion"));
    m_lblFileVersion->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                              Qt::TextSelectableByKeyboard);
    auto* versionCaption = new QLabel(tr("Version:"), this);
    auto* fileCaption = new QLabel(tr("File version:"), this);
    m_lblVersion->setAccessibleName(tr("Version"));
    m_lblFileVersion->setAccessibleName(tr("File version"));
    versions->addWidget(versionCaption, 0, 0);
    versions->addWidget(m_lblVersion, 0, 1);
    versions->addWidget(fileCaption, 1, 0);
    versions->addWidget(m_lblFileVersion, 1, 1);
    versions->setColumnStretch(1, 1);
    layout->addLayout(versions);

    auto* buttons = new QHBoxLayout;
    auto* btnClose = MakeButton(this, "btnClose", tr("Close"));
    btnClose->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // The size is at least 345 by 242 and larger if the contents need it, then fixed.
    setFixedSize(sizeHint().expandedTo(QSize(345, 242)));
    // Focus starts on Close, so Enter or Space closes the dialog.
    btnClose->setFocus();
}
