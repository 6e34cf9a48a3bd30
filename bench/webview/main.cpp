// bench_webview [--runs N]
// The cost of the web page view's browser, made when the view is first shown: each run is a
// new process that shows the view and waits for its home page (a generated local page) to
// load. Beside it, the peer: a plain QWebEngineView linked into its program, made and loading
// the same page in a process of its own. Prints the medians; QT_QPA_PLATFORM=offscreen unless
// set.
#include "platform/apppaths.h"
#include "shell/lindenway.h"
#include "shell/settings.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A page of some substance: a heading, paragraphs, a table and links.
void writePage(const QString& path) {
    QByteArray html = "<!doctype html><html><head><title>News</title><style>body{font-family:"
                      "sans-serif} td{border:1px solid #ccc}</style></head><body><h1>News</h1>";
    for (int i = 0; i < 40; ++i)
        html += "<p>Paragraph " + QByteArray::number(i) +
                " of the practice's news, with <a href='#p'>a link</a> in it.</p>";
    html += "<table>";
    for (int r = 0; r < 50; ++r)
        html += "<tr><td>row " + QByteArray::number(r) + "</td><td>value</td></tr>";
    html += "</table></body></html>";
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(html);
}

// One run in this process: prints "made <ms> loaded <ms>" from the moment the view is asked
// to show to the browser existing and to its page loaded.
int runOnce(const QString& mode, const QString& page) {
    if (mode == QLatin1String("plain"))
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); // as the engine asks
    int argc = 1;
    char name[] = "bench_webview";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QTemporaryDir data;
    TAppPaths::init(data.path());
    TAppSettings settings;
    TAppSettings::setInstance(&settings);
    settings.LinkWebsiteURL = QUrl::fromLocalFile(page).toString();

    QStackedWidget host;
    host.resize(800, 600);
    host.addWidget(new QLabel(QStringLiteral("another view")));
    host.show();
    QApplication::processEvents();

    QElapsedTimer clock;
    QWidget* browser = nullptr;
    double made = 0;
    if (mode == QLatin1String("view")) {
        auto* view = new TfmeLindenway(&host);
        host.addWidget(view);
        view->NavigateHome();
        clock.start();
        host.setCurrentWidget(view);
        browser = view->Browser();
    } else {
        clock.start();
        auto* plain = new QWebEngineView(&host);
        host.addWidget(plain);
        host.setCurrentWidget(plain);
        plain->load(QUrl::fromLocalFile(page));
        browser = plain;
    }
    if (!browser) {
        std::fprintf(stderr, "no browser\n");
        return 1;
    }
    made = clock.nsecsElapsed() / 1e6;
    QSignalSpy loaded(browser, SIGNAL(loadFinished(bool)));
    if (!loaded.wait(30000))
        return 1;
    std::printf("made %.1f loaded %.1f\n", made, clock.nsecsElapsed() / 1e6);
    return 0;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 4 && QByteArray(argv[1]) == "--child")
        return runOnce(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));

    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Runs (default 7)."),
                                  QStringLiteral("N"), QStringLiteral("7"));
    parser.addOption(runs);
    parser.process(app);
    const int count = std::max(1, parser.value(runs).toInt());

    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("news.html"));
    writePage(page);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The engine will not start as root with its sandbox; the view sees to that itself, the
    // plain program is told.
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));

    for (const QString& mode : {QStringLiteral("view"), QStringLiteral("plain")}) {
        std::vector<double> made, loaded, whole;
        for (int i = 0; i <= count; ++i) {
            QProcess p;
            p.setProcessEnvironment(env);
            QElapsedTimer clock;
            clock.start();
            p.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--child"), mode, page});
            if (!p.waitForFinished(60000) || p.exitCode() != 0) {
                std::fprintf(stderr, "%s run failed:\n%s\n", qPrintable(mode),
                             p.readAllStandardError().constData());
                return 1;
            }
            const QList<QByteArray> out = p.readAllStandardOutput().trimmed().split(' ');
            if (i == 0)
                continue; // the first run warms the file cache
            made.push_back(out.value(1).toDouble());
            loaded.push_back(out.value(3).toDouble());
            whole.push_back(clock.nsecsElapsed() / 1e6);
        }
        std::printf("%-5s median of %d: browser made in %6.1f ms, page loaded after %6.1f ms "
                    "(whole process %6.1f ms)\n",
                    qPrintable(mode), count, median(made), median(loaded), median(whole));
    }
    return 0;
}
