#include "data/client.h"
#include "print/client_sheet.h"

// Kept apart from the drawing so the sheet can be drawn without the database layer.
bool TClientSheet::load(int clientId, QHash<QString, QString>& values) {
    return TClient::LoadValues(clientId, columns(), values);
}
