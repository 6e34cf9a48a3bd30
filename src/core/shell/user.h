#pragma once

// The users of the program, kept in the users table. A program with at least one user asks
// for a login before its main window opens.
class TUser {
public:
    // True when the users table holds a row. Throws TDbError when the database fails.
    static bool UsersDefined();
};
