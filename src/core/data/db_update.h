#pragma once

#include <QString>

// Brings the database opened at start-up to the current schema version (kept in the settings
// table as "datafile_version"). Run once, right after the database container opens the file.
class Tdb_update {
public:
    static constexpr double CurrentVersion = 1.3;
    static constexpr double UnsupportedVersion = 0.9;

    // The version row's value as a number; 0 when there is no version row. Throws TDbError
    // with the engine's message when the file has no settings table.
    double ReadVersion();
    // The version row's value as text, for display; "Unknown" when there is no row or it is
    // empty.
    static QString ReadVersionText();
    void CreateTemplatesTable();
    // Creates the indexes the program's lists rely on to stay quick on years of data where a
    // file made by an earlier version lacks them; writes nothing when they are there.
    static void EnsureIndexes();
    // Sets the version row's value, inserting the row when there is none.
    void WriteVersion(double version);

    // 0.9: throws TStartupError with the message to show, file unchanged. A layout made by an
    // earlier version that names the program's collation is rewritten without it (after a
    // checked backup copy beside the file, see TPlainSchema). Any version: the indexes of
    // EnsureIndexes. 1.3: nothing more. Anything
    // else: creates letter_templates when no table of that name (in any letter case) exists,
    // then writes 1.3. All writes in one transaction. Returns true.
    bool Upgrade();
    // Whether Upgrade() would change the file (its version or layout is not the current one).
    bool NeedsUpgrade();

    // The backup copy made before the layout was rewritten; empty when none was needed.
    QString BackupPath() const { return m_backupPath; }

    // The statement that creates letter_templates; blank.qdb holds the same definition.
    static QString TemplatesTableSql();

private:
    QString m_backupPath;
};
