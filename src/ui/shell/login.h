#pragma once

#include <QDialog>

class QLineEdit;
class TUser;

// "Quillon Login": the user name and password asked before the main window opens when a login
// is defined. Ok checks them against the users table ("Invalid login" keeps the dialog open for
// another try); Cancel or the close box ends with the cancel result.
class TfrmLogin : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLogin(TUser& user, QWidget* parent = nullptr);

    QLineEdit* ledtUsername() const { return m_ledtUsername; }
    QLineEdit* ledtPassword() const { return m_ledtPassword; }

public slots:
    void btnOkClick();

private:
    TUser& m_user;
    QLineEdit* m_ledtUsername;
    QLineEdit* m_ledtPassword;
};
