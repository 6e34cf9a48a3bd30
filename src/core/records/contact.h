#pragma once

#include "data/orecord.h"

#include <QList>
#include <QString>

// One row of `contacts`: a person of a client (client_id > 0) or of the organiser (0). Callers
// fill it through the setters and read it through the fields.
class TContact : public TORecord {
public:
    TContact() = default;
    explicit TContact(int clientId) : client_id(clientId) {}

    QString Home;
    QString Fax;
    QString Work;
    QString Lastname;
    QString Notes;
    QString Firstname;
    QString Email;
    QString Address;
    QString Mobile;
    double DOB = 0; // the date of birth as a day serial; stored as whole days
    int client_id = 0;

    void SetHome(const QString& v) { Home = v; }
    void SetFax(const QString& v) { Fax = v; }
    void SetWork(const QString& v) { Work = v; }
    void SetLastname(const QString& v) { Lastname = v; }
    void SetNotes(const QString& v) { Notes = v; }
    void SetFirstname(const QString& v) { Firstname = v; }
    void SetEmail(const QString& v) { Email = v; }
    void SetAddress(const QString& v) { Address = v; }
    void SetMobile(const QString& v) { Mobile = v; }
    void SetDOB(double v) { DOB = v; }

    // Appends a row from the fields and returns its id; the object's own id is unchanged.
    int Add();
    // id := rowId and every other field, client_id included, from that row (0 and empty when
    // there is none).
    void Load(int rowId);
    // Writes every field, client_id included, to the row with the object's id. A row deleted
    // meanwhile is appended again (id then holds the new row's id): what the user typed is
    // never dropped.
    void Update();
    // Deletes the row with that id; nothing when there is none.
    static void Delete(int rowId);

    // The contacts of a client (0: the organiser's), by last name and then first name in the
    // order of the user's language.
    static QList<TContact> List(int clientId);
    // Those of them whose first name, last name or address contains `find` as typed (no
    // wildcards of its own); all of them when `find` is empty.
    static QList<TContact> List(int clientId, const QString& find);
};
