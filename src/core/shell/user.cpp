/*
 * Manages the login rows of the users table and the passwords kept in them. Passwords are hashed
 * and checked with libsodium's crypto_pwhash_str functions, and every such call is preceded by
 * ensureSodium, which starts the library once. CheckLogin reads the oldest row matching the name,
 * checks the typed password with VerifyPassword and, when that row still holds the password as
 * typed, stores its hash instead. Save and Delete then act on the id that CheckLogin or Save set.
 */
#include "shell/user.h"

#include "data/dberror.h"
#include "data/query.h"
#include "data/sqlfunctions.h"

#include <sodium.h>

namespace {
void ensureSodium() {
    // The static is initialised once; when starting fails, every later call throws again instead
    // of retrying.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw TDbError(QStringLiteral("The password library could not be started."));
}
} // namespace

TUser& TUser::Current() {
    static TUser user;
    return user;
}

bool TUser::UsersDefined() {
    TQuery q(QStringLiteral("SELECT 1 FROM users LIMIT 1"));
    q.exec();
    return q.next();
}

bool TUser::IsHashed(const QString& stored) {
    return stored.startsWith(QLatin1String("$argon2id$"));
}

QString TUser::HashPassword(const QString& password) {
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    // crypto_pwhash_str writes a NUL-terminated ASCII string within this buffer, which fromLatin1
    // reads up to the NUL.
    char hash[crypto_pwhash_STRBYTES];
    // The interactive cost: about a tenth of a second and 64 MiB, felt only at the login.
    if (crypto_pwhash_str(hash, utf8.constData(), quint64(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw TDbError(QStringLiteral("There was not enough memory to protect the password."));
    return QString::fromLatin1(hash);
}

bool TUser::VerifyPassword(const QString& stored, const QString& typed) {
    if (!IsHashed(stored))
        return stored == typed; // an earlier version's row: as typed, exactly
    ensureSodium();
    // The encoded hash is ASCII, so the Latin-1 conversion keeps it byte for byte; the verifier
    // reads the cost and salt from that string.
    const QByteArray hash = stored.toLatin1();
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), quint64(utf8.size())) == 0;
}

bool TUser::CheckLogin(const QString& name, const QString& password) {
    // When the collation lets several names match, such as "Ann" and "ann", ORDER BY id picks the
    // oldest row, and only that row's password is tried.
    TQuery q(QStringLiteral("SELECT id, username, password FROM users WHERE username = ? "
                            "COLLATE ") +
             QLatin1String(SqlFunctions::CollationName) + QStringLiteral(" ORDER BY id LIMIT 1"));
    q.bind(name).exec();
    if (!q.next())
        return false;
    const int rowId = q.value(0).toInt();
    const QString rowName = q.value(1).toString();
    const QString stored = q.value(2).toString();
    if (!VerifyPassword(stored, password))
        return false;
    // The typed password has just matched the stored one, so its hash stands for the same
    // password.
    if (!IsHashed(stored)) {
        // Kept as typed by an earlier version: from now on only its hash.
        TQuery update(QStringLiteral("UPDATE users SET password = ? WHERE id = ?"));
        update.bind(HashPassword(password)).bind(rowId).exec();
    }
    id = rowId;
    username = rowName;
    return true;
}

void TUser::Save(const QString& name, const QString& password) {
    if (id >= 0) {
        TQuery update(password.isEmpty()
                          ? QStringLiteral("UPDATE users SET username = ? WHERE id = ?")
                          : QStringLiteral("UPDATE users SET username = ?, password = ? WHERE id = ?"));
        update.bind(name);
        if (!password.isEmpty())
            update.bind(HashPassword(password));
        update.bind(id).exec();
        // When no row is affected the row is gone, so control falls through to the insert and id
        // becomes the new row's id.
        if (update.numRowsAffected() > 0) {
            username = name;
            return;
        }
    }
    TQuery insert(QStringLiteral("INSERT INTO users (username, password) VALUES (?, ?)"));
    insert.bind(name).bind(HashPassword(password)).exec();
    id = insert.lastInsertId().toInt();
    username = name;
}

void TUser::Delete() {
    if (id >= 0) {
        TQuery q(QStringLiteral("DELETE FROM users WHERE id = ?"));
        q.bind(id).exec();
    }
    id = -1;
}
