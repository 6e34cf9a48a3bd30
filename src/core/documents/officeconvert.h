#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>
#include <memory>

class QTemporaryDir;

// One conversion of a file by LibreOffice (`soffice --headless --convert-to`), run in the
// background: Start() returns at once and Finished() follows. LibreOffice gets a profile of its
// own in a temporary folder, so it runs beside a LibreOffice the user has open, and it is
// stopped, with everything it started, when the time limit passes or Cancel() is called.
//
//   TOfficeConversion conversion;
//   connect(&conversion, &TOfficeConversion::Finished, ...);
//   conversion.Start(QStringLiteral("/home/ann/letter.docx"), QStringLiteral("rtf"));
class TOfficeConversion : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Running, Done, Failed, TimedOut, Cancelled };

    explicit TOfficeConversion(QObject* parent = nullptr);
    ~TOfficeConversion() override;

    // The LibreOffice program found on the PATH; empty when there is none.
    static QString Program();
    static bool Available() { return !Program().isEmpty(); }
    // How long a conversion may run, in milliseconds (60 seconds unless set).
    static int TimeLimit();
    static void SetTimeLimit(int ms);

    // Converts inputFile to target, a --convert-to argument ("rtf", "docx:MS Word 2007 XML").
    // The input file itself is never written.
    void Start(const QString& inputFile, const QString& target);
    // Stops a running conversion; Finished() follows with Cancelled.
    void Cancel();
    // Start() and wait, handling events, until it has finished.
    Outcome Run(const QString& inputFile, const QString& target);

    Outcome Result() const { return m_outcome; }
    // The converted file (in a temporary folder that lives as long as this object) after Done.
    QString OutputFile() const { return m_output; }
    // Why it did not succeed, in a sentence for the user.
    QString Reason() const { return m_reason; }

signals:
    void Finished();

private:
    void finish(Outcome outcome, const QString& reason = QString());
    void stop(Outcome outcome, const QString& reason = QString());
    void stopProcess();
    void processFinished(int exitCode, QProcess::ExitStatus status);

    std::unique_ptr<QTemporaryDir> m_work;
    QProcess m_process;
    QTimer m_timer;
    qint64 m_pid = 0; // the process group LibreOffice runs in
    Outcome m_outcome = Outcome::Done;
    QString m_expected; // the file LibreOffice writes when it succeeds
    QString m_output;
    QString m_reason;
};
