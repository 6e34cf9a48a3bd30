// The program's entry: command line, then the start-up sequence in its fixed order, then the
// event loop.
#include "data/dbcontainer.h"
#include "data/dberror.h"
#include "platform/apppaths.h"
#include "shell/application.h"
#include "shell/login.h"
#include "shell/main.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "shell/splash.h"
#include "shell/startupdatabase.h"
#include "shell/user.h"
#include "version.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWindow>
#include <clocale>
#include <cstdio>
#include <memory>

namespace {
struct Options {
    QString dataDir;
};

// The program's options. The application object must exist first; Qt's own options
// (-platform, -style, ...) have been taken out of the arguments by then.
Options parseCommandLine(const QCoreApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Quillon keeps the records of a practice that works with clients."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dataDir(
        QStringLiteral("data-dir"),
        QStringLiteral("Keep the settings, the database and the pictures in <dir> instead of "
                       "the user's data folder."),
        QStringLiteral("dir"));
    parser.addOption(dataDir);
    parser.process(app); // --help, --version and unknown options end the program here
    return {parser.value(dataDir)};
}

// --help and --version are answered without a window system, so they also work over ssh or
// in a script without a display.
bool asksForInformationOnly(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "-h" || arg == "--help" || arg == "-?" || arg == "--help-all" || arg == "-v" ||
            arg == "--version")
            return true;
    }
    return false;
}

void setApplicationNames() {
    QCoreApplication::setApplicationName(QStringLiteral("Quillon"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILLON_VERSION_STRING));
}

// Every number the program turns into text uses ".". Qt's own conversions (QString::number,
// QVariant) always do; the C library's follow LC_NUMERIC, which QCoreApplication sets from
// the environment, so it is put back to "C". QLocale stays the user's: dates and the
// currency symbol come from it, numbers are never formatted through it.
void useDotDecimalSeparator() {
    std::setlocale(LC_NUMERIC, "C");
}

// Shows why start-up stops; the caller returns the exit code.
int startupFailed(const std::exception& e) {
    TQuillonApplication::ShowException(e);
    return 1;
}

// For the start-up benchmark, which starts the program with QUILLON_EXIT_WHEN_SHOWN=1 (it
// quits as soon as its window is up, so this serves no other use): QUILLON_BENCH_LOGIN
// ("name:password") is typed into the login dialog and Ok pressed, the check running as for a
// user; a refused login ends the program. Prints how long the check took.
void typeBenchLogin(TfrmLogin& login) {
    const QString given = qEnvironmentVariable("QUILLON_BENCH_LOGIN");
    login.ledtUsername()->setText(given.section(u':', 0, 0));
    login.ledtPassword()->setText(given.section(u':', 1));
    QElapsedTimer check;
    check.start();
    TMessages::setConsole(true); // "Invalid login" must not wait for a click
    login.btnOkClick();
    std::printf("login %lld ms\n", static_cast<long long>(check.elapsed()));
    std::fflush(stdout);
    if (login.result() != QDialog::Accepted)
        login.reject();
}

// Asks for the login when one is required; false (Cancel, the close box) ends the program.
bool LoginAccepted() {
    if (!TUser::UsersDefined())
        return true;
    TfrmLogin login(TUser::Current());
    if (qEnvironmentVariableIntValue("QUILLON_EXIT_WHEN_SHOWN") == 1 &&
        qEnvironmentVariableIsSet("QUILLON_BENCH_LOGIN")) {
        QTimer::singleShot(0, &login, [&login] { typeBenchLogin(login); });
    }
    return login.exec() == QDialog::Accepted;
}

// For the start-up benchmark: prints the milliseconds from the start of main() to the first
// exposure of the main window, then quits.
class TExitWhenShown : public QObject {
public:
    TExitWhenShown(QWindow* window, const QElapsedTimer& clock) : m_clock(clock) {
        window->installEventFilter(this);
        if (window->isExposed())
            report();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            report();
        return false;
    }

private:
    void report() {
        if (m_done)
            return;
        m_done = true;
        std::printf("shown %lld ms\n", static_cast<long long>(m_clock.elapsed()));
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

    const QElapsedTimer& m_clock;
    bool m_done = false;
};
} // namespace

int main(int argc, char* argv[]) {
    QElapsedTimer clock;
    clock.start();
    if (asksForInformationOnly(argc, argv)) {
        QCoreApplication app(argc, argv);
        setApplicationNames();
        parseCommandLine(app);
        return 0;
    }

    TQuillonApplication app(argc, argv);
    useDotDecimalSeparator();
    setApplicationNames();
    QApplication::setApplicationDisplayName(QStringLiteral("Quillon"));
    // The menu entry's name: on Wayland the window's app id, so the desktop shows the entry's
    // name and icon for the window.
    QApplication::setDesktopFileName(QStringLiteral(QUILLON_APP_ID));
    const Options options = parseCommandLine(app);
    if (qEnvironmentVariableIntValue("QUILLON_TEST_NO_DIALOGS") == 1)
        TMessages::setConsole(true);

    TAppPaths::init(options.dataDir);
    auto settings = std::make_unique<TAppSettings>();
    TAppSettings::setInstance(settings.get());
    // The program runs on with the defaults; the user should know that their file was passed by.
    if (!settings->LoadProblem().isEmpty())
        TMessages::warning(nullptr, settings->LoadProblem());

    auto splash = std::make_unique<TfrmSplash>();
    std::unique_ptr<TdmAccess> dmAccess;
    try {
        dmAccess = OpenStartupDatabase(settings->DatabasePath);
        if (!dmAccess)
            return 1; // the user chose not to start with a new, empty database
    } catch (const std::exception& e) {
        return startupFailed(e);
    }

    splash->show();
    QCoreApplication::processEvents();
    splash->repaint();

    try {
        if (!LoginAccepted())
            return 0;
    } catch (const std::exception& e) {
        return startupFailed(e);
    }
    QCoreApplication::processEvents();

    // The long-lived windows; the first is the application's main window. Their creation
    // runs queries, and nothing outside the event loop would catch what they throw.
    std::unique_ptr<TfrmMain> frmMain;
    try {
        frmMain = std::make_unique<TfrmMain>();
    } catch (const std::exception& e) {
        return startupFailed(e);
    }
    frmMain->show();

    std::unique_ptr<TExitWhenShown> exitWhenShown;
    if (qEnvironmentVariableIntValue("QUILLON_EXIT_WHEN_SHOWN") == 1) {
        exitWhenShown = std::make_unique<TExitWhenShown>(frmMain->windowHandle(), clock);
    }

    const int result = app.exec();
    frmMain.reset();
    splash.reset();
    dmAccess.reset();
    TAppSettings::setInstance(nullptr);
    // A database switch or a restore: the next run starts once this one has let go of its
    // database.
    if (result == 0 && TQuillonApplication::RestartOnExit() &&
        !TQuillonApplication::RestartIfAsked())
        std::fprintf(stderr, "quillon: could not start again; please start Quillon yourself\n");
    return result;
}
