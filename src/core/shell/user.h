#pragma once

#include <QString>

// The user of the program, kept in the users table. A program with at least one user asks for
// a login before its main window opens. There is one login row at most to manage: the current
// user's. Passwords are kept as salted Argon2id hashes, never as typed; a row from an earlier
// version that holds a password as typed still logs in once and is then stored hashed.
class TUser {
public:
    int id = -1;      // the users.id of the current user; -1 when nobody has logged in
    QString username; // of the last successful login or save

    // The one current user of the program.
    static TUser& Current();

    // True when the users table holds a row. Throws TDbError when the database fails.
    static bool UsersDefined();
    // True when a user of that name (in any letter case) has exactly that password; only the
    // first such row (the oldest) counts. On success the object takes its id and name.
    bool CheckLogin(const QString& name, const QString& password);
    // Stores the name and password in the current user's row, or in a new row when it has none
    // (id then takes the new row's). An empty password keeps the stored one of an existing row.
    void Save(const QString& name, const QString& password);
    // Deletes the current user's row, when it has one; id becomes -1 either way.
    void Delete();

    // A salted Argon2id hash of the password in the standard encoded form ("$argon2id$...").
    static QString HashPassword(const QString& password);
    // Whether the typed password is the one a stored value stands for: a hash as above, or
    // (from an earlier version) the password as typed.
    static bool VerifyPassword(const QString& stored, const QString& typed);
    static bool IsHashed(const QString& stored);
};
