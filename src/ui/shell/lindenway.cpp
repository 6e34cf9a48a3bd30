#include "shell/lindenway.h"

#include "shell/settings.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QLibraryInfo>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#ifndef QUILLON_BROWSER_FROM_BIN
#define QUILLON_BROWSER_FROM_BIN "../lib/quillon"
#endif

#if QT_CONFIG(opengl)
#include <QOpenGLContext>
#include <QSurfaceFormat>
// Qt's own setter of the context all others share, exported by Qt GUI for the browser engine.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
#endif

namespace {

const char* const kBrowserModule = "quillon-browser";
const QString kNoHomePage =
    QStringLiteral("No home page is set: give its address in Tools > Options.");

// The browser engine will not start as root with its sandbox, and ends the whole process
// when asked to; root (a kiosk, a container, a test run) gets it without.
void AllowBrowserAsRoot() {
#ifdef Q_OS_UNIX
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
}

#ifdef QUILLON_HAVE_BROWSER
// The browser module: where an installed program keeps it, else beside a build tree's
// programs and tests (<build>/lib/quillon). Empty when there is none.
QString FindBrowserModule() {
#ifdef Q_OS_WIN
    const QString file = QLatin1String(kBrowserModule) + QStringLiteral(".dll");
#else
    const QString file = QLatin1String(kBrowserModule) + QStringLiteral(".so");
#endif
    const QDir appDir(QCoreApplication::applicationDirPath());
    for (const QString& dir : {appDir.filePath(QStringLiteral(QUILLON_BROWSER_FROM_BIN)),
                               appDir.filePath(QStringLiteral("../lib/quillon"))}) {
        const QString path = QDir(dir).filePath(file);
        if (QFile::exists(path))
            return QDir::cleanPath(path);
    }
    return {};
}

// The browser engine draws through graphics contexts shared with the windows that show its
// pages. Qt makes that shared context when the application starts if asked to beforehand, but
// that costs every start (tens of milliseconds where OpenGL is software) for a view most runs
// never open; so it is made here, the way the engine makes it when linked into a program,
// just before the engine is loaded.
void ShareGraphicsContexts() {
#if QT_CONFIG(opengl)
    if (QOpenGLContext::globalShareContext())
        return;
    auto* context = new QOpenGLContext(qApp);
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create(); // where OpenGL is unavailable the engine draws in software
    qt_gl_set_global_share_context(context);
    // Qt warns that the attribute comes late; here that is the point, so the warning is kept
    // off the console.
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& where, const QString& text) {
            if (!text.contains(QLatin1String("AA_ShareOpenGLContexts")) && previous)
                previous(type, where, text);
        });
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qInstallMessageHandler(previous);
#endif
}

// Whether the browser engine will find the program it draws pages in, looking where it looks.
bool PageProcessPresent() {
    const QString given = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (!given.isEmpty())
        return QFileInfo(given).isExecutable();
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("QtWebEngineProcess.exe");
#else
    const QString name = QStringLiteral("QtWebEngineProcess");
#endif
    for (const QString& dir : {QCoreApplication::applicationDirPath(),
                               QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath)}) {
        if (QFileInfo(QDir(dir).filePath(name)).isExecutable())
            return true;
    }
    return false;
}

using CreateBrowser = QWidget* (*)(QWidget*);
#endif

// Loads the module and makes its browser; null with the reason in why when it cannot.
QWidget* MakeBrowser(QWidget* parent, QString& why) {
#ifndef QUILLON_HAVE_BROWSER
    Q_UNUSED(parent)
    why = QStringLiteral("This copy of Quillon was built without a web browser.");
    return nullptr;
#else
    if (qEnvironmentVariableIntValue("QUILLON_NO_WEBENGINE") == 1) {
        why = QStringLiteral("The web browser is turned off (QUILLON_NO_WEBENGINE).");
        return nullptr;
    }
    const QString path = FindBrowserModule();
    if (path.isEmpty()) {
        why = QStringLiteral("The web browser of Quillon is not installed.");
        return nullptr;
    }
    // Without its page process the engine ends the whole program when it starts.
    if (!PageProcessPresent()) {
        why = QStringLiteral("The web browser cannot start: its page process (QtWebEngineProcess) "
                             "is not installed.");
        return nullptr;
    }
    AllowBrowserAsRoot();
    ShareGraphicsContexts();
    QLibrary module(path);
    const auto create = reinterpret_cast<CreateBrowser>(module.resolve("QuillonCreateBrowser"));
    if (!create) {
        // Typically the browser engine's own libraries are missing.
        why = QStringLiteral("The web browser could not be started: %1").arg(module.errorString());
        return nullptr;
    }
    // The module stays loaded for the rest of the run: QLibrary unloads nothing by itself.
    return create(parent);
#endif
}

QIcon ToolIcon(const QWidget* w, const char* themeName, QStyle::StandardPixmap fallback) {
    return QIcon::fromTheme(QLatin1String(themeName), w->style()->standardIcon(fallback));
}

} // namespace

