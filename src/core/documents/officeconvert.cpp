/*
 * Runs one LibreOffice conversion of a copy of the input file as a background process and reports
 * its end through Finished(). Start() copies the input under a fixed name into a fresh temporary
 * folder, starts soffice with a profile of its own and arms a single-shot timer. The process's end
 * arrives in processFinished(), the timer's in stop(), and a failed launch in finish(). Both
 * finish() and stop() act only while the outcome is Running, so Finished() is emitted at most once
 * for each Start(). On Unix the process leads a session of its own, and its whole group is killed
 * when it is stopped or ends.
 */
#include "documents/officeconvert.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace {
// A function-local static shared by every instance, so SetTimeLimit() affects conversions started
// afterwards; Start() reads it when it arms the timer.
int& timeLimit() {
    static int ms = 60000;
    return ms;
}

// Returns the last non-blank line, trimmed and cut to 300 characters, or an empty string;
// processFinished() appends it from stderr to a failure reason.
QString lastLine(const QByteArray& output) {
    const QStringList lines = QString::fromLocal8Bit(output).split(u'\n', Qt::SkipEmptyParts);
    for (auto it = lines.crbegin(); it != lines.crend(); ++it)
        if (const QString line = it->trimmed(); !line.isEmpty())
            return line.left(300);
    return {};
}
} // namespace

TOfficeConversion::TOfficeConversion(QObject* parent) : QObject(parent) {
    m_timer.setSingleShot(true);
    // The timeout goes through stop(), not finish(), so the still-running process is killed. The
    // message rounds to whole seconds, at least 1: 60000 ms gives 60, and 400 ms gives 1 because
    // (400 + 500) / 1000 is 0.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        stop(Outcome::TimedOut,
             QStringLiteral("LibreOffice did not finish within %1 seconds; the conversion was "
                            "stopped.")
                 .arg(qMax(1, (TimeLimit() + 500) / 1000)));
    });
    // The pid is kept here because processId() is 0 once the process has ended, and
    // processFinished() still needs it to kill the group.
    connect(&m_process, &QProcess::started, this, [this] { m_pid = m_process.processId(); });
    connect(&m_process, &QProcess::finished, this, &TOfficeConversion::processFinished);
    // Only a failed start is handled here; a crash ends in finished() and is reported by
    // processFinished().
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(Outcome::Failed, QStringLiteral("LibreOffice could not be started."));
    });
#ifdef Q_OS_UNIX
    // A group of its own, so that stopping it stops what its start script launched too.
    m_process.setChildProcessModifier([] { ::setsid(); });
#endif
}

// Disconnecting first keeps the kill in stopProcess() from reaching processFinished() and emitting
// Finished() during destruction.
TOfficeConversion::~TOfficeConversion() {
    m_process.disconnect(this);
    stopProcess();
}

