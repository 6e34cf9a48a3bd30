/*
 * Opens the database at start-up. It resolves the configured path and, when the file is missing
 * but other program data sits beside it, asks before creating a new one. It then opens, checks and
 * upgrades the file in that order, and copies the file before any upgrade.
 */
#include "shell/startupdatabase.h"

#include "data/db_update.h"
#include "data/dbcontainer.h"
#include "shell/dailybackup.h"
#include "shell/messages.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

bool ConfirmNewDatabase(const QString& path, const QStringList& found) {
    const QString text =
        QStringLiteral("The database %1 is missing, but its folder holds other Quillon data:\n\n")
            .arg(QDir::toNativeSeparators(path)) +
        QStringLiteral("    ") + found.join(QStringLiteral("\n    ")) +
        QStringLiteral("\n\nIf the database was moved or renamed, choose No and put it back, or "
                       "set DB in settings.ini to where it is now.\n\nCreate a new, empty "
                       "database?");
    // Only a Yes answer creates the database; any other answer counts as a refusal.
    return TMessages::confirm(nullptr, text) == QMessageBox::Yes;
}

std::unique_ptr<TdmAccess> OpenStartupDatabase(const QString& configuredPath) {
    const QString path = TdmAccess::ResolvePath(configuredPath);
    if (!QFileInfo::exists(path)) {
        const QStringList found = TdmAccess::QuillonDataBeside(path);
        // When no other data is found beside the path, a new database is created without asking.
        if (!found.isEmpty() && !ConfirmNewDatabase(path, found))
            return nullptr;
    }
    auto access = std::make_unique<TdmAccess>(path);
    access->Open();
    access->CheckFile();
    Tdb_update update;
    // A file about to be brought up to date is copied first.
    if (update.NeedsUpgrade())
        BackupBefore(path, QStringLiteral("upgrade"));
    update.Upgrade();
    return access;
}
