#pragma once

#include <QString>

class TPageWriter;

// The printout of one note: the info line (number and date of a stored note, empty for a new
// one), the title in bold, "Details:" and the text word-wrapped between 0.5 and 7.0 inches,
// continued from the top of as many further pages as it needs.
class TNoteSheet {
public:
    // The top of every page, in inches: the first line of page 1 and of each continuation.
    static constexpr double Top = 0.3;

    // A title for the output ("Note - <title>").
    static QString title(const QString& noteTitle);

    static void draw(TPageWriter& writer, const QString& info, const QString& noteTitle,
                     const QString& text);
};
