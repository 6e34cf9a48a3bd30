/*
 * Every case after initTestCase reads the prefix that initTestCase fills with a single cmake
 * install, so a failed install fails them all. runTool runs cmake, cpack, dpkg-deb and the
 * validators with standard output and error merged into one text. execSql lets the program case
 * mark and then query SQLite files directly. desktopEntry parses the menu entry into keys for the
 * menu entry case. When desktop-file-validate or appstreamcli is absent, that case logs a note and
 * keeps only its own checks, and the Debian case is skipped unless both dpkg tools are found.
 */
#include "runquillon.h"
#include "version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {
// Build-time id that names the desktop file, the AppStream file and every icon file checked below.
const QString AppId = QStringLiteral(QUILLON_APP_ID);

// exitCode stays -1 when the tool timed out or did not exit normally.
struct TOutput {
    int exitCode = -1;
    QString text;
};

// Waits up to 120000 ms. On timeout the process is killed and the result is -1 with the text
// "timed out"; a crash also gives -1, so callers need only compare the code with 0.
TOutput runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(120000)) {
        p.kill();
        // Waits again after the kill so the process has ended before p is destroyed.
        p.waitForFinished();
        return {-1, u"timed out"_s};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAll())};
}

// One SQL statement on a database file; false with the engine's message in *error.
bool execSql(const QString& file, const char* sql, QString* error) {
    // The flags hold SQLITE_OPEN_READWRITE without SQLITE_OPEN_CREATE, so a missing file fails
    // here instead of becoming a new empty database; the program case relies on this.
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE,
                              nullptr) == SQLITE_OK;
    char* message = nullptr;
    // The statement runs only if the open succeeded. The error text comes from the statement's
    // message when there is one, otherwise from sqlite3_errmsg for the open.
    ok = ok && sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK;
    if (!ok)
        *error = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
    // sqlite3_free and sqlite3_close both accept a null pointer, so these run on every path.
    sqlite3_free(message);
    sqlite3_close(db);
    return ok;
}

// The keys of a desktop entry's [Desktop Entry] group.
QMap<QString, QString> desktopEntry(const QString& file) {
    QFile f(file);
    QMap<QString, QString> keys;
    // An unreadable file gives an empty map, so each later value comparison fails with an empty
    // string.
    if (!f.open(QIODevice::ReadOnly))
        return keys;
    bool inGroup = false;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        // Every group header starts a new group, so keys are kept only until the next header, for
        // example a later [Desktop Action ...] group.
        if (line.startsWith(u'['))
            inGroup = line == "[Desktop Entry]"_L1;
        else if (inGroup && line.contains(u'='))
            keys.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    }
    return keys;
}
} // namespace

// Installs the build as a user would (cmake --install into a prefix) and checks that the
// installed program starts on its own installed files and that the desktop finds its menu
// entry, icons and AppStream description where they belong.
class TestInstall : public QObject {
    Q_OBJECT

    QTemporaryDir m_prefix;

    // Maps a path relative to the prefix, such as bin/quillon, into the temporary prefix.
    QString installed(const QString& path) const { return m_prefix.filePath(path); }

private slots:
    void initTestCase() {
        QVERIFY(m_prefix.isValid());
        const TOutput install = runTool(
            QStringLiteral(QUILLON_CMAKE),
            {u"--install"_s, QStringLiteral(QUILLON_BUILD_DIR), u"--prefix"_s, m_prefix.path()});
        // On failure, cmake's merged output becomes the failure message.
        QVERIFY2(install.exitCode == 0, qPrintable(install.text));
    }

