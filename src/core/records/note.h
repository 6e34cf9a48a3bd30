#pragma once

#include "data/orecord.h"

#include <QList>
#include <QString>

// One note: a client's (table `notes`, clientid > 0) or the organiser's own (table `onotes`,
// clientid 0). The table is chosen once, by the owner given to the constructor.
// What a note list shows of one note; the text goes with it so a viewer needs no query.
struct TNoteRow {
    int id = 0;
    QString desc;
    double date = 0;
    QString notes;
};

class TNote : public TORecord {
public:
    explicit TNote(int clientid);

    int clientid;
    QString notes;   // the text
    double date = 0; // when the note was first stored (day serial)
    QString desc;    // the title
    QString tableName;

    // Appends a row and returns its id; the object's id is left as it was.
    int Add(const QString& title, const QString& text, double date);
    // id, desc, notes and date from the row (0 and empty when there is none); not clientid.
    void Load(int rowId);
    // Writes the row with the object's id (a client's note also takes the object's clientid).
    // A note deleted meanwhile is appended again (id then holds the new row's id), so what
    // the user wrote is never dropped.
    void Update(const QString& title, const QString& text, double date);
    // Deletes the row with that id; nothing when there is none.
    void Delete(int rowId);

    // The notes of a client (0: the organiser's), in the order the database keeps them.
    static QList<TNoteRow> List(int clientid);

private:
    bool clientNote() const { return tableName == QLatin1String("notes"); }
    int insert(const QString& title, const QString& text, double date);
};
