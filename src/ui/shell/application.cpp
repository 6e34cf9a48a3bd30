/*
 * Sets up the application object and the program-wide services around it. The constructor installs
 * the tab-bar accessibility factory, widens the icon theme search and sets the window icon.
 * notify() wraps every event delivery, so a thrown exception becomes a message box and the event
 * loop continues. A file-scope flag records a requested restart: SetRestartOnExit sets it, and
 * RestartIfAsked reads it, clears it and launches a detached copy of the program.
 */
#include "shell/application.h"

#include "data/dbcontainer.h"
#include "data/dberror.h"
#include "platform/apppaths.h"
#include "shell/accessibletabs.h"
#include "shell/messages.h"
#include "version.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QProcess>
#include <QStandardPaths>

TQuillonApplication::TQuillonApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Done first, before any window and therefore before any tab bar exists, as the factory
    // requires.
    InstallAccessibleTabs();
    // The theme is settled before ProgramIcon runs, since ProgramIcon may fall back to
    // QIcon::fromTheme.
    SetIconThemeFallback();
    setWindowIcon(ProgramIcon());
}

bool TQuillonApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowException(e);
    } catch (...) {
        TMessages::error(activeWindow(), QStringLiteral("An unexpected error occurred."));
    }
    // Reached only after a caught exception: the event counts as unhandled and the loop goes on.
    return false;
}

void TQuillonApplication::ShowException(const std::exception& e) {
    QWidget* parent = QApplication::activeWindow();
    // Most specific cases first. A database error shows its own message, and a startup error has
    // its carriage returns turned into line breaks. Any other exception shows what() decoded from
    // the local 8-bit encoding.
    if (const auto* db = dynamic_cast<const TDbError*>(&e)) {
        TMessages::error(parent, db->message());
    } else if (const auto* startup = dynamic_cast<const TStartupError*>(&e)) {
        TMessages::error(parent,
                         QString(startup->message()).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    } else {
        TMessages::error(parent, QString::fromLocal8Bit(e.what()));
    }
}

void TQuillonApplication::SetIconThemeFallback() {
    // The desktop's icon folders, also where the platform names none (as off-screen).
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& dir :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                   QStandardPaths::LocateDirectory)) {
        // Only folders not already listed are appended, so Qt's own search paths keep their
        // precedence.
        if (!paths.contains(dir))
            paths << dir;
    }
    QIcon::setThemeSearchPaths(paths);
    const QString adwaita = QStringLiteral("Adwaita");
    QIcon::setFallbackThemeName(adwaita);
    // Without a desktop (a bare window manager, a remote session) there is no theme at all.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(adwaita);
}

namespace {
// Shared by the three static restart methods and by nothing else in this file.
bool restartOnExit = false;
}

void TQuillonApplication::SetRestartOnExit(bool on) {
    restartOnExit = on;
}

bool TQuillonApplication::RestartOnExit() {
    return restartOnExit;
}

bool TQuillonApplication::RestartIfAsked() {
    if (!restartOnExit)
        return false;
    // Cleared before launching, so a second call in the same run starts nothing more.
    restartOnExit = false;
    // mid(1) drops argv[0], the program path, which startDetached takes separately. For example, a
    // run started as "prog a b" is restarted with a and b.
    return QProcess::startDetached(QCoreApplication::applicationFilePath(),
                                   QCoreApplication::arguments().mid(1));
}

QIcon TQuillonApplication::ProgramIcon() {
    const QString name = QStringLiteral(QUILLON_APP_ID ".png");
    const QDir hicolor(TAppPaths::installedDir() + QStringLiteral("../icons/hicolor"));
    QIcon icon;
    // Each size folder under hicolor (such as 48x48) adds its apps/<id>.png when that file exists,
    // and QIcon later chooses among the added sizes.
    for (const QString& size : hicolor.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString file = hicolor.filePath(size + QStringLiteral("/apps/") + name);
        if (QFileInfo::exists(file))
            icon.addFile(file);
    }
    // No file was added when no installed size had the icon, so the icon is null and the theme's
    // icon under the program id is used instead.
    return icon.isNull() ? QIcon::fromTheme(QStringLiteral(QUILLON_APP_ID)) : icon;
}
