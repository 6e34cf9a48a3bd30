/*
 * The constructor inserts every row at once through insert and keeps each returned id in a field.
 * Tests can then compare the ids a search finds with the rows it should find. Invoice lines are
 * tied to their account rows by the stored account ids, so those accounts must be inserted first.
 * The tables must already exist when a fixture is constructed.
 */
#pragma once

// One record in every store the search looks through, each holding the word "quokka" in a
// different column, and a few that must not be found. Header-only, for the search's tests.

#include "data/query.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>

// Every id starts at 0 and is set in the constructor. Rows inserted without keeping their id have
// no field.
struct TSearchFixture {
    int client = 0, otherClient = 0;
    int document = 0, blobOnly = 0, general = 0;
    int contact = 0, orgContact = 0;
    int note = 0, transaction = 0, lineOnly = 0;
    int appointment = 0, task = 0, orgNote = 0;
    // The value is a day count whose fraction is the time of day: 0.375 * 24 = 9 hours. The end
    // adds 1/24.0, which is one hour.
    double appointmentStart = 45000.375; // 15 March 2023 09:00

    // Binds values to the ? placeholders in order and returns the new row's id. The number of
    // values must match the number of placeholders.
    static int insert(const QString& sql, const QVariantList& values) {
        TQuery q(sql);
        for (const QVariant& v : values)
            q.bind(v);
        q.exec();
        return q.lastInsertId().toInt();
    }

    TSearchFixture() {
        client = insert("INSERT INTO client (ledtCompanyName, memNotes) VALUES (?, ?)",
                        {"Quokka Holdings", "met at the zoo"});
        otherClient = insert("INSERT INTO client (ledtCompanyName) VALUES (?)", {"Plain Ltd"});
        // The word appears in capitals here, so finding this row needs a search that ignores case.
        document = insert("INSERT INTO letters (clientid, \"desc\", letter) VALUES (?, ?, ?)",
                          {client, "Engagement letter", "Dear Sir,\r\nabout the QUOKKA enclosure"});
        // Found only in its bytes: BLOB columns take no part.
        blobOnly = insert("INSERT INTO letters (clientid, \"desc\", source, \"file\") "
                          "VALUES (?, ?, 1, ?)",
                          {client, "Attached photo", QByteArray("quokka bytes")});
        // A client id of 0 ties this letter to no client.
        general = insert("INSERT INTO letters (clientid, \"desc\", letter) VALUES (0, ?, ?)",
                         {"Newsletter", "A quokka smiles"});
        contact = insert("INSERT INTO contacts (client_id, Firstname, Lastname, Email) "
                         "VALUES (?, ?, ?, ?)",
                         {client, "Quinn", "Smith", "quinn@quokka.example"});
        // Like the general letter, this contact has client id 0 and belongs to no client.
        orgContact = insert("INSERT INTO contacts (client_id, Firstname, Lastname, Address) "
                            "VALUES (0, ?, ?, ?)",
                            {"Olive", "Jones", "1 Quokka Lane"});
        note = insert("INSERT INTO notes (clientid, \"desc\", notes) VALUES (?, ?, ?)",
                      {client, "Phone call", "asked about the quokka"});
        // Both this account's description and its invoice line hold the word.
        transaction = insert("INSERT INTO accounts (client_id, tdesc, ttype, tvalue) "
                             "VALUES (?, ?, 0, 100)",
                             {client, "Quokka survey"});
        insert("INSERT INTO invoice_lines (account_id, idesc, ivalue) VALUES (?, ?, 100)",
               {transaction, "Survey of the quokka colony"});
        // This account's own description lacks the word. It can be found only through its first
        // invoice line, while its second line, "Postage", holds no match.
        lineOnly = insert("INSERT INTO accounts (client_id, tdesc, ttype, tvalue) "
                          "VALUES (?, ?, 0, 50)",
                          {client, "Services"});
        insert("INSERT INTO invoice_lines (account_id, idesc, ivalue) VALUES (?, ?, 50)",
               {lineOnly, "Quokka food"});
        insert("INSERT INTO invoice_lines (account_id, idesc, ivalue) VALUES (?, ?, 0)",
               {lineOnly, "Postage"});
        appointment = insert("INSERT INTO ocalendar (subject, startdate, enddate) VALUES (?, ?, ?)",
                             {"Visit the quokkas", appointmentStart, appointmentStart + 1 / 24.0});
        task = insert("INSERT INTO otodo (\"desc\", priority) VALUES (?, 'Normal')",
                      {"Order quokka food"});
        orgNote = insert("INSERT INTO onotes (\"desc\", notes) VALUES (?, ?)",
                         {"Zoo visit", "the Quokka was asleep"});
    }
};