    void filesWhereTheyBelong_data() {
        QTest::addColumn<QString>("path");
        // A positive size also requires the image to load at exactly that many pixels square.
        QTest::addColumn<int>("pictureSize"); // 0: not a picture
        QTest::newRow("program") << u"bin/quillon"_s << 0;
        QTest::newRow("empty database") << u"share/quillon/blank.qdb"_s << 0;
        QTest::newRow("splash artwork") << u"share/quillon/splash.png"_s << 0;
        QTest::newRow("report logo") << u"share/quillon/default.jpg"_s << 0;
        QTest::newRow("help") << u"share/quillon/quillon_help.html"_s << 0;
        QTest::newRow("menu entry") << u"share/applications/%1.desktop"_s.arg(AppId) << 0;
        QTest::newRow("AppStream") << u"share/metainfo/%1.metainfo.xml"_s.arg(AppId) << 0;
        QTest::newRow("scalable icon")
            << u"share/icons/hicolor/scalable/apps/%1.svg"_s.arg(AppId) << 0;
        // One row per size, for example "icon 48" expects share/icons/hicolor/48x48/apps/<id>.png
        // at 48 by 48 pixels.
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            QTest::addRow("icon %d", size)
                << u"share/icons/hicolor/%1x%1/apps/%2.png"_s.arg(size).arg(AppId) << size;
        }
    }

    void filesWhereTheyBelong() {
        QFETCH(QString, path);
        QFETCH(int, pictureSize);
        const QFileInfo file(installed(path));
        QVERIFY2(file.isFile() && file.size() > 0, qPrintable(file.filePath()));
        if (pictureSize > 0)
            QCOMPARE(QImage(file.filePath()).size(), QSize(pictureSize, pictureSize));
    }

    // The installed program reaches its main window on a new data folder, which it fills from
    // the installed empty database: the copy in the prefix, not the one in the build folder.
    void installedProgramStartsFromItsPrefix() {
        QString error;
        // Adds a table to the prefix's blank database. Finding that table later in the new data
        // folder proves the program copied the installed file.
        QVERIFY2(execSql(installed(u"share/quillon/blank.qdb"_s), "CREATE TABLE installed_copy(x)",
                         &error),
                 qPrintable(error));
        QTemporaryDir data;
        const TRun run = runQuillon({u"--data-dir"_s, data.path()}, data.path(), false,
                                    installed(u"bin/quillon"_s));
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.out.startsWith(u"shown "_s), qPrintable(run.out + run.err));
        // Fails either when Quillon.qdb was never made, because execSql does not create files, or
        // when it lacks the marker table.
        QVERIFY2(execSql(data.filePath(u"Quillon.qdb"_s), "SELECT x FROM installed_copy", &error),
                 qPrintable(error));
    }

    void menuEntry() {
        const QString file = installed(u"share/applications/%1.desktop"_s.arg(AppId));
        const QMap<QString, QString> entry = desktopEntry(file);
        QCOMPARE(entry.value(u"Type"_s), u"Application"_s);
        QCOMPARE(entry.value(u"Name"_s), u"Quillon"_s);
        QCOMPARE(entry.value(u"Icon"_s), AppId);
        QCOMPARE(entry.value(u"Terminal"_s), u"false"_s);
        QVERIFY(entry.value(u"Categories"_s).startsWith(u"Office;"_s));
        // The command is the program installed in the prefix's bin folder.
        const QString command = entry.value(u"Exec"_s).section(u' ', 0, 0);
        QVERIFY(QFileInfo(installed(u"bin/"_s + command)).isExecutable());
        // X11 desktops match the window by its class, which Qt takes from the application
        // name; Wayland ones by the app id, the entry's name.
        QCOMPARE(entry.value(u"StartupWMClass"_s), u"Quillon"_s);

        const QString validator = QStandardPaths::findExecutable(u"desktop-file-validate"_s);
        // Without the validator only the key checks above count.
        if (validator.isEmpty()) {
            qInfo("desktop-file-validate is not installed: the entry is not validated");
            return;
        }
        const TOutput check = runTool(validator, {file});
        // Any output fails the case as well, so warnings count as failures too.
        QVERIFY2(check.exitCode == 0 && check.text.trimmed().isEmpty(), qPrintable(check.text));
    }

    void appStreamDescription() {
        const QString file = installed(u"share/metainfo/%1.metainfo.xml"_s.arg(AppId));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString xml = QString::fromUtf8(f.readAll());
        QVERIFY(xml.contains(u"<id>%1</id>"_s.arg(AppId)));
        QVERIFY(
            xml.contains(u"<launchable type=\"desktop-id\">%1.desktop</launchable>"_s.arg(AppId)));
        QVERIFY(
            xml.contains(u"<release version=\"%1\""_s.arg(QStringLiteral(QUILLON_VERSION_STRING))));

        const QString validator = QStandardPaths::findExecutable(u"appstreamcli"_s);
        if (validator.isEmpty()) {
            qInfo("appstreamcli is not installed: the description is not validated");
            return;
        }
        // --no-net keeps the validation from going online; only the exit code is checked.
        const TOutput check = runTool(validator, {u"validate"_s, u"--no-net"_s, file});
        QVERIFY2(check.exitCode == 0, qPrintable(check.text));
    }

    // The Debian package holds the same files under /usr and declares what the program needs:
    // the libraries it links and what Qt opens at run time.
    void debianPackage() {
        const QString dpkgDeb = QStandardPaths::findExecutable(u"dpkg-deb"_s);
        if (dpkgDeb.isEmpty() || QStandardPaths::findExecutable(u"dpkg-shlibdeps"_s).isEmpty())
            QSKIP("dpkg-deb and dpkg-shlibdeps (dpkg-dev) are needed to build the package");
        QTemporaryDir out;
        // cpack reads the build's package configuration and writes into a fresh temporary folder,
        // so the listing below finds only this run's package.
        const TOutput pack =
            runTool(QStringLiteral(QUILLON_CPACK),
                    {u"-G"_s, u"DEB"_s, u"--config"_s,
                     QStringLiteral(QUILLON_BUILD_DIR "/CPackConfig.cmake"), u"-B"_s, out.path()});
        QVERIFY2(pack.exitCode == 0, qPrintable(pack.text));
        const QStringList debs = QDir(out.path()).entryList({u"quillon_*.deb"_s}, QDir::Files);
        QCOMPARE(debs.size(), 1);
        const QString deb = out.filePath(debs.first());
        QVERIFY(
            debs.first().startsWith(u"quillon_%1_"_s.arg(QStringLiteral(QUILLON_VERSION_STRING))));

        // Each call runs dpkg-deb once and returns the trimmed value of one control field.
        const auto field = [&](const QString& name) {
            return runTool(dpkgDeb, {u"--field"_s, deb, name}).text.trimmed();
        };
        QCOMPARE(field(u"Package"_s), u"quillon"_s);
        QCOMPARE(field(u"Version"_s), QStringLiteral(QUILLON_VERSION_STRING));
        QVERIFY(field(u"Maintainer"_s).contains(u'@'));
        QVERIFY(!field(u"Section"_s).isEmpty());
        QVERIFY(!field(u"Description"_s).isEmpty());
        const QString depends = field(u"Depends"_s);
        // Each needed package must appear somewhere in the Depends text; its position and version
        // constraint are not checked.
        for (const QString& needed :
             {u"libqt6widgets6"_s, u"libsqlite3-0"_s, u"libqt6sql6-sqlite"_s, u"qt6-qpa-plugins"_s,
              u"fonts-liberation"_s})
            QVERIFY2(depends.contains(needed), qPrintable(needed + u" not in "_s + depends));

        // The contents listing shows paths rooted at ./usr, which is how the checks below spell
        // them.
        const QString files = runTool(dpkgDeb, {u"--contents"_s, deb}).text;
        for (const QString& file : {u"./usr/bin/quillon"_s, u"./usr/share/quillon/blank.qdb"_s,
                                    u"./usr/share/applications/%1.desktop"_s.arg(AppId),
                                    u"./usr/share/metainfo/%1.metainfo.xml"_s.arg(AppId),
                                    u"./usr/share/icons/hicolor/48x48/apps/%1.png"_s.arg(AppId)})
            QVERIFY2(files.contains(file), qPrintable(file));
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
