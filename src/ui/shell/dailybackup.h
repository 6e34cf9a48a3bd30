#pragma once

#include <QObject>
#include <QString>

class QThread;

// The day's backup of the database, made beside the running program on a connection of its
// own once the main window is up, so the window never waits for it; then the rotation of the
// backup set. A backup that fails is reported, and the program goes on.
class TDailyBackup : public QObject {
    Q_OBJECT
public:
    explicit TDailyBackup(QObject* parent = nullptr);
    // Waits for a backup still being made.
    ~TDailyBackup() override;

    // Starts the backup when none was made today.
    void Start(const QString& databasePath);
    void Wait();

signals:
    // The backup failed: why.
    void failed(const QString& message);

private:
    QThread* m_thread = nullptr;
};

// A backup made now, on the program's connection, before the database is changed as a whole
// (a schema upgrade); false after telling the user why it could not be made.
bool BackupBefore(const QString& databasePath, const QString& reason);