TfmeLindenway::TfmeLindenway(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fmeLindenway"));
    setAccessibleName(QStringLiteral("Web page"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("tbLindenway"));
    m_toolBar->setAccessibleName(QStringLiteral("Web page commands"));
    m_toolBar->setIconSize(QSize(24, 24));
    const auto addButton = [this](const char* name, const QString& hint, const QIcon& icon,
                                  const QKeySequence& key, void (TfmeLindenway::*slot)()) {
        auto* action = new QAction(icon, hint, this);
        action->setObjectName(QLatin1String(name) + QStringLiteral("Action"));
        action->setToolTip(hint);
        // Also from the keyboard, where the focus is anywhere in this view.
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, slot);
        auto* button = new QToolButton(m_toolBar);
        button->setObjectName(QLatin1String(name));
        button->setDefaultAction(action);
        button->setAccessibleName(hint);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::TabFocus);
        m_toolBar->addWidget(button);
        return button;
    };
    m_tbrBack = addButton("tbrBack", QStringLiteral("Go back a page"),
                          ToolIcon(this, "go-previous", QStyle::SP_ArrowBack),
                          QKeySequence(Qt::ALT | Qt::Key_Left), &TfmeLindenway::GoBack);
    m_tbrForward = addButton("tbrForward", QStringLiteral("Go forward a page"),
                             ToolIcon(this, "go-next", QStyle::SP_ArrowForward),
                             QKeySequence(Qt::ALT | Qt::Key_Right), &TfmeLindenway::GoForward);
    m_tbrHome = addButton("tbrHome", QStringLiteral("Go to home page"),
                          ToolIcon(this, "go-home", QStyle::SP_DirHomeIcon),
                          QKeySequence(Qt::ALT | Qt::Key_Home), &TfmeLindenway::NavigateHome);
    m_tbrBack->defaultAction()->setEnabled(false);
    m_tbrForward->defaultAction()->setEnabled(false);
    // Shown once there is a browser for the buttons to drive.
    m_toolBar->hide();
    layout->addWidget(m_toolBar);

    m_pages = new QStackedLayout;
    layout->addLayout(m_pages, 1);

    // The address page: where no browser can be had, or while the page's process is down.
    m_addressPage = new QWidget(this);
    m_addressPage->setObjectName(QStringLiteral("pnlAddress"));
    auto* address = new QVBoxLayout(m_addressPage);
    address->addStretch(1);
    m_note = new QLabel(m_addressPage);
    m_note->setObjectName(QStringLiteral("lblNote"));
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setWordWrap(true);
    m_note->setEnabled(false); // drawn in the muted text colour
    address->addWidget(m_note);
    m_address = new QLabel(m_addressPage);
    m_address->setObjectName(QStringLiteral("lblAddress"));
    m_address->setAlignment(Qt::AlignCenter);
    m_address->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_address->setAccessibleName(QStringLiteral("Address"));
    address->addWidget(m_address);
    m_open = new QPushButton(QStringLiteral("Open in browser"), m_addressPage);
    m_open->setObjectName(QStringLiteral("btnOpenInBrowser"));
    m_open->setAccessibleName(m_open->text());
    connect(m_open, &QPushButton::clicked, this, [this] {
        if (m_url.isValid())
            QDesktopServices::openUrl(m_url);
    });
    address->addWidget(m_open, 0, Qt::AlignHCenter);
    address->addStretch(1);
    m_pages->addWidget(m_addressPage);
}

bool TfmeLindenway::BuiltWithBrowser() {
#ifdef QUILLON_HAVE_BROWSER
    return true;
#else
    return false;
#endif
}

void TfmeLindenway::NavigateHome() {
    m_url = QUrl::fromUserInput(TAppSettings::instance().LinkWebsiteURL);
    m_address->setText(m_url.toDisplayString());
    m_open->setEnabled(m_url.isValid());
    if (!m_browser)
        return; // loaded when the view is first shown
    if (!m_url.isValid()) {
        ShowAddressPage(kNoHomePage);
        return;
    }
    m_pages->setCurrentWidget(m_browser);
    QMetaObject::invokeMethod(m_browser, "Navigate", Q_ARG(QUrl, m_url));
}

void TfmeLindenway::GoBack() {
    if (m_browser && m_tbrBack->isEnabled()) {
        m_pages->setCurrentWidget(m_browser);
        QMetaObject::invokeMethod(m_browser, "back");
    }
}

void TfmeLindenway::GoForward() {
    if (m_browser && m_tbrForward->isEnabled()) {
        m_pages->setCurrentWidget(m_browser);
        QMetaObject::invokeMethod(m_browser, "forward");
    }
}

void TfmeLindenway::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_triedBrowser)
        CreateBrowser();
}

void TfmeLindenway::CreateBrowser() {
    m_triedBrowser = true;
    QString why;
    m_browser = MakeBrowser(this, why);
    if (!m_browser) {
        m_unavailable = why;
        ShowAddressPage(why);
        return;
    }
    m_pages->addWidget(m_browser);
    // The module's pane speaks through its meta-object: no browser header reaches this file.
    connect(m_browser, SIGNAL(historyChanged(bool, bool)), this, SLOT(HistoryChanged(bool, bool)));
    connect(m_browser, SIGNAL(stopped()), this, SLOT(BrowserStopped()));
    m_toolBar->show();
    NavigateHome();
}

void TfmeLindenway::ShowAddressPage(const QString& why) {
    m_note->setText(why);
    m_pages->setCurrentWidget(m_addressPage);
}

void TfmeLindenway::HistoryChanged(bool canGoBack, bool canGoForward) {
    m_tbrBack->defaultAction()->setEnabled(canGoBack);
    m_tbrForward->defaultAction()->setEnabled(canGoForward);
}

void TfmeLindenway::BrowserStopped() {
    ShowAddressPage(QStringLiteral("The web page stopped unexpectedly. Go to the home page to try "
                                   "again, or open it in your web browser."));
}
