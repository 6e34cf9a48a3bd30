#pragma once

#include <QString>

class TPageWriter;

// What the contact sheet shows: the values as the contact editor holds them (the date of birth
// already formatted), the contact's number when it is stored, the practice's name and the date
// printed.
struct TContactSheetData {
    int contactId = 0; // 0: not stored yet
    QString firstName;
    QString lastName;
    QString address;
    QString dob;
    QString work;
    QString home;
    QString mobile;
    QString fax;
    QString email;
    QString notes;
    QString practiceName;
    QString printedOn;
};

// The contact sheet: one page with the contact's name as its heading, the address, date of
// birth and means of reaching the contact as labelled rows, and the notes; very long notes
// continue on further pages.
class TContactSheet {
public:
    // The contact's name as the heading shows it ("First Last").
    static QString name(const TContactSheetData& data);
    // A title for the output ("Contact - <name>").
    static QString title(const TContactSheetData& data);

    static void draw(TPageWriter& writer, const TContactSheetData& data);
};
