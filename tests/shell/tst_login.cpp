// The login dialog through its controls on a real database.
#undef QT_NO_CAST_FROM_ASCII

#include "accessibilitycheck.h"
#include "clientdbfixture.h"
#include "data/query.h"
#include "shell/login.h"
#include "shell/messages.h"
#include "shell/user.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestLogin : public QObject {
    Q_OBJECT

private slots:
    // Before each test, message capture is switched on and emptied. A new database gets one user,
    // "anne", whose password is stored as TUser::HashPassword gives it, so the dialog's check runs
    // against a real stored hash.
    void init() {
        TMessages::setTesting(true);
        TMessages::shown().clear();
        m_db = std::make_unique<TClientDbFixture>();
        TQuery q("INSERT INTO users (username, password) VALUES (?, ?)");
        q.bind(QString("anne")).bind(TUser::HashPassword("S3cret!")).exec();
    }
    void cleanup() { m_db.reset(); }

    void layout() {
        TUser user;
        TfrmLogin dialog(user);
        QCOMPARE(dialog.windowTitle(), "Quillon Login");
        QVERIFY(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(dialog.width() >= 212 && dialog.height() >= 133);
        QCOMPARE(dialog.ledtPassword()->echoMode(), QLineEdit::Password);
        QVERIFY(dialog.findChild<QPushButton*>("btnOk")->isDefault());
        // Tab order: user name, password, Cancel, Ok.
        QWidget* w = dialog.ledtUsername();
        QStringList order;
        // The loop walks the focus chain from the user name field and skips widgets without tab
        // focus. w moves on after each name is collected, so the same widget is never counted
        // twice.
        for (int i = 0; i < 4; ++i, w = w->nextInFocusChain()) {
            while (!(w->focusPolicy() & Qt::TabFocus))
                w = w->nextInFocusChain();
            order << w->objectName();
        }
        QCOMPARE(order, (QStringList{"ledtUsername", "ledtPassword", "btnCancel", "btnOk"}));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY2_ACCESSIBLE(&dialog);
    }

    void wrongThenRight() {
        TUser user;
        TfrmLogin dialog(user);
        dialog.show();
        // The first try fails only on the password's case, since the same "ANNE" succeeds later
        // with "S3cret!". So the user name match ignores case but the password does not.
        dialog.ledtUsername()->setText("ANNE");
        dialog.ledtPassword()->setText("s3cret!");
        dialog.findChild<QPushButton*>("btnOk")->click();
        QCOMPARE(TMessages::shown(), QStringList{"Invalid login"});
        QVERIFY(dialog.isVisible()); // another try, the fields as they were
        QCOMPARE(dialog.ledtUsername()->text(), "ANNE");
        dialog.ledtPassword()->setText("S3cret!");
        dialog.findChild<QPushButton*>("btnOk")->click();
        // An accepted login fills in the user's id with a positive value.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(user.id > 0);
    }

    void cancelAndCloseBox() {
        TUser user;
        for (const bool closeBox : {false, true}) {
            TfrmLogin dialog(user);
            // The single shot runs only once exec has started its event loop, so the dialog is
            // open when it is cancelled or closed. Both paths must return Rejected.
            QTimer::singleShot(0, &dialog, [&dialog, closeBox] {
                if (closeBox)
                    dialog.close();
                else
                    dialog.findChild<QPushButton*>("btnCancel")->click();
            });
            QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        }
        // A rejected login leaves user.id at -1, its value before any dialog ran.
        QCOMPARE(user.id, -1);
    }

private:
    std::unique_ptr<TClientDbFixture> m_db;
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
