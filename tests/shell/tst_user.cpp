// The login's user store on a real database: the login cases as a table, passwords kept only
// as hashes, a plain password from an earlier version re-hashed at its first login, Save and
// Delete of the one login row.
#undef QT_NO_CAST_FROM_ASCII

#include "clientdbfixture.h"
#include "data/query.h"
#include "shell/user.h"

#include <QTest>

namespace {
int addRow(const QString& name, const QString& password) {
    TQuery q("INSERT INTO users (username, password) VALUES (?, ?)");
    q.bind(name).bind(password).exec();
    return q.lastInsertId().toInt();
}

QString storedPassword(int id) {
    TQuery q("SELECT password FROM users WHERE id = ?");
    q.bind(id).exec();
    return q.next() ? q.value(0).toString() : QString();
}
} // namespace

class TestUser : public QObject {
    Q_OBJECT

private slots:
    void init() { m_db = std::make_unique<TClientDbFixture>(); }
    void cleanup() { m_db.reset(); }

    void usersDefined() {
        QVERIFY(!TUser::UsersDefined());
        addRow("anne", TUser::HashPassword("secret"));
        QVERIFY(TUser::UsersDefined());
    }

    void login_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("exact") << "Anne Müller" << "S3cret!" << true;
        QTest::newRow("name in another case") << "ANNE MÜLLER" << "S3cret!" << true;
        QTest::newRow("password in another case") << "Anne Müller" << "s3cret!" << false;
        QTest::newRow("wrong password") << "Anne Müller" << "secret" << false;
        QTest::newRow("unknown name") << "Bob" << "S3cret!" << false;
        QTest::newRow("empty name") << "" << "" << false;
        QTest::newRow("a double quote") << "\"" << "S3cret!" << false;
        QTest::newRow("password of the second row of that name") << "anne müller" << "other"
                                                                  << false;
    }
    void login() {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        const int first = addRow("Anne Müller", TUser::HashPassword("S3cret!"));
        addRow("anne müller", TUser::HashPassword("other")); // only the first row counts
        TUser user;
        QCOMPARE(user.CheckLogin(name, password), accepted);
        QCOMPARE(user.id, accepted ? first : -1);
        QCOMPARE(user.username, accepted ? QString("Anne Müller") : QString());
    }

    // Never as typed: a salted hash, different for the same password each time.
    void passwordsAreHashed() {
        const QString a = TUser::HashPassword("S3cret!");
        const QString b = TUser::HashPassword("S3cret!");
        QVERIFY(a.startsWith("$argon2id$"));
        QVERIFY(a != b);
        QVERIFY(!a.contains("S3cret!"));
        QVERIFY(TUser::VerifyPassword(a, "S3cret!"));
        QVERIFY(!TUser::VerifyPassword(a, "S3cret"));
        QVERIFY(TUser::VerifyPassword(TUser::HashPassword("παράδειγμα 😀"), "παράδειγμα 😀"));
    }

    // A row an earlier version wrote with the password as typed logs in once, then holds only
    // its hash (and still logs in).
    void plainPasswordRehashed() {
        const int id = addRow("anne", "plain text");
        TUser user;
        QVERIFY(!user.CheckLogin("anne", "Plain Text"));
        QCOMPARE(storedPassword(id), "plain text");
        QVERIFY(user.CheckLogin("Anne", "plain text"));
        QVERIFY(TUser::IsHashed(storedPassword(id)));
        TUser again;
        QVERIFY(again.CheckLogin("anne", "plain text"));
    }

    void saveAndDelete() {
        TUser user;
        // Nobody logged in: Delete removes nothing.
        const int other = addRow("someone", TUser::HashPassword("x"));
        user.Delete();
        QCOMPARE(user.id, -1);
        QVERIFY(TUser::UsersDefined());
        TQuery::execute(QString("DELETE FROM users WHERE id = %1").arg(other));

        // Nobody logged in: Save makes a new row.
        user.Save("anne", "first");
        QVERIFY(user.id > 0);
        const int id = user.id;
        QVERIFY(TUser::IsHashed(storedPassword(id)));
        // After a login, Save updates that row; an empty password keeps the stored one.
        TUser login;
        QVERIFY(login.CheckLogin("anne", "first"));
        login.Save("Anne Smith", "");
        QCOMPARE(login.id, id);
        QCOMPARE(TClientDbFixture::count("SELECT count(*) FROM users"), 1);
        QVERIFY(TUser().CheckLogin("anne smith", "first"));
        login.Save("Anne Smith", "second");
        QVERIFY(!TUser().CheckLogin("Anne Smith", "first"));
        QVERIFY(TUser().CheckLogin("Anne Smith", "second"));
        // A row deleted meanwhile: Save stores a new one.
        TQuery::execute("DELETE FROM users");
        login.Save("Anne Smith", "third");
        QVERIFY(login.id != id);
        QVERIFY(TUser().CheckLogin("Anne Smith", "third"));
        login.Delete();
        QCOMPARE(login.id, -1);
        QVERIFY(!TUser::UsersDefined());
    }

private:
    std::unique_ptr<TClientDbFixture> m_db;
};

QTEST_GUILESS_MAIN(TestUser)
#include "tst_user.moc"
