// Kept apart from the rest of the settings so that only callers of the version text need the
// database layer linked in.
#include "data/db_update.h"
#include "shell/settings.h"

QString TAppSettings::DataFileVersionText() const {
    return Tdb_update::ReadVersionText();
}
