#pragma once

// Runs the built program as a user would, for tests of what it does at start: messages go to
// stderr instead of waiting for a click, and a start that gets as far as the main window quits
// as soon as the window is on screen.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <grp.h>
#include <unistd.h>

struct TRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The unprivileged user the program runs as where a test needs file permissions to apply:
// they do not for root.
inline constexpr uid_t NobodyId = 65534;

// workingDir: where it starts; unprivileged: as the user nobody; program: another copy of the
// program than the build's (an installed one).
inline TRun runQuillon(const QStringList& args, const QString& workingDir = QString(),
                       bool unprivileged = false, const QString& program = QString()) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUILLON_TEST_NO_DIALOGS"), QStringLiteral("1"));
    env.insert(QStringLiteral("QUILLON_EXIT_WHEN_SHOWN"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    if (unprivileged) {
        p.setChildProcessModifier([] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(NobodyId) != 0 || ::setuid(NobodyId) != 0)
                ::_exit(126);
        });
    }
    p.start(program.isEmpty() ? QStringLiteral(QUILLON_BIN_DIR "/quillon") : program, args);
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    TRun run;
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(p.readAllStandardError());
    return run;
}