QString TOfficeConversion::Program() {
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

int TOfficeConversion::TimeLimit() {
    return timeLimit();
}

void TOfficeConversion::SetTimeLimit(int ms) {
    timeLimit() = ms;
}

// Each call resets the results and replaces the temporary folder, which removes the previous
// conversion's folder and with it the previous OutputFile().
void TOfficeConversion::Start(const QString& inputFile, const QString& target) {
    m_outcome = Outcome::Running;
    m_output.clear();
    m_reason.clear();
    m_work = std::make_unique<QTemporaryDir>();
    const QString program = Program();
    if (program.isEmpty() || !m_work->isValid()) {
        finish(Outcome::Failed, program.isEmpty()
                                    ? QStringLiteral("LibreOffice is not installed.")
                                    : QStringLiteral("No temporary folder could be made."));
        return;
    }
    // A copy under a plain name: LibreOffice names its output after the input, and an odd
    // name (spaces, a leading "-") cannot be taken for an option.
    const QDir work(m_work->path());
    work.mkpath(QStringLiteral("in"));
    work.mkpath(QStringLiteral("out"));
    // A suffix of "DOCX" gives in/document.docx.
    const QString suffix = QFileInfo(inputFile).suffix().toLower();
    const QString input = work.filePath(QStringLiteral("in/document.") + suffix);
    if (!QFile::copy(inputFile, input)) {
        finish(Outcome::Failed, QStringLiteral("The file could not be read."));
        return;
    }
    const QString outDir = work.filePath(QStringLiteral("out"));
    // The output is named after the copy, with the target's part before any colon as its
    // extension: "docx:MS Word 2007 XML" gives out/document.docx.
    m_expected = outDir + QStringLiteral("/document.") + target.section(u':', 0, 0);
    const QStringList arguments{
        QStringLiteral("-env:UserInstallation=") +
            QUrl::fromLocalFile(work.filePath(QStringLiteral("profile"))).toString(),
        QStringLiteral("--headless"),
        QStringLiteral("--norestore"),
        QStringLiteral("--nologo"),
        QStringLiteral("--convert-to"),
        target,
        QStringLiteral("--outdir"),
        outDir,
        input,
    };
    // Cleared so that a pid from an earlier run is never signalled; the started handler sets it
    // again. The timer starts first, so the limit includes start-up.
    m_pid = 0;
    m_timer.start(TimeLimit());
    m_process.start(program, arguments);
}

void TOfficeConversion::Cancel() {
    stop(Outcome::Cancelled);
}

void TOfficeConversion::stop(Outcome outcome, const QString& reason) {
    if (m_outcome != Outcome::Running)
        return;
    // Decided first: the process's end, reported while it is stopped, is no failure of its own.
    m_outcome = outcome;
    m_reason = reason;
    // stopProcess() waits for the end, whose finished() then reaches processFinished() after the
    // outcome is set, so it returns early.
    stopProcess();
    emit Finished();
}

TOfficeConversion::Outcome TOfficeConversion::Run(const QString& inputFile, const QString& target) {
    QEventLoop loop;
    const auto connection = connect(this, &TOfficeConversion::Finished, &loop, &QEventLoop::quit);
    Start(inputFile, target);
    // Start() can finish at once (no program, no folder, unreadable input) and emit Finished()
    // before the loop runs; waiting then would never end.
    if (m_outcome == Outcome::Running)
        loop.exec();
    disconnect(connection);
    return m_outcome;
}

// A negative pid sends SIGKILL to the whole group made by setsid(), then QProcess kills its own
// child and waits up to 3 seconds for it to end.
void TOfficeConversion::stopProcess() {
    m_timer.stop();
    if (m_process.state() == QProcess::NotRunning)
        return;
#ifdef Q_OS_UNIX
    if (const qint64 pid = m_process.processId(); pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
#endif
    m_process.kill();
    m_process.waitForFinished(3000);
}

void TOfficeConversion::processFinished(int exitCode, QProcess::ExitStatus status) {
    m_timer.stop();
    if (m_outcome != Outcome::Running)
        return; // stopped: already reported
#ifdef Q_OS_UNIX
    // Whatever the start script left running goes with it.
    if (m_pid > 0)
        ::kill(-pid_t(m_pid), SIGKILL);
#endif
    // Failures are checked in order: a crash, then a non-zero exit code, then a missing output
    // file.
    const QString said = lastLine(m_process.readAllStandardError());
    if (status != QProcess::NormalExit) {
        finish(Outcome::Failed, QStringLiteral("LibreOffice stopped unexpectedly."));
    } else if (exitCode != 0) {
        finish(
            Outcome::Failed,
            QStringLiteral("LibreOffice could not convert the file (exit code %1).").arg(exitCode) +
                (said.isEmpty() ? QString() : u' ' + said));
    } else if (QFileInfo(m_expected).size() <= 0) {
        finish(Outcome::Failed, QStringLiteral("LibreOffice produced no converted file.") +
                                    (said.isEmpty() ? QString() : u' ' + said));
    } else {
        m_output = m_expected;
        finish(Outcome::Done);
    }
}

// Unlike stop(), this leaves the process alone: it is used when the process has already ended or
// never started.
void TOfficeConversion::finish(Outcome outcome, const QString& reason) {
    if (m_outcome != Outcome::Running)
        return;
    m_timer.stop();
    m_outcome = outcome;
    m_reason = reason;
    emit Finished();
}
