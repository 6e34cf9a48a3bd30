#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class TdmAccess;

// The database steps of the entry sequence: locate or create the file, open it, check it and
// bring it up to date. Throws what start-up reports (TStartupError, TDbError); returns null
// when the user chose not to create a new database, and the program ends.
std::unique_ptr<TdmAccess> OpenStartupDatabase(const QString& configuredPath);

// Asked when the database is missing but its folder holds other Quillon data; true creates a
// new, empty one.
bool ConfirmNewDatabase(const QString& path, const QStringList& found);
