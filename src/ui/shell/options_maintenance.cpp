// The options dialog's Maintenance tab: the database file, compaction and the backups.
#include "data/backups.h"
#include "data/dbcontainer.h"
#include "data/dberror.h"
#include "documents/richtext_editor.h"
#include "platform/apppaths.h"
#include "shell/application.h"
#include "shell/buttons.h"
#include "shell/messages.h"
#include "shell/options.h"
#include "shell/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Runs work on this thread behind a progress dialog that shows once it takes a while; the
// window is repainted meanwhile, the user's clicks wait.
void withProgress(QWidget* parent, const QString& text,
                  const std::function<void(const std::function<void(int, int)>&)>& work) {
    // A range of 0 to 1000 makes the bar independent of each step's total. There is no cancel
    // button, so the work cannot be stopped. A job that ends within 400 ms shows no dialog. With
    // autoClose off, the dialog stays up when a step reaches the maximum; it goes when it is
    // destroyed at the end of the function.
    QProgressDialog progress(text, QString(), 0, 1000, parent);
    progress.setWindowTitle(QObject::tr("Quillon"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setCancelButton(nullptr);
    progress.setMinimumDuration(400);
    progress.setAutoClose(false);
    // The wait cursor is restored on both paths. The catch only restores it and rethrows, so the
    // caller's TDbError handler gets the exception with the normal cursor back.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        work([&progress](int done, int total) {
            // (0, 0): a step whose length is not known; the bar shows it is busy.
            if (total <= 0)
                progress.setRange(0, 0);
            else {
                progress.setRange(0, 1000);
                // 3 of 8 done gives 3 * 1000 / 8 = 375. The qint64 keeps done * 1000 from
                // overflowing int when done is above about 2.1 million.
                progress.setValue(int(qint64(done) * 1000 / total));
            }
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

// Empty when there is no TdmAccess instance; RefreshBackups then lists nothing.
QString openDatabasePath() {
    TdmAccess* db = TdmAccess::instance();
    return db ? db->DatabasePath() : QString();
}

} // namespace

// Builds the database path row, the compaction group and the backups list with its two buttons.
// Restore is only enabled while a backup row is current.
QWidget* TfrmOptions::CreateMaintenanceTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    m_edtDatabase = new QLineEdit(page);
    m_edtDatabase->setObjectName(QStringLiteral("edtDatabase"));
    row->addWidget(MakeLabel(page, tr("&Database"), m_edtDatabase));
    row->addWidget(m_edtDatabase, 1);
    auto* browse = MakeButton(page, "btnDatabaseBrowse", tr("&Browse"));
    browse->setAccessibleDescription(tr("Database"));
    row->addWidget(browse);
    layout->addLayout(row);
    connect(browse, &QPushButton::clicked, this, &TfrmOptions::btnDatabaseBrowseClick);

    auto* compact = new QGroupBox(tr("Compact datafile"), page);
    auto* compactLayout = new QHBoxLayout(compact);
    auto* texts = new QVBoxLayout;
    texts->addWidget(new QLabel(tr("Compact and repair your datafile to reduce file size"), compact));
    texts->addWidget(new QLabel(
        tr("Note:  if your datafile is  shared then please close all other clients"), compact));
    compactLayout->addLayout(texts, 1);
    auto* btnCompact = MakeButton(compact, "btnCompact", tr("&Compact and repair"));
    compactLayout->addWidget(btnCompact, 0, Qt::AlignVCenter);
    layout->addWidget(compact);
    connect(btnCompact, &QPushButton::clicked, this, &TfrmOptions::btnCompactClick);

    auto* backups = new QGroupBox(tr("Backups"), page);
    auto* backupsLayout = new QGridLayout(backups);
    m_lvBackups = new QTreeWidget(backups);
    m_lvBackups->setObjectName(QStringLiteral("lvBackups"));
    m_lvBackups->setAccessibleName(tr("Backups"));
    m_lvBackups->setRootIsDecorated(false);
    // Besides the three columns, column 0 keeps each backup's path as user data, and
    // btnRestoreClick restores from that path.
    m_lvBackups->setHeaderLabels({tr("Made"), tr("Kind"), tr("Size")});
    m_lvBackups->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_lvBackups->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_lvBackups->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // The list spans three grid rows beside the buttons, and the stretch on row 2 keeps the
    // buttons at the top.
    backupsLayout->addWidget(m_lvBackups, 0, 0, 3, 1);
    auto* backupNow = MakeButton(backups, "btnBackupNow", tr("Back &up now"));
    m_btnRestore = MakeButton(backups, "btnRestore", tr("&Restore\u2026"),
                              tr("Puts the chosen backup in place of the database"));
    backupsLayout->addWidget(backupNow, 0, 1);
    backupsLayout->addWidget(m_btnRestore, 1, 1);
    backupsLayout->setRowStretch(2, 1);
    layout->addWidget(backups, 1);
    connect(backupNow, &QPushButton::clicked, this, &TfrmOptions::btnBackupNowClick);
    connect(m_btnRestore, &QPushButton::clicked, this, &TfrmOptions::btnRestoreClick);
    connect(m_lvBackups, &QTreeWidget::itemSelectionChanged, this,
            [this] { m_btnRestore->setEnabled(m_lvBackups->currentItem() != nullptr); });
    return page;
}

// Rebuilds the list from TBackups::List for the open database, in the order List gives. Clearing
// removes the current item, so Restore stays disabled until a row is chosen.
void TfrmOptions::RefreshBackups() {
    m_lvBackups->clear();
    const QString database = openDatabasePath();
    if (!database.isEmpty()) {
        for (const TBackups::Backup& backup : TBackups::List(database)) {
            auto* item = new QTreeWidgetItem(
                m_lvBackups, {locale().toString(backup.made, QLocale::ShortFormat),
                              TBackups::ReasonCaption(backup.reason), locale().formattedDataSize(backup.size)});
            item->setData(0, Qt::UserRole, backup.path);
            item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    m_btnRestore->setEnabled(m_lvBackups->currentItem() != nullptr);
}

// The chosen file is checked first by TBackups::Check, and by TdmAccess::WriteProblem only when
// Check finds nothing; the first problem found is shown and the field is not changed. The field
// shows native separators. Both paths go through ResolvePath before being compared, so the open
// database chosen again offers no restart. Answering No leaves the new path in the field.
void TfrmOptions::btnDatabaseBrowseClick() {
    const QString path = TMessages::openFile(
        this, QStringLiteral("Please select your database"),
        TfrmRichTextEditor::QtFileFilter(QStringLiteral("Quillon databases|*.qdb|All files|*.*")),
        nullptr, TAppPaths::dataDir());
    if (path.isEmpty())
        return;
    // Only a sound Quillon database that can be written is taken: the next start would
    // otherwise stop on it.
    QString problem = TBackups::Check(path);
    if (problem.isEmpty())
        problem = TdmAccess::WriteProblem(path);
    if (!problem.isEmpty()) {
        TMessages::error(this, tr("\"%1\" cannot be used as your database.\n\n%2")
                                   .arg(QDir::toNativeSeparators(path), problem));
        return;
    }
    m_edtDatabase->setText(QDir::toNativeSeparators(path));
    if (TdmAccess::ResolvePath(path) == TdmAccess::ResolvePath(openDatabasePath()))
        return; // the database in use: nothing to restart for
    if (TMessages::prompt(this, QMessageBox::Information,
                          tr("You must restart Quillon for this change to take effect, restart "
                             "now?"),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes)
        return;
    RequestRestart();
}

// The flag is set before CloseAndSave, so saving and closing happen with the restart already
// chosen, and RestartRequested reports it afterwards.
void TfrmOptions::RequestRestart() {
    m_restart = true;
    CloseAndSave(); // clears m_restart when the login fields keep the dialog open
}

// Does nothing without an open database. It makes a backup marked "switch". A TDbError only gives
// a warning and the method returns normally, so a failed backup never stops the caller.
void TfrmOptions::BackupBeforeSwitch() {
    TdmAccess* db = TdmAccess::instance();
    if (!db || !db->IsOpen())
        return;
    try {
        withProgress(this, tr("Backing up the database\u2026"), [db](const auto& progress) {
            TBackups::Make(TdmAccess::handle(), db->DatabasePath(), QStringLiteral("switch"),
                           progress);
        });
    } catch (const TDbError& e) {
        // The database in use stays as it is; only the safety copy is missing.
        TMessages::warning(this, tr("No backup of the database in use could be made before "
                                    "the change:\n%1")
                                     .arg(e.message()));
    }
}

// Compacts the open database file in place behind the progress dialog. The list is rebuilt after a
// failure as well as after success, so it shows the backups that exist after the attempt.
void TfrmOptions::btnCompactClick() {
    TdmAccess* db = TdmAccess::instance();
    if (!db)
        return;
    try {
        withProgress(this, tr("Compacting the database\u2026"),
                     [db](const auto& progress) {
                         db->CompactDatabase(db->DatabasePath(), progress);
                     });
    } catch (const TDbError& e) {
        TMessages::error(this, tr("The database was not compacted; it is as it was.\n\n%1")
                                   .arg(e.message()));
        RefreshBackups();
        return;
    }
    RefreshBackups();
    TMessages::information(this, tr("Compact completed"));
}

// Makes a backup marked "manual". A failure shows the error and leaves the list as it was. After
// success the list is rebuilt and its first row is made current, which enables Restore.
void TfrmOptions::btnBackupNowClick() {
    TdmAccess* db = TdmAccess::instance();
    if (!db)
        return;
    try {
        withProgress(this, tr("Backing up the database\u2026"), [db](const auto& progress) {
            TBackups::Make(TdmAccess::handle(), db->DatabasePath(), QStringLiteral("manual"),
                           progress);
        });
    } catch (const TDbError& e) {
        TMessages::error(this, tr("The backup was not made.\n\n%1").arg(e.message()));
        return;
    }
    RefreshBackups();
    m_lvBackups->setCurrentItem(m_lvBackups->topLevelItem(0));
}

// The steps run in this order: a current row, then the login check, then the confirmation, and
// only then the restore. A refusal at any of them changes nothing. The confirmation defaults to
// No.
void TfrmOptions::btnRestoreClick() {
    QTreeWidgetItem* item = m_lvBackups->currentItem();
    TdmAccess* db = TdmAccess::instance();
    if (!item || !db) {
        TMessages::information(this, tr("You have not selected an item from the list"));
        return;
    }
    // The dialog closes and Quillon restarts after a restore: the login fields must allow it.
    if (!CheckLogin())
        return;
    const QString backup = item->data(0, Qt::UserRole).toString();
    if (TMessages::confirm(this,
                           tr("Restore the backup made %1?\n\nThe database as it is now is backed "
                              "up first and then replaced by this backup. Quillon then "
                              "restarts.")
                               .arg(item->text(0)),
                           false, QMessageBox::No) != QMessageBox::Yes)
        return;
    try {
        withProgress(this, tr("Restoring the backup\u2026"), [db, &backup](const auto& progress) {
            TBackups::Restore(TdmAccess::handle(), db->DatabasePath(), backup, progress);
        });
    } catch (const TDbError& e) {
        // The confirmation says the current database is backed up first, so the list is rebuilt
        // even when the restore fails.
        RefreshBackups();
        TMessages::error(this, tr("The backup was not restored; the database is as it was.\n\n%1")
                                   .arg(e.message()));
        return;
    }
    // Set only after a successful restore, before the restart closes the dialog.
    m_restored = true;
    TMessages::information(this, tr("The backup has been restored. Quillon restarts now."));
    RequestRestart();
}
